#include "platform/reports/rich_text.h"

#include "platform/reports/prepared_report.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFontMetricsF>
#include <QImageReader>
#include <QUrl>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <limits>

namespace reports {

namespace {

constexpr double kDpi = 720; // the reference device's
constexpr double kPxPerMm = kDpi / 25.4;
constexpr double kEps = 1e-6;

// The bounds of a text laid out as HTML (see the header).
constexpr qsizetype kMaxChars = 1'000'000;
constexpr int kMaxDepth = 48;        // elements inside elements
constexpr int kMaxTableDepth = 4;    // tables inside tables
constexpr int kMaxElements = 10'000;
constexpr int kMaxAttributes = 100; // in one tag: the toolkit reads many slowly
constexpr qsizetype kMaxStyleChars = 20'000; // <style> sheets
// Sizes written in the markup (pixels, points, percent, spans): the layout adds them up in
// fixed-point numbers that overflow past about 33 million pixels.
constexpr double kMaxNumber = 10'000;
// Letters without a space between them: the toolkit breaks a word longer than its line in
// time that grows with the square of its length.
constexpr qsizetype kMaxWord = 2'000;
constexpr qsizetype kPlainWordPiece = 100; // a longer word printed plain may break after so many
// A paragraph as the toolkit read it: its layout slows with its length times its changes of
// format (each picture, each bold word is one).
constexpr int kMaxParagraphChars = 200'000;
constexpr int kMaxParagraphRuns = 500;
constexpr double kMaxHeightMm = 100 * 297;   // a hundred A4 pages
// Pictures in the text.
constexpr qsizetype kMaxPictureBytes = 8 * 1024 * 1024;
constexpr qint64 kMaxPicturePixels = 4096LL * 4096;
constexpr int kMaxPictures = 100; // different ones; more print as nothing
// A text printed plain for being past a bound is cut at this length, or after so many lines.
constexpr qsizetype kMaxPlainChars = 100'000;
constexpr int kMaxPlainLines = 5'000;

// Reads resources from the text alone: a picture given as a data: address. Anything named
// by a path or a URL (a file, /dev/zero, a server) is not read: it gets an empty resource,
// since the toolkit reads a picture's file itself when the document gives none.
class TextOnlyDocument : public QTextDocument {
protected:
    QVariant loadResource(int type, const QUrl& name) override
    {
        if (type == QTextDocument::StyleSheetResource)
            return QString();
        if (type != QTextDocument::ImageResource)
            return QByteArray();
        // Read once per address (the document asks again for every place it is shown), and
        // only so many pictures per text.
        QImage picture = ++pictures_ <= kMaxPictures ? embeddedPicture(name) : QImage();
        if (picture.isNull()) {
            picture = QImage(1, 1, QImage::Format_ARGB32);
            picture.fill(Qt::transparent);
        }
        addResource(type, name, picture);
        return picture;
    }

private:
    int pictures_ = 0;

    static QImage embeddedPicture(const QUrl& name)
    {
        if (name.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) != 0)
            return {};
        const QString text = name.toString(QUrl::FullyEncoded);
        const qsizetype comma = text.indexOf(QLatin1Char(','));
        if (comma < 0 || text.size() > kMaxPictureBytes * 2)
            return {};
        const QString header = text.mid(5, comma - 5); // after "data:"
        QByteArray bytes = QByteArray::fromPercentEncoding(text.mid(comma + 1).toLatin1());
        if (header.endsWith(QLatin1String(";base64"), Qt::CaseInsensitive))
            bytes = QByteArray::fromBase64(bytes);
        if (bytes.size() > kMaxPictureBytes)
            return {};
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer);
        const QSize size = reader.size();
        if (!size.isValid() || qint64(size.width()) * size.height() > kMaxPicturePixels)
            return {};
        QImage image;
        reader.read(&image);
        return image;
    }
};

bool IsNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char(':') || c == QLatin1Char('_');
}

