#pragma once
// Masks applied to plain values, as a grid column's own display format needs them.
#include "common/format.h"
#include "platform/db/dataset.h"

#include <QVariant>

namespace widgets {

// A value through a number mask ("0.00") or a date mask ("dd.mm.yyyy").
QString FormatWithMask(const QString& mask, const QVariant& value, db::FieldType type,
                       const suite::FormatSettings& fs);
// Numbers of any kind, Currency included, as a double.
double ToDouble(const QVariant& v);

} // namespace widgets
