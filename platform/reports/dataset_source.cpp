/*
 * Lets a report move a db::DataSet itself and then puts the user's row back. begin pushes a
 * bookmark of the user's row and end pops it and returns there; the stack lets nested bands walk
 * the same dataset. suspend and resume switch between the user's row and the report's row. While
 * suspended, the source observes the dataset, so any event other than a scroll or appended rows
 * makes resume fail. The Report methods at the end wrap a dataset, or each dataset a registry
 * finds by name, in a DataSetSource, inside a CurrentRowSource when only the current row is
 * wanted.
 */
#include "platform/reports/dataset_source.h"

#include "platform/reports/report.h"

namespace reports {

void DataSetSource::begin()
{
    // An inactive or empty dataset still pushes an empty bookmark, so every begin has an entry for
    // its end; end skips the empty one.
    saved_.push_back(ds_.active() && !ds_.isEmpty() ? ds_.bookmark() : db::Bookmark{});
}

void DataSetSource::end()
{
    // Ending while suspended stops observing first, so later dataset events no longer reach this
    // source.
    if (suspended_) {
        ds_.removeObserver(this);
        suspended_ = false;
    }
    if (saved_.empty())
        return;
    const db::Bookmark b = saved_.back();
    saved_.pop_back();
    // Goes back only if the saved bookmark still names a row.
    if (ds_.active() && b.isValid() && ds_.bookmarkValid(b))
        ds_.gotoBookmark(b);
}

DataSetSource::~DataSetSource()
{
    // If the source dies while suspended, it is taken off the dataset's observers.
    if (suspended_)
        ds_.removeObserver(this);
}

void DataSetSource::suspend()
{
    // Does nothing outside a begin/end pair or when already suspended.
    if (saved_.empty() || suspended_)
        return;
    reportRow_ = ds_.active() && !ds_.isEmpty() ? ds_.bookmark() : db::Bookmark{};
    const db::Bookmark user = saved_.back();
    if (ds_.active() && user.isValid() && ds_.bookmarkValid(user))
        ds_.gotoBookmark(user);
    changed_ = false;
    suspended_ = true;
    // Observing starts after the move to the user's row, so that move is not counted as a change.
    ds_.addObserver(this);
}

bool DataSetSource::resume()
{
    if (!suspended_)
        return true;
    ds_.removeObserver(this);
    suspended_ = false;
    // Rows read again, edited, sorted or closed: the rest of the walk would not be the
    // rows the report started on.
    if (changed_ || !ds_.active() || ds_.state() != db::DataSetState::Browse || !reportRow_.isValid()
        || !ds_.bookmarkValid(reportRow_))
        return false;
    // The user may have moved while the report waited; the new position replaces the saved one, so
    // end returns the user there.
    saved_.back() = ds_.isEmpty() ? db::Bookmark{} : ds_.bookmark(); // where the user is now
    ds_.gotoBookmark(reportRow_);
    return true;
}

void DataSetSource::dataSetEvent(db::DataSet&, db::DataEvent event, db::Field*)
{
    // Moving and reading on change nothing the report has still to walk.
    if (event != db::DataEvent::Scrolled && event != db::DataEvent::RowsAppended)
        changed_ = true;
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
    // The lambda keeps only a pointer to the registry, which must outlive every name the report
    // resolves through it.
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
    // Bound names come first, then registry datasets whose names are not already there, compared
    // ignoring case.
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
    // Example: bands use "Clients", the bound names are "clients" and "Orders", so the result is
    // "Clients", "Orders".
    for (const QString& n : names)
        if (!used.contains(n, Qt::CaseInsensitive))
            used << n;
    return used;
}

QStringList Report::fieldsOf(const QString& dataSetName)
{
    const auto s = findSource(dataSetName);
    // An unknown name gives an empty list.
    return s ? s->fieldNames() : QStringList();
}

} // namespace reports
