#pragma once
// A suite folder with the cash book's database (and the others), the starter templates
// under Dum_Trel/raport, scripted message boxes, and the data module started on it.
// Sheets and operations are written before the start through CashRows.
#include "cashbook/data/data_module.h"
#include "cashbook/shell/main_window.h"
#include "cashbook/shell/startup.h"
#include "ledgers/cash/cash_ledger.h"
#include "ledgers/cash/testing/cash_fixture.h"
#include "platform/testing/test_dialogs.h"
#include "platform/testing/test_suite_fixture.h"

#include <QDir>
#include <QAbstractButton>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace cashbook::testing {

// Records what the data module enables in the windows.
class RecordingWindows : public NoWindows {
public:
    void setEnabled(Window, const QString& control, bool enabled) override { enabled_[control] = enabled; }
    void setStatusPanel(int panel, const QString& text) override { panels[panel] = text; }
    bool enabled(const char* control) const
    {
        const auto it = enabled_.find(QString::fromUtf8(control));
        return it != enabled_.end() && it->second;
    }
    bool wasSet(const char* control) const { return enabled_.count(QString::fromUtf8(control)) > 0; }
    std::map<int, QString> panels;

private:
    std::map<QString, bool> enabled_;
};

class CashBookTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        suite = std::make_unique<sys::TestSuiteFolder>(sys::TestSuiteFolder::SuiteDatabases(SUITE_SOURCE_DIR));
        seed.open(suite->path(QStringLiteral("Dum_Trel/db/rc.db")));
        const QDir templates(QStringLiteral(SUITE_SOURCE_DIR "/cashbook/templates"));
        QDir().mkpath(suite->path(QStringLiteral("Dum_Trel/raport")));
        for (const QString& f : templates.entryList(QDir::Files))
            QFile::copy(templates.filePath(f), suite->path(QStringLiteral("Dum_Trel/raport/")) + f);
    }

    // Starts the data module on what was seeded (the seeding connection closes first).
    void start()
    {
        seed.close();
        dm = std::make_unique<Tdm>();
        dm->setWindows(&windows);
        ASSERT_TRUE(dm->DataModuleCreate(exeFolder()));
    }

    QString exeFolder() const { return suite->path(QStringLiteral("Dum_Trel")); }

    // The stored figures of a sheet, read beside the data module.
    cash::testing::StoredSheet stored(qint64 sheet)
    {
        db::Connection c;
        c.open(suite->path(QStringLiteral("Dum_Trel/db/rc.db")));
        return cash::testing::CashRows(c).sheet(sheet);
    }
    QVariant scalar(const QString& sql, const QList<QVariant>& values = {})
    {
        db::Connection c;
        c.open(suite->path(QStringLiteral("Dum_Trel/db/rc.db")));
        return cash::testing::CashRows(c).scalar(sql, values);
    }

    sys::TestDialogs dialogs;
    std::unique_ptr<sys::TestSuiteFolder> suite;
    db::Connection seed;
    cash::testing::CashRows rows{seed};
    RecordingWindows windows;
    std::unique_ptr<Tdm> dm;
};

// The whole program started on what was seeded, as it starts: data module, main window
// and the cash-sheet dialogs.
class CashBookProgramTest : public CashBookTest {
protected:
    void startProgram()
    {
        seed.close();
        program = std::make_unique<CashBookStartup>(exeFolder());
        program->show();
        frm = &program->mainWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frm));
    }

    void click(QAbstractButton* b)
    {
        ASSERT_TRUE(b);
        QTest::mouseClick(b, Qt::LeftButton);
    }

    // 01.03 opens 1000 with +200; 05.03 (1200) has +50 and -30 (and, when asked, a supplier
    // payment's CH 9 of 15 booked by the incoming-invoices program); 10.03 has +10; chained.
    void seedChainedBook(bool withSupplierPayment = false)
    {
        first = rows.addSheet(QDate(2024, 3, 1), 1000.0, 1);
        rows.addOperation(first, 1, 200.0, 0.0, "incasare");
        day = rows.addSheet(QDate(2024, 3, 5), 0.0, 2);
        rows.addOperation(day, 1, 50.0, 0.0, "plus");
        rows.addOperation(day, 2, 0.0, 30.0, "minus");
        if (withSupplierPayment) {
            rows.exec("INSERT INTO FISE_OPER (fidfisa, nrcrt, nractcasa, plati, incasari, datacrt, "
                      "id_incasare_Ostrel) VALUES (?, 3, 'CH 9', 15, 0, '2024-03-05 00:00:00', 77)",
                      {day});
        }
        later = rows.addSheet(QDate(2024, 3, 10), 0.0, 3);
        rows.addOperation(later, 1, 10.0, 0.0, "zece");
        cash::RechainAll(seed);
    }
    void showSheet(qint64 sheet)
    {
        ASSERT_TRUE(program->dataModule().Fise.locate(QStringLiteral("idFisa"), {sheet}));
    }

    std::unique_ptr<CashBookStartup> program;
    TfrmRC* frm = nullptr;
    qint64 first = 0, day = 0, later = 0; // the chained book's sheets
};

} // namespace cashbook::testing
