/*
 * Starts the real program on a suite folder with its main window shown. SetUp opens direct
 * connections to baza.db and rc.db, calls the virtual seed() to write the firm, and only then
 * creates IncomingStartup, so the program reads the seeded rows when it starts. A subclass
 * overrides seed() to start from another firm. frm and dm point into program and become invalid
 * when it is reset. The grid helpers locate cells through model indexes and click them through the
 * viewport, as a mouse would.
 */
#pragma once
// The incoming-invoices program as it starts in a suite folder, with its main window shown:
// the fixture of the tests that drive its windows through real input. The firm:
//   categories 1 "Marfa", 2 "Utilitati";
//   Alfa  (Sold -1000): invoice A 17 of 01.03.2024, 1000.00, Marfa, unpaid;
//                       invoice A 18 of 10.02.2024, 250.00, Utilitati, paid by an OP of 250.00;
//   Beta  (Sold -300):  invoice B 5 of 05.03.2024, 400.00, Utilitati, 100.00 paid by OP;
//   Gama  (Sold 0):     nothing.
#include "incoming/data/data_module.h"
#include "incoming/shell/main_window.h"
#include "incoming/shell/startup.h"
#include "ledgers/cash/testing/cash_fixture.h"
#include "platform/db/connection.h"
#include "platform/testing/test_dialogs.h"
#include "platform/testing/test_suite_fixture.h"
#include "platform/testing/test_windows.h"
#include "platform/widgets/db_grid.h"

#include <QCheckBox>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace incoming::testing {

class IncomingProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        suite = std::make_unique<sys::TestSuiteFolder>(sys::TestSuiteFolder::SuiteDatabases(SUITE_SOURCE_DIR));
        baza.open(suite->path(QStringLiteral("Kestova/db/baza.db")));
        rc.open(suite->path(QStringLiteral("Dum_Trel/db/rc.db")));
        seed();
        program = std::make_unique<IncomingStartup>(suite->path(QStringLiteral("Ostrela")));
        frm = &program->mainWindow();
        dm = &program->dataModule();
        frm->show();
        // Clicks computed from cell geometry need a laid-out, exposed window; if it never appears,
        // the test stops here.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frm));
    }
    // Resetting program destroys the window and the data module, after which frm and dm dangle.
    void TearDown() override { program.reset(); }

    virtual void seed()
    {
        rows.exec(QStringLiteral("INSERT INTO CatFactIn (CategorieFacturi) VALUES ('Marfa'), ('Utilitati')"));
        // The balances are written directly, not derived from the invoices. They match them: Alfa
        // -1000 is its unpaid A 17 (A 18 is paid in full), and Beta -300 is 400 minus the 100
        // paid.
        alfa = addSupplier("Alfa", -1000);
        beta = addSupplier("Beta", -300);
        gama = addSupplier("Gama", 0);
        a17 = addInvoice(alfa, 17, "A", "2024-03-01", 1000, 1);
        // The trailing 1 marks A 18 paid; the next line records the 250 OP payment that covers it.
        a18 = addInvoice(alfa, 18, "A", "2024-02-10", 250, 2, 1);
        addPayment(a18, 250, "OP", "2024-02-15");
        b5 = addInvoice(beta, 5, "B", "2024-03-05", 400, 2);
        addPayment(b5, 100, "OP", "2024-03-06");
    }

    qint64 addSupplier(const char* name, double sold)
    {
        return rows.exec(QStringLiteral("INSERT INTO dep_Furn (Denumire, Sold) VALUES (?, ?)"),
                         {QString::fromUtf8(name), sold});
    }
    qint64 addInvoice(qint64 supplier, int nf, const char* series, const char* day, double total, int category,
                      int paid = 0)
    {
        // Data and DataScad receive the same day, so each seeded invoice falls due on its own
        // date.
        return rows.exec(QStringLiteral("INSERT INTO FacturiIntrate (id_cump, NF, SerieFact, Data, DataScad, "
                                        "SumaTotala, Bifat, tipFact) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                         {supplier, nf, QString::fromUtf8(series), QString::fromUtf8(day) + " 00:00:00",
                          QString::fromUtf8(day) + " 00:00:00", total, paid, category});
    }
    qint64 addPayment(qint64 invoice, double amount, const char* type, const char* day)
    {
        return rows.exec(QStringLiteral("INSERT INTO Achitari (id_factura, id_client, sumaplatita, data, modplata, "
                                        "nrdoc) SELECT id, id_cump, ?, ?, ?, '7' FROM FacturiIntrate WHERE id = ?"),
                         {amount, QString::fromUtf8(day) + " 00:00:00", QString::fromUtf8(type), invoice});
    }
    double sold(qint64 supplier)
    {
        return rows.scalar(QStringLiteral("SELECT Sold FROM dep_Furn WHERE CODF = ?"), {supplier}).toDouble();
    }
    int bifat(qint64 invoice)
    {
        return rows.scalar(QStringLiteral("SELECT Bifat FROM FacturiIntrate WHERE id = ?"), {invoice}).toInt();
    }

    static QPoint cellOf(widgets::DBGrid* grid, int row, int column = 0)
    {
        return grid->visualRect(grid->model()->index(row, column)).center();
    }
    static void clickRow(widgets::DBGrid* grid, int row, int column = 0)
    {
        // The click goes to the viewport at the cell's centre, so the grid's own selection and
        // current-row handling runs.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellOf(grid, row, column));
    }
    static QStringList column(widgets::DBGrid* grid, const char* field)
    {
        QStringList texts;
        // Reads the display text of every model row, so the list reflects the grid's current sort
        // order.
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            texts << grid->cellText(r, QString::fromUtf8(field));
        return texts;
    }
    // From reading mode to "Modificare", as the user ticks it off.
    void allowChanges()
    {
        // The click lands at x = 8, over the check indicator, so the window's own toggle handler
        // runs. It is skipped when changes are already allowed, so a second call never switches
        // back to reading mode.
        if (frm->readingMode())
            QTest::mouseClick(frm->CheckBox1, Qt::LeftButton, {}, QPoint(8, frm->CheckBox1->height() / 2));
        ASSERT_FALSE(frm->readingMode());
    }

    sys::TestDialogs dialogs;
    sys::TestWindows modals;
    std::unique_ptr<sys::TestSuiteFolder> suite;
    db::Connection baza{QStringLiteral("seed")};
    db::Connection rc{QStringLiteral("seedRC")};
    cash::testing::CashRows rows{baza};    // plain statements on baza.db
    cash::testing::CashRows cashRows{rc}; // and on rc.db
    std::unique_ptr<IncomingStartup> program;
    TfrmMain* frm = nullptr;
    Tdm* dm = nullptr;
    // These stay 0 when an overriding seed() adds no rows.
    qint64 alfa = 0, beta = 0, gama = 0, a17 = 0, a18 = 0, b5 = 0;
};

} // namespace incoming::testing
