#pragma once
// The settings window's spreadsheet exports: a grid's rows written as a SYLK file in
// the program's current folder under a fixed name (an earlier file of that name is
// replaced), then opened with the desktop's handler.
#include "common/format.h"
#include "platform/widgets/sylk_writer.h"

#include <QDate>
#include <QString>

namespace widgets {
class DBGrid;
}

namespace invoicing {

enum class GridExport {
    Invoices,        // all invoices: "raport_facturi.slk"
    Receipts,        // all receipts: "raport_incasari.slk"
    InvoicedPerService, // "raport_facturi_serv" + today + ".slk"
    CollectedPerService, // "raport_incasari_serv" + today + ".slk"
};

// The file name of an export made on `today` (the date as the program's short date,
// for example "raport_facturi_serv12.05.2012.slk").
QString ExportFileName(GridExport kind, const QDate& today, const suite::FormatSettings& fs);

// The export options of each grid: the invoice and receipt lists with header, titles,
// quoted text, record numbers and alternating row colours (the invoices also fit the
// column widths); the totals lists with their titles.
widgets::SylkOptions ExportOptions(GridExport kind);

// Writes the grid's rows to ExportFileName(kind, today) in the current folder and opens
// the file. A file that cannot be written gives the error box and nothing is opened.
bool ExportGrid(widgets::DBGrid& grid, GridExport kind, const QDate& today, const suite::FormatSettings& fs);

} // namespace invoicing
