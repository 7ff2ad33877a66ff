#include "cashbook/sheets/sheet_actions.h"

#include "cashbook/data/data_module.h"
#include "ledgers/cash/cash_ledger.h"
#include "platform/db/command.h"
#include "platform/db/transaction.h"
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
    db::Transaction t(rc);
    db::Command sheet(rc, QStringLiteral("SELECT 1 FROM FISERC WHERE idFisa = :pf"), QStringLiteral("Recalcularea fisei"));
    sheet.bind(QStringLiteral("pf"), sheetId);
    if (!sheet.step())
        throw cash::SheetGone("Fisa nu mai exista.");
    sheet.reset();

    struct Row {
        qint64 id;
        qint64 nrcrt;
    };
    std::vector<Row> rows;
    RecalculatedSheet r;
    db::Command ops(rc, QStringLiteral("SELECT id, nrcrt, incasari, plati FROM FISE_OPER WHERE fidfisa = :pf "
                                       "ORDER BY nrcrt, id"),
                    QStringLiteral("Recalcularea fisei"));
    ops.bind(QStringLiteral("pf"), sheetId);
    while (ops.step()) {
        rows.push_back({ops.column(0).toLongLong(), ops.column(1).isNull() ? -1 : ops.column(1).toLongLong()});
        r.receipts += ops.column(2).toDouble();
        r.payments += ops.column(3).toDouble();
    }
    ops.reset();
    r.operations = int(rows.size());

    db::Command renumber(rc, QStringLiteral("UPDATE FISE_OPER SET nrcrt = :pn WHERE id = :pi"),
                         QStringLiteral("Renumerotarea operatiilor"));
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].nrcrt == qint64(i + 1))
            continue; // already in place
        renumber.reset();
        renumber.bind(QStringLiteral("pn"), qint64(i + 1));
        renumber.bind(QStringLiteral("pi"), rows[i].id);
        renumber.execute();
    }
    // The sums as every writer of the book keeps them (Incasari: opening + receipts), and
    // the sheets after it chained to its new closing balance.
    cash::RechainFrom(rc, sheetId);
    t.commit();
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
    dm.Fise.refresh();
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
        done = cash::RechainFrom(dm.cnc, id);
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
    dm.Fise.requery();
    dm.Fise.last();
    return dates;
}

} // namespace cashbook
