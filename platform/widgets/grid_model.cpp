/*
 * Presents one DataSource's dataset as a Qt table model: one model column per GridColumn and one
 * model row per row the dataset has read so far. The current row is read through the dataset's
 * field objects, and every other row through RowValue and RowDisplayText. Rows grow on demand
 * through canFetchMore and fetchMore. dataEvent, connected to the source, resets or repaints the
 * model as the dataset opens, moves or changes state. Writes move the dataset to the row, call the
 * source's edit and set the field inside RunGuarded. An empty column list stands for one column
 * per visible field, rebuilt at every reset.
 */
#include "platform/widgets/grid_model.h"

#include "platform/widgets/dataset_rows.h"
#include "platform/widgets/db_check_box.h"
#include "platform/widgets/guarded.h"
#include "platform/widgets/sylk_writer.h"
#include "platform/widgets/widget_settings.h"

#include <QFont>
#include <QRegularExpression>

namespace widgets {

namespace {

bool IsNumberField(const db::Field& f)
{
    const db::FieldType t = f.dataType();
    return t == db::FieldType::Integer || t == db::FieldType::Float || t == db::FieldType::Currency;
}

// The spreadsheet format of a number column: the grid's mask (its codes are the
// spreadsheet's own). An amount keeps the four decimals it is stored with where it has
// them: a mask that shows fewer gets optional places, so a euro amount of 50,1235 is not
// shown cut to 50,12 while a lei amount still shows 120,50.
QString SheetNumberFormat(const GridColumn& c, const db::Field& f)
{
    // The grid column's mask overrides the field's own.
    QString mask = c.displayFormat.isEmpty() ? f.displayFormat : c.displayFormat;
    if (f.dataType() != db::FieldType::Currency)
        return mask;
    // A currency field with no mask gets two fixed decimals and thousands separators.
    if (mask.isEmpty())
        mask = QStringLiteral("#,##0.00");
    // Sections, exponents, literals after the digits or a mask without decimals: as written.
    const qsizetype point = mask.indexOf(QLatin1Char('.'));
    static const QRegularExpression onlyPlaces(QStringLiteral("^[0#]*$"));
    // Only a plain mask of the form "x.000" or "x.0#" is extended. Masks with sections, such as
    // "0.00;-0.00", or with other characters after the point, and masks with no point, are
    // returned unchanged.
    if (point < 0 || mask.contains(QLatin1Char(';')) || !onlyPlaces.match(mask.mid(point + 1)).hasMatch())
        return mask;
    const qsizetype places = mask.size() - point - 1;
    // Example: "#,##0.00" has 2 places and becomes "#,##0.00##". So 50.1235 shows as 50,1235,
    // while 120.5 still shows as 120,50.
    if (places < 4)
        mask += QString(4 - places, QLatin1Char('#'));
    return mask;
}

} // namespace

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {}

void GridModel::setDataSource(DataSource* source)
{
    // Events from the previous source must no longer reach this model.
    if (source_)
        disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    if (source_)
        connect(source_, &DataSource::dataEvent, this, &GridModel::dataEvent);
    // A simulated open resets the rows, and the default columns, from the new source's dataset.
    dataEvent(db::DataEvent::Opened, nullptr);
}

void GridModel::setColumns(const QList<GridColumn>& columns)
{
    beginResetModel();
    columns_ = columns;
    // Remembered, so that every reset in dataEvent rebuilds the columns from the dataset of that
    // moment.
    defaultColumns_ = columns.isEmpty();
    if (defaultColumns_)
        useDefaultColumns();
    endResetModel();
}

void GridModel::useDefaultColumns()
{
    columns_.clear();
    if (db::DataSet* ds = dataSet())
        for (db::Field* f : ds->fields())
            if (f->visible) {
                GridColumn c;
                c.fieldName = f->fieldName();
                columns_.append(c);
            }
}

db::Field* GridModel::fieldOf(int column) const
{
    db::DataSet* ds = dataSet();
    if (!ds || column < 0 || column >= columns_.size())
        return nullptr;
    // The field is looked up by name on every call and not kept between calls. Null for a column
    // out of range or a name the dataset does not find.
    return ds->findField(columns_[column].fieldName);
}

int GridModel::columnOf(const QString& fieldName) const
{
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int GridModel::currentRow() const
{
    db::DataSet* ds = dataSet();
    // -1 when there is no dataset or it is empty. Otherwise recNo is converted to a 0-based row.
    return ds && !ds->isEmpty() ? ds->recNo() - 1 : -1;
}

int GridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

bool GridModel::canFetchMore(const QModelIndex& parent) const
{
    const db::DataSet* ds = dataSet();
    // True while the dataset has read rows the model does not show yet, or can still read more.
    return !parent.isValid() && ds && (ds->rowsRead() > rows_ || ds->moreToRead());
}

void GridModel::fetchMore(const QModelIndex& parent)
{
    db::DataSet* ds = dataSet();
    if (parent.isValid() || !ds)
        return;
    // The dataset reads more only when the model has caught up. Otherwise the rows it has already
    // read are shown first.
    if (ds->rowsRead() <= rows_)
        RunGuarded([&] { ds->readMore(FetchRows); }); // announces the rows it read
    appendRows(ds->rowsRead());
}

void GridModel::fetchAll()
{
    if (db::DataSet* ds = dataSet()) {
        // The count itself is unused. appendRows then shows every row the dataset has read by that
        // point.
        RunGuarded([&] { ds->recordCount(); });
        appendRows(ds->rowsRead());
    }
}

void GridModel::appendRows(int rows)
{
    // Never shrinks the row count. Fewer rows are handled by the resets in dataEvent.
    if (rows <= rows_)
        return;
    beginInsertRows({}, rows_, rows - 1);
    rows_ = rows;
    endInsertRows();
}

int GridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(columns_.size()); }

QVariant GridModel::cellValue(int row, int column) const
{
    db::Field* f = fieldOf(column);
    if (!f || row < 0 || row >= rows_)
        return {};
    // The current row comes from the field object, and other rows from the dataset's stored row.
    return row == currentRow() ? f->value() : RowValue(*dataSet(), row, *f);
}

QString GridModel::fieldText(int row, const GridColumn& column, db::Field& f) const
{
    // A column mask formats the raw value with the dataset's format settings. Without one, the
    // field's own display text is used.
    if (!column.displayFormat.isEmpty()) {
        const QVariant v = row == currentRow() ? f.value() : RowValue(*dataSet(), row, f);
        return FormatWithMask(column.displayFormat, v, f.dataType(), dataSet()->formatSettings());
    }
    return row == currentRow() ? f.displayText() : RowDisplayText(*dataSet(), row, f);
}

QString GridModel::cellText(int row, int column) const
{
    db::Field* f = fieldOf(column);
    if (!f || row < 0 || row >= rows_)
        return {};
    const GridColumn& c = columns_[column];
    switch (c.kind) {
    case ColumnKind::CheckBox:
        // A check column paints its state through Qt::CheckStateRole and shows no text.
        return {};
    case ColumnKind::CodeToLabel:
        // A null value shows empty. Any other value is looked up case-insensitively, and a code
        // without a label shows as the code itself.
        return cellValue(row, column).isNull() ? QString() : c.labelOf(fieldText(row, c, *f));
    default:
        return fieldText(row, c, *f);
    }
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows_ || index.column() >= columns_.size())
        return {};
    const GridColumn& c = columns_[index.column()];
    db::Field* f = fieldOf(index.column());
    if (!f)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return cellText(index.row(), index.column());
    case Qt::EditRole:
        // A code column edits labels, and writeCell maps them back to codes.
        if (c.kind == ColumnKind::CodeToLabel)
            return cellText(index.row(), index.column());
        // Only the current row offers the field's edit text. Other rows edit their shown text.
        return index.row() == currentRow() ? f->editText() : cellText(index.row(), index.column());
    case Qt::CheckStateRole:
        if (c.kind != ColumnKind::CheckBox)
            return {};
        return DBCheckBox::IsTicked(cellValue(index.row(), index.column()), c.checkedValue) ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        switch (f->dataType()) {
        case db::FieldType::Integer:
        case db::FieldType::Float:
        case db::FieldType::Currency:
            // Numbers are right-aligned only in plain text columns. Check, pick-list and code
            // columns of a numeric field get the default alignment.
            return c.kind == ColumnKind::Text ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
        default:
            return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        }
    case Qt::BackgroundRole:
    case Qt::ForegroundRole:
    case Qt::FontRole: {
        // The callback fills a fresh CellStyle for every one of these roles. An invalid colour, or
        // bold left false, keeps Qt's default.
        if (!onCalcCellColors)
            return {};
        CellStyle style;
        const bool selected = isRowSelected ? isRowSelected(index.row()) : false;
        onCalcCellColors(f, index.row(), selected, style);
        if (role == Qt::BackgroundRole)
            return style.background.isValid() ? QVariant(style.background) : QVariant();
        if (role == Qt::ForegroundRole)
            return style.foreground.isValid() ? QVariant(style.foreground) : QVariant();
        if (!style.bold)
            return {};
        QFont font;
        font.setBold(true);
        return font;
    }
    case ExportValueRole: {
        // Numbers go to a spreadsheet as numbers with all their decimals (the sheet shows
        // them with ExportFormatRole), everything else as the grid shows it.
        const QVariant v = cellValue(index.row(), index.column());
        // Integers are exported as 64-bit integers and the other number types as doubles, so the
        // sheet receives the full value, not the masked text.
        if (c.kind == ColumnKind::Text && !v.isNull() && IsNumberField(*f))
            return f->dataType() == db::FieldType::Integer ? QVariant(v.toLongLong()) : QVariant(ToDouble(v));
        if (c.kind == ColumnKind::CheckBox)
            return DBCheckBox::IsTicked(v, c.checkedValue) ? c.checkedValue : c.uncheckedValue;
        return cellText(index.row(), index.column());
    }
    case ExportFormatRole:
        return c.kind == ColumnKind::Text && IsNumberField(*f) ? SheetNumberFormat(c, *f) : QVariant();
    default:
        return {};
    }
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags fl = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    db::Field* f = fieldOf(index.column());
    const GridColumn& c = columns_[index.column()];
    // The model, the field and the column must all allow writing, and the field must be a data
    // field.
    const bool writable = !readOnly_ && f && !f->readOnly && !c.readOnly && f->kind() == db::FieldKind::Data;
    // Check columns are always made checkable. toggleCheck applies their read-only rules when a
    // click arrives.
    if (c.kind == ColumnKind::CheckBox)
        fl |= Qt::ItemIsUserCheckable;
    else if (writable)
        fl |= Qt::ItemIsEditable;
    return fl;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        if (role != Qt::DisplayRole)
            return {};
        // The record indicator: the current row, marked by the dataset's state.
        if (section != currentRow())
            return QString();
        switch (source_ ? source_->state() : db::DataSetState::Inactive) {
        case db::DataSetState::Insert:
            return QStringLiteral("*");
        case db::DataSetState::Edit:
            return QStringLiteral("I");
        default:
            return QStringLiteral("\u25B6");
        }
    }
    if (role != Qt::DisplayRole || section < 0 || section >= columns_.size())
        return {};
    const GridColumn& c = columns_[section];
    QString title = c.title;
    if (title.isEmpty()) {
        db::Field* f = fieldOf(section);
        title = f && !f->displayLabel.isEmpty() ? f->displayLabel : c.fieldName;
    }
    // Turns "~" into "\n", so a title breaks into two lines with either character.
    title.replace(QLatin1Char('~'), QLatin1Char('\n'));
    return title;
}

