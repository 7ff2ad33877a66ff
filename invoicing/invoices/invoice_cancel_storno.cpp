/*
 * Handles cancel and storno for the invoice list's current invoice. Each operation re-reads the
 * stored row inside a write transaction, so a change made on another workstation is refused and
 * the list is read again. Cancel sets bifat to 1 through the list and then recalculates the client
 * balance. Storno first clones the invoice row and its ServCumparate lines by generic column
 * copying. It then moves the list onto the clone and negates the clone's lines through adoPrCump.
 * All of this happens in one transaction that is rolled back on any error.
 */
#include "invoicing/invoices/invoice_cancel_storno.h"

#include "invoicing/data/data_module.h"
#include "invoicing/invoices/stored_invoice.h"
#include "invoicing/receipts/receipt_actions.h"
#include "platform/db/command.h"
#include "platform/db/dataset_helpers.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"
#include "platform/system/dialogs.h"

#include <QScopedValueRollback>
#include <QStringList>
#include <optional>
#include <QVariantList>

namespace invoicing {

using db::EnsureEditing;
using db::FieldOf;
using db::HasRows;

namespace {

bool Cancelled(db::DataSet& invoice)
{
    // An invoice counts as cancelled only when bifat holds exactly 1. Any other value, including
    // 0, means active.
    return FieldOf(invoice, "bifat").asInteger() == 1;
}

// Inserts into `table` the non-null columns of the row `source` stands on, except its
// key, with the columns of `overrides` set to their values. Returns the new row's id.
qint64 CopyRow(db::Connection& cnc, const QString& table, db::Command& source,
               const QList<QPair<QString, QVariant>>& overrides)
{
    QStringList columns;
    QVariantList values;
    for (int i = 0; i < source.columnCount(); ++i) {
        const QString name = source.columnName(i);
        const QVariant v = source.column(i);
        // The id column is skipped, matched in any letter case, so the database assigns the new
        // key. Null columns are left to the table's defaults. An override can still add back a
        // column skipped here.
        if (name.compare(QLatin1String("id"), Qt::CaseInsensitive) == 0 || v.isNull())
            continue;
        columns << name;
        values << v;
    }
    for (const auto& [name, value] : overrides) {
        // An override whose name equals a copied column replaces that value in place. Otherwise it
        // is appended as an extra column.
        const qsizetype at = columns.indexOf(name, 0);
        if (at >= 0) {
            values[at] = value;
        } else {
            columns << name;
            values << value;
        }
    }
    QStringList quoted, marks;
    for (const QString& c : columns) {
        // Column names are double-quoted as identifiers. Values go through ? placeholders bound in
        // the same order, so no value is spliced into the SQL text.
        quoted << QLatin1Char('"') + c + QLatin1Char('"');
        marks << QStringLiteral("?");
    }
    db::Command insert(cnc,
                       QStringLiteral("Insert into %1 (%2) values (%3)").arg(table, quoted.join(','), marks.join(',')),
                       QStringLiteral("Copierea facturii"));
    for (int i = 0; i < values.size(); ++i)
        insert.bind(i, values[i]);
    insert.execute();
    return insert.lastInsertId();
}

} // namespace

namespace {

const QString kGoneMeanwhile = QStringLiteral("Factura a fost stearsa intre timp de pe alt calculator.");

// After a refusal the list shows the invoices as stored, on the same invoice when it is left.
void ShowStoredInvoices(db::DataSet& inv, const QVariant& id)
{
    // Pending edits are dropped first, so the reread list shows only stored values. locate then
    // returns to the same id if that row still exists.
    if (inv.state() != db::DataSetState::Browse)
        inv.cancel();
    inv.requery();
    inv.locate(QStringLiteral("id"), {id});
}

// Sets bifat to 1 through the list, whose field is read-only to the user.
void MarkCancelled(db::DataSet& inv)
{
    db::Field& bifat = FieldOf(inv, "bifat");
    // The read-only flag is lifted only for this one write. It is restored on both paths, and on
    // failure the pending edit is cancelled before the exception is rethrown.
    const bool readOnly = bifat.readOnly;
    bifat.readOnly = false;
    try {
        EnsureEditing(inv);
        bifat.setAsInteger(1);
        inv.post();
    } catch (...) {
        if (inv.state() != db::DataSetState::Browse)
            inv.cancel();
        bifat.readOnly = readOnly;
        throw;
    }
    bifat.readOnly = readOnly;
}

} // namespace

void CancelInvoice(Tdm& dm)
{
    db::DataSet& inv = dm.adoNrFAct;
    if (!HasRows(inv))
        return;
    if (sys::Dialogs().askYesNo(QStringLiteral("Doriti sa anulati aceasta factura?")) != sys::Answer::Yes)
        return;
    // This check on the list's copy gives an early answer. The stored row is checked again inside
    // the transaction below.
    if (Cancelled(inv)) {
        sys::Dialogs().message(QStringLiteral("Nu puteti anula facturi anulate"));
        return;
    }
    // Another workstation may have cancelled or deleted the invoice since the list was read.
    const QVariant id = FieldOf(inv, "id").value();
    QString refusal;
    {
        // The stored state is read and bifat is written inside the same write transaction. The
        // decision therefore rests on the row as it is being changed, not on the list's possibly
        // stale copy.
        db::Transaction t(dm.cnc, db::Transaction::Mode::Write);
        const std::optional<StoredInvoice> stored = ReadStoredInvoice(dm.cnc, id, QStringLiteral("Starea facturii"));
        if (!stored)
            refusal = kGoneMeanwhile;
        else if (stored->cancelled())
            refusal = QStringLiteral("Nu puteti anula facturi anulate");
        else {
            MarkCancelled(inv);
            t.commit();
        }
    }
    // A refusal rereads the list only after the transaction scope has closed, then shows why the
    // cancellation was refused.
    if (!refusal.isEmpty()) {
        ShowStoredInvoices(inv, id);
        sys::Dialogs().message(refusal);
        return;
    }
    // The balance is recalculated only after a committed cancellation.
    dm.RecalcClientBalance();
}

QString WithoutReceiptReferences(QString comment, const QList<QPair<QString, qint64>>& receipts)
{
    // Repeats until a full pass cuts nothing. Each hit truncates the comment at the last
    // occurrence of that receipt's reference, dropping the reference and everything after it. For
    // example, with receipts A 1 then A 2, and a comment holding A 1's reference followed by A
    // 2's, the first pass cuts at A 1, which also removes A 2's. A 2 is then not found, and the
    // second pass ends the loop.
    bool cut = true;
    while (cut) {
        cut = false;
        for (const auto& [seria, number] : receipts) {
            const qsizetype at = comment.lastIndexOf(ReceiptReference(seria, number));
            if (at >= 0) {
                comment.truncate(at);
                cut = true;
            }
        }
    }
    return comment;
}

namespace {

// The series and numbers of an invoice's numbered receipts.
QList<QPair<QString, qint64>> NumberedReceipts(db::Connection& cnc, qint64 invoiceId)
{
    // Only receipts with a positive number are returned. A null series becomes an empty string, so
    // every row yields text for ReceiptReference.
    db::Command q(cnc, QStringLiteral("Select IFNULL(Seria, ''), NrChit from Incasari where id_act = :id and NrChit > 0"),
                  QStringLiteral("Chitantele facturii"));
    q.bind(QStringLiteral("id"), invoiceId);
    QList<QPair<QString, qint64>> receipts;
    while (q.step())
        receipts.append({q.column(0).toString(), q.column(1).toLongLong()});
    return receipts;
}

} // namespace

qint64 CloneInvoice(Tdm& dm, qint64 sourceId, const QDateTime& now)
{
    // The receipts, the source row and its lines are all read, and the copies written, inside one
    // write transaction. A return before commit leaves nothing committed.
    db::Transaction t(dm.cnc, db::Transaction::Mode::Write);
    const QList<QPair<QString, qint64>> receipts = NumberedReceipts(dm.cnc, sourceId);
    db::Command invoice(dm.cnc, QStringLiteral("Select * from Facturi where id = :id"), QStringLiteral("Copierea facturii"));
    invoice.bind(QStringLiteral("id"), sourceId);
    // A source id with no row returns 0 without committing anything.
    if (!invoice.step())
        return 0;
    // The copy is a new, unpaid document: the source's payment state and the receipts its
    // comment names stay with the source.
    QList<QPair<QString, QVariant>> overrides = {
        {QStringLiteral("nf"), 0}, {QStringLiteral("data"), now}, {QStringLiteral("Achitata"), 0}};
    // The comment override uses the column name exactly as returned, so CopyRow replaces the
    // copied value instead of adding a second column. A null comment gets no override.
    for (int i = 0; i < invoice.columnCount(); ++i)
        if (invoice.columnName(i).compare(QLatin1String("Comentariu"), Qt::CaseInsensitive) == 0 &&
            !invoice.column(i).isNull())
            overrides.append({invoice.columnName(i), WithoutReceiptReferences(invoice.column(i).toString(), receipts)});
    const qint64 newId = CopyRow(dm.cnc, QStringLiteral("Facturi"), invoice, overrides);
    // The source query is reset before the lines query runs on the same connection.
    invoice.reset();

    db::Command lines(dm.cnc, QStringLiteral("Select * from ServCumparate Where id_fact = :id Order by NC"),
                      QStringLiteral("Copierea facturii"));
    lines.bind(QStringLiteral("id"), sourceId);
    // Every line is copied in NC order, with id_fact pointing at the new invoice. All its other
    // non-null columns come unchanged from the source line.
    while (lines.step())
        CopyRow(dm.cnc, QStringLiteral("ServCumparate"), lines, {{QStringLiteral("id_fact"), newId}});
    lines.reset();
    t.commit();
    return newId;
}

namespace {

void Negate(db::DataSet& lines, const char* field)
{
    // Negates through the currency's raw count, so the magnitude stays exact: a count of 1250
    // becomes -1250.
    FieldOf(lines, field).setAsCurrency(suite::Currency::fromCount(-FieldOf(lines, field).asCurrency().count));
}

} // namespace

void NegateCurrentInvoiceLines(Tdm& dm)
{
    db::DataSet& lines = dm.adoPrCump;
    if (!HasRows(lines))
        return;
    // NegatingStornoLines is true for the whole loop. It returns to its previous value on normal
    // exit or on an exception.
    const QScopedValueRollback<bool> negating(dm.NegatingStornoLines, true);
    for (lines.first(); !lines.eof(); lines.next()) {
        // Value and VAT are the exact negatives of what the line holds: the line rules that
        // quantity and price run know neither the invoice's type nor percentage lines.
        const suite::Currency valoare = FieldOf(lines, "Valoare").asCurrency();
        const suite::Currency valoareTva = FieldOf(lines, "ValoareTVA").asCurrency();
        // Value and VAT were read before editing, so whatever the quantity and price writes
        // recompute, the saved values are the originals negated. For example, Valoare 100.00 and
        // ValoareTVA 19.00 become -100.00 and -19.00.
        EnsureEditing(lines);
        FieldOf(lines, "Cantitate").setAsFloat(-FieldOf(lines, "Cantitate").asFloat());
        Negate(lines, "PretUnitar");
        FieldOf(lines, "Valoare").setAsCurrency(suite::Currency::fromCount(-valoare.count));
        FieldOf(lines, "ValoareTVA").setAsCurrency(suite::Currency::fromCount(-valoareTva.count));
        lines.post();
    }
    // The lines are left on their first row.
    lines.first();
}

void StornoInvoice(Tdm& dm, const QDateTime& now)
{
    db::DataSet& inv = dm.adoNrFAct;
    if (!HasRows(inv))
        return;
    // nf 0 marks a proforma, and the storno copies themselves also carry nf 0. So a storno invoice
    // can never be stornoed again.
    if (FieldOf(inv, "nf").asInteger() == 0) {
        sys::Dialogs().message(QStringLiteral("Nu puteti storna proforme"));
        return;
    }
    if (Cancelled(inv)) {
        sys::Dialogs().message(QStringLiteral("Nu puteti storna facturi anulate"));
        return;
    }
    const QString question =
        QStringLiteral("Doriti sa stornati aceasta factura?\n"
                       "Atentie: dupa aceasta confirmare, programul va genera o factura identica, dar negativa si cu "
                       "numar de ordine 0\n"
                       "Nota : pentru stornare partiala trebuie sa lasati pe noua factura doar acele produse pe care le "
                       "veti storna.");
    if (sys::Dialogs().askYesNo(question) != sys::Answer::Yes)
        return;

    // Clone and negation together: an error leaves no half-negated storno behind.
    const qint64 sourceId = FieldOf(inv, "id").asInteger();
    const qint64 shownNumber = FieldOf(inv, "nf").asInteger();
    db::Transaction t(dm.cnc, db::Transaction::Mode::Write);
    // The source as stored now: another workstation may have cancelled or deleted it.
    const std::optional<StoredInvoice> stored = ReadStoredInvoice(dm.cnc, sourceId, QStringLiteral("Starea facturii"));
    // The stored number must still equal the one shown. A changed number is reported with the same
    // message as a deleted invoice.
    if (!stored || stored->nf != shownNumber || stored->cancelled()) {
        t.rollback();
        ShowStoredInvoices(inv, sourceId);
        sys::Dialogs().message(!stored || stored->nf != shownNumber
                                   ? QStringLiteral("Factura a fost stearsa sau modificata intre timp de pe alt "
                                                    "calculator. Stornare respinsa")
                                   : QStringLiteral("Nu puteti storna facturi anulate"));
        return;
    }
    try {
        const qint64 cloneId = CloneInvoice(dm, sourceId, now);
        // The reread list must land on the clone, and adoPrCump's pnf must already name the clone.
        // This guarantees that the negation below edits the clone's lines and never the source's.
        inv.requery();
        if (!inv.locate(QStringLiteral("id"), {cloneId}) ||
            dm.adoPrCump.param(QStringLiteral("pnf")).toLongLong() != cloneId)
            throw db::DbError(QStringLiteral("Stornare"), QStringLiteral("Factura storno nu a fost gasita in lista."));
        dm.LastInvoiceId = static_cast<double>(cloneId);
        NegateCurrentInvoiceLines(dm);
        t.commit();
    } catch (...) {
        // On any error, a pending line edit is dropped and the whole clone is rolled back. The
        // list is then returned to the source invoice before the exception propagates.
        if (dm.adoPrCump.active() && dm.adoPrCump.state() != db::DataSetState::Browse)
            dm.adoPrCump.cancel();
        t.rollback();
        inv.requery();
        inv.locate(QStringLiteral("id"), {sourceId});
        throw;
    }
}

} // namespace invoicing
