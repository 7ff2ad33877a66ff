#pragma once
// The invoicing program's windows and the names of the controls its data module
// reaches through the windows port (platform/widgets/windows_port.h). The program
// installs WidgetWindows (widget_windows.h) over its real windows.
#include "platform/widgets/windows_port.h"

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

using WindowsPort = widgets::WindowsPort<Window>;
using NoWindows = widgets::NoWindows<Window>;

} // namespace invoicing
