#include "cashbook/sheets/sheet_entry.h"

#include "common/format.h"
#include "ledgers/cash/cash_ledger.h"
#include "platform/db/command.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/db/value.h"

namespace cashbook {

namespace {

// Day bounds as stored text compares: a date stored with or without a time of day
// belongs to its day.
QString DayStart(const QDate& d)
{
    return d.toString(Qt::ISODate);
}

QVariant Amount(suite::Currency c)
{
    return double(c.value());
}

} // namespace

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
    db::Command& c = rc.reused(QStringLiteral("SELECT nrpoz FROM FiseRC WHERE Data >= :d0 AND Data < :d1 "
                                              "ORDER BY %1")
                                   .arg(QLatin1String(cash::SheetOrder)),
                               QStringLiteral("Cautarea fisei zilei"));
    c.reset();
    c.bind(QStringLiteral("d0"), DayStart(day));
    c.bind(QStringLiteral("d1"), DayStart(day.addDays(1)));
    std::vector<qint64> positions;
    while (c.step())
        positions.push_back(c.column(0).toLongLong());
    c.reset();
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
    db::Command& count = rc.reused(QStringLiteral("SELECT count(idFisa) FROM FiseRC WHERE Data < :pd"),
                                   QStringLiteral("Numararea fiselor anterioare"));
    count.reset();
    count.bind(QStringLiteral("pd"), DayStart(day));
    s.nrpoz = count.scalar().toLongLong() + 1;
    count.reset();

    db::Command& prev = rc.reused(QStringLiteral("SELECT Total, Sold FROM FiseRC WHERE Data < :pd "
                                                 "ORDER BY Data DESC, idFisa DESC LIMIT 1"),
                                  QStringLiteral("Soldul fisei anterioare"));
    prev.reset();
    prev.bind(QStringLiteral("pd"), DayStart(day));
    if (prev.step())
        s.previousBalance = cash::ClosingBalance(prev.column(0), prev.column(1));
    prev.reset();
    return s;
}

qint64 NextRowNumber(db::Connection& rc, qint64 sheetId)
{
    db::Command& c = rc.reused(QStringLiteral("SELECT nrcrt FROM FISE_OPER WHERE fidfisa = :pf "
                                              "ORDER BY nrcrt DESC, id DESC LIMIT 1"),
                               QStringLiteral("Numarul operatiei"));
    c.reset();
    c.bind(QStringLiteral("pf"), sheetId);
    const qint64 next = c.step() ? c.column(0).toLongLong() + 1 : 1;
    c.reset();
    return next;
}

namespace {

void InsertOperation(db::Connection& rc, qint64 sheetId, const QVariant& day, const OperationInput& op)
{
    db::Command& c = rc.reused(
        QStringLiteral("INSERT INTO FISE_OPER (fidfisa, nrcrt, nractcasa, nranexa, explicatii, incasari, plati, "
                       "datacrt) VALUES (:pf, :pn, :pa, :px, :pe, :pi, :pp, :pd)"),
        QStringLiteral("Adaugarea operatiei"));
    c.reset();
    c.bind(QStringLiteral("pf"), sheetId);
    c.bind(QStringLiteral("pn"), op.nrcrt);
    c.bind(QStringLiteral("pa"), op.nractcasa);
    c.bind(QStringLiteral("px"), op.nranexa);
    c.bind(QStringLiteral("pe"), op.explicatii);
    c.bind(QStringLiteral("pi"), Amount(op.incasari));
    c.bind(QStringLiteral("pp"), Amount(op.plati));
    c.bind(QStringLiteral("pd"), day);
    c.execute();
}

// Sold + the sums of the sheet's operations, into its three sum columns.
void SumSheet(db::Connection& rc, qint64 sheetId, suite::Currency sold)
{
    const cash::OperationSums s = cash::SumOperations(rc, sheetId);
    db::Command& c = rc.reused(
        QStringLiteral("UPDATE FiseRC SET PLati = :pp, Incasari = :pi, Total = :pt WHERE idFisa = :pf"),
        QStringLiteral("Totalul fisei"));
    c.reset();
    c.bind(QStringLiteral("pp"), Amount(s.payments));
    c.bind(QStringLiteral("pi"), Amount(sold + s.receipts));
    c.bind(QStringLiteral("pt"), Amount(sold + s.receipts - s.payments));
    c.bind(QStringLiteral("pf"), sheetId);
    c.execute();
}

} // namespace

void AddOperation(db::Connection& rc, qint64 sheetId, const OperationInput& op)
{
    db::Transaction t(rc);
    db::Command& sheet = rc.reused(QStringLiteral("SELECT Data, Sold FROM FiseRC WHERE idFisa = :pf"),
                                   QStringLiteral("Citirea fisei"));
    sheet.reset();
    sheet.bind(QStringLiteral("pf"), sheetId);
    if (!sheet.step())
        throw cash::SheetGone("Fisa nu mai exista.");
    const QVariant day = sheet.column(0);
    const suite::Currency sold = cash::ClosingBalance(QVariant(), sheet.column(1));
    sheet.reset();
    InsertOperation(rc, sheetId, day, op);
    SumSheet(rc, sheetId, sold);
    t.commit();
}

qint64 AddSheetWithOperation(db::Connection& rc, const PendingSheet& pending, const OperationInput& op)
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
    c.bind(QStringLiteral("ps"), Amount(sold));
    c.bind(QStringLiteral("pn"), start.nrpoz);
    c.execute();
    const qint64 id = c.lastInsertId();
    InsertOperation(rc, id, day, op);
    SumSheet(rc, id, sold);
    t.commit();
    return id;
}

void SetOpeningBalance(db::Connection& rc, qint64 sheetId, suite::Currency sold)
{
    db::Transaction t(rc);
    db::Command& c = rc.reused(QStringLiteral("UPDATE FiseRC SET Sold = :ps WHERE idFisa = :pf"),
                               QStringLiteral("Soldul fisei"));
    c.reset();
    c.bind(QStringLiteral("ps"), Amount(sold));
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
