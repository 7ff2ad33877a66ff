#include "platform/widgets/db_grid.h"

#include "platform/system/dialogs.h"
#include "platform/system/settings_store.h"
#include "platform/system/shell.h"
#include "platform/widgets/grid_fit.h"
#include "platform/widgets/guarded.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <cmath>
#include <optional>

namespace widgets {

// Footer texts painted under the columns, following their widths and the scrolling.
class GridFooter : public QWidget {
public:
    explicit GridFooter(DBGrid* grid) : QWidget(grid), grid_(grid) {}
    QMap<QString, QString> texts; // by lower-case field name

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        p.setPen(palette().mid().color());
        p.drawLine(0, 0, width(), 0);
        p.setPen(palette().windowText().color());
        QHeaderView* header = grid_->horizontalHeader();
        const int left = grid_->verticalHeader()->isVisible() ? grid_->verticalHeader()->width() : 0;
        const auto& columns = grid_->gridModel().columns();
        for (int i = 0; i < columns.size(); ++i) {
            const QString text = texts.value(columns[i].fieldName.toLower());
            if (text.isEmpty() || header->isSectionHidden(i))
                continue;
            const QRect r(left + header->sectionViewportPosition(i) + 3, 1, header->sectionSize(i) - 6, height() - 1);
            p.drawText(r, Qt::AlignVCenter | Qt::AlignRight, text);
        }
    }

private:
    DBGrid* grid_;
};

