#include "platform/reports/prepared_report.h"

#include "platform/reports/report_error.h"

#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

namespace reports {

namespace {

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
    }
    return "?";
}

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
    const double pad = it.monospaced ? 0 : 0.5 * k;
    int flags = Qt::AlignVCenter | Qt::TextDontClip;
    flags |= it.align == AlignCenter ? Qt::AlignHCenter : (it.align == AlignRight ? Qt::AlignRight : Qt::AlignLeft);
    const double width = std::max(0.0, r.width() - 2 * pad);
    for (int i = 0; i < it.lines.size(); ++i) {
        const QString& line = it.lines[i];
        const bool last = size_t(i) >= it.paragraphEnds.size() || it.paragraphEnds[size_t(i)];
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (it.align == AlignJustify && !last && words.size() > 1) {
            // Words spread so that the line fills the width.
            const QFontMetricsF fm(p.font(), p.device());
            double used = 0;
            for (const QString& w : words)
                used += fm.horizontalAdvance(w);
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
    if (it.borders) {
        QPen pen(it.color);
        pen.setWidthF(std::max(0.01, it.borderWidth) * k);
        p.setPen(pen);
        DrawBorders(p, r, it.borders);
    }
}

} // namespace

QFont ReportFont(const FontSpec& spec, bool monospaced)
{
    QFont f(monospaced ? QStringLiteral("DejaVu Sans Mono") : spec.family);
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

QString PreparedReport::dump() const
{
    QString out;
    for (int i = 0; i < pageCount(); ++i) {
        out += QStringLiteral("page %1\n").arg(i + 1);
        for (const PreparedItem& it : pages[size_t(i)].items) {
            out += QStringLiteral("  %1 %2 %3,%4 %5x%6").arg(QLatin1String(typeName(it.type)), it.name.isEmpty() ? QStringLiteral("-") : it.name,
                                                            mm(it.rect.x()), mm(it.rect.y()), mm(it.rect.width()), mm(it.rect.height()));
            if (it.type == ObjectType::Text)
                out += QStringLiteral(" \"%1\"").arg(it.lines.join(QLatin1Char('|')));
            out += QLatin1Char('\n');
        }
    }
    return out;
}

void PreparedReport::renderPage(int index, QPainter& p, double k) const
{
    if (index < 0 || index >= pageCount())
        return;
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
            p.drawLine(r.topLeft(), r.bottomRight());
            break;
        case ObjectType::Rectangle:
            p.setPen(pen);
            p.setBrush(it.fill.isValid() ? QBrush(it.fill) : QBrush(Qt::NoBrush));
            p.drawRect(r);
            p.setBrush(Qt::NoBrush);
            break;
        case ObjectType::Image: {
            const QImage img(it.imagePath);
            if (img.isNull())
                break;
            const QSizeF s = QSizeF(img.size()).scaled(r.size(), Qt::KeepAspectRatio);
            p.drawImage(QRectF(r.topLeft(), s), img);
            break;
        }
        }
    }
    p.restore();
}

const PreparedItem* PreparedReport::itemAt(int index, QPointF pt) const
{
    if (index < 0 || index >= pageCount())
        return nullptr;
    const auto& items = pages[size_t(index)].items;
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
        if (!probe.open(QIODevice::WriteOnly))
            throw ReportError(QStringLiteral("Nu se poate scrie fisierul PDF %1: %2").arg(path, probe.errorString()));
    }
    QPdfWriter writer(path);
    writer.setCreator(QStringLiteral("Belmisk"));
    writer.setTitle(title);
    writer.setResolution(600);
    writer.setPageLayout(QPageLayout(QPageSize(QSizeF(page.pageWidth(), page.pageHeight()), QPageSize::Millimeter),
                                     QPageLayout::Portrait, QMarginsF()));
    QPainter painter;
    if (!painter.begin(&writer))
        throw ReportError(QStringLiteral("Nu se poate scrie fisierul PDF %1").arg(path));
    const double k = writer.resolution() / 25.4;
    for (int i = 0; i < pageCount(); ++i) {
        if (i > 0)
            writer.newPage();
        renderPage(i, painter, k);
    }
    painter.end();
}

void PreparedReport::print(QPrinter& printer) const
{
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(QPageSize(QSizeF(page.pageWidth(), page.pageHeight()), QPageSize::Millimeter),
                                      QPageLayout::Portrait, QMarginsF()));
    if (!title.isEmpty())
        printer.setDocName(title);
    QPainter painter;
    if (!painter.begin(&printer))
        throw ReportError(QStringLiteral("Imprimanta nu poate fi folosita"));
    const double k = printer.resolution() / 25.4;
    const bool range = printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0;
    const int from = range ? printer.fromPage() - 1 : 0;
    const int to = range && printer.toPage() > 0 ? std::min(printer.toPage(), pageCount()) - 1 : pageCount() - 1;
    for (int i = from; i <= to; ++i) {
        if (i > from)
            printer.newPage();
        renderPage(i, painter, k);
    }
    painter.end();
}

void PreparedReport::printToDefaultPrinter() const
{
    if (QPrinterInfo::defaultPrinter().isNull())
        throw ReportError(QStringLiteral("Nu este instalata nicio imprimanta implicita"));
    QPrinter printer(QPrinter::HighResolution);
    print(printer);
}

} // namespace reports
