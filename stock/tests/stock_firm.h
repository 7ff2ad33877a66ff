#pragma once
// A small stock firm for the stock program's tests: a suite folder with fresh
// databases, three warehouses (one without products), suppliers, products with
// receipts, vouchers and exits on invoice around the turn of March, two adjustment
// items, and the data module opened on it.
#include "fake_windows.h"
#include "platform/db/command.h"
#include "platform/db/connection.h"
#include "platform/testing/qt_printers.h"
#include "platform/testing/test_dialogs.h"
#include "platform/testing/test_suite_fixture.h"
#include "stock/data/data_module.h"

#include <gtest/gtest.h>
#include <memory>

namespace stock::testing {

// Warehouse 1 lists, by name: Adeziv (3), AJUSTARE (4), AJUSTARE 2 (5), cablu utp (2),
// Surub M6 (1, no movements). Warehouse 2 is empty; warehouse 3 holds Banda (6).
inline const char* kStockFirm = R"(
INSERT INTO CPS (cod, Denumire) VALUES (1, 'Magazie centrala'), (2, 'Depozit gol'), (3, 'Raft');
INSERT INTO dep_Furn (CODF, Denumire) VALUES (1, 'ALFA FURNIZOR'), (4, 'PATRU SRL'), (5, 'ZETA');
INSERT INTO dep_Mat (CODM, Denumire, COD, UM, CODF, CAPSP, pret, pretiesire) VALUES
  (1, 'Surub M6', 'S6', 'BUC', 1, 1, 0.5, 0.8),
  (2, 'cablu utp', 'C5', 'M', 5, 1, 2, 3),
  (3, 'Adeziv', 'AD', 'KG', 4, 1, 10, 12.5),
  (4, 'AJUSTARE', 'AJ', 'BUC', 1, 1, 0, 0),
  (5, 'AJUSTARE 2', 'AJ2', 'BUC', 1, 1, 0, 0),
  (6, 'Banda', 'B1', 'ROLA', 5, 3, 1, 1);
INSERT INTO NIR (id, nr, data, id_furn, id_magazie) VALUES (1, 1, '2024-03-01 00:00:00', 4, 1);
INSERT INTO TestProduse (id, id_Produs_in, ACT, NR_NBC, Data, id_nir, cod, Cantit_in, Cantit_out, Pret, PretTotal,
                         tva, cotatva, ValoarecuTVA, StocCant, StocValoric, DataExp) VALUES
  (1, 3, 'NIR', 1, '2024-03-01', 1, 'AD', 10, NULL, 10, 100, 19, 19, 119, 10, 100.125, '2030-01-31 00:00:00'),
  (2, 3, 'BC', 1, '2024-03-31 23:59:59', 1, 'AD', NULL, 2.5, 10, 25, 4.75, 19, 29.75, 7.5, 75.125, NULL),
  (3, 4, 'NIR', 2, '2024-03-10 00:00:00', 1, 'AJ', 1, NULL, 1000, 1000, 0, 0, 1000, 1, 1000, NULL),
  (4, 5, 'NIR', 3, '2024-03-15 00:00:00', 1, 'AJ2', 1, NULL, 50.5, 50.5, 0, 0, 50.5, 1, 50.5, NULL),
  (5, 2, 'NIR', 4, '2024-04-01 00:00:00', 1, 'C5', 1, NULL, 7, 7, 0, 0, 7, 1, 7, NULL),
  (6, 2, 'FF', 9, '2024-03-20 10:00:00', 1, 'C5', NULL, 1, 33, 33, 0, 0, 33, 0, 0, NULL),
  (7, 2, 'NIR', 5, '2024-02-29 23:59:59', 1, 'C5', 1, NULL, 3, 3, 0, 0, 3, 1, 3, NULL),
  (8, 4, 'NIR', 6, '2024-06-05 00:00:00', 1, 'AJ', 1, NULL, 5, 5, 0, 0, 5, 2, 1005, NULL);
INSERT INTO StareActuala (id, id_produs_in, keyin, idnir, cod, cantit_in, pret, prettotal) VALUES
  (1, 3, 1, 1, 'AD', 7.5, 10, 75);
INSERT INTO BC_TMP (codmat, cant_sc, cod, Denumire) VALUES (3, 1, 'AD', 'Adeziv');
)";

// The suite folder with the stock database holding `firm` (the invoicing database is
// fresh from its schema; the cash book's is not needed by the stock program).
class StockSuite {
public:
    explicit StockSuite(const char* firm = kStockFirm) : folder_(sys::TestSuiteFolder::SuiteDatabases(SUITE_SOURCE_DIR))
    {
        exec(QString::fromUtf8(firm));
    }
    QString exeFolder() const { return folder_.path(QStringLiteral("Kestova")); }
    QString path(const QString& relative) const { return folder_.path(relative); }

    void exec(const QString& sql) const
    {
        db::Connection c;
        c.open(bazaPath());
        c.executeScript(sql);
    }
    QVariant scalar(const QString& sql) const
    {
        db::Connection c;
        c.open(bazaPath());
        db::Command q(c, sql);
        return q.scalar();
    }
    int count(const QString& table) const
    {
        return scalar(QStringLiteral("select count(*) from ") + table).toInt();
    }
    QString bazaPath() const { return folder_.path(QStringLiteral("Kestova/db/baza.db")); }

private:
    sys::TestSuiteFolder folder_;
};

// The data module opened on the firm, reaching fake windows.
class StockDataModuleTest : public ::testing::Test {
protected:
    void SetUp() override { start(); }
    void start(const char* firm = kStockFirm)
    {
        suite = std::make_unique<StockSuite>(firm);
        dm = std::make_unique<Tdm>();
        dm->setWindows(&windows);
        ASSERT_TRUE(dm->DataModuleCreate(suite->exeFolder())) << dialogs.texts().join('\n').toStdString();
    }
    void goToWarehouse(int cod) { ASSERT_TRUE(dm->adoSort.locate(QStringLiteral("cod"), {cod})); }
    void goToProduct(int codm) { ASSERT_TRUE(dm->adoMat.locate(QStringLiteral("CodM"), {codm})); }
    QString value(db::DataSet& ds, const char* field) const
    {
        return ds.fieldByName(QString::fromUtf8(field)).asString();
    }

    sys::TestDialogs dialogs;
    FakeWindows windows;
    std::unique_ptr<StockSuite> suite;
    std::unique_ptr<Tdm> dm;
};

} // namespace stock::testing
