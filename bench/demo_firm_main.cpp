// suite-demo-firm [--scale N] SUITE: fills the fresh databases of a laid-out suite folder
// (scripts/layout-suite.sh) with a busy firm, so the programs can be tried on ten years of
// invoices, receipts, stock, supplier invoices and daily cash sheets (chained, as the cash
// book keeps them). --scale 4 writes the firm four times over (the cash book forty years
// back). Databases that already hold a firm's data are refused, never mixed with generated rows.
#include "busy_firm.h"
#include "ledgers/cash/cash_ledger.h"
#include "platform/db/command.h"
#include "platform/db/connection.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int scale = 1;
    const char* folder = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--scale") == 0 && i + 1 < argc)
            scale = std::atoi(argv[++i]);
        else if (!folder)
            folder = argv[i];
        else
            folder = nullptr, i = argc;
    }
    if (!folder || scale < 1) {
        std::fprintf(stderr, "usage: suite-demo-firm [--scale N] SUITE_FOLDER\n");
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(folder));
    for (const char* db : {"Belmisk/db/produse.db", "Kestova/db/baza.db", "Dum_Trel/db/rc.db"}) {
        if (QFileInfo(root.filePath(QString::fromUtf8(db))).size() == 0) {
            std::fprintf(stderr, "%s: no database %s; lay the suite out first (scripts/layout-suite.sh)\n", folder, db);
            return 1;
        }
    }
    try {
        QElapsedTimer clock;
        clock.start();
        const bench::FirmSize size = bench::FirmSize{}.scaledUp(scale);
        const bench::FirmFacts facts = bench::FillSuiteFolder(root.path(), size);
        bench::FillIncomingInvoices(root.filePath(QStringLiteral("Kestova/db/baza.db")), 4000 * scale);
        const QString rcPath = root.filePath(QStringLiteral("Dum_Trel/db/rc.db"));
        db::Connection rc;
        rc.open(rcPath);
        if (db::Command(rc, QStringLiteral("SELECT count(*) FROM FiseRC")).scalar().toLongLong() > 0)
            throw std::runtime_error("rc.db already holds cash sheets");
        rc.close();
        const int sheets = 3650 * scale;
        bench::FillCashBook(rcPath, sheets, 30, bench::CashBookStart(sheets));
        rc.open(rcPath);
        cash::RechainAll(rc);
        rc.refreshPlannerStatistics();
        std::printf("%d clients, %d invoices with %d lines, %d receipts, %d products with %d stock layers and %d "
                    "movements, %d supplier invoices, %d cash sheets of 30 operations written in %.1f s.\n"
                    "Busiest client: %s (%d invoices).\n",
                    size.clients, size.invoices, size.lines, size.receipts, size.products, size.layers,
                    size.movements, 4000 * scale, sheets, static_cast<double>(clock.elapsed()) / 1000.0,
                    facts.busiestClientName.toUtf8().constData(), size.busiestInvoices);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