namespace {

// The rows whose content a column's fitted width follows (those around the top of the list).
constexpr int kFitRows = 64;
// The texts a column remembers the width of; past that it starts afresh.
constexpr int kRememberedTexts = 2048;

bool IsCtrlTab(const QKeyEvent& key)
{
    return (key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab) && (key.modifiers() & Qt::ControlModifier);
}

// Tab or Shift+Tab without Ctrl: forward (true) or back (false); nothing for other keys.
std::optional<bool> TabDirection(const QKeyEvent& key)
{
    if (key.modifiers() & Qt::ControlModifier)
        return std::nullopt;
    if (key.key() == Qt::Key_Backtab || (key.key() == Qt::Key_Tab && (key.modifiers() & Qt::ShiftModifier)))
        return false;
    if (key.key() == Qt::Key_Tab)
        return true;
    return std::nullopt;
}

// Whether the grid's current cell is the row's last shown one (its first, going back).
bool AtRowEdge(const QTableView& grid, bool forward)
{
    const QModelIndex i = grid.currentIndex();
    if (!i.isValid())
        return true;
    QHeaderView* header = grid.horizontalHeader();
    const int here = header->visualIndex(i.column());
    for (int v = here + (forward ? 1 : -1); v >= 0 && v < header->count(); v += forward ? 1 : -1)
        if (!header->isSectionHidden(header->logicalIndex(v)))
            return false;
    return true;
}

// The cell editor open on the grid's current cell; null when no cell is being edited.
QWidget* OpenEditor(const QTableView& grid)
{
    return grid.currentIndex().isValid() ? grid.indexWidget(grid.currentIndex()) : nullptr;
}

// What a cell editor holds, as the grid's text; nothing for an editor the grid did not make.
std::optional<QString> EditorText(QWidget* editor)
{
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        return combo->currentText();
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        return line->text();
    return std::nullopt;
}

// Drop-downs for pick-list and code-to-label columns; plain text for the rest.
class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(DBGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const GridColumn& c = grid_->gridModel().columns().at(index.column());
        if (c.kind == ColumnKind::PickList || c.kind == ColumnKind::CodeToLabel) {
            auto* combo = new QComboBox(parent);
            if (c.kind == ColumnKind::PickList) {
                combo->addItems(c.pickList);
                combo->setEditable(!c.limitToList);
            } else {
                for (const auto& [code, label] : c.codeLabels)
                    combo->addItem(label);
            }
            return combo;
        }
        return QStyledItemDelegate::createEditor(parent, option, index);
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            const QString text = index.data(Qt::EditRole).toString();
            const int i = combo->findText(text, Qt::MatchFixedString);
            if (i >= 0)
                combo->setCurrentIndex(i);
            else if (combo->isEditable())
                combo->setEditText(text);
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        // An unchanged cell leaves the row as it is (no Edit state for nothing).
        if (const auto text = EditorText(editor)) {
            if (*text != index.data(Qt::EditRole).toString())
                model->setData(index, *text, Qt::EditRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

    // Ctrl+Tab leaves an editable grid from an open cell too, keeping what was typed;
    // Tab alone steps to the next cell and leaves from the row's last one (Shift+Tab from
    // its first).
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            auto* editor = qobject_cast<QWidget*>(object);
            const auto tab = TabDirection(*key);
            if (editor && (IsCtrlTab(*key) || (tab && AtRowEdge(*grid_, *tab)))) {
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                grid_->leaveByKeyboard(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    DBGrid* grid_;
};

// Tab steps through the cells of the row and leaves the grid from its last one (Shift+Tab
// from its first), so that it never carries the user to another row (which would post
// this one) nor keeps him in the grid.
class TabOutOfRow : public QObject {
public:
    explicit TabOutOfRow(DBGrid* grid) : QObject(grid), grid_(grid) {}

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (object != grid_ || event->type() != QEvent::KeyPress)
            return false;
        const auto tab = TabDirection(*static_cast<QKeyEvent*>(event));
        if (!tab || !grid_->tabKeyNavigation() || !AtRowEdge(*grid_, *tab))
            return false;
        grid_->leaveByKeyboard(*tab);
        return true;
    }

private:
    DBGrid* grid_;
};

} // namespace

DBGrid::DBGrid(QWidget* parent) : QTableView(parent), model_(new GridModel(this)), footer_(new GridFooter(this))
{
    setModel(model_);
    setItemDelegate(new GridDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setWordWrap(false);
    setContextMenuPolicy(Qt::CustomContextMenu);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter | Qt::AlignVCenter);
    horizontalHeader()->setStretchLastSection(false);
    // A column's size hint measures as many rows as the fitting does (Qt's default is a
    // thousand, more than reading them costs).
    horizontalHeader()->setResizeContentsPrecision(kFitRows);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setFixedWidth(16);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    footer_->hide();
    model_->isRowSelected = [this](int row) { return row == model_->currentRow(); };

    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int logical) {
        if (logical >= 0 && logical < model_->columns().size())
            clickTitle(model_->columns().at(logical).fieldName);
    });
    connect(model_, &GridModel::currentRowChanged, this, &DBGrid::followDataSet);
    installEventFilter(new TabOutOfRow(this));
    // A re-read of the rows (a sort, a filter, a requery) keeps the widths and order the
    // user gave the columns; new or changed columns get their configured widths.
    // The header lays out the new columns before the grid gives them their widths: those
    // resizes are the grid's own, not the user's.
    connect(model_, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        keptLayout_ = model_->columnCount() > 0 ? layoutText() : QString();
        following_ = true;
    });
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        const QString signature = columnSignature();
        if (signature == appliedSignature_ && !keptLayout_.isEmpty()) {
            applyLayout(keptLayout_);
        } else {
            applyColumnWidths();
            appliedSignature_ = signature;
        }
        updateFooter();
        measured_ = false;
        fitColumnsToRoom();
    });
    // A cursor move or a typed value: only the current row's text can have changed (the
    // others change with a re-read), so only that row is measured again.
    connect(model_, &QAbstractItemModel::dataChanged, this, [this] {
        updateFooter();
        rowChanged_ = true;
        fitTimer_.start();
    });
    // Rows read in the background after the list showed: totals and counts follow them,
    // and the fitting when they come among the rows it measures.
    connect(model_, &QAbstractItemModel::rowsInserted, this, [this] {
        updateFooter();
        if (content_.empty() || content_.front().rows.size() < size_t(kFitRows))
            measured_ = false;
        fitTimer_.start();
    });
    // A scroll area gives the menu's position in its viewport's coordinates already.
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) { openContextMenu(pos); });
    // A user's resize or move is written a moment after the last change (a drag resizes
    // many times), and at the latest when the grid is hidden or goes.
    layoutTimer_.setSingleShot(true);
    layoutTimer_.setInterval(500);
    connect(&layoutTimer_, &QTimer::timeout, this, [this] { saveLayout(); });
    fitTimer_.setSingleShot(true);
    fitTimer_.setInterval(0);
    connect(&fitTimer_, &QTimer::timeout, this, [this] { fitColumnsToRoom(); });
    // Only a user's drag resizes an interactive column; a stretch column (or a stretched
    // last one) follows the grid. What the user changed is kept for the user; the grid's
    // own widths are not (they follow the window and the rows).
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logical) {
        footer_->update();
        if (following_ || followsTheGrid(logical))
            return;
        userSized_ = true;
        if (!layoutKey_.isEmpty())
            layoutTimer_.start();
    });
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this, [this] {
        footer_->update();
        if (!layoutKey_.isEmpty() && !following_)
            layoutTimer_.start();
    });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, footer_, qOverload<>(&QWidget::update));
    updateEditTriggers();
}

