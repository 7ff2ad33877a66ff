#pragma once
// DataSource: what links data-aware controls to a dataset. It observes the dataset
// and passes every event on to the controls linked to it (and to the window's own
// handlers through dataChange/stateChange). Declare a DataSource after its dataset (or
// clear it with setDataSet(nullptr)) so that it goes first.
#include "platform/db/dataset.h"

#include <QObject>
#include <functional>

namespace widgets {

class DataSource : public QObject, public db::DataSetObserver {
    Q_OBJECT
public:
    explicit DataSource(QObject* parent = nullptr);
    explicit DataSource(db::DataSet* dataSet, QObject* parent = nullptr);
    ~DataSource() override;

    void setDataSet(db::DataSet* dataSet);
    db::DataSet* dataSet() const { return dataSet_; }
    // A disabled source tells its controls nothing and they show no data.
    void setEnabled(bool enabled);
    bool enabled() const { return enabled_; }
    // Whether typing into a control puts the dataset into Edit by itself.
    bool autoEdit = true;

    bool active() const { return dataSet_ && enabled_ && dataSet_->active(); }
    db::DataSetState state() const;
    // Puts the dataset into Edit when it is browsing (as a control does when the
    // user starts typing); false when the data cannot be edited.
    bool edit();

    // The window's handlers: a change of row or of values (field null for a whole-row
    // change) and a change of state.
    std::function<void(db::Field*)> onDataChange;
    std::function<void()> onStateChange;

    void dataSetEvent(db::DataSet& ds, db::DataEvent event, db::Field* field) override;

signals:
    // Every event of the dataset as the controls see it.
    void dataEvent(db::DataEvent event, db::Field* field);
    void dataChange(db::Field* field);
    void stateChange();

private:
    db::DataSet* dataSet_ = nullptr;
    bool enabled_ = true;
};

// The one DataSource of `owner` over `ds` (named "ds_" and the dataset's name), made on
// first use: the grids, panels and navigators of a window that show one dataset share it.
DataSource* SharedSource(QObject& owner, db::DataSet& ds);

} // namespace widgets
