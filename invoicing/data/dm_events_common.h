#pragma once
// Small helpers shared by the data module's event files.
#include "platform/db/dataset.h"

#include <QString>
#include <QVariant>
#include <exception>

namespace invoicing::detail {

// Runs a step whose errors the rule ignores (they are swallowed without a message).
template <class F>
void IgnoreErrors(F&& step)
{
    try {
        step();
    } catch (const std::exception&) {
    }
}

// Closes a dataset, sets one parameter and opens it again.
inline void Reopen(db::DataSet& ds, const QString& param, const QVariant& value)
{
    ds.close();
    ds.setParam(param, value);
    ds.open();
}

// A field's value, or null when the dataset is closed, empty or lacks the field.
inline QVariant ValueOf(const db::DataSet& ds, const QString& field)
{
    if (!ds.active() || (ds.isEmpty() && ds.state() != db::DataSetState::Insert))
        return {};
    const db::Field* f = ds.findField(field);
    return f ? f->value() : QVariant();
}

inline bool HasRows(const db::DataSet& ds)
{
    return ds.active() && !ds.isEmpty();
}

// Puts a dataset in edit unless it already is being edited or inserted.
inline void EnsureEditing(db::DataSet& ds)
{
    if (ds.state() == db::DataSetState::Browse)
        ds.edit();
}

} // namespace invoicing::detail
