#pragma once
// A report's view of a real dataset: the report moves the dataset itself (first, next),
// so its scroll events run and detail datasets follow their master; the row the user
// had is put back when the report is done.
#include "platform/db/dataset.h"
#include "platform/reports/data_source.h"

namespace reports {

class DataSetSource : public DataSource {
public:
    explicit DataSetSource(db::DataSet& ds) : ds_(ds) {}
    void begin() override;
    void end() override;
    void first() override;
    void next() override;
    bool eof() const override;
    QStringList fieldNames() const override;
    std::optional<QVariant> value(const QString& field) const override;
    QString displayText(const QString& field) const override;

private:
    db::DataSet& ds_;
    std::vector<db::Bookmark> saved_; // a dataset may be walked by nested bands
};

} // namespace reports
