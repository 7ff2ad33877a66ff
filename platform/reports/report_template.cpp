/*
 * Reads report templates from XML and writes them back. LoadTemplateFile checks the file size and
 * hands the bytes to ParseTemplate. ParseTemplate runs a one-shot Reader: it finds the root
 * element, then takes page, variables and band children in any order, each band holding its
 * objects, and finally checks the page geometry. Every problem is thrown as one ReportError
 * through Fail. SerializeTemplate and SaveTemplateFile write the same element and attribute names,
 * leaving out most attributes that hold their default, and the kKinds table maps band kinds to
 * names in both directions.
 */
#include "platform/reports/report_template.h"

#include "platform/reports/barcode.h"
#include "platform/reports/report_error.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <cmath>

namespace reports {

namespace {

// One row per band kind: the name used in the file's kind attribute and the caption that
// BandKindCaption returns.
struct KindName {
    BandKind kind;
    const char* name;
    const char* caption;
};
// The only table behind BandKindName, BandKindCaption and BandKindFromName. A kind missing here
// gets an empty name on save, and the reader then refuses that band.
const KindName kKinds[] = {
    {BandKind::ReportTitle, "title", "Titlu raport"},
    {BandKind::PageHeader, "pageHeader", "Antet pagina"},
    {BandKind::GroupHeader, "groupHeader", "Antet grup"},
    {BandKind::MasterData, "masterData", "Date principale"},
    {BandKind::DetailData, "detailData", "Date detaliu"},
    {BandKind::GroupFooter, "groupFooter", "Subsol grup"},
    {BandKind::PageFooter, "pageFooter", "Subsol pagina"},
    {BandKind::ReportSummary, "summary", "Rezumat raport"},
};

// The root element name that read() requires and SerializeTemplate writes. The version written
// beside it is not examined by read().
const char* kRoot = "report";
const char* kFormatVersion = "1";

// Far above any real template (a dozen bands, a hundred objects); a damaged file that
// claims more is refused before it costs the printing program time and memory.
constexpr qint64 kMaxFileSize = 64 * 1024 * 1024;
// The band limit is checked before each push, so 500 bands load and the 501st fails. Objects are
// counted across all bands together, and categories count as variables.
constexpr int kMaxBands = 500;
constexpr int kMaxObjects = 10000;
constexpr int kMaxVariables = 1000;

// Everything wrong in a file becomes one error naming the file and, when known, the line.
[[noreturn]] void Fail(const QString& file, const QXmlStreamReader* xml, const QString& what)
{
    // The line is only added when the reader has one. LoadTemplateFile passes no reader for its
    // size check, so that message names only the file.
    QString where = file;
    if (xml && xml->lineNumber() > 0)
        where += QStringLiteral(" (linia %1)").arg(xml->lineNumber());
    throw ReportError(QStringLiteral("Sablonul de raport %1 nu poate fi citit: %2").arg(where, what));
}

// Wraps a single QXmlStreamReader over the whole byte array. The stream is consumed as it is read,
// so read() gives a result only once per Reader.
class Reader {
public:
    Reader(const QByteArray& data, QString file) : xml_(data), file_(std::move(file)) {}

