/*
 * Reads and rewrites the cash book's sheets (FiseRC) and their operations (FISE_OPER) through
 * commands kept on the connection and reused. A sheet's Sold holds its opening balance, Incasari
 * opening plus receipts, PLati its payments and Total its closing balance. Re-chaining walks the
 * sheets from a base in sheet order, recomputes each one's sums from its operations, carries each
 * closing balance into the next opening and renumbers nrpoz. When SoldInitialRC states an opening
 * for a sheet with sheets in front of it, the whole book is rewritten from its first sheet
 * instead, backing the stated amount out through those earlier sheets. The three Rechain entry
 * points each run their writes inside a db::Transaction committed at the end.
 */
#include "ledgers/cash/cash_ledger.h"

#include "common/format.h"
#include "platform/db/command.h"
#include "platform/db/db_error.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/db/value.h"
#include "platform/db/db_error.h"

#include <algorithm>

#include <cmath>

namespace cash {

namespace {

// A stored amount taken to 4 decimals. Most are a whole number of ten-thousandths already
// (what the programs write), which the double arithmetic gives exactly and fast; any other
// goes through the money rounding (halves away from zero).
suite::Currency StoredAmount(double v)
{
    // E.g. 12.3456 scales to almost exactly 123456, within 1e-3, so the count 123456 is taken as
    // is; a value scaling to 0.5 is nowhere near a whole count and goes through fromValue.
    const double scaled = v * suite::Currency::Scale;
    const double whole = std::nearbyint(scaled);
    // The 1e15 bound keeps the count below the range where a double stops holding every whole
    // number exactly, and well inside int64.
    if (std::fabs(scaled - whole) < 1e-3 && std::fabs(whole) < 1e15)
        return suite::Currency::fromCount(static_cast<std::int64_t>(whole));
    return suite::Currency::fromValue(static_cast<long double>(v));
}

// One FiseRC row: data is the stored Data text, compared as text; sold stays a QVariant so a NULL
// opening is told apart from zero.
struct SheetRow {
    qint64 id = 0;
    QString data;
    QVariant sold;
};

// The sheets from `from` on in the sheets' order (the sheets of its day made before it
// are skipped), read through the index on Data.
std::vector<SheetRow> ReadSheetsFrom(db::Connection& rc, const SheetRow& from)
{
    db::Command& c = rc.reused(QStringLiteral("SELECT idFisa, Data, Sold FROM FiseRC WHERE Data >= :pd ORDER BY %1")
                                   .arg(QLatin1String(SheetOrder)),
                               QStringLiteral("Citirea fiselor de casa"));
    c.reset();
    c.bind(QStringLiteral("pd"), from.data);
    std::vector<SheetRow> rows;
    while (c.step()) {
        SheetRow r{c.column(0).toLongLong(), c.column(1).toString(), c.column(2)};
        // Data >= :pd also returns the sheets of the same day in front of `from`; equal day text
        // with a smaller id marks them, and they are dropped.
        if (r.data == from.data && r.id < from.id)
            continue;
        rows.push_back(std::move(r));
    }
    c.reset();
    return rows;
}

std::optional<SheetRow> ReadSheet(db::Connection& rc, qint64 id, QVariant* nrpoz = nullptr)
{
    db::Command& c = rc.reused(QStringLiteral("SELECT idFisa, Data, Sold, nrpoz FROM FiseRC WHERE idFisa = :pf"),
                               QStringLiteral("Citirea fisei de casa"));
    c.reset();
    c.bind(QStringLiteral("pf"), id);
    std::optional<SheetRow> r;
    if (c.step()) {
        r = SheetRow{c.column(0).toLongLong(), c.column(1).toString(), c.column(2)};
        // The position is handed out only when asked for, as a QVariant so a NULL nrpoz stays
        // visible to the caller.
        if (nrpoz)
            *nrpoz = c.column(3);
    }
    c.reset();
    return r;
}

suite::Currency Opening(const QVariant& sold)
{
    // With a NULL total, ClosingBalance falls back to Sold, so this reads the opening balance; a
    // NULL Sold gives zero.
    return ClosingBalance(QVariant(), sold);
}

// Writes one sheet: its opening balance, position and sums; returns its closing balance.
suite::Currency RewriteSheet(db::Connection& rc, qint64 id, suite::Currency opening, qint64 position)
{
    // The sums come from the sheet's operations at the time of the call, added to the opening the
    // caller chains in.
    const SheetSums s = SumsOf(opening, SumOperations(rc, id));
    db::Command& u = rc.reused(
        QStringLiteral("UPDATE FiseRC SET Sold = :ps, nrpoz = :pn, PLati = :pic, Incasari = :pii, Total = :pt "
                       "WHERE idFisa = :pf"),
        QStringLiteral("Reindexarea fiselor de casa"));
    u.reset();
    u.bind(QStringLiteral("ps"), db::CurrencyVariant(opening));
    u.bind(QStringLiteral("pn"), position);
    u.bind(QStringLiteral("pic"), db::CurrencyVariant(s.plati));
    u.bind(QStringLiteral("pii"), db::CurrencyVariant(s.incasari));
    u.bind(QStringLiteral("pt"), db::CurrencyVariant(s.total));
    u.bind(QStringLiteral("pf"), id);
    u.execute();
    return s.total;
}

// Rewrites sheets[0] with its own opening balance (or `opening`) at `position`, and every
// later one chained to it.
std::vector<RewrittenSheet> Rewrite(db::Connection& rc, const std::vector<SheetRow>& sheets, qint64 position,
                                    std::optional<suite::Currency> opening = std::nullopt)
{
    std::vector<RewrittenSheet> done;
    if (sheets.empty())
        return done;
    // The first sheet is rewritten but not listed, hence one fewer; callers wanting it in the list
    // add it themselves.
    done.reserve(sheets.size() - 1);
    // E.g. sheets A, B, C at position 4: A gets 4 and opens at its own Sold (or `opening`), B gets
    // 5 and opens at A's total, C gets 6 and opens at B's total; the result lists B and C.
    suite::Currency running = RewriteSheet(rc, sheets[0].id, opening.value_or(Opening(sheets[0].sold)), position);
    for (size_t i = 1; i < sheets.size(); ++i) {
        running = RewriteSheet(rc, sheets[i].id, running, ++position);
        done.push_back({sheets[i].id, StoredDay(sheets[i].data)});
    }
    return done;
}

bool AtOrBefore(const SheetRow& a, const QString& data, qint64 id)
{
    // Day-then-id order: the same day text with ids 7 and 9 gives true for a=7, false for a=9.
    return a.data < data || (a.data == data && a.id <= id);
}

// The whole book rewritten from its first sheet, which opens with what makes the stated
// sheet open with its stated amount.
std::vector<RewrittenSheet> RewriteFromStated(db::Connection& rc, const StatedOpening& stated)
{
    const std::optional<FirstSheet> first = FirstSheetOfBook(rc);
    const std::optional<SheetRow> from = ReadSheet(rc, first->id);
    const std::vector<SheetRow> sheets = ReadSheetsFrom(rc, *from);
    suite::Currency opening = stated.opening;
    // Backs the stated opening out through every sheet in front of the stated one, since closing =
    // opening + receipts - payments. E.g. stated 100 with one earlier sheet of receipts 30 and
    // payments 10 gives the first sheet 100 - 30 + 10 = 80.
    for (const SheetRow& s : sheets) {
        if (s.id == stated.sheetId)
            break;
        const OperationSums sums = SumOperations(rc, s.id);
        opening = opening - sums.receipts + sums.payments;
    }
    // Positions restart at 1 for the book's first sheet.
    std::vector<RewrittenSheet> done = Rewrite(rc, sheets, 1, opening);
    // The first sheet goes in front so the list names every sheet rewritten.
    done.insert(done.begin(), RewrittenSheet{sheets.front().id, StoredDay(sheets.front().data)});
    return done;
}

} // namespace

std::optional<StatedOpening> FrontStatedOpening(db::Connection& rc)
{
    std::optional<StatedOpening> s;
    try {
        // Only a stated opening on a sheet that has some sheet in front of it is returned; LIMIT 1
        // keeps a single row.
        db::Command& c = rc.reused(
            QStringLiteral("SELECT s.idFisa, s.Data, a.Sold FROM SoldInitialRC a JOIN FiseRC s ON s.idFisa = a.idFisa "
                           "WHERE EXISTS (SELECT 1 FROM FiseRC f WHERE f.Data < s.Data OR "
                           "(f.Data = s.Data AND f.idFisa < s.idFisa)) LIMIT 1"),
            QStringLiteral("Soldul initial al registrului"));
        c.reset();
        if (c.step())
            s = StatedOpening{c.column(0).toLongLong(), c.column(1).toString(), Opening(c.column(2))};
        c.reset();
    } catch (const db::DbError&) {
        return std::nullopt; // a book laid out before the table existed states nothing more
    }
    return s;
}

OperationSums SumOperations(db::Connection& rc, qint64 sheetId)
{
    db::Command& c = rc.reused(QStringLiteral("SELECT incasari, plati FROM FISE_OPER WHERE fidfisa = :pf"),
                               QStringLiteral("Totalul operatiilor fisei"));
    c.reset();
    c.bind(QStringLiteral("pf"), sheetId);
    OperationSums s;
    while (c.step()) {
        const QVariant r = c.column(0), p = c.column(1);
        // NULL columns add nothing; each amount is taken to 4 decimals before adding, so the sums
        // hold exact counts.
        if (!r.isNull())
            s.receipts = s.receipts + StoredAmount(r.toDouble());
        if (!p.isNull())
            s.payments = s.payments + StoredAmount(p.toDouble());
    }
    c.reset();
    return s;
}

SheetSums SumsOf(suite::Currency opening, const OperationSums& operations)
{
    // E.g. opening 100, receipts 30, payments 10 give incasari 130, plati 10 and total 120.
    return {opening + operations.receipts, operations.payments, opening + operations.receipts - operations.payments};
}

suite::Currency ClosingBalance(const QVariant& total, const QVariant& sold)
{
    // Total when set, else Sold, else zero.
    const QVariant& v = total.isNull() ? sold : total;
    return v.isNull() ? suite::Currency{} : suite::Currency::fromValue(v.toDouble());
}

QString IncasariColumn(const QString& alias)
{
    const QString a = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
    // With alias "f" this reads f.Total + IFNULL(f.PLati, 0), which is opening plus receipts as
    // RewriteSheet writes them, and falls back to f.Incasari when Total is NULL; an empty alias
    // gives bare column names.
    return QStringLiteral("(CASE WHEN %1Total IS NULL THEN %1Incasari ELSE %1Total + IFNULL(%1PLati, 0) END)").arg(a);
}

QString DayKey(const QDate& day)
{
    // Only the book's days: a day's sheets are looked up up to the next day's key, and the
    // day after 31.12.9999 has no text at all (every sheet would be before it, none of the
    // day's own found, and a sheet of its own made again at each booking).
    if (day.isValid() && !suite::IsBookDay(day))
        throw db::DbError(QStringLiteral("Registrul de casa"),
                          suite::DayOutsideBookMessage(day.toString(QStringLiteral("dd.MM.yyyy"))));
    // ISO text is the stored form, so text comparison in the queries orders by day.
    return day.toString(Qt::ISODate);
}

QDate StoredDay(const QString& stored)
{
    // "yyyy-MM-dd" and whatever time follows it, read without the locale machinery.
    if (stored.size() < 10 || stored[4] != QLatin1Char('-') || stored[7] != QLatin1Char('-'))
        return {};
    // Reads the fixed positions digit by digit: 0-3 year, 5-6 month, 8-9 day; anything after
    // position 9 is ignored, and a non-digit gives -1.
    auto number = [&](int from, int length) {
        int v = 0;
        for (int i = from; i < from + length; ++i) {
            const QChar c = stored[i];
            if (!c.isDigit())
                return -1;
            v = v * 10 + c.digitValue();
        }
        return v;
    };
    return QDate(number(0, 4), number(5, 2), number(8, 2));
}

std::vector<DaySheet> SheetsOfDay(db::Connection& rc, const QDate& day)
{
    db::Command& c = rc.reused(
        QStringLiteral("SELECT idFisa, nrpoz FROM FiseRC WHERE Data >= :d0 AND Data < :d1 ORDER BY %1")
            .arg(QLatin1String(SheetOrder)),
        QStringLiteral("Cautarea fisei zilei"));
    c.reset();
    c.bind(QStringLiteral("d0"), DayKey(day));
    c.bind(QStringLiteral("d1"), day.addDays(1).toString(Qt::ISODate)); // a book day's next day has its key
    std::vector<DaySheet> sheets;
    while (c.step())
        sheets.push_back({c.column(0).toLongLong(), c.column(1)});
    c.reset();
    return sheets;
}

std::optional<qint64> SheetOfDay(db::Connection& rc, const QDate& day)
{
    const std::vector<DaySheet> sheets = SheetsOfDay(rc, day);
    if (sheets.empty())
        return std::nullopt;
    // With several sheets on the day, the first in sheet order is the day's sheet.
    return sheets.front().id;
}

qint64 SheetsBefore(db::Connection& rc, const QDate& day)
{
    db::Command& c = rc.reused(QStringLiteral("SELECT count(*) FROM FiseRC WHERE Data < :pd"),
                               QStringLiteral("Numararea fiselor anterioare"));
    c.reset();
    c.bind(QStringLiteral("pd"), DayKey(day));
    // Counts only sheets of earlier days, not the day's own.
    const qint64 n = c.scalar().toLongLong();
    c.reset();
    return n;
}

std::optional<SheetBefore> LastSheetBefore(db::Connection& rc, const QDate& day)
{
    db::Command& c = rc.reused(QStringLiteral("SELECT idFisa, Total, Sold FROM FiseRC WHERE Data < :pd "
                                              "ORDER BY Data DESC, idFisa DESC LIMIT 1"),
                               QStringLiteral("Soldul fisei anterioare"));
    c.reset();
    c.bind(QStringLiteral("pd"), DayKey(day));
    std::optional<SheetBefore> s;
    // The latest sheet before the day, by Data then idFisa, with its closing balance per
    // ClosingBalance.
    if (c.step())
        s = SheetBefore{c.column(0).toLongLong(), ClosingBalance(c.column(1), c.column(2))};
    c.reset();
    return s;
}

std::optional<FirstSheet> FirstSheetOfBook(db::Connection& rc)
{
    db::Command& c = rc.reused(
        QStringLiteral("SELECT idFisa, Data, Sold FROM FiseRC ORDER BY %1 LIMIT 1").arg(QLatin1String(SheetOrder)),
        QStringLiteral("Prima fisa de casa"));
    c.reset();
    std::optional<FirstSheet> s;
    if (c.step())
        s = FirstSheet{c.column(0).toLongLong(), StoredDay(c.column(1).toString()), Opening(c.column(2))};
    c.reset();
    return s;
}

qint64 NextRowNumber(db::Connection& rc, qint64 sheetId)
{
    db::Command& c = rc.reused(QStringLiteral("SELECT max(nrcrt) FROM FISE_OPER WHERE fidfisa = :pf"),
                               QStringLiteral("Numarul operatiei"));
    c.reset();
    c.bind(QStringLiteral("pf"), sheetId);
    const QVariant last = c.scalar();
    c.reset();
    // Continues from the highest row number on the sheet; a sheet with no operations starts at 1.
    return last.isNull() ? 1 : last.toLongLong() + 1;
}

std::vector<RewrittenSheet> RechainFrom(db::Connection& rc, qint64 baseSheetId)
{
    db::Transaction t(rc);
    QVariant nrpoz;
    const std::optional<SheetRow> base = ReadSheet(rc, baseSheetId, &nrpoz);
    // Thrown inside the transaction, before anything is written.
    if (!base)
        throw SheetGone("Fisa de la care porneste reindexarea nu mai exista.");
    // The base keeps the position it has (what the user re-chains from); one never given
    // is counted.
    qint64 position = nrpoz.isNull() ? 0 : nrpoz.toLongLong();
    if (position <= 0) {
        db::Command& c = rc.reused(QStringLiteral("SELECT count(*) FROM FiseRC WHERE Data < :pd OR "
                                                  "(Data = :pd AND idFisa < :pf)"),
                                   QStringLiteral("Pozitia fisei"));
        c.reset();
        c.bind(QStringLiteral("pd"), base->data);
        c.bind(QStringLiteral("pf"), base->id);
        // The sheets in front of the base plus one, e.g. three earlier sheets give position 4.
        position = c.scalar().toLongLong() + 1;
        c.reset();
    }
    std::vector<RewrittenSheet> done;
    const std::optional<StatedOpening> stated = FrontStatedOpening(rc);
    // When the base is at or in front of the stated sheet, its opening has to come from the stated
    // amount, so the whole book is rewritten from its first sheet.
    if (stated && AtOrBefore(*base, stated->data, stated->sheetId)) {
        // From in front of the stated sheet: the sheets in front open from it.
        done = RewriteFromStated(rc, *stated);
        const auto b = std::find_if(done.begin(), done.end(), [&](const RewrittenSheet& s) { return s.id == base->id; });
        // Drops the base and every sheet in front of it, matching what Rewrite returns on the
        // other branch; with the base not in the list, the list ends empty.
        done.erase(done.begin(), b == done.end() ? b : b + 1);
    } else {
        done = Rewrite(rc, ReadSheetsFrom(rc, *base), position);
    }
    t.commit();
    return done;
}

void RechainFromDay(db::Connection& rc, const QDate& day)
{
    db::Transaction t(rc);
    // Re-chaining from the last sheet before the day also rewrites the day's own sheets; with no
    // earlier sheet, the whole book is re-chained. The lists of rewritten sheets are not kept.
    if (const std::optional<SheetBefore> before = LastSheetBefore(rc, day)) {
        RechainFrom(rc, before->id);
    } else {
        RechainAll(rc);
    }
    t.commit();
}

std::vector<RewrittenSheet> RechainAll(db::Connection& rc)
{
    db::Transaction t(rc);
    std::vector<RewrittenSheet> done;
    if (const std::optional<StatedOpening> stated = FrontStatedOpening(rc)) {
        done = RewriteFromStated(rc, *stated);
    } else if (const std::optional<FirstSheet> first = FirstSheetOfBook(rc)) {
        const std::optional<SheetRow> base = ReadSheet(rc, first->id);
        const std::vector<SheetRow> sheets = ReadSheetsFrom(rc, *base);
        done = Rewrite(rc, sheets, 1);
        done.insert(done.begin(), RewrittenSheet{sheets.front().id, StoredDay(sheets.front().data)});
    }
    t.commit();
    return done;
}

} // namespace cash
