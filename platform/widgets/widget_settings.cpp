#include "platform/widgets/widget_settings.h"

#include "platform/db/value.h"

namespace widgets {
double ToDouble(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<suite::Currency>())
        return double(v.value<suite::Currency>().value());
    return v.toDouble();
}

QString FormatWithMask(const QString& mask, const QVariant& value, db::FieldType type,
                       const suite::FormatSettings& fs)
{
    // A null or invalid value shows as empty text rather than as a formatted zero.
    if (value.isNull() || !value.isValid())
        return {};
    switch (type) {
    case db::FieldType::Integer:
    case db::FieldType::Float:
        return suite::FormatFloat(mask, value.toDouble(), fs);
    case db::FieldType::Currency:
        return suite::FormatFloat(mask, db::VariantToCurrency(value).value(), fs);
    case db::FieldType::DateTime: {
        QDateTime dt = value.toDateTime();
        // A DateTime held as text that QVariant cannot turn into a date is read with
        // db::FromIsoText.
        if (!dt.isValid())
            dt = db::FromIsoText(value.toString());
        return suite::FormatDateTime(mask, dt, fs);
    }
    default:
        return value.toString();
    }
}

} // namespace widgets
