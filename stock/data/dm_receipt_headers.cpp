// The issued receipts list's delete rule: a receipt whose goods are still in stock stays.
#include "stock/data/data_module.h"

#include "platform/db/command.h"
#include "platform/db/dataset_helpers.h"
#include "platform/db/transaction.h"
#include "platform/system/dialogs.h"

namespace stock {

void Tdm::adoNIRemiseBeforeDelete()
{
    const QVariant id = db::ValueOf(adoNIRemise, QStringLiteral("id"));
    if (id.isNull())
        return;
    // Its layers would stay without their receipt, and the goods-out picker would still
    // offer goods that no exit can take. Checked under the write lock, so that no desk
    // puts goods back under the receipt between the check and the delete; the dataset's
    // own delete then finds the row gone.
    db::Transaction t(cnc);
    db::Command layers(cnc, QStringLiteral("SELECT count(*) FROM StareActuala WHERE idnir = :id"),
                       QStringLiteral("Stergerea NIR-ului"));
    layers.bind(QStringLiteral("id"), id);
    if (layers.scalar().toLongLong() > 0) {
        t.rollback();
        sys::Dialogs().message(QStringLiteral("NIR-ul %1 nu poate fi sters: marfa intrata cu el este inca in stoc.")
                                   .arg(db::ValueOf(adoNIRemise, QStringLiteral("nr")).toString()),
                               sys::MessageKind::Warning);
        db::Abort();
    }
    db::Command del(cnc, QStringLiteral("DELETE FROM NIR WHERE id = :id"), QStringLiteral("Stergerea NIR-ului"));
    del.bind(QStringLiteral("id"), id);
    del.execute();
    t.commit();
}

} // namespace stock
