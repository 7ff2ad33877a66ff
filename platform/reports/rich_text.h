#pragma once
// Formatted text (HTML, as the rich-text edit controls store client comments and
// contracts) laid out at one reference resolution, so that its lines break at the same
// words on the screen, on the printer and in the PDF.
//
// The text comes from users (a pasted comment), so its cost is bounded before the toolkit
// lays it out: its length, how deep its elements nest (tables inside tables cost twice as
// much at each level), how many elements it has, its style sheets, and the height it
// takes. A text past a bound prints as plain text under a mark saying so. Pictures come
// only from the text itself (data: addresses); nothing is read from a file or the network.
#include "platform/reports/report_template.h"

#include <QRectF>
#include <QString>
#include <memory>
#include <vector>

class QPainter;
class QTextDocument;

namespace reports {

struct RichTextLine {
    QRectF rect; // mm from the text's top-left corner
    QString text;
};

class RichTextLayout {
public:
    // `html` as the engine builds it (see RichTextFragment); `font` is the text's default
    // (the HTML may set its own); `width` in mm.
    RichTextLayout(const QString& html, const FontSpec& font, double width);
    ~RichTextLayout();
    RichTextLayout(const RichTextLayout&) = delete;
    RichTextLayout& operator=(const RichTextLayout&) = delete;

    const QString& html() const { return html_; }
    const FontSpec& font() const { return font_; }
    double width() const { return width_; }
    double height() const { return height_; } // mm
    const std::vector<RichTextLine>& lines() const { return lines_; }
    // Whether the text went past a bound and prints as plain text under a mark.
    bool overLimit() const { return overLimit_; }
    // The lowest place at most `room` mm below `from` where the text may be cut between
    // two lines (no line crosses it); `from` itself when no line fits.
    double cutWithin(double from, double room) const;
    // Draws the strip [from, from + height) mm of the text with its top-left corner at
    // `topLeft` (device pixels) in `color`, the text's default colour.
    void draw(QPainter& painter, QPointF topLeft, double from, double height, double pxPerMm, const QColor& color) const;

private:
    QString html_;
    FontSpec font_;
    double width_ = 0;
    double height_ = 0;
    std::unique_ptr<QTextDocument> doc_;
    std::vector<RichTextLine> lines_;
    std::vector<double> cuts_; // increasing
    bool overLimit_ = false;

    // Lays the text out; with `checkParagraphs`, refuses (says why) a paragraph past its bounds.
    QString layOut(const QString& html, bool checkParagraphs);
};

// Why a text cannot be laid out as HTML within the bounds; empty when it can.
QString RichTextOverLimit(const QString& html);
// The words of an HTML text without its markup: tags dropped, paragraph and line breaks
// kept, the usual entities read. Takes time in proportion to the length.
QString RichTextPlain(const QString& html);

// A value put into a rich text: stored HTML goes in as it is, plain text escaped with its
// line breaks kept.
QString RichTextFragment(const QString& value);

} // namespace reports