    // Starts from a default-constructed template. Attributes absent from the file keep those
    // defaults, because every helper falls back to the current field value.
    ReportTemplate read()
    {
        ReportTemplate t;
        // A false return with no XML error means the data held no element at all, for example an
        // empty array or only a prolog.
        if (!readRootElement())
            fail(xml_.hasError() ? xml_.errorString() : QStringLiteral("fisierul nu este un sablon de raport"));
        if (xml_.name() != QLatin1String(kRoot))
            fail(QStringLiteral("fisierul nu este un sablon de raport (element radacina \"%1\")").arg(xml_.name()));
        // A missing or "graphic" kind leaves t.kind as constructed; only "text" changes it.
        const QString kind = attr(QStringLiteral("kind"));
        if (kind == QLatin1String("text"))
            t.kind = TemplateKind::Text;
        else if (!kind.isEmpty() && kind != QLatin1String("graphic"))
            fail(QStringLiteral("tip de sablon necunoscut \"%1\"").arg(ErrorExcerpt(kind)));
        t.title = attr(QStringLiteral("title"));
        // Returns false at the root's end tag or on an XML error. Children may repeat, so a second
        // page element starts again from the values the first one set.
        while (xml_.readNextStartElement()) {
            const auto n = xml_.name();
            if (n == QLatin1String("page"))
                readPage(t.page);
            else if (n == QLatin1String("variables"))
                readVariables(t.variables);
            else if (n == QLatin1String("band")) {
                if (t.bands.size() >= size_t(kMaxBands))
                    fail(QStringLiteral("sablonul are mai mult de %1 benzi").arg(kMaxBands));
                t.bands.push_back(readBand());
            } else
                fail(QStringLiteral("element necunoscut \"%1\"").arg(n));
        }
        // The loop also stops on malformed XML, so the error is caught here rather than returning
        // a partial template.
        if (xml_.hasError())
            fail(xml_.errorString());
        // Needs more than 1 unit left between the margins. For example, width 210 with margins
        // 104.5 and 104.5 gives 210 <= 209 + 1, which is refused.
        if (t.page.pageWidth() <= t.page.marginLeft + t.page.marginRight + 1
            || t.page.pageHeight() <= t.page.marginTop + t.page.marginBottom + 1)
            fail(QStringLiteral("marginile nu lasa loc pe pagina"));
        // readPage only checks columns and rows when the attributes are present. This catches text
        // templates with no page element, or with the values left from PageSetup's defaults.
        if (t.kind == TemplateKind::Text && (t.page.columns < 1 || t.page.rows < 1))
            fail(QStringLiteral("pagina de text are nevoie de coloane si randuri"));
        return t;
    }

private:
    // Passes the reader to Fail so the message carries the current line.
    [[noreturn]] void fail(const QString& what) { Fail(file_, &xml_, what); }

    // Up to the root element. Entities declared in the file are refused: the format never
    // uses them, and a few nested ones expand a small file into gigabytes of text.
    bool readRootElement()
    {
        // Stops at the first start element, leaving the reader on the root, so the name and
        // attribute checks in read() see that element.
        while (!xml_.atEnd()) {
            const auto token = xml_.readNext();
            if (token == QXmlStreamReader::DTD && !xml_.entityDeclarations().isEmpty())
                fail(QStringLiteral("sablonul declara entitati XML (<!ENTITY>), pe care formatul nu le foloseste"));
            if (token == QXmlStreamReader::StartElement)
                return true;
        }
        return false;
    }

    // An absent attribute and an empty one both come back as an empty string, so callers treat
    // them alike.
    QString attr(const QString& name) const { return xml_.attributes().value(name).toString(); }

    // Empty gives def without any range check. Otherwise the bounds are inclusive and NaN or
    // infinity is refused. For example, a page width of "2500" fails against a maximum of 2000.
    double number(const QString& name, double def, double min = -1e6, double max = 1e6)
    {
        const QString s = attr(name);
        if (s.isEmpty())
            return def;
        bool ok = false;
        const double v = s.toDouble(&ok);
        if (!ok || !std::isfinite(v) || v < min || v > max)
            fail(QStringLiteral("valoarea \"%1\" a atributului %2 nu este valida").arg(ErrorExcerpt(s), name));
        return v;
    }

    // Only exact "true", "1", "false" and "0" are accepted, case-sensitively, so "yes" or "True"
    // raise an error.
    bool flag(const QString& name, bool def = false)
    {
        const QString s = attr(name);
        if (s.isEmpty())
            return def;
        if (s == QLatin1String("true") || s == QLatin1String("1"))
            return true;
        if (s == QLatin1String("false") || s == QLatin1String("0"))
            return false;
        fail(QStringLiteral("valoarea \"%1\" a atributului %2 nu este da/nu").arg(ErrorExcerpt(s), name));
    }

