#pragma once
// The stock program's data module: its two connections (cnc to the program's own
// baza.db, cncs to the invoicing program's produse.db), its command and every dataset,
// with the events that keep the windows in step: the products follow the current
// warehouse, the stock card, the stock layers and the card's footers follow the current
// product, a stock layer added by hand is prefilled from the stock card.
//
// The program makes one instance at start (`dm`) and keeps it until exit. Every window
// shows these same datasets, so a warehouse chosen in one window is current in all of
// them. Windows are reached only through the WindowsPort, message boxes through
// sys::Dialogs().
#include "common/format.h"
#include "platform/db/command.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "stock/data/windows_port.h"

#include <QDate>
#include <QString>

namespace stock {

class Tdm {
public:
    Tdm();
    ~Tdm();
    Tdm(const Tdm&) = delete;
    Tdm& operator=(const Tdm&) = delete;

    // `conectare`, then the supplier list, the stock card, the warehouses and their
    // products, in this order. A database that cannot be opened shows one error box and
    // skips the rest (the lists stay closed); returns true when everything opened.
    // `exeFolder` is the folder of the running executable.
    bool DataModuleCreate(const QString& exeFolder);

    void setWindows(WindowsPort* windows); // nullptr: no window exists
    WindowsPort& windows() const { return *windows_; }

    // The main window's month totals for the month of `day`: "    Luna 3; Total NIR= ...
    // ; Total BC=...", the values with VAT of the month's receipt and voucher movements,
    // adjustment products left out.
    QString MonthTotalsText(const QDate& day);

    // The stock card's footers for the current product: the start opens the lists before
    // the main window exists, and shows them once it does.
    void ShowStockCardFooters();

    // The stock card's statement: every movement of the product `:pin` in id order, or
    // those dated from `:pd1` up to before `:pd2` (the printed card of a period). An exit
    // row's PRETIESIRETVA is its value without VAT on the screen, with VAT on the print.
    static QString StockCardStatement(bool period, bool printed = false);

    // Number text of the stock program (the system's separators).
    suite::FormatSettings fs = suite::FormatSettings::system();

    // Connections.
    db::Connection cnc{QStringLiteral("cnc")};   // baza.db
    db::Connection cncs{QStringLiteral("cncs")}; // produse.db, for the settings row only

    db::Command cmd{cnc}; // deletes and sums; statement set before each use

    // Datasets on cnc.
    db::DataSet adoSort;     // warehouses
    db::DataSet adoMat;      // the current warehouse's products
    db::DataSet adoFisa;     // the current product's stock card
    db::DataSet ADODepFurn;  // suppliers
    db::DataSet adoToateMat; // the line editor's products of the current warehouse
    db::DataSet adoTMP;      // lines of the receipt being entered
    db::DataSet adodatamax;  // the latest document date
    db::DataSet adoNIRemise; // issued receipt headers
    db::DataSet adoPrpeNIR;  // lines of one receipt
    db::DataSet adoTotalNIR; // month totals
    db::DataSet adoSTOCA;    // the current product's stock layers, editable
    db::DataSet adoSA;       // the current product's stock layers with their receipts
    db::DataSet adoBCPscos;  // products in stock, for goods out
    db::DataSet adoTMPSTOC;  // rows of the stock inventory report
    db::DataSet adoCMDTMP;   // the largest product id
    db::DataSet adoBC;       // the lines of one printed voucher, statement set by the report
    db::DataSet adoFacturi;  // exits on invoice of a period
    db::DataSet adoNIR;      // rows of the goods-receipt print, statement set before each print
    db::DataSet adoPrpeBC;   // lines of one consumption voucher by number and year
    db::DataSet ADODataSet2; // that voucher's total with VAT
    // Dataset on cncs: the invoicing program's settings row, for the report templates.
    db::DataSet setari;

    // Every dataset by name, for report templates and tests.
    db::DataSetRegistry registry;

    // Event handlers (bound in the constructor).
    void adoSortAfterScroll();
    void adoMatAfterScroll();
    void adoToateMatAfterScroll();
    // The line editor shows: its list holds the products of the current product's
    // warehouse (read now unless it already does).
    void OpenLineEditorProducts();
    void adoTMPTotals(); // RefreshNIRTotals of the receipt confirmation
    void adoSTOCANewRecord();
    // A supplier still named by products, goods receipts or incoming invoices stays: the
    // user is told what refers to it. Otherwise the row goes in a write transaction that
    // checked those references under its lock.
    void ADODepFurnBeforeDelete();
    // A supplier without a name is not stored ("Nu ati completat Denumirea!").
    void ADODepFurnBeforePost();
    // A receipt header whose goods are still in stock (layers of the receipt) is not
    // deleted: the user is told why. Otherwise the header goes in a write transaction that
    // checked the layers under its lock.
    void adoNIRemiseBeforeDelete();

    // What still refers to the supplier `codf` ("2 produse, 1 NIR"); empty when nothing.
    QString SupplierReferences(qint64 codf);

private:
    void declareDataSets();
    void bindEvents();
    void conectare(const QString& exeFolder);
    void showStockCardFooters(const QVariant& productId);
    void positionSupplier();
    void readLineEditorProducts();

    NoWindows noWindows_;
    WindowsPort* windows_ = &noWindows_;
};

// The program's instance, set by the program at start.
extern Tdm* dm;

} // namespace stock
