#pragma once
// The table model behind a DBGrid: one row per record of the dataset, one column per
// GridColumn. The current record is read through its fields (so pending edits show);
// other rows are read without moving the cursor.
#include "platform/widgets/data_source.h"
#include "platform/widgets/grid_column.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <functional>

namespace widgets {

// What a cell-colour handler may change.
struct CellStyle {
    QColor background;
    QColor foreground;
    bool bold = false;
};

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModel(QObject* parent = nullptr);

    void setDataSource(DataSource* source);
    DataSource* dataSource() const { return source_; }
    db::DataSet* dataSet() const { return source_ && source_->active() ? source_->dataSet() : nullptr; }

    QList<GridColumn>& columns() { return columns_; }
    const QList<GridColumn>& columns() const { return columns_; }
    void setColumns(const QList<GridColumn>& columns);
    // The dataset's visible fields, when no column was given.
    void useDefaultColumns();
    db::Field* fieldOf(int column) const;
    int columnOf(const QString& fieldName) const;

    void setReadOnly(bool ro) { readOnly_ = ro; }
    bool readOnly() const { return readOnly_; }

    // The cell-colour handler: called for every painted cell.
    std::function<void(db::Field* field, int row, bool selected, CellStyle& style)> onCalcCellColors;
    std::function<bool(int row)> isRowSelected;

    // Text of a cell as the grid shows it (the label of a code, "" for a check box).
    QString cellText(int row, int column) const;
    // The field's value in that row.
    QVariant cellValue(int row, int column) const;
    int currentRow() const; // 0-based; -1 when there is none

    int rowCount(const QModelIndex& parent = {}) const override;
    // The grid shows the rows its dataset has read and asks for more as it scrolls down.
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    void fetchAll(); // before something that goes through every row (an export)
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Writes a cell as the user's edit does: makes its row current, starts Edit, assigns.
    bool writeCell(int row, int column, const QString& text);
    bool toggleCheck(int row, int column);

signals:
    // The dataset's current row moved (or the data was re-read).
    void currentRowChanged(int row);

private:
    void dataEvent(db::DataEvent event, db::Field* field);
    bool moveTo(int row);
    void appendRows(int rows); // rows the dataset read after those shown
    static constexpr int FetchRows = 1000;
    QString fieldText(int row, const GridColumn& column, db::Field& f) const;
    QPointer<DataSource> source_;
    QList<GridColumn> columns_;
    bool defaultColumns_ = true;
    bool readOnly_ = false;
    int rows_ = 0;
};

} // namespace widgets
