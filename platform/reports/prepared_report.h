#pragma once
// The pages a report produced: every object placed at its final position on its page,
// texts already evaluated and broken into lines. The preview, the printer and the PDF
// export all draw these same pages with QPainter.
#include "platform/reports/report_template.h"

#include <QFont>
#include <QRectF>
#include <QStringList>
#include <vector>

class QPainter;
class QPrinter;

namespace reports {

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
};

// Draws the chosen sides (BorderSide flags) of a rectangle with the painter's pen.
void DrawBorders(QPainter& painter, const QRectF& r, int sides);

// The font a text prints in; the engine measures its lines with the same font.
QFont ReportFont(const FontSpec& spec, bool monospaced = false);

struct PreparedPage {
    std::vector<PreparedItem> items;
};

class PreparedReport {
public:
    PageSetup page;
    TemplateKind kind = TemplateKind::Graphic;
    QString title;
    QString suggestedFileName; // the document's own name ("Factura BLM 00120 din 14.05.2025"), if any
    std::vector<PreparedPage> pages;

    int pageCount() const { return int(pages.size()); }
    // The name the PDF export proposes: the document's name, else the title, with what a
    // file name cannot hold replaced, and ".pdf".
    QString pdfFileName() const;
    // A plain listing of every page and item (kind, name, position, text), one line each.
    QString dump() const;
    // Draws page `index` with `pxPerMm` device pixels to a millimetre, from the device's
    // top-left corner (the painter's device must use the same resolution for fonts).
    void renderPage(int index, QPainter& painter, double pxPerMm) const;
    // The item under a point of page `index` (mm) that carries user data, or null.
    const PreparedItem* itemAt(int index, QPointF mm) const;

    // Output. Both raise ReportError when the device cannot be written.
    void exportPdf(const QString& path) const;
    void print(QPrinter& printer) const;
    void printToDefaultPrinter() const;
};

} // namespace reports
