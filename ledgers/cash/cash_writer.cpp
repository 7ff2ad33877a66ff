/*
 * Keeps the cash book's writes in one write session: BookWrite holds the connection and the
 * transaction t_, and each write method records in touched_ the earliest sheet place (Data, then
 * id) it changed or removed. commit() re-chains from the sheet at or before that place, sets that
 * base sheet's position, lets RechainFrom carry the balances and positions forward, commits t_ and
 * only then calls the watcher registered for the connection with the first place that changed. The
 * stated opening lives as a single row in SoldInitialRC, and the writes that move a book's front
 * keep it in step.
 */
#include "ledgers/cash/cash_writer.h"

#include "common/format.h"
#include "platform/db/command.h"
#include "platform/db/connection.h"
#include "platform/db/value.h"

#include <map>

namespace cash {

namespace {

QVariant Amount(suite::Currency c)
{
    return db::CurrencyVariant(c);
}

// The stated opening moves to `sheetId` (a sheet in front of the book's first one is
// derived from it), or is the first sheet's own opening again.
void StateOpening(db::Connection& rc, std::optional<qint64> sheetId, suite::Currency opening)
{
    // The table is created on demand and emptied before each statement, so it never holds more
    // than the one row with id 1; a null sheetId leaves it empty, which means the book's first
    // sheet opens with its own Sold.
    rc.executeScript(QStringLiteral("CREATE TABLE IF NOT EXISTS SoldInitialRC (id INTEGER PRIMARY KEY, idFisa INTEGER, "
                                    "Sold REAL)"));
    db::Command d(rc, QStringLiteral("DELETE FROM SoldInitialRC"));
    d.execute();
    if (!sheetId)
        return;
    db::Command i(rc, QStringLiteral("INSERT INTO SoldInitialRC (id, idFisa, Sold) VALUES (1, ?, ?)"));
    i.bind(0, *sheetId);
    i.bind(1, Amount(opening));
    i.execute();
}

// Returns -1 when no operation has this id, which callers take as deleted elsewhere. The shared
// reused statement is reset before binding and after stepping so that it holds no pending row for
// its next user.
qint64 SheetOf(db::Connection& rc, qint64 operationId)
{
    db::Command& c = rc.reused(QStringLiteral("SELECT fidfisa FROM FISE_OPER WHERE id = :po"),
                               QStringLiteral("Citirea operatiei"));
    c.reset();
    c.bind(QStringLiteral("po"), operationId);
    const qint64 sheet = c.step() ? c.column(0).toLongLong() : -1;
    c.reset();
    return sheet;
}

// True when no operation row points at the sheet; only the first match is fetched.
bool SheetIsEmpty(db::Connection& rc, qint64 sheetId)
{
    db::Command& c = rc.reused(QStringLiteral("SELECT 1 FROM FISE_OPER WHERE fidfisa = :pf LIMIT 1"),
                               QStringLiteral("Operatiile fisei"));
    c.reset();
    c.bind(QStringLiteral("pf"), sheetId);
    const bool empty = !c.step();
    c.reset();
    return empty;
}

// One watcher per connection, keyed by its address; a registration lasts until WatchWrites is
// called again for that connection.
std::map<const db::Connection*, std::function<void(const SheetPlace&)>>& Watchers()
{
    static std::map<const db::Connection*, std::function<void(const SheetPlace&)>> watchers;
    return watchers;
}

} // namespace

// An empty watcher removes the connection's entry, and any other replaces the previous one.
void WatchWrites(db::Connection& rc, std::function<void(const SheetPlace&)> watcher)
{
    if (watcher)
        Watchers()[&rc] = std::move(watcher);
    else
        Watchers().erase(&rc);
}

// Only operations with a positive id_incasare_Ostrel are returned, in row-number order with the id
// breaking ties.
std::vector<PaymentOperation> PaymentOperationsOf(db::Connection& rc, qint64 sheetId)
{
    db::Command c(rc, QStringLiteral("SELECT id, id_incasare_Ostrel, nractcasa, plati FROM FISE_OPER "
                                     "WHERE fidfisa = ? AND id_incasare_Ostrel > 0 ORDER BY nrcrt, id"));
    c.bind(0, sheetId);
    std::vector<PaymentOperation> ops;
    while (c.step())
        ops.push_back({c.column(0).toLongLong(), c.column(1).toLongLong(), c.column(2).toString(),
                       db::VariantToCurrency(c.column(3))});
    return ops;
}

// The amount is formatted with thousands separators and 2 decimals under the system's format
// settings.
QString PaymentOperationRefusal(const PaymentOperation& op)
{
    return QStringLiteral("Operatia cu actul de casa %1 (%2 lei) este plata unei facturi de furnizor, "
                          "inregistrata din programul de facturi intrate. Ea se modifica sau se sterge numai "
                          "impreuna cu plata ei, din programul de facturi intrate.")
        .arg(op.documentNumber, suite::FormatThousands(op.amount.value(), 2, suite::FormatSettings::system()));
}

BookWrite::BookWrite(db::Connection& rc) : rc_(rc), t_(rc) {}

// Yields the sheet's place (its stored Data text and id), or nullopt when the sheet is gone; most
// writes use this to refuse or skip a sheet deleted elsewhere.
std::optional<BookWrite::Key> BookWrite::keyOf(qint64 sheetId)
{
    db::Command& c = rc_.reused(QStringLiteral("SELECT Data FROM FiseRC WHERE idFisa = :pf"),
                                QStringLiteral("Citirea fisei"));
    c.reset();
    c.bind(QStringLiteral("pf"), sheetId);
    std::optional<Key> k;
    if (c.step())
        k = Key{c.column(0).toString(), sheetId};
    c.reset();
    return k;
}

// The sheets' order: Data compared as stored text, then id. For example ("2024-03-05", 7) <
// ("2024-03-05", 9) < ("2024-03-06", 2); "2024-03-05" also sorts before "2024-03-05 10:30:00".
bool operator<(const SheetPlace& a, const SheetPlace& b)
{
    return a.data < b.data || (a.data == b.data && a.id < b.id);
}

// Only the minimum is kept, because commit re-chains everything from that place on.
void BookWrite::touch(const Key& k)
{
    if (!touched_ || k < *touched_)
        touched_ = k;
}

// A sheet with a sheet before it opens with that sheet's closing, and amount is then ignored. A
// sheet in front of a non-empty book opens with amount: Derived keeps the current first sheet's
// opening as the stated one (or leaves an existing statement in place), and otherwise the
// statement is cleared. In an empty book the statement is cleared too.
qint64 BookWrite::addSheet(const QDate& day, FrontOpening front, suite::Currency amount)
{
    suite::Currency sold = amount;
    if (const std::optional<SheetBefore> before = LastSheetBefore(rc_, day)) {
        sold = before->closing;
    } else if (const std::optional<FirstSheet> first = FirstSheetOfBook(rc_)) {
        // In front of the book.
        if (front == FrontOpening::Derived) {
            if (!FrontStatedOpening(rc_))
                StateOpening(rc_, first->id, first->opening);
        } else {
            StateOpening(rc_, std::nullopt, {});
        }
    } else {
        StateOpening(rc_, std::nullopt, {});
    }
    const QString data = db::ToIsoText(day);
    db::Command& c = rc_.reused(QStringLiteral("INSERT INTO FiseRC (Data, Sold, nrpoz) VALUES (:pd, :ps, :pn)"),
                                QStringLiteral("Adaugarea fisei"));
    c.reset();
    c.bind(QStringLiteral("pd"), data);
    c.bind(QStringLiteral("ps"), Amount(sold));
    // A null position is left for commit, whose re-chaining numbers the sheets from the base on.
    c.bind(QStringLiteral("pn"), QVariant()); // its position is the commit's
    c.execute();
    const qint64 id = c.lastInsertId();
    touch({data, id});
    return id;
}

qint64 BookWrite::addOperation(qint64 sheetId, const Operation& op, qint64* nrcrt)
{
    // The sheet is read first so that an operation is never inserted for a sheet removed
    // elsewhere, and so that datacrt can take the sheet's Data.
    const std::optional<Key> k = keyOf(sheetId);
    if (!k)
        throw SheetGone("Fisa nu mai exista.");
    // The proposed row number is taken under the write lock: two workstations never give
    // one number twice on a sheet.
    const qint64 number = op.nrcrt ? *op.nrcrt : NextRowNumber(rc_, sheetId);
    db::Command& c = rc_.reused(
        QStringLiteral("INSERT INTO FISE_OPER (fidfisa, nrcrt, nractcasa, nranexa, explicatii, incasari, plati, "
                       "simbolcont, datacrt, id_categ, id_incasare_Ostrel) "
                       "VALUES (:pf, :pn, :pa, :px, :pe, :pi, :pp, :ps, :pd, :pc, :po)"),
        QStringLiteral("Adaugarea operatiei"));
    c.reset();
    c.bind(QStringLiteral("pf"), sheetId);
    c.bind(QStringLiteral("pn"), number);
    c.bind(QStringLiteral("pa"), op.nractcasa);
    c.bind(QStringLiteral("px"), op.nranexa);
    c.bind(QStringLiteral("pe"), op.explicatii);
    c.bind(QStringLiteral("pi"), Amount(op.incasari));
    c.bind(QStringLiteral("pp"), Amount(op.plati));
    c.bind(QStringLiteral("ps"), op.simbolcont);
    c.bind(QStringLiteral("pd"), k->data);
    c.bind(QStringLiteral("pc"), op.categoryId);
    c.bind(QStringLiteral("po"), op.paymentId);
    c.execute();
    // nrcrt may be null when the caller does not need the number used.
    if (nrcrt)
        *nrcrt = number;
    touch(*k);
    return c.lastInsertId();
}

void BookWrite::editOperation(qint64 operationId, const Operation& op)
{
    const qint64 sheet = SheetOf(rc_, operationId);
    if (sheet < 0)
        throw WriteRefused(QStringLiteral("Operatia nu mai exista (a fost stearsa de pe alt calculator)."));
    // IFNULL keeps the stored row number when op.nrcrt is empty; the sheet and datacrt are never
    // changed here.
    db::Command c(rc_, QStringLiteral("UPDATE FISE_OPER SET nrcrt = IFNULL(?, nrcrt), nractcasa = ?, nranexa = ?, "
                                      "explicatii = ?, incasari = ?, plati = ?, simbolcont = ? WHERE id = ?"));
    c.bind(0, op.nrcrt ? QVariant(*op.nrcrt) : QVariant());
    c.bind(1, op.nractcasa);
    c.bind(2, op.nranexa);
    c.bind(3, op.explicatii);
    c.bind(4, Amount(op.incasari));
    c.bind(5, Amount(op.plati));
    c.bind(6, op.simbolcont);
    c.bind(7, operationId);
    c.execute();
    // The sheet is touched only if it still exists after the update.
    if (const std::optional<Key> k = keyOf(sheet))
        touch(*k);
}

// Moves the payment operation onto sheetId and sets its amount and document number. Both the old
// and the new sheet are touched, so the re-chaining starts at the earlier of the two. Example:
// moving from a sheet of 5 March to one of 7 March re-chains from 5 March on.
void BookWrite::followPayment(qint64 operationId, qint64 sheetId, suite::Currency amount,
                              const QString& documentNumber)
{
    const qint64 old = SheetOf(rc_, operationId);
    const std::optional<Key> to = keyOf(sheetId);
    if (old < 0 || !to)
        throw SheetGone("Operatia sau fisa ei nu mai exista.");
    if (const std::optional<Key> from = keyOf(old))
        touch(*from);
    touch(*to);
    if (old == sheetId) {
        db::Command u(rc_, QStringLiteral("UPDATE FISE_OPER SET plati = ?, nractcasa = ? WHERE id = ?"));
        u.bind(0, Amount(amount));
        u.bind(1, documentNumber);
        u.bind(2, operationId);
        u.execute();
        return;
    }
    // On another sheet the operation takes that sheet's next row number and its Data, and a sheet
    // left without operations is removed through deleteSheet.
    db::Command u(rc_, QStringLiteral("UPDATE FISE_OPER SET fidfisa = ?, nrcrt = ?, datacrt = ?, plati = ?, "
                                      "nractcasa = ? WHERE id = ?"));
    u.bind(0, sheetId);
    u.bind(1, NextRowNumber(rc_, sheetId));
    u.bind(2, to->data);
    u.bind(3, Amount(amount));
    u.bind(4, documentNumber);
    u.bind(5, operationId);
    u.execute();
    if (SheetIsEmpty(rc_, old))
        deleteSheet(old);
}

// Returns false when the operation is already gone. With EmptiedSheet::Delete, a sheet left
// without operations is deleted as well.
bool BookWrite::deleteOperation(qint64 operationId, EmptiedSheet emptied)
{
    const qint64 sheet = SheetOf(rc_, operationId);
    if (sheet < 0)
        return false;
    db::Command& d = rc_.reused(QStringLiteral("DELETE FROM FISE_OPER WHERE id = :po"),
                                QStringLiteral("Stergerea operatiei"));
    d.reset();
    d.bind(QStringLiteral("po"), operationId);
    d.execute();
    if (const std::optional<Key> k = keyOf(sheet))
        touch(*k);
    if (emptied == EmptiedSheet::Delete && SheetIsEmpty(rc_, sheet))
        deleteSheet(sheet);
    return true;
}

bool BookWrite::deleteSheet(qint64 sheetId)
{
    const std::optional<Key> k = keyOf(sheetId);
    if (!k)
        return false;
    // A sheet that opens the book with the stated opening hands it to the next sheet: the
    // cash on hand the user stated does not change with a sheet emptied and gone.
    const std::optional<StatedOpening> stated = FrontStatedOpening(rc_);
    const std::optional<FirstSheet> first = FirstSheetOfBook(rc_);
    // The sheet that opens the book is the stated sheet when a statement exists, and the book's
    // first sheet otherwise.
    const bool opensBook = stated ? stated->sheetId == sheetId : (first && first->id == sheetId);
    if (opensBook) {
        const suite::Currency opening = stated ? stated->opening : first->opening;
        // The next sheet in the sheets' order after this place: a later Data, or the same Data
        // with a higher id.
        db::Command next(rc_, QStringLiteral("SELECT idFisa FROM FiseRC WHERE Data > ? OR (Data = ? AND idFisa > ?) "
                                             "ORDER BY %1 LIMIT 1")
                                  .arg(QLatin1String(SheetOrder)));
        next.bind(0, k->data);
        next.bind(1, k->data);
        next.bind(2, sheetId);
        // With no next sheet the book empties, so the statement is cleared. Otherwise the
        // statement moves to the next sheet, or, without one, the opening becomes the next sheet's
        // Sold.
        if (!next.step()) {
            StateOpening(rc_, std::nullopt, {});
        } else if (stated) {
            StateOpening(rc_, next.column(0).toLongLong(), opening);
        } else {
            db::Command u(rc_, QStringLiteral("UPDATE FiseRC SET Sold = ? WHERE idFisa = ?"));
            u.bind(0, Amount(opening));
            u.bind(1, next.column(0).toLongLong());
            u.execute();
        }
    }
    // Operations are deleted before their sheet, so none is left pointing at a missing sheet.
    db::Command ops(rc_, QStringLiteral("DELETE FROM FISE_OPER WHERE fidfisa = ?"));
    ops.bind(0, sheetId);
    ops.execute();
    db::Command d(rc_, QStringLiteral("DELETE FROM FiseRC WHERE idFisa = ?"));
    d.bind(0, sheetId);
    d.execute();
    // The removed sheet's place is still recorded; commit then re-chains from the sheet at or
    // before it.
    touch(*k);
    return true;
}

void BookWrite::setOpening(qint64 sheetId, suite::Currency sold)
{
    const std::optional<Key> k = keyOf(sheetId);
    if (!k)
        throw SheetGone("Fisa nu mai exista.");
    // Set on the stated sheet or in front of it, it is the book's new statement; the sheets
    // in front of it are derived from it.
    const std::optional<StatedOpening> stated = FrontStatedOpening(rc_);
    // Holds when the sheet lies at or before the stated sheet in the sheets' order. The book's
    // first sheet clears the statement, because its own Sold then opens the book; any later sheet
    // becomes the new stated sheet.
    if (stated && (k->data < stated->data || (k->data == stated->data && sheetId <= stated->sheetId))) {
        const std::optional<FirstSheet> first = FirstSheetOfBook(rc_);
        StateOpening(rc_, first && first->id == sheetId ? std::nullopt : std::optional<qint64>(sheetId), sold);
    }
    db::Command& c = rc_.reused(QStringLiteral("UPDATE FiseRC SET Sold = :ps WHERE idFisa = :pf"),
                                QStringLiteral("Soldul fisei"));
    c.reset();
    c.bind(QStringLiteral("ps"), Amount(sold));
    c.bind(QStringLiteral("pf"), sheetId);
    c.execute();
    touch(*k);
}

// Numbers the sheet's operations 1..n in their current order (nrcrt, then id). A null nrcrt is
// read as -1, so it is always rewritten. Example: stored numbers 1, 3, 3 become 1, 2, 3, and only
// the second row is updated.
void BookWrite::renumber(qint64 sheetId)
{
    const std::optional<Key> k = keyOf(sheetId);
    if (!k)
        throw SheetGone("Fisa nu mai exista.");
    std::vector<std::pair<qint64, qint64>> rows; // id, nrcrt
    {
        db::Command ops(rc_, QStringLiteral("SELECT id, nrcrt FROM FISE_OPER WHERE fidfisa = ? ORDER BY nrcrt, id"));
        ops.bind(0, sheetId);
        while (ops.step())
            rows.push_back({ops.column(0).toLongLong(), ops.column(1).isNull() ? -1 : ops.column(1).toLongLong()});
    }
    db::Command u(rc_, QStringLiteral("UPDATE FISE_OPER SET nrcrt = ? WHERE id = ?"));
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].second == qint64(i + 1))
            continue; // already in place
        u.reset();
        u.bind(0, qint64(i + 1));
        u.bind(1, rows[i].first);
        u.execute();
    }
    touch(*k);
}

