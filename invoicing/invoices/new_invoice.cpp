/*
 * NewInvoiceFlow routes the main window's new-invoice and line actions to its handlers, each run
 * inside RunGuarded. "Factura noua" takes one of two roads: free invoices go through a header
 * dialog whose "Da" calls InsertNewInvoice, and contract billing goes through the document-kind
 * dialog and then the contract page's navigator. InsertNewInvoice saves the invoice, finds it
 * again by its id and opens line entry through `connections`. The details and document-kind
 * dialogs are built on first use and kept by the flow. The line handlers act only on an invoice
 * whose nf is 0.
 */
#include "invoicing/invoices/new_invoice.h"

#include "invoicing/data/data_module.h"
#include "invoicing/invoices/delegate_dialog.h"
#include "invoicing/data/document_rules.h"
#include "invoicing/invoices/invoice_header_dialog.h"
#include "invoicing/lines/invoice_line_delete.h"
#include "invoicing/invoices/issue_kind_dialog.h"
#include "invoicing/shell/main_window.h"
#include "platform/db/dataset_helpers.h"
#include "platform/system/dialogs.h"
#include "platform/system/window_runner.h"
#include "platform/widgets/db_navigator.h"
#include "platform/widgets/guarded.h"
#include "platform/widgets/page_control.h"

#include <QRadioButton>

