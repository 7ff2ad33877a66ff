#pragma once
// TfrmFactN "Factura noua": the header of a new invoice for the current client (type,
// date, contract, payment term and mode, currency, exchange-rate note). "Da" hands the
// values to the new-invoice flow, which inserts the invoice and opens the line entry.
// Created for one use and freed afterwards.
#include "invoicing/data/data_module.h"

#include <QDialog>
#include <QList>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace widgets {
class DateTimePicker;
}

namespace invoicing {

// One entry of the invoice-type list: the text shown (and stored as cotaTVA) and its code.
struct InvoiceType {
    QString text;
    int code = 0;
};

// The type list for the settings' VAT rate: the rate itself (code 0), "Taxare inversa de
// TVA" (10), "Taxare inversa si garantie" (20), "Taxare normala si garantie" (3), "Fara TVA" (4).
QList<InvoiceType> InvoiceTypes(qint64 cotaTVA);
// The entry chosen when the dialog opens: the rate for a VAT payer with a rate, else
// "Fara TVA".
int PreselectedInvoiceType(bool platitorTVA, qint64 cotaTVA);
// The client's newest contract as "number/dd.mm.yyyy"; empty without a contract.
QString ContractReference(Tdm& dm, const QVariant& clientId);

class TfrmFactN : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFactN(Tdm& dm, QWidget* parent = nullptr);

    // "Da" with a type chosen: the flow inserts the invoice and runs the line entry; the
    // dialog closes (accepted) when it returns.
    std::function<void(const NewInvoiceDefaults&)> onNewInvoice;
    // The clock (tests set a fixed one).
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

    void FormShow();
    void BitBtn1Click(); // "Da"
    void BitBtn2Click(); // "Renunta" and Escape

    // The values as the dialog holds them now.
    NewInvoiceDefaults defaults() const;

    QComboBox* wwDBComboBox1 = nullptr; // "Tip factura *"; item data: the code
    widgets::DateTimePicker* wwdata = nullptr;
    QLineEdit* edContract = nullptr;
    QLineEdit* edTermenPlata = nullptr;
    QComboBox* wwAchitare = nullptr;
    QComboBox* wwMOneda = nullptr;
    QComboBox* dbCurs = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    Tdm& dm_;
};

} // namespace invoicing
