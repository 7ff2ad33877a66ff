#pragma once
// Delivery notes of the current client (adoNrProf) and their lines (adoPrProforma): a new
// note, a note copied from an invoice, the sums "Valideaza" puts on a note, deleting a
// line and the driver put on a note as delegate. Each writes in one transaction that
// takes the write lock first, and makes the note it wrote current again by its id.
#include "common/money.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

namespace db {
class Connection;
class DataSet;
}

namespace invoicing {

class LineBuffer;
class Tdm;

// Delivery-note numbers run over all clients: the largest plus one, 1 for the first.
qint64 NextDeliveryNoteNumber(db::Connection& cnc);

// What a new delivery note is written with.
struct NewDeliveryNote {
    QVariant client; // id_cump
    QDateTime data;
    QString moneda;
    QVariant Operator; // null: not set
    QVariant CNP;
    std::optional<suite::Currency> valoare, valoareTva, total; // empty: not set
};

// Numbers and writes the note inside the caller's write transaction; returns its id.
qint64 WriteDeliveryNote(db::Connection& cnc, const NewDeliveryNote& note);

// Requeries `list` and makes the row with `id` current (the first row when it is gone).
void MakeCurrent(db::DataSet& list, const QVariant& id);

// The client's delivery notes read again (the list follows the client only while its page
// is shown), with the note `id` current.
void ShowDeliveryNote(Tdm& dm, const QVariant& client, const QVariant& id);

// TfrmProfNoua's OK: a note for the current client. Returns its id (null when there is
// no client).
QVariant InsertDeliveryNote(Tdm& dm, const QDateTime& data, const QString& moneda);

// "Genereaza aviz din aceasta factura": the current invoice's lines into a new note for
// the current client, dated and in the currency of the invoice. Refuses an invoice not
// yet validated ("Alegeti factura"). Returns whether a note was written.
bool CopyInvoiceToDeliveryNote(Tdm& dm, LineBuffer& buffer);

// "Valideaza": the current note's Valoare, ValoareTVA and Total from its lines, the
// lines with unit "%" left out. Nothing without a note or without lines.
void ValidateDeliveryNote(Tdm& dm);

// "-": deletes the current line of the current note, without asking.
void DeleteDeliveryNoteLine(Tdm& dm);

// TfrmDetaliiAviz's "<--": the delegate row `driver` (of Delegati) onto the current note.
void PutDriverOnDeliveryNote(Tdm& dm, const db::DataSet& driver);

} // namespace invoicing
