// Templates are files users edit and copy between firms: loading and preparing any of them,
// however damaged, ends in bounded time with pages or a ReportError naming the file.
#include "report_fixtures.h"

#include "platform/reports/expression.h"
#include "platform/reports/report_error.h"
#include "platform/reports/rich_text.h"
#include "platform/testing/time_budget.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cstdio>
#include <gtest/gtest.h>

using namespace reports;
using namespace reports::testing;

namespace {

// Every field of every row is a number that changes with the row, so that sums, masks and
// comparisons of any template have something to work on.
class AnyFieldSource : public DataSource {
public:
    explicit AnyFieldSource(int rows) : rows_(rows) {}
    void first() override { row_ = 0; }
    void next() override { ++row_; }
    bool eof() const override { return row_ >= rows_; }
    QStringList fieldNames() const override { return {QStringLiteral("Valoare")}; }
    std::optional<QVariant> value(const QString& field) const override { return QVariant(12.5 * (row_ + 1) + field.size()); }

private:
    int rows_;
    int row_ = 0;
};

// The templates the programs ship: the seeds that damage starts from.
std::vector<QByteArray> ShippedTemplates()
{
    std::vector<QByteArray> out;
    QDirIterator it(QStringLiteral(SUITE_SOURCE_DIR "/invoicing/templates"), {"*.prt", "*.fr3"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly))
            out.push_back(f.readAll());
    }
    return out;
}

// Binds a source for every dataset name the file mentions ("ds." in expressions, band datasets).
void BindEveryName(Report& r, const QByteArray& bytes)
{
    static const QRegularExpression name(QStringLiteral(R"(([A-Za-z_]\w*)\s*\.\s*(?:"|&quot;|[A-Za-z_]))"));
    QStringList names;
    for (auto m = name.globalMatch(QString::fromUtf8(bytes)); m.hasNext();)
        names << m.next().captured(1);
    for (const Band& b : r.layout().bands)
        names << b.dataSet;
    names.removeDuplicates();
    for (const QString& n : names)
        if (!n.isEmpty())
            r.bindSource(n, std::make_shared<AnyFieldSource>(3));
}

void Write(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

// Loads and prepares a file: true when pages came out; a failure must be a ReportError
// naming the file.
bool LoadAndPrepare(const QString& path, const QByteArray& bytes, int* pages = nullptr)
{
    Write(path, bytes);
    Report r;
    try {
        r.load(path);
        BindEveryName(r, bytes);
        const PreparedReport& p = Prepared(r);
        if (pages)
            *pages = p.pageCount();
        return true;
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.text().contains(path)) << e.what();
        return false;
    }
}

