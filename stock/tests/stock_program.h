#pragma once
// The stock program as it starts, on the small stock firm, with its main window shown:
// the fixture of the tests that drive its windows through real input.
#include "stock_firm.h"

#include "platform/testing/test_windows.h"
#include "platform/widgets/db_grid.h"
#include "stock/shell/main_window.h"
#include "stock/shell/startup.h"

#include <QTest>

namespace stock::testing {

class StockProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        suite = std::make_unique<StockSuite>();
        program = std::make_unique<StockStartup>(suite->exeFolder());
        frm = &program->mainWindow();
        dm = &program->dataModule();
        frm->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frm));
    }
    void TearDown() override { program.reset(); }

    static QPoint cellOf(widgets::DBGrid* grid, int row, int column = 0)
    {
        return grid->visualRect(grid->model()->index(row, column)).center();
    }
    static void clickRow(widgets::DBGrid* grid, int row)
    {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellOf(grid, row));
    }

    sys::TestDialogs dialogs;
    sys::TestWindows modals;
    std::unique_ptr<StockSuite> suite;
    std::unique_ptr<StockStartup> program;
    TfrmStocuri* frm = nullptr;
    Tdm* dm = nullptr;
};

} // namespace stock::testing
