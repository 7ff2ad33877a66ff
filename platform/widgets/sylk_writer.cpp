/*
 * Writes a table model as SYLK text: an ID record, number-format "P" records, a "B" bounds record,
 * column widths, shading and cell-format records, the "C" cell records and a closing "E". SylkText
 * collects each kind in its own list during one pass over the rows, since the format and width
 * records are written before the cells but are only known after visiting them. WriteSylkFile
 * writes the result through QSaveFile, so the target is replaced only when the whole write
 * commits.
 */
#include "platform/widgets/sylk_writer.h"

#include <QSaveFile>
#include <QStringList>
#include <algorithm>

namespace widgets {
namespace {

// Upper bound for widths fitted to the content.
constexpr int MaxFittedWidth = 60;

// A SYLK string: a semicolon doubles, line breaks become blanks (a record is one line).
QString SylkString(QString s)
{
    // For example, a;b followed by a line break and c becomes "a;;b c", in quotes.
    s.replace(QLatin1Char(';'), QStringLiteral(";;"));
    s.replace(QLatin1String("\r\n"), QStringLiteral(" "));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

bool IsNumberVariant(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// Up to 15 significant digits, with exponent notation where 'g' chooses it.
QString NumberText(double d) { return QString::number(d, 'g', 15); }

// The cell's K part and the text length that its width needs.
QString CellValue(const QVariant& v, const SylkOptions& o, int* length)
{
    // An empty cell has no K part and zero length, so put writes no record for it.
    if (!v.isValid() || v.isNull()) {
        *length = 0;
        return {};
    }
    if (IsNumberVariant(v)) {
        const QString n = NumberText(v.toDouble());
        *length = int(n.size());
        return n;
    }
    // A text that parses as a number is written unquoted unless quoteText is set; blank text stays
    // quoted. The length is that of the original text.
    const QString text = v.toString();
    *length = int(text.size());
    bool isNumber = false;
    const double d = text.toDouble(&isNumber);
    if (!o.quoteText && isNumber && !text.trimmed().isEmpty())
        return NumberText(d);
    return SylkString(text);
}

} // namespace

QByteArray SylkText(const QAbstractItemModel& model, const SylkOptions& o)
{
    const int rows = model.rowCount();
    const int cols = model.columnCount();
    // With record numbers, column 1 holds them and the model's columns start at 2.
    const int firstCol = o.recordNumbers ? 2 : 1; // SYLK columns count from 1
    QStringList cells;
    // Longest text length seen per SYLK column, at index column - 1.
    QList<int> fit(cols + firstCol, 0);
    int y = 0;
    auto put = [&](int row, int col, const QString& k, int length) {
        // Every cell counts toward the fitted width, but a record is written only for a non-empty
        // K part.
        fit[col - 1] = std::max(fit[col - 1], length);
        if (!k.isEmpty())
            cells << QStringLiteral("C;Y%1;X%2;K%3").arg(row).arg(col).arg(k);
    };
    if (o.header && !o.headerText.isEmpty()) {
        ++y;
        // The header text takes column 1 of its own row and does not count toward the fitted
        // width.
        cells << QStringLiteral("C;Y%1;X1;K%2").arg(y).arg(SylkString(o.headerText));
    }
    if (o.title) {
        ++y;
        for (int c = 0; c < cols; ++c) {
            const QString t = model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            // A multi-line title counts only its first line toward the width.
            put(y, firstCol + c, SylkString(t), int(t.section(QLatin1Char('\n'), 0, 0).size()));
        }
    }
    QStringList shading;
    // Number formats: each distinct one a "P" record, which the cells' "F;P" records name.
    QStringList formats;
    QStringList cellFormats;
    auto formatCell = [&](int row, int col, const QString& format) {
        if (format.isEmpty())
            return;
        // The first distinct format becomes P0, the next P1; repeated formats reuse their number.
        qsizetype n = formats.indexOf(format);
        if (n < 0) {
            n = formats.size();
            formats << format;
        }
        cellFormats << QStringLiteral("F;P%1;Y%2;X%3").arg(n).arg(row).arg(col);
    };
    for (int r = 0; r < rows; ++r) {
        ++y;
        // Every second data row gets shading in each column, including the record-number column.
        if (o.alternateShading && r % 2 == 1)
            for (int c = 1; c <= cols + firstCol - 1; ++c)
                shading << QStringLiteral("F;SS;Y%1;X%2").arg(y).arg(c);
        if (o.recordNumbers)
            put(y, 1, QString::number(r + 1), int(QString::number(r + 1).size()));
        for (int c = 0; c < cols; ++c) {
            const QModelIndex idx = model.index(r, c);
            // ExportValueRole wins; DisplayRole is used when the model gives no value for it.
            QVariant v = model.data(idx, ExportValueRole);
            if (!v.isValid())
                v = model.data(idx, Qt::DisplayRole);
            int length = 0;
            const QString k = CellValue(v, o, &length);
            put(y, firstCol + c, k, length);
            // Only number values get a format; a number parsed from text gets none.
            if (IsNumberVariant(v))
                formatCell(y, firstCol + c, model.data(idx, ExportFormatRole).toString());
        }
    }

    QStringList out;
    out << QStringLiteral("ID;PWXL;N;E");
    // The loop variable is a copy, so doubling its semicolons does not change the list the cells
    // were numbered against.
    for (QString format : formats)
        out << QStringLiteral("P;P") + format.replace(QLatin1Char(';'), QStringLiteral(";;"));
    // The bounds give at least one row, even for an empty model.
    out << QStringLiteral("B;Y%1;X%2").arg(std::max(y, 1)).arg(cols + firstCol - 1);
    for (int c = 1; c <= cols + firstCol - 1; ++c) {
        int width = 0;
        // A fitted width is the longest length plus one, between 4 and 60: 10 gives 11, 100 gives
        // 60. Otherwise model columns take the given widths and the record-number column fits its
        // digits; a width of 0 writes no record.
        if (o.fitWidths)
            width = std::clamp(fit[c - 1] + 1, 4, MaxFittedWidth);
        else if (c >= firstCol && c - firstCol < o.widths.size())
            width = o.widths[c - firstCol];
        else if (c < firstCol)
            width = std::max(4, fit[c - 1] + 1);
        if (width > 0)
            out << QStringLiteral("F;W%1 %1 %2").arg(c).arg(width);
    }
    out << shading;
    out << cellFormats;
    out << cells;
    out << QStringLiteral("E");
    // SYLK names no encoding: the spreadsheet reads the file in the desktop's own, which
    // is UTF-8 (8-bit Latin-1 turned every Romanian letter into a question mark).
    return (out.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

bool WriteSylkFile(const QString& path, const QAbstractItemModel& model, const SylkOptions& options,
                   QString* error)
{
    // QSaveFile writes to a temporary file and replaces the path only on commit, so a failed write
    // leaves any old file intact.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        // error may be null; open and commit failures give the same message with Qt's error text.
        if (error)
            *error = QStringLiteral("Nu se poate scrie fisierul %1: %2").arg(path, file.errorString());
        return false;
    }
    file.write(SylkText(model, options));
    if (!file.commit()) {
        if (error)
            *error = QStringLiteral("Nu se poate scrie fisierul %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace widgets
