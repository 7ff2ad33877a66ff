#pragma once
// TfrmLuna, "Luna de plata": the month, year and discount a payment or a monthly
// document is for. Created once at start and kept until the program closes, so it keeps
// the choices of its last use. The receipt validation asks it for the month a client
// has paid until; the contract billing takes its month, year and discount.
// Its rules (the check of what was typed, the last moment of a month, the free month of
// a contract) are in paid_until.h and run without any window.
#include "invoicing/receipts/paid_until.h"

#include <QDateTime>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace widgets {
class UpDown;
}

namespace invoicing {

class Tdm;

class TfrmLuna : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLuna(Tdm& dm, QWidget* parent = nullptr);

    // The last choice accepted with OK (the dialog's starting values before any).
    const PaidUntilChoice& choice() const { return choice_; }
    int discount() const { return choice_.discount; }
    // Shows the dialog modally: the choice made with OK, nullopt when it was closed otherwise.
    std::optional<PaidUntilChoice> ask();

    // Handlers.
    void ComboBox1Change(); // the month changed or was clicked: free-month message
    void BitBtn1Click();    // OK: checks the values, keeps them and closes

    QLabel* Label1 = nullptr;
    QComboBox* ComboBox1 = nullptr; // month
    QLineEdit* Edit1 = nullptr;     // year
    widgets::UpDown* UpDown1 = nullptr;
    QComboBox* cbDisc = nullptr;    // discount %, free typing allowed
    QPushButton* BitBtn1 = nullptr; // OK

private:
    Tdm& dm_;
    PaidUntilChoice choice_;
};

// The program's instance (created at start, kept until exit); null before that.
extern TfrmLuna* frmLuna;

} // namespace invoicing
