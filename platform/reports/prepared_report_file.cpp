// The file of a prepared report ("Salveaza" in the preview): a QDataStream of the pages'
// items, as the preview draws them, behind a header that names the format and its
// version. Pictures go in as PNG and formatted text as its HTML, so that a saved report
// shows and prints without its template, its data or its picture files:
//
//   "BLMRAPRT" (8 bytes), quint32 version (1)
//   title, suggested file name, kind, page, optional paper
//   outline: count, then text, level, page, top
//   pictures: count, then PNG bytes
//   pages: count; per page the item count and the items (see writeItem)
//   "END." (4 bytes): a file cut short is refused, not shown half
//
// Every count read is checked against a bound before it is used, so a damaged file is
// refused with a message and never takes the program's memory (lists are written item
// by item for that: Qt's own list reading reserves whatever count the file claims).
#include "platform/reports/barcode.h"
#include "platform/reports/prepared_report.h"
#include "platform/reports/report_error.h"
#include "platform/reports/rich_text.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QImage>
#include <QSaveFile>
#include <cstring>
#include <map>

namespace reports {

namespace {

// Only the 8 characters go into the file, without the terminating zero, and load compares exactly
// those bytes; kEnd likewise uses only its 4 characters.
constexpr char kMagic[] = "BLMRAPRT";
constexpr char kEnd[] = "END.";
// A file with a higher version is refused as written by a newer program; any other value that is
// not this one is treated as damaged.
constexpr quint32 kVersion = 1;

// Far above a real report (a few hundred pages of a hundred items each).
constexpr quint32 kMaxPages = 100000;
constexpr quint32 kMaxItems = 100000;
// One bound serves every list inside an item or a barcode, so a file claiming billions of lines is
// refused at the count instead of looping.
constexpr quint32 kMaxParts = 1000000; // bars, lines, outline entries, pictures

// The reader throws this on any inconsistency, and only load catches it, turning it into a
// ReportError that names the file.
class Damaged {};

QDataStream& operator<<(QDataStream& s, const FontSpec& f)
{
    return s << f.family << f.size << f.bold << f.italic << f.underline;
}

QDataStream& operator>>(QDataStream& s, FontSpec& f)
{
    s >> f.family >> f.size >> f.bold >> f.italic >> f.underline;
    // An overlong family name is replaced by the default family instead of refusing the file;
    // readItem checks the size.
    if (f.family.size() > kMaxFontFamilyLength)
        f.family = FontSpec().family; // no font has such a name
    return s;
}

QDataStream& operator<<(QDataStream& s, const PageSetup& p)
{
    return s << p.width << p.height << p.landscape << p.marginLeft << p.marginTop << p.marginRight << p.marginBottom
             << qint32(p.columns) << qint32(p.rows);
}

// Writes the layout described at the top of the file in one pass, gathering pictures before any
// page so that items can refer to them by index.
class Writer {
public:
    explicit Writer(QDataStream& s) : s_(s) {}

    void write(const PreparedReport& r)
    {
        s_.writeRawData(kMagic, 8);
        // A page setup always follows the paper flag, the report's own page when paper is unset,
        // so the reader reads a fixed sequence of fields.
        s_ << kVersion << r.title << r.suggestedFileName << qint32(r.kind) << r.page << r.paper.has_value() << r.paper.value_or(r.page);
        s_ << quint32(r.outline.size());
        for (const OutlineEntry& e : r.outline)
            s_ << e.text << qint32(e.level) << qint32(e.page) << e.top;
        // This must run before writeItem, which looks each image up in index_ with at() and would
        // throw for an image not collected.
        collectPictures(r);
        s_ << quint32(pictures_.size());
        for (const QByteArray& png : pictures_)
            s_ << png;
        s_ << quint32(r.pages.size());
        for (const PreparedPage& page : r.pages) {
            s_ << quint32(page.items.size());
            for (const PreparedItem& it : page.items)
                writeItem(it);
        }
        s_.writeRawData(kEnd, 4);
    }

private:
    void collectPictures(const PreparedReport& r)
    {
        for (const PreparedPage& page : r.pages)
            for (const PreparedItem& it : page.items)
                if (it.image && !index_.count(it.image.get())) {
                    QByteArray png;
                    QBuffer buffer(&png);
                    buffer.open(QIODevice::WriteOnly);
                    it.image->save(&buffer, "PNG");
                    index_[it.image.get()] = qint32(pictures_.size());
                    pictures_.push_back(png);
                }
    }

