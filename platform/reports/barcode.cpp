/*
 * Turns a value into a barcode made of vector shapes and paints it. EncodeBarcode checks EAN
 * values itself and then has libzint build the symbol's vector form. fitInto works out a Fit that
 * maps the library's units to millimetres inside the object's box, and convert copies every
 * rectangle, hexagon, circle and string through that Fit into a BarcodeDrawing. DrawBarcode later
 * scales those millimetres by pixels per millimetre onto a painter. When the drawing carries an
 * error text, it draws a red crossed mark with that text instead. The kKinds table is the only
 * link between a kind, its template name and its caption.
 */
#include "platform/reports/barcode.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>
#include <memory>
#include <zint.h>

namespace reports {

namespace {

// One row of the kind table: the name written in template files and the caption shown to the user.
struct KindInfo {
    BarcodeKind kind;
    const char* name;
    const char* caption;
};
// The three name functions search this table from the top; a kind missing here gets an empty name
// and caption.
const KindInfo kKinds[] = {
    {BarcodeKind::Ean13, "ean13", "EAN-13"},
    {BarcodeKind::Ean8, "ean8", "EAN-8"},
    {BarcodeKind::Code128, "code128", "Code 128"},
    {BarcodeKind::Qr, "qr", "Cod QR"},
};

// Only ASCII '0' to '9' pass; an empty string passes too, but EncodeBarcode returns before it
// checks an empty value.
bool allDigits(const QString& s)
{
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// The library pads a short EAN with zeros and takes an add-on after "+"; a label must
// print the article's own number, so an EAN takes its digits with or without the check
// digit and nothing else.
QString checkEan(const QString& value, int digits, const char* caption)
{
    // Returns the message for the mark, or an empty string when the value is acceptable. Example:
    // for EAN-13, 12 or 13 digits pass, while 11 digits give "EAN-13 cere 12 sau 13 cifre".
    if (!allDigits(value))
        return QStringLiteral("%1 primeste doar cifre").arg(QLatin1String(caption));
    if (value.size() != digits && value.size() != digits - 1)
        return QStringLiteral("%1 cere %2 sau %3 cifre").arg(QLatin1String(caption)).arg(digits - 1).arg(digits);
    return {};
}

int symbology(BarcodeKind kind, const QString& value)
{
    switch (kind) {
    // The full length, with the check digit, selects the _CHK form so the library verifies the
    // digit the user gave; one digit short lets the library compute it. Example: 13 digits for
    // EAN-13 gives BARCODE_EANX_CHK, 12 gives BARCODE_EANX.
    case BarcodeKind::Ean13: return value.size() == 13 ? BARCODE_EANX_CHK : BARCODE_EANX;
    case BarcodeKind::Ean8: return value.size() == 8 ? BARCODE_EANX_CHK : BARCODE_EANX;
    case BarcodeKind::Code128: return BARCODE_CODE128;
    case BarcodeKind::Qr: return BARCODE_QRCODE;
    }
    // Reached only for a kind value outside the enumerators.
    return BARCODE_CODE128;
}

QString libraryError(int rc)
{
    // Romanian texts for the mark; every other code, including the ZINT_ERROR_MEMORY used when no
    // symbol can be made, gets the general text.
    switch (rc) {
    case ZINT_ERROR_TOO_LONG: return QStringLiteral("valoare prea lunga");
    case ZINT_ERROR_INVALID_DATA: return QStringLiteral("caractere care nu se pot coda");
    case ZINT_ERROR_INVALID_CHECK: return QStringLiteral("cifra de control gresita");
    default: return QStringLiteral("valoarea nu se poate coda");
    }
}

// Maps the library's units to millimetres inside the object's box.
struct Fit {
    double sx = 1, sy = 1;  // mm per unit across, and down the bars
    double tail = 1;        // mm per unit below the bars (the digits)
    double barsBottom = 0;  // units
    QPointF offset;         // mm

    // The scale changes at barsBottom, so the digits below the bars keep their own scale. Example:
    // barsBottom 50, sy 0.32, tail 0.4, u 60 gives 50*0.32 + 10*0.4 = 20 mm, plus offset.y.
    double y(double u) const { return offset.y() + (u <= barsBottom ? u * sy : barsBottom * sy + (u - barsBottom) * tail); }
    double x(double u) const { return offset.x() + u * sx; }
};

Fit fitInto(const zint_vector& v, bool square, QSizeF size)
{
    Fit f;
    // The size is kept at 1e-3 or more so that the divisions below never divide by zero.
    const double w = std::max<double>(v.width, 1e-3), h = std::max<double>(v.height, 1e-3);
    const double uniform = std::min(size.width() / w, size.height() / h);
    double barsBottom = h;
    // Takes the smallest bottom edge of any rectangle, where the shortest bars end; with no
    // rectangles the whole height counts as bars.
    for (const zint_vector_rect* r = v.rectangles; r; r = r->next)
        barsBottom = std::min<double>(barsBottom, r->y + r->height);
    f.barsBottom = barsBottom;
    if (!square) {
        // The bars take the height the digits leave; when that is too little the whole
        // symbol shrinks evenly instead.
        const double s = size.width() / w;
        // Example: box 40x20 mm, symbol 100x60 units, barsBottom 50. Then s = 0.4, the digits need
        // 10*0.4 = 4 mm, and barRoom = 16, which is at least 4, so sx = tail = 0.4 and sy = 16/50
        // = 0.32. In a 40x6 box, barRoom = 2 is less than 4, so the uniform scale is used.
        const double barRoom = size.height() - (h - barsBottom) * s;
        if (barsBottom > 0 && barRoom >= (h - barsBottom) * s && barRoom > 0) {
            f.sx = f.tail = s;
            f.sy = barRoom / barsBottom;
            return f;
        }
    }
    f.sx = f.sy = f.tail = uniform;
    // On the uniform path the symbol is centred across. A QR symbol is also centred down; a linear
    // one stays at the top. Example: with the 40x6 box, uniform = 0.1 and the offset across is (40
    // - 10)/2 = 15 mm.
    f.offset = QPointF((size.width() - w * uniform) / 2, square ? (size.height() - h * uniform) / 2 : 0);
    return f;
}

void convert(const zint_vector& v, const Fit& f, BarcodeDrawing& d)
{
    for (const zint_vector_rect* r = v.rectangles; r; r = r->next) {
        // Top and bottom both go through f.y, so a bar reaching below barsBottom takes the tail
        // scale for that part.
        const double top = f.y(r->y), bottom = f.y(r->y + r->height);
        d.bars.emplace_back(f.x(r->x), top, r->width * f.sx, bottom - top);
    }
    for (const zint_vector_hexagon* hx = v.hexagons; hx; hx = hx->next) {
        QPolygonF poly;
        const double radius = hx->diameter / 2;
        for (int i = 0; i < 6; ++i) {
            // Six corners 60 degrees apart, starting at 90 degrees plus the hexagon's rotation.
            // They are placed in library units first, then mapped.
            const double a = (90 + hx->rotation + 60 * i) * M_PI / 180;
            poly << QPointF(f.x(hx->x + radius * std::cos(a)), f.y(hx->y + radius * std::sin(a)));
        }
        d.hexagons.push_back(poly);
    }
    for (const zint_vector_circle* c = v.circles; c; c = c->next)
        d.circles.push_back({QPointF(f.x(c->x), f.y(c->y)), c->diameter * f.sx, c->width * f.sx, c->colour != 0});
    for (const zint_vector_string* s = v.strings; s; s = s->next) {
        BarcodeText t;
        t.baseline = QPointF(f.x(s->x), f.y(s->y));
        // Text size follows the scale under the bars, where the digits stand. halign 1 means left,
        // 2 means right, and any other value centres.
        t.size = s->fsize * f.tail;
        t.width = s->width * f.sx;
        t.align = s->halign == 1 ? AlignLeft : (s->halign == 2 ? AlignRight : AlignCenter);
        t.text = QString::fromUtf8(reinterpret_cast<const char*>(s->text), s->length);
        d.texts.push_back(t);
    }
}

void drawErrorMark(const QString& error, QPainter& p, const QRectF& box, double k)
{
    const QColor red(0xc0, 0, 0);
    p.fillRect(box, QColor(0xff, 0xe4, 0xe4));
    QPen pen(red);
    // The pen is at least one pixel and otherwise 0.3 mm wide.
    pen.setWidthF(std::max(1.0, 0.3 * k));
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(box);
    p.drawLine(box.topLeft(), box.bottomRight());
    p.drawLine(box.bottomLeft(), box.topRight());
    QFont font(QStringLiteral("DejaVu Sans"));
    // The box height in mm divided by 4, kept between 1 and 2.5 mm, is turned into points.
    // Example: an 8 mm box gives 2 mm, about 5.7 pt.
    font.setPointSizeF(std::clamp(box.height() / k / 4, 1.0, 2.5) * 72 / 25.4);
    font.setBold(true);
    p.setFont(font);
    const QRectF inner = box.adjusted(k, k, -k, -k);
    const QString text = QStringLiteral("Cod de bare invalid: %1").arg(error);
    const QRectF used = p.boundingRect(inner, Qt::AlignCenter | Qt::TextWordWrap, text);
    // A white patch under the text keeps the crossed lines from running through the message; the
    // text sits 1 mm (k pixels) inside the box.
    p.fillRect(used.intersected(inner), Qt::white);
    p.drawText(inner, Qt::AlignCenter | Qt::TextWordWrap, text);
}

} // namespace

QString BarcodeKindName(BarcodeKind k)
{
    for (const auto& e : kKinds)
        if (e.kind == k)
            return QString::fromLatin1(e.name);
    return {};
}

QString BarcodeKindCaption(BarcodeKind k)
{
    for (const auto& e : kKinds)
        if (e.kind == k)
            return QString::fromLatin1(e.caption);
    return {};
}

// The name matches ignoring case. *out must point somewhere and is left unchanged when the
// function returns false.
bool BarcodeKindFromName(const QString& name, BarcodeKind* out)
{
    for (const auto& e : kKinds)
        if (name.compare(QLatin1String(e.name), Qt::CaseInsensitive) == 0) {
            *out = e.kind;
            return true;
        }
    return false;
}

BarcodeDrawing EncodeBarcode(BarcodeKind kind, const QString& value, bool showText, QSizeF size)
{
    BarcodeDrawing d;
    if (value.isEmpty())
        return d; // nothing to print: a product without a code leaves its place blank
    if (kind == BarcodeKind::Ean13)
        d.error = checkEan(value, 13, "EAN-13");
    else if (kind == BarcodeKind::Ean8)
        d.error = checkEan(value, 8, "EAN-8");
    if (!d.error.isEmpty())
        return d;
    // ZBarcode_Delete frees the symbol on every return path below.
    const std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> s(ZBarcode_Create(), ZBarcode_Delete);
    if (!s) {
        d.error = libraryError(ZINT_ERROR_MEMORY);
        return d;
    }
    s->symbology = symbology(kind, value);
    // The library is handed the value as UTF-8 bytes.
    s->input_mode = UNICODE_MODE;
    s->show_hrt = showText ? 1 : 0;
    const QByteArray utf8 = value.toUtf8();
    const int rc = ZBarcode_Encode_and_Buffer_Vector(s.get(), reinterpret_cast<const unsigned char*>(utf8.constData()),
                                                     int(utf8.size()), 0);
    // Codes below ZINT_ERROR are warnings and still give a usable symbol; a missing vector counts
    // as a failure even when rc is low.
    if (rc >= ZINT_ERROR || !s->vector) {
        d.error = libraryError(rc);
        return d;
    }
    convert(*s->vector, fitInto(*s->vector, kind == BarcodeKind::Qr, size), d);
    return d;
}

void DrawBarcode(const BarcodeDrawing& d, QPainter& p, const QRectF& box, double k, const QColor& color)
{
    // Every pen, brush and font change stays inside this save/restore, including on the early
    // return for an error.
    p.save();
    if (!d.error.isEmpty()) {
        drawErrorMark(d.error, p, box, k);
        p.restore();
        return;
    }
    // Both helpers turn millimetres relative to the box into device pixels.
    const auto at = [&](const QRectF& mm) { return QRectF(box.x() + mm.x() * k, box.y() + mm.y() * k, mm.width() * k, mm.height() * k); };
    const auto pt = [&](QPointF mm) { return QPointF(box.x() + mm.x() * k, box.y() + mm.y() * k); };
    for (const QRectF& bar : d.bars)
        p.fillRect(at(bar), color);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    for (const QPolygonF& hx : d.hexagons) {
        QPolygonF poly;
        for (QPointF v : hx)
            poly << pt(v);
        p.drawPolygon(poly);
    }
    for (const BarcodeCircle& c : d.circles) {
        const QColor ink = c.background ? QColor(Qt::white) : color;
        const double r = c.diameter / 2 * k;
        // A positive ring width draws a stroked circle; zero draws a filled disc.
        if (c.ring > 0) {
            QPen pen(ink);
            pen.setWidthF(c.ring * k);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(ink);
        }
        p.drawEllipse(pt(c.center), r, r);
    }
    p.setPen(color);
    for (const BarcodeText& t : d.texts) {
        QFont font(QStringLiteral("DejaVu Sans"));
        // Millimetres are converted to points, with a floor of 0.5 pt.
        font.setPointSizeF(std::max(0.5, t.size * 72 / 25.4));
        font.setStyleStrategy(QFont::PreferNoShaping);
        // Measured on the painter's device, so the width matches the resolution of the preview,
        // printer or PDF.
        double w = QFontMetricsF(font, p.device()).horizontalAdvance(t.text);
        // The digits between an EAN's guard bars have the room the library gives them.
        if (t.width > 0 && w > t.width * k) {
            // The font shrinks in proportion and the text is measured again. Example: 30 px of
            // text in 24 px of room scales the point size by 0.8.
            font.setPointSizeF(font.pointSizeF() * t.width * k / w);
            w = QFontMetricsF(font, p.device()).horizontalAdvance(t.text);
        }
        p.setFont(font);
        QPointF base = pt(t.baseline);
        // The baseline x is the anchor, so centred text moves left by half its width and
        // right-aligned text by its whole width.
        if (t.align == AlignCenter)
            base.rx() -= w / 2;
        else if (t.align == AlignRight)
            base.rx() -= w;
        p.drawText(base, t.text);
    }
    p.restore();
}

} // namespace reports
