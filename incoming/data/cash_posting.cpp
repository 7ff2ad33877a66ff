#include "incoming/data/cash_posting.h"

#include "ledgers/cash/cash_ledger.h"
#include "platform/db/command.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/db/value.h"
#include "platform/system/dialogs.h"

namespace incoming {

namespace {

// The sheet of a day: the first one made, as the cash book lists them. A range on Data keeps to its
// index.
std::optional<qint64> SheetOfDay(db::Connection& rc, const QDate& day)
{
    db::Command q(rc,
                  QStringLiteral("SELECT idFisa FROM FiseRC WHERE Data >= ? AND Data < ? "
                                 "ORDER BY Data, idFisa LIMIT 1"));
    q.bind(0, db::ToIsoText(day));
    q.bind(1, db::ToIsoText(day.addDays(1)));
    if (!q.step())
        return std::nullopt;
    return q.column(0).toLongLong();
}

// The closing balance of the latest sheet before the day, if there is one.
std::optional<suite::Currency> ClosingBefore(db::Connection& rc, const QDate& day)
{
    db::Command q(rc,
                  QStringLiteral("SELECT Total, Sold FROM FiseRC WHERE Data < ? "
                                 "ORDER BY Data DESC, idFisa DESC LIMIT 1"));
    q.bind(0, db::ToIsoText(day));
    if (!q.step())
        return std::nullopt;
    return cash::ClosingBalance(q.column(0), q.column(1));
}

qint64 SheetsBefore(db::Connection& rc, const QDate& day)
{
    db::Command q(rc, QStringLiteral("SELECT count(*) FROM FiseRC WHERE Data < ?"));
    q.bind(0, db::ToIsoText(day));
    return q.scalar().toLongLong();
}

qint64 AddSheet(db::Connection& rc, const QDate& day, suite::Currency opening)
{
    db::Command i(rc, QStringLiteral("INSERT INTO FiseRC (Data, nrpoz, Sold) VALUES (?, ?, ?)"));
    i.bind(0, db::ToIsoText(day));
    i.bind(1, SheetsBefore(rc, day) + 1);
    i.bind(2, db::CurrencyVariant(opening));
    i.execute();
    return i.lastInsertId();
}

// Whether the day's sheet must be made and no earlier sheet gives its opening balance.
bool NeedsOpeningBalance(db::Connection& rc, const QDate& day)
{
    return !SheetOfDay(rc, day) && !ClosingBefore(rc, day);
}

} // namespace

AskOpeningBalance OpeningBalanceBox(const suite::FormatSettings& fs)
{
    return [fs]() -> std::optional<suite::Currency> {
        const std::optional<QString> text = sys::Dialogs().input(
            QStringLiteral("Soldul initial"), QStringLiteral("Introduceti soldul initial (de ex: 1000)"),
            QStringLiteral("1000"));
        if (!text)
            return std::nullopt;
        const std::optional<long double> value = suite::TryStrToFloat(*text, fs);
        if (!value) {
            sys::Dialogs().error(QStringLiteral("'%1' nu este o valoare numerica valida").arg(*text));
            return std::nullopt;
        }
        return suite::Currency::fromValue(*value);
    };
}

bool IsBookedInCashBook(db::Connection& rc, qint64 paymentId)
{
    db::Command q(rc, QStringLiteral("SELECT 1 FROM FISE_OPER WHERE id_incasare_Ostrel = ? LIMIT 1"));
    q.bind(0, paymentId);
    return q.step();
}

CashBooking PostPaymentToCashBook(db::Connection& rc, const CashPayment& payment,
                                  const AskOpeningBalance& askOpeningBalance)
{
    // The question is asked before the write lock is taken (the cash book on another workstation
    // must not wait on an open input box); under the lock the book is read again, and an earlier
    // sheet that appeared meanwhile gives the balance instead.
    std::optional<suite::Currency> typed;
    if (!IsBookedInCashBook(rc, payment.paymentId) && NeedsOpeningBalance(rc, payment.day)) {
        typed = askOpeningBalance();
        if (!typed)
            return CashBooking::Cancelled;
    }
    db::Transaction t(rc);
    if (IsBookedInCashBook(rc, payment.paymentId))
        return CashBooking::AlreadyBooked;
    std::optional<qint64> sheet = SheetOfDay(rc, payment.day);
    if (!sheet) {
        std::optional<suite::Currency> opening = ClosingBefore(rc, payment.day);
        if (!opening)
            opening = typed;
        if (!opening) // the book was emptied while the box was open: ask again
            return CashBooking::Cancelled;
        sheet = AddSheet(rc, payment.day, *opening);
    }
    AddCashOperation(rc, *sheet, payment);
    RecalcCashSheets(rc);
    t.commit();
    return CashBooking::Booked;
}

void AddCashOperation(db::Connection& rc, qint64 sheetId, const CashPayment& payment)
{
    db::Command i(rc,
                  QStringLiteral("INSERT INTO FISE_OPER (fidfisa, nranexa, nractcasa, id_categ, "
                                 "id_incasare_Ostrel, explicatii, plati, datacrt) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    i.bind(0, sheetId);
    i.bind(1, payment.annex);
    i.bind(2, payment.documentNumber);
    i.bind(3, payment.categoryId);
    i.bind(4, payment.paymentId);
    i.bind(5, payment.explanation);
    i.bind(6, db::CurrencyVariant(payment.amount));
    i.bind(7, db::ToIsoText(payment.day));
    i.execute();
}

void RecalcCashSheets(db::Connection& rc)
{
    cash::RechainAll(rc, cash::IncomingInvoicesPolicy);
}

namespace {

struct SheetRef {
    qint64 id = 0;
    QVariant sold;
};

// The sheets holding the payment's operations.
QList<SheetRef> SheetsOfPayment(db::Connection& rc, qint64 paymentId)
{
    db::Command q(rc,
                  QStringLiteral("SELECT DISTINCT s.idFisa, s.Sold FROM FISE_OPER o "
                                 "JOIN FiseRC s ON s.idFisa = o.fidfisa WHERE "
                                 "o.id_incasare_Ostrel = ?"));
    q.bind(0, paymentId);
    QList<SheetRef> sheets;
    while (q.step())
        sheets.append({q.column(0).toLongLong(), q.column(1)});
    return sheets;
}

bool SheetIsEmpty(db::Connection& rc, qint64 sheetId)
{
    db::Command q(rc, QStringLiteral("SELECT 1 FROM FISE_OPER WHERE fidfisa = ? LIMIT 1"));
    q.bind(0, sheetId);
    return !q.step();
}

qint64 FirstSheet(db::Connection& rc)
{
    db::Command q(rc, QStringLiteral("SELECT idFisa FROM FiseRC ORDER BY %1 LIMIT 1").arg(cash::SheetOrder));
    return q.step() ? q.column(0).toLongLong() : 0;
}

// Deletes an emptied sheet; when it opened the book, the next sheet takes over its opening balance
// so that the book's starting cash is not lost with it.
void DeleteSheet(db::Connection& rc, const SheetRef& sheet)
{
    const bool wasFirst = FirstSheet(rc) == sheet.id;
    db::Command d(rc, QStringLiteral("DELETE FROM FiseRC WHERE idFisa = ?"));
    d.bind(0, sheet.id);
    d.execute();
    if (!wasFirst)
        return;
    const qint64 next = FirstSheet(rc);
    if (next == 0)
        return;
    db::Command u(rc, QStringLiteral("UPDATE FiseRC SET Sold = ? WHERE idFisa = ?"));
    u.bind(0, sheet.sold);
    u.bind(1, next);
    u.execute();
}

} // namespace

bool RemoveCashPayment(db::Connection& rc, qint64 paymentId)
{
    db::Transaction t(rc);
    const QList<SheetRef> sheets = SheetsOfPayment(rc, paymentId);
    db::Command d(rc, QStringLiteral("DELETE FROM FISE_OPER WHERE id_incasare_Ostrel = ?"));
    d.bind(0, paymentId);
    if (d.execute() == 0)
        return false;
    for (const SheetRef& s : sheets) {
        if (SheetIsEmpty(rc, s.id))
            DeleteSheet(rc, s);
    }
    RecalcCashSheets(rc);
    t.commit();
    return true;
}

} // namespace incoming
