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
