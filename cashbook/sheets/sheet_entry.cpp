/*
 * Implements the sheet rules over the cash ledger. The read helpers query the ledger directly.
 * Each write opens one cash::BookWrite, does its steps and commits at the end, so an exception
 * raised earlier never reaches the commit.
 */
#include "cashbook/sheets/sheet_entry.h"

#include "ledgers/cash/cash_ledger.h"
#include "ledgers/cash/cash_writer.h"
#include "platform/db/command.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/db/value.h"

namespace cashbook {

std::vector<qint64> SheetPositionsOnDay(db::Connection& rc, const QDate& day)
{
    std::vector<qint64> positions;
    // Positions come back in the ledger's order of the day's sheets, with nrpoz taken as an
    // integer.
    for (const cash::DaySheet& s : cash::SheetsOfDay(rc, day))
        positions.push_back(s.nrpoz.toLongLong());
    return positions;
}

DayCheck CheckDay(db::Connection& rc, const QDate& day)
{
    const std::vector<qint64> on = SheetPositionsOnDay(rc, day);
    if (on.empty())
        return {true, QStringLiteral("Nu exista fisa pt aceasta data!")};
    // When a day has more than one sheet, only the first position is named.
    return {false, QStringLiteral("Exista fisa introdusa ") + QString::number(on.front())};
}

NewSheetStart StartOfNewSheet(db::Connection& rc, const QDate& day)
{
    NewSheetStart s;
    // With two sheets dated before the day, the new sheet gets position 3.
    s.nrpoz = cash::SheetsBefore(rc, day) + 1;
    // When no sheet is dated before the day, previousBalance stays empty.
    if (const std::optional<cash::SheetBefore> before = cash::LastSheetBefore(rc, day))
        s.previousBalance = before->closing;
    return s;
}

qint64 NextRowNumber(db::Connection& rc, qint64 sheetId)
{
    return cash::NextRowNumber(rc, sheetId);
}

namespace {

cash::Operation Typed(const OperationInput& op)
{
    cash::Operation o;
    // A proposed number leaves nrcrt unset, so the ledger numbers the row. A number the user
    // changed, say 5, is kept as typed.
    if (!op.proposedNumber)
        o.nrcrt = op.nrcrt;
    o.nractcasa = op.nractcasa;
    o.nranexa = op.nranexa;
    o.explicatii = op.explicatii;
    o.incasari = op.incasari;
    o.plati = op.plati;
    return o;
}

} // namespace

qint64 AddOperation(db::Connection& rc, qint64 sheetId, const OperationInput& op)
{
    cash::BookWrite w(rc);
    qint64 nrcrt = 0;
    // addOperation writes the row number the operation took into nrcrt.
    w.addOperation(sheetId, Typed(op), &nrcrt);
    w.commit();
    return nrcrt;
}

qint64 AddSheetWithOperation(db::Connection& rc, const PendingSheet& pending, const OperationInput& op,
                             qint64* nrcrt)
{
    cash::BookWrite w(rc);
    // The day is checked again inside the write. A sheet made elsewhere since the dialog's check
    // raises DayTaken before any sheet is added, and the commit is never reached.
    if (!SheetPositionsOnDay(rc, pending.day).empty())
        throw DayTaken("Exista fisa:");
    // The opening typed for a day in front of the book is the user's statement of the cash
    // on hand that day; a day after a sheet opens with its closing.
    const qint64 id = w.addSheet(pending.day, cash::FrontOpening::Stated, pending.typedBalance);
    w.addOperation(id, Typed(op), nrcrt);
    w.commit();
    return id;
}

void SetOpeningBalance(db::Connection& rc, qint64 sheetId, suite::Currency sold)
{
    cash::BookWrite w(rc);
    w.setOpening(sheetId, sold);
    w.commit();
}

QDate PeriodStart(const QDate& today)
{
    // For example, 31 May gives 30 April, and 15 March gives 15 February.
    return today.addMonths(-1); // Qt keeps the day or takes the shorter month's last
}

} // namespace cashbook
