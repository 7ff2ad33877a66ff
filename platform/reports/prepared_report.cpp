/*
 * Draws prepared pages, whose items are placed in millimetres, onto any QPainter at a scale of k
 * device units per millimetre, so the same renderPage serves the screen, the PDF export and the
 * printer. renderSheet puts a page onto the chosen paper through pageToSheet, and exportPdf and
 * print size the device to that sheet and call it page by page. The rest serves the preview: a
 * text dump of the items, hit-testing of items that carry user data, a file name for the PDF, and
 * text search. find lists matches as page, item, line and character offset, and matchRect turns
 * one back into a rectangle by repeating drawText's placement with fonts measured on a 720 dpi
 * reference image.
 */
#include "platform/reports/prepared_report.h"

#include "platform/reports/barcode.h"
#include "platform/reports/report_error.h"
#include "platform/reports/rich_text.h"

#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTransform>
#include <tuple>

namespace reports {

namespace {

// Millimetres with one decimal, for the dump.
QString mm(double v)
{
    return QString::number(v, 'f', 1);
}

const char* typeName(ObjectType t)
{
    switch (t) {
    case ObjectType::Text: return "text";
    case ObjectType::Line: return "line";
    case ObjectType::Rectangle: return "rect";
    case ObjectType::Image: return "image";
    case ObjectType::Barcode: return "barcode";
    case ObjectType::RichText: return "richtext";
    }
    return "?";
}

// Each line takes lineHeight; the whole block of lines is then placed by the vertical alignment,
// e.g. three 5 mm lines in a 20 mm middle-aligned box start 2.5 mm down.
void drawText(const PreparedItem& it, QPainter& p, double k)
{
    const QRectF r(it.rect.x() * k, it.rect.y() * k, it.rect.width() * k, it.rect.height() * k);
    if (it.fill.isValid())
        p.fillRect(r, it.fill);
    p.setFont(ReportFont(it.font, it.monospaced));
    p.setPen(it.color);
    const double lh = it.lineHeight * k;
    const double block = lh * it.lines.size();
    double y = r.y();
    if (it.valign == AlignMiddle)
        y += (r.height() - block) / 2;
    else if (it.valign == AlignBottom)
        y += r.height() - block;
    // Proportional text keeps 0.5 mm from each side; monospaced text uses the full width, as its
    // columns fill the box.
    const double pad = it.monospaced ? 0 : 0.5 * k;
    int flags = Qt::AlignVCenter | Qt::TextDontClip;
    flags |= it.align == AlignCenter ? Qt::AlignHCenter : (it.align == AlignRight ? Qt::AlignRight : Qt::AlignLeft);
    const double width = std::max(0.0, r.width() - 2 * pad);
    for (int i = 0; i < it.lines.size(); ++i) {
        const QString& line = it.lines[i];
        // A line past the end of paragraphEnds counts as a paragraph's last line, so it is never
        // justified.
        const bool last = size_t(i) >= it.paragraphEnds.size() || it.paragraphEnds[size_t(i)];
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (it.align == AlignJustify && !last && words.size() > 1) {
            // Words spread so that the line fills the width.
            const QFontMetricsF fm(p.font(), p.device());
            double used = 0;
            for (const QString& w : words)
                used += fm.horizontalAdvance(w);
            // The free width is shared between the gaps, e.g. 100 wide with four words totalling
            // 70 gives three gaps of 10; a line already too wide gets no gap rather than a
            // negative one.
            const double gap = std::max(0.0, (width - used) / (words.size() - 1));
            double x = r.x() + pad;
            for (const QString& w : words) {
                p.drawText(QRectF(x, y, fm.horizontalAdvance(w) + 1, lh), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, w);
                x += fm.horizontalAdvance(w) + gap;
            }
        } else {
            p.drawText(QRectF(r.x() + pad, y, width, lh), flags, line);
        }
        y += lh;
    }
    // Borders follow the text, in the text colour, at least 0.01 mm wide.
    if (it.borders) {
        QPen pen(it.color);
        pen.setWidthF(std::max(0.01, it.borderWidth) * k);
        p.setPen(pen);
        DrawBorders(p, r, it.borders);
    }
}

} // namespace

QPaintDevice& ReferenceDevice()
{
    // A static 8 x 8 image at 720 dots per inch, made once; font metrics measured on it convert to
    // millimetres by 25.4 / 720, as matchRect does.
    static QImage device = [] {
        QImage img(8, 8, QImage::Format_ARGB32);
        img.setDotsPerMeterX(int(720 / 0.0254));
        img.setDotsPerMeterY(int(720 / 0.0254));
        return img;
    }();
    return device;
}

QFont ReportFont(const FontSpec& spec, bool monospaced)
{
    // A name longer than any font's (a layout made in code or read from an older prepared
    // file) is no font: the default one serves, without looking the name up.
    const QString family = spec.family.size() <= kMaxFontFamilyLength ? spec.family : FontSpec().family;
    // A monospaced object ignores its family; the style hint lets font matching fall back to some
    // monospace font when that family is missing.
    QFont f(monospaced ? QStringLiteral("DejaVu Sans Mono") : family);
    if (monospaced)
        f.setStyleHint(QFont::Monospace);
    f.setPointSizeF(spec.size);
    f.setBold(spec.bold);
    f.setItalic(spec.italic);
    f.setUnderline(spec.underline);
    // No shaping where the script does not need it: a ligature glyph ("ﬃ" for "ffi") would
    // make the PDF's text copy and search as other letters than those typed.
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

// `sides` is a bit set of the Border flags; each side is drawn with the painter's current pen,
// which the caller sets.
void DrawBorders(QPainter& p, const QRectF& r, int sides)
{
    if (sides & BorderLeft)
        p.drawLine(r.topLeft(), r.bottomLeft());
    if (sides & BorderTop)
        p.drawLine(r.topLeft(), r.topRight());
    if (sides & BorderRight)
        p.drawLine(r.topRight(), r.bottomRight());
    if (sides & BorderBottom)
        p.drawLine(r.bottomLeft(), r.bottomRight());
}

// One line per item, e.g. `  text - 10.0,20.0 50.0x5.0 "Total"`: an unnamed item shows "-", and
// the text lines are joined by "|".
QString PreparedReport::dump() const
{
    QString out;
    for (int i = 0; i < pageCount(); ++i) {
        out += QStringLiteral("page %1\n").arg(i + 1);
        for (const PreparedItem& it : pages[size_t(i)].items) {
            out += QStringLiteral("  %1 %2 %3,%4 %5x%6").arg(QLatin1String(typeName(it.type)), it.name.isEmpty() ? QStringLiteral("-") : it.name,
                                                            mm(it.rect.x()), mm(it.rect.y()), mm(it.rect.width()), mm(it.rect.height()));
            if (HoldsText(it.type))
                out += QStringLiteral(" \"%1\"").arg(it.lines.join(QLatin1Char('|')));
            if (it.barcode && !it.barcode->error.isEmpty())
                out += QStringLiteral(" (%1)").arg(it.barcode->error);
            out += QLatin1Char('\n');
        }
    }
    return out;
}

void PreparedReport::renderPage(int index, QPainter& p, double k) const
{
    if (index < 0 || index >= pageCount())
        return;
    // Saved and restored so that the render hints, pen and brush set here do not reach the
    // caller's later drawing.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    for (const PreparedItem& it : pages[size_t(index)].items) {
        const QRectF r(it.rect.x() * k, it.rect.y() * k, it.rect.width() * k, it.rect.height() * k);
        QPen pen(it.color);
        pen.setWidthF(std::max(0.01, it.borderWidth) * k);
        switch (it.type) {
        case ObjectType::Text:
            drawText(it, p, k);
            break;
        case ObjectType::Line:
            p.setPen(pen);
            // The line runs corner to corner of its rectangle, so a zero height gives a horizontal
            // line.
            p.drawLine(r.topLeft(), r.bottomRight());
            break;
        case ObjectType::Rectangle:
            p.setPen(pen);
            p.setBrush(it.fill.isValid() ? QBrush(it.fill) : QBrush(Qt::NoBrush));
            p.drawRect(r);
            // Cleared so that the fill does not reach later items.
            p.setBrush(Qt::NoBrush);
            break;
        case ObjectType::Image: {
            // An embedded image is used first; otherwise the file is read again on every render.
            const QImage img = it.image ? *it.image : QImage(it.imagePath);
            if (img.isNull())
                break;
            // Fitted without distortion from the top-left corner, e.g. a 200 x 100 image in a 40 x
            // 40 box draws at 40 x 20.
            const QSizeF s = QSizeF(img.size()).scaled(r.size(), Qt::KeepAspectRatio);
            p.drawImage(QRectF(r.topLeft(), s), img);
            break;
        }
        case ObjectType::Barcode:
            if (it.barcode)
                DrawBarcode(*it.barcode, p, r, k, it.color);
            break;
        case ObjectType::RichText:
            if (it.fill.isValid())
                p.fillRect(r, it.fill);
            if (it.richText)
                it.richText->draw(p, QPointF(r.x() + 0.5 * k, r.y()), it.richTop, it.rect.height(), k, it.color);
            if (it.borders) {
                p.setPen(pen);
                DrawBorders(p, r, it.borders);
            }
            break;
        }
    }
    p.restore();
}

QTransform PreparedReport::pageToSheet() const
{
    // With no paper chosen the page prints as laid out.
    if (!paper)
        return {};
    const PageSetup& to = *paper;
    // The page's printable area only shrinks to fit the paper's, never grows, e.g. 190 mm of page
    // on 180 mm of paper scales by 180 / 190, about 0.947.
    const double s = std::min({1.0, to.printableWidth() / page.printableWidth(), to.printableHeight() / page.printableHeight()});
    // QTransform applies left to right: the page's margin corner goes to the origin, is scaled,
    // then moves to the paper's margin corner.
    return QTransform::fromTranslate(-page.marginLeft, -page.marginTop) * QTransform::fromScale(s, s)
           * QTransform::fromTranslate(to.marginLeft, to.marginTop);
}

void PreparedReport::renderSheet(int index, QPainter& p, double k) const
{
    const QTransform t = pageToSheet();
    p.save();
    // The placement in device pixels: the page is drawn at k, then moved and scaled.
    p.setTransform(QTransform::fromScale(1 / k, 1 / k) * t * QTransform::fromScale(k, k), true);
    renderPage(index, p, k);
    p.restore();
}

const PreparedItem* PreparedReport::itemAt(int index, QPointF pt) const
{
    if (index < 0 || index >= pageCount())
        return nullptr;
    const auto& items = pages[size_t(index)].items;
    // Searched from the last item drawn, so the topmost item wins; only items with user data
    // answer, and normalized() lets a rectangle with a negative size still contain the point.
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (!it->userData.isEmpty() && it->rect.normalized().contains(pt))
            return &*it;
    return nullptr;
}

QString PreparedReport::pdfFileName() const
{
    QString name = suggestedFileName.isEmpty() ? title : suggestedFileName;
    // Characters Windows refuses in a name, so that the file can be copied anywhere (a
    // series typed "A/B").
    for (QChar& c : name)
        if (c.category() == QChar::Other_Control || QStringLiteral("/\\:*?\"<>|").contains(c))
            c = QLatin1Char('-');
    // For instance, "A/B. " becomes "A-B. ", then "A-B." once simplified, then "A-B" without the
    // trailing dot, giving "A-B.pdf"; a name that ends up empty gives "raport.pdf".
    name = name.simplified();
    while (name.endsWith(QLatin1Char('.')))
        name.chop(1);
    return (name.isEmpty() ? QStringLiteral("raport") : name) + QStringLiteral(".pdf");
}

void PreparedReport::exportPdf(const QString& path) const
{
    {
        // QPdfWriter says nothing when it cannot write; find out first.
        QFile probe(path);
        // Opening for writing creates or empties the file; the probe is closed at the end of this
        // block, before the writer opens it.
        if (!probe.open(QIODevice::WriteOnly))
            throw ReportError(QStringLiteral("Nu se poate scrie fisierul PDF %1: %2").arg(path, probe.errorString()));
    }
    QPdfWriter writer(path);
    writer.setCreator(QStringLiteral("Belmisk"));
    writer.setTitle(title);
    // At 600 dots per inch, k below is about 23.6 device units per millimetre.
    writer.setResolution(600);
    const PageSetup paperSize = sheet();
    // The paper is given with the sheet's own width and height and no margins, as the items'
    // positions already include the margins.
    writer.setPageLayout(QPageLayout(QPageSize(QSizeF(paperSize.pageWidth(), paperSize.pageHeight()), QPageSize::Millimeter),
                                     QPageLayout::Portrait, QMarginsF()));
    QPainter painter;
    if (!painter.begin(&writer))
        throw ReportError(QStringLiteral("Nu se poate scrie fisierul PDF %1").arg(path));
    const double k = writer.resolution() / 25.4;
    for (int i = 0; i < pageCount(); ++i) {
        // The writer starts with one page, so a new page is needed only before the second and
        // later ones.
        if (i > 0)
            writer.newPage();
        renderSheet(i, painter, k);
    }
    painter.end();
}

void PreparedReport::print(QPrinter& printer) const
{
    // Full page makes the painter's origin the paper's corner rather than the printable area's.
    printer.setFullPage(true);
    const PageSetup paperSize = sheet();
    printer.setPageLayout(QPageLayout(QPageSize(QSizeF(paperSize.pageWidth(), paperSize.pageHeight()), QPageSize::Millimeter),
                                      QPageLayout::Portrait, QMarginsF()));
    if (!title.isEmpty())
        printer.setDocName(title);
    QPainter painter;
    if (!painter.begin(&printer))
        throw ReportError(QStringLiteral("Imprimanta nu poate fi folosita"));
    const double k = printer.resolution() / 25.4;
    // The printer numbers pages from 1; e.g. pages 2 to 5 of a three-page report print indices 1
    // to 2, and a toPage of 0 prints to the end.
    const bool range = printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0;
    const int from = range ? printer.fromPage() - 1 : 0;
    const int to = range && printer.toPage() > 0 ? std::min(printer.toPage(), pageCount()) - 1 : pageCount() - 1;
    for (int i = from; i <= to; ++i) {
        if (i > from)
            printer.newPage();
        renderSheet(i, painter, k);
    }
    painter.end();
}

void PreparedReport::printToDefaultPrinter() const
{
    // Checked before constructing the QPrinter, so a system without a default printer gets a clear
    // error.
    if (QPrinterInfo::defaultPrinter().isNull())
        throw ReportError(QStringLiteral("Nu este instalata nicio imprimanta implicita"));
    QPrinter printer(QPrinter::HighResolution);
    print(printer);
}

} // namespace reports

