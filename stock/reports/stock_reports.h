#pragma once
// The stock program's printouts other than the goods receipts, without their windows:
// the stock inventory (plain, and with expiry dates), the stock card of the current
// product with its price lists, a consumption voucher with numbered lines and the exits
// on invoice of a period. Every printout is a template of the program's "Rapoarte"
// folder previewed through reports::ProgramTemplates; the designer opens on them through
// the same object.
//
// Nothing here reports an engine failure: a missing template or a variable it does not
// declare reaches the caller as reports::ReportError.
#include "platform/reports/program_templates.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace reports {
class Report;
}

namespace stock {

class Tdm;

// One row of a stock card as the price lists read it.
struct CardPriceRow {
    QString act;          // "NIR", "BC", "FF" ...
    QVariant pret;        // unit price without VAT (null on rows without one)
    QVariant pretValoric; // unit price with VAT
};

// The successive unit prices of the card's receipts, with and without VAT: the first
// receipt row starts each list, and a later one adds its price after "; " when it differs
// from the last price listed ("10; 12; 10").
struct CardPriceLists {
    QString withVat;
    QString withoutVat;
};
CardPriceLists StockCardPriceLists(const std::vector<CardPriceRow>& rows, const suite::FormatSettings& fs);

// Texts shown by the reports.
QString NoCardRowsText();         // "Nu exista inregistrari!"
QString CardDateErrorText();      // "Data nu este setata corect. dd.mm.yyyy e corect"
QString NoVoucherText();          // "Nici un bon emis in intervalul acesta!"
QString InvoicedExitsErrorText(); // "Eroare la deschiderea bazei"

class StockReports {
public:
    // `programFolder`: the folder of the executable; `owner`: the main window.
    StockReports(Tdm& dm, QString programFolder, QWidget* owner = nullptr);
    ~StockReports();
    StockReports(const StockReports&) = delete;
    StockReports& operator=(const StockReports&) = delete;

    // The main window's working date (`datacal`), which the reports print as `datacr`
    // and the inventories are taken at.
    std::function<QDate()> workingDate = [] { return QDate::currentDate(); };

    // "Rapoarte\<name>.prt" with `datacr`, `prPret` and `prPretftva`.
    reports::Report& PreviewReportTemplate(const QString& name);
    // The designer on a template named as the menu names it ("Rapoarte\stocuri.prt").
    void EditReportTemplate(const QString& path);

    // Fill Tmp_Stocuri with the stock at the end of `day`: what came in less what went out
    // up to that day, whatever order the documents were keyed in (for today: the card's
    // footer and the sum of the layers). The plain inventory has one row per product that
    // holds a value without VAT; the expiry inventory one row per product and expiry date
    // of the goods on hand, with its value with VAT. Rows in the order warehouse, product
    // name, product id (and expiry). Return the rows written.
    int BuildStockInventory(const QDate& day);
    int BuildStockInventoryExp(const QDate& day);
    // "Inventar stocuri", "Inventar stocuri cu data expirarii" at the working date: the
    // preview of "stocuri" or "StocuricuDataExp" walks adoTMPSTOC, which reads the rows as
    // they are computed (its first page does not wait for the rest); Tmp_Stocuri holds the
    // same rows once the report has read them all (those a preview closed early left are
    // read between the user's actions).
    void PrintInventory();
    void PrintInventoryExp();

    // The stock card of the current product, its whole history or the days `from` to `to`
    // (both whole); the price lists come from its rows. The main window's card keeps the
    // whole history.
    void PrintStockCard(bool period, const QDate& from, const QDate& to);
    const CardPriceLists& priceLists() const { return prices_; }

    // The voucher numbered `number` in `year`, its lines numbered 1, 2, 3 ...
    void PrintVoucher(qint64 number, int year);

    // Exits on invoice ("FF", "BF") dated from `from` to `to`, both days whole.
    void PreviewInvoicedExits(const QDate& from, const QDate& to);

    reports::ProgramTemplates& templates() { return *templates_; }
    reports::Report& pr2() { return *pr2_; } // the voucher's report, kept between prints

private:
    void openWholeCard();
    bool sharedWarehouseNames();
    int fillInventory(const QString& rows, const QDate& day);
    void previewInventory(const QString& rows, const QString& templateName);
    void keepInventory(quint64 inventory);
    void keepInventoryLater(quint64 inventory);
    static constexpr int RowsPerStep = 200; // of an inventory read between two user actions

    Tdm& dm_;
    std::unique_ptr<reports::ProgramTemplates> templates_;
    std::unique_ptr<reports::Report> pr2_;
    CardPriceLists prices_;
    int lineCounter_ = 0;
    quint64 inventories_ = 0; // the inventory adoTMPSTOC holds
    // Gone first: a report still being prepared no longer reaches this object.
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};

} // namespace stock
