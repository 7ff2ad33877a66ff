/*
 * An amount box: a validator keeps the text to a signed number with the program's decimal
 * separator, and the end of editing rewrites the text with the configured decimals. A calculator
 * popup, built on first use, feeds its result back through setValue, which is also the one place
 * where a change made by code emits valueChanged.
 */
#include "platform/widgets/money_edit.h"

#include "platform/db/dataset.h"
#include "platform/widgets/calculator.h"

#include <QAction>
#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QStyle>

namespace widgets {

namespace {

// The calculator button's arrow: the style's picture is decoded once, not for every amount
// box a window builds (a start-up builds dozens).
QIcon ArrowIcon(QStyle* style)
{
    // Cached per style pointer: a box with another style gets a freshly built icon, which then
    // replaces the cached one.
    static const QStyle* madeBy = nullptr;
    static QIcon arrow;
    if (madeBy != style) {
        arrow = style->standardIcon(QStyle::SP_ArrowDown);
        madeBy = style;
    }
    return arrow;
}

} // namespace

MoneyEdit::MoneyEdit(QWidget* parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setFormatSettings(db::DataSet::defaultFormatSettings()); // the program's separators
    QAction* calc = addAction(ArrowIcon(style()), QLineEdit::TrailingPosition);
    calc->setToolTip(QStringLiteral("Calculator (F4)"));
    connect(calc, &QAction::triggered, this, &MoneyEdit::showCalculator);
    connect(this, &QLineEdit::textEdited, this, [this] { emit valueChanged(); });
    connect(this, &QLineEdit::editingFinished, this, &MoneyEdit::reformat);
}

void MoneyEdit::setFormatSettings(const suite::FormatSettings& fs)
{
    fs_ = fs;
    // Escaped because a '.' separator would otherwise match any character; with ',' the pattern
    // accepts '-12,5' or '12,' and rejects a second separator.
    const QString sep = QRegularExpression::escape(QString(fs_.decimalSeparator));
    setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("-?[0-9]*(%1[0-9]*)?").arg(sep)), this));
}

void MoneyEdit::setDecimals(int decimals, int optionalDecimals)
{
    decimals_ = decimals;
    optionalDecimals_ = optionalDecimals;
    reformat();
}

std::optional<long double> MoneyEdit::value() const
{
    if (text().trimmed().isEmpty())
        return std::nullopt;
    return suite::TryStrToFloat(text(), fs_);
}

suite::Currency MoneyEdit::currency() const
{
    return suite::Currency::fromValue(suite::RoundToDecimals(valueOr(0), 4));
}

void MoneyEdit::setValue(long double v)
{
    // With 2 decimals and 2 optional ones the pattern is '0.00##', so 10.5 shows as '10,50' and
    // 0.0125 as '0,0125' under a ',' separator.
    const QString t = suite::FormatFloat(QStringLiteral("0.") + QString(decimals_, QLatin1Char('0')) +
                                             QString(optionalDecimals_, QLatin1Char('#')),
                                         v, fs_);
    // Only a real change of text emits valueChanged, so reformatting an amount that is already
    // formatted sends nothing.
    if (t != text()) {
        setText(t);
        emit valueChanged();
    }
}

void MoneyEdit::reformat()
{
    if (auto v = value())
        setValue(*v);
}

void MoneyEdit::showCalculator()
{
    if (isReadOnly())
        return;
    if (!calculator_) {
        calculator_ = new CalculatorPopup(fs_, this);
        connect(calculator_, &CalculatorPopup::accepted, this, [this](long double v) { setValue(v); });
    }
    calculator_->setValue(valueOr(0));
    calculator_->adjustSize();
    // The popup's right edge lines up with the box's right edge, and the popup sits just below the
    // box.
    calculator_->move(mapToGlobal(QPoint(width() - calculator_->width(), height())));
    calculator_->show();
}

void MoneyEdit::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F4 || (e->key() == Qt::Key_Down && (e->modifiers() & Qt::AltModifier))) {
        showCalculator();
        return;
    }
    // The numeric keypad's separator types the program's separator.
    if (e->text() == QStringLiteral(".") || e->text() == QStringLiteral(",")) {
        // A second separator, or any separator in a read-only box, is swallowed rather than passed
        // on to the line edit.
        if (!text().contains(fs_.decimalSeparator) && !isReadOnly()) {
            insert(QString(fs_.decimalSeparator));
            emit valueChanged();
        }
        return;
    }
    QLineEdit::keyPressEvent(e);
}

} // namespace widgets