DBGrid::~DBGrid()
{
    if (layoutTimer_.isActive())
        saveLayout();
}

void DBGrid::hideEvent(QHideEvent* e)
{
    if (layoutTimer_.isActive()) {
        layoutTimer_.stop();
        saveLayout();
    }
    QTableView::hideEvent(e);
}

void DBGrid::showEvent(QShowEvent* e)
{
    QTableView::showEvent(e);
    // The columns fit when the grid first shows, and again if it was re-read while hidden.
    if (fitDeferred_)
        fitColumnsToRoom();
}

void DBGrid::changeEvent(QEvent* e)
{
    QTableView::changeEvent(e);
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) {
        content_.clear(); // widths measured in the old font
        advances_[0].clear();
        advances_[1].clear();
        measured_ = false;
    }
}

void DBGrid::setDataSource(DataSource* source)
{
    if (DataSource* old = model_->dataSource())
        disconnect(old, nullptr, this, nullptr);
    model_->setDataSource(source);
    if (!source)
        return;
    connect(source, &DataSource::dataEvent, this, [this](db::DataEvent event, db::Field*) {
        QWidget* editor = OpenEditor(*this);
        if (!editor)
            return;
        if (event == db::DataEvent::UpdateRecord) {
            // Before a post or a navigator's action the open cell writes what was typed
            // into it; a value the row refuses has had its message and stops the action,
            // the text staying in the cell for the user to mend.
            const QModelIndex index = currentIndex();
            const auto text = EditorText(editor);
            if (text && *text != index.data(Qt::EditRole).toString() &&
                !model_->writeCell(index.row(), index.column(), *text))
                db::Abort();
            QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        } else if (event == db::DataEvent::StateChanged && dataSource()->state() != db::DataSetState::Edit &&
                   dataSource()->state() != db::DataSetState::Insert) {
            // Posted or cancelled elsewhere: no cell stays open with text the row lacks.
            QTableView::closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
        }
    });
}

void DBGrid::followDataSet(int row)
{
    // The dataset moved (or was re-read): the grid's current cell follows it.
    following_ = true;
    const int column = std::max(0, currentIndex().column());
    if (row >= 0 && row < model_->rowCount())
        setCurrentIndex(model_->index(row, std::min(column, std::max(0, model_->columnCount() - 1))));
    else
        selectionModel()->clearCurrentIndex();
    following_ = false;
    viewport()->update();
}

void DBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (following_ || !current.isValid() || current.row() == model_->currentRow())
        return;
    // The user moved to another row: the dataset scrolls there (posting a pending
    // edit on the way); when a handler refuses, the grid goes back to the dataset's row.
    if (!selectRow(current.row()))
        followDataSet(model_->currentRow());
}

bool DBGrid::selectRow(int row)
{
    db::DataSet* ds = dataSet();
    if (!ds || row < 0 || row >= model_->rowCount())
        return false;
    if (row != model_->currentRow())
        RunGuarded([&] { ds->setRecNo(row + 1); });
    return row == model_->currentRow();
}

