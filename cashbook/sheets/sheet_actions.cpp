#include "cashbook/sheets/sheet_actions.h"

#include "cashbook/data/data_module.h"
#include "ledgers/cash/cash_ledger.h"
#include "ledgers/cash/cash_writer.h"
#include "platform/db/command.h"
#include "platform/system/dialogs.h"

namespace cashbook {

namespace {

const QString SheetGoneText =
    QStringLiteral("Fisa curenta nu mai exista (a fost stearsa de pe alt calculator). Lista fiselor a fost recitita.");

void PostPendingOperation(Tdm& dm)
{
    if (dm.Oper.state() == db::DataSetState::Edit || dm.Oper.state() == db::DataSetState::Insert)
        dm.Oper.post();
}

} // namespace

void ReportSheetGone(Tdm& dm)
{
    dm.Fise.requery();
    dm.SetSheetControls();
    dm.ShowSheetCount();
    sys::Dialogs().message(SheetGoneText, sys::MessageKind::Warning);
}

RecalculatedSheet RecalculateSheet(db::Connection& rc, qint64 sheetId)
{
    cash::BookWrite w(rc);
    RecalculatedSheet r;
    db::Command ops(rc, QStringLiteral("SELECT incasari, plati FROM FISE_OPER WHERE fidfisa = :pf"),
                    QStringLiteral("Recalcularea fisei"));
    ops.bind(QStringLiteral("pf"), sheetId);
    while (ops.step()) {
        r.receipts += ops.column(0).toDouble();
        r.payments += ops.column(1).toDouble();
        ++r.operations;
    }
    ops.reset();
    // Renumbered, re-summed as every writer of the book keeps it (Incasari: opening +
    // receipts), and the sheets after it chained to its new closing balance.
    w.renumber(sheetId);
    w.commit();
    return r;
}

void RecalculateCurrentSheet(Tdm& dm)
{
    const qint64 id = dm.CurrentSheetId();
    if (!id)
        return;
    PostPendingOperation(dm);
    try {
        RecalculateSheet(dm.cnc, id);
    } catch (const cash::SheetGone&) {
        ReportSheetGone(dm);
        return;
    }
    dm.Oper.refresh();
    dm.ShowBookChanges();
}

std::vector<QDate> ReindexFromCurrentSheet(Tdm& dm)
{
    const qint64 id = dm.CurrentSheetId();
    // Only from a sheet that has one after it (what "Fisa urmatoare" allows).
    if (!id || dm.Fise.recNo() >= dm.Fise.recordCount())
        return {};
    PostPendingOperation(dm);
    std::vector<cash::RewrittenSheet> done;
    try {
        cash::BookWrite w(dm.cnc);
        w.rechainFrom(id);
        done = w.commit();
    } catch (const cash::SheetGone&) {
        ReportSheetGone(dm);
        return {};
    }
    // The messages come once everything is written: the database is not held locked
    // against the other workstations while the user reads them.
    std::vector<QDate> dates;
    for (const cash::RewrittenSheet& s : done) {
        dates.push_back(s.date);
        sys::Dialogs().message(QStringLiteral("Se recalculeaza fisa din: ") + suite::DateToStr(s.date, dm.fs));
    }
    dm.ShowBookChanges();
    dm.Fise.last();
    return dates;
}

} // namespace cashbook
