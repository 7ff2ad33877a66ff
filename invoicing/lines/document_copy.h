#pragma once
// Copying one document's lines into another through the main window's line buffer: an
// invoice or an order into a delivery note, an order into an invoice. Slot n holds the
// n-th line of the source; a line without a name leaves its slot free, and the copy
// keeps the slot number as the new line's NC (so numbers may have gaps).
#include <QVariant>

namespace db {
class Connection;
}

namespace invoicing {

class LineBuffer;

// The lines of the three kinds of documents.
enum class LineTable {
    Invoice,      // ServCumparate, in the order of their NC
    DeliveryNote, // ProdusePeProforma
    Order,        // ServiciiComandate, in the order they were added
};

// Fills `buffer` (emptied first) with the lines of `documentId`. Returns how many lines
// the document has; when that is more than LineBuffer::Slots nothing is filled.
int FillLineBuffer(db::Connection& cnc, LineTable from, const QVariant& documentId, LineBuffer& buffer);

// Writes every used slot as a line of `documentId`. The caller holds the transaction that
// also wrote the document.
void WriteLineBuffer(db::Connection& cnc, LineTable to, const QVariant& documentId, const LineBuffer& buffer);

// Shown when a document has more lines than the buffer holds.
QString TooManyLinesText();

} // namespace invoicing
