#pragma once
// What refers to a supplier of baza.db: the products, goods receipts and incoming invoices
// that name it. A supplier still named by any of them is not deleted, by either program that
// keeps the supplier list.
#include <QString>

namespace db {
class Connection;
}

namespace stock {

// "2 produse, 1 NIR, 3 facturi intrate"; empty when nothing refers to the supplier `codf`.
// A table the database does not hold yet counts nothing.
QString SupplierReferences(db::Connection& baza, qint64 codf);

} // namespace stock
