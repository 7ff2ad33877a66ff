#pragma once
// Number and date text of the controls: the program's separators (set once by the
// program at start) and masks applied to plain values.
#include "common/format.h"
#include "platform/db/dataset.h"

#include <QVariant>

namespace widgets {

const suite::FormatSettings& FormatSettings();
void SetFormatSettings(const suite::FormatSettings& fs);

// A value through a number mask ("0.00") or a date mask ("dd.mm.yyyy").
QString FormatWithMask(const QString& mask, const QVariant& value, db::FieldType type);
// Numbers of any kind, Currency included, as a double.
double ToDouble(const QVariant& v);

} // namespace widgets
