#include "incoming/data/data_module.h"
#include "ledgers/cash/testing/cash_fixture.h"
#include "platform/db/command.h"
#include "platform/db/value.h"
#include "platform/testing/damaged_file.h"
#include "platform/testing/read_only_file.h"
#include "platform/testing/test_dialogs.h"
#include "platform/testing/test_suite_fixture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>

namespace incoming {
namespace {

// Records what the data module writes into the main window.
class RecordingWindows : public NoWindows {
public:
    bool isOpen(Window) const override { return true; }
    void setStatusPanel(int panel, const QString& text) override { panels[panel] = text; }
    void setFooter(Window, const QString&, const QString&, const QString& text) override { footer = text; }
    void setText(Window, const QString& control, const QString& text) override { texts[control] = text; }
    std::map<int, QString> panels;
    std::map<QString, QString> texts;
    QString footer;
};

class DataModule : public ::testing::Test {
protected:
    void SetUp() override
    {
        suite = std::make_unique<sys::TestSuiteFolder>(sys::TestSuiteFolder::SuiteDatabases(SUITE_SOURCE_DIR));
        seed.open(suite->path(QStringLiteral("Kestova/db/baza.db")));
    }
    qint64 addInvoice(qint64 supplier, double total, const QString& day, int bifat = 0)
    {
        return rows.exec(QStringLiteral("INSERT INTO FacturiIntrate (id_cump, NF, Data, "
                                   "SumaTotala, Bifat) VALUES (?, 5, ?, ?, ?)"),
                    {supplier, day, total, bifat});
    }
    void start()
    {
        dm = std::make_unique<Tdm>();
        dm->setWindows(&windows);
        ASSERT_TRUE(dm->DataModuleCreate(suite->path(QStringLiteral("Ostrela"))));
    }

