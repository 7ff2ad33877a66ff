#include "platform/reports/rich_text.h"

#include "platform/reports/prepared_report.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>

namespace reports {

namespace {

constexpr double kDpi = 720; // the reference device's
constexpr double kPxPerMm = kDpi / 25.4;
constexpr double kEps = 1e-6;

} // namespace

RichTextLayout::RichTextLayout(const QString& html, const FontSpec& font, double width)
    : html_(html), font_(font), width_(width), doc_(std::make_unique<QTextDocument>())
{
    doc_->documentLayout()->setPaintDevice(&ReferenceDevice());
    doc_->setDefaultFont(ReportFont(font));
    doc_->setDocumentMargin(0);
    doc_->setHtml(html);
    doc_->setTextWidth(width * kPxPerMm);
    height_ = doc_->size().height() / kPxPerMm;
    for (QTextBlock b = doc_->begin(); b.isValid(); b = b.next()) {
        const QTextLayout* layout = b.layout();
        if (!layout)
            continue;
        const QPointF at = layout->position();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const QRectF r = line.rect().translated(at);
            QString text = b.text().mid(line.textStart(), line.textLength());
            text.remove(QChar::LineSeparator); // a <br> ends its line
            lines_.push_back({QRectF(r.x() / kPxPerMm, r.y() / kPxPerMm, r.width() / kPxPerMm, r.height() / kPxPerMm), text});
        }
    }
    // A cut goes under a line where no other line (a table's next cell) is cut in two.
    for (const RichTextLine& l : lines_) {
        const double c = l.rect.bottom();
        const bool crosses = std::any_of(lines_.begin(), lines_.end(),
                                         [c](const RichTextLine& o) { return o.rect.top() < c - kEps && o.rect.bottom() > c + kEps; });
        if (!crosses)
            cuts_.push_back(c);
    }
    std::sort(cuts_.begin(), cuts_.end());
    cuts_.erase(std::unique(cuts_.begin(), cuts_.end()), cuts_.end());
}

RichTextLayout::~RichTextLayout() = default;

double RichTextLayout::cutWithin(double from, double room) const
{
    auto it = std::upper_bound(cuts_.begin(), cuts_.end(), from + room + kEps);
    if (it == cuts_.begin())
        return from;
    const double c = *std::prev(it);
    return c > from + kEps ? c : from;
}

void RichTextLayout::draw(QPainter& p, QPointF topLeft, double from, double height, double k, const QColor& color) const
{
    p.save();
    p.translate(topLeft);
    p.setClipRect(QRectF(0, 0, width_ * k, height * k), Qt::IntersectClip);
    p.scale(k / kPxPerMm, k / kPxPerMm);
    p.translate(0, -from * kPxPerMm);
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.palette.setColor(QPalette::Text, color);
    ctx.clip = QRectF(0, from * kPxPerMm, width_ * kPxPerMm, height * kPxPerMm);
    doc_->documentLayout()->draw(&p, ctx);
    p.restore();
}

QString RichTextFragment(const QString& value)
{
    if (Qt::mightBeRichText(value))
        return value;
    QString t = value.toHtmlEscaped();
    t.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    t.replace(QLatin1Char('\r'), QStringLiteral("<br>"));
    t.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return t;
}

} // namespace reports
