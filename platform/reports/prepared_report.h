#pragma once
// The pages a report produced: every object placed at its final position on its page,
// texts already evaluated and broken into lines. The preview, the printer and the PDF
// export all draw these same pages with QPainter.
#include "platform/reports/report_template.h"

#include <QFont>
#include <QRectF>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class QImage;
class QPaintDevice;
class QPainter;
class QPrinter;
class QTransform;

namespace reports {

struct BarcodeDrawing;
class RichTextLayout;

struct PreparedItem {
    ObjectType type = ObjectType::Text;
    QString name;
    QRectF rect;          // mm from the page's top-left corner (a line runs corner to corner)
    QStringList lines;    // text: one entry per printed line
    std::vector<bool> paragraphEnds; // per line: ends a paragraph (justified text leaves it ragged)
    double lineHeight = 0;
    FontSpec font;
    HAlign align = AlignLeft;
    VAlign valign = AlignTop;
    int borders = 0;
    double borderWidth = 0.2;
    QColor color = Qt::black;
    QColor fill;
    QString userData;
    QString imagePath;
    bool monospaced = false; // text-kind templates print in character cells
    std::shared_ptr<const BarcodeDrawing> barcode; // barcode: the symbol, or the reason it has none
    // Rich text: the laid-out text and where this part of it starts (mm from its top); a
    // text split across pages shares one layout. `lines` hold this part's lines.
    std::shared_ptr<const RichTextLayout> richText;
    double richTop = 0;
    std::shared_ptr<const QImage> image; // image: the picture read once when prepared
};

// Draws the chosen sides (BorderSide flags) of a rectangle with the painter's pen.
void DrawBorders(QPainter& painter, const QRectF& r, int sides);

// The font a text prints in; the engine measures its lines with the same font.
QFont ReportFont(const FontSpec& spec, bool monospaced = false);
// The device texts are measured on (720 dpi), whatever they are drawn on later.
QPaintDevice& ReferenceDevice();

struct PreparedPage {
    std::vector<PreparedItem> items;
};

// A group of the report as the preview's outline lists it.
struct OutlineEntry {
    QString text;
    int level = 0; // 0: outermost group
    int page = 0;
    double top = 0; // mm from the page's top
};

// Where a searched text was found: page, item on it, line of the item, characters.
struct TextMatch {
    int page = -1;
    int item = 0;
    int line = 0;
    int start = 0;
    int length = 0;
    bool isValid() const { return page >= 0; }
};

class PreparedReport {
public:
    PageSetup page;
    TemplateKind kind = TemplateKind::Graphic;
    QString title;
    QString suggestedFileName; // the document's own name ("Factura BLM 00120 din 14.05.2025"), if any
    std::vector<PreparedPage> pages;
    std::vector<OutlineEntry> outline; // group headers in print order
    // The paper it prints on when the preview's page setup chose one: the page's content
    // (inside its margins) goes inside the paper's margins, made smaller when it does not
    // fit. Unset: the report's own page.
    std::optional<PageSetup> paper;

    int pageCount() const { return int(pages.size()); }
    PageSetup sheet() const { return paper.value_or(page); }
    // Millimetres of the report's page to millimetres of the sheet.
    QTransform pageToSheet() const;
    // The name the PDF export proposes: the document's name, else the title, with what a
    // file name cannot hold replaced, and ".pdf".
    QString pdfFileName() const;
    // A plain listing of every page and item (kind, name, position, text), one line each.
    QString dump() const;
    // Draws page `index` with `pxPerMm` device pixels to a millimetre, from the device's
    // top-left corner (the painter's device must use the same resolution for fonts).
    void renderPage(int index, QPainter& painter, double pxPerMm) const;
    // Draws page `index` placed on the sheet (see paper), as it prints.
    void renderSheet(int index, QPainter& painter, double pxPerMm) const;
    // The item under a point of page `index` (mm) that carries user data, or null.
    const PreparedItem* itemAt(int index, QPointF mm) const;

    // The next occurrence of `text` after `from` (or before it, backwards) in the texts of
    // every page, ignoring case in every alphabet ("brașov" finds "BRAȘOV"); it goes on
    // from the other end. An invalid `from` starts at the first (last) page.
    TextMatch find(const QString& text, const TextMatch& from, bool backwards = false) const;
    // Where a match lies on its page, mm.
    QRectF matchRect(const TextMatch& m) const;

    // The prepared pages in a file of their own, to preview and print later without the
    // data (images and formatted text inside). load raises ReportError on a file that is
    // not one, is damaged or cut short.
    void save(const QString& path) const;
    static PreparedReport load(const QString& path);

    // Output. Both raise ReportError when the device cannot be written.
    void exportPdf(const QString& path) const;
    void print(QPrinter& printer) const;
    void printToDefaultPrinter() const;
};

} // namespace reports
