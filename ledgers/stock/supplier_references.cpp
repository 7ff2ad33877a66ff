/*
 * Counts, for one supplier id, the rows that name it in each of three tables (products, goods
 * receipts, incoming invoices) and joins the non-zero counts into one Romanian phrase. Each table
 * is first looked up in sqlite_master, so a database without the incoming-invoices table still
 * gets an answer.
 */
#include "ledgers/stock/supplier_references.h"

#include "platform/db/command.h"
#include "platform/db/connection.h"

#include <QStringList>

namespace stock {

namespace {

// A table and the column in it that holds the supplier id, with the singular and plural nouns the
// message uses for its rows.
struct Reference {
    const char* table;
    const char* column;
    const char* one;  // "1 produs"
    const char* many; // "3 produse"
};

// Products and goods receipts name their supplier; so do the incoming invoices, whose
// table the incoming-invoices program adds to this database.
const Reference SupplierReferenceTables[] = {
    {"dep_Mat", "CODF", "produs", "produse"},
    {"NIR", "id_furn", "NIR", "NIR-uri"},
    {"FacturiIntrate", "id_cump", "factura intrata", "facturi intrate"},
};

// Matches the name case-insensitively and only among objects of type 'table'.
bool TableExists(db::Connection& baza, const QString& table)
{
    db::Command q(baza, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = :t COLLATE NOCASE"),
                  QStringLiteral("Tabelele bazei de date"));
    q.bind(QStringLiteral("t"), table);
    return q.scalar().toLongLong() > 0;
}

} // namespace

QString SupplierReferences(db::Connection& baza, qint64 codf)
{
    QStringList found;
    for (const Reference& r : SupplierReferenceTables) {
        const QString table = QString::fromUtf8(r.table);
        if (!TableExists(baza, table))
            continue;
        // Table and column cannot be bound as parameters, so they are spliced into the text from
        // the fixed array; only the supplier id is bound.
        db::Command q(baza, QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = :codf").arg(table, QString::fromUtf8(r.column)),
                      QStringLiteral("Folosirea furnizorului"));
        q.bind(QStringLiteral("codf"), codf);
        const qint64 n = q.scalar().toLongLong();
        // Zero counts are left out, so a supplier named nowhere yields an empty string; a count of
        // 1 picks the singular noun, e.g. 1 receipt gives "1 NIR" and 3 give "3 NIR-uri".
        if (n > 0)
            found << QString::number(n) + QLatin1Char(' ') + QString::fromUtf8(n == 1 ? r.one : r.many);
    }
    // Parts follow the array order: products, receipts, invoices.
    return found.join(QStringLiteral(", "));
}

} // namespace stock
