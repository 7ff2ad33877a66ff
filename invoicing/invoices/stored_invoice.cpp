/*
 * Reads the stored nf and bifat of one invoice by id, with nulls read as 0, and gives nullopt when
 * no row has that id.
 */
#include "invoicing/invoices/stored_invoice.h"

#include "platform/db/command.h"

namespace invoicing {

std::optional<StoredInvoice> ReadStoredInvoice(db::Connection& cnc, const QVariant& id, const QString& purpose)
{
    db::Command q(cnc, QStringLiteral("Select IFNULL(nf, 0), IFNULL(bifat, 0) from Facturi where id = :id"), purpose);
    q.bind(QStringLiteral("id"), id);
    if (!q.step())
        return std::nullopt;
    const StoredInvoice s{q.column(0).toLongLong(), q.column(1).toLongLong()};
    // Releases the statement once its row has been read.
    q.reset();
    return s;
}

} // namespace invoicing
