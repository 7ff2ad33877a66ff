/*
 * Observes one dataset and turns its events into signals and optional callbacks, filtered by the
 * enabled flag. A file-wide registry maps each dataset to the sources showing it; setDataSet and
 * the destructor keep it in step. WritePendingInput walks that registry to ask every enabled
 * source's controls to write what they hold. SharedSource gives an owner one source per dataset
 * name.
 */
#include "platform/widgets/data_source.h"

#include "platform/widgets/pending_input.h"

#include <QHash>
#include <QList>

namespace widgets {

DataSource::DataSource(QObject* parent) : QObject(parent) {}

DataSource::DataSource(db::DataSet* dataSet, QObject* parent) : QObject(parent) { setDataSet(dataSet); }

DataSource::~DataSource()
{
    if (dataSet_) {
        dataSet_->removeObserver(this);
        NoteSourceOf(dataSet_, this, false);
    }
}

void DataSource::setDataSet(db::DataSet* dataSet)
{
    // Setting the same dataset again emits nothing.
    if (dataSet == dataSet_)
        return;
    // The old dataset is left before the new one is observed, so the source is listed under one
    // dataset at a time.
    if (dataSet_) {
        dataSet_->removeObserver(this);
        NoteSourceOf(dataSet_, this, false);
    }
    dataSet_ = dataSet;
    if (dataSet_) {
        dataSet_->addObserver(this);
        NoteSourceOf(dataSet_, this, true);
    }
    // Controls are told to reread even when the new dataset is null.
    emit dataEvent(db::DataEvent::Opened, nullptr);
    emit stateChange();
}

void DataSource::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    // Opened is emitted both ways so the linked controls refresh against the new enabled state.
    emit dataEvent(db::DataEvent::Opened, nullptr);
}

db::DataSetState DataSource::state() const
{
    // A disabled source reports Inactive whatever its dataset's state.
    return dataSet_ && enabled_ ? dataSet_->state() : db::DataSetState::Inactive;
}

bool DataSource::edit()
{
    if (!active())
        return false;
    const auto s = dataSet_->state();
    // Already editing or inserting counts as success with no further call.
    if (s == db::DataSetState::Edit || s == db::DataSetState::Insert)
        return true;
    if (!autoEdit)
        return false;
    // An empty dataset has no row to edit, so a row is appended; success is read back from the
    // dataset's state rather than assumed.
    if (dataSet_->isEmpty())
        dataSet_->append();
    else
        dataSet_->edit();
    return dataSet_->state() == db::DataSetState::Edit || dataSet_->state() == db::DataSetState::Insert;
}

void DataSource::dataSetEvent(db::DataSet& ds, db::DataEvent event, db::Field* field)
{
    // A disabled source drops every event except Closed, so its controls still learn that the
    // dataset closed.
    if (!enabled_ && event != db::DataEvent::Closed)
        return;
    emit dataEvent(event, field);
    switch (event) {
    case db::DataEvent::StateChanged:
        emit stateChange();
        if (onStateChange)
            onStateChange();
        break;
    case db::DataEvent::Opened:
    case db::DataEvent::Closed:
    case db::DataEvent::Scrolled:
    case db::DataEvent::DataChanged:
        // Opened and Closed also change the state, so stateChange goes out before the whole-row
        // dataChange.
        if (event == db::DataEvent::Opened || event == db::DataEvent::Closed) {
            emit stateChange();
            if (onStateChange)
                onStateChange();
        }
        emit dataChange(nullptr);
        if (onDataChange)
            onDataChange(nullptr);
        break;
    case db::DataEvent::RowChanged:
        emit dataChange(field);
        if (onDataChange)
            onDataChange(field);
        break;
    case db::DataEvent::UpdateRecord:
    case db::DataEvent::RowsAppended: // grids take them; nothing the window shows changed
        break;
    }
}

namespace {

// The sources of each dataset (user-interface thread only).
QHash<db::DataSet*, QList<DataSource*>>& SourcesByDataSet()
{
    static QHash<db::DataSet*, QList<DataSource*>> sources;
    return sources;
}

} // namespace

void NoteSourceOf(db::DataSet* ds, DataSource* source, bool showing)
{
    auto& all = SourcesByDataSet();
    if (showing) {
        // removeAll below takes out every entry of a source at once.
        all[ds].append(source);
        return;
    }
    auto it = all.find(ds);
    if (it == all.end())
        return;
    it->removeAll(source);
    // An empty list is erased, so the registry holds only datasets that still have a source.
    if (it->isEmpty())
        all.erase(it);
}

void WritePendingInput(db::DataSet& ds)
{
    if (!ds.active())
        return;
    // A copy: a control writing its value may make or drop sources.
    const QList<DataSource*> sources = SourcesByDataSet().value(&ds);
    for (DataSource* s : sources)
        if (SourcesByDataSet().value(&ds).contains(s) && s->enabled())
            emit s->dataEvent(db::DataEvent::UpdateRecord, nullptr);
}

DataSource* SharedSource(QObject& owner, db::DataSet& ds)
{
    const QString name = QStringLiteral("ds_") + ds.name();
    // Looks only among the owner's direct children by name, e.g. "ds_orders", so datasets of one
    // name share one source.
    if (auto* existing = owner.findChild<DataSource*>(name, Qt::FindDirectChildrenOnly))
        return existing;
    auto* s = new DataSource(&ds, &owner);
    s->setObjectName(name);
    return s;
}

} // namespace widgets