// Only records the place; the re-chaining itself runs in commit.
void BookWrite::rechainFrom(qint64 sheetId)
{
    const std::optional<Key> k = keyOf(sheetId);
    if (!k)
        throw SheetGone("Fisa de la care porneste reindexarea nu mai exista.");
    touch(*k);
}

// The last sheet before the place in the sheets' order, or at it when orAt is set. Example: for
// ("2024-03-05", 9) without orAt, an earlier day qualifies, and so does the same Data with an id
// below 9.
std::optional<BookWrite::Placed> BookWrite::sheetBefore(const Key& k, bool orAt)
{
    // Read back from the place's day through the index on Data (the range on Data alone
    // keeps the planner on it): the first row is the one wanted.
    db::Command& c = rc_.reused(
        QStringLiteral("SELECT idFisa, Data, nrpoz FROM FiseRC WHERE Data <= :pd AND (Data < :pd OR idFisa %1 :pf) "
                       "ORDER BY Data DESC, idFisa DESC LIMIT 1")
            .arg(orAt ? QLatin1String("<=") : QLatin1String("<")),
        QStringLiteral("Fisa anterioara"));
    c.reset();
    c.bind(QStringLiteral("pd"), k.data);
    c.bind(QStringLiteral("pf"), k.id);
    std::optional<Placed> p;
    if (c.step())
        p = Placed{Key{c.column(1).toString(), c.column(0).toLongLong()}, c.column(2)};
    c.reset();
    return p;
}

