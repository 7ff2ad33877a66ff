#pragma once
// A supplier's invoice as the invoice entry dialog takes it: the values typed are checked
// in the order the dialog has always checked them, then the invoice is stored together
// with its supplier's new balance.
#include "common/money.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <variant>

namespace db {
class Connection;
}

namespace incoming {

// What the dialog holds when OK is pressed.
struct InvoiceEntry {
    qint64 supplierId = 0; // the current supplier (0: none)
    QVariant categoryId;   // the current category's id (null: none)
    QDate day;             // invalid while the box is empty
    QDate dueDay;
    QString number; // digits only
    QString series;
    QString total; // as typed
    QString comment;
};

// The values ready to be stored.
struct NewInvoice {
    qint64 supplierId = 0;
    QVariant categoryId;
    QDate day, dueDay;
    double number = 0;
    QString series; // upper case
    suite::Currency total;
    QString comment;
};

// The refusal's text when the values cannot be stored, else the invoice to store.
std::variant<QString, NewInvoice> CheckInvoiceEntry(const InvoiceEntry& entry);


// Stores the invoice unpaid and the supplier's balance in one write transaction. Returns the
// invoice's id; 0 when the supplier is gone meanwhile (nothing written).
qint64 StoreInvoice(db::Connection& baza, const NewInvoice& invoice);

} // namespace incoming