    std::unique_ptr<sys::TestSuiteFolder> suite;
    db::Connection seed;
    cash::testing::CashRows rows{seed}; // plain statements on baza.db
    sys::TestDialogs dialogs;
    RecordingWindows windows;
    std::unique_ptr<Tdm> dm;
};

// A database this computer may not write: one error at start naming it in Romanian, the
// lists closed, and the file exactly as it was (see sys::ReadOnlyFile for root).
TEST_F(DataModule, AReadOnlyDatabaseIsNamedAtStartAndLeftAsItWas)
{
    seed.close();
    for (const char* file : {"Belmisk/db/produse.db", "Kestova/db/baza.db", "Dum_Trel/db/rc.db"}) {
        SCOPED_TRACE(file);
        dialogs.clear();
        const QString path = suite->path(QString::fromUtf8(file));
        sys::ReadOnlyFile readOnly(path);
        Tdm module;
        module.setWindows(&windows);
        EXPECT_FALSE(module.DataModuleCreate(suite->path(QStringLiteral("Ostrela"))));
        ASSERT_EQ(dialogs.texts().size(), 1) << dialogs.texts().join('\n').toStdString();
        EXPECT_EQ(dialogs.count(sys::ScriptedDialogs::Call::Error), 1);
        EXPECT_TRUE(dialogs.lastText().contains("Fisierul '" + path + "' nu poate fi scris (este numai pentru citire)"))
            << dialogs.lastText().toStdString();
        EXPECT_FALSE(module.adoClienti.active());
        EXPECT_TRUE(readOnly.unchanged()) << readOnly.neighbours().join(' ').toStdString();
    }
}

// A database with a damaged page: one error at start naming it in Romanian, with what to
// do, and the lists closed, so that no payment is stored on a cash book it cannot write.
TEST_F(DataModule, ADamagedDatabaseIsRefusedAtStartInRomanian)
{
    seed.close();
    for (const char* file : {"Belmisk/db/produse.db", "Kestova/db/baza.db", "Dum_Trel/db/rc.db"}) {
        SCOPED_TRACE(file);
        dialogs.clear();
        const QString path = suite->path(QString::fromUtf8(file));
        ASSERT_TRUE(QFile::copy(path, path + ".bun"));
        ASSERT_TRUE(sys::DamagePage(path, 2));
        {
            Tdm module;
            module.setWindows(&windows);
            EXPECT_FALSE(module.DataModuleCreate(suite->path(QStringLiteral("Ostrela"))));
            ASSERT_EQ(dialogs.texts().size(), 1) << dialogs.texts().join('\n').toStdString();
            EXPECT_EQ(dialogs.count(sys::ScriptedDialogs::Call::Error), 1);
            EXPECT_TRUE(dialogs.lastText().contains("Fisierul bazei de date '" + path + "' este deteriorat"))
                << dialogs.lastText().toStdString();
            EXPECT_FALSE(dialogs.lastText().contains("malformed")) << dialogs.lastText().toStdString();
            EXPECT_FALSE(module.adoClienti.active());
        }
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_TRUE(QFile::rename(path + ".bun", path));
    }
}

TEST_F(DataModule, ChoosingASupplierShowsItsInvoicesWithTheOldestCurrent)
{
    const qint64 a = rows.exec(QStringLiteral("INSERT INTO dep_Furn (Denumire, Sold) VALUES ('Alfa', -10)"));
    const qint64 b = rows.exec(QStringLiteral("INSERT INTO dep_Furn (Denumire, Sold) VALUES ('Beta', 0)"));
    addInvoice(a, 100, QStringLiteral("2024-03-05 00:00:00"));
    const qint64 oldest = addInvoice(a, 250.5, QStringLiteral("2024-01-05 00:00:00"));
    addInvoice(a, 50, QStringLiteral("2024-02-05 00:00:00"));
    start();
    EXPECT_EQ(dm->CurrentSupplierId(), a); // largest debt first
    EXPECT_EQ(dm->CurrentInvoiceId(), oldest);
    EXPECT_EQ(windows.footer, QStringLiteral("400,50"));
    EXPECT_EQ(windows.panels[2], QStringLiteral("Alfa"));
    EXPECT_EQ(windows.panels[3], QStringLiteral("Facturi: 3"));

    // A supplier without invoices leaves the previous count in its panel.
    dm->adoClienti.next();
    EXPECT_EQ(dm->CurrentSupplierId(), b);
    EXPECT_EQ(dm->CurrentInvoiceId(), 0);
    EXPECT_EQ(windows.panels[3], QStringLiteral("Facturi: 3"));
}

// Statements a connection starts, counted while `action` runs.
int StatementsRun(db::Connection& c, const std::function<void()>& action)
{
    int n = 0;
    c.setTrace(
        SQLITE_TRACE_STMT,
        [](unsigned, void* count, void*, void* sql) {
            if (std::strncmp(static_cast<const char*>(sql), "--", 2) != 0) // a trigger's own lines
                ++*static_cast<int*>(count);
            return 0;
        },
        &n);
    action();
    c.setTrace(0, nullptr, nullptr);
    return n;
}

// The invoices' sum counts each amount as the list holds it (to its ten-thousandths), and
// choosing a supplier reads its invoices and the current invoice's payments once, however
// many invoices it has.
TEST_F(DataModule, ASuppliersInvoicesAreSummedAndItsOldestInvoicesPaymentsReadOnce)
{
    const qint64 a = rows.exec(QStringLiteral("INSERT INTO dep_Furn (Denumire, Sold) VALUES ('Alfa', -10)"));
    const qint64 b = rows.exec(QStringLiteral("INSERT INTO dep_Furn (Denumire, Sold) VALUES ('Beta', 0)"));
    // 200 amounts below a ten-thousandth count nothing (a sum of the raw values would be 0,01).
    for (int i = 0; i < 200; ++i)
        addInvoice(a, 0.00004, QStringLiteral("2024-02-01 00:00:00"));
    addInvoice(a, 1234567.8912, QStringLiteral("2024-02-01 00:00:00"));
    addInvoice(a, 0.1, QStringLiteral("2024-02-01 00:00:00"));
    const qint64 oldest = addInvoice(a, 0.2, QStringLiteral("2023-12-31 23:59:59"));
    const qint64 other = addInvoice(b, 5, QStringLiteral("2024-02-01 00:00:00"));
    rows.exec(QStringLiteral("INSERT INTO Achitari (id_factura, id_client, sumaplatita, nrdoc, data) VALUES "
                             "(?, ?, 0.05, 'OP 1', '2024-01-02 00:00:00'), (?, ?, 1, 'OP 2', '2024-03-02 00:00:00')"),
              {oldest, a, other, b});
    start();
    ASSERT_EQ(dm->CurrentSupplierId(), a);
    EXPECT_EQ(windows.footer, QStringLiteral("1.234.568,19"));
    EXPECT_EQ(dm->CurrentInvoiceId(), oldest);
    ASSERT_EQ(dm->adoPlatiIN.recordCount(), 1);
    EXPECT_EQ(dm->adoPlatiIN.fieldByName(QStringLiteral("nrdoc")).asString(), QStringLiteral("OP 1"));

    const int toB = StatementsRun(dm->CNCF, [&] { dm->adoClienti.next(); });
    EXPECT_EQ(dm->CurrentInvoiceId(), other);
    EXPECT_EQ(windows.footer, QStringLiteral("5,00"));
    EXPECT_EQ(dm->adoPlatiIN.fieldByName(QStringLiteral("nrdoc")).asString(), QStringLiteral("OP 2"));
    const int toA = StatementsRun(dm->CNCF, [&] { dm->adoClienti.prior(); });
    EXPECT_EQ(dm->CurrentInvoiceId(), oldest);
    EXPECT_EQ(windows.footer, QStringLiteral("1.234.568,19"));
    // The invoices, their sum, the payments: the same few statements for 203 invoices as for one.
    EXPECT_EQ(toA, toB);
    EXPECT_LE(toA, 3);
}

TEST_F(DataModule, BalanceButtonStoresTheBalanceAndReordersTheSuppliers)
{
    const qint64 a = rows.exec(QStringLiteral("INSERT INTO dep_Furn (Denumire, Sold) VALUES ('Alfa', 0)"));
    const qint64 b = rows.exec(QStringLiteral("INSERT INTO dep_Furn (Denumire, Sold) VALUES ('Beta', 5)"));
    const qint64 invoice = addInvoice(b, 1000, QStringLiteral("2024-03-05 00:00:00"));
    rows.exec(QStringLiteral("INSERT INTO Achitari (id_factura, id_client, "
                        "sumaplatita, nrdoc) VALUES (?, ?, 300, '1')"),
         {invoice, b});
    start();
    dm->adoClienti.locate(QStringLiteral("codf"), {b});
    dm->btSoldClick();
    EXPECT_DOUBLE_EQ(rows.scalar(QStringLiteral("SELECT Sold FROM dep_Furn WHERE CODF = ?"), {b}).toDouble(), -700);
    EXPECT_EQ(dm->CurrentSupplierId(), b);
    EXPECT_EQ(dm->CurrentInvoiceId(), invoice);
    dm->adoClienti.first();
    EXPECT_EQ(dm->CurrentSupplierId(), b); // now the largest debt
    (void)a;
}

TEST_F(DataModule, RefusalsLeaveTheRowsAsTheyWere)
{
    const qint64 a = rows.exec(QStringLiteral("INSERT INTO dep_Furn (Denumire) VALUES ('Alfa')"));
    addInvoice(a, 100, QStringLiteral("2024-03-05 00:00:00"), 1);
    start();
    dm->adoClienti.deleteRecord();
    EXPECT_EQ(rows.scalar(QStringLiteral("SELECT count(*) FROM dep_Furn")).toInt(), 1);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Acest client are inregistrate facturi. Nu il puteti sterge"));

    bool dialogShown = false;
    dm->showPaymentDialog = [&] { dialogShown = true; };
    dm->adoPlatiIN.insert();
    EXPECT_FALSE(dialogShown);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Nu aveti selectata o factura sau e bifata ca achitata"));
    EXPECT_EQ(rows.scalar(QStringLiteral("SELECT count(*) FROM Achitari")).toInt(), 0);
    EXPECT_NE(dm->adoPlatiIN.state(), db::DataSetState::Insert);

    // The settings row of the invoicing program is never added to.
    dm->adoSetari.insert();
    EXPECT_NE(dm->adoSetari.state(), db::DataSetState::Insert);
}

// A supplier goes from the list only when nothing names it: a product of the stock program
// keeps it as an invoice does.
TEST_F(DataModule, SupplierListDeletesOnlyAFreeSupplier)
{
    const qint64 used = rows.exec(QStringLiteral("INSERT INTO dep_Furn (Denumire, Sold) VALUES ('Alfa', -1)"));
    const qint64 free = rows.exec(QStringLiteral("INSERT INTO dep_Furn (Denumire, Sold) VALUES ('Beta', 0)"));
    rows.exec(QStringLiteral("INSERT INTO dep_Mat (CODF) VALUES (?)"), {used});
    start();
    ASSERT_EQ(dm->CurrentSupplierId(), used);
    dm->adoClienti.deleteRecord();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Acest furnizor nu poate fi sters: il folosesc 1 produs."));
    dm->adoClienti.locate(QStringLiteral("codf"), {free});
    dm->adoClienti.deleteRecord();
    EXPECT_EQ(rows.scalar(QStringLiteral("SELECT group_concat(CODF) FROM dep_Furn")).toLongLong(), used);
    EXPECT_EQ(dm->adoClienti.recordCount(), 1);
    EXPECT_EQ(windows.panels[0], QStringLiteral("Clienti: 1"));
}

} // namespace
} // namespace incoming