GridColumn& DBGrid::addColumn(const QString& fieldName, const QString& title, int width)
{
    QList<GridColumn> columns = explicitColumns_ ? model_->columns() : QList<GridColumn>();
    GridColumn c;
    c.fieldName = fieldName;
    c.title = title;
    c.width = width;
    columns.append(c);
    setColumns(columns);
    return model_->columns().last();
}

void DBGrid::setColumns(const QList<GridColumn>& columns)
{
    explicitColumns_ = !columns.isEmpty();
    model_->setColumns(columns);
}

void DBGrid::setSelected(const QStringList& lines)
{
    QList<GridColumn> columns;
    for (const QString& line : lines) {
        const QStringList parts = line.split(QLatin1Char('\t'));
        GridColumn c;
        c.fieldName = parts.value(0);
        c.width = parts.value(1).toInt();
        c.title = parts.value(2);
        columns.append(c);
    }
    setColumns(columns);
}

GridColumn* DBGrid::column(const QString& fieldName)
{
    const int i = model_->columnOf(fieldName);
    return i < 0 ? nullptr : &model_->columns()[i];
}

QStringList DBGrid::fieldNames() const
{
    QStringList names;
    for (const GridColumn& c : model_->columns())
        names << c.fieldName;
    return names;
}

void DBGrid::refresh()
{
    // Column settings changed by code take effect here too.
    model_->setColumns(explicitColumns_ ? model_->columns() : QList<GridColumn>());
    followDataSet(model_->currentRow());
}

