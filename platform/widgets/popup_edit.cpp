/*
 * Implements the popup edit: a button click opens the popup or, when it is open, closes it with
 * acceptance, while Escape, Enter, presses on the text area, focus loss and presses anywhere else
 * in the application close it without acceptance. Opening loads the edit's text into the popup,
 * places it with PopupPosition and installs an application-wide event filter. Closing reads the
 * popup's value, removes the filter, hides the popup and, when accepted, writes the value back as
 * date text. popupVisible_ is the flag every path checks, so a close runs once and a second open
 * is ignored.
 */
#include "platform/widgets/popup_edit.h"

#include "platform/widgets/popup_calendar.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QToolButton>

namespace widgets {

TCustomPopupEdit::TCustomPopupEdit(QWidget* parent)
    : TCustomEditButton(parent)
{
}

TCustomPopupEdit::~TCustomPopupEdit()
{
    // The application-wide filter is removed only while it is installed. popup_ is a QPointer, so
    // data() is null once the popup is gone, and deleting null does nothing.
    if (popupVisible_)
        qApp->removeEventFilter(this);
    delete popup_.data();
}

TPopupEditCalendar* TCustomPopupEdit::calendar() const
{
    return qobject_cast<TPopupEditCalendar*>(popup_.data());
}

void TCustomPopupEdit::SetButtonStyle(TButtonStyle style)
{
    // The calendar exists while the style asks for it.
    if (style != TButtonStyle::bsCalendar && popup_) {
        // Closing first removes the event filter and clears popupVisible_, which would otherwise
        // stay set after the popup is deleted.
        if (popupVisible_)
            PopupCloseUp(false);
        delete popup_.data();
    }
    if (style == TButtonStyle::bsCalendar && !popup_) {
        auto* cal = new TPopupEditCalendar(this, fs_);
        // Close requests from the popup take the same path as the edit's own closes.
        connect(cal, &TPopupEditWindow::CloseUp, this, [this](bool accept) { PopupCloseUp(accept); });
        popup_ = cal;
    }
    TCustomEditButton::SetButtonStyle(style);
}

void TCustomPopupEdit::PlacePopup(const QPoint& pos)
{
    popup_->move(pos);
    popup_->show();
    popup_->raise();
}

void TCustomPopupEdit::RemovePopup()
{
    popup_->hide();
}

void TCustomPopupEdit::OpenPopup()
{
    // Ignoring a second open keeps the event filter from being installed twice.
    if (!popup_ || isReadOnly() || popupVisible_)
        return;
    PassValueToPopup();
    const QRect control(mapToGlobal(QPoint(0, 0)), size());
    // The edit's screen, then the primary screen, then a fixed area when no screen is known.
    QScreen* scr = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect area = scr ? scr->availableGeometry() : QRect(0, 0, 1280, 800);
    // The edit holds the focus while the popup is shown, so leaving the edit is seen by
    // focusOutEvent.
    setFocus(Qt::OtherFocusReason);
    PlacePopup(PopupPosition(control, popup_->size(), area));
    popupVisible_ = true;
    // Lets eventFilter see presses in every widget, so a click outside the control and the popup
    // closes it.
    qApp->installEventFilter(this);
}

void TCustomPopupEdit::PassValueToPopup()
{
    // An empty text loads an invalid QVariant rather than an empty string.
    popup_->LoadValue(text().isEmpty() ? QVariant() : QVariant(text()));
}

void TCustomPopupEdit::TakeValueFromPopup(const QVariant& value)
{
    StorePopupValue(value);
}

void TCustomPopupEdit::StorePopupValue(const QVariant& value)
{
    // Only a valid QDate is stored; any other type or an invalid date leaves the text as it is.
    if (value.typeId() != QMetaType::QDate || !value.toDate().isValid())
        return;
    const QString newText = suite::DateToStr(value.toDate(), fs_);
    // Choosing the date already shown sets no modified flag and emits no textEdited.
    if (newText == text())
        return;
    setText(newText);
    setModified(true);
    // setText does not emit textEdited, so the signal is sent here to report the change as a user
    // edit.
    emit textEdited(text());
}

void TCustomPopupEdit::PopupCloseUp(bool accept)
{
    closePopup(accept, true);
}

void TCustomPopupEdit::closePopup(bool accept, bool takeFocus)
{
    if (!popup_ || !popupVisible_)
        return;
    // Releases any mouse grab held by a widget, for example inside the popup, so input is normal
    // once the popup is hidden.
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    const QVariant value = popup_->PopupValue();
    qApp->removeEventFilter(this);
    // Cleared before hiding and refocusing, so focus events raised by those steps find the popup
    // closed and do not re-enter this method.
    popupVisible_ = false;
    RemovePopup();
    // takeFocus is false only from focusOutEvent, where taking the focus back would undo the
    // user's move.
    if (takeFocus)
        setFocus(Qt::OtherFocusReason);
    if (accept && !isReadOnly() && PopupValueAcceptable()) {
        TakeValueFromPopup(value);
        if (hasFocus())
            selectAll();
    }
    update();
}

void TCustomPopupEdit::ButtonClick()
{
    // With no button width the click does nothing, not even OnButtonClick.
    if (ButtonWidth() <= 0)
        return;
    emit OnButtonClick();
    if (!popup_)
        return;
    // A second click on the button accepts the popup's value.
    if (popupVisible_)
        PopupCloseUp(true);
    else
        OpenPopup();
}

bool TCustomPopupEdit::closePopupOnEscape()
{
    if (!popupVisible_)
        return false;
    PopupCloseUp(false);
    return true;
}

void TCustomPopupEdit::keyPressEvent(QKeyEvent* e)
{
    // Escape is consumed only when it closed a popup; otherwise it reaches the base class like any
    // other key.
    if (e->key() == Qt::Key_Escape && closePopupOnEscape()) {
        e->accept();
        return;
    }
    // Enter closes without acceptance and is still passed on to the base class.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && popupVisible_)
        PopupCloseUp(false);
    TCustomEditButton::keyPressEvent(e);
}

void TCustomPopupEdit::mousePressEvent(QMouseEvent* e)
{
    // Presses on the edit itself come here because eventFilter skips them.
    if (popupVisible_)
        PopupCloseUp(false);
    TCustomEditButton::mousePressEvent(e);
}

void TCustomPopupEdit::focusOutEvent(QFocusEvent* e)
{
    if (popupVisible_)
        closePopup(false, false);
    TCustomEditButton::focusOutEvent(e);
}

bool TCustomPopupEdit::isInsideControlOrPopup(QObject* target) const
{
    // Walks up the parents of the pressed object: the button or any widget inside the popup counts
    // as inside.
    for (QObject* o = target; o; o = o->parent()) {
        if (o == button() || o == popup_.data())
            return true;
        if (o == this)
            return false; // the text area: a click there closes without acceptance itself
    }
    return false;
}

bool TCustomPopupEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (popupVisible_) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::Wheel:
            // Events on non-widget objects are ignored, and presses on the edit are left to
            // mousePressEvent.
            if (watched != this && watched->isWidgetType() && !isInsideControlOrPopup(watched))
                PopupCloseUp(false);
            break;
        default:
            break;
        }
    }
    // Nothing is consumed here; the base class still gets every event.
    return TCustomEditButton::eventFilter(watched, event);
}

} // namespace widgets
