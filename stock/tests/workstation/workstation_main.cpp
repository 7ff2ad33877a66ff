// A workstation of the stock program without its windows, for the tests that run several
// of them at once on one suite folder (and kill them). It opens the folder's stock
// database through the data module, answers Yes to every question and works as a desk
// does: the next number is proposed when a document is started, its lines are typed into
// the desk's work tables, and the confirmation writes it.
//   r   a goods receipt of one or two products (quantities in thousandths, prices with
//       four decimals)
//   v   a voucher of part of what a product's layers hold, as the picker showed it
//   w   a voucher of all that the first product's layers hold, as the picker showed it
//       when the workstation started (several desks taking the same goods at once)
// Every action prints one line "<action> <number> <done|refused|error> <asked> | <boxes>"
// and flushes it, so a test that kills the process knows what it started. Vouchers carry
// "<tag>-<round>" as their client, so that each voucher can be told from another.
//
// Usage: stock_workstation <Kestova folder> <actions: r,v,w> <seed> <rounds> <tag>
// It prints "ready" and waits for a line on its input before the rounds.
#include "ledgers/stock/quantity.h"
#include "ledgers/stock/stock_ledger.h"
#include "platform/db/command.h"
#include "platform/db/dataset_helpers.h"
#include "platform/system/dialogs.h"
#include "platform/testing/yes_dialogs.h"
#include "stock/data/data_module.h"
#include "stock/goods_out/voucher.h"
#include "stock/receipts/receipt_confirmation.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QStringList>
#include <QThread>
#include <cstdio>
#include <exception>

using namespace stock;

namespace {


const qint64 kProducts[] = {1, 2, 3};

class Workstation {
public:
    Workstation(Tdm& dm, sys::YesDialogs& dialogs, QRandomGenerator& random, QString tag)
        : dm_(dm), dialogs_(dialogs), random_(random), tag_(std::move(tag))
    {
    }

    template <class Run>
    void act(const char* name, Run run)
    {
        dialogs_.shown.clear();
        dialogs_.failed = false;
        qint64 number = 0;
        QString asked;
        const char* result = "refused";
        try {
            if (run(number, asked))
                result = "done";
            if (dialogs_.failed)
                result = "error";
        } catch (const std::exception& e) {
            dialogs_.shown << QString::fromUtf8(e.what());
            result = "error";
        }
        std::printf("%s %lld %s %s | %s\n", name, number, result, qPrintable(asked),
                    qPrintable(dialogs_.shown.join(QStringLiteral(" / "))));
        std::fflush(stdout);
    }

    // The line editor's road: the header proposes the number, the lines go through the
    // temporary lines' dataset, the confirmation window confirms.
    void receipt()
    {
        act("receipt", [&](qint64& number, QString& asked) {
            const QDate day = QDate(2025, 6, 1).addDays(random_.bounded(30));
            ReceiptHeaderBoxes boxes;
            boxes.number = ProposedReceiptNumber(dm_.cnc, day);
            boxes.proposedNumber = boxes.number;
            boxes.date = day;
            boxes.dataFact = day;
            boxes.factNr = QString::number(random_.bounded(1, 99999));
            db::DataSet& lines = dm_.adoTMP;
            if (!lines.active())
                lines.open();
            for (int i = random_.bounded(1, 3); i > 0; --i) {
                const qint64 product = kProducts[random_.bounded(3)];
                const double q = FromMilli(random_.bounded(1, 20000));
                const double price = random_.bounded(1, 999999) / 10000.0;
                const double value = static_cast<double>(suite::RoundToDecimals(q * price, 2));
                const double vat = static_cast<double>(suite::RoundToDecimals(value * 19 / 100, 2));
                lines.append();
                const auto set = [&](const char* f, const QVariant& v) { lines.fieldByName(QString::fromLatin1(f)).setValue(v); };
                set("codProdus", product);
                set("Denumire", stock::ReadProductName(dm_.cnc, product));
                set("Cantit", q);
                set("PretUn", price);
                set("ValoareFTVA", value);
                set("TVA", vat);
                set("Total", value + vat);
                set("PretUnTVA", (value + vat) / q);
                set("cotatva", 19);
                set("id_furn", 1);
                set("id_magazie", 1);
                lines.post();
                asked += QStringLiteral("%1:%2 ").arg(product).arg(q);
            }
            QThread::msleep(random_.bounded(5)); // the user looks the receipt over
            const std::optional<ConfirmedReceipt> done = ConfirmReceipt(dm_.cnc, boxes);
            if (done)
                number = done->nr;
            else // the desk closes the confirmation window: its lines go
                db::Command(dm_.cnc, QStringLiteral("DELETE FROM TMPTable")).execute();
            lines.requery();
            return done.has_value();
        });
    }