    void writeItem(const PreparedItem& it)
    {
        s_ << qint32(it.type) << it.name << it.rect << quint32(it.lines.size());
        for (const QString& line : it.lines)
            s_ << line;
        s_ << quint32(it.paragraphEnds.size());
        for (bool end : it.paragraphEnds)
            s_ << end;
        s_ << it.lineHeight << it.font << qint32(it.align) << qint32(it.valign) << qint32(it.borders) << it.borderWidth << it.color
           << it.fill << it.userData << it.imagePath << it.monospaced;
        // -1 means no picture; the reader accepts only indices below the picture count it read.
        s_ << (it.image ? index_.at(it.image.get()) : qint32(-1));
        s_ << bool(it.barcode);
        if (it.barcode)
            writeBarcode(*it.barcode);
        s_ << bool(it.richText);
        if (it.richText)
            s_ << it.richText->html() << it.richText->font() << it.richText->width() << it.richTop;
    }

    void writeBarcode(const BarcodeDrawing& d)
    {
        s_ << d.error << quint32(d.bars.size());
        for (const QRectF& b : d.bars)
            s_ << b;
        s_ << quint32(d.hexagons.size());
        for (const QPolygonF& h : d.hexagons) {
            s_ << quint32(h.size());
            for (QPointF p : h)
                s_ << p;
        }
        s_ << quint32(d.circles.size());
        for (const BarcodeCircle& c : d.circles)
            s_ << c.center << c.diameter << c.ring << c.background;
        s_ << quint32(d.texts.size());
        for (const BarcodeText& t : d.texts)
            s_ << t.baseline << t.size << t.width << qint32(t.align) << t.text;
    }

    QDataStream& s_;
    std::map<const QImage*, qint32> index_;
    std::vector<QByteArray> pictures_;
};

// Mirrors Writer field by field. Any difference in order shifts every later field, which the
// status checks, bounds and end marker then reject.
class Reader {
public:
    explicit Reader(QDataStream& s) : s_(s) {}

    PreparedReport read()
    {
        PreparedReport r;
        qint32 kind = 0;
        bool hasPaper = false;
        PageSetup paper;
        s_ >> r.title >> r.suggestedFileName >> kind;
        // Any kind value other than Text becomes Graphic rather than refusing the file.
        r.kind = kind == qint32(TemplateKind::Text) ? TemplateKind::Text : TemplateKind::Graphic;
        readPage(r.page);
        s_ >> hasPaper;
        // The paper setup is read and validated even when hasPaper is false, because the writer
        // always writes it.
        readPage(paper);
        if (hasPaper)
            r.paper = paper;
        for (quint32 i = 0, n = count(kMaxParts); i < n; ++i) {
            OutlineEntry e;
            qint32 level = 0, page = 0;
            s_ >> e.text >> level >> page >> e.top;
            // Levels are clamped, not refused: -3 becomes 0 and 250 becomes 100. Page numbers are
            // corrected only at the end, once the page count is known.
            e.level = std::clamp(level, 0, 100);
            e.page = page;
            check();
            r.outline.push_back(e);
        }
        // Pictures come before the pages so that each item's picture index can be checked against
        // pictures_ as the item is read.
        for (quint32 i = 0, n = count(kMaxParts); i < n; ++i) {
            QByteArray png;
            s_ >> png;
            check();
            pictures_.push_back(std::make_shared<const QImage>(QImage::fromData(png, "PNG")));
        }
        for (quint32 p = 0, pages = count(kMaxPages); p < pages; ++p) {
            r.pages.emplace_back();
            for (quint32 i = 0, n = count(kMaxItems); i < n; ++i)
                r.pages.back().items.push_back(readItem());
        }
        // A file that stops before the marker, or holds other bytes there, is refused even when
        // every page parsed.
        char end[4] = {};
        if (s_.readRawData(end, 4) != 4 || memcmp(end, kEnd, 4) != 0)
            throw Damaged();
        // With 3 pages, an entry for page 7 moves to 2 and one for page -1 to 0; with no pages,
        // every entry gets 0.
        for (OutlineEntry& e : r.outline)
            e.page = std::clamp(e.page, 0, std::max(0, r.pageCount() - 1));
        return r;
    }

private:
    // Called after each element, so a truncated file stops the loop at the first failed read
    // instead of running through the claimed count.
    void check()
    {
        if (s_.status() != QDataStream::Ok)
            throw Damaged();
    }

