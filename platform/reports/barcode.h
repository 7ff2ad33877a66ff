#pragma once
// Barcodes as vector shapes: the symbol is encoded by libzint and kept as rectangles,
// hexagons, circles and texts in millimetres, so that the preview, the printer and the
// PDF all draw it sharply at any resolution. A value the symbology refuses gives an
// error text instead of shapes; the page shows a mark in its place.
#include "platform/reports/report_template.h"

#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <vector>

class QPainter;

namespace reports {

struct BarcodeText {
    QPointF baseline;        // mm; x is the anchor given by align
    double size = 3;         // mm, the font's pixel size
    double width = 0;        // mm the text may take (0: as wide as it is): the font shrinks to fit
    HAlign align = AlignCenter;
    QString text;
};

struct BarcodeCircle {
    QPointF center;
    double diameter = 0;
    double ring = 0;         // 0: a filled disc
    bool background = false; // drawn in the background colour
};

struct BarcodeDrawing {
    QString error; // not empty: the value cannot be encoded (Romanian, for the mark)
    std::vector<QRectF> bars;
    std::vector<QPolygonF> hexagons;
    std::vector<BarcodeCircle> circles;
    std::vector<BarcodeText> texts;
};

// "ean13", "ean8", "code128", "qr" (the template file's names).
QString BarcodeKindName(BarcodeKind k);
QString BarcodeKindCaption(BarcodeKind k);
bool BarcodeKindFromName(const QString& name, BarcodeKind* out);

// Encodes `value` and fits the symbol into a box of `size` mm: a linear symbol fills the
// width and its bars the height left by the digits under them; a QR symbol keeps its
// squares square and sits centred.
BarcodeDrawing EncodeBarcode(BarcodeKind kind, const QString& value, bool showText, QSizeF size);

// Draws a drawing at `box` (device pixels) in `color`; an invalid one as a red mark.
void DrawBarcode(const BarcodeDrawing& d, QPainter& painter, const QRectF& box, double pxPerMm, const QColor& color);

} // namespace reports
