#pragma once
// TfrmMain: the invoicing program's working window. The client list on top, the
// documents of the current client below, a toolbar with the client search and the
// working date, a status bar, the main menu and the lists' context menus. Every list is
// a grid on a dataset of the data module, so the data module's events keep the
// documents, the status bar and the document buttons in step with the current client.
//
// Controls carry their designer names as objectName, which is how the data module
// reaches them through the WindowsPort (see data/widget_windows.h).
//
// Actions that belong to other windows (new client, quick filter, invoices, receipts,
// reports, template designers...) are plugged in by name with setAction(); until a
// window is plugged in its controls tell the user that the function is not available.
#include "platform/widgets/plugged_actions.h"
#include "platform/widgets/title_sort.h"

#include <QDateTime>
#include <QMainWindow>
#include <QMap>
#include <functional>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QSplitter;

namespace db {
class DataSet;
}

namespace widgets {
class DataSource;
class DBComboBox;
class DBEdit;
class DBGrid;
class DBNavigator;
class DBRichEdit;
class DateTimePicker;
class MonthCalendar;
class PageControl;
class RecordViewPanel;
class StatusBar;
} // namespace widgets

namespace invoicing {

class Tdm;

// The engines of the report templates opened by "Editare sabloane".
enum class TemplateEngine { Graphic, TextMode, FastReport1, FastReport3 };

class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    // Creation: builds the window and sets the program's separators; touches no dataset
    // (the data module does not exist yet).
    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

    // Links the lists to the data module's datasets (without opening any of them).
    void setDataModule(Tdm& dm);
    Tdm* dataModule() const { return dm_; }

    // ---- Plug-in points for the windows of other parts of the program ----------------
    // `handler` is the event handler's name ("Adaugaclient1Click", "BitBtn8Click", ...).
    void setAction(const QString& handler, std::function<void()> action);
    bool hasAction(const QString& handler) const { return actions_.has(handler); }
    void runAction(const QString& handler);
    // The template designers: the template name is relative to the program folder.
    std::function<void(const QString& templateName, TemplateEngine engine)> editTemplate;
    // The clock (tests set a fixed one).
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    // The text shown by a control whose window is not available yet.
    static QString NotAvailableText();
    // The page "Avize de insotire" with the delivery note `id` just made selected; its
    // lists show from now on, whatever the free-invoice setting.
    void showNewDeliveryNote(const QVariant& id);

    // ---- Private state of the window ------------------------------------------------
    widgets::TitleSort sorting;               // SortFieldName, SortAscending
    bool NewClientCancelled = false; // set by the new-client dialog
    bool InvoiceListForClient = false;

    // ---- Handlers ---------------------------------------------------------------------
    void FormActivate();
    void FormShow();
    void Iesire1Click();
    void Nomenclatoare1Click();
    void Despre1Click();
    void edSearchKeyPress(QChar key);
    void BitBtn5Click();
    void BitBtn6Click();
    void Filtrare1Click();
    void Cautare1Click();
    void Detalii1Click();
    void Detalii2Click();
    void asads1Click();
    void otalzi1Click();
    void TitleButtonClick(widgets::DBGrid& grid, const QString& fieldName);
    void Modifica1Click();
    void abeledoarinCitireFals1Click();
    void abeledoarincitire1Click();
    void wwDBNavigator3ButtonClick(); // "Modifica"
    void wwDBGrid3DblClick();
    void wwDBGrid3UpdateFooter();
    void wwDBGrid4UpdateFooter();
    void AdvPageControl1Change();
    void AdvPageControl2Change();
    void wwCalendarClick();
    void wwDBGrid16DblClick();
    void Button1Click(); // "Contract nou"
    void BitBtn4Click(); // hidden "Sold"

    // The five lists that the read-only switches and the activation act on.
    QList<widgets::DBGrid*> switchedLists() const;

    // ---- Controls (designer names) ----------------------------------------------------
    // Toolbar.
    QLineEdit* edSearch = nullptr;
    QPushButton* BitBtn5 = nullptr;  // "Filtrare clienti"
    QPushButton* BitBtn6 = nullptr;  // "Anulare  filt."
    QPushButton* BitBtn1 = nullptr;  // "&Client Nou"
    QPushButton* BitBtn9 = nullptr;  // "Chi&tanta Noua"
    QPushButton* Button1 = nullptr;  // "Contract nou"
    widgets::DateTimePicker* calendar = nullptr; // working date
    QPushButton* BitBtn8 = nullptr;  // hidden "&Factura noua"
    QPushButton* BitBtn11 = nullptr; // hidden "&Aviz nou"
    QPushButton* BitBtn13 = nullptr; // hidden "Comanda noua"
    QPushButton* BitBtn2 = nullptr;  // hidden "Previzualizare"
    QPushButton* BitBtn4 = nullptr;  // hidden "Sold"

    // Client pages.
    widgets::PageControl* AdvPageControl2 = nullptr;
    widgets::DBGrid* wwDBGrid3 = nullptr;             // clients
    widgets::RecordViewPanel* clientDetails = nullptr; // "Detalii clienti"
    widgets::DBRichEdit* Intelegeri = nullptr;
    widgets::DBEdit* edCorespondenta = nullptr;
    widgets::DBEdit* edInstalare = nullptr;
    widgets::DBNavigator* commentsNavigator = nullptr;
    widgets::MonthCalendar* wwCalendar = nullptr;
    widgets::DBGrid* wwDBGrid15 = nullptr; // clients of the calendar's day
    widgets::DBGrid* wwDBGrid16 = nullptr; // contracts ending in the calendar's month
    widgets::DBEdit* edZiluna = nullptr;
    widgets::DBComboBox* cbDiverse = nullptr;
    QPushButton* BitBtn10 = nullptr; // "Print"

