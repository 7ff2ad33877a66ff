// The supplier list's delete rule: a supplier goes only when nothing refers to it.
#include "stock/data/data_module.h"

#include "platform/db/command.h"
#include "platform/db/dataset_helpers.h"
#include "platform/db/transaction.h"
#include "platform/system/dialogs.h"

#include <QStringList>

namespace stock {

namespace {

struct Reference {
    const char* table;
    const char* column;
    const char* one;  // "1 produs"
    const char* many; // "3 produse"
};

// Products and goods receipts name their supplier; so do the incoming invoices, whose
// table the incoming-invoices program adds to this database when it first runs.
const Reference SupplierReferenceTables[] = {
    {"dep_Mat", "CODF", "produs", "produse"},
    {"NIR", "id_furn", "NIR", "NIR-uri"},
    {"FacturiIntrate", "id_cump", "factura intrata", "facturi intrate"},
};

bool TableExists(db::Connection& cnc, const QString& table)
{
    db::Command q(cnc, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = :t COLLATE NOCASE"),
                  QStringLiteral("Tabelele bazei de date"));
    q.bind(QStringLiteral("t"), table);
    return q.scalar().toLongLong() > 0;
}

} // namespace

QString Tdm::SupplierReferences(qint64 codf)
{
    QStringList found;
    for (const Reference& r : SupplierReferenceTables) {
        const QString table = QString::fromUtf8(r.table);
        if (!TableExists(cnc, table))
            continue;
        db::Command q(cnc, QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = :codf").arg(table, QString::fromUtf8(r.column)),
                      QStringLiteral("Folosirea furnizorului"));
        q.bind(QStringLiteral("codf"), codf);
        const qint64 n = q.scalar().toLongLong();
        if (n > 0)
            found << QString::number(n) + QLatin1Char(' ') + QString::fromUtf8(n == 1 ? r.one : r.many);
    }
    return found.join(QStringLiteral(", "));
}

void Tdm::ADODepFurnBeforeDelete()
{
    const QVariant codf = db::ValueOf(ADODepFurn, QStringLiteral("CODF"));
    if (codf.isNull())
        return;
    // Checked under the write lock: no product, receipt or invoice can take the supplier
    // between the check and the delete. The dataset's own delete then finds the row gone.
    db::Transaction t(cnc);
    const QString references = SupplierReferences(codf.toLongLong());
    if (!references.isEmpty()) {
        t.rollback();
        sys::Dialogs().message(QStringLiteral("Furnizorul ") + db::ValueOf(ADODepFurn, QStringLiteral("Denumire")).toString() +
                                   QStringLiteral(" nu poate fi sters: il folosesc ") + references + QLatin1Char('.'),
                               sys::MessageKind::Warning);
        db::Abort();
    }
    db::Command del(cnc, QStringLiteral("DELETE FROM dep_Furn WHERE CODF = :codf"), QStringLiteral("Stergerea furnizorului"));
    del.bind(QStringLiteral("codf"), codf);
    del.execute();
    t.commit();
}

} // namespace stock
