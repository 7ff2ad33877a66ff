/*
 * MemorySource::value finds a field by name ignoring case and reads it from the current row. An
 * unknown field gives nullopt; a row past the end or a row shorter than the field list gives a
 * null QVariant.
 */
#include "platform/reports/data_source.h"

namespace reports {

MemorySource::MemorySource(QStringList fields, std::vector<QVariantList> rows)
    : fields_(std::move(fields)), rows_(std::move(rows))
{
}

std::optional<QVariant> MemorySource::value(const QString& field) const
{
    int i = 0;
    while (i < fields_.size() && fields_[i].compare(field, Qt::CaseInsensitive) != 0)
        ++i;
    if (i >= fields_.size())
        return std::nullopt;
    if (eof())
        return QVariant();
    const QVariantList& r = rows_[size_t(row_)];
    return i < r.size() ? r[i] : QVariant();
}

} // namespace reports
