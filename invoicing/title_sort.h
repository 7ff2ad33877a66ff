#pragma once
// Title-click sorting shared by every sorted list of one window: one remembered field
// and one direction for all of them. The first sort after the window is created is
// descending and the direction flips after every sort that succeeded.
#include <QString>

namespace db {
class DataSet;
}

namespace invoicing {

class TitleSort {
public:
    // Sorts `ds` by `field`, "[field] ASC " or "[field] DESC ". A sort the dataset
    // refuses shows "Eroare la sortare:" and the field name; the list keeps its order
    // and the direction is not flipped. Returns true when the list was sorted.
    bool sortBy(db::DataSet& ds, const QString& field);

    const QString& fieldName() const { return SortFieldName; }
    bool nextAscending() const { return SortAscending; }

private:
    QString SortFieldName;
    bool SortAscending = false;
};

} // namespace invoicing
