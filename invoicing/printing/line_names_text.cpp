/*
 * Builds the prcump text in one pass over the lines, so "Paine" and "Lapte" give "\rPaine\rLapte";
 * the dataset is left on its first row.
 */
#include "invoicing/printing/line_names_text.h"

#include "platform/db/dataset.h"

namespace invoicing {

QString BuildLineNamesText(db::DataSet& lines)
{
    QString text;
    if (!lines.active() || lines.isEmpty())
        return text;
    lines.first();
    while (!lines.eof()) {
        text += QChar(13);
        text += lines.fieldByName(QStringLiteral("Denumire")).asString();
        lines.next();
    }
    lines.first();
    return text;
}

} // namespace invoicing
