// A workstation of the invoicing program without its windows, for the tests that run
// several of them at once on one suite folder (and kill them). It opens the folder's
// databases through the data module, answers Yes to every question, and works on one
// client's documents picked at random:
//   validate <id>   validates the invoice with its stock exit
//   receipt <id>    validates the fiscal receipt (of the client's receipt invoice)
//   stock <id>      the invoice menu's stock exit offered again
//   delete <id>     deletes the proforma with its lines
// Every action prints one line "<action> <id> <done|refused|error|silent> | <boxes shown>"
// and flushes it, so a test that kills the process knows what it started.
//
// Usage: invoicing_workstation <Belmisk folder> <client id> <receipt invoice id>
//        <invoice ids a,b,..> <receipt ids a,b,..> <actions: v,r,s,d> <seed> <rounds>
// Before the rounds it offers the stock exit again for every numbered invoice of the list
// (what a user does after a workstation stopped mid-validation), prints "ready" and waits
// for a line on its input before the rounds.
#include "invoicing/data/data_module.h"
#include "invoicing/invoices/invoice_stock_exit.h"
#include "invoicing/invoices/invoice_validation.h"
#include "invoicing/receipts/receipt_actions.h"
#include "platform/db/dataset_helpers.h"
#include "platform/system/dialogs.h"
#include "platform/testing/yes_dialogs.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QStringList>
#include <cstdio>
#include <exception>

using namespace invoicing;

namespace {


class Workstation {
public:
    Workstation(Tdm& dm, sys::YesDialogs& dialogs) : dm_(dm), dialogs_(dialogs) {}

    // Runs one action and prints its line; `succeeded` says, after a run without boxes,
    // whether the action took effect.
    template <class Run, class Succeeded>
    void act(const char* name, qint64 id, Run run, Succeeded succeeded)
    {
        dialogs_.shown.clear();
        dialogs_.failed = false;
        const char* result = "silent";
        try {
            run();
            if (dialogs_.failed)
                result = "error";
            else if (succeeded())
                result = "done";
            else if (!dialogs_.shown.isEmpty())
                result = "refused";
        } catch (const std::exception& e) {
            dialogs_.shown << QString::fromUtf8(e.what());
            result = "error";
        }
        std::printf("%s %lld %s | %s\n", name, id, result, qPrintable(dialogs_.shown.join(QStringLiteral(" / "))));
        std::fflush(stdout);
    }

    bool onInvoice(qint64 id) { return dm_.adoNrFAct.locate(QStringLiteral("id"), {id}); }
    qint64 shownNumber() { return db::ValueOf(dm_.adoNrFAct, QStringLiteral("nf")).toLongLong(); }

    void validate(qint64 id)
    {
        if (!onInvoice(id))
            return;
        InvoiceValidationHooks hooks;
        act("validate", id, [&] { ValidateInvoice(dm_, hooks); },
            [&] { return dialogs_.shown.value(0) == QLatin1String("Data facturii si cea a expeditiei este cea de astazi"); });
    }

    void stockAgain(qint64 id)
    {
        // The entry only makes sense on an invoice the list shows numbered.
        if (!onInvoice(id) || shownNumber() == 0)
            return;
        act("stock", id, [&] { IssueStockOfCurrentInvoiceAgain(dm_); }, [&] { return dialogs_.shown.isEmpty(); });
    }

    void receipt(qint64 invoiceId, qint64 id)
    {
        db::DataSet& r = dm_.adoIncasari;
        if (!onInvoice(invoiceId) || !r.locate(QStringLiteral("id"), {id}))
            return;
        // The navigator's "Valideaza" is enabled only on a receipt the list shows unnumbered.
        if (db::ValueOf(r, QStringLiteral("NrChit")).toLongLong() != 0)
            return;
        ReceiptActions actions(dm_, {});
        act("receipt", id, [&] { actions.wwDBNavigator6ButtonClick(); },
            [&] { return dialogs_.shown.isEmpty() && db::ValueOf(r, QStringLiteral("NrChit")).toLongLong() > 0; });
    }

    void remove(qint64 id)
    {
        if (!onInvoice(id) || shownNumber() != 0)
            return;
        act("delete", id, [&] { dm_.adoNrFAct.deleteRecord(); },
            [&] { return dialogs_.shown.value(0).startsWith(QLatin1String("Stergere efectuata")); });
    }

private:
    Tdm& dm_;
    sys::YesDialogs& dialogs_;
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 9) {
        std::fprintf(stderr, "usage: %s <Belmisk folder> <client> <receipt invoice> <invoices> <receipts> "
                             "<actions> <seed> <rounds>\n", argv[0]);
        return 2;
    }
    const qint64 client = args[2].toLongLong();
    const qint64 receiptInvoice = args[3].toLongLong();
    const QList<qint64> invoices = sys::IdList(args[4]);
    const QList<qint64> receipts = sys::IdList(args[5]);
    const QStringList actions = args[6].split(QLatin1Char(','), Qt::SkipEmptyParts);
    QRandomGenerator random(args[7].toUInt());
    const int rounds = args[8].toInt();

    sys::YesDialogs dialogs;
    sys::SetDialogs(&dialogs);
    Tdm dm;
    if (!dm.DataModuleCreate(args[1]) || !dm.adoClienti.locate(QStringLiteral("id"), {client})) {
        std::fprintf(stderr, "cannot open: %s\n", qPrintable(dialogs.shown.join(QLatin1Char('\n'))));
        return 1;
    }
    Workstation ws(dm, dialogs);
    for (qint64 id : invoices)
        ws.stockAgain(id);
    std::printf("ready\n");
    std::fflush(stdout);
    // The rounds start on a line from the test, so that the workstations work at once.
    char go[8];
    if (!std::fgets(go, sizeof go, stdin))
        return 0;

    for (int round = 0; round < rounds && !actions.isEmpty(); ++round) {
        const QString action = actions[random.bounded(int(actions.size()))];
        if (action == QLatin1String("r") && !receipts.isEmpty())
            ws.receipt(receiptInvoice, receipts[random.bounded(int(receipts.size()))]);
        else if (!invoices.isEmpty()) {
            const qint64 id = invoices[random.bounded(int(invoices.size()))];
            if (action == QLatin1String("v"))
                ws.validate(id);
            else if (action == QLatin1String("s"))
                ws.stockAgain(id);
            else if (action == QLatin1String("d"))
                ws.remove(id);
        }
    }
    sys::SetDialogs(nullptr);
    return 0;
}
