// The supplier list's rules: a supplier has a name, and goes only when nothing refers to it.
#include "stock/data/data_module.h"

#include "ledgers/stock/supplier_references.h"
#include "platform/db/command.h"
#include "platform/db/dataset_helpers.h"
#include "platform/db/transaction.h"
#include "platform/system/dialogs.h"

namespace stock {

QString Tdm::SupplierReferences(qint64 codf)
{
    return stock::SupplierReferences(cnc, codf);
}

void Tdm::ADODepFurnBeforePost()
{
    if (db::ValueOf(ADODepFurn, QStringLiteral("Denumire")).toString().trimmed().isEmpty()) {
        sys::Dialogs().message(QStringLiteral("Nu ati completat Denumirea!"), sys::MessageKind::Warning);
        db::Abort();
    }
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
