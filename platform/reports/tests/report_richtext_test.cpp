// Formatted text: stored HTML laid out in its object's frame, growing its band and
// continuing on the next page as a stretching text does.
#include "report_fixtures.h"

#include "platform/reports/rich_text.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace reports;
using namespace reports::testing;

namespace {

const char* kComment = "<p><b>Client fidel</b> din <i>Brașov</i>, plătește la timp; ȘȚĂÎÂ șțăîâ.</p>"
                       "<p>Al doilea paragraf, cu <b><i>text îngroșat și cursiv</i></b> și încă ceva.</p>";

ReportTemplate Comments(bool stretch)
{
    return Xml(QStringLiteral(R"(
      <band kind='masterData' name='M' height='6' dataset='ds'>
        <text name='N' width='20' height='6'>[ds."Nume"]</text>
        <richtext name='Obs' left='20' width='40' height='6' stretch='%1'>[ds."Obs"]</richtext>
      </band>)")
                   .arg(stretch ? "true" : "false"));
}

} // namespace

// A comment with bold, italic and Romanian letters grows its row: the next row starts
// under its last line, and the PDF holds its words in the regular, bold and italic faces.
TEST(ReportRichText, FormattedTextStretchesItsBand)
{
    QTemporaryDir dir;
    Report r;
    r.setLayout(Comments(true));
    r.bindSource("ds", Rows({"Nume", "Obs"}, {{"Ana", QString::fromUtf8(kComment)}, {"Dan", "scurt"}}));
    const PreparedReport& p = Prepared(r);
    ASSERT_EQ(p.pageCount(), 1);
    const auto& items = p.pages[0].items;
    ASSERT_EQ(items.size(), 4u);
    const PreparedItem& obs = items[1];
    ASSERT_EQ(obs.type, ObjectType::RichText);
    EXPECT_GT(obs.lines.size(), 3) << obs.lines.join('|').toStdString();
    const QString all = obs.lines.join(' ');
    for (const char* word : {"Client fidel", "Brașov", "plătește", "ȘȚĂÎÂ", "îngroșat"})
        EXPECT_TRUE(all.contains(QString::fromUtf8(word))) << word;
    EXPECT_GT(obs.rect.height(), 6 + 6);
    EXPECT_NEAR(items[2].rect.top(), obs.rect.bottom(), 1e-6) << "the next row starts under the comment";
    EXPECT_NEAR(items[3].rect.height(), 6, 1e-6) << "a short comment keeps its row's height";

    const QString pdf = dir.path() + "/clienti.pdf";
    r.exportPdf(pdf);
    const QString text = RunTool("pdftotext", {pdf, "-"}).simplified();
    for (const char* word : {"Client fidel", "Brașov", "plătește", "îngroșat", "scurt"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(word))) << word << "\n" << text.toStdString();
    const QString fonts = RunTool("pdffonts", {pdf});
    EXPECT_TRUE(fonts.contains("Bold")) << fonts.toStdString();
    EXPECT_TRUE(fonts.contains("Oblique")) << fonts.toStdString();
}

// Without stretching the text stays in its frame; a text longer than the page goes on
// over the next pages with every line printed once, in order.
TEST(ReportRichText, FixedFrameKeepsItsSizeAndLongTextSplitsBetweenLines)
{
    QString longText;
    for (int i = 1; i <= 60; ++i)
        longText += QStringLiteral("<p>Clauza <b>%1</b>: părțile convin asupra termenelor.</p>").arg(i);
    {
        Report r;
        r.setLayout(Comments(false));
        r.bindSource("ds", Rows({"Nume", "Obs"}, {{"Ana", longText}}));
        const PreparedReport& p = Prepared(r);
        ASSERT_EQ(p.pageCount(), 1);
        EXPECT_NEAR(p.pages[0].items[1].rect.height(), 6, 1e-6);
    }
    Report r;
    r.setLayout(Comments(true));
    r.bindSource("ds", Rows({"Nume", "Obs"}, {{"Ana", longText}}));
    const PreparedReport& p = Prepared(r);
    ASSERT_GT(p.pageCount(), 2);
    QStringList printed;
    for (const PreparedPage& page : p.pages)
        for (const PreparedItem& it : page.items)
            if (it.type == ObjectType::RichText) {
                printed << it.lines;
                EXPECT_LE(it.rect.bottom(), p.page.pageHeight() - p.page.marginBottom + 1e-6);
            }
    QStringList expected;
    const auto& layout = *p.pages[0].items[1].richText;
    for (const RichTextLine& l : layout.lines())
        expected << l.text;
    EXPECT_EQ(printed, expected);
    EXPECT_TRUE(printed.join(' ').contains("Clauza 60:"));
}

// Plain text put into a rich text prints as typed: its "<" and "&" are letters and its
// line breaks stay; a value that is HTML is formatted.
TEST(ReportRichText, PlainValuesPrintAsTyped)
{
    Report r;
    r.setLayout(Xml(R"(<band kind='masterData' name='M' height='6' dataset='ds'>
        <richtext name='Obs' width='80' height='6' stretch='true'>Nota: [ds."Obs"]</richtext></band>)"));
    r.bindSource("ds", Rows({"Obs"}, {{"A < B & C\nLinia 2"}, {"<b>gras</b>"}}));
    const PreparedReport& p = Prepared(r);
    ASSERT_EQ(p.pages[0].items.size(), 2u);
    EXPECT_EQ(p.pages[0].items[0].lines, QStringList({"Nota: A < B & C", "Linia 2"}));
    EXPECT_EQ(p.pages[0].items[1].lines, QStringList({"Nota: gras"}));
}