bool GridModel::moveTo(int row)
{
    db::DataSet* ds = dataSet();
    if (!ds || row < 0 || row >= rows_)
        return false;
    if (row == currentRow())
        return true;
    // Succeeds only if the dataset really landed on that row after setRecNo, which is 1-based.
    return RunGuarded([&] { ds->setRecNo(row + 1); }) && row == currentRow();
}

bool GridModel::writeCell(int row, int column, const QString& text)
{
    db::Field* f = fieldOf(column);
    // Checkable cells also pass, and the dataset is moved to the row before anything is written.
    if (!f || !(flags(index(row, column)) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)) || !moveTo(row))
        return false;
    const GridColumn& c = columns_[column];
    return RunGuarded([&] {
        // If edit returns false, the lambda ends without writing.
        if (!source_->edit())
            return;
        f = fieldOf(column); // an Edit may re-read the row
        // A label is mapped back to its code. Text that matches no label is stored as typed.
        const QString stored = c.kind == ColumnKind::CodeToLabel ? c.codeOf(text) : text;
        // The list is checked against the stored value. An empty value is always allowed and
        // clears the field.
        if (c.limitToList && !c.pickList.isEmpty() && !stored.isEmpty() && !c.pickList.contains(stored))
            throw std::runtime_error(
                QStringLiteral("Valoarea \"%1\" nu este in lista.").arg(stored).toStdString());
        // Empty text makes the field null rather than an empty string.
        if (stored.isEmpty())
            f->clear();
        else
            f->setAsString(stored);
    });
}