void DBGrid::setReadOnly(bool ro)
{
    if (ro && state() == QAbstractItemView::EditingState) {
        if (QWidget* editor = OpenEditor(*this)) {
            commitData(editor);
            QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
    model_->setReadOnly(ro);
    updateEditTriggers();
}

void DBGrid::setRowSelect(bool on)
{
    rowSelect_ = on;
    setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    updateEditTriggers();
    followDataSet(model_->currentRow());
}

// A grid that selects whole rows is a list to choose from: like a read-only one it takes
// no typed key into its cells (the windows turn whole-row selection off to edit in it).
void DBGrid::updateEditTriggers()
{
    const bool typing = !model_->readOnly() && !rowSelect_;
    setEditTriggers(typing ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                 QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked
                           : QAbstractItemView::NoEditTriggers);
    updateTabKeys();
}

// Tab steps through the cells only where there is a cell to type into: in an editable
// grid that does not select whole rows. Elsewhere it goes on to the next control, as
// it does in every other control, so that the window's buttons and lists can be reached.
void DBGrid::updateTabKeys()
{
    setTabKeyNavigation(!model_->readOnly() && !rowSelect_);
}

void DBGrid::leaveByKeyboard(bool forward)
{
    QAbstractScrollArea::focusNextPrevChild(forward);
}

void DBGrid::setAlternatingRowColor(const QColor& color)
{
    QPalette p = palette();
    p.setColor(QPalette::AlternateBase, color);
    setPalette(p);
    setAlternatingRowColors(color.isValid());
}

void DBGrid::setCalcCellColors(std::function<void(db::Field*, int, bool, CellStyle&)> handler)
{
    model_->onCalcCellColors = std::move(handler);
    viewport()->update();
}

QString DBGrid::columnSignature() const
{
    // The field's type is part of it: columns laid out before their dataset opened (a
    // list read after the window shows) are sized again once the types are known.
    QStringList parts;
    const auto& columns = model_->columns();
    for (int i = 0; i < columns.size(); ++i) {
        const db::Field* f = model_->fieldOf(i);
        parts << columns[i].fieldName + QLatin1Char('=') + QString::number(columns[i].width) + QLatin1Char(':') +
                     QString::number(f ? int(f->dataType()) : -1);
    }
    return parts.join(QLatin1Char(';'));
}

int DBGrid::pixelsForChars(int chars) const
{
    // Digits are the widest common characters of business columns (amounts, phone numbers).
    const int charWidth = std::max(fontMetrics().averageCharWidth(), fontMetrics().horizontalAdvance(QLatin1Char('0')));
    return chars * charWidth + 10;
}

void DBGrid::applyColumnWidths()
{
    following_ = true;
    givenWidths_.clear();
    content_.clear(); // the columns' measures went with them
    measured_ = false;
    const auto& columns = model_->columns();
    for (int i = 0; i < columns.size(); ++i) {
        int chars = columns[i].width;
        if (chars <= 0) {
            db::Field* f = model_->fieldOf(i);
            chars = f && f->displayWidth > 0 ? f->displayWidth : 0;
        }
        if (chars <= 0) {
            // Neither the column nor the field says: the title and a typical value decide.
            const QString title = model_->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
            int longest = 0;
            for (const QString& line : title.split(QLatin1Char('\n')))
                longest = std::max(longest, int(line.size()));
            db::Field* f = model_->fieldOf(i);
            const bool text = f && (f->dataType() == db::FieldType::String || f->dataType() == db::FieldType::Memo);
            chars = std::clamp(std::max(longest + 1, text ? 20 : 10), 4, 40);
        }
        // A date never shows cut off: the column holds the longest date its format gives.
        if (db::Field* f = model_->fieldOf(i); f && f->dataType() == db::FieldType::DateTime) {
            const QDateTime longest(QDate(2026, 12, 28), QTime(23, 59, 59));
            chars = std::max(chars, int(f->displayTextOf(longest).size()) + 1);
        }
        givenWidths_.push_back(pixelsForChars(chars));
        horizontalHeader()->resizeSection(i, givenWidths_.back());
        const bool stretch = columns[i].fieldName.compare(stretchField_, Qt::CaseInsensitive) == 0;
        horizontalHeader()->setSectionResizeMode(i, stretch ? QHeaderView::Stretch : QHeaderView::Interactive);
    }
    following_ = false;
    if (!layoutKey_.isEmpty())
        restoreLayout();
}

void DBGrid::setStretchColumn(const QString& fieldName)
{
    stretchField_ = fieldName;
    applyColumnWidths();
}

void DBGrid::fitColumnsToRoom()
{
    if (userSized_ || int(givenWidths_.size()) != model_->columnCount())
        return;
    // A hidden grid (a page not shown, a window not open yet) fits when it shows.
    if (!isVisible()) {
        fitDeferred_ = true;
        return;
    }
    fitDeferred_ = false;
    if (!measured_)
        measureContent();
    else if (rowChanged_)
        measureCurrentRow();
    rowChanged_ = false;
    applyFit();
}

void DBGrid::measureContent()
{
    ensurePolished();
    const int count = model_->columnCount();
    content_.resize(size_t(count));
    // The rows from the top of the view on (the last ones of the list when fewer are left).
    const int rows = model_->rowCount();
    const int last = std::min(rows, std::max(0, verticalHeader()->visualIndexAt(0)) + kFitRows);
    firstMeasured_ = std::max(0, last - kFitRows);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    for (int i = 0; i < count; ++i) {
        ColumnContent& c = content_[size_t(i)];
        c.title = horizontalHeader()->sectionSizeHint(i);
        c.rows.clear();
        if (horizontalHeader()->isSectionHidden(i))
            continue;
        for (int row = firstMeasured_; row < last; ++row)
            c.rows.push_back(cellWidth(model_->index(row, i), option));
    }
    measured_ = true;
}

void DBGrid::measureCurrentRow()
{
    const int row = model_->currentRow();
    if (row < firstMeasured_ || row >= firstMeasured_ + kFitRows)
        return;
    const size_t at = size_t(row - firstMeasured_);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    for (int i = 0; i < int(content_.size()) && i < model_->columnCount(); ++i) {
        ColumnContent& c = content_[size_t(i)];
        if (horizontalHeader()->isSectionHidden(i) || at > c.rows.size())
            continue;
        const int width = cellWidth(model_->index(row, i), option);
        if (at == c.rows.size())
            c.rows.push_back(width); // a row just added after those measured
        else
            c.rows[at] = width;
    }
}

int DBGrid::cellWidth(const QModelIndex& index, const QStyleOptionViewItem& option)
{
    ColumnContent& c = content_[size_t(index.column())];
    const QString text = index.data(Qt::DisplayRole).toString();
    const bool bold = model_->onCalcCellColors && index.data(Qt::FontRole).value<QFont>().bold();
    // A plain text's width is its characters' advances (kerning only narrows it) and the
    // cell's margins, measured once per column; anything else is laid out as the grid's
    // own size hint does it, once per text.
    if (c.margins >= 0 && !text.isEmpty())
        if (const std::optional<qreal> advances = textAdvances(text, bold))
            return c.margins + int(std::ceil(*advances)) + 1;
    const QString key = bold ? QChar(1) + text : text;
    if (const auto it = c.textWidths.constFind(key); it != c.textWidths.constEnd())
        return *it;
    if (c.textWidths.size() >= kRememberedTexts)
        c.textWidths.clear();
    const int width = itemDelegateForIndex(index)->sizeHint(option, index).width();
    c.textWidths.insert(key, width);
    if (c.margins < 0 && !text.isEmpty() && !bold && textAdvances(text, false))
        c.margins = std::max(0, width - int(std::ceil(QFontMetricsF(option.font).horizontalAdvance(text))));
    return width;
}

std::optional<qreal> DBGrid::textAdvances(const QString& text, bool bold)
{
    QHash<char16_t, qreal>& known = advances_[bold ? 1 : 0];
    qreal sum = 0;
    for (const QChar ch : text) {
        // Control characters, joined, combining or right-to-left scripts: laid out whole.
        if (ch.unicode() < 0x20 || ch.unicode() >= 0x0590 || ch.isSurrogate() || ch.isMark())
            return std::nullopt;
        auto it = known.constFind(ch.unicode());
        if (it == known.constEnd()) {
            QFont f = font();
            f.setBold(bold);
            it = known.insert(ch.unicode(), QFontMetricsF(f).horizontalAdvance(ch));
        }
        sum += *it;
    }
    return sum;
}

void DBGrid::applyFit()
{
    QHeaderView* header = horizontalHeader();
    const int count = model_->columnCount();
    std::vector<ColumnRoom> rooms(static_cast<size_t>(count));
    const int padding = 10;
    const int grid = showGrid() ? 1 : 0;
    for (int i = 0; i < count && i < int(content_.size()); ++i) {
        if (header->isSectionHidden(i))
            continue;
        const ColumnContent& c = content_[size_t(i)];
        const QString footer = showFooter_ ? footer_->texts.value(model_->columns().at(i).fieldName.toLower()) : QString();
        const int rows = c.rows.empty() ? 0 : *std::max_element(c.rows.begin(), c.rows.end()) + grid;
        const int content = std::max({c.title, rows, footer.isEmpty() ? 0 : fontMetrics().horizontalAdvance(footer) + padding});
        // The stretch column gives way first: it asks no more than its content.
        const bool stretch = header->sectionResizeMode(i) == QHeaderView::Stretch;
        rooms[size_t(i)] = {stretch ? std::min(givenWidths_[size_t(i)], content) : givenWidths_[size_t(i)], content};
    }
    const std::vector<int> widths = FitColumnWidths(rooms, viewport()->width());
    // A stretch column keeps its mode: it takes what the others leave.
    following_ = true;
    for (int i = 0; i < count; ++i)
        if (!header->isSectionHidden(i) && header->sectionResizeMode(i) == QHeaderView::Interactive)
            header->resizeSection(i, widths[size_t(i)]);
    following_ = false;
}

bool DBGrid::followsTheGrid(int logical) const
{
    const QHeaderView* header = horizontalHeader();
    if (header->sectionResizeMode(logical) == QHeaderView::Stretch)
        return true;
    return header->stretchLastSection() && header->visualIndex(logical) == header->count() - 1;
}

void DBGrid::resizeEvent(QResizeEvent* e)
{
    QTableView::resizeEvent(e);
    // Only the width gives the columns room: a scroll bar coming or going under them (as a
    // move along the rows lays the grid out again) leaves the fit as it is.
    if (e->size().width() != e->oldSize().width())
        fitColumnsToRoom();
}

void DBGrid::setShowFooter(bool on)
{
    showFooter_ = on;
    footer_->setVisible(on);
    updateGeometries();
    updateFooter();
}

void DBGrid::setColumnFooter(const QString& fieldName, const QString& text)
{
    footer_->texts[fieldName.toLower()] = text;
    fitTimer_.start(); // a longer total may need a wider column
    if (GridColumn* c = column(fieldName))
        c->footer = text;
    footer_->update();
}

QString DBGrid::columnFooter(const QString& fieldName) const { return footer_->texts.value(fieldName.toLower()); }

void DBGrid::updateFooter()
{
    if (showFooter_ && onUpdateFooter)
        RunGuarded(onUpdateFooter);
    footer_->update();
}

void DBGrid::updateGeometries()
{
    const int footerHeight = showFooter_ ? fontMetrics().height() + 8 : 0;
    setViewportMargins(verticalHeader()->isVisible() ? verticalHeader()->width() : 0,
                       horizontalHeader()->isVisible() ? horizontalHeader()->height() : 0, 0, footerHeight);
    QTableView::updateGeometries();
    if (showFooter_) {
        const QRect vp = viewport()->geometry();
        footer_->setGeometry(vp.left() - (verticalHeader()->isVisible() ? verticalHeader()->width() : 0),
                             vp.bottom() + 1, vp.width() + (verticalHeader()->isVisible() ? verticalHeader()->width() : 0),
                             footerHeight);
    }
}

void DBGrid::clickTitle(const QString& fieldName)
{
    if (onTitleButtonClick)
        RunGuarded([&] { onTitleButtonClick(fieldName); });
}

void DBGrid::pressEnter()
{
    QChar key = QLatin1Char('\r');
    if (onKeyPress && !RunGuarded([&] { onKeyPress(key); }))
        return;
    if (key.isNull() || !postOnEnter)
        return;
    db::DataSet* ds = dataSet();
    if (ds && (ds->state() == db::DataSetState::Edit || ds->state() == db::DataSetState::Insert))
        RunGuarded([&] { ds->post(); });
}

void DBGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    QTableView::closeEditor(editor, hint);
    // Enter in a cell editor: the value went into the field; now Enter acts on the row.
    if (hint == QAbstractItemDelegate::SubmitModelCache)
        pressEnter();
}

void DBGrid::keyPressEvent(QKeyEvent* e)
{
    if (IsCtrlTab(*e)) { // out of a grid whose Tab steps through cells
        leaveByKeyboard(e->key() == Qt::Key_Tab && !(e->modifiers() & Qt::ShiftModifier));
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // From an open cell editor, Enter acts once its value is in the field (closeEditor).
        if (state() != QAbstractItemView::EditingState)
            pressEnter();
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        db::DataSet* ds = dataSet();
        if (ds && (ds->state() == db::DataSetState::Edit || ds->state() == db::DataSetState::Insert)) {
            RunGuarded([&] { ds->cancel(); });
            e->accept();
            return;
        }
        e->ignore(); // the window may close on Escape
        return;
    }
    if (e->key() == Qt::Key_Space && !model_->readOnly() && !rowSelect_) {
        const QModelIndex i = currentIndex();
        if (i.isValid() && model_->columns().at(i.column()).kind == ColumnKind::CheckBox) {
            model_->toggleCheck(i.row(), i.column());
            e->accept();
            return;
        }
    }
    const bool printable = !e->text().isEmpty() && e->text().at(0).isPrint() &&
                           !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (printable && onKeyPress) {
        QChar key = e->text().at(0);
        RunGuarded([&] { onKeyPress(key); });
        if (key.isNull())
            return;
    }
    // A key typed right after a click on the current cell goes into that cell: the view
    // would otherwise still be waiting to tell the click from a double click, refuse to
    // open the editor and search the column for the key instead, moving to another row.
    const QModelIndex i = currentIndex();
    if (printable && state() != QAbstractItemView::EditingState && i.isValid() &&
        editTriggers() != QAbstractItemView::NoEditTriggers && (model_->flags(i) & Qt::ItemIsEditable) &&
        edit(i, QAbstractItemView::DoubleClicked, nullptr)) {
        if (QWidget* editor = OpenEditor(*this))
            QCoreApplication::sendEvent(editor->focusProxy() ? editor->focusProxy() : editor, e);
        return;
    }
    QTableView::keyPressEvent(e);
}

void DBGrid::mouseDoubleClickEvent(QMouseEvent* e)
{
    const QModelIndex i = indexAt(e->position().toPoint());
    QTableView::mouseDoubleClickEvent(e);
    if (i.isValid() && state() != QAbstractItemView::EditingState && onDblClick)
        RunGuarded(onDblClick);
}

void DBGrid::doubleClickRow(int row)
{
    if (selectRow(row) && onDblClick)
        RunGuarded(onDblClick);
}

bool DBGrid::openContextMenu(const QPoint& pos, bool exec)
{
    const QModelIndex i = indexAt(pos);
    if (i.isValid())
        selectRow(i.row());
    if (!popup_)
        return false;
    if (exec)
        popup_->popup(viewport()->mapToGlobal(pos));
    return true;
}

QString DBGrid::cellText(int row, const QString& fieldName) const
{
    return model_->cellText(row, model_->columnOf(fieldName));
}

void DBGrid::setLayoutStorage(const QString& key)
{
    layoutKey_ = key;
    restoreLayout();
}

QString DBGrid::layoutText() const
{
    // "Field=width" in the order the user sees them.
    QStringList parts;
    QHeaderView* header = horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        parts << QStringLiteral("%1=%2").arg(model_->columns().at(logical).fieldName).arg(header->sectionSize(logical));
    }
    return parts.join(QLatin1Char(';'));
}

