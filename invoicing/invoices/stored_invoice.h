#pragma once
// The invoice as stored now. A change made on what the user saw in the list reads it
// under its write lock first: another workstation may have numbered, cancelled or
// deleted the invoice since the list was read.
#include <QString>
#include <QVariant>
#include <optional>

namespace db {
class Connection;
}

namespace invoicing {

struct StoredInvoice {
    qint64 nf = 0;    // 0 while unnumbered
    qint64 bifat = 0; // 1 when cancelled
    bool cancelled() const { return bifat == 1; }
};

// nullopt when no invoice has that id any more; `purpose` names the action in errors.
std::optional<StoredInvoice> ReadStoredInvoice(db::Connection& cnc, const QVariant& id, const QString& purpose);

} // namespace invoicing
