// suite-demo-firm SUITE: fills the fresh databases of a laid-out suite folder
// (scripts/layout-suite.sh) with a busy firm, so the programs can be tried on ten
// years of invoices, receipts, stock and supplier invoices. Databases that already
// hold a firm's data are refused, never mixed with generated rows.
#include "busy_firm.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: suite-demo-firm SUITE_FOLDER\n");
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    for (const char* db : {"Belmisk/db/produse.db", "Kestova/db/baza.db"}) {
        if (QFileInfo(root.filePath(QString::fromUtf8(db))).size() == 0) {
            std::fprintf(stderr, "%s: no database %s; lay the suite out first (scripts/layout-suite.sh)\n", argv[1], db);
            return 1;
        }
    }
    try {
        QElapsedTimer clock;
        clock.start();
        const bench::FirmSize size;
        const bench::FirmFacts facts = bench::FillSuiteFolder(root.path(), size);
        bench::FillIncomingInvoices(root.filePath(QStringLiteral("Kestova/db/baza.db")));
        std::printf("%d clients, %d invoices with %d lines, %d receipts, %d products with %d stock layers and %d "
                    "movements written in %.1f s.\nBusiest client: %s (%d invoices).\n",
                    size.clients, size.invoices, size.lines, size.receipts, size.products, size.layers,
                    size.movements, static_cast<double>(clock.elapsed()) / 1000.0,
                    facts.busiestClientName.toUtf8().constData(), size.busiestInvoices);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
