// A workstation of the cash book without its windows, for the tests that run several of them
// at once on one suite folder with incoming-invoices workstations (and kill them). It opens the
// folder's databases through the data module and, picked at random:
//   add <day>       an operation typed on the day's sheet (the sheet made with it when the day
//                   has none), as the add-operation dialog writes it, its row number proposed
//   recalc <sheet>  "Recalculeaza fisa" on a sheet
//   reindex <sheet> "Reindexare" from a sheet, as the main window runs it
//   delete <op>     an operation deleted with the grid navigator's "-"
// Every action prints one line "<action> <id> <done|refused|error|silent> | <boxes shown>".
//
// Usage: cashbook_workstation <Dum_Trel folder> <seed> <rounds>
// It prints "ready" and waits for a line on its input before the rounds.
#include "cashbook/data/data_module.h"
#include "cashbook/sheets/sheet_actions.h"
#include "cashbook/sheets/sheet_entry.h"
#include "ledgers/cash/cash_ledger.h"
#include "platform/db/command.h"
#include "platform/system/dialogs.h"
#include "platform/testing/yes_dialogs.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QStringList>
#include <cstdio>
#include <exception>

using namespace cashbook;

namespace {

class QuietDialogs : public sys::YesDialogs {
public:
    QuietDialogs() : YesDialogs(Input::Proposed) {}
    void message(const QString& text, sys::MessageKind kind, const QString& title) override
    {
        // "Se recalculeaza fisa din: ..." is said once per sheet: only its count is kept.
        if (!text.startsWith(QLatin1String("Se recalculeaza")))
            YesDialogs::message(text, kind, title);
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: %s <Dum_Trel folder> <seed> <rounds>\n", argv[0]);
        return 2;
    }
    QRandomGenerator random(args[2].toUInt());
    const int rounds = args[3].toInt();
    QuietDialogs dialogs;
    sys::SetDialogs(&dialogs);
    Tdm dm;
    if (!dm.DataModuleCreate(args[1])) {
        std::fprintf(stderr, "cannot open: %s\n", qPrintable(dialogs.shown.join(QLatin1Char('\n'))));
        return 1;
    }
    auto act = [&](const char* name, qint64 id, auto run) {
        dialogs.shown.clear();
        dialogs.failed = false;
        const char* result = "done";
        try {
            if (!run())
                result = dialogs.shown.isEmpty() ? "silent" : "refused";
            else if (dialogs.failed)
                result = "error";
        } catch (const std::exception& e) {
            dialogs.shown << QString::fromUtf8(e.what());
            result = "error";
        }
        std::printf("%s %lld %s | %s\n", name, id, result, qPrintable(dialogs.shown.join(QStringLiteral(" / "))));
        std::fflush(stdout);
    };
    auto anySheet = [&]() -> qint64 {
        db::Command q(dm.cnc, QStringLiteral("SELECT idFisa FROM FiseRC ORDER BY random() LIMIT 1"));
        return q.step() ? q.column(0).toLongLong() : 0;
    };
    std::printf("ready\n");
    std::fflush(stdout);
    char go[8];
    if (!std::fgets(go, sizeof go, stdin))
        return 0;
    for (int round = 0; round < rounds; ++round) {
        const int action = int(random.bounded(5));
        if (action <= 1) {
            const QDate day = QDate(2025, 3, 1).addDays(int(random.bounded(20)));
            act("add", day.day(), [&] {
                OperationInput op;
                op.proposedNumber = true;
                op.nractcasa = QStringLiteral("C");
                op.incasari = suite::Currency::fromValue(random.bounded(100));
                op.plati = suite::Currency::fromValue(random.bounded(30));
                if (const std::optional<qint64> sheet = cash::SheetOfDay(dm.cnc, day)) {
                    // Another desk may take the day's emptied sheet away between the look-up
                    // and the write: the dialog then says so, as here.
                    try {
                        AddOperation(dm.cnc, *sheet, op);
                    } catch (const cash::SheetGone&) {
                        dialogs.shown << QStringLiteral("Fisa nu mai exista.");
                        return false;
                    }
                } else {
                    try {
                        AddSheetWithOperation(dm.cnc, {day, suite::Currency::fromValue(1000)}, op);
                    } catch (const DayTaken&) {
                        dialogs.shown << QStringLiteral("Exista fisa:");
                        return false;
                    }
                }
                return true;
            });
        } else if (action == 2) {
            if (const qint64 sheet = anySheet())
                act("recalc", sheet, [&] {
                    try {
                        RecalculateSheet(dm.cnc, sheet);
                    } catch (const cash::SheetGone&) {
                        dialogs.shown << QStringLiteral("Fisa nu mai exista.");
                        return false;
                    }
                    return true;
                });
        } else if (action == 4) {
            // An operation picked in the grid and deleted with the navigator's "-" (a supplier
            // payment's is refused with its message).
            db::Command q(dm.cnc, QStringLiteral("SELECT fidfisa, id FROM FISE_OPER ORDER BY random() LIMIT 1"));
            if (!q.step())
                continue;
            const qint64 sheet = q.column(0).toLongLong(), op = q.column(1).toLongLong();
            q.reset();
            act("delete", op, [&] {
                dm.Fise.requery();
                if (!dm.Fise.locate(QStringLiteral("idFisa"), {sheet}) ||
                    !dm.Oper.locate(QStringLiteral("id"), {op})) {
                    dialogs.shown << QStringLiteral("Operatia nu mai exista.");
                    return false;
                }
                dm.Oper.deleteRecord();
                return dialogs.shown.isEmpty();
            });
        } else if (const qint64 sheet = anySheet()) {
            act("reindex", sheet, [&] {
                dm.Fise.requery();
                if (!dm.Fise.locate(QStringLiteral("idFisa"), {sheet})) {
                    dialogs.shown << QStringLiteral("Fisa nu mai exista.");
                    return false;
                }
                ReindexFromCurrentSheet(dm);
                return true;
            });
        }
    }
    sys::SetDialogs(nullptr);
    return 0;
}