// Without any sheet before the base, the base takes position 1. Example: when the sheet before has
// nrpoz 4, the base gets 5.
qint64 BookWrite::positionOf(const Key& base)
{
    // One more than the sheet before it: every write re-chains from its base on, so the
    // sheets before a base are numbered already. Counted only when the sheet before has no
    // position (a book not yet chained).
    const std::optional<Placed> before = sheetBefore(base, false);
    if (!before)
        return 1;
    if (!before->nrpoz.isNull())
        return before->nrpoz.toLongLong() + 1;
    // Counting the sheets before the base in the sheets' order gives the same result, for a book
    // whose positions were never set.
    db::Command& n = rc_.reused(QStringLiteral("SELECT count(*) FROM FiseRC WHERE Data < :pd OR "
                                               "(Data = :pd AND idFisa < :pf)"),
                                QStringLiteral("Pozitia fisei"));
    n.reset();
    n.bind(QStringLiteral("pd"), base.data);
    n.bind(QStringLiteral("pf"), base.id);
    const qint64 count = n.scalar().toLongLong();
    n.reset();
    return count + 1;
}

std::vector<RewrittenSheet> BookWrite::commit()
{
    std::vector<RewrittenSheet> done;
    // changedFrom_ stays empty when nothing was touched, so no watcher is called for that commit.
    changedFrom_.reset();
    if (touched_) {
        changedFrom_ = *touched_;
        // The re-chaining starts at the earliest sheet touched, or at the one before it when
        // that sheet went; at the book's first sheet when nothing is before it.
        std::optional<Key> from;
        if (const std::optional<Placed> base = sheetBefore(*touched_, true))
            from = base->key;
        else if (const std::optional<FirstSheet> first = FirstSheetOfBook(rc_))
            from = keyOf(first->id);
        if (from) {
            if (*from < *changedFrom_)
                changedFrom_ = *from;
            // A base in front of the stated sheet re-chains the book from its first sheet.
            const std::optional<StatedOpening> stated = FrontStatedOpening(rc_);
            // When the base is at or before the stated sheet, the default SheetPlace is reported
            // to the watcher in place of a specific sheet.
            if (stated && !(Key{stated->data, stated->sheetId} < *from))
                changedFrom_ = SheetPlace{};
            // IS NOT also matches a null nrpoz, so the row is written only when its position
            // differs or was never set.
            db::Command p(rc_, QStringLiteral("UPDATE FiseRC SET nrpoz = ? WHERE idFisa = ? AND nrpoz IS NOT ?"));
            const qint64 position = positionOf(*from);
            p.bind(0, position);
            p.bind(1, from->id);
            p.bind(2, position);
            p.execute();
            done = RechainFrom(rc_, from->id);
        } else {
            StateOpening(rc_, std::nullopt, {}); // the book is empty
            changedFrom_ = SheetPlace{};
        }
    }
    // The watcher runs after the commit, so it reads the data as written. A failure before this
    // line leaves the commit and the watcher undone.
    t_.commit();
    if (changedFrom_) {
        const auto w = Watchers().find(&rc_);
        if (w != Watchers().end())
            w->second(*changedFrom_);
    }
    return done;
}

} // namespace cash
