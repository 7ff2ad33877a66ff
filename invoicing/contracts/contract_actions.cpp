/*
 * Handles the main window's contract commands: billing one client from its contract, the mass run
 * over the listed clients, and disconnecting non-payers. Billing state is kept in members (Month,
 * DiscountPercent, BillingPeriodText, ConfirmPerClient). wwDBNavigator10Button1Click and the mass
 * run fill these members; Button4Click then turns them into a BillingRequest for ContractBiller.
 * Windows and questions are reached through the ContractWindows callbacks in `w_`, and data
 * through the data module's datasets.
 */
#include "invoicing/contracts/contract_actions.h"

#include "invoicing/contracts/contract_amounts.h"

#include "invoicing/data/data_module.h"
#include "invoicing/data/windows_port.h"
#include "invoicing/invoices/invoice_validation.h"
#include "platform/db/dataset_helpers.h"
#include "platform/db/value.h"
#include "platform/system/dialogs.h"

namespace invoicing {

using db::FieldOf;
using db::HasRows;
using db::ValueOf;

namespace {

// Page passed to showDocumentPage just before billing one client.
constexpr int kInvoicesPage = 0; // "Facturi"

// Shared by the one-client pre-check and the biller's Inactive outcome, so both show the same
// text.
const QString kInactive = QStringLiteral("Clientul nu  este ACTIV. ");

bool Disconnected(const QVariant& stare)
{
    // Codes 2 and 3 are the two "Decablat" states; a null `Stare` or any other code passes, so
    // billing goes on.
    return !stare.isNull() && (stare.toInt() == 2 || stare.toInt() == 3);
}

} // namespace

ContractActions::ContractActions(Tdm& dm, ContractWindows windows) : dm_(dm), w_(std::move(windows)) {}

// ---- Contracts ---------------------------------------------------------------------------

void ContractActions::wwNavButton10Click()
{
    if (!HasRows(dm_.adoClienti))
        return;
    if (sys::Dialogs().askYesNo(QStringLiteral("Doriti sa generati un nou contract acestui client?")) !=
        sys::Answer::Yes)
        return;
    // The new contract is the current one: its services are added right away.
    if (w_.showNewContract() && w_.showServices)
        w_.showServices();
}

void ContractActions::wwDBNavigator10ButtonClick()
{
    // Services belong to a contract, so without a current contract the user is told and nothing
    // opens.
    if (!HasRows(dm_.adoClientContracte)) {
        sys::Dialogs().message(QStringLiteral("Nu ati introdus contractul"));
        return;
    }
    w_.showServices();
}

void ContractActions::wwNavButton22Click()
{
    w_.previewContract();
}

void ContractActions::wwDBNavigator13ButtonClick()
{
    w_.showDetails();
}

// ---- One client --------------------------------------------------------------------------

void ContractActions::wwDBNavigator10Button1Click()
{
    if (!HasRows(dm_.adoClienti))
        return;
    // The state is checked before the contract, so a disconnected client gets the inactive message
    // even with no services.
    if (Disconnected(ValueOf(dm_.adoClienti, QStringLiteral("Stare")))) {
        sys::Dialogs().message(kInactive);
        return;
    }
    if (!HasRows(dm_.adoContract)) {
        sys::Dialogs().message(
            NoServicesText(FieldOf(dm_.adoClienti, "id").asInteger(), w_.selectedKind()));
        return;
    }
    // Set before asking the month, so it stays true when the month question is cancelled; in this
    // mode Button4Click asks for confirmation and may update the client and offer a receipt.
    ConfirmPerClient = true;
    const std::optional<PaidUntilChoice> choice = w_.askMonth();
    if (!choice)
        return;
    Month = *choice;
    BillingPeriodText = OneClientPeriod(Month);
    DiscountPercent = Month.discount;
    // Goes through the window's Button4, which leads to Button4Click with the members just set.
    w_.pressButton4();
}

void ContractActions::Button4Click()
{
    if (!HasRows(dm_.adoClienti))
        return;
    const qint64 clientId = FieldOf(dm_.adoClienti, "id").asInteger();
    const BilledKind kind = w_.selectedKind();
    if (!HasRows(dm_.adoContract)) {
        sys::Dialogs().message(NoServicesText(clientId, kind));
        return;
    }
    const QVariant contractId = CurrentContractId(dm_);
    // Reset on every call, so a free-month suffix from an earlier client does not carry over.
    FreeMonthSuffix = FreeMonthOf(dm_.cnc, contractId, Month.monthName, QString::number(Month.year))
                          ? kFreeMonthSuffix
                          : QString();
    // Asked only in one-client mode; after a mass run has cleared ConfirmPerClient, this path
    // bills without asking.
    if (ConfirmPerClient &&
        sys::Dialogs().askYesNo(QStringLiteral("Adaugati ") + KindText(kind) +
                                QStringLiteral(" de contract acestui client? ")) != sys::Answer::Yes)
        return;
    // The invoices page is shown before billing, even when billing then fails.
    w_.showDocumentPage(kInvoicesPage);

    BillingRequest r;
    r.clientId = clientId;
    r.contractId = contractId;
    r.choice = Month;
    // DiscountPercent overrides the discount copied from Month; the one-client path sets both to
    // the same value.
    r.choice.discount = DiscountPercent;
    r.period = BillingPeriodText;
    r.kind = kind;
    r.oneClient = ConfirmPerClient;
    r.categorie = ValueOf(dm_.adoSortim, QStringLiteral("id")).toString();
    r.op = LoggedInOperator(dm_);
    r.now = w_.now();
    BillingResult result;
    {
        // Scoped so the biller is gone before the datasets are requeried below.
        ContractBiller biller(dm_.cnc);
        result = biller.bill(r);
    }
    // Every outcome but Billed shows a message and returns without touching the invoice list.
    // NumberTaken also re-reads Setari, so the next attempt sees the current counter.
    switch (result.outcome) {
    case BillingResult::Outcome::Billed:
        break;
    case BillingResult::Outcome::NoServices:
        sys::Dialogs().message(NoServicesText(clientId, kind));
        return;
    case BillingResult::Outcome::Inactive:
        sys::Dialogs().message(kInactive);
        return;
    case BillingResult::Outcome::Gone:
        sys::Dialogs().message(
            QStringLiteral("Clientul sau contractul a fost sters intre timp de pe alt calculator."),
            sys::MessageKind::Warning);
        return;
    case BillingResult::Outcome::NumberTaken:
        sys::Dialogs().message(QStringLiteral("Acest nr a mai fost alocat.Alocare respinsa"));
        db::IgnoreErrors([&] { dm_.adoSetari.refresh(); });
        return;
    }

    // The new document, found by the id it was written with.
    dm_.adoNrFAct.requery();
    // The requery makes the new row visible, then locate moves to it by the id the biller
    // returned.
    dm_.adoNrFAct.locate(QStringLiteral("id"), {result.invoiceId});
    dm_.LastInvoiceId = static_cast<double>(result.invoiceId);
    // The free-months list is reread only when this invoice used a free month.
    if (result.freeMonth)
        db::IgnoreErrors([&] { dm_.adoLuniGratuite.requery(); });
    dm_.RecalcClientBalance();
    dm_.windows().setEnabled(Window::Main, ctl::PreviewInvoice, true);
    // Only a one-client Factura goes on to update the client row and offer a receipt; a proforma
    // or any other kind ends here.
    if (!ConfirmPerClient || kind != BilledKind::Factura)
        return;

    // The counter moved on with the invoice; the client's last invoice is the new one.
    db::IgnoreErrors([&] { dm_.adoSetari.refresh(); });
    // Puts the client row in edit mode before the field is written, then posts it right away.
    db::EnsureEditing(dm_.adoClienti);
    FieldOf(dm_.adoClienti, "UltimaFactura").setAsDateTime(r.now);
    dm_.adoClienti.post();
    offerReceipt();
}

void ContractActions::offerReceipt()
{
    if (sys::Dialogs().askYesNo(QStringLiteral("Doriti sa emiteti si chitanta?")) != sys::Answer::Yes)
        return;
    InvoiceValidationHooks hooks;
    hooks.showReceiptDialog = w_.showReceiptDialog;
    hooks.previewInvoice = w_.previewInvoice;
    hooks.now = w_.now;
    // The month billed is the month the client has paid until.
    const PaidUntilChoice month = Month;
    // The receipt sets the client's paid-until fields from the billed month: its name, its year,
    // and the last moment of that month as `Aplatitpanape`.
    IssueInvoiceReceipt(dm_, hooks, [month](db::DataSet& clients) {
        FieldOf(clients, "Ultimaluna").setAsString(month.monthName);
        FieldOf(clients, "AnulUltimeiLuni").setAsInteger(month.year);
        FieldOf(clients, "Aplatitpanape").setAsDateTime(EndOfMonth(month.year, month.month));
    });
}

// ---- The mass run --------------------------------------------------------------------------

void ContractActions::Adaugaproformadincontracttuturoractivilorlazi1Click()
{
    // Same mass run, with the kind forced to proforma first.
    w_.selectKind(BilledKind::Proforma);
    Adaugasablonullatotiaclientiiselectati1Click();
}

QList<MassRunClient> ContractActions::listedClients() const
{
    const db::DataSet& list = dm_.adoClienti;
    // Column indexes are looked up once, so the loop reads values by position.
    const int id = list.fieldByName(QStringLiteral("id")).index();
    const int name = list.fieldByName(QStringLiteral("Cumparator")).index();
    const int check = list.fieldByName(QStringLiteral("check")).index();
    const int stare = list.fieldByName(QStringLiteral("Stare")).index();
    const int paid = list.fieldByName(QStringLiteral("Aplatitpanape")).index();
    QList<MassRunClient> clients;
    const int count = list.recordCount();
    clients.reserve(count);
    // Rows are numbered from 1 to recordCount, so an empty list yields no clients.
    for (int row = 1; row <= count; ++row) {
        MassRunClient c;
        c.id = list.valueAt(row, id).toLongLong();
        c.name = list.valueAt(row, name).toString();
        c.ticked = list.valueAt(row, check).toLongLong() != 0;
        c.stare = list.valueAt(row, stare);
        const QVariant until = list.valueAt(row, paid);
        // A value that is not already a QDateTime is parsed as ISO text.
        c.paidUntil = until.typeId() == QMetaType::QDateTime ? until.toDateTime() : db::FromIsoText(until.toString());
        clients.append(c);
    }
    return clients;
}

void ContractActions::Adaugasablonullatotiaclientiiselectati1Click()
{
    if (!w_.askAccessCode())
        return;
    const BilledKind kind = w_.selectedKind();
    if (sys::Dialogs().askOkCancel(
            QStringLiteral("Adaugati ") + KindText(kind) +
            QStringLiteral(" sablon din contract tuturor clientilor nedecablati) si care nu au platit in avans? "
                           "(procedura poate dura cateva minute, functie de nr de abonati activi)")) !=
        sys::Answer::Ok)
        return;
    db::DataSet& clients = dm_.adoClienti;
    // The mass-run filter is applied before the month is asked and is not removed here, so the
    // client list stays filtered afterwards.
    clients.setFilter(kMassRunFilter);
    clients.setFiltered(true);
    clients.first();
    // Clears ConfirmPerClient, so Button4Click bills later clients without asking.
    ConfirmPerClient = false;
    const std::optional<PaidUntilChoice> choice = w_.askMonth();
    if (!choice)
        return;
    Month = *choice;
    DiscountPercent = Month.discount;
    BillingPeriodText = MassRunPeriod(Month);

    BillingRequest r;
    r.choice = Month;
    r.period = BillingPeriodText;
    r.kind = kind;
    r.oneClient = false;
    r.categorie = ValueOf(dm_.adoSortim, QStringLiteral("id")).toString();
    r.op = LoggedInOperator(dm_);
    r.now = w_.now();

    // The lists stop following every client billed; they are read once at the end.
    const QList<db::DataSet*> quiet{&clients, &dm_.adoPr, &dm_.adoSortim, &dm_.adoNrFAct};
    // Stops these four datasets from updating their controls for each client billed; the catch
    // below turns them back on before rethrowing, so an exception cannot leave them frozen.
    for (db::DataSet* ds : quiet)
        ds->disableControls();
    MassRunReport report;
    try {
        // Reads the filtered list's rows as they stand after first().
        report = RunMassBilling(dm_, listedClients(), r);
    } catch (...) {
        for (db::DataSet* ds : quiet)
            ds->enableControls();
        throw;
    }
    for (db::DataSet* ds : quiet)
        ds->enableControls();

    // Errors here are ignored, so a failed refresh still lets the report below appear.
    db::IgnoreErrors([&] { clients.refresh(); });
    db::IgnoreErrors([&] {
        dm_.adoNrFAct.requery();
        // Moves the invoice list to its last row.
        dm_.adoNrFAct.last();
    });
    // Preview is enabled only when at least one client was billed.
    if (!report.billed.isEmpty())
        dm_.windows().setEnabled(Window::Main, ctl::PreviewInvoice, true);
    // Leaves the members cleared for the next one-client billing.
    ConfirmPerClient = false;
    BillingPeriodText.clear();
    // Shown as a warning when any client failed.
    sys::Dialogs().message(report.text(),
                           report.failed.isEmpty() ? sys::MessageKind::Information : sys::MessageKind::Warning);
}

// ---- "Decablari" -----------------------------------------------------------------------------

void ContractActions::rececainactivtoticlientiicarenuauplatit1Click()
{
    if (!w_.askAccessCode())
        return;
    // Clients are disconnected as of the working time from `w_`. The client list is refreshed only
    // when it is open.
    DisconnectNonPayers(dm_.cnc, w_.now());
    if (dm_.adoClienti.active())
        dm_.adoClienti.refresh();
}

} // namespace invoicing