void DBGrid::applyLayout(const QString& text)
{
    following_ = true;
    QHeaderView* header = horizontalHeader();
    int visual = 0;
    for (const QString& part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString field = part.section(QLatin1Char('='), 0, 0);
        const int width = part.section(QLatin1Char('='), 1).toInt();
        const int logical = model_->columnOf(field);
        if (logical < 0)
            continue; // a column the grid no longer has
        header->moveSection(header->visualIndex(logical), visual++);
        if (width > 0)
            header->resizeSection(logical, width);
    }
    following_ = false;
    footer_->update();
}

void DBGrid::saveLayout() const
{
    if (layoutKey_.isEmpty() || objectName().isEmpty() || model_->columnCount() == 0)
        return;
    RunGuarded([&] { sys::Settings().writeString(layoutKey_, objectName(), layoutText()); });
}

void DBGrid::restoreLayout()
{
    if (layoutKey_.isEmpty() || objectName().isEmpty())
        return;
    if (const auto text = sys::Settings().readString(layoutKey_, objectName())) {
        applyLayout(*text);
        userSized_ = true; // the user's own layout holds, the columns no longer fit
    }
}

bool DBGrid::exportToSylk(const QString& fileName, SylkOptions options)
{
    if (options.header && options.headerText.isEmpty())
        options.headerText = QFileInfo(fileName).completeBaseName();
    if (!options.fitWidths && options.widths.isEmpty()) {
        const int charWidth = std::max(1, fontMetrics().horizontalAdvance(QLatin1Char('0')));
        for (int i = 0; i < model_->columnCount(); ++i)
            options.widths << std::max(1, (horizontalHeader()->sectionSize(i) - 10) / charWidth);
    }
    model_->fetchAll(); // the file holds every row, not only those shown so far
    QString error;
    if (!WriteSylkFile(fileName, *model_, options, &error)) {
        sys::Dialogs().error(error);
        return false;
    }
    const sys::ShellResult opened = sys::Shell().openDocument(QFileInfo(fileName).absoluteFilePath());
    if (!opened) {
        sys::Dialogs().error(opened.message);
        return false;
    }
    return true;
}

} // namespace widgets
