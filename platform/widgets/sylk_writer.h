#pragma once
// SYLK spreadsheet text of a table model, as the grids export it for the spreadsheet
// program. Numbers go out as numbers with their display format, so that they can be
// summed and keep their decimals; everything else as quoted text.
#include <QAbstractItemModel>
#include <QByteArray>
#include <QList>
#include <QString>

namespace widgets {

// A model may answer this role with the value to export (a number for numeric columns);
// otherwise the display text is exported.
constexpr int ExportValueRole = Qt::UserRole + 100;
// ...and, for a number, the format it shows with, as a spreadsheet number format
// ("#,##0.00": point for decimals, comma for thousands, whatever the program's separators).
constexpr int ExportFormatRole = Qt::UserRole + 101;

struct SylkOptions {
    bool header = false;        // a first line with headerText (or, when empty, nothing)
    QString headerText;
    bool title = true;          // the column titles
    bool quoteText = true;      // text that looks like a number stays text ("0012")
    bool recordNumbers = false; // a first column numbering the rows from 1
    bool fitWidths = false;     // column widths fitted to the longest text
    bool alternateShading = false; // every second data row shaded
    QList<int> widths;          // otherwise widths in characters per model column (optional)
};

QByteArray SylkText(const QAbstractItemModel& model, const SylkOptions& options);

// Writes the file, replacing an earlier one. False with `error` set when it cannot be written.
bool WriteSylkFile(const QString& path, const QAbstractItemModel& model, const SylkOptions& options,
                   QString* error = nullptr);

} // namespace widgets