    // The picker's road: the number proposed when the voucher starts, one line of a
    // product the picker shows with what its layers hold.
    void voucher(std::optional<qint64> onlyProduct, std::optional<long double> all)
    {
        PickedProduct p;
        p.productId = onlyProduct ? *onlyProduct : kProducts[random_.bounded(3)];
        p.cod = QStringLiteral("P%1").arg(p.productId);
        p.name = stock::ReadProductName(dm_.cnc, p.productId);
        p.available = all ? *all : held(p.productId);
        if (p.available <= 0)
            return; // the picker does not list it
        act(all ? "whole" : "voucher", [&](qint64& number, QString& asked) {
            const QDateTime when(QDate(2025, 7, 1).addDays(random_.bounded(30)), QTime(10, random_.bounded(60)));
            const qint64 proposed = ProposedVoucherNumber(dm_.cnc, when.date());
            ClearVoucherLines(dm_.cnc);
            const long double q = all ? *all : FromMilli(random_.bounded(1, int(ToMilli(p.available)) + 1));
            const QString text = QString::number(double(q), 'f', 3).replace(QLatin1Char('.'), dm_.fs.decimalSeparator);
            asked = QStringLiteral("%1:%2").arg(p.productId).arg(double(q));
            number = proposed;
            if (AddVoucherLine(dm_.cnc, p, text, dm_.fs) != AddLineOutcome::Added) {
                dialogs_.shown << QStringLiteral("linia nu a fost adaugata");
                return false;
            }
            QThread::msleep(random_.bounded(5)); // the user looks the voucher over
            const VoucherOutcome out = ConfirmVoucher(
                dm_.cnc, {QString::number(proposed), when, QStringLiteral("%1-%2").arg(tag_).arg(++round_), proposed});
            if (!out.done)
                dialogs_.shown << out.refusal;
            if (out.done)
                number = out.number;
            return out.done;
        });
    }

    long double held(qint64 product)
    {
        Milli sum = 0;
        for (const StockLayer& l : ReadLayersForExit(dm_.cnc, product))
            sum += ToMilli(l.cantitIn);
        return FromMilli(sum);
    }

private:
    Tdm& dm_;
    sys::YesDialogs& dialogs_;
    QRandomGenerator& random_;
    QString tag_;
    int round_ = 0;
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 6) {
        std::fprintf(stderr, "usage: %s <Kestova folder> <actions> <seed> <rounds> <tag>\n", argv[0]);
        return 2;
    }
    const QStringList actions = args[2].split(QLatin1Char(','), Qt::SkipEmptyParts);
    QRandomGenerator random(args[3].toUInt());
    const int rounds = args[4].toInt();

    sys::YesDialogs dialogs;
    sys::SetDialogs(&dialogs);
    Tdm dm;
    if (!dm.DataModuleCreate(args[1])) {
        std::fprintf(stderr, "cannot open: %s\n", qPrintable(dialogs.shown.join(QLatin1Char('\n'))));
        return 1;
    }
    Workstation ws(dm, dialogs, random, args[5]);
    // What the picker shows of the first product before the desks start.
    const long double whole = ws.held(kProducts[0]);
    std::printf("ready\n");
    std::fflush(stdout);
    char go[8];
    if (!std::fgets(go, sizeof go, stdin))
        return 0;

    for (int round = 0; round < rounds && !actions.isEmpty(); ++round) {
        const QString action = actions[random.bounded(int(actions.size()))];
        if (action == QLatin1String("r"))
            ws.receipt();
        else if (action == QLatin1String("v"))
            ws.voucher({}, {});
        else if (action == QLatin1String("w"))
            ws.voucher(kProducts[0], whole);
    }
    sys::SetDialogs(nullptr);
    return 0;
}