bool IsVoidElement(const QString& tag)
{
    static const QStringList names{"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "param", "source", "track", "wbr"};
    return names.contains(tag);
}

// Elements a new one of the same family closes: a <p> the next <p>, a cell the next cell
// or row, a list item the next item.
bool ClosesOpen(const QString& opening, const QString& open)
{
    if (opening == QLatin1String("p") || opening == QLatin1String("li") || opening == QLatin1String("option"))
        return open == opening;
    if (opening == QLatin1String("td") || opening == QLatin1String("th"))
        return open == QLatin1String("td") || open == QLatin1String("th");
    if (opening == QLatin1String("tr"))
        return open == QLatin1String("td") || open == QLatin1String("th") || open == QLatin1String("tr");
    if (opening == QLatin1String("dt") || opening == QLatin1String("dd"))
        return open == QLatin1String("dt") || open == QLatin1String("dd");
    return false;
}

// The end of a markup construct starting at `from` ('<'), quotes respected; -1 when none.
qsizetype EndOfTag(const QString& html, qsizetype from)
{
    QChar quote;
    for (qsizetype i = from + 1; i < html.size(); ++i) {
        const QChar c = html[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('>')) {
            return i;
        }
    }
    return -1;
}

// The largest number written in markup [from, to): sizes, spans, percentages; colours
// (#123456) and pictures given in the text (data:) are not sizes.
double LargestNumber(QStringView markup)
{
    double largest = 0;
    for (qsizetype i = 0; i < markup.size(); ++i) {
        const QChar c = markup[i];
        if (c == QLatin1Char('#') || (c == QLatin1Char(':') && i >= 4 && markup.mid(i - 4, 4).compare(QLatin1String("data"), Qt::CaseInsensitive) == 0)) {
            while (i < markup.size() && !markup[i].isSpace() && markup[i] != QLatin1Char('"') && markup[i] != QLatin1Char('\'') &&
                   markup[i] != QLatin1Char(';') && markup[i] != QLatin1Char(')'))
                ++i;
            continue;
        }
        if (!c.isDigit() && !(c == QLatin1Char('.') && i + 1 < markup.size() && markup[i + 1].isDigit()))
            continue;
        qsizetype j = i;
        while (j < markup.size() && markup[j].isDigit())
            ++j;
        if (j + 1 < markup.size() && markup[j] == QLatin1Char('.') && markup[j + 1].isDigit())
            for (++j; j < markup.size() && markup[j].isDigit();)
                ++j;
        if (j + 1 < markup.size() && (markup[j] == QLatin1Char('e') || markup[j] == QLatin1Char('E')) &&
            (markup[j + 1].isDigit() || markup[j + 1] == QLatin1Char('+') || markup[j + 1] == QLatin1Char('-'))) {
            ++j;
            if (markup[j] == QLatin1Char('+') || markup[j] == QLatin1Char('-'))
                ++j;
            while (j < markup.size() && markup[j].isDigit())
                ++j;
        }
        bool ok = false;
        const double v = markup.mid(i, j - i).toDouble(&ok);
        largest = std::max(largest, ok ? std::abs(v) : std::numeric_limits<double>::infinity());
        i = j;
    }
    return largest;
}

// The attributes of a tag [from, to): names outside quotes, after the tag's own name.
int AttributeCount(QStringView tag)
{
    int count = 0;
    QChar quote;
    bool inName = false;
    for (const QChar c : tag) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            inName = false;
        } else if (c.isSpace() || c == QLatin1Char('=') || c == QLatin1Char('/')) {
            inName = false;
        } else if (!inName) {
            inName = true;
            ++count;
        }
    }
    return count;
}

bool StartsTag(const QString& html, qsizetype i)
{
    if (html[i] != QLatin1Char('<') || i + 1 >= html.size())
        return false;
    const QChar next = html[i + 1];
    return next.isLetter() || next == QLatin1Char('/') || next == QLatin1Char('!') || next == QLatin1Char('?');
}

// Tags after which a text goes on on a new line.
bool BreaksLine(const QString& tag)
{
    static const QStringList tags{"br", "p", "/p", "div", "/div", "tr", "/tr", "td", "/td", "th", "/th", "li", "hr", "table", "/table",
                                  "h1", "h2", "h3", "h4", "h5", "h6", "/h1", "/h2", "/h3", "/h4", "/h5", "/h6", "ul", "ol", "/ul", "/ol"};
    return tags.contains(tag);
}

QString TagName(const QString& html, qsizetype from, qsizetype end)
{
    qsizetype n = from + 1;
    if (n < end && html[n] == QLatin1Char('/'))
        ++n;
    while (n < end && IsNameChar(html[n]))
        ++n;
    return html.mid(from + 1, n - from - 1).toLower();
}

