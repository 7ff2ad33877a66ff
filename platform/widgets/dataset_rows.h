#pragma once
// Reading any row of a dataset without moving its cursor: grids draw every visible
// row, lookup combos list every row, and none of that may fire scroll events.
#include "platform/db/dataset.h"

namespace widgets {

// row is 0-based (recNo - 1).
QVariant RowValue(const db::DataSet& ds, int row, const db::Field& field);
QString RowDisplayText(const db::DataSet& ds, int row, const db::Field& field);

} // namespace widgets
