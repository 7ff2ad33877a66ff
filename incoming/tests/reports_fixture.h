/*
 * Builds a fresh suite folder for each test and opens its Kestova baza.db as the seed connection.
 * It copies every file under the source templates folder into Ostrela/Rapoarte, keeping
 * subfolders, adds one invoice category, and sets the firm name in Belmisk's produse.db. The data
 * module and report windows are not made in SetUp; a test calls start() for them. The add helpers
 * write rows straight into baza.db through rows. After start(), each preview goes to the replaced
 * show hook, which keeps the last page dump, counts previews and records the modal flag and two
 * variables.
 */
#pragma once
// The program's suite folder with the starter report templates under Ostrela/Rapoarte, the
// data module on it, and the reports installed on a stand-in main window. Previews are
// caught: the pages as text (and a PDF of them when INCOMING_PDF_DIR names a folder).
#include "incoming/data/data_module.h"
#include "incoming/reports/reports_wiring.h"
#include "ledgers/cash/testing/cash_fixture.h"
#include "platform/db/command.h"
#include "platform/reports/report.h"
#include "platform/testing/test_dialogs.h"
#include "platform/testing/test_suite_fixture.h"
#include "platform/testing/test_windows.h"
#include "platform/widgets/plugged_actions.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace incoming::testing {

class ReportsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        suite = std::make_unique<sys::TestSuiteFolder>(sys::TestSuiteFolder::SuiteDatabases(SUITE_SOURCE_DIR));
        seed.open(suite->path(QStringLiteral("Kestova/db/baza.db")));
        // The templates as scripts/layout-suite.sh lays them out.
        const QString from = QStringLiteral(SUITE_SOURCE_DIR "/incoming/templates");
        QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            // rapoarte() ends with a slash, so a template at "a/b" under the source folder lands
            // at ".../Ostrela/Rapoarte/a/b".
            const QString to = rapoarte() + QDir(from).relativeFilePath(file);
            // QFile::copy makes no folders and does not overwrite, so the target folder is made
            // first and a file already there keeps its content.
            QDir().mkpath(QFileInfo(to).path());
            QFile::copy(file, to);
        }
        rows.exec(QStringLiteral("INSERT INTO CatFactIn (CategorieFacturi) VALUES ('Marfa')"));
        db::Connection produse;
        produse.open(suite->path(QStringLiteral("Belmisk/db/produse.db")));
        db::Command(produse, QStringLiteral("UPDATE Setari SET NumeFirma = 'Firma Test SRL'")).execute();
    }

    QString rapoarte() const { return suite->path(QStringLiteral("Ostrela/Rapoarte/")); }

    // Until this runs, dm, owner and reportWindows are empty or null, so report actions and
    // previews are only usable after it.
    void start()
    {
        dm = std::make_unique<Tdm>();
        // A failed ASSERT here only returns from start(); the calling test goes on unless it
        // checks for the fatal failure itself.
        ASSERT_TRUE(dm->DataModuleCreate(suite->path(QStringLiteral("Ostrela"))));
        owner = std::make_unique<QWidget>();
        reportWindows = &InstallReportActions(actions, *dm, owner.get(), suite->path(QStringLiteral("Ostrela")));
        // Replaces the real preview: nothing is shown, and the prepared pages are kept as text
        // instead.
        reportWindows->printing.show = [this](reports::Report& r, bool modal) {
            shown = r.prepared().dump();
            ++previews;
            lastModal = modal;
            // Cleared on each preview so a variable from an earlier report does not linger when
            // the current one lacks it.
            variables.clear();
            for (const char* v : {"perioada", "tip"})
                if (r.hasVariable(QString::fromUtf8(v)))
                    variables[v] = r.variableValue(QString::fromUtf8(v)).toString();
            // previews is already incremented, so the second preview of test Foo writes
            // "<dir>/Foo-2.pdf".
            if (const QByteArray dir = qgetenv("INCOMING_PDF_DIR"); !dir.isEmpty())
                r.exportPdf(QString::fromLocal8Bit(dir) + QLatin1Char('/') +
                            QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                            QLatin1Char('-') + QString::number(previews) + QStringLiteral(".pdf"));
        };
    }

    // With INCOMING_SHOT_DIR set (and a real display), the screen as the user sees it.
    static void screenshot(QWidget& w, const char* name)
    {
        const QByteArray dir = qgetenv("INCOMING_SHOT_DIR");
        if (dir.isEmpty())
            return;
        w.raise();
        w.activateWindow();
        // Gives the raised window time to paint before the external import command grabs the whole
        // root window; its exit code is ignored.
        QTest::qWait(400);
        QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
                                                     QString::fromLocal8Bit(dir) + QLatin1Char('/') + QString::fromUtf8(name) +
                                                         QStringLiteral(".png")});
    }

    // The returned value is what addInvoice, addPayment's invoice and storedSold take as the
    // supplier's id.
    qint64 addSupplier(const QString& name)
    {
        return rows.exec(QStringLiteral("INSERT INTO dep_Furn (Denumire, CIF, Localitate) VALUES (?, 'RO123', 'Brasov')"),
                         {name});
    }
    // Dates as stored: "YYYY-MM-DD" or with a time of day.
    qint64 addInvoice(qint64 supplier, int nf, const QString& data, const QString& scad, double total, int bifat = 0)
    {
        // "2024-03-01" (10 characters) becomes "2024-03-01 00:00:00"; a value of any other length
        // is stored unchanged.
        const auto stored = [](const QString& d) { return d.size() == 10 ? d + QStringLiteral(" 00:00:00") : d; };
        // Series is always FZ and tipFact 1; number 17 gets the comment "Factura 17".
        return rows.exec(QStringLiteral("INSERT INTO FacturiIntrate (id_cump, NF, SerieFact, Data, DataScad, SumaTotala, "
                                        "Bifat, tipFact, Comentariu) VALUES (?, ?, 'FZ', ?, ?, ?, ?, 1, ?)"),
                         {supplier, nf, stored(data), stored(scad), total, bifat,
                          QStringLiteral("Factura %1").arg(nf)});
    }
    qint64 addPayment(qint64 invoice, double amount, const QString& when, const QString& type, const QString& doc)
    {
        // The supplier comes from the invoice row, so an unknown invoice id inserts nothing; doc
        // "CH 1" gives the comment "Plata CH 1", and doc is bound twice for that.
        return rows.exec(QStringLiteral("INSERT INTO Achitari (id_factura, id_client, sumaplatita, data, modplata, nrdoc, "
                                        "Coments, RestPlata) SELECT id, id_cump, ?, ?, ?, ?, 'Plata ' || ?, '0,00' FROM "
                                        "FacturiIntrate WHERE id = ?"),
                         {amount, when, type, doc, doc, invoice});
    }
    // Read straight from the table, not through the data module, so it shows what was saved.
    int storedBifat(qint64 invoice)
    {
        return rows.scalar(QStringLiteral("SELECT Bifat FROM FacturiIntrate WHERE id = ?"), {invoice}).toInt();
    }
    double storedSold(qint64 supplier)
    {
        return rows.scalar(QStringLiteral("SELECT Sold FROM dep_Furn WHERE codf = ?"), {supplier}).toDouble();
    }

    std::unique_ptr<sys::TestSuiteFolder> suite;
    db::Connection seed;
    // seed is declared first, so it exists when rows takes it, but it is only opened in SetUp;
    // rows must not run statements before that.
    cash::testing::CashRows rows{seed}; // plain statements on baza.db
    sys::TestDialogs dialogs;
    sys::TestWindows windowRunner;
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<QWidget> owner; // the main window: goes before the data module
    widgets::PluggedActions actions;
    // Points into what InstallReportActions returned; null before start().
    ReportWindows* reportWindows = nullptr;
    QString shown;
    int previews = 0;
    bool lastModal = false;
    std::map<std::string, QString> variables;
};

} // namespace incoming::testing
