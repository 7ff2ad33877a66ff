#pragma once
// Edit for an amount: accepts digits, one decimal separator and a leading minus; shows
// the value with a fixed number of decimals once editing ends; F4, Alt+Down or the
// button at its right drops down a calculator whose result replaces the value.
#include "common/format.h"
#include "common/money.h"

#include <QLineEdit>
#include <optional>

namespace widgets {

class CalculatorPopup;

class MoneyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit MoneyEdit(QWidget* parent = nullptr);

    void setFormatSettings(const suite::FormatSettings& fs);
    // Shown with `decimals` decimals and up to `optionalDecimals` more when the amount
    // has them (2 and 2: "10,50", "0,0125").
    void setDecimals(int decimals, int optionalDecimals = 0);
    int decimals() const { return decimals_; }

    // The typed amount; nullopt while the box is empty or not a number.
    std::optional<long double> value() const;
    long double valueOr(long double fallback) const { return value().value_or(fallback); }
    suite::Currency currency() const;
    void setValue(long double v);
    void clearValue() { clear(); }

    // Opens the calculator on the current value.
    void showCalculator();
    CalculatorPopup* calculator() const { return calculator_; }

signals:
    // The amount changed by typing, by code or through the calculator.
    void valueChanged();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void reformat();
    suite::FormatSettings fs_;
    int decimals_ = 2;
    int optionalDecimals_ = 0;
    CalculatorPopup* calculator_ = nullptr;
};

} // namespace widgets
