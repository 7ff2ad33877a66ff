// A workstation of the incoming-invoices program without its windows, for the tests that run
// several of them at once on one suite folder with cash-book workstations (and kill them). It
// opens the folder's databases through the data module, takes the proposed opening balance, and
// works on the invoices given, picked at random:
//   pay <id>     a cash payment on the invoice (saved, then booked into the cash book)
//   delete <id>  deletes a payment with its cash operation
//   edit <id>    the payments grid's edit of a payment: another day, amount or type
// Every action prints one line "<action> <id> <done|refused|error|silent> | <boxes shown>" and
// flushes it, so a test that kills the process knows what it started.
//
// Usage: incoming_workstation <Ostrela folder> <invoice ids a,b,..> <actions: p,d,e> <seed> <rounds>
// Before the rounds it finishes the cash payments a killed workstation left half done (what the
// user does after the note at start), prints "ready" and waits for a line on its input.
#include "incoming/data/cash_posting.h"
#include "incoming/data/data_module.h"
#include "incoming/data/payment_records.h"
#include "incoming/data/write_locks.h"
#include "platform/db/command.h"
#include "platform/system/dialogs.h"
#include "platform/testing/yes_dialogs.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QStringList>
#include <cstdio>
#include <exception>

using namespace incoming;

namespace {


class Workstation {
public:
    Workstation(Tdm& dm, sys::YesDialogs& dialogs, QRandomGenerator& random) : dm_(dm), dialogs_(dialogs), random_(random)
    {
    }

    template <class Run>
    void act(const char* name, qint64 id, Run run)
    {
        dialogs_.shown.clear();
        dialogs_.failed = false;
        const char* result = "silent";
        try {
            const bool done = run();
            result = dialogs_.failed ? "error" : done ? "done" : dialogs_.shown.isEmpty() ? "silent" : "refused";
        } catch (const std::exception& e) {
            dialogs_.shown << QString::fromUtf8(e.what());
            result = "error";
        }
        std::printf("%s %lld %s | %s\n", name, id, result, qPrintable(dialogs_.shown.join(QStringLiteral(" / "))));
        std::fflush(stdout);
    }

    QDate day() { return QDate(2025, 3, 1).addDays(int(random_.bounded(20))); }

    void pay(qint64 invoice)
    {
        act("pay", invoice, [&] {
            if (!AcceptsPayment(dm_.CNCF, invoice)) {
                dialogs_.shown << NoPayableInvoice;
                return false;
            }
            // As the payment dialog saves it: stored and booked together, or neither.
            const NewPayment payment{invoice, suite::Currency::fromValue(1 + random_.bounded(50)), day(),
                                     CashPaymentType, QStringLiteral("CH"), {}};
            CashPayment typed;
            typed.amount = payment.amount;
            typed.day = payment.day;
            typed.documentNumber = payment.documentNumber;
            qint64 id = 0;
            const CashBooking done = StoreAndBookCashPayment(
                dm_.CNCF, dm_.cncRC, typed, [&] { return StorePayment(dm_.CNCF, payment); },
                {QStringLiteral("F"), QStringLiteral("plata"), 1}, OpeningBalanceBox(dm_.fs), id);
            if (done == CashBooking::PaymentGone)
                dialogs_.shown << NoPayableInvoice;
            if (done == CashBooking::BookBusy)
                dialogs_.shown << CashBookBusyText;
            return done == CashBooking::Booked;
        });
    }

    qint64 paymentOf(qint64 invoice)
    {
        db::Command q(dm_.CNCF, QStringLiteral("SELECT id FROM Achitari WHERE id_factura = ? ORDER BY random() LIMIT 1"));
        q.bind(0, invoice);
        return q.step() ? q.column(0).toLongLong() : 0;
    }

    void remove(qint64 invoice)
    {
        const qint64 payment = paymentOf(invoice);
        if (payment)
            act("delete", payment, [&] { return DeletePayment(dm_.CNCF, dm_.cncRC, payment); });
    }

    void edit(qint64 invoice)
    {
        const qint64 payment = paymentOf(invoice);
        if (!payment)
            return;
        act("edit", payment, [&] {
            const PaymentEdit e{suite::Currency::fromValue(1 + random_.bounded(50)), day(),
                                random_.bounded(4) == 0 ? QStringLiteral("OP") : CashPaymentType, QStringLiteral("CH")};
            const QString refusal = SavePaymentEdit(dm_.CNCF, dm_.cncRC, payment, e);
            if (!refusal.isEmpty()) {
                dialogs_.shown << refusal;
                return false;
            }
            return true;
        });
    }

    void finishHalfDone()
    {
        for (const HalfDoneCashPayment& h : HalfDoneCashPayments(dm_.CNCF, dm_.cncRC))
            act("finish", h.paymentId, [&] {
                return FinishCashPayment(dm_.CNCF, dm_.cncRC, h.paymentId, OpeningBalanceBox(dm_.fs)) !=
                    CashFollow::NeedsOpening;
            });
    }

private:
    Tdm& dm_;
    sys::YesDialogs& dialogs_;
    QRandomGenerator& random_;
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 6) {
        std::fprintf(stderr, "usage: %s <Ostrela folder> <invoices> <actions> <seed> <rounds>\n", argv[0]);
        return 2;
    }
    const QList<qint64> invoices = sys::IdList(args[2]);
    const QStringList actions = args[3].split(QLatin1Char(','), Qt::SkipEmptyParts);
    QRandomGenerator random(args[4].toUInt());
    const int rounds = args[5].toInt();

    sys::YesDialogs dialogs(sys::YesDialogs::Input::Proposed); // the proposed opening balance taken
    sys::SetDialogs(&dialogs);
    Tdm dm;
    if (!dm.DataModuleCreate(args[1])) {
        std::fprintf(stderr, "cannot open: %s\n", qPrintable(dialogs.shown.join(QLatin1Char('\n'))));
        return 1;
    }
    Workstation ws(dm, dialogs, random);
    ws.finishHalfDone();
    std::printf("ready\n");
    std::fflush(stdout);
    char go[8];
    if (!std::fgets(go, sizeof go, stdin))
        return 0;
    for (int round = 0; round < rounds && !actions.isEmpty() && !invoices.isEmpty(); ++round) {
        const QString action = actions[random.bounded(int(actions.size()))];
        const qint64 invoice = invoices[random.bounded(int(invoices.size()))];
        if (action == QLatin1String("p"))
            ws.pay(invoice);
        else if (action == QLatin1String("d"))
            ws.remove(invoice);
        else if (action == QLatin1String("e"))
            ws.edit(invoice);
    }
    sys::SetDialogs(nullptr);
    return 0;
}
