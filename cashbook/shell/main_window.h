#pragma once
// TfrmRC, the cash book's main window: the current sheet laid out like the paper form
// (opening balance, operations, totals), moving between sheets, editing operations,
// recalculating a sheet, re-chaining the sheets after it, printing the daily sheet and
// listing a month. Closing it ends the program.
//
// The cash-sheet dialogs plug into it by action name (ActionNames below); an entry
// whose dialog is not installed stays disabled.
#include <QHash>
#include <QMainWindow>
#include <functional>

class QAction;
class QLabel;
class QPushButton;
class QToolButton;

namespace widgets {
class DataSource;
class DBEdit;
class DBDateTimePicker;
class DBGrid;
class DBNavigator;
class StatusBar;
} // namespace widgets

namespace cashbook {

class Tdm;
class SheetPrinting;

// The entries that open the cash-sheet dialogs.
namespace action {
inline constexpr char NewSheet[] = "FisaNoua";          // menu "Fisa Noua", toolbar "Adauga fisa noua"
inline constexpr char AddOperation[] = "AdaugaOperatie"; // "+" of the operation navigator
inline constexpr char OpeningBalance[] = "SoldFisa";    // "Sold fisa curenta"
inline constexpr char SheetList[] = "NomenclatorFise";  // "Nomenclator Fise"
inline constexpr char SheetCode[] = "CodFisa";          // "Cod Fisa"
inline constexpr char Period[] = "Perioada";            // "Perioada"
} // namespace action

class TfrmRC : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmRC(QWidget* parent = nullptr);
    ~TfrmRC() override;

    // Binds the controls to the data module and runs the window's creation: the latest
    // sheet becomes current, the sheet controls and the status panels are set.
    void setDataModule(Tdm& dm, SheetPrinting& printing);

    // A cash-sheet dialog's entry (see `action`): enabled from now on.
    void installAction(const QString& name, std::function<void()> handler);
    QAction* action(const QString& name) const { return actions_.value(name); }
    QAction* menuAction(const QString& path) const; // "Listare/Luna/Febr"

    // "Recalculeaza fisa", "Reindexare", and the status panel of the sheet count.
    void RecalculateSheet();
    void Reindex();

    widgets::DBGrid* wwDBGrid1 = nullptr;
    widgets::DBNavigator* wwDBNavigator1 = nullptr; // the operations
    widgets::DBNavigator* wwDBNavigator2 = nullptr; // "Parcurgere fise"
    widgets::DBNavigator* wwDBNavigator3 = nullptr; // sheet toolbar
    QPushButton* Button3 = nullptr;                 // "Reindexare"
    widgets::DBDateTimePicker* sheetDate = nullptr;
    widgets::DBEdit* edNrpoz = nullptr;
    widgets::DBEdit* edSold = nullptr;
    widgets::DBEdit* edIncasari = nullptr;
    widgets::DBEdit* edPlati = nullptr;
    widgets::DBEdit* edTotal = nullptr;
    widgets::StatusBar* StatusBar1 = nullptr;

private:
    QWidget* buildSheet();
    QWidget* buildSheetBar();
    void buildMainMenu();
    QAction* addEntry(QMenu* menu, const QString& caption, std::function<void()> handler);
    void runEntry(const QString& name);
    void exitProgram();

    Tdm* dm_ = nullptr;
    SheetPrinting* printing_ = nullptr;
    widgets::DataSource* dsOper_ = nullptr;
    widgets::DataSource* dsFise_ = nullptr;
    QHash<QString, QAction*> actions_;
    QHash<QString, std::function<void()>> handlers_;
    QHash<QString, QToolButton*> entryButtons_; // the toolbar's buttons of the same entries
};

} // namespace cashbook
