#pragma once
// The small four-function calculator that drops down under a money edit.
#include "common/format.h"

#include <QFrame>
#include <QLineEdit>
#include <QString>

namespace widgets {

// Calculator state machine, separate from its buttons so that rules can be checked
// directly: digits, the decimal separator, + - * /, =, C (clear), and backspace.
class CalculatorEngine {
public:
    explicit CalculatorEngine(suite::FormatSettings fs = {}) : fs_(fs) {}
    void press(QChar key); // '0'..'9', decimal separator, '+', '-', '*', '/', '=', 'C', '\b'
    void pressKeys(const QString& keys);
    void setValue(long double v);
    long double value() const; // what the display holds
    QString display() const { return display_; }
    bool error() const { return error_; }

private:
    void applyPending();
    suite::FormatSettings fs_;
    QString display_ = QStringLiteral("0");
    long double accumulator_ = 0;
    QChar pending_;
    bool startNew_ = true;
    bool error_ = false;
};

class CalculatorPopup : public QFrame {
    Q_OBJECT
public:
    explicit CalculatorPopup(const suite::FormatSettings& fs, QWidget* parent = nullptr);
    void setValue(long double v);
    CalculatorEngine& engine() { return engine_; }
    // "OK" (or Enter): reports the value and closes.
    void accept();

signals:
    void accepted(long double value);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void press(QChar key);
    suite::FormatSettings fs_;
    CalculatorEngine engine_;
    QLineEdit* display_;
};

} // namespace widgets
