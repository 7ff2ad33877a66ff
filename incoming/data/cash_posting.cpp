/*
 * Keeps cash payments of baza.db (Achitari rows of the cash payment type) matched by operations in
 * the cash book's FISE_OPER table, linked through id_incasare_Ostrel. FollowPayment is the core
 * step: it brings the operations booked for one payment in line with the payment as given. It
 * deletes extra operations, books a missing one, moves one to another day's sheet or updates its
 * amount and document number, and it creates the day's sheet when needed. The public entry points
 * first ask for an opening balance, outside any lock, when the payment's day would open the book.
 * They then take the locks, read the stored state again, call FollowPayment and commit only on the
 * expected outcome. HalfDoneCashPayments compares both sides to list unfinished bookings, which
 * FinishCashPayment repairs one at a time.
 */
#include "incoming/data/cash_posting.h"

#include "incoming/data/write_locks.h"

#include "common/typed_amount.h"
#include "platform/db/command.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/db/value.h"
#include "ledgers/cash/cash_writer.h"
#include "platform/system/dialogs.h"

#include <algorithm>
#include <map>

namespace incoming {

namespace {

// One operation booked for a payment, with its sheet's day.
struct BookedOperation {
    // The FISE_OPER row id.
    qint64 id = 0;
    // The sheet (fidfisa) the operation sits on.
    qint64 sheetId = 0;
    // The day of the joined sheet. The join is a LEFT JOIN, so an operation whose sheet row is
    // missing gets whatever StoredDay makes of a null Data.
    QDate day;
    suite::Currency amount;
    QString documentNumber, annex, explanation;
    // Kept as the raw column, which may be null.
    QVariant category;
};

std::vector<BookedOperation> OperationsOf(db::Connection& rc, qint64 paymentId)
{
    // Ordered by id, so the front of the list is the operation with the lowest id, the one
    // FollowPayment keeps.
    db::Command q(rc, QStringLiteral("SELECT o.id, o.fidfisa, s.Data, o.plati, o.nractcasa, o.nranexa, o.explicatii, "
                                     "o.id_categ FROM FISE_OPER o LEFT JOIN FiseRC s ON s.idFisa = o.fidfisa "
                                     "WHERE o.id_incasare_Ostrel = ? ORDER BY o.id"));
    q.bind(0, paymentId);
    std::vector<BookedOperation> ops;
    // plati is read as a double and rounded into a currency count.
    while (q.step())
        ops.push_back({q.column(0).toLongLong(), q.column(1).toLongLong(), cash::StoredDay(q.column(2).toString()),
                       suite::Currency::fromValue(q.column(3).toDouble()), q.column(4).toString(),
                       q.column(5).toString(), q.column(6).toString(), q.column(7)});
    return ops;
}

// The day's sheet, made when missing: from the closing balance of the sheet before it or, when
// the day opens the book, from the opening given for it (nullopt without one).
std::optional<qint64> SheetForDay(cash::BookWrite& w, const QDate& day, const std::optional<GivenOpening>& given)
{
    db::Connection& rc = w.connection();
    // An existing sheet for the day is reused as it is.
    if (const std::optional<qint64> sheet = cash::SheetOfDay(rc, day))
        return sheet;
    if (cash::LastSheetBefore(rc, day))
        return w.addSheet(day, cash::FrontOpening::Stated, {});
    if (!given)
        return std::nullopt;
    return w.addSheet(day, given->kind, given->amount);
}

cash::Operation OperationOf(const CashPayment& payment)
{
    // Only the payment's fields are copied here; the day comes from the sheet the operation is
    // added to.
    cash::Operation o;
    o.nranexa = payment.annex;
    o.nractcasa = payment.documentNumber;
    o.categoryId = payment.categoryId;
    o.paymentId = payment.paymentId;
    o.explicatii = payment.explanation;
    o.plati = payment.amount;
    return o;
}

std::optional<OpeningProposal> OpeningNeeded(db::Connection& rc, const CashPayment& payment)
{
    // An opening is needed only when the day has no sheet and no sheet comes before it, so the day
    // would become the book's first.
    if (cash::SheetOfDay(rc, payment.day) || cash::LastSheetBefore(rc, payment.day))
        return std::nullopt;
    OpeningProposal p;
    p.amount = payment.amount;
    p.first = cash::FirstSheetOfBook(rc);
    // With a first sheet on a later day, the proposal is that sheet's opening plus the payment, so
    // its opening does not change: 500 plus a payment of 120 proposes 620, and 620 - 120 = 500. An
    // empty book proposes 1000.
    p.proposed = p.first ? p.first->opening + payment.amount : suite::Currency::fromValue(1000);
    return p;
}

// When the payment's day would open the book, its opening asked: the proposal accepted is
// derived from the book, any other amount is the user's statement. False when he cancels.
bool AskOpening(db::Connection& rc, const CashPayment& payment, const AskOpeningBalance& askOpeningBalance,
                std::optional<GivenOpening>& given)
{
    const std::optional<OpeningProposal> proposal = OpeningNeeded(rc, payment);
    if (!proposal)
        return true;
    // A nullopt from the box means the user cancelled; AskOpening then returns false and nothing
    // is written.
    const std::optional<suite::Currency> typed = askOpeningBalance(*proposal);
    if (!typed)
        return false;
    // The opening counts as derived only when a first sheet exists and the user kept the proposal
    // exactly; every other amount is recorded as Stated.
    const bool derived = proposal->first && *typed == proposal->proposed;
    given = GivenOpening{*typed, derived ? cash::FrontOpening::Derived : cash::FrontOpening::Stated};
    return true;
}

// The cash payment as stored in baza.db with the cash book's fields proposed from its invoice.
std::optional<CashPayment> ReadCashPayment(db::Connection& baza, qint64 paymentId)
{
    db::Command q(baza, QStringLiteral("SELECT a.modplata, a.sumaplatita, a.data, a.nrdoc, f.SerieFact, f.NF, "
                                       "f.Comentariu, f.tipFact, s.Denumire FROM Achitari a "
                                       "LEFT JOIN FacturiIntrate f ON f.id = a.id_factura "
                                       "LEFT JOIN dep_Furn s ON s.CODF = f.id_cump WHERE a.id = ?"));
    q.bind(0, paymentId);
    // A missing row and a payment that is not in cash are treated alike: there is nothing to book.
    if (!q.step() || q.column(0).toString() != CashPaymentType)
        return std::nullopt;
    const QDate day = cash::StoredDay(q.column(2).toString());
    // A payment with an unreadable day cannot be placed on a sheet, so it is refused.
    if (!day.isValid())
        return std::nullopt;
    CashPayment p;
    p.paymentId = paymentId;
    p.amount = db::VariantToCurrency(q.column(1));
    p.day = day;
    p.documentNumber = q.column(3).toString();
    // The invoice number is read as a double and printed with up to 15 significant digits, so
    // 123.0 gives "123". A null number gives an empty string.
    const QString number = q.column(5).isNull() ? QString() : QString::number(q.column(5).toDouble(), 'g', 15);
    p.annex = q.column(4).toString() + QLatin1Char(' ') + number;
    // Supplier name, " - " and the invoice's comment, cut to its first 100 characters.
    p.explanation = (q.column(8).toString() + QStringLiteral(" - ") + q.column(6).toString()).left(100);
    // The cash book category is proposed from the invoice's tipFact.
    p.categoryId = q.column(7).toInt();
    return p;
}

} // namespace

AskOpeningBalance OpeningBalanceBox(const suite::FormatSettings& fs)
{
    // fs is captured by value, so the returned function stays usable after the caller's settings
    // are gone.
    return [fs](const OpeningProposal& proposal) -> std::optional<suite::Currency> {
        const std::optional<QString> text = sys::Dialogs().input(
            QStringLiteral("Soldul initial"), QStringLiteral("Introduceti soldul initial (de ex: 1000)"),
            suite::CurrToStr(proposal.proposed.count, fs));
        if (!text)
            return std::nullopt;
        const std::optional<suite::Currency> value = suite::ReadTypedAmount(*text);
        // Text that is no amount shows a warning and returns nullopt, which the callers treat as
        // cancelling.
        if (!value) {
            sys::Dialogs().message(QStringLiteral("Soldul initial trebuie sa fie un numar (de ex: 1000 sau 1000,50)."),
                                   sys::MessageKind::Warning);
            return std::nullopt;
        }
        // When a first sheet exists, any amount other than the proposal changes that sheet's
        // opening and every later balance, so the user confirms first. For example, with a current
        // opening of 500, a typed 700 and a payment of 120, the question says the sheet will start
        // with 580.
        if (proposal.first && *value != proposal.proposed) {
            const suite::Currency after = *value - proposal.amount;
            const QString question =
                QStringLiteral("Fisa din %1 deschide acum registrul cu soldul %2. Cu soldul initial %3 ea va "
                               "incepe cu %4 si se vor schimba soldurile tuturor fiselor de dupa ea. Continuati?")
                    .arg(suite::DateToStr(proposal.first->day, fs),
                         suite::FormatThousands(proposal.first->opening.value(), 2, fs),
                         suite::FormatThousands(value->value(), 2, fs), suite::FormatThousands(after.value(), 2, fs));
            if (sys::Dialogs().askYesNo(question) != sys::Answer::Yes)
                return std::nullopt;
        }
        return value;
    };
}

bool IsBookedInCashBook(db::Connection& rc, qint64 paymentId)
{
    // Any one operation linked to the payment is enough for it to count as booked.
    db::Command q(rc, QStringLiteral("SELECT 1 FROM FISE_OPER WHERE id_incasare_Ostrel = ? LIMIT 1"));
    q.bind(0, paymentId);
    return q.step();
}

CashFollow FollowPayment(db::Connection& rc, qint64 paymentId, const std::optional<CashPayment>& payment,
                         const CashPayment* newEntry, const std::optional<GivenOpening>& given)
{
    // All writes go through w and are kept only by w.commit() at the end; the NeedsOpening returns
    // leave before it.
    cash::BookWrite w(rc);
    const std::vector<BookedOperation> ops = OperationsOf(rc, paymentId);
    // Every operation but the one that stays goes (a payment is booked once); a sheet left
    // without operations goes with it.
    const size_t keep = payment && !ops.empty() ? 1 : 0;
    for (size_t i = keep; i < ops.size(); ++i)
        w.deleteOperation(ops[i].id, cash::EmptiedSheet::Delete);
    // Removed whenever something was deleted. A later branch may replace it with Updated, but
    // never with Unchanged.
    CashFollow done = ops.size() > keep ? CashFollow::Removed : CashFollow::Unchanged;

    // Nothing is booked yet, so a new operation is made. The entry gives annex, explanation and
    // category, while amount, day and document number always come from the payment.
    if (payment && ops.empty() && newEntry) {
        CashPayment p = *newEntry;
        p.paymentId = paymentId;
        p.amount = payment->amount;
        p.day = payment->day;
        p.documentNumber = payment->documentNumber;
        const std::optional<qint64> sheet = SheetForDay(w, p.day, given);
        if (!sheet)
            return CashFollow::NeedsOpening;
        w.addOperation(*sheet, OperationOf(p));
        done = CashFollow::Booked;
    } else if (payment && !ops.empty()) {
        const BookedOperation& op = ops.front();
        // A different day means moving the operation to that day's sheet, which may first have to
        // be created.
        if (op.day != payment->day) {
            const std::optional<qint64> sheet = SheetForDay(w, payment->day, given);
            if (!sheet)
                return CashFollow::NeedsOpening;
            w.followPayment(op.id, *sheet, payment->amount, payment->documentNumber);
            done = CashFollow::Updated;
        } else if (op.amount != payment->amount || op.documentNumber != payment->documentNumber) {
            w.followPayment(op.id, op.sheetId, payment->amount, payment->documentNumber);
            done = CashFollow::Updated;
        }
    }
    w.commit();
    return done;
}

namespace {

// For a payment not booked yet that comes before the book's first sheet: the opening balance
// the user types for the book, asked before any write lock. False when he cancels.
bool AskOpeningIfNeeded(db::Connection& rc, const CashPayment& payment, const AskOpeningBalance& askOpeningBalance,
                        std::optional<GivenOpening>& given)
{
    if (IsBookedInCashBook(rc, payment.paymentId))
        return true;
    return AskOpening(rc, payment, askOpeningBalance, given);
}

} // namespace

CashBooking BookCashOperation(db::Connection& rc, const CashPayment& payment,
                              const AskOpeningBalance& askOpeningBalance)
{
    // The question is asked before the write lock is taken (the cash book on another workstation
    // must not wait on an open input box); under the lock the book is read again, and an earlier
    // sheet that appeared meanwhile gives the balance instead.
    std::optional<GivenOpening> typed;
    // A cancelled box ends the booking before any transaction is opened.
    if (!AskOpeningIfNeeded(rc, payment, askOpeningBalance, typed))
        return CashBooking::Cancelled;
    db::Transaction t(rc);
    // Checked again inside the transaction: another workstation may have booked the payment while
    // the box was open.
    if (IsBookedInCashBook(rc, payment.paymentId))
        return CashBooking::AlreadyBooked;
    if (FollowPayment(rc, payment.paymentId, payment, &payment, typed) != CashFollow::Booked)
        return CashBooking::Cancelled; // the book was emptied while the box was open: ask again
    // Committed only after a successful booking; the early returns above leave without t.commit().
    t.commit();
    return CashBooking::Booked;
}

namespace {

CashPayment WithEntry(CashPayment p, const CashBookEntry& entry)
{
    p.annex = entry.annex;
    p.explanation = entry.explanation;
    // The category is overridden only when the entry names one; otherwise the one proposed from
    // the invoice stays.
    if (entry.categoryId)
        p.categoryId = *entry.categoryId;
    return p;
}

// Under both write locks: the payment as stored now (another workstation may have deleted or
// changed it while the opening balance was asked) booked on its day's sheet.
CashBooking BookStored(db::Connection& baza, db::Connection& rc, qint64 paymentId, const CashBookEntry& entry,
                       const std::optional<GivenOpening>& typed)
{
    // Read again under the locks, because the payment may have been deleted or changed since it
    // was first read.
    const std::optional<CashPayment> stored = ReadCashPayment(baza, paymentId);
    if (!stored)
        return CashBooking::PaymentGone;
    // A booking made by another workstation meanwhile is not doubled.
    if (IsBookedInCashBook(rc, paymentId))
        return CashBooking::AlreadyBooked;
    const CashPayment p = WithEntry(*stored, entry);
    if (FollowPayment(rc, paymentId, p, &p, typed) != CashFollow::Booked)
        return CashBooking::Cancelled; // its day now opens the book: asked again next time
    return CashBooking::Booked;
}

} // namespace

CashBooking PostPaymentToCashBook(db::Connection& baza, db::Connection& rc, qint64 paymentId,
                                  const CashBookEntry& entry, const AskOpeningBalance& askOpeningBalance)
{
    // This first reading only decides whether an opening must be asked; BookStored reads the
    // payment again under the locks.
    const std::optional<CashPayment> seen = ReadCashPayment(baza, paymentId);
    if (!seen)
        return CashBooking::PaymentGone;
    std::optional<GivenOpening> typed;
    if (!AskOpeningIfNeeded(rc, *seen, askOpeningBalance, typed))
        return CashBooking::Cancelled;
    try {
        // Both write locks: the payment cannot be deleted on another workstation while it is
        // booked.
        BothWriteLocks locks(baza, rc);
        const CashBooking done = BookStored(baza, rc, paymentId, entry, typed);
        // Only a successful booking is committed; every other outcome leaves without
        // locks.commit().
        if (done == CashBooking::Booked)
            locks.commit();
        return done;
    } catch (const CashBookBusy&) {
        return CashBooking::BookBusy;
    }
}

CashBooking StoreAndBookCashPayment(db::Connection& baza, db::Connection& rc, const CashPayment& typed,
                                    const std::function<qint64()>& store, const CashBookEntry& entry,
                                    const AskOpeningBalance& askOpeningBalance, qint64& paymentId)
{
    // Reset first, so that every outcome but Booked reports 0.
    paymentId = 0;
    std::optional<GivenOpening> opening;
    // The payment is not stored yet, so there is no booking to look up; the opening is asked only
    // when the typed day would open the book.
    if (!AskOpening(rc, typed, askOpeningBalance, opening))
        return CashBooking::Cancelled;
    try {
        BothWriteLocks locks(baza, rc);
        // store runs under both locks, and a returned 0 means it stored nothing.
        const qint64 id = store();
        if (id == 0)
            return CashBooking::PaymentGone;
        const CashBooking done = BookStored(baza, rc, id, entry, opening);
        // Without locks.commit() the stored payment is not kept either, so a payment is never left
        // stored without its booking.
        if (done != CashBooking::Booked)
            return done; // nothing stays: the payment goes back with the booking
        locks.commit();
        // Set only after the commit, so the id reported is one that was kept.
        paymentId = id;
        return done;
    } catch (const CashBookBusy&) {
        return CashBooking::BookBusy;
    }
}

bool RemoveCashPayment(db::Connection& rc, qint64 paymentId)
{
    // With no payment, FollowPayment deletes every operation linked to the id. The result is true
    // only when at least one existed.
    return FollowPayment(rc, paymentId, std::nullopt, nullptr) == CashFollow::Removed;
}

std::optional<CashPayment> StoredCashPayment(db::Connection& baza, db::Connection& rc, qint64 paymentId)
{
    std::optional<CashPayment> p = ReadCashPayment(baza, paymentId);
    if (!p)
        return p;
    const std::vector<BookedOperation> ops = OperationsOf(rc, paymentId);
    // Once booked, the cash book's annex, explanation and category replace the ones proposed from
    // the invoice; a null category gives 0.
    if (!ops.empty()) {
        p->annex = ops.front().annex;
        p->explanation = ops.front().explanation;
        p->categoryId = ops.front().category.toInt();
    }
    return p;
}

std::vector<HalfDoneCashPayment> HalfDoneCashPayments(db::Connection& baza, db::Connection& rc)
{
    // Each side with every field the operation copies from its payment.
    struct Side {
        suite::Currency amount;
        QDate day;
        QString documentNumber;
        // How many operations share the payment's id. A payment row counts as one, so any other
        // count on the operation side marks a difference.
        int count = 0;
    };
    std::map<qint64, Side> payments, operations;
    db::Command p(baza, QStringLiteral("SELECT id, sumaplatita, data, nrdoc FROM Achitari WHERE modplata = ?"));
    p.bind(0, CashPaymentType);
    while (p.step())
        payments[p.column(0).toLongLong()] = {db::VariantToCurrency(p.column(1)), cash::StoredDay(p.column(2).toString()),
                                              p.column(3).toString(), 1};
    db::Command o(rc, QStringLiteral("SELECT o.id_incasare_Ostrel, o.plati, s.Data, o.nractcasa FROM FISE_OPER o "
                                     "LEFT JOIN FiseRC s ON s.idFisa = o.fidfisa WHERE o.id_incasare_Ostrel > 0"));
    while (o.step()) {
        Side& s = operations[o.column(0).toLongLong()];
        // Each row overwrites the fields, so with several operations the last row read stands; the
        // count still flags the case.
        s.amount = suite::Currency::fromValue(o.column(1).toDouble());
        s.day = cash::StoredDay(o.column(2).toString());
        s.documentNumber = o.column(3).toString();
        ++s.count;
    }
    std::vector<HalfDoneCashPayment> halfDone;
    for (const auto& [id, pay] : payments) {
        const auto op = operations.find(id);
        if (op == operations.end()) {
            // A payment with an unreadable day is left out, because ReadCashPayment refuses it and
            // it could never be booked.
            if (pay.day.isValid())
                halfDone.push_back({HalfDoneCashPayment::NotBooked, id});
        } else if (op->second.count != 1 || op->second.amount != pay.amount || op->second.day != pay.day ||
                   op->second.documentNumber != pay.documentNumber) {
            halfDone.push_back({HalfDoneCashPayment::Differs, id});
        }
    }
    // Operations whose payment is gone from baza.db.
    for (const auto& [id, op] : operations)
        if (!payments.count(id))
            halfDone.push_back({HalfDoneCashPayment::WithoutPayment, id});
    return halfDone;
}

QString HalfDoneSummary(const std::vector<HalfDoneCashPayment>& halfDone)
{
    if (halfDone.empty())
        return {};
    // Indexed directly by h.kind, so the three kinds must keep the values 0 to 2.
    int kinds[3] = {0, 0, 0};
    for (const HalfDoneCashPayment& h : halfDone)
        ++kinds[h.kind];
    QStringList what;
    // Only kinds with a nonzero count are listed: two unbooked payments and one differing
    // operation give two groups, joined by ", ".
    if (kinds[HalfDoneCashPayment::NotBooked])
        what << QStringLiteral("plati in numerar neinregistrate: %1").arg(kinds[HalfDoneCashPayment::NotBooked]);
    if (kinds[HalfDoneCashPayment::WithoutPayment])
        what << QStringLiteral("operatii ale unor plati sterse: %1").arg(kinds[HalfDoneCashPayment::WithoutPayment]);
    if (kinds[HalfDoneCashPayment::Differs])
        what << QStringLiteral("operatii diferite de plata lor: %1").arg(kinds[HalfDoneCashPayment::Differs]);
    return QStringLiteral("Registrul de casa are inregistrari neterminate ale platilor in numerar (") +
        what.join(QStringLiteral(", ")) + QStringLiteral(").");
}

QString HalfDoneNote(const std::vector<HalfDoneCashPayment>& halfDone)
{
    if (halfDone.empty())
        return {};
    // Adds to the summary where in the menus the user can finish these bookings.
    return HalfDoneSummary(halfDone) +
        QStringLiteral(" Le puteti finaliza din meniul listei de plati: \"Finalizeaza Registrul de casa\".");
}

CashFollow FinishCashPayment(db::Connection& baza, db::Connection& rc, qint64 paymentId,
                             const AskOpeningBalance& askOpeningBalance)
{
    std::optional<GivenOpening> typed;
    // Read with the fields already booked, so a repair keeps what the user entered in the cash
    // book.
    const std::optional<CashPayment> seen = StoredCashPayment(baza, rc, paymentId);
    if (seen) {
        const std::vector<BookedOperation> ops = OperationsOf(rc, paymentId);
        // An opening can be needed only when the repair books or moves the operation, since only
        // those may create a sheet.
        const bool movesOrBooks = ops.empty() || ops.front().day != seen->day;
        // A cancelled box is reported as NeedsOpening and nothing is written.
        if (movesOrBooks && !AskOpening(rc, *seen, askOpeningBalance, typed))
            return CashFollow::NeedsOpening;
    }
    // CashBookBusy thrown by the locks is not caught here; it reaches the caller.
    BothWriteLocks locks(baza, rc);
    const std::optional<CashPayment> stored = StoredCashPayment(baza, rc, paymentId);
    // A payment that is gone gives nullopt, so FollowPayment deletes all its operations.
    const CashFollow done = FollowPayment(rc, paymentId, stored, stored ? &*stored : nullptr, typed);
    // Returns without locks.commit(): the day now opens the book and no opening was typed, so the
    // repair is asked for again next time.
    if (done == CashFollow::NeedsOpening)
        return done;
    locks.commit();
    return done;
}

} // namespace incoming
