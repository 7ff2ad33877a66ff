/*
 * Sorts a dataset by a clicked title and keeps one field and one direction for the next click.
 */
#include "invoicing/title_sort.h"

#include "platform/db/dataset.h"
#include "platform/system/dialogs.h"

#include <exception>

namespace invoicing {

bool TitleSort::sortBy(db::DataSet& ds, const QString& field)
{
    SortFieldName = field;
    const QString direction = SortAscending ? QStringLiteral("ASC") : QStringLiteral("DESC");
    try {
        // The field name is remembered even when setSort throws; only the direction stays
        // unflipped, so the next click retries it.
        ds.setSort(QStringLiteral("[%1] %2 ").arg(field, direction));
    } catch (const std::exception&) {
        sys::Dialogs().message(QStringLiteral("Eroare la sortare:") + field, sys::MessageKind::Error);
        return false;
    }
    SortAscending = !SortAscending;
    return true;
}

} // namespace invoicing