// The longest run of letters without a space or a line break between them; tags inside a
// word ("a<b>b</b>c") do not end it.
qsizetype LongestWord(const QString& html)
{
    qsizetype longest = 0, run = 0;
    for (qsizetype i = 0; i < html.size(); ++i) {
        if (StartsTag(html, i)) {
            const qsizetype end = EndOfTag(html, i);
            if (end < 0)
                break;
            if (BreaksLine(TagName(html, i, end)))
                run = 0;
            i = end;
            continue;
        }
        if (html[i].isSpace())
            run = 0;
        else
            longest = std::max(longest, ++run);
    }
    return longest;
}

// Lets a word longer than a line break anywhere after every `piece` letters.
QString BreakLongWords(const QString& text, qsizetype piece)
{
    QString out;
    out.reserve(text.size() + text.size() / piece);
    qsizetype run = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > piece) {
            out += QChar(0x200B); // zero-width space
            run = 1;
        }
        out += c;
    }
    return out;
}

} // namespace

QString RichTextOverLimit(const QString& html)
{
    if (html.size() > kMaxChars)
        return QStringLiteral("are peste %1 de caractere").arg(kMaxChars);
    if (LongestWord(html) > kMaxWord)
        return QStringLiteral("are cuvinte de peste %1 de litere").arg(kMaxWord);
    // The nesting a parser would build, counted from above: an element closes the open
    // one of its family, a closing tag closes only the innermost element when it names it.
    std::vector<QString> open;
    int tables = 0, elements = 0;
    qsizetype styleChars = 0;
    for (qsizetype i = html.indexOf(QLatin1Char('<')); i >= 0 && i < html.size(); i = html.indexOf(QLatin1Char('<'), i + 1)) {
        if (QStringView(html).mid(i, 4) == QLatin1String("<!--")) {
            const qsizetype end = html.indexOf(QLatin1String("-->"), i + 4);
            if (end < 0)
                break;
            i = end + 2;
            continue;
        }
        const qsizetype end = EndOfTag(html, i);
        if (end < 0)
            break;
        const bool closing = i + 1 < html.size() && html[i + 1] == QLatin1Char('/');
        qsizetype n = i + (closing ? 2 : 1);
        const qsizetype nameStart = n;
        while (n < end && IsNameChar(html[n]))
            ++n;
        const QString tag = html.mid(nameStart, n - nameStart).toLower();
        const bool selfClosed = html[end - 1] == QLatin1Char('/');
        if (LargestNumber(QStringView(html).mid(n, end - n)) > kMaxNumber)
            return QStringLiteral("are o marime peste %1").arg(kMaxNumber);
        if (AttributeCount(QStringView(html).mid(n, end - n)) > kMaxAttributes * 2) // a name and its value
            return QStringLiteral("are un element cu peste %1 de atribute").arg(kMaxAttributes);
        i = end;
        if (tag.isEmpty())
            continue; // <!DOCTYPE>, <?xml?>, a lone '<'
        if (closing) {
            if (!open.empty() && open.back() == tag) {
                if (tag == QLatin1String("table"))
                    --tables;
                open.pop_back();
            }
            continue;
        }
        if (++elements > kMaxElements)
            return QStringLiteral("are peste %1 de elemente").arg(kMaxElements);
        if (tag == QLatin1String("style") || tag == QLatin1String("script")) {
            const qsizetype close = html.indexOf(QLatin1String("</") + tag, end, Qt::CaseInsensitive);
            const qsizetype stop = close < 0 ? html.size() : close;
            styleChars += stop - end;
            if (styleChars > kMaxStyleChars)
                return QStringLiteral("are foi de stil peste %1 de caractere").arg(kMaxStyleChars);
            if (LargestNumber(QStringView(html).mid(end, stop - end)) > kMaxNumber)
                return QStringLiteral("are o marime peste %1").arg(kMaxNumber);
            if (close < 0)
                break;
            i = close;
            continue;
        }
        if (IsVoidElement(tag) || selfClosed)
            continue;
        while (!open.empty() && ClosesOpen(tag, open.back())) {
            if (open.back() == QLatin1String("table"))
                --tables;
            open.pop_back();
        }
        open.push_back(tag);
        if (tag == QLatin1String("table") && ++tables > kMaxTableDepth)
            return QStringLiteral("are tabele unul in altul pe peste %1 niveluri").arg(kMaxTableDepth);
        if (int(open.size()) > kMaxDepth)
            return QStringLiteral("are elemente unul in altul pe peste %1 niveluri").arg(kMaxDepth);
    }
    return {};
}

