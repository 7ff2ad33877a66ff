#include "platform/reports/dataset_source.h"

#include "platform/reports/report.h"

namespace reports {

void DataSetSource::begin()
{
    saved_.push_back(ds_.active() && !ds_.isEmpty() ? ds_.bookmark() : db::Bookmark{});
}

void DataSetSource::end()
{
    if (saved_.empty())
        return;
    const db::Bookmark b = saved_.back();
    saved_.pop_back();
    if (ds_.active() && b.isValid() && ds_.bookmarkValid(b))
        ds_.gotoBookmark(b);
}

void DataSetSource::first()
{
    if (ds_.active())
        ds_.first();
}

void DataSetSource::next()
{
    if (ds_.active())
        ds_.next();
}

bool DataSetSource::eof() const
{
    return !ds_.active() || ds_.isEmpty() || ds_.eof();
}

QStringList DataSetSource::fieldNames() const
{
    QStringList names;
    for (db::Field* f : ds_.fields())
        names << f->fieldName();
    return names;
}

std::optional<QVariant> DataSetSource::value(const QString& field) const
{
    db::Field* f = ds_.findField(field);
    if (!f)
        return std::nullopt;
    if (!ds_.active() || ds_.isEmpty())
        return QVariant();
    return f->value();
}

QString DataSetSource::displayText(const QString& field) const
{
    db::Field* f = ds_.findField(field);
    if (!f || !ds_.active() || ds_.isEmpty())
        return {};
    return f->displayText();
}

void Report::bindDataSet(const QString& name, db::DataSet& ds, RowScope scope)
{
    std::shared_ptr<DataSource> s = std::make_shared<DataSetSource>(ds);
    if (scope == RowScope::CurrentRowOnly)
        s = std::make_shared<CurrentRowSource>(s);
    bindSource(name, std::move(s));
}

void Report::bindRegistry(const db::DataSetRegistry& registry, RowScope scope)
{
    const db::DataSetRegistry* reg = &registry;
    registry_ = reg;
    resolver_ = [reg, scope](const QString& name) -> std::shared_ptr<DataSource> {
        db::DataSet* ds = reg->find(name);
        if (!ds)
            return nullptr;
        std::shared_ptr<DataSource> s = std::make_shared<DataSetSource>(*ds);
        if (scope == RowScope::CurrentRowOnly)
            s = std::make_shared<CurrentRowSource>(s);
        return s;
    };
}

} // namespace reports

namespace reports {

QStringList Report::dataSetNames() const
{
    QStringList names = boundNames_;
    if (registry_)
        for (db::DataSet* ds : registry_->all())
            if (!names.contains(ds->name(), Qt::CaseInsensitive))
                names << ds->name();
    // Names the template already uses come first, as the template spells them.
    QStringList used;
    for (const Band& b : tpl_.bands)
        if (!b.dataSet.isEmpty() && !used.contains(b.dataSet, Qt::CaseInsensitive))
            used << b.dataSet;
    for (const QString& n : names)
        if (!used.contains(n, Qt::CaseInsensitive))
            used << n;
    return used;
}

QStringList Report::fieldsOf(const QString& dataSetName)
{
    const auto s = findSource(dataSetName);
    return s ? s->fieldNames() : QStringList();
}

} // namespace reports
