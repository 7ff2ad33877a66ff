// Reports prepared a step at a time: the first page when prepare() returns, the rest
// between the user's actions; "Pagina x din y" right once the count is known; the user's
// rows back between the steps; printing and export wait for the whole.
#include "report_fixtures.h"

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/reports/report_error.h"
#include "platform/reports/report_preview.h"
#include "platform/testing/test_dialogs.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace reports;
using namespace reports::testing;

namespace {

// Runs the event loop until `done` or two seconds (times ten under the sanitizers) pass.
template <typename Done>
bool SpinUntil(Done done)
{
    QDeadlineTimer deadline(20000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// "Pagina x din y" texts of every page, one per page.
QStringList PageCounts(const PreparedReport& p)
{
    QStringList out;
    for (const PreparedPage& page : p.pages)
        for (const PreparedItem& it : page.items)
            if (it.name == "P")
                out << it.lines.join('|');
    return out;
}

// A source whose row `failAt` cannot be read.
class FailingSource : public MemorySource {
public:
    FailingSource(int rows, int failAt) : MemorySource({"Id", "Nume", "Val"}, Make(rows)), failAt_(failAt) {}
    std::optional<QVariant> value(const QString& f) const override
    {
        if (currentRow() == failAt_)
            throw ReportError("randul nu se poate citi");
        return MemorySource::value(f);
    }

private:
    static std::vector<QVariantList> Make(int n)
    {
        std::vector<QVariantList> rows;
        for (int i = 1; i <= n; ++i)
            rows.push_back({i, QStringLiteral("Client %1").arg(i), i * 1.5});
        return rows;
    }
    int failAt_;
};

} // namespace

// prepare() makes the first page only; the whole report then has every page, each with
// the final page count, the same pages as when everything was made at once.
TEST(ReportPreparation, FirstPageFirstThenTheWholeWithItsPageCount)
{
    Report r;
    r.setLayout(ListLayout());
    r.bindSource("ds", Clients(250)); // 11 rows on the first page, 12 on the others: 21 pages
    r.prepare();
    const std::shared_ptr<Preparation> prep = r.preparation();
    EXPECT_EQ(prep->readyPages(), 1);
    EXPECT_TRUE(prep->isRunning());
    const PreparedReport& whole = r.prepared();
    EXPECT_TRUE(prep->isComplete());
    ASSERT_EQ(whole.pageCount(), 21);
    QStringList expected;
    for (int i = 1; i <= 21; ++i)
        expected << QStringLiteral("Pagina %1 din 21").arg(i);
    EXPECT_EQ(PageCounts(whole), expected);
    // Row 250 on the last page.
    EXPECT_TRUE(Texts(whole).endsWith("N Client șțăîâ 250\nV 308.625,00\nP Pagina 21 din 21\n")) << Texts(whole).right(200).toStdString();
}

// A text that names the page count among other values keeps those values when the count
// is put in: the branch the count chooses, the page's own sums and field values.
TEST(ReportPreparation, PageCountTextsKeepTheirOtherValues)
{
    Report r;
    r.setLayout(Xml(R"(
      <band kind='masterData' name='M' height='20' dataset='ds'><text name='N' width='80' height='20'>[ds."Nume"]</text></band>
      <band kind='pageFooter' name='PF' height='6'>
        <text name='P' width='80' height='6'>[Page]/[TotalPages] [IIF(Page = TotalPages, 'sfarsit', 'urmeaza ' + ds."Nume")] [FormatFloat('0.00', SUM(ds."Val"))]</text>
      </band>)"));
    // Three rows a page; a page's footer prints when the next row finds no room, on that row.
    r.bindSource("ds", Clients(7));
    EXPECT_EQ(PageCounts(Prepared(r)), QStringList({"1/3 urmeaza Client șțăîâ 4 7407,00", "2/3 urmeaza Client șțăîâ 7 18517,50",
                                                    "3/3 sfarsit 8641,50"}));
}

// Where the count may change the layout (a stretching text), the pages are counted first:
// the report is still right, and prepare() returns after the first page counted.
TEST(ReportPreparation, CountThatMayChangeTheLayoutIsCountedFirst)
{
    Report r;
    r.setLayout(Xml(R"(
      <band kind='masterData' name='M' height='6' dataset='ds'><text name='N' width='80' height='6'>[ds."Nume"]</text></band>
      <band kind='pageFooter' name='PF' height='12'><text name='P' width='80' height='6' stretch='true'>Pagina [Page] din [TotalPages]</text></band>)"));
    r.bindSource("ds", Clients(40));
    r.prepare();
    EXPECT_EQ(r.preparation()->readyPages(), 0) << "no page is shown before the count is known";
    EXPECT_EQ(PageCounts(r.prepared()), QStringList({"Pagina 1 din 4", "Pagina 2 din 4", "Pagina 3 din 4", "Pagina 4 din 4"}));
}

// With an event loop the rest is made in short steps; the pages come in order and the
// result is the same as made at once. An error on a later page stops it and is raised by
// what needs the whole report.
TEST(ReportPreparation, TheRestComesBetweenEventsAndAnErrorStopsIt)
{
    Report r;
    r.setLayout(ListLayout());
    r.bindSource("ds", Clients(30000)); // 2,500 pages: many steps of 20 ms
    r.prepare();
    std::shared_ptr<Preparation> prep = r.preparation();
    std::vector<int> seen{prep->readyPages()};
    QObject::connect(prep.get(), &Preparation::progressed, [&] { seen.push_back(prep->readyPages()); });
    ASSERT_TRUE(SpinUntil([&] { return !prep->isRunning(); }));
    EXPECT_TRUE(prep->isComplete());
    EXPECT_GT(seen.size(), 2u) << "several steps";
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    const QString stepped = r.prepared().dump();
    Report once;
    once.setLayout(ListLayout());
    once.bindSource("ds", Clients(30000));
    EXPECT_EQ(Prepared(once).dump(), stepped);

    Report failing;
    failing.setLayout(ListLayout());
    failing.bindSource("ds", std::make_shared<FailingSource>(3000, 2000));
    failing.prepare(); // the first page is fine
    prep = failing.preparation();
    ASSERT_TRUE(SpinUntil([&] { return !prep->isRunning(); }));
    EXPECT_FALSE(prep->isComplete());
    EXPECT_TRUE(prep->stopReason().contains("randul nu se poate citi")) << prep->stopReason().toStdString();
    EXPECT_THROW(failing.prepared(), ReportError);
}

// The preview shows the first page at once and the others as they come, the count
// growing; the export waits for the whole; closing it early stops the preparation, and
// the report is made again when asked for.
TEST(ReportPreparation, PreviewFollowsThePagesAndExportWaitsForTheWhole)
{
    sys::TestDialogs dialogs;
    Report r;
    r.setLayout(ListLayout());
    r.bindSource("ds", Clients(2000));
    r.prepare();
    {
        ReportPreview w(r.preparation());
        w.show();
        EXPECT_EQ(w.pageCount(), 1);
        EXPECT_TRUE(w.isPreparing());
        auto* count = w.findChildren<QLabel*>().value(0);
        for (QLabel* l : w.findChildren<QLabel*>())
            if (l->text().startsWith(" din"))
                count = l;
        EXPECT_EQ(count->text(), " din 1... ");
        ASSERT_TRUE(SpinUntil([&] { return w.pageCount() > 5; }));
        QTemporaryDir dir;
        w.exportPdfTo(dir.filePath("lista.pdf"));
        EXPECT_FALSE(w.isPreparing());
        EXPECT_EQ(w.pageCount(), 167);
        EXPECT_EQ(count->text(), " din 167 ");
        EXPECT_TRUE(RunTool("pdfinfo", {dir.filePath("lista.pdf")}).contains(QRegularExpression("Pages:\\s+167")));
        EXPECT_EQ(PageCounts(w.pages()).value(0), "Pagina 1 din 167");
    }
    Report big;
    big.setLayout(ListLayout());
    big.bindSource("ds", Clients(12000));
    big.prepare();
    {
        ReportPreview w(big.preparation());
        w.show();
        ASSERT_TRUE(SpinUntil([&] { return w.pageCount() > 3; }));
        ASSERT_TRUE(w.isPreparing());
    } // closed while pages are prepared
    EXPECT_TRUE(big.preparation()->isRunning()) << "made again for whoever asks";
    EXPECT_EQ(big.prepared().pageCount(), 1001);
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

// A click in another window (the program's own) finishes the report first, so that the
// program never acts on the rows while the report walks them; a click in the preview
// does not.
TEST(ReportPreparation, ActingInAnotherWindowFinishesTheReportFirst)
{
    Report r;
    r.setLayout(ListLayout());
    r.bindSource("ds", Clients(3000));
    r.prepare();
    ReportPreview w(r.preparation());
    w.show();
    QWidget program;
    auto* button = new QPushButton("Salveaza", &program);
    program.show();
    QTest::mouseClick(w.findChild<QWidget*>("pageView"), Qt::LeftButton);
    EXPECT_TRUE(w.isPreparing());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(w.isPreparing()) << "done before the click reached the button";
    EXPECT_TRUE(r.preparation()->isComplete());

    // A key that is a shortcut of the program's window reaches no widget as a key press.
    Report other;
    other.setLayout(ListLayout());
    other.bindSource("ds", Clients(3000));
    other.prepare();
    ReportPreview second(other.preparation());
    second.show();
    auto* save = new QAction("Salveaza", &program);
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    program.addAction(save);
    bool saved = false;
    int triggered = 0;
    QObject::connect(save, &QAction::triggered, [&] { ++triggered; saved = other.preparation()->isComplete(); });
    QApplication::setActiveWindow(&program); // at once: waiting would let the report finish
    button->setFocus();
    ASSERT_TRUE(other.preparation()->isRunning());
    QTest::keyClick(button, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(triggered, 1);
    EXPECT_TRUE(saved) << "the report was done when the shortcut ran";
}

namespace {

class ReportPreparationDataSet : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString path = tmp.path() + "/baza.db";
        sqlite3* h = nullptr;
        ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &h), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(h, "PRAGMA user_version = 0", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(h);
        cnc.open(path);
        cnc.executeScript("CREATE TABLE Clienti (Id INTEGER PRIMARY KEY, Nume TEXT, Val REAL);"
                          "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 3000) "
                          "INSERT INTO Clienti SELECT k, 'Client ' || k, k * 1.5 FROM n;",
                          "schema");
        clients.setSql("SELECT * FROM Clienti ORDER BY Id");
        clients.open();
        clients.setRecNo(7); // the user's row
        registry.add(clients);
        r.setLayout(Xml(R"(
          <band kind='masterData' name='M' height='6' dataset='ds'><text name='N' width='80' height='6'>[ds."Nume"]</text></band>
          <band kind='pageFooter' name='PF' height='6'><text name='P' width='80' height='6'>Pagina [Page] din [TotalPages]</text></band>)"));
        r.bindDataSet("ds", clients);
    }

    QTemporaryDir tmp;
    db::Connection cnc{"cncClienti"};
    db::DataSet clients{"Clienti", &cnc};
    db::DataSetRegistry registry;
    Report r;
};

} // namespace

// Between two steps the dataset is on the user's row; the report goes on from its own
// and puts the user's row back at the end.
TEST_F(ReportPreparationDataSet, TheUsersRowBetweenStepsAndAtTheEnd)
{
    r.prepare();
    std::shared_ptr<Preparation> prep = r.preparation();
    EXPECT_EQ(clients.recNo(), 7) << "after the first page";
    int wrong = 0;
    QObject::connect(prep.get(), &Preparation::progressed, [&] { wrong += clients.recNo() != 7; });
    ASSERT_TRUE(SpinUntil([&] { return !prep->isRunning(); }));
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(clients.recNo(), 7);
    const PreparedReport& p = r.prepared();
    ASSERT_EQ(p.pageCount(), 250); // 12 rows a page
    EXPECT_TRUE(Texts(p).endsWith("N Client 3000\nP Pagina 250 din 250\n")) << Texts(p).right(100).toStdString();
    EXPECT_EQ(Texts(p).count("N Client "), 3000);
}

// Rows read again (or edited, sorted, closed) before the report is done: it stops and says
// so rather than print rows from two different readings.
TEST_F(ReportPreparationDataSet, RowsChangedBeforeTheEndStopTheReport)
{
    r.prepare();
    std::shared_ptr<Preparation> prep = r.preparation();
    clients.requery();
    ASSERT_TRUE(SpinUntil([&] { return !prep->isRunning(); }));
    EXPECT_FALSE(prep->isComplete());
    EXPECT_TRUE(prep->stopReason().contains("s-au schimbat")) << prep->stopReason().toStdString();
    EXPECT_EQ(clients.recNo(), 7);
    try {
        r.prepared();
        ADD_FAILURE() << "the whole report is not there";
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.text().contains("s-au schimbat")) << e.what();
    }
}

namespace {

// What a generator did, kept by the test: the preparation deletes its generator once done.
struct GeneratorLog {
    long done = 0;
    std::vector<long> suspendedAt;
    bool abandoned = false;
    int stepsAfterAbandon = 0;
};

// A generator of `steps` steps that may stop only after every `every`-th, with a page
// every 1,000 steps.
class CountingGenerator : public PageGenerator {
public:
    CountingGenerator(GeneratorLog& log, long steps, int every) : log_(log), steps_(steps), every_(every) {}
    bool step() override
    {
        if (log_.abandoned)
            ++log_.stepsAfterAbandon;
        ++log_.done;
        if (log_.done % 1000 == 0)
            out_.pages.emplace_back();
        return log_.done < steps_;
    }
    bool canPause() const override { return log_.done % every_ == 0; }
    void suspend() override { log_.suspendedAt.push_back(log_.done); }
    bool resume() override { return true; }
    void abandon() override { log_.abandoned = true; }
    int readyPages() const override { return std::max(0, out_.pageCount() - 1); }
    PreparedReport& output() override { return out_; }
    void showPageCount(int, int) override {}
    void finishPageCounts() override {}

private:
    GeneratorLog& log_;
    long steps_;
    int every_;
    PreparedReport out_;
};

} // namespace

// The preparation stops for the user only where the generator can give the data back:
// after the first page (the second begun at step 2,000) it goes on to step 2,002, the
// next such place; between the slices that follow, at such places only.
TEST(ReportPreparation, PausesOnlyWhereTheDataCanBeGivenBack)
{
    GeneratorLog g;
    Preparation prep(std::make_unique<CountingGenerator>(g, 4'000'000, 7));
    prep.prepareFirstPage();
    EXPECT_EQ(g.suspendedAt, std::vector<long>{2002});
    prep.continueInBackground();
    ASSERT_TRUE(SpinUntil([&] { return !prep.isRunning(); }));
    EXPECT_TRUE(prep.isComplete());
    EXPECT_GT(g.suspendedAt.size(), 2u) << "several slices";
    for (long at : g.suspendedAt)
        EXPECT_EQ(at % 7, 0) << "stopped at step " << at;
}

// Closing the preview before the report is complete stops its preparation: nothing more is
// prepared for it, and the datasets walked are given back.
TEST(ReportPreparation, ClosingThePreviewHalfWayStopsThePreparation)
{
    GeneratorLog g;
    auto prep = std::make_shared<Preparation>(std::make_unique<CountingGenerator>(g, 400'000'000, 1));
    prep->prepareFirstPage();
    auto* w = new ReportPreview(prep);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    prep->continueInBackground();
    ASSERT_TRUE(SpinUntil([&] { return prep->readyPages() > 3; }));
    ASSERT_TRUE(prep->isRunning());
    QPointer<ReportPreview> open(w);
    w->close();
    ASSERT_TRUE(SpinUntil([&] { return open.isNull(); }));
    const long stepsAtClose = g.done;
    QDeadlineTimer pause(300);
    while (!pause.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(prep->wasCancelled());
    EXPECT_TRUE(g.abandoned);
    EXPECT_EQ(g.done, stepsAtClose) << "still prepared after the close";
    EXPECT_EQ(g.stepsAfterAbandon, 0);
}

namespace {

// Sheets and their operations: the report walks the sheets and, inside each, its operations
// (a detail dataset that follows its master as the data modules make it follow).
class MasterDetailPreparation : public ::testing::Test {
protected:
    static constexpr int Sheets = 2000;
    static constexpr int OperationsEach = 5;

    void SetUp() override
    {
        const QString path = tmp.path() + "/rc.db";
        sqlite3* h = nullptr;
        ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &h), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(h, "PRAGMA user_version = 0", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(h);
        cnc.open(path);
        cnc.executeScript(QStringLiteral(
                              "CREATE TABLE Fise (id INTEGER PRIMARY KEY, Nume TEXT);"
                              "CREATE TABLE Oper (id INTEGER PRIMARY KEY, idfisa INTEGER, nrcrt INTEGER);"
                              "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < %1) "
                              "INSERT INTO Fise SELECT k, 'Fisa ' || k FROM n;"
                              "WITH RECURSIVE n(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM n WHERE k < %2) "
                              "INSERT INTO Oper (idfisa, nrcrt) SELECT 1 + k / %3, 1 + k % %3 FROM n;"
                              "CREATE INDEX Oper_fisa ON Oper (idfisa, nrcrt);")
                              .arg(Sheets)
                              .arg(Sheets * OperationsEach - 1)
                              .arg(OperationsEach),
                          "schema");
        fise.setSql("SELECT * FROM Fise ORDER BY id");
        oper.setSql("SELECT * FROM Oper WHERE idfisa = :idf ORDER BY nrcrt");
        fise.afterScroll = [this](db::DataSet& f) {
            oper.close();
            oper.setParam("idf", f.fieldByName("id").value());
            oper.open();
        };
        fise.open();
        registry.add(fise);
        registry.add(oper);
    }

    QString layout() const
    {
        return R"(
          <band kind='masterData' name='F' height='5' dataset='Fise'><text name='F' width='80' height='5'>[Fise."Nume"]</text></band>
          <band kind='detailData' name='O' height='5' dataset='Oper'><text name='O' width='80' height='5'>[Fise."id"].[Oper."nrcrt"]</text></band>)";
    }

    QTemporaryDir tmp;
    db::Connection cnc{"cncRC"};
    db::DataSet fise{"Fise", &cnc};
    db::DataSet oper{"Oper", &cnc};
    db::DataSetRegistry registry;
};

} // namespace

// Between the slices the user has his sheet and its operations (the report never stops
// inside a sheet's operations, where giving the sheet back would move the operations
// under it); the report has every operation once, under its own sheet.
TEST_F(MasterDetailPreparation, NeverPausesInsideTheDetailRows)
{
    fise.setRecNo(7);
    Report r;
    r.setLayout(Xml(layout()));
    r.bindRegistry(registry);
    r.prepare();
    std::shared_ptr<Preparation> prep = r.preparation();
    int slices = 0, wrong = 0;
    auto check = [&] {
        ++slices;
        wrong += fise.recNo() != 7 || oper.fieldByName("idfisa").asInteger() != 7;
    };
    check();
    QObject::connect(prep.get(), &Preparation::progressed, check);
    ASSERT_TRUE(SpinUntil([&] { return !prep->isRunning(); }));
    EXPECT_TRUE(prep->isComplete()) << prep->stopReason().toStdString();
    EXPECT_GT(slices, 2) << "several slices";
    EXPECT_EQ(wrong, 0);
    const QString text = Texts(r.prepared());
    EXPECT_EQ(text.count("F Fisa "), Sheets);
    EXPECT_EQ(text.count("\nO "), Sheets * OperationsEach);
    for (int sheet : {1, 7, 999, Sheets})
        for (int op = 1; op <= OperationsEach; ++op)
            EXPECT_EQ(text.count(QStringLiteral("\nO %1.%2\n").arg(sheet).arg(op)), 1) << sheet << "." << op;
    EXPECT_EQ(fise.recNo(), 7);
}