QString RichTextPlain(const QString& html)
{
    static const QStringList breaks{"br", "p", "/p", "div", "/div", "tr", "/tr", "li", "h1", "h2", "h3", "h4", "h5", "h6", "/table"};
    QString out;
    out.reserve(std::min(html.size(), kMaxPlainChars + 1));
    int lines = 1;
    for (qsizetype i = 0; i < html.size() && out.size() <= kMaxPlainChars && lines <= kMaxPlainLines; ++i) {
        const QChar c = html[i];
        if (StartsTag(html, i)) {
            qsizetype end = EndOfTag(html, i);
            if (QStringView(html).mid(i, 4) == QLatin1String("<!--")) {
                end = html.indexOf(QLatin1String("-->"), i + 4);
                end = end < 0 ? -1 : end + 2;
            }
            if (end < 0)
                break; // a tag never closed: the rest is inside it
            const QString tag = TagName(html, i, end);
            if (tag == QLatin1String("style") || tag == QLatin1String("script")) {
                const qsizetype close = html.indexOf(QLatin1String("</") + tag, end, Qt::CaseInsensitive);
                end = close < 0 ? html.size() : EndOfTag(html, close);
                if (end < 0)
                    break;
            }
            if (breaks.contains(tag) && !out.isEmpty() && !out.endsWith(QLatin1Char('\n'))) {
                out += QLatin1Char('\n');
                ++lines;
            }
            i = end;
            continue;
        }
        if (c == QLatin1Char('&')) {
            const qsizetype semi = html.indexOf(QLatin1Char(';'), i);
            if (semi > i && semi - i <= 10) {
                const QString name = html.mid(i + 1, semi - i - 1);
                QChar decoded;
                if (name == QLatin1String("lt"))
                    decoded = QLatin1Char('<');
                else if (name == QLatin1String("gt"))
                    decoded = QLatin1Char('>');
                else if (name == QLatin1String("amp"))
                    decoded = QLatin1Char('&');
                else if (name == QLatin1String("quot"))
                    decoded = QLatin1Char('"');
                else if (name == QLatin1String("nbsp"))
                    decoded = QLatin1Char(' ');
                else if (name.startsWith(QLatin1Char('#'))) {
                    bool ok = false;
                    const uint code = name.startsWith(QLatin1String("#x"), Qt::CaseInsensitive) ? name.mid(2).toUInt(&ok, 16)
                                                                                                 : name.mid(1).toUInt(&ok);
                    if (ok && code > 0 && code < 0xD800)
                        decoded = QChar(char16_t(code));
                }
                if (!decoded.isNull()) {
                    out += decoded;
                    i = semi;
                    continue;
                }
            }
        }
        out += c == QLatin1Char('\n') || c == QLatin1Char('\r') ? QLatin1Char(' ') : c;
    }
    if (out.size() > kMaxPlainChars || lines > kMaxPlainLines)
        out = out.left(kMaxPlainChars).trimmed() + QStringLiteral(" [...]");
    return out.trimmed();
}

