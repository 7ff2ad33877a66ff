#pragma once
// A report's view of a real dataset: the report moves the dataset itself (first, next),
// so its scroll events run and detail datasets follow their master; the row the user
// had is put back when the report is done, and between the steps of a report prepared a
// step at a time.
#include "platform/db/dataset.h"
#include "platform/reports/data_source.h"

namespace reports {

class DataSetSource : public DataSource, private db::DataSetObserver {
public:
    explicit DataSetSource(db::DataSet& ds) : ds_(ds) {}
    ~DataSetSource() override;
    void begin() override;
    void end() override;
    void suspend() override;
    bool resume() override;
    void first() override;
    void next() override;
    bool eof() const override;
    QStringList fieldNames() const override;
    std::optional<QVariant> value(const QString& field) const override;
    QString displayText(const QString& field) const override;

private:
    void dataSetEvent(db::DataSet& ds, db::DataEvent event, db::Field* field) override;

    db::DataSet& ds_;
    std::vector<db::Bookmark> saved_; // a dataset may be walked by nested bands
    // While suspended: the report's row, and whether the rows changed meanwhile.
    db::Bookmark reportRow_;
    bool suspended_ = false;
    bool changed_ = false;
};

} // namespace reports
