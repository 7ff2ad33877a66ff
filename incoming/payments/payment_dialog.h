#pragma once
// TfrmPlata "Plata facturii": the payment of the current invoice, opened by the data module
// whenever a payment is added to an unpaid invoice. It proposes the amount still due, stores
// the payment with Save; a cash receipt ("Chitanta Fiscala") is stored and booked into the
// cash book together, or not at all (the opening balance not given, the cash book busy on
// another workstation). "Update RC" books a cash payment saved earlier without its booking; a
// payment is never booked twice.
#include "incoming/data/cash_posting.h"

#include <QDialog>
#include <QDate>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace widgets {
class DateTimePicker;
}

namespace incoming {

class Tdm;
struct NewPayment;

class TfrmPlata : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPlata(Tdm& dm, QWidget* parent = nullptr);

    // Prepares the dialog for the current invoice and shows it modally; an invoice with
    // nothing left to pay is only told so.
    void openDialog();

    // The day the payment date starts on (tests set a fixed one).
    std::function<QDate()> today = [] { return QDate::currentDate(); };

    // The payment stored by the last Save (0: none yet).
    qint64 savedPayment() const { return saved_; }

    QComboBox* wwDBComboBox2 = nullptr; // type
    QLineEdit* wwDBEdit1 = nullptr;     // document number
    widgets::DateTimePicker* wwDBDateTimePicker1 = nullptr;
    QLineEdit* edSuma = nullptr;
    QLineEdit* edNrAnexa = nullptr;
    QLineEdit* edExplicatii = nullptr;
    QComboBox* wwcat = nullptr;
    QPushButton* BitBtn2 = nullptr; // Save
    QPushButton* Button1 = nullptr; // Update RC
    QPushButton* BitBtn1 = nullptr; // Iesire

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool FormShow();
    void wwDBComboBox2Exit();
    void BitBtn2Click();
    void Button1Click();
    bool bookInCashBook();
    void saveCashPayment(const NewPayment& payment);
    CashBookEntry cashBookEntry() const;
    void showCashControls(bool on);
    void fillCategories(const QVariant& invoiceCategory);

    Tdm& dm_;
    qint64 invoice_ = 0;
    qint64 saved_ = 0;
    QList<QWidget*> cashControls_; // the cash book's edits and their labels
};

} // namespace incoming
