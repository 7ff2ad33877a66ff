/*
 * Deletes the current product's dep_mat row inside a transaction after a yes/no question, then
 * reads the product list again.
 */
#include "stock/nomenclatures/product_delete.h"

#include "platform/db/command.h"
#include "platform/db/dataset_helpers.h"
#include "platform/db/transaction.h"
#include "platform/system/dialogs.h"
#include "stock/data/data_module.h"

namespace stock {

bool DeleteCurrentProduct(Tdm& dm)
{
    const QVariant codm = db::ValueOf(dm.adoMat, QStringLiteral("CodM"));
    // A null CodM means there is no product to delete, so nothing is asked.
    if (codm.isNull())
        return false;
    if (sys::Dialogs().askYesNo(QStringLiteral("Doriti sa stergeti produsul selectat?")) != sys::Answer::Yes)
        return false;
    db::Transaction t(dm.cnc);
    db::Command del(dm.cnc, QStringLiteral("delete from dep_mat where codm = :codm"), QStringLiteral("Stergerea produsului"));
    del.bind(QStringLiteral("codm"), codm);
    del.execute();
    t.commit();
    dm.adoMat.requery();
    return true;
}

} // namespace stock
