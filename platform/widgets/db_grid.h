#pragma once
// Data-aware grid: a table view over a DataSource that follows the dataset's cursor,
// edits cells of the current row, and offers what the windows hook into: title clicks
// (the window sorts), key presses (Enter posts), double clicks, a context menu, cell
// colours, footers, and a per-user column layout.
#include "platform/widgets/grid_model.h"
#include "platform/widgets/sylk_writer.h"

#include <QHash>
#include <QPointer>
#include <QTableView>
#include <QTimer>
#include <functional>
#include <optional>

#include <QMenu>

namespace widgets {

class GridFooter;

class DBGrid : public QTableView {
    Q_OBJECT
public:
    explicit DBGrid(QWidget* parent = nullptr);
    ~DBGrid() override;

    void setDataSource(DataSource* source);
    DataSource* dataSource() const { return model_->dataSource(); }
    db::DataSet* dataSet() const { return model_->dataSet(); }
    GridModel& gridModel() const { return *model_; }

    // Columns: each as its own struct, or as "Field<TAB>width<TAB>title" lines.
    GridColumn& addColumn(const QString& fieldName, const QString& title = {}, int width = 0);
    void setColumns(const QList<GridColumn>& columns);
    void setSelected(const QStringList& lines);
    GridColumn* column(const QString& fieldName);
    int columnIndex(const QString& fieldName) const { return model_->columnOf(fieldName); }
    QStringList fieldNames() const;
    // Re-reads what the grid shows.
    void refresh();

    // Read-only: no cell editing. Row select: the whole row is highlighted.
    void setReadOnly(bool ro);
    bool isReadOnly() const { return model_->readOnly(); }
    // Tab moves to the next control from a read-only or row-select grid; in an editable
    // grid it steps through the cells and Ctrl+Tab (Ctrl+Shift+Tab) leaves.
    void setRowSelect(bool on);
    bool rowSelect() const { return rowSelect_; }
    // The focus to the next (or previous) control of the window.
    void leaveByKeyboard(bool forward);
    // Whether Enter posts the dataset while it is being edited (after onKeyPress).
    bool postOnEnter = true;
    void setAlternatingRowColor(const QColor& color);

    // Footers under columns, set by code (usually from onUpdateFooter).
    void setShowFooter(bool on);
    // The column of `fieldName` takes the width the others leave (and gives way first on a
    // narrow window), so that the columns after it stay in sight.
    void setStretchColumn(const QString& fieldName);
    // Without a kept per-user layout the columns fit the grid's width: those wider than
    // their content give up room when the others would not be in sight, those cut widen
    // when there is room (a stretch column takes what the others leave); a column the
    // user resized by hand stops this.
    void fitColumnsToRoom();
    bool showFooter() const { return showFooter_; }
    void setColumnFooter(const QString& fieldName, const QString& text);
    QString columnFooter(const QString& fieldName) const;

    void setPopupMenu(QMenu* menu) { popup_ = menu; }
    QMenu* popupMenu() const { return popup_; }

    // Handlers of the window.
    std::function<void(const QString& fieldName)> onTitleButtonClick;
    std::function<void(QChar& key)> onKeyPress; // '\r' for Enter; set key to 0 to swallow it
    std::function<void()> onDblClick;
    std::function<void()> onUpdateFooter;       // when rows or values change
    void setCalcCellColors(std::function<void(db::Field* field, int row, bool selected, CellStyle& style)> handler);

    // What a user's click or key does, for code and tests.
    void clickTitle(const QString& fieldName);
    void pressEnter();
    void doubleClickRow(int row);
    bool selectRow(int row); // makes the row current (the dataset scrolls)
    // Opens the context menu for the row at `pos` (viewport coordinates); false without a menu.
    bool openContextMenu(const QPoint& pos, bool exec = true);

    // Text of a cell as shown, by row and field.
    QString cellText(int row, const QString& fieldName) const;

    // Column layout (order and widths) kept for the current user under `key`
    // ("reg\belmisk"), value named after the grid's objectName.
    void setLayoutStorage(const QString& key);
    QString layoutText() const;
    void applyLayout(const QString& text);
    void saveLayout() const;
    void restoreLayout();

    // Writes the grid's rows to a SYLK file (replacing it), then opens it with the shell.
    // An unwritable file gives the error box and nothing is opened. Returns success.
    bool exportToSylk(const QString& fileName, SylkOptions options);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void updateGeometries() override;
    void resizeEvent(QResizeEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    void followDataSet(int row);
    void applyColumnWidths();
    void updateEditTriggers();
    void updateTabKeys();
    void updateFooter();
    int pixelsForChars(int chars) const;
    bool followsTheGrid(int logical) const; // a stretch column, or a stretched last one
    QString columnSignature() const;
    // What the columns' content measures, for the fitting: the rows around the top are
    // measured after a re-read, the current row alone after it changed; a text once
    // measured in a column is remembered, so that only new texts are laid out.
    void measureContent();
    void measureCurrentRow();
    int cellWidth(const QModelIndex& index, const QStyleOptionViewItem& option);
    std::optional<qreal> textAdvances(const QString& text, bool bold); // nothing for a text to lay out whole
    void applyFit();
    struct ColumnContent {
        int title = 0;                  // the title's width
        std::vector<int> rows;          // the width of each row measured, from firstMeasured_ on
        QHash<QString, int> textWidths; // a cell's width by its text (a bold one marked)
        int margins = -1;               // what a cell adds to its text's width (-1: not known yet)
    };
    QHash<char16_t, qreal> advances_[2]; // each character's advance, in the grid's font and in bold
    std::vector<ColumnContent> content_;
    int firstMeasured_ = 0;
    bool measured_ = false;   // content_ holds the rows shown now
    bool rowChanged_ = false; // the current row changed since it was measured
    bool fitDeferred_ = false; // a fit asked while the grid was hidden
    GridModel* model_;
    GridFooter* footer_;
    QPointer<QMenu> popup_;
    bool rowSelect_ = false;
    QString stretchField_;
    bool showFooter_ = false;
    bool following_ = false;
    bool explicitColumns_ = false;
    QString layoutKey_;
    QString keptLayout_;
    QTimer layoutTimer_;
    QString appliedSignature_;
    std::vector<int> givenWidths_; // the configured width of each column, in pixels
    bool userSized_ = false;       // the user resized a column by hand
    QTimer fitTimer_;              // fits the columns once new rows or footers show
};

} // namespace widgets