    // Every list length passes through here, and a failed read or a count above max refuses the
    // file before any element is stored.
    quint32 count(quint32 max)
    {
        quint32 n = 0;
        s_ >> n;
        check();
        if (n > max)
            throw Damaged();
        return n;
    }

    void readPage(PageSetup& p)
    {
        qint32 columns = 0, rows = 0;
        s_ >> p.width >> p.height >> p.landscape >> p.marginLeft >> p.marginTop >> p.marginRight >> p.marginBottom >> columns >> rows;
        check();
        // The same bounds a template's page has.
        const auto in = [](double v, double lo, double hi) { return v >= lo && v <= hi; };
        // in() is false for NaN, so a NaN size or margin is refused along with values out of
        // range.
        if (!in(p.width, 20, 2000) || !in(p.height, 20, 2000) || !in(p.marginLeft, 0, 500) || !in(p.marginTop, 0, 500)
            || !in(p.marginRight, 0, 500) || !in(p.marginBottom, 0, 500) || p.printableWidth() < 1 || p.printableHeight() < 1)
            throw Damaged();
        // Columns and rows are clamped rather than refused: 0 becomes 1 and 5000 becomes 1000.
        p.columns = std::clamp(columns, 1, 1000);
        p.rows = std::clamp(rows, 1, 1000);
    }

    template <typename E>
    E enumValue(qint32 v, E last)
    {
        // Accepts 0 through last inclusive, so the enum's values are taken as contiguous from 0,
        // with last the highest.
        if (v < 0 || v > qint32(last))
            throw Damaged();
        return E(v);
    }

    PreparedItem readItem()
    {
        PreparedItem it;
        qint32 type = 0, align = 0, valign = 0, borders = 0, picture = -1;
        s_ >> type >> it.name >> it.rect;
        for (quint32 i = 0, n = count(kMaxParts); i < n; ++i) {
            QString line;
            s_ >> line;
            check();
            it.lines << line;
        }
        for (quint32 i = 0, n = count(kMaxParts); i < n; ++i) {
            bool end = false;
            s_ >> end;
            it.paragraphEnds.push_back(end);
        }
        s_ >> it.lineHeight >> it.font >> align >> valign >> borders >> it.borderWidth >> it.color >> it.fill >> it.userData >> it.imagePath
            >> it.monospaced >> picture;
        check();
        it.type = enumValue(type, ObjectType::RichText);
        it.align = enumValue(align, AlignJustify);
        it.valign = enumValue(valign, AlignBottom);
        // Bits outside BorderAll are dropped rather than refused.
        it.borders = borders & BorderAll;
        if (picture >= 0) {
            // A non-negative index must name a picture already read; any larger index refuses the
            // file.
            if (size_t(picture) >= pictures_.size())
                throw Damaged();
            it.image = pictures_[size_t(picture)];
        }
        bool has = false;
        s_ >> has;
        if (has)
            it.barcode = std::make_shared<const BarcodeDrawing>(readBarcode());
        s_ >> has;
        check();
        if (has) {
            QString html;
            FontSpec font;
            double width = 0;
            s_ >> html >> font >> width >> it.richTop;
            check();
            // The negated comparisons also refuse NaN, and they run before RichTextLayout is built
            // from these values.
            if (!(width >= 0 && width <= 2000) || !(font.size > 0 && font.size <= 400))
                throw Damaged();
            // Each item gets its own layout, rebuilt from the HTML, font and width saved with it.
            it.richText = std::make_shared<const RichTextLayout>(html, font, width);
        }
        // This is the same font size bound as for rich text; a line height of 0 is allowed.
        if (!(it.font.size > 0 && it.font.size <= 400) || !(it.lineHeight >= 0 && it.lineHeight < 5000))
            throw Damaged();
        return it;
    }

