/*
 * Asks whether to delete the receipts and movements, then whether to delete the products too, and
 * only after both answers empties each listed table in one write transaction through the data
 * module's shared command. dep_Mat joins the list only on the second Yes, and the warehouse list
 * is requeried afterwards when it is open.
 */
#include "stock/maintenance/database_wipe.h"

#include "platform/db/transaction.h"
#include "platform/system/dialogs.h"
#include "stock/data/data_module.h"

namespace stock {

bool WipeStockDatabase(Tdm& dm)
{
    if (sys::Dialogs().askYesNo(QStringLiteral("Stergi nir-urile si bc-urile?")) != sys::Answer::Yes)
        return false;
    const bool products =
        sys::Dialogs().askYesNo(QStringLiteral("Doriti sa stergeti si produsele din nomenclator?")) == sys::Answer::Yes;

    // The receipt lines being entered: this desk's own (TMPTable) and whatever the file's
    // shared table still holds.
    QStringList tables = {QStringLiteral("StareActuala"), QStringLiteral("TestProduse"), QStringLiteral("TMPTable"),
                          QStringLiteral("main.TMPTable"), QStringLiteral("tmpFact"), QStringLiteral("Tmp_Stocuri"),
                          QStringLiteral("NIR")};
    if (products)
        tables << QStringLiteral("dep_Mat");
    {
        db::Transaction t(dm.cnc);
        for (const QString& table : tables) {
            dm.cmd.setSql(QStringLiteral("delete from ") + table);
            dm.cmd.setPurpose(QStringLiteral("Stergerea din ") + table);
            dm.cmd.execute();
        }
        // Reached only when every delete has run, so a failing one leaves all tables as they were.
        t.commit();
    }
    if (dm.adoSort.active())
        dm.adoSort.requery();
    return true;
}

} // namespace stock