namespace invoicing {

using db::HasRows;
using db::ValueOf;

NewInvoiceFlow::NewInvoiceFlow(Tdm& dm, TfrmMain* main) : dm_(dm), main_(main)
{
}

NewInvoiceFlow::~NewInvoiceFlow() = default;

void NewInvoiceFlow::install(TfrmMain& main)
{
    main_ = &main;
    // `main` is captured by reference only while install runs; each stored action captures `this`
    // and the member pointer, so the flow has to stay alive as long as the main window can fire
    // these actions.
    auto plug = [&](const char* handler, void (NewInvoiceFlow::*f)()) {
        main.setAction(QString::fromUtf8(handler), [this, f] { widgets::RunGuarded([this, f] { (this->*f)(); }); });
    };
    plug("BitBtn8Click", &NewInvoiceFlow::BitBtn8Click);
    plug("wwDBNavigator2Button3Click", &NewInvoiceFlow::wwDBNavigator2Button3Click);
    plug("wwDBNavigator2Button2Click", &NewInvoiceFlow::wwDBNavigator2Button2Click);
    plug("wwDBNavigator3Button2Click", &NewInvoiceFlow::wwDBNavigator3Button2Click);
}

TForm3& NewInvoiceFlow::form3()
{
    // Built on first use with the main_ of that moment; once it exists, later calls return the
    // same window, even after install changes main_.
    if (!form3_)
        form3_ = std::make_unique<TForm3>(dm_, main_);
    return *form3_;
}

TfrmPF& NewInvoiceFlow::frmPF()
{
    if (!frmPF_)
        frmPF_ = std::make_unique<TfrmPF>(main_);
    return *frmPF_;
}

void NewInvoiceFlow::notAvailable()
{
    sys::Dialogs().message(TfrmMain::NotAvailableText());
}

// ---- "Factura noua" -------------------------------------------------------------------

void NewInvoiceFlow::BitBtn8Click()
{
    // The first page is shown before any check, so it is shown even when the check below then
    // stops.
    if (main_)
        main_->AdvPageControl1->setActivePageIndex(0);
    if (!HasRows(dm_.adoClienti)) {
        sys::Dialogs().message(QStringLiteral("Alegeti intai clientul facturii."));
        return;
    }
    // A nonzero Factproforma setting selects free invoices; 0, or a null value (which toLongLong
    // reads as 0), selects contract billing.
    const bool freeInvoices = ValueOf(dm_.adoSetari, QStringLiteral("Factproforma")).toLongLong() != 0;
    if (freeInvoices)
        freeInvoice();
    else
        contractInvoice();
}

void NewInvoiceFlow::freeInvoice()
{
    const QString client = ValueOf(dm_.adoClienti, QStringLiteral("Cumparator")).toString();
    // Any answer other than Yes cancels, and no header dialog is opened.
    if (sys::Dialogs().askYesNo(QStringLiteral("Introduceti o factura noua pt clientul:  ") + client +
                                QStringLiteral(" ?")) != sys::Answer::Yes)
        return;
    // A fresh header dialog on each click, given the flow's replaceable clock; its "Da" calls back
    // into InsertNewInvoice through this flow.
    TfrmFactN header(dm_, main_);
    header.now = now;
    header.onNewInvoice = [this](const NewInvoiceDefaults& d) { InsertNewInvoice(d); };
    sys::Windows().showModal(header);
}

void NewInvoiceFlow::contractInvoice()
{
    const qint64 state = ValueOf(dm_.adoClienti, QStringLiteral("Stare")).toLongLong();
    // Only Stare 2 and 3 stop here; any other value, for example 1 or 0, counts as active.
    if (state == 2 || state == 3) {
        sys::Dialogs().message(QStringLiteral("Clientul nu  este ACTIV. "));
        return;
    }
    if (!HasRows(dm_.adoContract)) {
        sys::Dialogs().message(QStringLiteral("Nu are serv contractate"));
        return;
    }
    if (!HasRows(dm_.adoClientContracte)) {
        sys::Dialogs().message(QStringLiteral("Clientul nu are contract"));
        return;
    }
    // The kind dialog is reused between clicks, so Proforma is checked again each time to restore
    // the default.
    TfrmPF& kind = frmPF();
    kind.rbProforma->setChecked(true);
    if (sys::Windows().showModal(kind) != QDialog::Accepted)
        return;
    // With no main window the choice has no radio buttons or navigator to go to.
    if (!main_) {
        notAvailable();
        return;
    }
    (kind.invoiceChosen() ? main_->rbFactura : main_->rbProforma)->setChecked(true);
    // Contract billing issues the document from the contract page's navigator.
    main_->wwDBNavigator10->pressButton(QStringLiteral("wwDBNavigator10Button1"));
}

void NewInvoiceFlow::InsertNewInvoice(const NewInvoiceDefaults& defaults)
{
    db::DataSet& invoices = dm_.adoNrFAct;
    // InsertInvoice may leave the invoices dataset in Insert or Edit; it is posted only then, so a
    // dataset already browsing is not posted twice.
    dm_.InsertInvoice(defaults);
    if (invoices.state() == db::DataSetState::Insert || invoices.state() == db::DataSetState::Edit)
        invoices.post();
    // The invoice just saved, by the id the database gave it (not by its place in the list).
    const QVariant id = invoices.fieldByName(QStringLiteral("id")).value();
    // A null id after the post means no row was saved.
    if (id.isNull())
        return; // the insert was refused
    // The requery rebuilds the list and loses the current row, which is why it is found again by
    // id instead of by position.
    invoices.requery();
    invoices.locate(QStringLiteral("id"), {id});
    // LastInvoiceId is kept as a double.
    dm_.LastInvoiceId = id.toDouble();
    // The caption is built after locate, so nf comes from the saved row.
    showLineEntry(QStringLiteral("Adauga produse pe factura ") +
                  QString::number(invoices.fieldByName(QStringLiteral("nf")).asInteger()));
}

void NewInvoiceFlow::showLineEntry(const QString& caption)
{
    // While no line-entry window is connected, the user only gets the not-available message.
    if (connections.ShowLineEntry)
        connections.ShowLineEntry(0, caption);
    else
        notAvailable();
}

// ---- Lines ----------------------------------------------------------------------------

void NewInvoiceFlow::wwDBNavigator2Button3Click()
{
    db::DataSet& invoices = dm_.adoNrFAct;
    // With no current invoice the button does nothing and shows no message.
    if (!HasRows(invoices))
        return;
    const qint64 nf = invoices.fieldByName(QStringLiteral("nf")).asInteger();
    // A numbered invoice (nf other than 0) takes no new lines; past this check nf is 0, so the
    // question and caption show "0".
    if (nf != 0) {
        sys::Dialogs().message(QStringLiteral("Nu puteti adauga servicii pe o factura deja emisa!"));
        return;
    }
    const QString number = QString::number(nf);
    if (sys::Dialogs().askYesNo(QStringLiteral("Doriti sa (mai) adaugati servicii noi pe factura:  ") + number +
                                QStringLiteral(" ?")) != sys::Answer::Yes)
        return;
    // The product list is refreshed only if it is open, so products added elsewhere show in the
    // line entry.
    if (dm_.adoSortim.active())
        dm_.adoSortim.requery();
    showLineEntry(QStringLiteral("Adauga produse pe factura ") + number);

    // The invoice's totals follow the lines the window added.
    if (!HasRows(invoices))
        return;
    // Totals are recomputed after the line window closes; the price list is passed only while its
    // dataset is active, otherwise null, and results are rounded to MoneyDecimals.
    ShowInvoiceTotals(dm_, RecalcInvoiceTotals(invoices, dm_.adoPrCump.active() ? &dm_.adoPrCump : nullptr,
                                               dm_.MoneyDecimals));
}

void NewInvoiceFlow::wwDBNavigator2Button2Click()
{
    // Only an invoice not yet validated loses lines (the button is enabled only then).
    if (!HasRows(dm_.adoNrFAct) || dm_.adoNrFAct.fieldByName(QStringLiteral("nf")).asInteger() != 0)
        return;
    // Deletes the current line of the still unnumbered invoice.
    DeleteInvoiceLine(dm_);
}

// ---- Details ------------------------------------------------------------------

void NewInvoiceFlow::wwDBNavigator3Button2Click()
{
    // The details window is built once and shown modally on each click.
    sys::Windows().showModal(form3());
}

} // namespace invoicing
