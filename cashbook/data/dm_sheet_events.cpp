// The sheet events: the operations follow the current sheet; a sheet goes with its
// operations; the main window's sheet controls follow whether a sheet is left.
#include "cashbook/data/data_module.h"

#include "platform/db/command.h"
#include "platform/db/transaction.h"

namespace cashbook {

void Tdm::bindEvents()
{
    Fise.afterScroll = [this](db::DataSet&) { FiseAfterScroll(); };
    Fise.beforeDelete = [this](db::DataSet&) { FiseBeforeDelete(); };
    Fise.afterDelete = [this](db::DataSet&) { FiseAfterDelete(); };
}

void Tdm::FiseAfterScroll()
{
    Oper.close();
    const qint64 id = CurrentSheetId();
    Oper.setParam(QStringLiteral("nf"), id ? QVariant(id) : QVariant());
    Oper.open();
}

void Tdm::FiseBeforeDelete()
{
    // Every operation of the sheet goes, not only those loaded, and with the sheet row in
    // one transaction: a sheet is never left half deleted, nor operations without their
    // sheet. The dataset's own delete then finds the row gone.
    const qint64 id = CurrentSheetId();
    if (!id)
        return;
    if (Oper.state() == db::DataSetState::Edit || Oper.state() == db::DataSetState::Insert)
        Oper.cancel();
    db::Transaction t(cnc);
    db::Command ops(cnc, QStringLiteral("Delete from FISE_OPER Where fidfisa = :pf"), QStringLiteral("Stergerea fisei"));
    ops.bind(QStringLiteral("pf"), id);
    ops.execute();
    db::Command sheet(cnc, QStringLiteral("Delete from FISERC Where idFisa = :pf"), QStringLiteral("Stergerea fisei"));
    sheet.bind(QStringLiteral("pf"), id);
    sheet.execute();
    t.commit();
}

void Tdm::FiseAfterDelete()
{
    if (Oper.active())
        Oper.refresh();
    SetSheetControls();
}

} // namespace cashbook
