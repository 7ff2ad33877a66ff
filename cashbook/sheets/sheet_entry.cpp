#include "cashbook/sheets/sheet_entry.h"

#include "common/format.h"
#include "ledgers/cash/cash_ledger.h"
#include "platform/db/command.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/db/value.h"

namespace cashbook {

std::optional<suite::Currency> ParseAmount(const QString& text)
{
    QString t = text.trimmed();
    // Either separator is taken, not both: "1.234,5" is not read as a number.
    if (t.contains(QLatin1Char('.')) && t.contains(QLatin1Char(',')))
        return std::nullopt;
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    suite::FormatSettings fs;
    fs.decimalSeparator = QLatin1Char(',');
    const std::optional<long double> v = suite::TryStrToFloat(t, fs);
    if (!v)
        return std::nullopt;
    try {
        return suite::Currency::fromValue(suite::RoundToDecimals(*v, 4));
    } catch (const suite::MoneyError&) {
        return std::nullopt; // beyond what an amount can hold
    }
}

std::vector<qint64> SheetPositionsOnDay(db::Connection& rc, const QDate& day)
{
    std::vector<qint64> positions;
    for (const cash::DaySheet& s : cash::SheetsOfDay(rc, day))
        positions.push_back(s.nrpoz.toLongLong());
    return positions;
}

DayCheck CheckDay(db::Connection& rc, const QDate& day)
{
    const std::vector<qint64> on = SheetPositionsOnDay(rc, day);
    if (on.empty())
        return {true, QStringLiteral("Nu exista fisa pt aceasta data!")};
    return {false, QStringLiteral("Exista fisa introdusa ") + QString::number(on.front())};
}

NewSheetStart StartOfNewSheet(db::Connection& rc, const QDate& day)
{
    NewSheetStart s;
    s.nrpoz = cash::SheetsBefore(rc, day) + 1;
    if (const std::optional<cash::SheetBefore> before = cash::LastSheetBefore(rc, day))
        s.previousBalance = before->closing;
    return s;
}

qint64 NextRowNumber(db::Connection& rc, qint64 sheetId)
{
    return cash::NextRowNumber(rc, sheetId);
}

namespace {

// Inserts the operation; returns the row number it took: the proposal is taken again here,
// under the write lock, so two workstations never give one number twice on a sheet.
qint64 InsertOperation(db::Connection& rc, qint64 sheetId, const QVariant& day, const OperationInput& op)
{
    const qint64 nrcrt = op.proposedNumber ? cash::NextRowNumber(rc, sheetId) : op.nrcrt;
    db::Command& c = rc.reused(
        QStringLiteral("INSERT INTO FISE_OPER (fidfisa, nrcrt, nractcasa, nranexa, explicatii, incasari, plati, "
                       "datacrt) VALUES (:pf, :pn, :pa, :px, :pe, :pi, :pp, :pd)"),
        QStringLiteral("Adaugarea operatiei"));
    c.reset();
    c.bind(QStringLiteral("pf"), sheetId);
    c.bind(QStringLiteral("pn"), nrcrt);
    c.bind(QStringLiteral("pa"), op.nractcasa);
    c.bind(QStringLiteral("px"), op.nranexa);
    c.bind(QStringLiteral("pe"), op.explicatii);
    c.bind(QStringLiteral("pi"), db::CurrencyVariant(op.incasari));
    c.bind(QStringLiteral("pp"), db::CurrencyVariant(op.plati));
    c.bind(QStringLiteral("pd"), day);
    c.execute();
    return nrcrt;
}

} // namespace

qint64 AddOperation(db::Connection& rc, qint64 sheetId, const OperationInput& op)
{
    db::Transaction t(rc);
    db::Command& sheet = rc.reused(QStringLiteral("SELECT Data FROM FiseRC WHERE idFisa = :pf"),
                                   QStringLiteral("Citirea fisei"));
    sheet.reset();
    sheet.bind(QStringLiteral("pf"), sheetId);
    if (!sheet.step())
        throw cash::SheetGone("Fisa nu mai exista.");
    const QVariant day = sheet.column(0);
    sheet.reset();
    const qint64 nrcrt = InsertOperation(rc, sheetId, day, op);
    // The sheet and every sheet after it, in the same write: the book is never left with
    // later sheets opening on a closing balance that changed.
    cash::RechainFrom(rc, sheetId);
    t.commit();
    return nrcrt;
}

qint64 AddSheetWithOperation(db::Connection& rc, const PendingSheet& pending, const OperationInput& op,
                             qint64* nrcrt)
{
    db::Transaction t(rc);
    if (!SheetPositionsOnDay(rc, pending.day).empty())
        throw DayTaken("Exista fisa:");
    const NewSheetStart start = StartOfNewSheet(rc, pending.day);
    const suite::Currency sold = start.previousBalance.value_or(pending.typedBalance);
    const QString day = db::ToIsoText(pending.day);
    db::Command& c = rc.reused(QStringLiteral("INSERT INTO FiseRC (Data, Sold, nrpoz) VALUES (:pd, :ps, :pn)"),
                               QStringLiteral("Adaugarea fisei"));
    c.reset();
    c.bind(QStringLiteral("pd"), day);
    c.bind(QStringLiteral("ps"), db::CurrencyVariant(sold));
    c.bind(QStringLiteral("pn"), start.nrpoz);
    c.execute();
    const qint64 id = c.lastInsertId();
    const qint64 number = InsertOperation(rc, id, day, op);
    if (nrcrt)
        *nrcrt = number;
    cash::RechainFrom(rc, id);
    t.commit();
    return id;
}

void SetOpeningBalance(db::Connection& rc, qint64 sheetId, suite::Currency sold)
{
    db::Transaction t(rc);
    db::Command& c = rc.reused(QStringLiteral("UPDATE FiseRC SET Sold = :ps WHERE idFisa = :pf"),
                               QStringLiteral("Soldul fisei"));
    c.reset();
    c.bind(QStringLiteral("ps"), db::CurrencyVariant(sold));
    c.bind(QStringLiteral("pf"), sheetId);
    if (c.execute() == 0)
        throw cash::SheetGone("Fisa nu mai exista.");
    t.commit();
}

QDate PeriodStart(const QDate& today)
{
    return today.addMonths(-1); // Qt keeps the day or takes the shorter month's last
}

} // namespace cashbook
