#include "ledgers/cash/cash_ledger.h"

#include "platform/db/command.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/db/value.h"

#include <algorithm>

namespace cash {

namespace {

struct Running {
    suite::Currency balance; // the closing balance of the sheet before
    qint64 position = 0;     // its position
};

struct SheetRow {
    qint64 id = 0;
    QDate date;
    QVariant sold, total, nrpoz;
};

QVariant Amount(suite::Currency c)
{
    return double(c.value());
}

// Every sheet in the sheets' order, with what a re-chaining starts from.
std::vector<SheetRow> ReadSheets(db::Connection& rc)
{
    db::Command& c = rc.reused(
        QStringLiteral("SELECT idFisa, Data, Sold, Total, nrpoz FROM FiseRC ORDER BY %1").arg(QLatin1String(SheetOrder)),
        QStringLiteral("Citirea fiselor de casa"));
    c.reset();
    std::vector<SheetRow> rows;
    while (c.step())
        rows.push_back({c.column(0).toLongLong(), db::FromIsoText(c.column(1).toString()).date(), c.column(2),
                        c.column(3), c.column(4)});
    c.reset();
    return rows;
}

QVariant SumValue(suite::Currency sum, bool any, const RechainPolicy& policy)
{
    return !any && policy.emptySumsStayEmpty ? QVariant() : Amount(sum);
}

// Writes one sheet from the running balance before it; returns the balance after it.
Running RewriteSheet(db::Connection& rc, const SheetRow& sheet, const Running& before, const RechainPolicy& policy)
{
    const OperationSums s = SumOperations(rc, sheet.id);
    const suite::Currency total = before.balance + s.receipts - s.payments;
    const QVariant incasari = policy.incasari == ReceiptsColumn::OpeningPlusReceipts
                                  ? Amount(before.balance + s.receipts)
                                  : SumValue(s.receipts, s.anyReceipt, policy);
    db::Command& u = rc.reused(
        QStringLiteral("UPDATE FiseRC SET Sold = :ps, nrpoz = :pn, PLati = :pic, Incasari = :pii, Total = :pt "
                       "WHERE idFisa = :pf"),
        QStringLiteral("Reindexarea fiselor de casa"));
    u.reset();
    u.bind(QStringLiteral("ps"), Amount(before.balance));
    u.bind(QStringLiteral("pn"), before.position + 1);
    u.bind(QStringLiteral("pic"), SumValue(s.payments, s.anyPayment, policy));
    u.bind(QStringLiteral("pii"), incasari);
    u.bind(QStringLiteral("pt"), Amount(total));
    u.bind(QStringLiteral("pf"), sheet.id);
    u.execute();
    return {total, before.position + 1};
}

std::vector<RewrittenSheet> Rewrite(db::Connection& rc, const std::vector<SheetRow>& sheets, size_t from,
                                    Running running, const RechainPolicy& policy)
{
    std::vector<RewrittenSheet> done;
    done.reserve(sheets.size() - std::min(from, sheets.size()));
    for (size_t i = from; i < sheets.size(); ++i) {
        running = RewriteSheet(rc, sheets[i], running, policy);
        done.push_back({sheets[i].id, sheets[i].date});
    }
    return done;
}

} // namespace

OperationSums SumOperations(db::Connection& rc, qint64 sheetId)
{
    db::Command& c = rc.reused(QStringLiteral("SELECT incasari, plati FROM FISE_OPER WHERE fidfisa = :pf"),
                               QStringLiteral("Totalul operatiilor fisei"));
    c.reset();
    c.bind(QStringLiteral("pf"), sheetId);
    OperationSums s;
    while (c.step()) {
        const QVariant r = c.column(0), p = c.column(1);
        if (!r.isNull()) {
            s.receipts = s.receipts + suite::Currency::fromValue(r.toDouble());
            s.anyReceipt = true;
        }
        if (!p.isNull()) {
            s.payments = s.payments + suite::Currency::fromValue(p.toDouble());
            s.anyPayment = true;
        }
    }
    c.reset();
    return s;
}

suite::Currency ClosingBalance(const QVariant& total, const QVariant& sold)
{
    const QVariant& v = total.isNull() ? sold : total;
    return v.isNull() ? suite::Currency{} : suite::Currency::fromValue(v.toDouble());
}

std::vector<RewrittenSheet> RechainAfter(db::Connection& rc, qint64 baseSheetId, const RechainPolicy& policy)
{
    db::Transaction t(rc);
    const std::vector<SheetRow> sheets = ReadSheets(rc);
    size_t base = 0;
    while (base < sheets.size() && sheets[base].id != baseSheetId)
        ++base;
    if (base == sheets.size())
        throw SheetGone("Fisa de la care porneste reindexarea nu mai exista.");
    const SheetRow& b = sheets[base];
    std::vector<RewrittenSheet> done =
        Rewrite(rc, sheets, base + 1, {ClosingBalance(b.total, b.sold), b.nrpoz.toLongLong()}, policy);
    t.commit();
    return done;
}

std::vector<RewrittenSheet> RechainAll(db::Connection& rc, const RechainPolicy& policy)
{
    db::Transaction t(rc);
    const std::vector<SheetRow> sheets = ReadSheets(rc);
    Running start;
    if (!sheets.empty())
        start.balance = ClosingBalance(QVariant(), sheets.front().sold);
    std::vector<RewrittenSheet> done = Rewrite(rc, sheets, 0, start, policy);
    t.commit();
    return done;
}

} // namespace cash
