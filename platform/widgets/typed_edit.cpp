#include "platform/widgets/typed_edit.h"

#include "platform/system/dialogs.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QValidator>

namespace widgets {

namespace {

// Upper- or lower-case letters as they are typed or set.
class CaseValidator : public QValidator {
public:
    CaseValidator(bool upper, QObject* parent) : QValidator(parent), upper_(upper) {}
    State validate(QString& input, int&) const override
    {
        input = upper_ ? input.toUpper() : input.toLower();
        return Acceptable;
    }

private:
    bool upper_;
};

bool checksFocusLoss(const QWidget* self, Qt::FocusReason reason)
{
    switch (reason) {
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
        return false; // another window or a menu: the control is not being left
    default:
        break;
    }
    // Only a move to another control of the same window is an exit.
    const QWidget* next = QApplication::focusWidget();
    return next && next != self && next->window() == self->window() && self->isVisible();
}

} // namespace

TEditTyped::TEditTyped(QWidget* parent)
    : TCustomPopupEdit(parent)
{
}

void TEditTyped::SetTypeValue(TTypeForEdit type)
{
    type_ = type;
    setInputMask(QString());
    setInputMask(QtInputMask(EditMaskOf(type), formatSettings()));
    applyCase();
}

void TEditTyped::applyCase()
{
    if (QValidator* old = const_cast<QValidator*>(validator())) {
        setValidator(nullptr);
        old->deleteLater();
    }
    if (type_ == TTypeForEdit::teStringUpper || type_ == TTypeForEdit::teStringLower) {
        const bool upper = type_ == TTypeForEdit::teStringUpper;
        setValidator(new CaseValidator(upper, this));
        setText(upper ? text().toUpper() : text().toLower());
    }
}

void TEditTyped::SetMinValue(const QString& text)
{
    const QVariant v = ConvertValue(text);
    if (!v.isNull())
        minValue_ = text;
}

void TEditTyped::SetMaxValue(const QString& text)
{
    const QVariant v = ConvertValue(text);
    if (!v.isNull())
        maxValue_ = text;
}

QVariant TEditTyped::ConvertValue(const QString& text) const
{
    return ConvertTypedText(type_, text, formatSettings());
}

void TEditTyped::CheckExit() const
{
    if (enabledTypedLimit_)
        ConvertValue(text());
    if (enabledLimit_)
        CheckTypedRange(type_, text(), minValue_, maxValue_, formatSettings());
}

void TEditTyped::keyPressEvent(QKeyEvent* e)
{
    const QString typed = e->text();
    const bool isChar = typed.size() == 1 && e->key() != Qt::Key_Delete;
    const bool isEnter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (isChar && !isEnter && enabledTypedLimit_) {
        // The filter sees typed characters only (as the edit receives them).
        const auto passed = FilterTypedKey(type_, typed[0], text(), formatSettings());
        if (!passed) {
            QApplication::beep();
            e->accept();
            return;
        }
        if (*passed != typed[0]) {
            QKeyEvent replaced(e->type(), e->key(), e->modifiers(), QString(*passed), e->isAutoRepeat(), e->count());
            TCustomPopupEdit::keyPressEvent(&replaced);
            e->setAccepted(replaced.isAccepted());
            return;
        }
    }
    if (isEnter && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // Enter moves on to the next control; an open calendar closes unaccepted.
        if (PopupVisible())
            PopupCloseUp(false);
        focusNextChild();
        e->accept();
        return;
    }
    TCustomPopupEdit::keyPressEvent(e);
}

void TEditTyped::focusOutEvent(QFocusEvent* e)
{
    TCustomPopupEdit::focusOutEvent(e);
    if (refocusing_ || !checksFocusLoss(this, e->reason()))
        return;
    QString error;
    try {
        CheckExit();
        return;
    } catch (const TypedValueError& ex) {
        error = ex.message();
    } catch (const RangeError& ex) {
        error = ex.message();
    }
    // The user cannot leave with a text that fails the check: the focus comes back
    // and the error box follows once the focus change is over.
    refocusing_ = true;
    setFocus(Qt::OtherFocusReason);
    refocusing_ = false;
    QTimer::singleShot(0, this, [error] { sys::Dialogs().error(error); });
}

} // namespace widgets