// Damage of the kinds a hand edit, a cut copy or a hostile file brings: bytes changed,
// removed, repeated, pieces of the format and of expressions put anywhere. With
// `insideText`, the damage stays in the texts of objects and the XML stays whole, so that
// the broken expressions reach the engine.
QByteArray Damaged(QByteArray bytes, QRandomGenerator& rng, bool insideText)
{
    static const char* pieces[] = {
        "<", ">", "[", "]", "'", "\"", "&quot;", "&amp;", "&#x5B;", "(", ")", "+", " or ", " and ", "not ", "-", "/ 0",
        "SUM(", "COUNT(", "IIF(", "Copy(", "Trim(", "FormatFloat('", "FormatDateTime('", "1e308", "-1", "0", "99999999",
        "Page", "TotalPages", "Line", "\r\n", " ",
        "<band kind=\"masterData\" name=\"B\" height=\"0\" dataset=\"ds\" stretch=\"true\">", "</band>",
        "<band kind=\"groupHeader\" name=\"G\" height=\"300\" condition=\"Line\" new-page=\"true\">",
        "<text name=\"X\" width=\"0.1\" height=\"1\" stretch=\"true\">", "</text>", "<variable name=\"v\" value=\"v\"/>",
        "<!DOCTYPE report [<!ENTITY e \"[Page]\">]>", "&e;", "height=\"0\"", "height=\"5000\"", "width=\"1000000\"",
        "margin-top=\"140\"", "font-size=\"400\"", "kind=\"text\"",
    };
    const auto escaped = [](QByteArray b) {
        return b.replace('&', "&amp;").replace('<', "&lt;").replace('>', "&gt;");
    };
    const int kinds = int(std::size(pieces));
    for (int n = 1 + int(rng.bounded(insideText ? 5 : 3)); n > 0 && !bytes.isEmpty(); --n) {
        int at = int(rng.bounded(bytes.size()));
        int room = bytes.size() - at; // how far the damage may reach
        if (insideText) {
            at = bytes.indexOf("\">", at);
            if (at < 0)
                continue;
            at += 2;
            room = bytes.indexOf('<', at) - at;
            if (room <= 0)
                continue;
        }
        switch (rng.bounded(insideText ? 4 : 6)) {
        case 0: bytes.remove(at, 1 + int(rng.bounded(std::min(40, room)))); break;
        case 1: bytes.insert(at, insideText ? escaped(pieces[rng.bounded(kinds)]) : QByteArray(pieces[rng.bounded(kinds)])); break;
        case 2: { // a short stretch many times over: long chains, deep nesting, long words
            const QByteArray part = bytes.mid(at, std::min(room, 1 + int(rng.bounded(4))));
            bytes.insert(at, part.repeated(1 + int(rng.bounded(3000))));
            break;
        }
        case 3: { // a stretch of the file again elsewhere
            const QByteArray part = insideText ? bytes.mid(at, std::min(room, 1 + int(rng.bounded(60))))
                                               : bytes.mid(int(rng.bounded(bytes.size())), 1 + int(rng.bounded(300)));
            bytes.insert(at + int(rng.bounded(room)), part);
            break;
        }
        case 4: bytes[at] = char(rng.bounded(256)); break;
        default: bytes.truncate(at); break;
        }
    }
    return bytes;
}

// A random expression of the template language, whole or damaged.
QString RandomExpression(QRandomGenerator& rng, int depth)
{
    static const char* leaves[] = {"1", "2.5", "0", "'text'", "''", "'it''s'", "a", "b", "c", "Page", "Line", "Date",
                                   "ds.\"Valoare\"", "dm.ds.Pret", "nimic", "\"quoted\"", "True"};
    static const char* ops[] = {" + ", " - ", " * ", " / ", " div ", " mod ", " = ", " <> ", " < ", " >= ", " and ", " or "};
    switch (depth <= 0 ? 0 : rng.bounded(6)) {
    case 1: return "(" + RandomExpression(rng, depth - 1) + ")";
    case 2: return (rng.bounded(2) ? "not " : "-") + RandomExpression(rng, depth - 1);
    case 3: {
        static const char* calls[] = {"IIF(%1, %2, %3)", "FormatFloat('#,##0.00', %1)", "FormatDateTime('dd.mm.yyyy', %1)",
                                      "Trim(%1)", "Copy(%1, %2, %3)", "SUM(%1)", "COUNT()", "Foo(%1)"};
        QString call = calls[rng.bounded(8)];
        for (const char* slot : {"%1", "%2", "%3"})
            call.replace(slot, RandomExpression(rng, depth - 1));
        return call;
    }
    case 4:
    case 5: return RandomExpression(rng, depth - 1) + ops[rng.bounded(12)] + RandomExpression(rng, depth - 1);
    default: return leaves[rng.bounded(17)];
    }
}

