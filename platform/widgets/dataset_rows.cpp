/*
 * Both readers turn the 0-based row into a 1-based record number and read by field index, not
 * through the cursor.
 */
#include "platform/widgets/dataset_rows.h"

namespace widgets {

QVariant RowValue(const db::DataSet& ds, int row, const db::Field& field)
{
    return ds.valueAt(row + 1, field.index());
}

QString RowDisplayText(const db::DataSet& ds, int row, const db::Field& field)
{
    return ds.displayTextAt(row + 1, field.index());
}

} // namespace widgets