    // Document pages.
    widgets::PageControl* AdvPageControl1 = nullptr;
    widgets::DBGrid* wwDBGrid1 = nullptr; // invoices
    widgets::DBGrid* wwDBGrid4 = nullptr; // invoice lines
    widgets::DBNavigator* wwDBNavigator3 = nullptr;
    widgets::DBNavigator* wwDBNavigator2 = nullptr;
    QLineEdit* Edit1 = nullptr; // hidden value total
    QLineEdit* Edit2 = nullptr; // hidden VAT total
    QLineEdit* edit3 = nullptr; // total to pay
    widgets::DBGrid* wwDBGrid6 = nullptr; // receipts
    widgets::DBGrid* wwDBGrid7 = nullptr; // invoice numbers and totals
    widgets::DBNavigator* wwDBNavigator6 = nullptr;
    widgets::DBGrid* wwDBGrid13 = nullptr; // contracts
    widgets::DBGrid* wwDBGrid10 = nullptr; // contract services
    widgets::DBGrid* wwDBGrid14 = nullptr; // free months
    widgets::DBNavigator* wwDBNavigator13 = nullptr;
    widgets::DBNavigator* wwDBNavigator10 = nullptr;
    widgets::DBNavigator* wwDBNavigator14 = nullptr;
    QGroupBox* rgTipEmitere = nullptr;
    QRadioButton* rbProforma = nullptr;
    QRadioButton* rbFactura = nullptr;
    QPushButton* Button4 = nullptr; // hidden
    widgets::DBGrid* wwDBGrid8 = nullptr; // guarantees
    widgets::DBGrid* wwDBGrid9 = nullptr; // guarantee products
    widgets::DBNavigator* wwDBNavigator7 = nullptr;
    widgets::DBNavigator* wwDBNavigator8 = nullptr;
    widgets::DBGrid* wwDBGrid11 = nullptr; // orders
    widgets::DBGrid* wwDBGrid12 = nullptr; // order lines
    widgets::DBNavigator* wwDBNavigator11 = nullptr;
    widgets::DBNavigator* wwDBNavigator12 = nullptr;
    widgets::DBGrid* wwDBGrid2 = nullptr; // delivery notes
    widgets::DBGrid* wwDBGrid5 = nullptr; // delivery-note lines
    widgets::DBNavigator* wwDBNavigator4 = nullptr;
    widgets::DBNavigator* wwDBNavigator5 = nullptr;

    widgets::StatusBar* StatusBar1 = nullptr;

    // Menus.
    QMenu* PopupMenu1 = nullptr; // clients
    QMenu* PopupMenu2 = nullptr; // invoices
    QMenu* PopupMenu5 = nullptr; // invoice lines
    QMenu* PopupMenu6 = nullptr; // orders
    QAction* Modifica1 = nullptr;              // clients: "Vreau sa modific in tabel-On"
    QAction* abeledoarincitire1 = nullptr;     // invoices: "Vreau sa modific in tabel - On"
    QAction* abeledoarinCitireFals1 = nullptr; // lines: "Vreau sa modific in tabel - On"
    // Every menu entry by its path of captions joined by " > " ("Program > Iesire").
    QAction* menuAction(const QString& path) const { return menuEntries_.value(path); }
    QStringList menuPaths() const { return menuEntries_.keys(); }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // Building (one file each: clients, documents, menus).
    void buildToolbar();
    QWidget* buildClientPages();
    QWidget* buildClientTable();
    QWidget* buildClientDetails();
    QWidget* buildClientComments();
    QWidget* buildCalendarPage();
    QWidget* buildDocumentPages();
    QWidget* buildInvoicePage();
    QWidget* buildReceiptPage();
    QWidget* buildContractPage();
    QWidget* buildGuaranteePage();
    QWidget* buildOrderPage();
    QWidget* buildDeliveryNotePage();
    void buildMainMenu();
    void buildPopupMenus();
    void giveAccessKeys();
    void buildTemplateMenu(QMenu* parent);
    QAction* addEntry(QMenu* menu, const QString& path, const QString& caption, std::function<void()> onClick);
    void bindSources(Tdm& dm);

    // Helpers.
    widgets::PageControl* pageControl(const QString& name, const QList<QPair<QString, QWidget*>>& pages,
                                      std::function<void()> onChange);
    QPushButton* toolButton(const QString& name, const QString& caption, const QString& hint,
                            std::function<void()> onClick);
    widgets::DBGrid* grid(const QString& name);
    widgets::DBNavigator* navigator(const QString& name);
    void addPlugButton(widgets::DBNavigator* nav, const QString& name, const QString& caption,
                       const QString& hint, const QString& handler);
    void enableSortOnTitles(widgets::DBGrid* grid);
    void setListsReadOnly(bool readOnly);
    void showClientCount();
    QString clientCountText() const; // empty while the list is still being read
    bool contractMode() const;
    void showOrderAndDeliveryLists();
    void refreshInvoicesFromPageChange();
    widgets::DataSource* source(db::DataSet& ds);

    Tdm* dm_ = nullptr;
    widgets::PluggedActions actions_;
    QMap<QString, QAction*> menuEntries_;
    QMap<db::DataSet*, widgets::DataSource*> sources_;
    QSplitter* split_ = nullptr;
    bool activating_ = false;
    bool ignoreNextActivation_ = false;
    bool deliveryNoteMade_ = false; // a delivery note was made here: its lists show
    bool noClientSaid_ = false; // "Nu aveti nici un client in baza!" was shown for this empty database
};

} // namespace invoicing
