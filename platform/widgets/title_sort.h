#pragma once
// Sorting a list by a click on a column title. One direction serves every sorted list
// of a window: it starts descending and flips after every sort that succeeds, so two
// clicks on the same column give descending then ascending, and a click on another
// list continues the alternation. The list sorted is always the one clicked.
#include <QString>

namespace db {
class DataSet;
}

namespace widgets {

class TitleSort {
public:
    // Sorts `list` by `fieldName` ("[f] ASC " or "[f] DESC "). A sort the dataset
    // rejects shows "Eroare la sortare:" + the field name, leaves the list as it was
    // and keeps the direction. Returns whether the list was sorted.
    bool sort(db::DataSet& list, const QString& fieldName);

    QString SortFieldName;      // the field of the last sort
    bool SortAscending = false; // the direction of the next sort
};

} // namespace widgets