namespace reports {

namespace {

// The texts a search looks through: those of text and formatted-text objects.
bool Searchable(const PreparedItem& it)
{
    return it.type == ObjectType::Text || it.type == ObjectType::RichText;
}

} // namespace

TextMatch PreparedReport::find(const QString& text, const TextMatch& from, bool backwards) const
{
    // An empty search text finds nothing.
    if (text.isEmpty())
        return {};
    // Every occurrence in reading order; a report's pages hold a few thousand lines, so
    // looking through all of them per step stays well under what a key press may take.
    std::vector<TextMatch> all;
    for (int p = 0; p < pageCount(); ++p) {
        const auto& items = pages[size_t(p)].items;
        for (int i = 0; i < int(items.size()); ++i) {
            if (!Searchable(items[size_t(i)]))
                continue;
            for (int l = 0; l < items[size_t(i)].lines.size(); ++l) {
                const QString& line = items[size_t(i)].lines[l];
                // The next search starts one character after the last match, so matches may
                // overlap: "aa" is found twice in "aaa".
                for (qsizetype at = line.indexOf(text, 0, Qt::CaseInsensitive); at >= 0;
                     at = line.indexOf(text, at + 1, Qt::CaseInsensitive))
                    all.push_back({p, i, l, int(at), int(text.size())});
            }
        }
    }
    if (all.empty())
        return {};
    const auto key = [](const TextMatch& m) { return std::tuple(m.page, m.item, m.line, m.start); };
    // Without a position the search starts at the first match, or the last when going backwards.
    if (!from.isValid())
        return backwards ? all.back() : all.front();
    if (!backwards) {
        for (const TextMatch& m : all)
            if (key(m) > key(from))
                return m;
        // Past the last match the search wraps round to the first one, and backwards past the
        // first one to the last.
        return all.front();
    }
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (key(*it) < key(from))
            return *it;
    return all.back();
}

QRectF PreparedReport::matchRect(const TextMatch& m) const
{
    // An invalid match, or one outside the current pages, gives an empty rectangle.
    if (!m.isValid() || m.page >= pageCount() || m.item >= int(pages[size_t(m.page)].items.size()))
        return {};
    const PreparedItem& it = pages[size_t(m.page)].items[size_t(m.item)];
    if (m.line >= it.lines.size())
        return {};
    if (it.type == ObjectType::RichText && it.richText) {
        // The line's place in the formatted text; this item shows it from richTop on.
        int seen = 0;
        for (const RichTextLine& l : it.richText->lines()) {
            // Only lines lying wholly inside this item's slice (richTop to richTop plus its
            // height, with a small tolerance) are counted, so the n-th of them is line n of the
            // item; the rectangle returned covers the whole line.
            if (l.rect.top() < it.richTop - 1e-6 || l.rect.bottom() > it.richTop + it.rect.height() + 1e-6)
                continue;
            if (seen++ == m.line)
                return l.rect.translated(it.rect.left() + 0.5, it.rect.top() - it.richTop);
        }
        return {};
    }
    const QString& line = it.lines[m.line];
    const QFontMetricsF fm(ReportFont(it.font, it.monospaced), &ReferenceDevice());
    // Matches the reference device's 720 dots per inch, so pixel advances become millimetres.
    const double mmPerPx = 25.4 / 720;
    const double pad = it.monospaced ? 0 : 0.5;
    const double lineWidth = fm.horizontalAdvance(line) * mmPerPx;
    double x = it.rect.left() + pad;
    // Repeats drawText's horizontal placement, e.g. a 30 mm line centred in a 50 mm box starts 0.5
    // + (49 - 30) / 2 = 10 mm from its left.
    if (it.align == AlignCenter)
        x += (it.rect.width() - 2 * pad - lineWidth) / 2;
    else if (it.align == AlignRight)
        x += it.rect.width() - 2 * pad - lineWidth;
    x += fm.horizontalAdvance(line.left(m.start)) * mmPerPx;
    const double block = it.lineHeight * it.lines.size();
    double y = it.rect.top() + m.line * it.lineHeight;
    if (it.valign == AlignMiddle)
        y += (it.rect.height() - block) / 2;
    else if (it.valign == AlignBottom)
        y += it.rect.height() - block;
    return QRectF(x, y, fm.horizontalAdvance(line.mid(m.start, m.length)) * mmPerPx, it.lineHeight);
}

} // namespace reports
