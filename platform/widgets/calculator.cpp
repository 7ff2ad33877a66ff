/*
 * Keeps the display text as the operand being typed and a long double accumulator with one pending
 * operator. An operator key folds the previous pending operator into the accumulator and waits for
 * a new number. The popup frame feeds its buttons and keys to the engine and mirrors the engine's
 * display after each one. OK or Enter presses = and emits the result.
 */
#include "platform/widgets/calculator.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace widgets {

void CalculatorEngine::press(QChar key)
{
    // C rebuilds the engine from its format settings, dropping display, accumulator, pending
    // operator and error alike.
    if (key == QLatin1Char('C')) {
        *this = CalculatorEngine(fs_);
        return;
    }
    if (error_)
        return; // only C leaves an error (a division by zero)
    if (key.isDigit() || key == fs_.decimalSeparator) {
        if (startNew_) {
            // The first key of a new number replaces the display; a leading separator becomes "0"
            // plus the separator, so with ',' the keys ",5" show "0,5".
            display_ = key.isDigit() ? QString(key) : QStringLiteral("0") + key;
            startNew_ = false;
        } else if (key.isDigit()) {
            // A lone zero is replaced, not extended: "0" then "7" shows "7".
            display_ = display_ == QStringLiteral("0") ? QString(key) : display_ + key;
        } else if (!display_.contains(fs_.decimalSeparator)) {
            // A second separator in one number is ignored.
            display_ += key;
        }
        return;
    }
    if (key == QLatin1Char('\b')) {
        // Backspace edits only a number still being typed; a shown result stays. Chopping to
        // nothing or to a bare minus sign shows 0.
        if (!startNew_) {
            display_.chop(1);
            if (display_.isEmpty() || display_ == QStringLiteral("-"))
                display_ = QStringLiteral("0");
        }
        return;
    }
    if (QStringLiteral("+-*/=").contains(key)) {
        // While startNew_ is set, a new operator only replaces the pending one ("5+*" keeps 5 and
        // waits with *); = always applies. Evaluation is left to right: "2+3*4=" gives 5 at '*',
        // then 20 at '='.
        if (!startNew_ || pending_.isNull() || key == QLatin1Char('='))
            applyPending();
        // After = nothing is pending, so the next operator loads the accumulator from the display.
        pending_ = key == QLatin1Char('=') ? QChar() : key;
        startNew_ = true;
    }
}

void CalculatorEngine::pressKeys(const QString& keys)
{
    for (QChar c : keys)
        press(c);
}

void CalculatorEngine::applyPending()
{
    const long double x = value();
    if (pending_.isNull()) {
        accumulator_ = x;
    } else if (pending_ == QLatin1Char('+')) {
        accumulator_ += x;
    } else if (pending_ == QLatin1Char('-')) {
        accumulator_ -= x;
    } else if (pending_ == QLatin1Char('*')) {
        accumulator_ *= x;
    } else if (pending_ == QLatin1Char('/')) {
        // Division by zero leaves pending_ set and the accumulator untouched; press() then ignores
        // everything but C.
        if (x == 0) {
            error_ = true;
            display_ = QStringLiteral("Eroare");
            return;
        }
        accumulator_ /= x;
    }
    pending_ = QChar();
    display_ = suite::FloatToStr(accumulator_, fs_);
}

void CalculatorEngine::setValue(long double v)
{
    *this = CalculatorEngine(fs_);
    display_ = suite::FloatToStr(v, fs_);
}

long double CalculatorEngine::value() const
{
    if (error_)
        return 0;
    // Display text that does not parse reads as 0.
    return suite::TryStrToFloat(display_, fs_).value_or(0);
}

CalculatorPopup::CalculatorPopup(const suite::FormatSettings& fs, QWidget* parent)
    : QFrame(parent, Qt::Popup), fs_(fs), engine_(fs)
{
    setFrameShape(QFrame::StyledPanel);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(4, 4, 4, 4);
    display_ = new QLineEdit(this);
    display_->setReadOnly(true);
    display_->setAlignment(Qt::AlignRight);
    // The popup keeps the keyboard focus; neither display nor buttons take it.
    display_->setFocusPolicy(Qt::NoFocus);
    box->addWidget(display_);
    auto* grid = new QGridLayout;
    grid->setSpacing(2);
    const QString sep(fs.decimalSeparator);
    const QStringList keys = {QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("/"),
                              QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("*"),
                              QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("-"),
                              QStringLiteral("0"), sep,               QStringLiteral("="), QStringLiteral("+")};
    for (int i = 0; i < keys.size(); ++i) {
        auto* b = new QPushButton(keys[i], this);
        b->setFixedSize(34, 28);
        b->setFocusPolicy(Qt::NoFocus);
        const QChar k = keys[i].at(0);
        connect(b, &QPushButton::clicked, this, [this, k] { press(k); });
        // Laid out by index: i / 4 is the row and i % 4 the column, so "+" at index 15 lands in
        // row 3, column 3.
        grid->addWidget(b, i / 4, i % 4);
    }
    auto* clear = new QPushButton(QStringLiteral("C"), this);
    clear->setFocusPolicy(Qt::NoFocus);
    connect(clear, &QPushButton::clicked, this, [this] { press(QLatin1Char('C')); });
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setFocusPolicy(Qt::NoFocus);
    connect(ok, &QPushButton::clicked, this, &CalculatorPopup::accept);
    // C and OK share the fifth row, two columns each.
    grid->addWidget(clear, 4, 0, 1, 2);
    grid->addWidget(ok, 4, 2, 1, 2);
    box->addLayout(grid);
    display_->setText(engine_.display());
}

void CalculatorPopup::setValue(long double v)
{
    engine_.setValue(v);
    display_->setText(engine_.display());
}

void CalculatorPopup::press(QChar key)
{
    engine_.press(key);
    display_->setText(engine_.display());
}

void CalculatorPopup::accept()
{
    // Pressing = completes any pending operation first; a division by zero closes without
    // emitting.
    press(QLatin1Char('='));
    if (!engine_.error())
        emit accepted(engine_.value());
    close();
}

void CalculatorPopup::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        accept();
    } else if (e->key() == Qt::Key_Escape) {
        close();
    } else if (e->key() == Qt::Key_Backspace) {
        press(QLatin1Char('\b'));
    } else if (e->key() == Qt::Key_Delete) {
        // Delete clears everything, like the C button.
        press(QLatin1Char('C'));
    } else if (!e->text().isEmpty()) {
        QChar c = e->text().at(0);
        // Either separator key types the program's decimal separator.
        if (c == QLatin1Char('.') || c == QLatin1Char(','))
            c = fs_.decimalSeparator;
        press(c);
    }
}

} // namespace widgets
