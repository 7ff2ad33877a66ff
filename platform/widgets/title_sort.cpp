/*
 * Builds a sort text such as "[Sold] DESC " from the field and the stored direction, and flips the
 * direction only after setSort returns without throwing.
 */
#include "platform/widgets/title_sort.h"

#include "platform/db/dataset.h"
#include "platform/system/dialogs.h"

#include <exception>

namespace widgets {

bool TitleSort::sort(db::DataSet& list, const QString& fieldName)
{
    // Stored before the attempt, so a rejected field is recorded too.
    SortFieldName = fieldName;
    const QString order = QStringLiteral("[") + SortFieldName +
                          (SortAscending ? QStringLiteral("] ASC ") : QStringLiteral("] DESC "));
    try {
        list.setSort(order);
    } catch (const std::exception&) {
        sys::Dialogs().message(QStringLiteral("Eroare la sortare:") + SortFieldName, sys::MessageKind::Error);
        return false;
    }
    SortAscending = !SortAscending;
    return true;
}

} // namespace widgets
