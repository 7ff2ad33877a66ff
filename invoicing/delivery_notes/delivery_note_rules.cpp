/*
 * Implements the delivery-note rules on the data module: numbering and writing a note, copying an
 * invoice's lines into a new note, writing a note's totals, deleting a line and putting a delegate
 * on a note. Each writing rule opens a db::Transaction on dm.cnc, runs its commands and commits.
 * Only after the commit does it refresh adoNrProf (ShowDeliveryNote or MakeCurrent) or
 * adoPrProforma, so the lists read the rows just written. WriteDeliveryNote opens no transaction
 * of its own, so the number it reads and the insert stay inside the caller's transaction.
 */
#include "invoicing/delivery_notes/delivery_note_rules.h"

#include "invoicing/data/data_module.h"
#include "invoicing/data/document_rules.h"
#include "invoicing/lines/document_copy.h"
#include "invoicing/lines/line_buffer.h"
#include "platform/db/command.h"
#include "platform/db/dataset_helpers.h"
#include "platform/db/numbering.h"
#include "platform/db/transaction.h"
#include "platform/db/value.h"
#include "platform/system/dialogs.h"

namespace invoicing {

using db::HasRows;
using db::ValueOf;

namespace {

// An empty optional binds as a null QVariant, so the column stays null rather than 0.
// InsertDeliveryNote and CopyInvoiceToDeliveryNote pass no amounts, so a new note's Valoare,
// ValoareTVA and Total stay null until "Valideaza" writes them.
QVariant Money(const std::optional<suite::Currency>& c)
{
    return c ? db::CurrencyVariant(*c) : QVariant();
}

QVariant IdOf(const db::DataSet& ds)
{
    return ValueOf(ds, QStringLiteral("id"));
}

// The invoice's number as it is stored now (null when the invoice is gone).
QVariant StoredInvoiceNumber(db::Connection& cnc, const QVariant& invoiceId)
{
    // Reads nf through the connection, from the table itself rather than from the row cached in
    // adoNrFAct.
    db::Command q(cnc, QStringLiteral("select nf from Facturi where id = :id"), QStringLiteral("Factura"));
    q.bind(QStringLiteral("id"), invoiceId);
    return q.scalar();
}

} // namespace

qint64 NextDeliveryNoteNumber(db::Connection& cnc)
{
    // No client filter is given, so the number is taken over the whole Proforme table. For
    // example, with notes 7 and 12 stored for two different clients, the next note of either
    // client gets 13.
    return db::NextNumberAfterLargest(
        cnc, {QStringLiteral("Proforme"), QStringLiteral("nf"), {}, {}, QStringLiteral("Numarul avizului")});
}

qint64 WriteDeliveryNote(db::Connection& cnc, const NewDeliveryNote& note)
{
    db::Command insert(cnc,
                       QStringLiteral("INSERT INTO Proforme (id_cump, nf, data, moneda, Operator, CNP, Valoare, ValoareTVA, "
                                      "Total) VALUES (:client, :nf, :data, :moneda, :op, :cnp, :valoare, :tva, :total)"),
                       QStringLiteral("Avizul nou"));
    insert.bind(QStringLiteral("client"), note.client);
    // The number is read just before the insert and inside the same transaction, so no other
    // writer can take the same largest nf in between.
    insert.bind(QStringLiteral("nf"), NextDeliveryNoteNumber(cnc));
    insert.bind(QStringLiteral("data"), note.data);
    insert.bind(QStringLiteral("moneda"), note.moneda);
    insert.bind(QStringLiteral("op"), note.Operator);
    insert.bind(QStringLiteral("cnp"), note.CNP);
    insert.bind(QStringLiteral("valoare"), Money(note.valoare));
    insert.bind(QStringLiteral("tva"), Money(note.valoareTva));
    insert.bind(QStringLiteral("total"), Money(note.total));
    insert.execute();
    // Callers use this id both as the id of the note's lines and to make the note current again.
    return insert.lastInsertId();
}

void MakeCurrent(db::DataSet& list, const QVariant& id)
{
    // A closed list is left closed, so a rule run while the page is hidden does not open it.
    if (!list.active())
        return;
    list.requery();
    // A requery loses the cursor, so the row is found again by its id.
    if (!list.locate(QStringLiteral("id"), {id}))
        list.first();
}

void ShowDeliveryNote(Tdm& dm, const QVariant& client, const QVariant& id)
{
    // Reopened with the client as "pic" rather than requeried, because the note may belong to a
    // different client than the one the list was opened for. The copy from an invoice takes the
    // invoice's id_cump.
    db::Reopen(dm.adoNrProf, QStringLiteral("pic"), client);
    if (!dm.adoNrProf.locate(QStringLiteral("id"), {id}))
        dm.adoNrProf.first();
}

QVariant InsertDeliveryNote(Tdm& dm, const QDateTime& data, const QString& moneda)
{
    const QVariant client = IdOf(dm.adoClienti);
    // Without a current client nothing is written, and the null id tells the caller to stop.
    if (client.isNull())
        return {};
    db::Transaction tx(dm.cnc);
    const qint64 id = WriteDeliveryNote(dm.cnc, {client, data, moneda, {}, {}, {}, {}, {}});
    tx.commit();
    ShowDeliveryNote(dm, client, id);
    // The note was written by a plain INSERT, so the data module's after-post step on adoNrProf is
    // called here explicitly.
    dm.adoNrProfAfterPost();
    return id;
}

bool CopyInvoiceToDeliveryNote(Tdm& dm, LineBuffer& buffer)
{
    // The buffer is cleared first, so a refused copy leaves it empty rather than holding an
    // earlier document's lines.
    buffer.ClearLineBuffer();
    const QVariant invoiceId = IdOf(dm.adoNrFAct);
    const QVariant nf = ValueOf(dm.adoNrFAct, QStringLiteral("nf"));
    // An nf that is null or 0 marks an invoice that has no number yet. Such an invoice is refused
    // before any transaction starts.
    if (invoiceId.isNull() || nf.isNull() || nf.toLongLong() == 0) {
        sys::Dialogs().message(QStringLiteral("Alegeti factura"));
        return false;
    }
    db::Transaction tx(dm.cnc);
    // The invoice as it is now: another workstation may have cancelled or deleted it.
    const QVariant stored = StoredInvoiceNumber(dm.cnc, invoiceId);
    if (stored.isNull() || stored.toLongLong() == 0) {
        sys::Dialogs().message(QStringLiteral("Alegeti factura"));
        return false;
    }
    // FillLineBuffer gives the number of lines it read. If that is more than LineBuffer::Slots,
    // the copy stops before any note is written.
    if (FillLineBuffer(dm.cnc, LineTable::Invoice, invoiceId, buffer) > LineBuffer::Slots) {
        sys::Dialogs().message(TooManyLinesText());
        return false;
    }
    NewDeliveryNote note;
    // The client is taken from the invoice's id_cump, not from adoClienti, together with the
    // invoice's date and currency.
    note.client = ValueOf(dm.adoNrFAct, QStringLiteral("id_cump"));
    note.data = ValueOf(dm.adoNrFAct, QStringLiteral("data")).toDateTime();
    note.moneda = ValueOf(dm.adoNrFAct, QStringLiteral("moneda")).toString();
    const qint64 id = WriteDeliveryNote(dm.cnc, note);
    // The lines are written after the note because they need its new id.
    WriteLineBuffer(dm.cnc, LineTable::DeliveryNote, id, buffer);
    tx.commit();
    ShowDeliveryNote(dm, note.client, id);
    return true;
}

void ValidateDeliveryNote(Tdm& dm)
{
    // Nothing is written unless the note has at least one line.
    if (!HasRows(dm.adoNrProf) || !HasRows(dm.adoPrProforma))
        return;
    const QVariant id = IdOf(dm.adoNrProf);
    db::Transaction tx(dm.cnc);
    // Passing false leaves out the lines with unit "%".
    const LineSums sums = SumDocumentLines(dm.cnc, QStringLiteral("ProdusePeProforma"), id, false);
    db::Command update(dm.cnc,
                       QStringLiteral("UPDATE Proforme SET Valoare = :valoare, ValoareTVA = :tva, Total = :total "
                                      "WHERE id = :id"),
                       QStringLiteral("Totalurile avizului"));
    update.bind(QStringLiteral("valoare"), db::CurrencyVariant(sums.value));
    update.bind(QStringLiteral("tva"), db::CurrencyVariant(sums.vat));
    // Total is value plus VAT, computed here rather than taken from sums.total. The sums are
    // stored as read, without rounding to the currency's decimals. For example, 100.00 and 19.00
    // store a Total of 119.00.
    update.bind(QStringLiteral("total"), db::CurrencyVariant(sums.value + sums.vat));
    update.bind(QStringLiteral("id"), id);
    update.execute();
    tx.commit();
    MakeCurrent(dm.adoNrProf, id);
}

void DeleteDeliveryNoteLine(Tdm& dm)
{
    if (!HasRows(dm.adoPrProforma) || !HasRows(dm.adoNrProf))
        return;
    const QVariant note = IdOf(dm.adoNrProf);
    db::Transaction tx(dm.cnc);
    // Also matching id_fact to the current note means a line row that belongs to another note is
    // never deleted.
    db::Command del(dm.cnc, QStringLiteral("Delete from ProdusepeProforma Where id_fact = :note And id = :line"),
                    QStringLiteral("Linia avizului"));
    del.bind(QStringLiteral("note"), note);
    del.bind(QStringLiteral("line"), IdOf(dm.adoPrProforma));
    del.execute();
    tx.commit();
    // The lines are reopened for the note ("pif") so the deleted row leaves the grid.
    db::Reopen(dm.adoPrProforma, QStringLiteral("pif"), note);
    dm.adoPrProformaTotals(); // "0.00" in both footers once no line is left
}

void PutDriverOnDeliveryNote(Tdm& dm, const db::DataSet& driver)
{
    if (!HasRows(dm.adoNrProf) || !HasRows(driver))
        return;
    const QVariant id = IdOf(dm.adoNrProf);
    auto text = [&](const char* f) { return ValueOf(driver, QString::fromUtf8(f)).toString(); };
    db::Transaction tx(dm.cnc);
    db::Command update(dm.cnc,
                       QStringLiteral("UPDATE Proforme SET Delegat = :delegat, CI = :ci, CINR = :cinr, Sectia = :sectia "
                                      "WHERE id = :id"),
                       QStringLiteral("Delegatul avizului"));
    // A null field reads as empty text. For example, Nume "Pop" with Prenume "Ion" gives "Pop
    // Ion", and with no Prenume it gives "Pop " with a trailing space.
    update.bind(QStringLiteral("delegat"), text("Nume") + QLatin1Char(' ') + text("Prenume"));
    update.bind(QStringLiteral("ci"), text("SerieCI"));
    update.bind(QStringLiteral("cinr"), text("NrCI"));
    update.bind(QStringLiteral("sectia"), text("Sectia"));
    update.bind(QStringLiteral("id"), id);
    update.execute();
    tx.commit();
    MakeCurrent(dm.adoNrProf, id);
}

} // namespace invoicing
