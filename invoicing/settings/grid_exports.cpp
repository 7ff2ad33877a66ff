/*
 * Maps each GridExport to a file name and a set of SYLK options, hands both to the grid's
 * exportToSylk, and returns its result.
 */
#include "invoicing/settings/grid_exports.h"

#include "platform/widgets/db_grid.h"

#include <QDateTime>

namespace invoicing {

QString ExportFileName(GridExport kind, const QDate& today, const suite::FormatSettings& fs)
{
    // Only the two per-service names use this date, formatted by DateToStr with the given
    // settings.
    const QString day = suite::DateToStr(today, fs);
    switch (kind) {
    case GridExport::Invoices:
        return QStringLiteral("raport_facturi.slk");
    case GridExport::Receipts:
        return QStringLiteral("raport_incasari.slk");
    case GridExport::InvoicedPerService:
        return QStringLiteral("raport_facturi_serv") + day + QStringLiteral(".slk");
    case GridExport::CollectedPerService:
        return QStringLiteral("raport_incasari_serv") + day + QStringLiteral(".slk");
    }
    // Reached only for a value outside the four enumerators, and gives an empty name.
    return {};
}

widgets::SylkOptions ExportOptions(GridExport kind)
{
    widgets::SylkOptions o;
    o.title = true;
    o.quoteText = true;
    if (kind == GridExport::Invoices || kind == GridExport::Receipts) {
        o.header = true;
        o.recordNumbers = true;
        o.alternateShading = true;
        // Receipts get every list option except fitted widths. The two per-service kinds keep only
        // the title and quoted text.
        o.fitWidths = kind == GridExport::Invoices;
    }
    return o;
}

bool ExportGrid(widgets::DBGrid& grid, GridExport kind, const QDate& today, const suite::FormatSettings& fs)
{
    // A relative name: the file lands in the program's current folder.
    return grid.exportToSylk(ExportFileName(kind, today, fs), ExportOptions(kind));
}

} // namespace invoicing
