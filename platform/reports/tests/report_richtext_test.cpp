// Formatted text: stored HTML laid out in its object's frame, growing its band and
// continuing on the next page as a stretching text does.
#include "report_fixtures.h"

#include "platform/reports/rich_text.h"
#include "platform/testing/time_budget.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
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

namespace {

// A picture 4 mm wide and 40 mm tall at the reference resolution, as PNG bytes.
QByteArray TallPicture()
{
    QImage image(113, 1134, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

QString Words(const RichTextLayout& t)
{
    QStringList words;
    for (const RichTextLine& l : t.lines())
        words << QString(l.text).remove(QChar::ObjectReplacementCharacter); // a picture's place
    return words.join(' ');
}

} // namespace

// A picture given in the text itself (a data: address) is laid out; one named by a path or
// a URL is not read, not even a device that never ends.
TEST(ReportRichText, PicturesComeOnlyFromTheTextItself)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("inalt.png");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(TallPicture());
    }
    const FontSpec font;
    const RichTextLayout embedded("<p>sus</p><img src=\"data:image/png;base64," + QString::fromLatin1(TallPicture().toBase64()) + "\"><p>jos</p>", font, 80);
    EXPECT_GT(embedded.height(), 40) << "the picture in the text takes its place";
    for (const QString& src : {file, QUrl::fromLocalFile(file).toString(), QStringLiteral("inalt.png"), QStringLiteral("/dev/zero"),
                               QStringLiteral("file:///dev/zero"), QStringLiteral("http://127.0.0.1:9/x.png")}) {
        QElapsedTimer t;
        t.start();
        const RichTextLayout named("<p>sus</p><img src=\"" + src + "\" width=\"40\"><p style=\"background-image: url('" + src + "')\">jos</p>", font, 80);
        EXPECT_LT(named.height(), 20) << src.toStdString() << ": nothing read from it";
        EXPECT_FALSE(named.overLimit()) << src.toStdString();
        EXPECT_EQ(Words(named).simplified(), "sus jos") << src.toStdString();
        EXPECT_LT(t.elapsed(), sys::TimeBudgetMs(1000)) << src.toStdString();
    }
}

// Texts past a bound are laid out as plain text under a mark, in bounded time, keeping
// their words; texts within the bounds keep their formatting.
TEST(ReportRichText, TextsPastTheBoundsPrintAsPlainTextUnderAMark)
{
    const auto nested = [](const QString& open, const QString& close, int depth) {
        return open.repeated(depth) + "adanc" + close.repeated(depth);
    };
    const struct {
        const char* name;
        QString html;
        bool over;
    } cases[] = {
        {"tables three deep", nested("<table border=1><tr><td>", "</td></tr></table>", 3), false},
        {"tables 24 deep", nested("<table border=1><tr><td>", "</td></tr></table>", 24), true},
        {"tables 24 deep, never closed", "<table><tr><td>" + QString("<table><tr><td>x").repeated(23) + "adanc", true},
        {"4,000 nested blocks", nested("<div>", "</div>", 4000), true},
        {"4,000 bold marks never closed", "<p>" + QString("<b>").repeated(4000) + "adanc</p>", true},
        {"a list 6 deep", nested("<ul><li>", "</li></ul>", 6), false},
        {"a list 30 deep", nested("<ul><li>", "</li></ul>", 30), true},
        {"12,000 spans", "<p>" + QString("<span>a </span>").repeated(12000) + "adanc</p>", true},
        {"a text of 1.2 million characters", "<p>" + QString("adanc ").repeated(200000) + "</p>", true},
        {"a big style sheet", "<style>" + QString("p { color: red; } ").repeated(2000) + "</style><p>adanc</p>", true},
        {"a text taller than a hundred pages",
         "<p>adanc</p><img height=\"10000000\" src=\"data:image/png;base64," + QString::fromLatin1(TallPicture().toBase64()) + "\">", true},
        {"a picture a kilometre wide", "<p>adanc <img src=\"x.png\" width=\"100000000\" height=\"40\"></p>", true},
        {"a size written as 1e9", "<p style=\"margin-top: 1e9px\">adanc</p>", true},
        {"a style sheet with huge fonts", "<style>p { font-size: 90000pt }</style><p>adanc</p>", true},
        {"colours and ordinary sizes", "<p style=\"color: #123456; font-size: 14pt; margin: 6px\"><font color=\"#999999\">adanc</font></p>"
                                       "<table width=\"100%\" cellpadding=\"4\"><tr><td width=\"800\">x</td></tr></table>", false},
        {"10,000 paragraphs each with the largest margin", "adanc" + QString("<p style=\"margin-top: 9999pt\">x</p>").repeated(9990), true},
        {"20,000 paragraphs", "adanc" + QString("<p>x</p>").repeated(20000), true},
        {"a word of 40,000 letters", "<p>adanc " + QString("]").repeated(40000) + "</p>", true},
        {"a word of 1,500 letters in pieces", "<p>adanc " + QString("<b>x</b>").repeated(1500) + "</p>", false},
        {"lines of letters between line breaks", "<p>adanc<br>" + QString("abcdefghij<br>").repeated(3000) + "</p>", false},
        {"paragraphs never closed", "<p>unu<p>doi<p>trei" + QString("<p>x").repeated(200) + "<p>adanc", false},
    };
    const FontSpec font;
    for (const auto& c : cases) {
        QElapsedTimer t;
        t.start();
        const RichTextLayout layout(c.html, font, 100);
        EXPECT_LT(t.elapsed(), sys::TimeBudgetMs(3000)) << c.name;
        EXPECT_EQ(layout.overLimit(), c.over) << c.name;
        const QString words = Words(layout);
        EXPECT_TRUE(words.contains("adanc")) << c.name << ": " << words.left(200).toStdString();
        EXPECT_EQ(words.startsWith("[Text formatat tiparit ca text simplu"), c.over) << c.name << ": " << words.left(200).toStdString();
        if (c.over) {
            EXPECT_LT(layout.height(), 100 * 297) << c.name;
        }
    }
}

// The words of markup: tags dropped, breaks kept, entities read, style sheets left out.
TEST(ReportRichText, PlainWordsOfMarkup)
{
    const struct {
        const char* html;
        const char* plain;
    } cases[] = {
        {"<p>Unu &amp; doi</p><p>trei&nbsp;&lt;4&gt; &#351;&#x21B;</p>", "Unu & doi\ntrei <4> \u015f\u021b"},
        {"<style>p { color: red }</style><b title=\"a > b\">gras</b><br>nou<!-- <p>ascuns</p> -->", "gras\nnou"},
        {"<table><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></table>dupa", "ab\nc\ndupa"},
        {"1 < 2 si <b>gras", "1 < 2 si gras"},
        {"taiat <b title='x", "taiat"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RichTextPlain(QString::fromUtf8(c.html)).toStdString(), c.plain) << c.html;
}
