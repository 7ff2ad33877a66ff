#include "report_fixtures.h"

#include "platform/reports/report_error.h"

#include <gtest/gtest.h>

using namespace reports;
using namespace reports::testing;

TEST(ReportEngine, ListsRowsWithTitleHeaderAndSummary)
{
    Report r;
    r.setLayout(Xml(R"(
      <band kind='title' name='Title' height='10'><text name='T' width='80' height='5'>Lista clienti</text></band>
      <band kind='pageHeader' name='PH' height='5'><text name='H' width='80' height='5'>Nume</text></band>
      <band kind='masterData' name='Data' height='5' dataset='adoClienti'>
        <text name='N' width='40' height='5'>[Line]. [adoClienti."Nume"]</text>
        <text name='S' left='40' width='40' height='5' format='0.00' align='right'>[dm.adoClienti.Sold]</text>
      </band>
      <band kind='summary' name='Sum' height='5'><text name='Tot' width='80' height='5'>Total [SUM(adoClienti."Sold")] lei</text></band>)"));
    r.bindSource("adoClienti", Rows({"Nume", "Sold"}, {{"Ana", 10.5}, {"Bogdan", 2}}));
    const PreparedReport& p = Prepared(r);
    EXPECT_EQ(Texts(p).toStdString(), "page 1\nT Lista clienti\nH Nume\nN 1. Ana\nS 10,50\nN 2. Bogdan\nS 2,00\nTot Total 12,5 lei\n");
    EXPECT_EQ(p.dump().section('\n', 3, 3).toStdString(), "  text N 10.0,25.0 40.0x5.0 \"1. Ana\"");
}

namespace {

std::vector<QVariantList> Numbered(int n)
{
    std::vector<QVariantList> rows;
    for (int i = 1; i <= n; ++i)
        rows.push_back({i, qint64(i * 10)});
    return rows;
}

} // namespace

// Page footers count and sum the rows of their own page; TotalPages needs the second pass.
TEST(ReportEngine, PageFooterSumsAndCountsEachPage)
{
    Report r;
    r.setLayout(Xml(R"(
      <band kind='pageHeader' name='PH' height='5'><text name='H' width='80' height='5'>Pagina [Page] din [TotalPages]</text></band>
      <band kind='masterData' name='Rows' height='5' dataset='ds'><text name='R' width='80' height='5'>[ds."Nr"]</text></band>
      <band kind='pageFooter' name='PF' height='5'>
        <text name='F' width='80' height='5'>[COUNT()] randuri, [SUM(ds."Val", Rows)] lei, pagina [Page]/[PagesCount]</text>
      </band>)"));
    r.bindSource("ds", Rows({"Nr", "Val"}, Numbered(30)));
    const PreparedReport& p = Prepared(r);
    ASSERT_EQ(p.pageCount(), 3); // 14 rows fit between header and footer
    const QString t = Texts(p);
    EXPECT_TRUE(t.contains("H Pagina 1 din 3\nR 1\n"));
    EXPECT_TRUE(t.contains("R 14\nF 14 randuri, 1050 lei, pagina 1/3\npage 2\nH Pagina 2 din 3\nR 15\n"));
    EXPECT_TRUE(t.contains("R 28\nF 14 randuri, 3010 lei, pagina 2/3\n"));
    EXPECT_TRUE(t.endsWith("R 30\nF 2 randuri, 590 lei, pagina 3/3\n"));
    // The footer sits at the bottom of every page, also on the short last page.
    EXPECT_TRUE(p.dump().contains("text F 10.0,85.0 80.0x5.0 \"2 randuri"));
}

// Groups: header and footer per group value, footer sums of the group, footer fields
// still showing the group's last row, and a new page for every group after the first.
TEST(ReportEngine, GroupsStartPagesAndSumPerGroup)
{
    const QString layout = R"(
      <band kind='groupHeader' name='GH' height='5' condition='ds."Mag"' new-page='%1'><text name='GH' width='80' height='5'>Magazia [ds."Mag"]</text></band>
      <band kind='masterData' name='Rows' height='5' dataset='ds'><text name='R' width='80' height='5'>[ds."Prod"] [ds."Cant"]</text></band>
      <band kind='groupFooter' name='GF' height='5'><text name='GF' width='80' height='5'>Total [ds."Mag"]: [SUM(ds."Cant")] ([COUNT()])</text></band>
      <band kind='summary' name='S' height='5'><text name='S' width='80' height='5'>General: [SUM(ds."Cant")]</text></band>)";
    const auto data = [] {
        return Rows({"Mag", "Prod", "Cant"}, {{"A", "mere", 2}, {"A", "pere", 3}, {"B", "prune", 5}, {"C", "nuci", 1}, {"C", "alune", 4}});
    };
    struct Case {
        bool newPage;
        const char* texts;
    } cases[] = {
        {false, "page 1\nGH Magazia A\nR mere 2\nR pere 3\nGF Total A: 5 (2)\nGH Magazia B\nR prune 5\nGF Total B: 5 (1)\n"
                "GH Magazia C\nR nuci 1\nR alune 4\nGF Total C: 5 (2)\nS General: 15\n"},
        {true, "page 1\nGH Magazia A\nR mere 2\nR pere 3\nGF Total A: 5 (2)\npage 2\nGH Magazia B\nR prune 5\nGF Total B: 5 (1)\n"
               "page 3\nGH Magazia C\nR nuci 1\nR alune 4\nGF Total C: 5 (2)\nS General: 15\n"},
    };
    for (const Case& c : cases) {
        Report r;
        r.setLayout(Xml(layout.arg(c.newPage ? "true" : "false")));
        r.bindSource("ds", data());
        EXPECT_EQ(Texts(Prepared(r)).toStdString(), c.texts) << "new-page " << c.newPage;
    }
}

// A memo longer than the room left on the page continues at the top of the next page;
// what follows the band comes after its last line.
TEST(ReportEngine, StretchedMemoSplitsAcrossPages)
{
    QStringList memo;
    for (int i = 1; i <= 40; ++i)
        memo << QStringLiteral("rand %1").arg(i);
    Report r;
    r.setLayout(Xml(R"(
      <band kind='title' name='T' height='60'><text name='T' width='80' height='5'>Titlu</text></band>
      <band kind='masterData' name='M' height='6' dataset='ds' stretch='true'>
        <text name='Nr' width='10' height='5'>[ds."Nr"]</text>
        <text name='Memo' left='10' width='70' height='5' stretch='true'>[ds."Text"]</text>
      </band>
      <band kind='summary' name='S' height='5'><text name='S' width='80' height='5'>Sfarsit</text></band>)"));
    // Carriage returns in data break lines, whatever the line-break convention.
    r.bindSource("ds", Rows({"Nr", "Text"}, {{1, memo.join('\r')}}));
    const PreparedReport& p = Prepared(r);
    ASSERT_GE(p.pageCount(), 2);
    QStringList all;
    double lastBottom = 0;
    for (int i = 0; i < p.pageCount(); ++i)
        for (const PreparedItem& it : p.pages[size_t(i)].items) {
            if (it.name == "Memo") {
                all << it.lines;
                EXPECT_LE(it.rect.bottom(), 90.0 + 1e-6) << "memo part runs off page " << i + 1;
                lastBottom = it.rect.bottom();
            }
            if (it.name == "S") {
                EXPECT_EQ(i, p.pageCount() - 1);
                EXPECT_NEAR(it.rect.top(), lastBottom, 1e-6);
            }
        }
    EXPECT_EQ(all, memo); // every line once, in order
    // The first part fills the page below the title; the rest starts at the top margin.
    const auto& first = p.pages[0].items;
    EXPECT_NEAR(first[1].rect.top(), 70.0, 1e-6);
    EXPECT_NEAR(p.pages[1].items[0].rect.top(), 10.0, 1e-6);
}

// An empty dataset prints no rows and no group bands, but the title, the summary and
// the page bands are there, with zero sums.
TEST(ReportEngine, EmptyDatasetStillPrintsTitleAndSummary)
{
    Report r;
    r.setLayout(Xml(R"(
      <band kind='title' name='T' height='5'><text name='T' width='80' height='5'>Fisa de magazie</text></band>
      <band kind='groupHeader' name='GH' height='5' condition='ds."G"'><text name='GH' width='80' height='5'>[ds."G"]</text></band>
      <band kind='masterData' name='M' height='5' dataset='ds'><text name='R' width='80' height='5'>[ds."V"]</text></band>
      <band kind='groupFooter' name='GF' height='5'><text name='GF' width='80' height='5'>[SUM(ds."V")]</text></band>
      <band kind='summary' name='S' height='5'><text name='S' width='80' height='5'>Total [SUM(ds."V")] / [COUNT(M)] randuri</text></band>
      <band kind='pageFooter' name='PF' height='5'><text name='PF' width='80' height='5'>Pagina [Page] din [TotalPages]</text></band>)"));
    r.bindSource("ds", Rows({"G", "V"}, {}));
    EXPECT_EQ(Texts(Prepared(r)).toStdString(), "page 1\nT Fisa de magazie\nS Total 0 / 0 randuri\nPF Pagina 1 din 1\n");
}

// Band callbacks run before the band's objects are evaluated, so a variable they set is
// printed on the same row (line numbering of the vouchers).
TEST(ReportEngine, CallbacksNumberRowsThroughAVariable)
{
    Report r;
    r.setLayout(Xml(R"(
      <variables><variable name='nrcrt' value='0'/></variables>
      <band kind='pageHeader' name='PH' height='5'><text name='prMemoObj8' width='80' height='5'>Bon</text></band>
      <band kind='masterData' name='prHDetailBand1' height='5' dataset='ds'><text name='R' width='80' height='5'>[nrcrt]. [ds."Den"]</text></band>)"));
    r.bindSource("ds", Rows({"Den"}, {{"a"}, {"b"}, {"c"}}));
    int counter = 99;
    r.onObjectGenerate("PRMEMOOBJ8", [&] { counter = 0; });
    r.onBandGenerate("prHDetailBand1", [&] { r.setVariable("NrCrt", QString::number(++counter)); });
    EXPECT_EQ(Texts(Prepared(r)).toStdString(), "page 1\nprMemoObj8 Bon\nR 1. a\nR 2. b\nR 3. c\n");
    // A second prepare numbers from 1 again.
    EXPECT_EQ(Texts(Prepared(r)).toStdString(), "page 1\nprMemoObj8 Bon\nR 1. a\nR 2. b\nR 3. c\n");
}

// Text-kind templates (dot-matrix printers) place objects in character cells and break
// lines by character count.
TEST(ReportEngine, TextKindPlacesObjectsInCharacterCells)
{
    const auto t = ParseTemplate(R"(<report kind='text'>
        <page width='210' height='297' margin-left='0' margin-top='0' margin-right='0' margin-bottom='0' columns='70' rows='66'/>
        <band kind='masterData' name='M' height='1' dataset='ds' stretch='true'>
          <text name='Nr' width='4' height='1' align='right'>[Line]</text>
          <text name='Den' left='5' width='10' height='1' stretch='true'>[ds."Den"]</text>
        </band></report>)",
                                 "factA4.prt");
    Report r;
    r.setLayout(t);
    r.bindSource("ds", Rows({"Den"}, {{"Servicii de curatenie"}, {"Cafea"}}));
    EXPECT_EQ(Prepared(r).dump().toStdString(),
              "page 1\n"
              "  text Nr 0.0,0.0 12.0x13.5 \"1\"\n" // the row's cells grow together
              "  text Den 15.0,0.0 30.0x13.5 \"Servicii|de|curatenie\"\n"
              "  text Nr 0.0,13.5 12.0x4.5 \"2\"\n"
              "  text Den 15.0,13.5 30.0x4.5 \"Cafea\"\n");
}

// A group header that would be the last thing on a page moves to the next page with its
// first row; a table row whose memo grows keeps its other cells as tall as the memo.
TEST(ReportEngine, GroupHeaderKeepsWithItsFirstRowAndRowsKeepOneHeight)
{
    Report r;
    r.setLayout(Xml(R"(
      <band kind='groupHeader' name='GH' height='5' condition='ds."G"'><text name='GH' width='80' height='5'>[ds."G"]</text></band>
      <band kind='masterData' name='M' height='5' dataset='ds'>
        <text name='Nr' width='10' height='5' border='all'>[Line]</text>
        <text name='Memo' left='10' width='70' height='5' stretch='true' border='all'>[ds."T"]</text>
      </band>)"));
    std::vector<QVariantList> rows;
    for (int i = 0; i < 14; ++i)
        rows.push_back({"A", i == 0 ? "unu\rdoi" : "x"});
    rows.push_back({"B", "y"});
    r.bindSource("ds", Rows({"G", "T"}, rows));
    const PreparedReport& p = Prepared(r);
    // Page 1: header A (5) + a two-line row + 13 rows of 5 mm = 75.x mm; header B does not fit with its row.
    ASSERT_EQ(p.pageCount(), 2);
    EXPECT_TRUE(Texts(p).endsWith("page 2\nGH B\nNr 15\nMemo y\n")) << Texts(p).toStdString();
    const PreparedItem& nr1 = p.pages[0].items[1];
    const PreparedItem& memo1 = p.pages[0].items[2];
    EXPECT_EQ(nr1.name, "Nr");
    EXPECT_GT(memo1.rect.height(), 5.0);
    EXPECT_DOUBLE_EQ(nr1.rect.height(), memo1.rect.height());
}
