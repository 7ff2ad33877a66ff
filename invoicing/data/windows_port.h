#pragma once
// How the invoicing data module reaches the program's windows. The data module's
// events enable buttons, write status panels, footers and edit boxes, and read a few
// controls, always through this interface, so that its rules run (and are tested)
// without any window. The program installs an implementation that maps the window
// and control names below onto its real widgets; a window that does not exist yet
// simply answers isOpen() == false and ignores everything else.
#include <QDate>
#include <QDateTime>
#include <QString>

namespace db {
class DataSet;
}

namespace invoicing {

enum class Window {
    Main,              // TfrmMain, the main working window
    LineEntry,         // TfrmAdauga, the document line-entry window
    Settings,          // TNomenclatoare, the nomenclatures and settings window
    NewClient,         // TfrmClientNou, the new-client dialog
    GuaranteeProducts, // TfrmProdFactura, the products of a guarantee
};

// Controls named by the windows' designer names.
namespace ctl {
// Main window: invoice navigator, line navigator, receipt navigator, delivery notes.
inline constexpr char ValidateInvoice[] = "wwDBNavigator3Button3";    // "Valideaza"
inline constexpr char PreviewInvoice[] = "wwDBNavigator3Button4";     // "Previzualizare"
inline constexpr char AddInvoiceLines[] = "wwDBNavigator2Button3";    // "Adauga produse pe factura"
inline constexpr char DeleteInvoiceLine[] = "wwDBNavigator2Button2";  // "-"
inline constexpr char ConfirmInvoiceLine[] = "wwDBNavigator2Button4"; // "Confirma"
inline constexpr char ValidateReceipt[] = "wwDBNavigator6Button";     // "Valideaza"
inline constexpr char PreviewReceipt[] = "wwDBNavigator6Button1";     // "Previzualizare"
inline constexpr char NewDeliveryNote[] = "BitBtn11";                 // "&Aviz nou"
inline constexpr char PreviewDeliveryNote[] = "wwDBNavigator4Button"; // "Previz."
inline constexpr char ValidateDeliveryNote[] = "wwDBNavigator4Button1"; // "Valideaza"
inline constexpr char AddDeliveryNoteLines[] = "wwNavButton12";       // "Adauga produse pe aviz"
inline constexpr char DeleteDeliveryNoteLine[] = "wwNavButton13";
inline constexpr char InvoiceGrid[] = "wwDBGrid1";     // the client's invoices
inline constexpr char ClientGrid[] = "wwDBGrid3";      // the client list
inline constexpr char InvoiceLineGrid[] = "wwDBGrid4"; // footers "Valoare", "ValoareTVA"
inline constexpr char DeliveryNoteLineGrid[] = "wwDBGrid5";
inline constexpr char OrderLineGrid[] = "wwDBGrid12";
inline constexpr char TotalVat[] = "Edit2";
inline constexpr char TotalValue[] = "Edit1";
inline constexpr char TotalToPay[] = "edit3";
inline constexpr char DocumentPages[] = "AdvPageControl1";
inline constexpr int DeliveryNotePage = 5; // "Avize de insotire"
inline constexpr char WorkingDate[] = "calendar";
// Line-entry window.
inline constexpr char ProductGrid[] = "wwDBGrid2";
inline constexpr char ProductQuantity[] = "edCantitS";
inline constexpr char AddFromStock[] = "btAdaugaStoc";
inline constexpr char StockPrice[] = "pret";
inline constexpr char Markup[] = "edAdaos";
// Settings window: the period of the totals lists.
inline constexpr char TotalsFrom[] = "wwDBMonthCalendar1";
inline constexpr char TotalsTo[] = "wwDBMonthCalendar2";
// New-client dialog: the delegate taken from the operators list.
inline constexpr char Delegate[] = "edDelegat";
inline constexpr char DelegateCnp[] = "edDelegatCNP";
inline constexpr char DelegateIdSeries[] = "edSerie";
inline constexpr char DelegateIdNumber[] = "edNrCi";
inline constexpr char DelegateIdIssuer[] = "edSectia";
// Guarantee products dialog.
inline constexpr char ProductCode[] = "edC";
} // namespace ctl

class WindowsPort {
public:
    virtual ~WindowsPort() = default;

    // Whether the window exists now, and whether it is the active window.
    virtual bool isOpen(Window w) const = 0;
    virtual bool isActive(Window w) const = 0;

    virtual void setEnabled(Window w, const QString& control, bool enabled) = 0;
    virtual void setReadOnly(Window w, const QString& control, bool readOnly) = 0;
    // Edit boxes and labels.
    virtual void setText(Window w, const QString& control, const QString& text) = 0;
    virtual QString text(Window w, const QString& control) const = 0;
    // Date pickers and calendars (an invalid value when the control has none).
    virtual QDateTime dateTime(Window w, const QString& control) const = 0;
    // The page shown by a page control (-1 when unknown).
    virtual int currentPage(Window w, const QString& pageControl) const = 0;
    // A grid's footer under the column of `field`.
    virtual void setFooter(Window w, const QString& grid, const QString& field, const QString& text) = 0;
    // The dataset a grid shows, and showing another one in it.
    virtual db::DataSet* gridDataSet(Window w, const QString& grid) const = 0;
    virtual void setGridDataSet(Window w, const QString& grid, db::DataSet* dataSet) = 0;
    virtual void setCaption(Window w, const QString& caption) = 0;
    // Shows an existing window without waiting for it (modeless).
    virtual void show(Window w) = 0;

    // The main window's status bar.
    virtual void setStatusPanel(int panel, const QString& text) = 0;
};

// Used while no window exists (and by the data module before the program installs its
// own): nothing is open and every write goes nowhere.
class NoWindows : public WindowsPort {
public:
    bool isOpen(Window) const override { return false; }
    bool isActive(Window) const override { return false; }
    void setEnabled(Window, const QString&, bool) override {}
    void setReadOnly(Window, const QString&, bool) override {}
    void setText(Window, const QString&, const QString&) override {}
    QString text(Window, const QString&) const override { return {}; }
    QDateTime dateTime(Window, const QString&) const override { return {}; }
    int currentPage(Window, const QString&) const override { return -1; }
    void setFooter(Window, const QString&, const QString&, const QString&) override {}
    db::DataSet* gridDataSet(Window, const QString&) const override { return nullptr; }
    void setGridDataSet(Window, const QString&, db::DataSet*) override {}
    void setCaption(Window, const QString&) override {}
    void show(Window) override {}
    void setStatusPanel(int, const QString&) override {}
};

} // namespace invoicing
