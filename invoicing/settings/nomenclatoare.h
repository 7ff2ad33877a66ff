#pragma once
// TNomenclatoare, "Nomenclatoare, Setari": the invoicing program's window for the
// lists that documents draw on (price list, stock seen from the stock database,
// clients, operators and delegates), the lists of all issued documents, two
// statistics pages and the firm's settings row. All data lives in the data module;
// the window adds sorting, exports, the price update and the password change.
//
// The program makes it once after the data module and keeps it until exit; the main
// window's "Setari" calls ShowFromMenu(). The data module reaches it through the
// program's WidgetWindows (register it as Window::Settings): its controls carry their
// designer names, the totals calendars included.
#include "platform/widgets/title_sort.h"
#include "invoicing/data/windows_port.h"

#include <QDate>
#include <QDialog>
#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace db {
class DataSet;
}

namespace reports {
class PreparedReport;
class Report;
} // namespace reports

namespace widgets {
class DataSource;
class DBCheckBox;
class DBEdit;
class DBGrid;
class DBNavigator;
class DateTimePicker;
class IncrementalSearch;
class MonthCalendar;
class PageControl;
class RecordViewPanel;
} // namespace widgets

namespace invoicing {

class Tdm;

class TNomenclatoare : public QDialog {
public:
    // The pages of PageControl1, in order.
    enum Page {
        PagePriceList = 0,  // "Lista servicii"
        PageStock,          // "Stocuri marfa"
        PageClients,        // "Clienti"
        PageInvoices,       // "Facturi emise"
        PageReceipts,       // "Incasari facute"
        PageDeliveryNotes,  // "Avize emise"
        PageOperators,      // "Operatori factura (angajati)"
        PageStatistics,     // "Statistica vanzari"
        PageTotals,         // "Situatii totaluri"
        PageSettings,       // "Setari program"
    };

    explicit TNomenclatoare(Tdm& dm, QWidget* parent = nullptr);
    ~TNomenclatoare() override;

    // The main window's "Setari": opens the full product list, all invoices and all
    // receipts, then shows the window modally. Returns when it is closed.
    int ShowFromMenu();
    // Shows the window modally (through the program's window runner).
    int ShowModal();

    Tdm& data() const { return dm_; }

    // Handlers, named after the events they answer.
    void FormShow();
    void FormClose();
    void PageControl1Change(int page);
    void wwDBNavigator1IesireClick();
    void wwDBNavigator1ButtonClick();  // "Modifica in tabel"
    void Button2Click();               // "Actualizeaza lista preturi"
    void dt1Change();                  // either statistics calendar
    void wwDBMonthCalendar1Change();   // either totals calendar
    void wwDBEdit7KeyPress();          // Enter in the password box
    void wwDBNavigator3Button1Click(); // "Export Excel" (invoices)
    void wwDBNavigator12ButtonClick(); // "Export Excel" (receipts)
    void wwDBNavigator13ButtonClick(); // "Excel" (invoiced per service)
    void wwNavButton34Click();         // "Excel" (collected per category)
    // Title click on a grid: sorts `ds` by `field` with the window's one direction.
    void TitleButtonClick(db::DataSet& ds, const QString& field);

    // Reports of the window. Templates are looked up below the program folder (the
    // executable's folder unless set).
    void setProgramFolder(const QString& folder);
    const QString& programFolder() const { return programFolder_; }
    void wwDBNavigator10ButtonClick();  // "Print lista angajati": the envelopes, previewed modally
    void wwDBNavigator10Button1Click(); // "Design plic": the designer on the envelope layout
    void wwDBNavigator12Button1Click(); // "Print" (receipts): Rapoarte/Servicii/totalincasari.fr3
    // The envelopes of every operator (prReport3), prepared; raises on an error.
    const reports::PreparedReport& PrepareEnvelopes();
    // The list of registered clients (prReport1), prepared; a click on a client's name
    // in its preview shows that client's unpaid invoices. Used by the client-list report.
    const reports::PreparedReport& PrepareClientList();
    void PreviewClientList();
    // The drill-down behind a click on a client's name (the user data is the client's id).
    void ClientDrillDown(const QString& userData);
    reports::Report& clientListReport() const { return *prReport1; }
    reports::Report& unpaidInvoicesReport() const { return *prReport2; }
    reports::Report& envelopeReport() const { return *prReport3; }

