#pragma once
// The incoming-invoices data module: the connections to the invoicing program's
// settings (produse.db), the stock database (baza.db: suppliers, invoices,
// payments, categories) and the cash book (rc.db), the datasets every window
// works through, and their events: a supplier's invoices and an invoice's
// payments follow the current row, a new payment goes through the payment
// dialog only on an unpaid invoice, a supplier with invoices is not deleted,
// and the supplier balance is recomputed whenever invoices or payments change.
//
// The program makes one instance at start and keeps it until exit. Windows are
// reached only through the WindowsPort, message boxes through sys::Dialogs().
#include "common/format.h"
#include "incoming/data/windows_port.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"

#include <QString>
#include <functional>
#include <optional>

namespace incoming {

class Tdm {
public:
    Tdm();
    ~Tdm();
    Tdm(const Tdm&) = delete;
    Tdm& operator=(const Tdm&) = delete;

    // Opens cnc, CNCF, cncRC from the folder of the running executable, then the settings,
    // suppliers, invoices, payments and categories. The first failure shows one error box and skips
    // the rest. Returns true when everything opened.
    bool DataModuleCreate(const QString& exeFolder);

    void setWindows(WindowsPort* windows); // nullptr: no window exists
    WindowsPort& windows() const { return *windows_; }

    // The payment dialog, shown modally for a new payment on an unpaid invoice; it stores the
    // payment itself. Until the program installs it a new payment adds nothing.
    std::function<void()> showPaymentDialog;

    // Recomputes and stores the current supplier's balance, keeping the supplier and its current
    // invoice current.
    void btSoldClick();

    // The current rows' ids (0 when there is none).
    qint64 CurrentSupplierId() const;
    qint64 CurrentInvoiceId() const;
    qint64 CurrentPaymentId() const;

    // Deletes the current payment (asking first) and the current invoice with its payments, then
    // shows the lists again.
    void DeleteCurrentPayment();
    void DeleteCurrentInvoice();

    // Cash payments whose booking or removal was left half done (a program stopped between the
    // two databases): the note that says so, empty when there is none; the note as a message
    // (at start); finishing them all, asked first, each checked again under the write locks.
    QString HalfDoneCashNote();
    void NoteHalfDoneCashPayments();
    void FinishCashBook();

    // A due-list row was posted with a new paid mark: its supplier's balance is recomputed.
    void InvoiceTicked(qint64 supplierId);

    // Writes what the current supplier and invoice show in the main window (status panels,
    // invoice sum, payments caption): the window is made after the lists opened.
    void ShowCurrentRows();

    // Totals per category of all suppliers' invoices dated in [from, to], paid (1) or not (0).
    void OpenCategoryTotals(const QDate& from, const QDate& to, int paid);

    // Reads the suppliers again (a balance may have moved one) and puts the cursor back on the
    // supplier and invoice (0: the first supplier, the list's own invoice).
    void reloadKeeping(qint64 supplierId, qint64 invoiceId);

    suite::FormatSettings fs = suite::FormatSettings::system();

    db::Connection cnc{QStringLiteral("cnc")};     // produse.db: Setari for report templates
    db::Connection CNCF{QStringLiteral("CNCF")};   // baza.db
    db::Connection cncRC{QStringLiteral("cncRC")}; // rc.db

    db::DataSet adoSetari;   // the firm's settings row
    db::DataSet adoClienti;  // suppliers, largest debt first
    db::DataSet adoNrFactIN; // the current supplier's invoices, newest first
    db::DataSet adoPlatiIN;  // the current invoice's payments, newest first
    db::DataSet CatFactIn;   // invoice categories
    db::DataSet ADOTotal;    // totals per category (CategorieFacturi, Total)

    db::DataSetRegistry registry;

private:
    void declareDataSets();
    void bindEvents();
    void adoClientiAfterScroll();
    void adoClientiAfterPost();
    void adoClientiBeforeDelete();
    void adoClientiAfterDelete();
    void adoNrFactINAfterOpen();
    void adoNrFactINAfterScroll();
    void adoNrFactINBeforePost();
    void adoNrFactINAfterPost();
    void adoPlatiINNewRecord();
    void adoPlatiINsumaplatitaChange();
    void adoPlatiINBeforePost();
    void adoPlatiINAfterPost();
    void openPayments(qint64 invoiceId);

    // An invoice's total as the database held it before the edit being posted: a changed total
    // decides the paid mark again.
    std::optional<suite::Currency> storedBeforePost_;
    // Off while the invoices' open moves to the oldest one: the open's own scroll reads its payments.
    bool paymentsFollowInvoice_ = true;

    NoWindows noWindows_;
    WindowsPort* windows_ = &noWindows_;
};

} // namespace incoming
