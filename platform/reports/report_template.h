#pragma once
// A report template as it is held in memory and stored on disk: page, ordered variable
// list, bands in print order, objects inside bands. Both template kinds (graphic ".prt"
// and ".fr3" files) share this model and one XML file format; the format is recognised
// by the file's content, whatever its name.
#include <QColor>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace reports {

enum class TemplateKind { Graphic, Text };

struct PageSetup {
    double width = 210;  // mm, portrait size of the paper
    double height = 297;
    bool landscape = false;
    double marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10;
    // Text kind: the page is a grid of character cells; positions are in cells.
    int columns = 80;
    int rows = 66;

    double pageWidth() const { return landscape ? height : width; }
    double pageHeight() const { return landscape ? width : height; }
    double printableWidth() const { return pageWidth() - marginLeft - marginRight; }
    double printableHeight() const { return pageHeight() - marginTop - marginBottom; }
};

// One entry of the ordered variable list; a category is a heading that counts as a
// position but holds no value.
struct Variable {
    QString name;
    QString value;        // an expression ("2", "'RON'") or a plain text, see isText
    bool isText = false;  // set by name from a program: the value is text, not an expression
    bool isCategory = false;
};

enum class BandKind { ReportTitle, PageHeader, MasterData, DetailData, GroupHeader, GroupFooter, PageFooter, ReportSummary };
QString BandKindName(BandKind k);           // "title", "pageHeader", ... (file names)
QString BandKindCaption(BandKind k);        // what the designer shows
bool BandKindFromName(const QString& name, BandKind* out);
bool IsDataBand(BandKind k);

enum class ObjectType { Text, Line, Rectangle, Image, Barcode, RichText };

enum class BarcodeKind { Ean13, Ean8, Code128, Qr };
// Objects whose content is a text with [expressions] (text, barcode value, rich text).
bool HoldsText(ObjectType t);

enum HAlign { AlignLeft, AlignCenter, AlignRight, AlignJustify };
enum VAlign { AlignTop, AlignMiddle, AlignBottom };
enum BorderSide { BorderLeft = 1, BorderTop = 2, BorderRight = 4, BorderBottom = 8, BorderAll = 15 };

// The longest font name a template may give: far above any installed family's name (a few
// dozen characters). A longer one names no font, and looking it up cost seconds per text.
inline constexpr int kMaxFontFamilyLength = 100;

struct FontSpec {
    QString family = QStringLiteral("DejaVu Sans");
    double size = 10; // points
    bool bold = false, italic = false, underline = false;
    bool operator==(const FontSpec&) const = default;
};

struct ReportObject {
    ObjectType type = ObjectType::Text;
    QString name;
    // Position inside its band: mm (graphic kind) or character cells (text kind).
    double left = 0, top = 0, width = 30, height = 5;
    // Text: literal text with [expressions]; carriage returns break lines. Barcode: the
    // value to encode. Rich text: HTML with [expressions] (a value that is not HTML itself
    // prints as plain text).
    QString text;
    FontSpec font;
    HAlign align = AlignLeft;
    VAlign valign = AlignTop;
    int borders = 0;          // BorderSide flags (rectangle: always a full frame)
    double borderWidth = 0.2; // mm
    bool wordWrap = true;
    bool stretch = false;     // grows with its text, may split across pages
    QString displayFormat;    // number mask "0.00" or date mask "dd.mm.yyyy"
    QString userData;         // handed to the preview's click handler
    QColor color = Qt::black;
    QColor fill;              // invalid: no fill
    QString imageFile;        // image: a file next to the template (relative) or absolute
    BarcodeKind barcodeKind = BarcodeKind::Code128;
    bool barcodeText = true;  // the digits under the bars
};

struct Band {
    BandKind kind = BandKind::MasterData;
    QString name;
    double height = 10;       // mm or cells
    QString dataSet;          // data bands: the dataset name the band walks
    QString master;           // detail band: the data band it runs under (default: the master above)
    bool stretch = false;     // grows to hold its stretched objects
    QString condition;        // group header: expression whose change starts a group
    bool newPage = false;     // group header: each group (but the first) starts a page
    std::vector<ReportObject> objects;
};

struct ReportTemplate {
    TemplateKind kind = TemplateKind::Graphic;
    QString title;
    PageSetup page;
    std::vector<Variable> variables;
    std::vector<Band> bands;

    // Size of one unit of position in mm (1 for graphic templates, a cell for text ones).
    double unitWidth() const;
    double unitHeight() const;

    int findVariable(const QString& name) const; // ignoring case; -1 when absent
    Band* findBand(const QString& name);
    const Band* findBand(const QString& name) const;
    ReportObject* findObject(const QString& name);
    // A name "Memo1", "Memo2", ... no object or band uses yet.
    QString uniqueName(const QString& prefix) const;
};

// Reading and writing template files. Errors name the file and what is wrong.
ReportTemplate LoadTemplateFile(const QString& path);
ReportTemplate ParseTemplate(const QByteArray& xml, const QString& fileNameForErrors);
QByteArray SerializeTemplate(const ReportTemplate& t);
void SaveTemplateFile(const ReportTemplate& t, const QString& path);

} // namespace reports