    // Each field defaults to what p already holds. A missing orientation still sets portrait.
    // Columns and rows are truncated by the int cast, so "2.9" becomes 2. Any child elements of
    // page are skipped.
    void readPage(PageSetup& p)
    {
        p.width = number(QStringLiteral("width"), p.width, 20, 2000);
        p.height = number(QStringLiteral("height"), p.height, 20, 2000);
        const QString o = attr(QStringLiteral("orientation"));
        if (!o.isEmpty() && o != QLatin1String("portrait") && o != QLatin1String("landscape"))
            fail(QStringLiteral("orientare necunoscuta \"%1\"").arg(ErrorExcerpt(o)));
        p.landscape = o == QLatin1String("landscape");
        p.marginLeft = number(QStringLiteral("margin-left"), p.marginLeft, 0, 500);
        p.marginTop = number(QStringLiteral("margin-top"), p.marginTop, 0, 500);
        p.marginRight = number(QStringLiteral("margin-right"), p.marginRight, 0, 500);
        p.marginBottom = number(QStringLiteral("margin-bottom"), p.marginBottom, 0, 500);
        p.columns = int(number(QStringLiteral("columns"), p.columns, 1, 1000));
        p.rows = int(number(QStringLiteral("rows"), p.rows, 1, 1000));
        xml_.skipCurrentElement();
    }

    // Accepts only category and variable children. A category is read with its value too, although
    // SerializeTemplate never writes a value for categories.
    void readVariables(std::vector<Variable>& vars)
    {
        while (xml_.readNextStartElement()) {
            Variable v;
            if (xml_.name() == QLatin1String("category"))
                v.isCategory = true;
            else if (xml_.name() != QLatin1String("variable"))
                fail(QStringLiteral("element necunoscut \"%1\" in lista de variabile").arg(xml_.name()));
            v.name = attr(QStringLiteral("name"));
            if (v.name.trimmed().isEmpty())
                fail(QStringLiteral("o variabila nu are nume"));
            v.value = attr(QStringLiteral("value"));
            // Moves past the child's end tag before the next readNextStartElement, so nested
            // content is ignored.
            xml_.skipCurrentElement();
            if (vars.size() >= size_t(kMaxVariables))
                fail(QStringLiteral("sablonul are mai mult de %1 variabile").arg(kMaxVariables));
            vars.push_back(v);
        }
    }

    // The kind must match a kKinds name exactly. Unknown attributes are ignored, unlike unknown
    // elements, and every child element is taken as an object.
    Band readBand()
    {
        Band b;
        if (!BandKindFromName(attr(QStringLiteral("kind")), &b.kind))
            fail(QStringLiteral("tip de banda necunoscut \"%1\"").arg(ErrorExcerpt(attr(QStringLiteral("kind")))));
        b.name = attr(QStringLiteral("name"));
        b.height = number(QStringLiteral("height"), b.height, 0, 5000);
        b.dataSet = attr(QStringLiteral("dataset"));
        b.master = attr(QStringLiteral("master"));
        b.stretch = flag(QStringLiteral("stretch"));
        b.condition = attr(QStringLiteral("condition"));
        b.newPage = flag(QStringLiteral("new-page"));
        while (xml_.readNextStartElement()) {
            // objects_ lives in the Reader, so the limit applies to the template as a whole, not
            // per band.
            if (++objects_ > kMaxObjects)
                fail(QStringLiteral("sablonul are mai mult de %1 obiecte").arg(kMaxObjects));
            b.objects.push_back(readObject());
        }
        return b;
    }