    // Controls, by their designer names.
    widgets::PageControl* PageControl1 = nullptr;
    // Page 0.
    widgets::DBGrid* wwDBGrid10 = nullptr; // categories
    widgets::DBGrid* wwDBGrid5 = nullptr;  // sub-categories
    widgets::DBGrid* wwDBGrid1 = nullptr;  // products
    widgets::DBNavigator* wwDBNavigator15 = nullptr;
    widgets::DBNavigator* wwDBNavigator5 = nullptr;
    widgets::DBNavigator* wwDBNavigator1 = nullptr;
    widgets::DBNavigator* wwDBNavigator6 = nullptr;
    // Page 1.
    widgets::DBGrid* wwDBGrid6 = nullptr; // warehouses
    widgets::DBGrid* wwDBGrid7 = nullptr; // stock rows
    widgets::DBNavigator* wwDBNavigator11 = nullptr;
    // Page 2.
    widgets::DBGrid* wwDBGrid3 = nullptr;
    widgets::RecordViewPanel* wwRecordViewPanel4 = nullptr;
    widgets::DBNavigator* wwDBNavigator2 = nullptr;
    // Pages 3, 4, 5.
    widgets::DBGrid* wwDBGrid2 = nullptr; // all invoices
    widgets::DBNavigator* wwDBNavigator3 = nullptr;
    widgets::DBGrid* wwDBGrid11 = nullptr; // all receipts
    widgets::DBNavigator* wwDBNavigator12 = nullptr;
    widgets::DBGrid* wwDBGrid4 = nullptr; // all delivery notes
    widgets::DBNavigator* wwDBNavigator7 = nullptr;
    // Page 6.
    widgets::DBGrid* wwDBGrid8 = nullptr; // operators
    widgets::RecordViewPanel* wwRecordViewPanel3 = nullptr;
    widgets::DBNavigator* wwDBNavigator10 = nullptr;
    widgets::DBGrid* wwDBGrid14 = nullptr; // delegates and drivers
    widgets::RecordViewPanel* wwRecordViewPanel5 = nullptr;
    widgets::DBNavigator* wwDBNavigator16 = nullptr;
    QLineEdit* wwDBEdit7 = nullptr; // the new password
    // Page 7.
    widgets::DateTimePicker* dt1 = nullptr;
    widgets::DateTimePicker* dt2 = nullptr;
    widgets::DBGrid* wwDBGrid9 = nullptr;
    widgets::IncrementalSearch* Cauta = nullptr;
    // Page 8.
    widgets::MonthCalendar* wwDBMonthCalendar1 = nullptr;
    widgets::MonthCalendar* wwDBMonthCalendar2 = nullptr;
    widgets::DBGrid* wwDBGrid13 = nullptr;
    widgets::DBNavigator* wwDBNavigator13 = nullptr;
    widgets::DBGrid* wwDBGrid12 = nullptr;
    widgets::DBNavigator* wwDBNavigator14 = nullptr;
    // Page 9.
    widgets::RecordViewPanel* wwRecordViewPanel1 = nullptr;
    widgets::DBNavigator* wwDBNavigator4 = nullptr;
    widgets::DBCheckBox* ckTVA = nullptr;
    widgets::DBEdit* DBEdit2 = nullptr;      // cotaTVA
    widgets::DBEdit* edCursEuro = nullptr;   // CursEuro
    widgets::DBEdit* edCursDolar = nullptr;  // CursDolar
    QPushButton* Button2 = nullptr;
    widgets::DBNavigator* wwDBNavigator8 = nullptr;
    widgets::DBEdit* wwDBEdit1 = nullptr; // NrdeFactura
    widgets::DBEdit* wwDBEdit2 = nullptr; // Nrdechitanta
    widgets::DBEdit* wwDBEdit3 = nullptr; // SeriaFact
    widgets::DBEdit* wwDBEdit4 = nullptr; // SeriaChit
    widgets::DBCheckBox* DBCheckBox1 = nullptr;
    widgets::DBCheckBox* DBCheckBox2 = nullptr;
    widgets::DBCheckBox* DBCheckBox3 = nullptr;

    // Whether the price-list grids are editable ("Modifica in tabel" was pressed).
    bool priceListEditing() const { return priceListEditing_; }

protected:
    void showEvent(QShowEvent* e) override;
    void done(int result) override;

private:
    widgets::DataSource* source(db::DataSet& ds);
    widgets::DBGrid* makeGrid(QWidget* parent, db::DataSet& ds, const QStringList& columns);
    static void setColumnFormat(widgets::DBGrid* grid, const QStringList& fields, const QString& format);
    void buildPriceListPage(QWidget* page);
    void buildStockPage(QWidget* page);
    void buildClientsPage(QWidget* page);
    void buildInvoicesPage(QWidget* page);
    void buildReceiptsPage(QWidget* page);
    void buildDeliveryNotesPage(QWidget* page);
    void buildOperatorsPage(QWidget* page);
    void buildStatisticsPage(QWidget* page);
    void buildTotalsPage(QWidget* page);
    void buildSettingsPage(QWidget* page);
    void savePendingSettings();
    void reopenAll(db::DataSet& ds);
    void showList(db::DataSet& ds); // opens it, or reads it again unless it is fresh

    void buildReports();

    Tdm& dm_;
    widgets::TitleSort sort_;
    QString programFolder_;
    std::unique_ptr<reports::Report> prReport1; // list of registered clients
    std::unique_ptr<reports::Report> prReport2; // a client's unpaid invoices (from a file)
    std::unique_ptr<reports::Report> prReport3; // the operators' envelopes
    bool priceListEditing_ = false;
    // Lists read as the window opened: their page shown straight after shows them as read
    // (reading them again would find the same rows); after a visit to another page, where
    // a client or an invoice may have changed, showing their page reads them again.
    std::vector<db::DataSet*> freshLists_;
    bool showing_ = false;
};

} // namespace invoicing
