#pragma once
// Small helpers every data module and its windows use on datasets: reading a field
// that may not be there, reopening on a new parameter, entering edit only once.
#include "platform/db/dataset.h"

#include <QString>
#include <QVariant>
#include <exception>

namespace db {

// A field by name as data modules write it: FieldOf(inv, "nf"). Raises DbError naming
// the field when the dataset lacks it.
inline Field& FieldOf(DataSet& ds, const char* name)
{
    return ds.fieldByName(QString::fromUtf8(name));
}

// Runs a step whose errors the rule ignores (they are swallowed without a message).
template <class Step>
void IgnoreErrors(Step&& step)
{
    try {
        step();
    } catch (const std::exception&) {
    }
}

// Closes a dataset, sets one parameter and opens it again.
inline void Reopen(DataSet& ds, const QString& param, const QVariant& value)
{
    ds.close();
    ds.setParam(param, value);
    ds.open();
}

// A field's value, or null when the dataset is closed, empty or lacks the field. A new
// row being inserted into an empty dataset counts as a row.
inline QVariant ValueOf(const DataSet& ds, const QString& field)
{
    if (!ds.active() || (ds.isEmpty() && ds.state() != DataSetState::Insert))
        return {};
    const Field* f = ds.findField(field);
    return f ? f->value() : QVariant();
}

inline bool HasRows(const DataSet& ds)
{
    return ds.active() && !ds.isEmpty();
}

// Puts a dataset in edit unless it already is being edited or inserted.
inline void EnsureEditing(DataSet& ds)
{
    if (ds.state() == DataSetState::Browse)
        ds.edit();
}

} // namespace db