    // The element name picks the type, but every attribute is still parsed and validated whatever
    // the type, so a bad font on a line still fails.
    ReportObject readObject()
    {
        ReportObject o;
        const auto n = xml_.name();
        if (n == QLatin1String("text"))
            o.type = ObjectType::Text;
        else if (n == QLatin1String("line"))
            o.type = ObjectType::Line;
        else if (n == QLatin1String("rect"))
            o.type = ObjectType::Rectangle;
        else if (n == QLatin1String("image"))
            o.type = ObjectType::Image;
        else if (n == QLatin1String("barcode"))
            o.type = ObjectType::Barcode;
        else if (n == QLatin1String("richtext"))
            o.type = ObjectType::RichText;
        else
            fail(QStringLiteral("obiect necunoscut \"%1\"").arg(n));
        o.name = attr(QStringLiteral("name"));
        // Position may be negative, down to -1e6; width and height only have a minimum of 0.
        o.left = number(QStringLiteral("left"), 0);
        o.top = number(QStringLiteral("top"), 0);
        o.width = number(QStringLiteral("width"), o.width, 0);
        o.height = number(QStringLiteral("height"), o.height, 0);
        const QString font = attr(QStringLiteral("font"));
        // Checked before use. An empty font keeps the default family instead of clearing it.
        if (font.size() > kMaxFontFamilyLength)
            fail(QStringLiteral("numele fontului \"%1\" are mai mult de %2 de caractere")
                     .arg(ErrorExcerpt(font))
                     .arg(kMaxFontFamilyLength));
        o.font.family = font.isEmpty() ? o.font.family : font;
        o.font.size = number(QStringLiteral("font-size"), o.font.size, 1, 400);
        o.font.bold = flag(QStringLiteral("bold"));
        o.font.italic = flag(QStringLiteral("italic"));
        o.font.underline = flag(QStringLiteral("underline"));
        const QString a = attr(QStringLiteral("align"));
        if (a.isEmpty() || a == QLatin1String("left"))
            o.align = AlignLeft;
        else if (a == QLatin1String("center"))
            o.align = AlignCenter;
        else if (a == QLatin1String("right"))
            o.align = AlignRight;
        else if (a == QLatin1String("justify"))
            o.align = AlignJustify;
        else
            fail(QStringLiteral("aliniere necunoscuta \"%1\"").arg(ErrorExcerpt(a)));
        const QString va = attr(QStringLiteral("valign"));
        if (va.isEmpty() || va == QLatin1String("top"))
            o.valign = AlignTop;
        else if (va == QLatin1String("middle"))
            o.valign = AlignMiddle;
        else if (va == QLatin1String("bottom"))
            o.valign = AlignBottom;
        else
            fail(QStringLiteral("aliniere verticala necunoscuta \"%1\"").arg(ErrorExcerpt(va)));
        // A comma-separated list such as "left, top", with each side trimmed. Sides are ORed in,
        // so repeats or "all" alongside a side give the same mask.
        for (const QString& side : attr(QStringLiteral("border")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QString s = side.trimmed();
            if (s == QLatin1String("left")) o.borders |= BorderLeft;
            else if (s == QLatin1String("top")) o.borders |= BorderTop;
            else if (s == QLatin1String("right")) o.borders |= BorderRight;
            else if (s == QLatin1String("bottom")) o.borders |= BorderBottom;
            else if (s == QLatin1String("all")) o.borders |= BorderAll;
            else fail(QStringLiteral("latura de chenar necunoscuta \"%1\"").arg(ErrorExcerpt(s)));
        }
        o.borderWidth = number(QStringLiteral("border-width"), o.borderWidth, 0, 50);
        o.wordWrap = flag(QStringLiteral("wrap"), true);
        o.stretch = flag(QStringLiteral("stretch"));
        o.displayFormat = attr(QStringLiteral("format"));
        o.userData = attr(QStringLiteral("user-data"));
        o.imageFile = attr(QStringLiteral("src"));
        // On an object, kind names the barcode kind; an empty value leaves barcodeKind as
        // constructed.
        const QString code = attr(QStringLiteral("kind"));
        if (!code.isEmpty() && !BarcodeKindFromName(code, &o.barcodeKind))
            fail(QStringLiteral("tip de cod de bare necunoscut \"%1\"").arg(ErrorExcerpt(code)));
        o.barcodeText = flag(QStringLiteral("show-text"), true);
        const QString c = attr(QStringLiteral("color"));
        if (!c.isEmpty()) {
            // Set only when given, so an absent color keeps the ReportObject default. Any string
            // QColor cannot parse is refused.
            o.color = QColor::fromString(c);
            if (!o.color.isValid())
                fail(QStringLiteral("culoare necunoscuta \"%1\"").arg(ErrorExcerpt(c)));
        }
        const QString f = attr(QStringLiteral("fill"));
        if (!f.isEmpty()) {
            o.fill = QColor::fromString(f);
            if (!o.fill.isValid())
                fail(QStringLiteral("culoare necunoscuta \"%1\"").arg(ErrorExcerpt(f)));
        }
        // Text, barcode and rich-text objects take their element text as content, and any nested
        // element is an error. Other types skip their children.
        if (HoldsText(o.type))
            o.text = xml_.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        else
            xml_.skipCurrentElement();
        // Catches the error readElementText raises for a nested element.
        if (xml_.hasError())
            fail(xml_.errorString());
        return o;
    }

    QXmlStreamReader xml_;
    QString file_;
    int objects_ = 0;
};

QString num(double v)
{
    return QString::number(v, 'g', 10);
}

} // namespace

// An unknown kind gives an empty string.
QString BandKindName(BandKind k)
{
    for (const auto& e : kKinds)
        if (e.kind == k)
            return QString::fromLatin1(e.name);
    return {};
}

QString BandKindCaption(BandKind k)
{
    for (const auto& e : kKinds)
        if (e.kind == k)
            return QString::fromUtf8(e.caption);
    return {};
}

// The match is exact and case-sensitive; *out is left untouched when nothing matches.
bool BandKindFromName(const QString& name, BandKind* out)
{
    for (const auto& e : kKinds)
        if (name == QLatin1String(e.name)) {
            *out = e.kind;
            return true;
        }
    return false;
}

// Decides both whether the reader takes element text and whether the writer writes characters, so
// the two sides stay symmetric.
bool HoldsText(ObjectType t)
{
    return t == ObjectType::Text || t == ObjectType::Barcode || t == ObjectType::RichText;
}

bool IsDataBand(BandKind k)
{
    return k == BandKind::MasterData || k == BandKind::DetailData;
}

// For text templates this is one grid cell. For example, a printable width of 190 over 80 columns
// gives 2.375; graphic templates use 1.0.
double ReportTemplate::unitWidth() const
{
    return kind == TemplateKind::Text ? page.printableWidth() / page.columns : 1.0;
}

double ReportTemplate::unitHeight() const
{
    return kind == TemplateKind::Text ? page.printableHeight() / page.rows : 1.0;
}

// The first non-category variable whose name matches case-insensitively, or -1.
int ReportTemplate::findVariable(const QString& name) const
{
    for (size_t i = 0; i < variables.size(); ++i)
        if (!variables[i].isCategory && variables[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// The first band matching case-insensitively, or null when none matches.
Band* ReportTemplate::findBand(const QString& name)
{
    for (auto& b : bands)
        if (b.name.compare(name, Qt::CaseInsensitive) == 0)
            return &b;
    return nullptr;
}

// Reuses the non-const search, which does not modify the template.
const Band* ReportTemplate::findBand(const QString& name) const
{
    return const_cast<ReportTemplate*>(this)->findBand(name);
}

ReportObject* ReportTemplate::findObject(const QString& name)
{
    for (auto& b : bands)
        for (auto& o : b.objects)
            if (o.name.compare(name, Qt::CaseInsensitive) == 0)
                return &o;
    return nullptr;
}

// Tries prefix1, prefix2 and so on until a name is not used by any band or object,
// case-insensitively. With bands "Band1" and "band2", prefix "Band" gives "Band3". Variable names
// are not considered.
QString ReportTemplate::uniqueName(const QString& prefix) const
{
    for (int i = 1;; ++i) {
        const QString n = prefix + QString::number(i);
        bool used = false;
        for (const auto& b : bands) {
            used = used || b.name.compare(n, Qt::CaseInsensitive) == 0;
            for (const auto& o : b.objects)
                used = used || o.name.compare(n, Qt::CaseInsensitive) == 0;
        }
        if (!used)
            return n;
    }
}

// The file name appears only in error messages.
ReportTemplate ParseTemplate(const QByteArray& xml, const QString& fileNameForErrors)
{
    return Reader(xml, fileNameForErrors).read();
}

// An open failure throws its own message. The size is checked before readAll, so an oversized file
// is never read into memory.
ReportTemplate LoadTemplateFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("Nu se poate deschide fisierul %1: %2").arg(path, f.errorString()));
    if (f.size() > kMaxFileSize)
        Fail(path, nullptr, QStringLiteral("fisierul este prea mare"));
    return ParseTemplate(f.readAll(), path);
}

// Writes what the Reader reads, leaving out optional attributes that hold their default so that
// reading gives the same values back. Font and alignment are written only for text and rich-text
// objects; other types get the defaults on reload.
QByteArray SerializeTemplate(const ReportTemplate& t)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument();
    w.writeStartElement(QString::fromLatin1(kRoot));
    w.writeAttribute(QStringLiteral("version"), QString::fromLatin1(kFormatVersion));
    w.writeAttribute(QStringLiteral("kind"), t.kind == TemplateKind::Text ? QStringLiteral("text") : QStringLiteral("graphic"));
    if (!t.title.isEmpty())
        w.writeAttribute(QStringLiteral("title"), t.title);

    const PageSetup& p = t.page;
    w.writeEmptyElement(QStringLiteral("page"));
    w.writeAttribute(QStringLiteral("width"), num(p.width));
    w.writeAttribute(QStringLiteral("height"), num(p.height));
    w.writeAttribute(QStringLiteral("orientation"), p.landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
    w.writeAttribute(QStringLiteral("margin-left"), num(p.marginLeft));
    w.writeAttribute(QStringLiteral("margin-top"), num(p.marginTop));
    w.writeAttribute(QStringLiteral("margin-right"), num(p.marginRight));
    w.writeAttribute(QStringLiteral("margin-bottom"), num(p.marginBottom));
    // Columns and rows are written only for text templates, matching the check in read().
    if (t.kind == TemplateKind::Text) {
        w.writeAttribute(QStringLiteral("columns"), QString::number(p.columns));
        w.writeAttribute(QStringLiteral("rows"), QString::number(p.rows));
    }

    w.writeStartElement(QStringLiteral("variables"));
    for (const Variable& v : t.variables) {
        // Categories are written with their name only.
        w.writeEmptyElement(v.isCategory ? QStringLiteral("category") : QStringLiteral("variable"));
        w.writeAttribute(QStringLiteral("name"), v.name);
        if (!v.isCategory)
            w.writeAttribute(QStringLiteral("value"), v.value);
    }
    w.writeEndElement();

    for (const Band& b : t.bands) {
        w.writeStartElement(QStringLiteral("band"));
        w.writeAttribute(QStringLiteral("kind"), BandKindName(b.kind));
        w.writeAttribute(QStringLiteral("name"), b.name);
        w.writeAttribute(QStringLiteral("height"), num(b.height));
        if (!b.dataSet.isEmpty())
            w.writeAttribute(QStringLiteral("dataset"), b.dataSet);
        if (!b.master.isEmpty())
            w.writeAttribute(QStringLiteral("master"), b.master);
        if (b.stretch)
            w.writeAttribute(QStringLiteral("stretch"), QStringLiteral("true"));
        if (!b.condition.isEmpty())
            w.writeAttribute(QStringLiteral("condition"), b.condition);
        if (b.newPage)
            w.writeAttribute(QStringLiteral("new-page"), QStringLiteral("true"));
        for (const ReportObject& o : b.objects) {
            // Indexed by the enum's integer value, so the array follows the order of ObjectType;
            // the same holds for aligns and valigns below.
            static const char* names[] = {"text", "line", "rect", "image", "barcode", "richtext"};
            w.writeStartElement(QString::fromLatin1(names[int(o.type)]));
            w.writeAttribute(QStringLiteral("name"), o.name);
            w.writeAttribute(QStringLiteral("left"), num(o.left));
            w.writeAttribute(QStringLiteral("top"), num(o.top));
            w.writeAttribute(QStringLiteral("width"), num(o.width));
            w.writeAttribute(QStringLiteral("height"), num(o.height));
            // show-text defaults to true on read, so only false is written.
            if (o.type == ObjectType::Barcode) {
                w.writeAttribute(QStringLiteral("kind"), BarcodeKindName(o.barcodeKind));
                if (!o.barcodeText) w.writeAttribute(QStringLiteral("show-text"), QStringLiteral("false"));
            }
            if (o.type == ObjectType::Text || o.type == ObjectType::RichText) {
                w.writeAttribute(QStringLiteral("font"), o.font.family);
                w.writeAttribute(QStringLiteral("font-size"), num(o.font.size));
                if (o.font.bold) w.writeAttribute(QStringLiteral("bold"), QStringLiteral("true"));
                if (o.font.italic) w.writeAttribute(QStringLiteral("italic"), QStringLiteral("true"));
                if (o.font.underline) w.writeAttribute(QStringLiteral("underline"), QStringLiteral("true"));
                static const char* aligns[] = {"left", "center", "right", "justify"};
                if (o.align != AlignLeft) w.writeAttribute(QStringLiteral("align"), QString::fromLatin1(aligns[o.align]));
                static const char* valigns[] = {"top", "middle", "bottom"};
                if (o.valign != AlignTop) w.writeAttribute(QStringLiteral("valign"), QString::fromLatin1(valigns[o.valign]));
                if (!o.wordWrap) w.writeAttribute(QStringLiteral("wrap"), QStringLiteral("false"));
                if (o.stretch) w.writeAttribute(QStringLiteral("stretch"), QStringLiteral("true"));
                if (!o.displayFormat.isEmpty()) w.writeAttribute(QStringLiteral("format"), o.displayFormat);
            }
            // A mask equal to BorderAll is written as "all", otherwise as each side it has; the
            // reader ORs either form back into the same mask.
            if (o.borders) {
                QStringList sides;
                if (o.borders == BorderAll) sides << QStringLiteral("all");
                else {
                    if (o.borders & BorderLeft) sides << QStringLiteral("left");
                    if (o.borders & BorderTop) sides << QStringLiteral("top");
                    if (o.borders & BorderRight) sides << QStringLiteral("right");
                    if (o.borders & BorderBottom) sides << QStringLiteral("bottom");
                }
                w.writeAttribute(QStringLiteral("border"), sides.join(QLatin1Char(',')));
            }
            // 0.2 is taken as the default width, compared exactly; any other width is written.
            if (o.borderWidth != 0.2) w.writeAttribute(QStringLiteral("border-width"), num(o.borderWidth));
            // Black is left out as the default. name() gives #rrggbb, so alpha is not saved.
            if (o.color != QColor(Qt::black)) w.writeAttribute(QStringLiteral("color"), o.color.name());
            // An invalid fill means none and writes nothing, which the reader also gives when the
            // attribute is absent.
            if (o.fill.isValid()) w.writeAttribute(QStringLiteral("fill"), o.fill.name());
            if (!o.userData.isEmpty()) w.writeAttribute(QStringLiteral("user-data"), o.userData);
            if (!o.imageFile.isEmpty()) w.writeAttribute(QStringLiteral("src"), o.imageFile);
            // The writer escapes the text, and readElementText gives it back unchanged.
            if (HoldsText(o.type))
                w.writeCharacters(o.text);
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

// QSaveFile replaces the target only on commit, so a failed write leaves any existing file as it
// was.
void SaveTemplateFile(const ReportTemplate& t, const QString& path)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(SerializeTemplate(t)) < 0 || !f.commit())
        throw ReportError(QStringLiteral("Sablonul nu a putut fi salvat in %1: %2").arg(path, f.errorString()));
}

} // namespace reports