// Formatted text of the shapes a pasted comment or a hostile value may take: elements
// nested deep or never closed, tables in tables, pictures named by paths, URLs and data,
// styles with extreme sizes, entities, comments, long words, a piece repeated many times.
QString RandomHtml(QRandomGenerator& rng, int depth, qsizetype& budget)
{
    static const char* words[] = {"Client", "fidel", "plătește", "ȘȚĂÎÂ", "șțăîâ", "&amp;", "&lt;b&gt;", "&#351;", "&#xFFFF;",
                                  "&nbsp;", "&bogus;", "a", "Lorem ipsum dolor sit amet", "<!-- nota -->", "<!--", "]]>", "<",
                                  "&", "\n", "\t", "cuvantfoartelungfarapauzecuvantfoartelungfarapauze"};
    static const char* styles[] = {"font-size: 1000000pt", "font-size: 0.001pt", "font-size: -5px", "margin-top: 1e9px",
                                   "line-height: 100000%", "letter-spacing: 5000px", "width: 1e9px", "color: #zzz",
                                   "font-family: Nimic", "background-image: url('/dev/zero')", "text-indent: 99999px",
                                   "white-space: pre", "font-weight: 900", "vertical-align: super", "float: right"};
    static const char* sources[] = {"/dev/zero", "file:///dev/zero", "/etc/passwd", "http://127.0.0.1:9/a.png", "poza.png",
                                    "data:image/png;base64,iVBORw0KGgo=", "data:,text", "data:image/png;base64,!!!!",
                                    "data:image/svg+xml,<svg/>", "qrc:/nimic.png", ""};
    static const char* tags[] = {"b", "i", "u", "span", "p", "div", "h1", "font", "blockquote", "pre", "sub", "a", "ul", "ol", "li", "center"};
    if (budget <= 0 || depth <= 0)
        return QString::fromUtf8(words[rng.bounded(int(std::size(words)))]);
    QString out;
    switch (rng.bounded(9)) {
    case 0:
    case 1: {
        const QString tag = tags[rng.bounded(int(std::size(tags)))];
        const QString attr = rng.bounded(3) ? QString() : QStringLiteral(" style=\"%1\"").arg(styles[rng.bounded(int(std::size(styles)))]);
        const QString inner = RandomHtml(rng, depth - 1, budget);
        out = "<" + tag + attr + ">" + inner + (rng.bounded(5) ? "</" + tag + ">" : QString());
        break;
    }
    case 2: { // a table, rows of cells, maybe tables inside
        out = rng.bounded(2) ? "<table border=\"1\" width=\"" + QString::number(rng.bounded(300)) + "%\">" : "<table>";
        for (int r = int(rng.bounded(4)); r >= 0; --r) {
            out += "<tr>";
            for (int c = int(rng.bounded(4)); c >= 0; --c) {
                out += rng.bounded(4) ? "<td>" : "<td colspan=\"1000\" rowspan=\"1000\">";
                out += RandomHtml(rng, depth - 1, budget);
                out += rng.bounded(4) ? "</td>" : "";
            }
            out += rng.bounded(4) ? "</tr>" : "";
        }
        out += rng.bounded(5) ? "</table>" : "";
        break;
    }
    case 3:
        out = QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%3\">")
                  .arg(sources[rng.bounded(int(std::size(sources)))])
                  .arg(rng.bounded(2) ? 40 : 100000000)
                  .arg(rng.bounded(2) ? 40 : 100000000);
        break;
    case 4: { // a piece many times over: deep nesting, long runs
        const QString piece = RandomHtml(rng, 1, budget).left(40);
        out = piece.repeated(1 + int(rng.bounded(std::max<qsizetype>(1, std::min<qsizetype>(5000, budget / (piece.size() + 1))))));
        break;
    }
    case 5:
    {
        const QString rule = rng.bounded(2) ? "p { font-size: 900pt } td { width: 1e9px } " : "* { margin: 10px }";
        out = "<style>" + rule.repeated(1 + int(rng.bounded(50)));
        out += rng.bounded(3) ? "</style>" : "";
    }
        break;
    case 6:
        out = "<br>" + RandomHtml(rng, depth - 1, budget) + "<hr>";
        break;
    default: {
        out = RandomHtml(rng, depth - 1, budget); // one call a statement: the same texts with any compiler
        const QString second = RandomHtml(rng, depth - 1, budget);
        out += " " + second;
        break;
    }
    }
    budget -= out.size();
    return out;
}

} // namespace

