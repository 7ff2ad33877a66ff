#pragma once
// TfrmMain: the incoming-invoices program's whole working surface. Page "FURNIZORI": the
// suppliers with their search, and below them the current supplier's invoices with the
// current invoice's payments, the invoice categories and the totals per category; page
// "DETALII": the current supplier's fields. Every list is a grid on a dataset of the data
// module, whose events keep invoices, payments, status panels and footer in step.
//
// The program starts in reading mode ("Citire"): the three main grids are read-only and
// their navigators disabled until "Modificare" is ticked. The window hosts the payment
// deletion and the supplier deletion; the entries that open the invoice, payment, supplier
// and report windows run plugged actions by their handler names (a window not built yet
// tells the user so). Closing it ends the program.
#include "platform/widgets/plugged_actions.h"
#include "platform/widgets/title_sort.h"

#include <QDate>
#include <QMainWindow>
#include <QMap>
#include <functional>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;

namespace widgets {
class DataSource;
class DBGrid;
class DBNavigator;
class IncrementalSearch;
class MonthCalendar;
class PageControl;
class RadioGroup;
class RecordViewPanel;
class StatusBar;
} // namespace widgets

namespace incoming {

class Tdm;

class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

    // Links the lists to the data module's datasets. `programFolder` holds "Rapoarte".
    void setDataModule(Tdm& dm, const QString& programFolder);
    Tdm* dataModule() const { return dm_; }

    // Plug-in points, by handler name ("AdvToolButton2Click").
    widgets::PluggedActions& actions() { return actions_; }
    void runAction(const QString& handler);
    static QString NotAvailableText();

    // The designer on a template of the program folder ("Rapoarte\FURNIZORI\furnizori.prt");
    // tests replace it.
    std::function<void(const QString& path)> design;
    // Today (tests set a fixed day).
    std::function<QDate()> today = [] { return QDate::currentDate(); };

    // Handlers.
    void FormActivate();
    void CheckBox1Click();
    void Stergeclient1Click();
    void Bifeazaaceastafacturacaachitata1Click();
    void wwDBNavigator14ButtonClick();
    void wwDBGrid3TitleButtonClick(const QString& fieldName);
    void wwDBGrid5TitleButtonClick(const QString& fieldName);
    void dt1Change();
    void EditTemplate(const QString& relativePath);
    void Despre1Click();
    void Iesire1Click();

    // Whether the window is in reading mode ("Citire").
    bool readingMode() const;

    // The sort state shared by the suppliers and invoices grids.
    widgets::TitleSort sort;

    // Controls (designer names).
    QLabel* Label1 = nullptr;
    widgets::IncrementalSearch* wwIncrementalSearch1 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QPushButton* btSold = nullptr;
    widgets::PageControl* AdvPageControl1 = nullptr; // "FURNIZORI", "DETALII"
    widgets::DBGrid* wwDBGrid3 = nullptr;            // suppliers
    widgets::DBNavigator* wwDBNavigator1 = nullptr;
    widgets::PageControl* PageControl1 = nullptr; // invoices and payments, categories, totals
    widgets::DBGrid* wwDBGrid15 = nullptr;        // invoices
    widgets::DBNavigator* wwDBNavigator5 = nullptr;
    QLabel* Label8 = nullptr;
    widgets::DBGrid* wwDBGrid16 = nullptr; // payments
    widgets::DBNavigator* wwDBNavigator3 = nullptr;
    widgets::DBGrid* wwDBGrid1 = nullptr; // categories
    widgets::DBNavigator* wwDBNavigator4 = nullptr;
    widgets::DBGrid* wwDBGrid2 = nullptr; // totals per category
    widgets::MonthCalendar* dt1 = nullptr;
    widgets::MonthCalendar* dt2 = nullptr;
    widgets::RadioGroup* cbAchitate = nullptr;
    widgets::RecordViewPanel* wwRecordViewPanel1 = nullptr;
    widgets::DBNavigator* wwDBNavigator2 = nullptr;
    widgets::StatusBar* StatusBar1 = nullptr;
    QMenu* PopupMenu1 = nullptr; // suppliers grid
    QMenu* PopupMenu2 = nullptr; // invoices grid
    QMenu* PopupMenu3 = nullptr; // payments grid

    // Every menu entry by its path of captions joined by " > " ("Program > Iesire"), and
    // the tool buttons by name.
    QAction* menuAction(const QString& path) const { return menuEntries_.value(path); }
    QStringList menuPaths() const { return menuEntries_.keys(); }
    QToolButton* toolbarButton(const QString& name) const { return toolButtons_.value(name); }

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void buildToolbar();
    QWidget* buildSuppliers();
    QWidget* buildInvoicesAndPayments();
    QWidget* buildCategories();
    QWidget* buildTotals();
    QWidget* buildDetails();
    void buildMainMenu();
    void buildPopupMenus();
    QAction* addEntry(QMenu* menu, const QString& path, const QString& caption, std::function<void()> onClick);
    QToolButton* addToolButton(const QString& name, const QString& caption, const QString& hint,
                               std::function<void()> onClick);
    std::function<void()> plug(const char* handler);
    void showCategoryNames();
    void closeSettingsConnection();
    widgets::DataSource* source(const QString& name);

    Tdm* dm_ = nullptr;
    QString programFolder_;
    bool emptyListTold_ = false; // "no supplier" was said while the list stayed empty
    widgets::PluggedActions actions_;
    QMap<QString, QAction*> menuEntries_;
    QMap<QString, QToolButton*> toolButtons_;
    QMap<QString, widgets::DataSource*> sources_;
};

} // namespace incoming
