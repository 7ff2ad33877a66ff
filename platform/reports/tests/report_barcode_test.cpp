// Barcodes on the page: the bars drawn are those of the value, read back from the
// rendered page; a value the symbology refuses draws a mark and the report goes on.
#include "report_fixtures.h"

#include "platform/reports/barcode.h"
#include "platform/reports/report_error.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zint.h>

using namespace reports;
using namespace reports::testing;

namespace {

const QString kWidePage = QStringLiteral("<page width='200' height='100' margin-left='10' margin-top='10' margin-right='10' margin-bottom='10'/>");
constexpr double kPx = 4; // rendered pixels to a millimetre

// One barcode in a title band, its value from a variable so that it passes through the
// expression evaluation as data does.
const PreparedReport& PrepareBarcode(Report& r, const char* kind, const QString& value, double width, double height,
                                     bool text = false)
{
    r.setLayout(Xml(QStringLiteral("<variables><variable name='cod' value=''/></variables>"
                                   "<band kind='title' name='T' height='%3'>"
                                   "<barcode name='B' width='%2' height='%3' kind='%1' show-text='%4'>[cod]</barcode>"
                                   "<text name='After' top='%3' width='50' height='6'>dupa cod</text></band>")
                        .arg(QLatin1String(kind))
                        .arg(width)
                        .arg(height)
                        .arg(text ? "true" : "false"),
                    kWidePage));
    r.setVariable("cod", value);
    return Prepared(r);
}

QImage Render(const PreparedReport& p)
{
    QImage page(int(p.page.pageWidth() * kPx), int(p.page.pageHeight() * kPx), QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    p.renderPage(0, painter, kPx);
    return page;
}

bool Dark(const QImage& img, double xmm, double ymm)
{
    return qGray(img.pixel(int(xmm * kPx), int(ymm * kPx))) < 128;
}

// The modules of one row of the page, one character per millimetre from `left`.
QString Modules(const QImage& img, double left, int count, double ymm)
{
    QString row;
    for (int i = 0; i < count; ++i)
        row += Dark(img, left + i + 0.5, ymm) ? QLatin1Char('1') : QLatin1Char('0');
    return row;
}

// What the library encodes for a value, with the size of its drawing in its own units.
struct LibrarySymbol {
    QStringList rows; // "1" dark module, "0" light
    double vectorWidth = 0, vectorHeight = 0;
};

LibrarySymbol Library(int symbology, const QByteArray& value)
{
    zint_symbol* s = ZBarcode_Create();
    s->symbology = symbology;
    s->input_mode = UNICODE_MODE;
    s->show_hrt = 0;
    LibrarySymbol out;
    if (ZBarcode_Encode_and_Buffer_Vector(s, reinterpret_cast<const unsigned char*>(value.constData()), int(value.size()), 0) < ZINT_ERROR) {
        for (int y = 0; y < s->rows; ++y) {
            QString row;
            for (int x = 0; x < s->width; ++x) // the library's bit order: module x is bit x % 8 of byte x / 8
                row += ((s->encoded_data[y][x >> 3] >> (x & 7)) & 1) ? QLatin1Char('1') : QLatin1Char('0');
            out.rows << row;
        }
        out.vectorWidth = s->vector->width;
        out.vectorHeight = s->vector->height;
    }
    ZBarcode_Delete(s);
    return out;
}

// An EAN read from its modules with the symbology's own tables, as a scanner reads it.
QString DecodeEan(const QString& m, int digits)
{
    static const char* left[] = {"0001101", "0011001", "0010011", "0111101", "0100011", "0110001", "0101111", "0111011", "0110111", "0001011"};
    static const char* parity[] = {"LLLLLL", "LLGLGG", "LLGGLG", "LLGGGL", "LGLLGG", "LGGLLG", "LGGGLL", "LGLGLG", "LGLGGL", "LGGLGL"};
    const auto lookup = [](QString code, char set) -> int {
        if (set != 'L') {
            for (QChar& c : code)
                c = c == QLatin1Char('1') ? QLatin1Char('0') : QLatin1Char('1'); // R is L inverted
            if (set == 'G')
                std::reverse(code.begin(), code.end()); // G is R mirrored
        }
        for (int d = 0; d < 10; ++d)
            if (code == QLatin1String(left[d]))
                return d;
        return -1;
    };
    const int half = digits == 13 ? 6 : 4;
    if (!m.startsWith("101") || m.mid(3 + 7 * half, 5) != "01010" || m.mid(3 + 7 * half + 5 + 7 * half, 3) != "101")
        return QStringLiteral("(garzi gresite)");
    QString out, sets;
    for (int i = 0; i < half; ++i) {
        const QString code = m.mid(3 + 7 * i, 7);
        int d = lookup(code, 'L');
        sets += d >= 0 ? QLatin1Char('L') : QLatin1Char('G');
        if (d < 0)
            d = lookup(code, 'G');
        out += d < 0 ? QStringLiteral("?") : QString::number(d);
    }
    for (int i = 0; i < half; ++i) {
        const int d = lookup(m.mid(3 + 7 * half + 5 + 7 * i, 7), 'R');
        out += d < 0 ? QStringLiteral("?") : QString::number(d);
    }
    if (digits == 13) {
        const int first = int(std::find_if(std::begin(parity), std::end(parity), [&](const char* p) { return sets == QLatin1String(p); }) - std::begin(parity));
        out.prepend(first < 10 ? QString::number(first) : QStringLiteral("?"));
    }
    return out;
}

} // namespace

// Every kind is drawn bar for bar: the EANs decode, with the symbology's own tables, to
// the value and its check digit; Code 128 and QR match what the library encodes, module
// for module.
TEST(ReportBarcode, EachKindDrawsTheBarsOfItsValue)
{
    const struct {
        const char* kind;
        int symbology;
        const char* value;
        const char* decoded; // EAN: the digits read back
    } cases[] = {
        {"ean13", BARCODE_EANX, "590123412345", "5901234123457"},
        {"ean13", BARCODE_EANX_CHK, "4006381333931", "4006381333931"},
        {"ean8", BARCODE_EANX, "9638507", "96385074"},
        {"ean8", BARCODE_EANX_CHK, "40123455", "40123455"},
        {"code128", BARCODE_CODE128, "BLM-00120/2025", nullptr},
        {"qr", BARCODE_QRCODE, "Factura BLM 00120 din 14.05.2025, total 1.234,50 lei", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const QString kind = QString::fromLatin1(c.kind);
        const LibrarySymbol lib = Library(c.symbology, QByteArray(c.value));
        ASSERT_FALSE(lib.rows.isEmpty());
        // The library draws a module two units wide: a box of half its width in mm gives
        // modules of one millimetre, easy to read back.
        const double width = lib.vectorWidth / 2;
        const bool square = kind == "qr";
        Report r;
        const PreparedReport& p = PrepareBarcode(r, c.kind, QString::fromLatin1(c.value), width, square ? width : 25);
        const PreparedItem& item = p.pages[0].items[0];
        ASSERT_TRUE(item.barcode);
        EXPECT_TRUE(item.barcode->error.isEmpty()) << item.barcode->error.toStdString();
        const QImage img = Render(p);
        const double left = item.rect.left() + (width - lib.rows[0].size()) / 2.0 * (square ? 1 : 0);
        if (square) {
            for (int y = 0; y < lib.rows.size(); ++y)
                EXPECT_EQ(Modules(img, left, int(lib.rows[y].size()), item.rect.top() + y + 0.5).toStdString(), lib.rows[y].toStdString())
                    << "row " << y;
            continue;
        }
        // The bars begin after the quiet zone: at the first dark module.
        double first = item.rect.left();
        while (first < item.rect.right() && !Dark(img, first + 0.5, item.rect.top() + 12))
            first += 1;
        const QString modules = Modules(img, first, int(lib.rows[0].size()), item.rect.top() + 12);
        EXPECT_EQ(modules.toStdString(), lib.rows[0].toStdString());
        if (c.decoded) {
            EXPECT_EQ(DecodeEan(modules, kind == "ean13" ? 13 : 8).toStdString(), c.decoded);
        }
        // Without the digits the bars fill the box's height.
        EXPECT_TRUE(Dark(img, first + 0.5, item.rect.bottom() - 0.5));
    }
}

// A wrong value draws a red mark where the symbol would be, says why, and the report
// prints on: the next object and the next row are there.
TEST(ReportBarcode, InvalidValueDrawsAnErrorMarkAndTheReportGoesOn)
{
    const struct {
        const char* kind;
        const char* value;
        const char* why;
    } cases[] = {
        {"ean13", "5901234123458", "cifra de control gresita"},
        {"ean13", "59012341234", "EAN-13 cere 12 sau 13 cifre"},
        {"ean13", "59012341234570", "EAN-13 cere 12 sau 13 cifre"},
        {"ean13", "590123A123457", "EAN-13 primeste doar cifre"},
        {"ean13", "5901234123457+12", "EAN-13 primeste doar cifre"},
        {"ean8", "96385075", "cifra de control gresita"},
        {"ean8", "963850", "EAN-8 cere 7 sau 8 cifre"},
        {"code128", "Chitanță", "caractere care nu se pot coda"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        Report r;
        const PreparedReport& p = PrepareBarcode(r, c.kind, QString::fromUtf8(c.value), 60, 20);
        ASSERT_EQ(p.pages[0].items.size(), 2u);
        const PreparedItem& item = p.pages[0].items[0];
        ASSERT_TRUE(item.barcode);
        EXPECT_EQ(item.barcode->error.toStdString(), c.why);
        EXPECT_TRUE(item.barcode->bars.empty());
        EXPECT_EQ(p.pages[0].items[1].lines, QStringList{"dupa cod"});
        const QImage img = Render(p);
        int red = 0;
        for (int y = int(item.rect.top() * kPx); y < int(item.rect.bottom() * kPx); ++y)
            for (int x = int(item.rect.left() * kPx); x < int(item.rect.right() * kPx); ++x) {
                const QColor px = img.pixelColor(x, y);
                red += px.red() > 150 && px.green() < 80 && px.blue() < 80;
            }
        EXPECT_GT(red, 200) << "the red frame and cross";
    }
    // An empty value leaves the place blank: a product without a code is not an error.
    Report r;
    const PreparedReport& p = PrepareBarcode(r, "ean13", QString(), 60, 20);
    EXPECT_TRUE(p.pages[0].items[0].barcode->error.isEmpty());
    EXPECT_TRUE(p.pages[0].items[0].barcode->bars.empty());
}

// In the PDF the symbol is drawn, not pasted as a picture, and the digits under an EAN
// are text that copies and searches.
TEST(ReportBarcode, PdfHoldsTheSymbolAsVectorsAndTheDigitsAsText)
{
    QTemporaryDir dir;
    Report r;
    PrepareBarcode(r, "ean13", "590123412345", 60, 25, /*text=*/true);
    const PreparedItem& item = r.prepared().pages[0].items[0];
    ASSERT_EQ(item.barcode->texts.size(), 3u);
    // The digits stand below the bars, inside the box.
    double barsBottom = 0;
    for (const QRectF& bar : item.barcode->bars)
        barsBottom = std::max(barsBottom, bar.bottom());
    for (const BarcodeText& t : item.barcode->texts) {
        EXPECT_GT(t.baseline.y(), barsBottom - 3);
        EXPECT_LE(t.baseline.y(), 25.0 + 1e-6);
    }
    const QString pdf = dir.path() + "/eticheta.pdf";
    r.exportPdf(pdf);
    const QString text = RunTool("pdftotext", {pdf, "-"}).simplified();
    EXPECT_TRUE(text.contains("5 901234 123457")) << text.toStdString();
    const QString images = RunTool("pdfimages", {"-list", pdf});
    EXPECT_EQ(images.split('\n', Qt::SkipEmptyParts).size(), 2) << "only the heading lines:\n" << images.toStdString();
}

TEST(ReportBarcode, TemplateKeepsKindAndTextSwitch)
{
    ReportTemplate t = Xml(R"(<band kind='masterData' name='M' height='20'>
        <barcode name='A' width='40' height='15' kind='ean8' show-text='false'>[ds."cod"]</barcode>
        <barcode name='B' width='20' height='20' kind='qr'>[ds."link"]</barcode></band>)");
    const ReportTemplate back = ParseTemplate(SerializeTemplate(t), "x.prt");
    const auto& objs = back.bands[0].objects;
    ASSERT_EQ(objs.size(), 2u);
    EXPECT_EQ(objs[0].type, ObjectType::Barcode);
    EXPECT_EQ(objs[0].barcodeKind, BarcodeKind::Ean8);
    EXPECT_FALSE(objs[0].barcodeText);
    EXPECT_EQ(objs[0].text, "[ds.\"cod\"]");
    EXPECT_EQ(objs[1].barcodeKind, BarcodeKind::Qr);
    EXPECT_TRUE(objs[1].barcodeText);
    EXPECT_THROW(Xml("<band kind='title' name='T' height='5'><barcode name='X' kind='pdf417'/></band>"), ReportError);
}