bool GridModel::toggleCheck(int row, int column)
{
    if (readOnly_ || column < 0 || column >= columns_.size() || columns_[column].kind != ColumnKind::CheckBox)
        return false;
    db::Field* f = fieldOf(column);
    if (!f || f->readOnly || columns_[column].readOnly)
        return false;
    const GridColumn& c = columns_[column];
    // The tick is read from the clicked row before the move, so the stored value becomes its
    // opposite.
    const bool ticked = DBCheckBox::IsTicked(cellValue(row, column), c.checkedValue);
    if (!moveTo(row))
        return false;
    return RunGuarded([&] {
        if (!source_->edit())
            return;
        db::Field* g = fieldOf(column);
        // A Boolean field is flipped as a boolean. Any other type gets the column's checked or
        // unchecked text.
        if (g->dataType() == db::FieldType::Boolean)
            g->setAsBoolean(!ticked);
        else
            g->setAsString(ticked ? c.uncheckedValue : c.checkedValue);
    });
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid())
        return false;
    // The value passed in is ignored: any check-state write toggles the cell.
    if (role == Qt::CheckStateRole)
        return toggleCheck(index.row(), index.column());
    if (role == Qt::EditRole)
        return writeCell(index.row(), index.column(), value.toString());
    return false;
}

void GridModel::dataEvent(db::DataEvent event, db::Field* field)
{
    db::DataSet* ds = dataSet();
    // The row count always follows what the dataset has read so far.
    const int rows = ds ? ds->rowsRead() : 0;
    switch (event) {
    case db::DataEvent::Opened:
    case db::DataEvent::Closed:
    case db::DataEvent::DataChanged:
        // Opening, closing or a data change resets everything, and the default columns are rebuilt
        // first.
        beginResetModel();
        rows_ = rows;
        if (defaultColumns_)
            useDefaultColumns();
        endResetModel();
        emit currentRowChanged(currentRow());
        break;
    case db::DataEvent::Scrolled:
    case db::DataEvent::StateChanged:
    case db::DataEvent::RowChanged:
        if (rows != rows_) { // an insert adds a row, a cancelled insert takes it away
            beginResetModel();
            rows_ = rows;
            endResetModel();
        } else if (rows_ > 0) {
            // When the row count is the same, every cell and the record indicator are repainted,
            // since the current row, and with it where its values come from, may have moved.
            emit dataChanged(index(0, 0), index(rows_ - 1, int(columns_.size()) - 1));
            emit headerDataChanged(Qt::Vertical, 0, rows_ - 1);
        }
        emit currentRowChanged(currentRow());
        break;
    case db::DataEvent::RowsAppended:
        appendRows(rows);
        break;
    case db::DataEvent::UpdateRecord:
        break;
    }
    Q_UNUSED(field);
}

} // namespace widgets