    BarcodeDrawing readBarcode()
    {
        BarcodeDrawing d;
        s_ >> d.error;
        for (quint32 i = 0, n = count(kMaxParts); i < n; ++i) {
            QRectF b;
            s_ >> b;
            check();
            d.bars.push_back(b);
        }
        for (quint32 i = 0, n = count(kMaxParts); i < n; ++i) {
            QPolygonF h;
            // A hexagon may hold at most 6 points, and a larger count refuses the file.
            for (quint32 k = 0, points = count(6); k < points; ++k) {
                QPointF p;
                s_ >> p;
                h << p;
            }
            check();
            d.hexagons.push_back(h);
        }
        for (quint32 i = 0, n = count(kMaxParts); i < n; ++i) {
            BarcodeCircle c;
            s_ >> c.center >> c.diameter >> c.ring >> c.background;
            check();
            d.circles.push_back(c);
        }
        for (quint32 i = 0, n = count(kMaxParts); i < n; ++i) {
            BarcodeText t;
            qint32 align = 0;
            s_ >> t.baseline >> t.size >> t.width >> align >> t.text;
            check();
            // A barcode text's alignment accepts the same range as an item's horizontal alignment.
            t.align = enumValue(align, AlignJustify);
            d.texts.push_back(t);
        }
        return d;
    }

    QDataStream& s_;
    std::vector<std::shared_ptr<const QImage>> pictures_;
};

} // namespace

void PreparedReport::save(const QString& path) const
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves any existing file as it was.
    QSaveFile f(path);
    if (f.open(QIODevice::WriteOnly)) {
        QDataStream s(&f);
        // A fixed stream version keeps the encoding of QString, QColor, QRectF and the rest the
        // same for load, whatever Qt runs; load sets the same one.
        s.setVersion(QDataStream::Qt_6_4);
        Writer(s).write(*this);
        if (s.status() == QDataStream::Ok && f.commit())
            return;
    }
    throw ReportError(QStringLiteral("Raportul nu a putut fi salvat in %1: %2").arg(path, f.errorString()));
}

PreparedReport PreparedReport::load(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("Nu se poate deschide fisierul %1: %2").arg(path, f.errorString()));
    QDataStream s(&f);
    s.setVersion(QDataStream::Qt_6_4);
    char magic[8] = {};
    quint32 version = 0;
    // This check comes first, so a file of another kind gets its own message, not the damaged-file
    // one.
    if (s.readRawData(magic, 8) != 8 || memcmp(magic, kMagic, 8) != 0)
        throw ReportError(QStringLiteral("Fisierul %1 nu este un raport salvat").arg(path));
    s >> version;
    // Only a higher version gets the newer-program message. A failed read leaves version at 0,
    // which is not kVersion, so the file is reported as damaged.
    if (s.status() == QDataStream::Ok && version > kVersion)
        throw ReportError(QStringLiteral("Fisierul %1 a fost salvat de o versiune mai noua a programului").arg(path));
    try {
        if (version != kVersion)
            throw Damaged();
        return Reader(s).read();
    } catch (const Damaged&) {
        throw ReportError(QStringLiteral("Fisierul %1 este deteriorat sau incomplet").arg(path));
    }
}

} // namespace reports