// Formatted text of any shape lays out in bounded time, as HTML or as plain text under the
// mark, and prints in a report's pages; nothing is read from a path or a URL.
TEST(ReportFuzz, RichTextOfAnyShapeLaysOutInBoundedTime)
{
    QRandomGenerator rng(20250427);
    const FontSpec font;
    qint64 slowest = 0;
    int overLimit = 0;
    QElapsedTimer all;
    all.start();
    for (int round = 0; round < 400; ++round) {
        qsizetype budget = 200000;
        const QString html = "<p>" + RandomHtml(rng, 1 + int(rng.bounded(30)), budget);
        QElapsedTimer t;
        t.start();
        const RichTextLayout layout(html, font, 1 + rng.bounded(190));
        overLimit += layout.overLimit();
        QImage page(200, 280, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        layout.draw(painter, QPointF(0, 0), 0, 280 / 4.0, 4, Qt::black);
        painter.end();
        const qint64 ms = t.elapsed();
        slowest = std::max(slowest, ms);
        EXPECT_LT(ms, sys::TimeBudgetMs(3000)) << "round " << round << ": " << html.left(300).toStdString();
        EXPECT_LE(layout.height(), 100 * 297 + 1) << "round " << round;
        if (round % 25 == 0) { // in a report, over pages
            Report r;
            r.setLayout(Xml("<band kind='masterData' name='M' height='6' dataset='ds'>"
                            "<richtext name='Obs' width='80' height='6' stretch='true'>[ds.\"Obs\"]</richtext></band>"));
            r.bindSource("ds", Rows({"Obs"}, {{html}}));
            EXPECT_GE(Prepared(r).pageCount(), 1);
            EXPECT_LT(t.elapsed(), sys::TimeBudgetMs(8000)) << "round " << round;
        }
        if (HasFailure())
            break;
    }
    EXPECT_GT(overLimit, 10) << "the bounds are met";
    EXPECT_LT(overLimit, 390) << "most texts lay out as HTML";
    std::printf("400 random formatted texts: %d past a bound; slowest %lld ms, all %lld ms\n", overLimit, (long long)slowest,
                (long long)all.elapsed());
}

// The shipped templates themselves prepare with any data; thousands of damaged copies load
// and prepare, or fail with the file's name; none crashes or hangs.
TEST(ReportFuzz, DamagedShippedTemplatesPrepareOrNameTheFile)
{
    const std::vector<QByteArray> seeds = ShippedTemplates();
    ASSERT_GE(seeds.size(), 10u);
    QTemporaryDir dir;
    const QString path = dir.path() + "/Facturi/sablon.fr3";
    QDir().mkpath(dir.path() + "/Facturi");
    for (const QByteArray& seed : seeds)
        EXPECT_TRUE(LoadAndPrepare(path, seed)) << seed.left(200).toStdString();

    QRandomGenerator rng(20250425);
    int prepared = 0;
    qint64 slowest = 0;
    QElapsedTimer all;
    all.start();
    for (int round = 0; round < 3000; ++round) {
        const QByteArray bytes = Damaged(seeds[rng.bounded(int(seeds.size()))], rng, round % 2 == 0);
        QElapsedTimer t;
        t.start();
        prepared += LoadAndPrepare(path, bytes);
        slowest = std::max(slowest, t.elapsed());
        if (HasFailure()) {
            ADD_FAILURE() << "round " << round;
            break;
        }
    }
    EXPECT_GT(prepared, 300);
    EXPECT_LT(slowest, 5000) << "ms for one file";
    std::printf("%d of 3000 damaged templates prepared; slowest %lld ms, all %lld ms\n", prepared, (long long)slowest,
                (long long)all.elapsed());
}

// Random expressions, whole or damaged, among variables that name each other: each gives a
// value or a ReportError, as a variable's value and inside an object's text.
TEST(ReportFuzz, RandomExpressionsGiveAValueOrAReportError)
{
    QRandomGenerator rng(20250426);
    int values = 0;
    for (int round = 0; round < 4000; ++round) {
        QString expr = RandomExpression(rng, int(rng.bounded(6)));
        if (round % 2) {
            static const char* pieces[] = {"(", ")", "[", "]", "'", "\"", ",", ".", "+", "not", "#", "1e400"};
            for (int n = 1 + int(rng.bounded(3)); n > 0 && !expr.isEmpty(); --n) {
                const int at = int(rng.bounded(expr.size()));
                if (rng.bounded(2))
                    expr.insert(at, pieces[rng.bounded(12)]);
                else
                    expr.remove(at, 1 + int(rng.bounded(4)));
            }
        }
        Report r;
        r.setLayout(Xml("<variables><variable name='a' value='1'/><variable name='b' value='a + a'/>"
                        "<variable name='c' value=\"'x' + b\"/><variable name='v' value=''/></variables>"
                        "<band kind='masterData' name='M' height='5' dataset='ds'><text name='T' width='50' height='5'>[v]</text></band>"),
                    QStringLiteral("expresii.prt"));
        r.bindSource("ds", std::make_shared<AnyFieldSource>(2));
        try {
            r.setVariableByPosition(3, expr);
            r.variableValue("v");
            r.prepare();
            ++values;
        } catch (const ReportError&) {
        }
        try {
            ParseTextWithExpressions("Total: [" + expr + "] lei [" + expr);
        } catch (const ReportError&) {
        }
    }
    EXPECT_GT(values, 500);
}

// What no real template holds, each stopped by its bound with a message naming the file.
TEST(ReportFuzz, HostileTemplatesStopAtTheirBounds)
{
    const auto variables = [](int n, auto valueOf) {
        QString v = "<variables>";
        for (int i = 0; i < n; ++i)
            v += QStringLiteral("<variable name='v%1' value=\"%2\"/>").arg(i).arg(valueOf(i));
        return v + "</variables>";
    };
    const auto printing = [](const QString& expr) {
        return "<band kind='title' name='T' height='5'><text name='X' width='50' height='5'>[" + expr + "]</text></band>";
    };
    const auto fontNamed = [](const QString& font) {
        return "<band kind='title' name='T' height='5'><text name='X' width='50' height='5' font='" + font +
               "'>x</text></band>";
    };
    const QString page = "<page width='100' height='100'/>";
    const QString lol = "<!DOCTYPE report [<!ENTITY a 'aaaaaaaaaa'><!ENTITY b '&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;'>"
                        "<!ENTITY c '&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;'>]>";
    const struct {
        const char* name;
        QString body;
        const char* error; // empty: prepares
    } cases[] = {
        {"a flat chain of 40,000 terms", page + printing("1" + QString("+1").repeated(39999)), "prea multi termeni"},
        {"a chain just within the bound", page + printing("1" + QString("+1").repeated(199)), ""},
        {"nested entities", lol + "<report>" + page + printing("'&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;'") + "</report>",
         "entitati XML"},
        {"variables doubling one another",
         page + variables(60, [](int i) { return i ? QStringLiteral("v%1 + v%1").arg(i - 1) : QStringLiteral("1"); }) + printing("v59"),
         "prea multi pasi"},
        {"a text doubling past the bound",
         page + variables(14, [](int i) { return i ? QStringLiteral("v%1 + v%1").arg(i - 1) : "'" + QString(1000, 'x') + "'"; }) + printing("v13"),
         "depaseste"},
        {"variables naming one another 1,000 deep",
         page + variables(1000, [](int i) { return i ? QStringLiteral("v%1").arg(i - 1) : QStringLiteral("1"); }) + printing("v999"),
         "prea adanc"},
        {"variables naming one another 250 deep",
         page + variables(250, [](int i) { return i ? QStringLiteral("v%1").arg(i - 1) : QStringLiteral("1"); }) + printing("v249"), ""},
        {"too many bands", page + QString("<band kind='title' name='T' height='0'/>").repeated(501), "mai mult de 500 benzi"},
        {"a long unclosed bracket", page + printing("[" + QString(100000, '(')), "neinchisa"},
        {"a font name of 200,000 characters", page + fontNamed(QString(200000, 'F')), "numele fontului"},
        {"a font name of 100 characters", page + fontNamed(QString(100, 'F')), ""},
    };
    QTemporaryDir dir;
    const QString path = dir.path() + "/Ostil.prt";
    for (const auto& c : cases) {
        QString xml = c.body;
        if (!xml.contains("<report>"))
            xml = "<report>" + xml + "</report>";
        Write(path, xml.toUtf8());
        QElapsedTimer t;
        t.start();
        Report r;
        try {
            r.load(path);
            r.prepare();
            EXPECT_STREQ(c.error, "") << c.name;
        } catch (const ReportError& e) {
            EXPECT_TRUE(e.text().contains(path)) << c.name << ": " << e.what();
            EXPECT_TRUE(*c.error && e.text().contains(c.error)) << c.name << ": " << e.what();
            EXPECT_LT(e.text().size(), 1000) << c.name << ": the message quotes only the start of a long text";
        }
        EXPECT_LT(t.elapsed(), sys::TimeBudgetMs(5000)) << c.name;
    }
}

// A font name longer than any font's, given to a layout made in code, is laid out in the
// default font at once (5 million characters took minutes to look up).
TEST(ReportFuzz, AFontNameLongerThanAnyFontsLaysOutInTheDefaultOne)
{
    ReportTemplate t = ParseTemplate("<report><page width='100' height='100'/><band kind='title' name='T' "
                                     "height='6'><text name='X' width='40' height='6'>abc</text></band></report>",
                                     "font.prt");
    ASSERT_EQ(t.bands.size(), 1u);
    ASSERT_EQ(t.bands[0].objects.size(), 1u);
    FontSpec& font = t.bands[0].objects[0].font;
    font.family = QString(5'000'000, 'F');
    EXPECT_EQ(ReportFont(font).family(), ReportFont(FontSpec()).family());
    Report r;
    r.setLayout(t);
    QElapsedTimer clock;
    clock.start();
    const PreparedReport& p = Prepared(r);
    EXPECT_LT(clock.elapsed(), sys::TimeBudgetMs(2000));
    ASSERT_FALSE(p.pages.empty());
}

// A word longer than its object is cut into lines in time that follows its length (it was
// cubic: 3,000 characters took seconds).
TEST(ReportFuzz, LongWordsWrapInTimeProportionalToTheirLength)
{
    for (const char* kind : {"graphic", "text"}) {
        for (const int length : {3000, 100000}) {
            QString word;
            for (int i = 0; i < length; ++i)
                word += QChar(u"aăbcdefgșțîWM"[i % 13]);
            Report r;
            r.setLayout(ParseTemplate(QStringLiteral("<report kind='%1'><page width='210' height='297'/>"
                                                     "<band kind='title' name='T' height='6' stretch='true'>"
                                                     "<text name='X' width='40' height='6' stretch='true'>%2</text></band></report>")
                                          .arg(kind, word)
                                          .toUtf8(),
                                      "lung.prt"));
            QElapsedTimer t;
            t.start();
            const PreparedReport& p = Prepared(r);
            const qint64 ms = t.elapsed();
            QString joined;
            int lines = 0;
            for (const PreparedPage& page : p.pages)
                for (const PreparedItem& it : page.items) {
                    joined += it.lines.join(QString());
                    lines += int(it.lines.size());
                    if (QLatin1String(kind) == QLatin1String("text")) {
                        for (qsizetype i = 0; i + 1 < it.lines.size(); ++i)
                            EXPECT_EQ(it.lines[i].size(), 40) << "a cell line is the object's width";
                    }
                }
            EXPECT_EQ(joined, word) << kind << " " << length;
            EXPECT_GT(lines, length / 100) << kind << " " << length;
            EXPECT_LT(ms, sys::TimeBudgetMs(length > 10000 ? 5000 : 500)) << kind << " " << length;
            std::printf("%s word of %d characters: %lld ms, %d lines\n", kind, length, (long long)ms, lines);
        }
    }
}
