// The price list (categories, sub-categories, products) and the stock seen from the
// stock database (warehouses and their stock layers).
#include "invoicing/data/data_module.h"

#include "common/money.h"
#include "invoicing/data/document_rules.h"
#include "invoicing/arithmetic/line_entry_prices.h"
#include "platform/db/dataset_helpers.h"

namespace invoicing {

using db::HasRows;
using db::IgnoreErrors;
using db::Reopen;
using db::ValueOf;

// ---- Price list ---------------------------------------------------------------------

void Tdm::adoCategoriiAfterScroll()
{
    Reopen(adoSortim, QStringLiteral("idc"), ValueOf(adoCategorii, QStringLiteral("id")));
}

void Tdm::adoSortimNewRecord()
{
    adoSortim.fieldByName(QStringLiteral("id_categorie")).setValue(ValueOf(adoCategorii, QStringLiteral("id")));
}

void Tdm::adoSortimBeforeDelete()
{
    // The sub-category goes with its products or not at all: products left without
    // their sub-category could never be reached from the price list again.
    deleteWithChildren(QStringLiteral("Sortimente"), adoSortim.fieldByName(QStringLiteral("id")).value(),
                       {{"ListaProduse", "id_sort"}});
}

void Tdm::adoSortimAfterPost()
{
    // A sub-category just added was current only while it was being inserted, so its
    // (empty) product list was never opened: open it now, so products can be added at once.
    const QVariant id = ValueOf(adoSortim, QStringLiteral("id"));
    if (!adoProdSort.active() || adoProdSort.param(QStringLiteral("psrt")) != id)
        Reopen(adoProdSort, QStringLiteral("psrt"), id);
}

void Tdm::adoSortimAfterScroll()
{
    WindowsPort& w = windows();
    // 1. The line-entry window's product grid shows the product list again.
    if (w.isOpen(Window::LineEntry) && w.gridDataSet(Window::LineEntry, ctl::ProductGrid) != &adoProdSort)
        w.setGridDataSet(Window::LineEntry, ctl::ProductGrid, &adoProdSort);

    // 2. The products of the sub-category (not while a sub-category is being added).
    if (adoSortim.state() != db::DataSetState::Insert)
        Reopen(adoProdSort, QStringLiteral("psrt"), ValueOf(adoSortim, QStringLiteral("id")));

    // 3. The settings window's totals for the period of its calendars.
    if (w.isOpen(Window::Settings)) {
        const QDate from = w.dateTime(Window::Settings, ctl::TotalsFrom).date();
        const QDate to = w.dateTime(Window::Settings, ctl::TotalsTo).date();
        OpenServiceTotals(from, to);
    }
}

void Tdm::adoProdSortNewRecord()
{
    adoProdSort.fieldByName(QStringLiteral("id_sort")).setValue(ValueOf(adoSortim, QStringLiteral("id")));
    adoProdSort.fieldByName(QStringLiteral("cotaTVA")).setValue(ValueOf(adoSetari, QStringLiteral("cotaTVA")));
    adoProdSort.fieldByName(QStringLiteral("Cantit")).setValue(1);
    // Prices are in lei unless the user says otherwise (their decimals follow the currency).
    adoProdSort.fieldByName(QStringLiteral("moneda")).setValue(QStringLiteral("RON"));
}

void Tdm::adoProdSortAfterPost()
{
    const QVariant id = adoProdSort.fieldByName(QStringLiteral("id")).value();
    adoProdSort.requery();
    adoProdSort.locate(QStringLiteral("id"), {id});
}

void Tdm::adoProdSortAfterScroll()
{
    if (HasRows(adoPrProforma))
        adoPrProforma.refresh();
    if (windows().isOpen(Window::LineEntry))
        windows().setText(Window::LineEntry, ctl::ProductQuantity,
                          ValueOf(adoProdSort, QStringLiteral("Cantit")).isNull()
                              ? QString()
                              : suite::FloatToStr(adoProdSort.fieldByName(QStringLiteral("Cantit")).asFloat(), fs));
}

void Tdm::adoProdSortPretValidate()
{
    IgnoreErrors([&] { RecalcPriceListRow(adoProdSort, MoneyDecimals); });
}

// ---- Warehouses and stock layers ----------------------------------------------------

void Tdm::OpenWarehouseStock()
{
    const QVariant warehouse = ValueOf(adoSort, QStringLiteral("cod"));
    if (!adoMat.active() || adoMat.param(QStringLiteral("pc")) != warehouse)
        Reopen(adoMat, QStringLiteral("pc"), warehouse);
}

void Tdm::adoSortAfterScroll()
{
    const QVariant warehouse = ValueOf(adoSort, QStringLiteral("cod"));
    // The layers follow the warehouse only while a window that lists them exists; otherwise
    // they wait, closed, until one is shown.
    WindowsPort& w = windows();
    if (w.isOpen(Window::LineEntry) || w.isOpen(Window::Settings))
        Reopen(adoMat, QStringLiteral("pc"), warehouse);
    else
        adoMat.close();
    IgnoreErrors([&] {
        if (w.isOpen(Window::LineEntry))
            w.setEnabled(Window::LineEntry, ctl::AddFromStock, adoMat.active() && !adoMat.isEmpty());
    });
    Reopen(adoProd, QStringLiteral("pc"), warehouse);
}

void Tdm::adoMatAfterScroll()
{
    // Proposes the selling price: the purchase price plus the markup typed in percent.
    WindowsPort& w = windows();
    if (!HasRows(adoMat) || !w.isOpen(Window::LineEntry))
        return;
    IgnoreErrors([&] {
        const suite::Currency pret = adoMat.fieldByName(QStringLiteral("Pret")).asCurrency();
        if (pret.count <= 0)
            return;
        const long double markup = suite::StrToFloat(w.text(Window::LineEntry, ctl::Markup), fs);
        const suite::Currency price = ProposedSalePrice(pret, markup);
        w.setText(Window::LineEntry, ctl::StockPrice, suite::FloatToStr(price.value(), fs));
    });
}

} // namespace invoicing
