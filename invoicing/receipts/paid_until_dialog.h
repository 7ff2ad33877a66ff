#pragma once
// TfrmLuna, "Luna de plata": the month, year and discount a payment or a monthly
// document is for. Created once at start and kept until the program closes, so it keeps
// the choices of its last use. The receipt validation asks it for the month a client
// has paid until; the contract billing takes its month, year and discount.
//
// The rules below the dialog (the check of what was typed, the last moment of a month,
// the free month of a contract) run without any window.
#include "invoicing/clients/client_states.h" // MonthNames

#include <QDateTime>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace db {
class Connection;
}
namespace widgets {
class UpDown;
}

namespace invoicing {

class Tdm;


// What the dialog hands on once its values are whole numbers.
struct PaidUntilChoice {
    int month = 1;      // 1..12
    QString monthName;  // "Ianuarie".."Decembrie"
    int year = 0;       // four digits
    int discount = 0;   // whole percentage, 0..100
    friend bool operator==(const PaidUntilChoice&, const PaidUntilChoice&) = default;
};

// Checks what the dialog holds: `monthIndex` 0..11, the year and the discount as typed.
// Either a choice or the message that tells the user what to correct.
struct PaidUntilCheck {
    std::optional<PaidUntilChoice> choice;
    QString error;
};
PaidUntilCheck CheckPaidUntil(int monthIndex, const QString& yearText, const QString& discountText);

// The last moment of a month as dates are stored (whole seconds): 23:59:59 of its last day.
QDateTime EndOfMonth(int year, int month);

// The contract's free month that is not granted yet for this month and year (the stored
// month name, nullopt when there is none). `contractId` null: the client has no contract,
// nothing is looked up.
std::optional<QString> FreeMonthOf(db::Connection& cnc, const QVariant& contractId, const QString& monthName,
                                   const QString& yearText);
// The current contract of the data module's client (null when it has none).
QVariant CurrentContractId(const Tdm& dm);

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
