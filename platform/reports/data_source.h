#pragma once
// What a report walks: rows with named fields. The engine sees datasets only through
// this interface; DataSetSource (dataset_source.h) walks a real dataset, MemorySource
// holds rows given in code.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>
#include <vector>

namespace reports {

class DataSource {
public:
    virtual ~DataSource() = default;
    // Called before the report walks the source and after it is done (the position the
    // user had is put back by end()).
    virtual void begin() {}
    virtual void end() {}
    // A report prepared a step at a time gives the source back between two steps:
    // suspend() puts the user's row back and remembers the report's, resume() returns to
    // the report's row; false when the rows changed meanwhile (the report cannot go on).
    virtual void suspend() {}
    virtual bool resume() { return true; }
    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;
    virtual QStringList fieldNames() const = 0;
    // The current row's value of a field; nullopt when the source has no such field.
    virtual std::optional<QVariant> value(const QString& field) const = 0;
    // Text as the source would show it (its own display format); empty means "format the value".
    virtual QString displayText(const QString& field) const { return {}; }
};

// Rows held in memory; field names match ignoring case.
class MemorySource : public DataSource {
public:
    MemorySource(QStringList fields, std::vector<QVariantList> rows);
    void first() override { row_ = 0; }
    void next() override { if (row_ < int(rows_.size())) ++row_; }
    bool eof() const override { return row_ >= int(rows_.size()); }
    QStringList fieldNames() const override { return fields_; }
    std::optional<QVariant> value(const QString& field) const override;
    int currentRow() const { return row_; }
    void setCurrentRow(int r) { row_ = r; }

private:
    QStringList fields_;
    std::vector<QVariantList> rows_;
    int row_ = 0;
};

// A source that shows only the current row of another (the caller asked for one row).
class CurrentRowSource : public DataSource {
public:
    explicit CurrentRowSource(std::shared_ptr<DataSource> inner) : inner_(std::move(inner)) {}
    void first() override { done_ = inner_->eof(); }
    void next() override { done_ = true; }
    bool eof() const override { return done_; }
    QStringList fieldNames() const override { return inner_->fieldNames(); }
    std::optional<QVariant> value(const QString& f) const override { return inner_->value(f); }
    QString displayText(const QString& f) const override { return inner_->displayText(f); }

private:
    std::shared_ptr<DataSource> inner_;
    bool done_ = false;
};

} // namespace reports