RichTextLayout::RichTextLayout(const QString& html, const FontSpec& font, double width)
    : html_(html), font_(font), width_(width)
{
    QString why = RichTextOverLimit(html);
    if (why.isEmpty()) {
        why = layOut(html, true);
        if (why.isEmpty() && height_ <= kMaxHeightMm)
            return;
    }
    // Past a bound: the words alone, under a mark, in the text's own font, cut where they
    // would still take more than the height allowed.
    overLimit_ = true;
    const QString reason = why.isEmpty() ? QStringLiteral("ar avea peste %1 de pagini").arg(int(kMaxHeightMm / 297)) : why;
    QString plain = BreakLongWords(RichTextPlain(html), kPlainWordPiece);
    // No more than the height allowed could show, even in letters as narrow as an "i".
    const QFontMetricsF fm(ReportFont(font_), &ReferenceDevice());
    const double perLine = std::max(1.0, width_ * kPxPerMm / std::max(1.0, fm.horizontalAdvance(QLatin1Char('i'))));
    const double lines = kMaxHeightMm * kPxPerMm / std::max(1.0, fm.lineSpacing());
    if (double(plain.size()) > perLine * lines)
        plain = plain.left(qsizetype(perLine * lines)).trimmed() + QStringLiteral(" [...]");
    for (int attempt = 0;; ++attempt) {
        // A paragraph a line: the toolkit lays out a long paragraph slowly.
        QString body = plain.toHtmlEscaped();
        body.replace(QLatin1Char('\n'), QStringLiteral("</p><p>"));
        layOut(QStringLiteral("<p style=\"color:#c00000\"><b>[Text formatat tiparit ca text simplu: %1]</b></p><p>%2</p>")
                   .arg(reason.toHtmlEscaped(), body),
               false);
        if (height_ <= kMaxHeightMm || plain.isEmpty() || attempt == 3)
            return;
        plain = plain.left(qsizetype(double(plain.size()) * kMaxHeightMm / height_ * 0.9)).trimmed() + QStringLiteral(" [...]");
    }
}

QString RichTextLayout::layOut(const QString& html, bool checkParagraphs)
{
    lines_.clear();
    cuts_.clear();
    if (checkParagraphs) {
        // The paragraphs as the toolkit reads them are bounded too: read into a document
        // that is never laid out (a document with a layout lays out as it reads).
        TextOnlyDocument read;
        read.setHtml(html);
        for (QTextBlock b = read.begin(); b.isValid(); b = b.next()) {
            if (b.length() > kMaxParagraphChars)
                return QStringLiteral("are un paragraf de peste %1 de caractere").arg(kMaxParagraphChars);
            int runs = 0;
            for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it)
                if (++runs > kMaxParagraphRuns)
                    return QStringLiteral("are un paragraf cu peste %1 de schimbari de format").arg(kMaxParagraphRuns);
        }
    }
    // The width first: the text is laid out once, as it is read.
    doc_ = std::make_unique<TextOnlyDocument>();
    doc_->documentLayout()->setPaintDevice(&ReferenceDevice());
    doc_->setDefaultFont(ReportFont(font_));
    doc_->setDocumentMargin(0);
    doc_->setTextWidth(width_ * kPxPerMm);
    doc_->setHtml(html);
    height_ = doc_->size().height() / kPxPerMm;
    for (QTextBlock b = doc_->begin(); b.isValid(); b = b.next()) {
        const QTextLayout* layout = b.layout();
        if (!layout)
            continue;
        const QPointF at = layout->position();
        const QString blockText = b.text(); // once: a long paragraph has thousands of lines
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const QRectF r = line.rect().translated(at);
            QString text = blockText.mid(line.textStart(), line.textLength());
            text.remove(QChar::LineSeparator); // a <br> ends its line
            lines_.push_back({QRectF(r.x() / kPxPerMm, r.y() / kPxPerMm, r.width() / kPxPerMm, r.height() / kPxPerMm), text});
        }
    }
    // A cut goes under a line where no other line (a table's next cell) is cut in two: the
    // lines' spans, merged where they overlap, are the places no cut may fall inside.
    std::vector<std::pair<double, double>> spans;
    spans.reserve(lines_.size());
    for (const RichTextLine& l : lines_)
        spans.emplace_back(l.rect.top() + kEps, l.rect.bottom() - kEps);
    std::sort(spans.begin(), spans.end());
    std::vector<std::pair<double, double>> inside; // open intervals, increasing, apart
    for (const auto& s : spans) {
        if (s.second <= s.first)
            continue;
        if (!inside.empty() && s.first < inside.back().second)
            inside.back().second = std::max(inside.back().second, s.second);
        else
            inside.push_back(s);
    }
    for (const RichTextLine& l : lines_) {
        const double c = l.rect.bottom();
        auto it = std::lower_bound(inside.begin(), inside.end(), c, [](const auto& span, double v) { return span.first < v; });
        const bool crosses = it != inside.begin() && c < std::prev(it)->second;
        if (!crosses)
            cuts_.push_back(c);
    }
    std::sort(cuts_.begin(), cuts_.end());
    cuts_.erase(std::unique(cuts_.begin(), cuts_.end()), cuts_.end());
    return {};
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
