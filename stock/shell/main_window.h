#pragma once
// TfrmStocuri: the stock program's main window. The warehouses and the products of the
// current warehouse on the left, the current product's stock card on the right, the
// working date with the month's totals in the toolbar, the main menu and the stock card's
// popup menu. Every list is a grid on a dataset of the data module, so the data module's
// events keep the products, the card and its footers in step with the current warehouse
// and product. Closing it ends the program.
//
// Controls carry their designer names as objectName, which is how the data module
// reaches them through the WindowsPort. Actions that belong to other windows (receipts,
// goods out, reports, nomenclatures, the stock layers) are plugged in by name with
// setAction(); until then they tell the user that the function is not available.
#include "platform/widgets/plugged_actions.h"
#include "platform/widgets/title_sort.h"
#include "stock/products/product_type_ahead.h"

#include <QDateTime>
#include <QMainWindow>
#include <QMap>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;

namespace widgets {
class DataSource;
class DateTimePicker;
class DBGrid;
class DBNavigator;
class IncrementalSearch;
} // namespace widgets

namespace stock {

class Tdm;

class TfrmStocuri : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmStocuri(QWidget* parent = nullptr);
    ~TfrmStocuri() override;

    // Links the lists to the data module's datasets (without opening any of them) and
    // shows the month totals of the working date.
    void setDataModule(Tdm& dm);
    Tdm* dataModule() const { return dm_; }

    // Plug-in points: `handler` is the event handler's name ("ToolButton6Click").
    void setAction(const QString& handler, std::function<void()> action);
    // The handlers of entries that nothing is plugged into yet.
    QStringList unpluggedHandlers() const;
    void runAction(const QString& handler);
    static QString NotAvailableText();
    // The clock (tests set a fixed one).
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

    // Handlers.
    void datacalChange();
    void wwDBGrid2TitleButtonClick(const QString& fieldName);
    void wwDBGrid2KeyPress(QChar key);
    void Modifica1Click();
    void Aratastocactual1Click();
    void wwDBNavigator1CancelClick();
    void Button2Click(); // "Sterge baza!"
    void Despre1Click();
    void Iesire1Click();

    // State of the window.
    widgets::TitleSort productSort; // the product list's own direction
    const ProductTypeAhead* typeAhead() const { return typeAhead_.get(); }

    // Controls (designer names).
    widgets::IncrementalSearch* wwIncrementalSearch2 = nullptr; // warehouses
    widgets::DBGrid* wwDBGrid1 = nullptr;                       // "Magazii"
    widgets::IncrementalSearch* wwIncrementalSearch1 = nullptr; // products
    widgets::DBGrid* wwDBGrid2 = nullptr;                       // products
    widgets::DBGrid* wwDBGrid3 = nullptr;                       // stock card
    widgets::DBNavigator* wwDBNavigator1 = nullptr;             // stock card edits
    widgets::DateTimePicker* datacal = nullptr;                 // working date
    QLabel* Label2 = nullptr;                                   // month totals
    QPushButton* Button2 = nullptr;                             // hidden "X"
    QMenu* PopupMenu2 = nullptr;                                // stock card popup
    // Every menu entry by its path of captions joined by " > " ("Program > Iesire"), and
    // the toolbar's buttons by name.
    QAction* menuAction(const QString& path) const { return menuEntries_.value(path); }
    QStringList menuPaths() const { return menuEntries_.keys(); }
    QToolButton* toolbarButton(const QString& name) const { return toolButtons_.value(name); }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void buildToolbar();
    QWidget* buildLists();
    QWidget* buildStockCard();
    void buildMainMenu();
    void buildPopupMenu();
    QAction* addEntry(QMenu* menu, const QString& path, const QString& caption, std::function<void()> onClick);
    QToolButton* addToolButton(const QString& name, const QString& caption, const QString& hint,
                               std::function<void()> onClick);
    std::function<void()> plug(const char* handler);
    void setCardEditing(bool editing);
    widgets::DataSource* source(const QString& name);

    Tdm* dm_ = nullptr;
    std::unique_ptr<ProductTypeAhead> typeAhead_;
    widgets::PluggedActions actions_;
    QStringList entryHandlers_; // every handler an entry runs, in the order of the entries
    QMap<QString, QAction*> menuEntries_;
    QMap<QString, QToolButton*> toolButtons_;
    QMap<QString, widgets::DataSource*> sources_;
};

} // namespace stock
