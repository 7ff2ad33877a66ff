#pragma once
// Receipts: payments collected on one invoice (rows of Incasari linked by id_act).
// A receipt is made in two steps: the receipt dialog saves it with number 0; the
// receipts page's "Valideaza" then gives a fiscal receipt its number from the firm's
// receipt counter (Setari.Nrdechitanta, series SeriaChit) and updates the client's
// payment data.
//
// Everything here works on the data module's datasets (the current client, invoice
// and receipt) and asks the user through sys::Dialogs(); the windows it opens are
// reached through ReceiptWindows, so the rules run and are tested without any window.
#include "common/money.h"
#include "invoicing/receipts/paid_until.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace invoicing {

class Tdm;

// The kinds of payment in the order of the receipt dialog's list; a new receipt takes the first.
const QStringList& ReceiptKinds();
// A kind that takes a fiscal receipt number: its text contains "FISCALA" ("BON FISCAL" does not).
bool IsNumberedKind(const QString& modPlata);

// The amount a new receipt starts with: what the invoice's saved receipts leave of its
// total (the whole total when there is none; 0 once it is paid).
suite::Currency AmountStillDue(suite::Currency total, std::optional<suite::Currency> savedReceipts);

// What a receipt says it is for: "contravaloare factura:" nf ", seria " SeriaF " din data: " data.
QString ReceiptReprezentand(const QString& nf, const QString& seriaF, const QString& data);

// Texts of the new-receipt action.
QString NewReceiptQuestion(const QString& nf, const QString& cumparator);
QString ReceiptDialogTitle(const QString& nf, const QString& data);
QString PaidUntilQuestion(const PaidUntilChoice& choice);

// ---- The receipt dialog's rules -----------------------------------------------------

// Prepares a new receipt for the current invoice: appends a row to adoIncasari with
// number 0, the kind given, the operator, the moment `now`, the payer, the amount still
// due (whose words and remainder the data module's amount rule writes), what it is for
// and the issuing firm's identity from the settings; enables the receipts' "Valideaza".
void PrepareReceipt(Tdm& dm, const QString& kind, const QDateTime& now);

// "Salveaza": a receipt without kind or date is refused with "Nu ati completat tipul de
// incasare sau data" (nothing is written, the receipt stays as typed). Otherwise the
// receipt is saved and the client's UltimaIncasare set to its date, in one transaction:
// an error leaves the database as it was and the receipt still unsaved. True when saved.
bool SaveReceipt(Tdm& dm);

// "Iesire": the unsaved receipt is dropped.
void DiscardReceipt(Tdm& dm);

// Numbers the current receipt of adoIncasari when it is a saved fiscal receipt with
// number 0: NrChit := Setari.Nrdechitanta, Seria := Setari.SeriaChit and the counter
// one up, in one transaction. A receipt of another kind or already numbered keeps its
// number and the counter does not move. Returns the number given.
std::optional<qint64> NumberFiscalReceipt(Tdm& dm);

// How a numbered receipt is named in its invoice's payment comment: " <series> <number> ",
// followed there by the receipt's date.
QString ReceiptReference(const QString& seria, qint64 number);

// ---- The main window's receipt actions -----------------------------------------------

// The windows the actions open.
struct ReceiptWindows {
    // Shows the main window's page "Incasari(chitante, OP etc)".
    std::function<void()> showReceiptsPage;
    // Creates the receipt dialog with this title, shows it modally and frees it.
    std::function<void(const QString& title)> showReceiptDialog;
    // Shows the month dialog modally; nullopt when it was closed without OK.
    std::function<std::optional<PaidUntilChoice>()> askPaidUntil;
};

class ReceiptActions {
public:
    ReceiptActions(Tdm& dm, ReceiptWindows windows);

    // "Chi&tanta Noua": a new receipt for the current invoice.
    void BitBtn9Click();
    // "Incasare noua": the same, only for an invoice with a number.
    void wwDBNavigator6Button2Click();
    // "Valideaza": validates the current receipt (numbers a fiscal one once).
    void wwDBNavigator6ButtonClick();

private:
    Tdm& dm_;
    ReceiptWindows windows_;
};

} // namespace invoicing
