// The data module's dataset events: the products follow the warehouse, the stock card,
// the layers and the card's footers follow the product, the line editor's boxes follow
// both, and a stock layer added by hand is prefilled from the stock card.
#include "stock/data/data_module.h"

#include "common/money_text.h"
#include "ledgers/stock/quantity.h"
#include "ledgers/stock/stock_ledger.h"
#include "platform/db/dataset_helpers.h"
#include "platform/db/value.h"
#include "platform/system/dialogs.h"

namespace stock {

using db::HasRows;
using db::IgnoreErrors;
using db::Reopen;
using db::ValueOf;

namespace {

QString S(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

void Tdm::bindEvents()
{
    adoSort.afterScroll = [this](db::DataSet&) { adoSortAfterScroll(); };
    adoMat.afterScroll = [this](db::DataSet&) { adoMatAfterScroll(); };
    // The line editor's list runs the product rule when it opens (its boxes follow the
    // main list's product), then its own rule for its rows.
    adoToateMat.afterOpen = [this](db::DataSet&) { adoMatAfterScroll(); };
    adoToateMat.afterScroll = [this](db::DataSet&) { adoToateMatAfterScroll(); };
    adoTMP.afterPost = adoTMP.afterDelete = adoTMP.onNewRecord = [this](db::DataSet&) { adoTMPTotals(); };
    adoSTOCA.onNewRecord = [this](db::DataSet&) { adoSTOCANewRecord(); };
    ADODepFurn.beforeDelete = [this](db::DataSet&) { ADODepFurnBeforeDelete(); };
    ADODepFurn.beforePost = [this](db::DataSet&) { ADODepFurnBeforePost(); };
    adoNIRemise.beforeDelete = [this](db::DataSet&) { adoNIRemiseBeforeDelete(); };
    // A stock quantity typed into a grid (a layer edited by hand, a card row, a line of an
    // issued receipt or voucher) has at most three decimals, as the ledger keeps them.
    const std::pair<db::DataSet*, const char*> quantities[] = {
        {&adoSTOCA, "cantit_in"}, {&adoFisa, "Cantit_In"},   {&adoFisa, "Cantit_Out"},
        {&adoFisa, "StocCant"},   {&adoPrpeNIR, "Cantit_in"}, {&adoPrpeBC, "Cantit_out"},
    };
    for (const auto& [ds, field] : quantities)
        ds->fieldDefaults(S(field)).onValidate = [](db::Field& f) {
            if (f.isNull())
                return;
            if (const QString refusal = QuantityRefusal(f.asFloat(), f.fieldName()); !refusal.isEmpty()) {
                sys::Dialogs().message(refusal, sys::MessageKind::Warning);
                db::Abort();
            }
        };
    // A warehouse just added (the first of a new shop, too) is followed by its products
    // once it is stored, as when the user moves onto it.
    adoSort.afterPost = [this](db::DataSet&) { adoSortAfterScroll(); };
}

void Tdm::adoSortAfterScroll()
{
    const QVariant warehouse = ValueOf(adoSort, S("cod"));
    Reopen(adoMat, S("pc"), warehouse);
    if (!HasRows(adoMat)) {
        // No product: no stock card, and its footers no longer speak of the last product.
        adoFisa.close();
        if (windows().isOpen(Window::Main))
            for (const char* field : {"StocCant", "STOCVALORIC"})
                windows().setFooter(Window::Main, S(ctl::StockCardGrid), S(field), {});
    }
    // The goods-out picker lists the warehouse's stock: read again when it is open.
    if (!warehouse.isNull() && adoBCPscos.param(S("pc")) != warehouse)
        IgnoreErrors([&] {
            adoBCPscos.setParam(S("pc"), warehouse);
            if (adoBCPscos.active())
                adoBCPscos.requery();
        });

    // The line editor's list follows the warehouse while the editor shows; a hidden
    // editor's list is read when it shows (OpenLineEditorProducts).
    WindowsPort& w = windows();
    if (!w.isShown(Window::ReceiptLineEditor))
        return;
    readLineEditorProducts();
    if (!HasRows(adoToateMat)) {
        for (const char* box : {ctl::LineProductName, ctl::LineUnit, ctl::LineCode})
            w.setText(Window::ReceiptLineEditor, S(box), {});
    } else {
        w.setText(Window::ReceiptLineEditor, S(ctl::LineProductName), ValueOf(adoMat, S("Denumire")).toString());
        w.setText(Window::ReceiptLineEditor, S(ctl::LineUnit), ValueOf(adoMat, S("um")).toString());
    }
}

void Tdm::readLineEditorProducts()
{
    const QVariant productWarehouse = ValueOf(adoMat, S("capsp"));
    if (productWarehouse.isNull())
        adoToateMat.close();
    else
        Reopen(adoToateMat, S("pc"), productWarehouse);
}

void Tdm::OpenLineEditorProducts()
{
    const QVariant productWarehouse = ValueOf(adoMat, S("capsp"));
    if (productWarehouse.isNull() || !adoToateMat.active() || adoToateMat.param(S("pc")) != productWarehouse)
        readLineEditorProducts();
}

void Tdm::adoMatAfterScroll()
{
    const QVariant product = ValueOf(adoMat, S("CodM"));
    Reopen(adoSA, S("idP"), product);

    WindowsPort& w = windows();
    if (w.isOpen(Window::ReceiptLineEditor)) {
        const bool none = !HasRows(adoToateMat);
        w.setText(Window::ReceiptLineEditor, S(ctl::LineProductName),
                  none ? QString() : ValueOf(adoMat, S("Denumire")).toString());
        w.setText(Window::ReceiptLineEditor, S(ctl::LineUnit), none ? QString() : ValueOf(adoMat, S("um")).toString());
        if (!none)
            w.setText(Window::ReceiptLineEditor, S(ctl::LineCode), {});
    }

    Reopen(adoFisa, S("pin"), product);
    showStockCardFooters(product);
    positionSupplier();
}

void Tdm::showStockCardFooters(const QVariant& productId)
{
    if (!windows().isOpen(Window::Main))
        return;
    // The product's latest movement holds its running totals (0 without movements).
    const StockTotals t = productId.isNull() ? StockTotals{} : ReadLatestTotals(cnc, productId.toLongLong());
    windows().setFooter(Window::Main, S(ctl::StockCardGrid), S("StocCant"), suite::FloatToStr(t.stocCant, fs));
    windows().setFooter(Window::Main, S(ctl::StockCardGrid), S("STOCVALORIC"), suite::MoneyText(t.stocValoric, fs));
}

void Tdm::ShowStockCardFooters()
{
    if (adoFisa.active())
        showStockCardFooters(ValueOf(adoMat, S("CodM")));
}

void Tdm::positionSupplier()
{
    if (!ADODepFurn.active())
        ADODepFurn.open();
    const QVariant name = ValueOf(adoMat, S("Furnizor"));
    if (name.isNull() || !ADODepFurn.locate(S("Denumire"), {name}))
        ADODepFurn.locate(S("CODF"), {4});
}

void Tdm::adoToateMatAfterScroll()
{
    WindowsPort& w = windows();
    if (!w.isOpen(Window::ReceiptLineEditor))
        return;
    const auto text = [&](const char* field) { return ValueOf(adoToateMat, S(field)).toString(); };
    // Prices with at least two decimals, and the further ones a price may carry.
    const auto money = [&](const char* field) {
        return suite::FormatFloat(S("0.00##"), db::VariantToCurrency(ValueOf(adoToateMat, S(field))).value(), fs);
    };
    w.setText(Window::ReceiptLineEditor, S(ctl::LineProductName), text("Denumire"));
    w.setText(Window::ReceiptLineEditor, S(ctl::LineUnit), text("UM"));
    w.setText(Window::ReceiptLineEditor, S(ctl::LineCode), text("COD"));
    w.setText(Window::ReceiptLineEditor, S(ctl::LineUnitPrice), money("Pret"));
    w.setText(Window::ReceiptLineEditor, S(ctl::LineExitPrice), money("pretiesire"));
    w.setEnabled(Window::ReceiptLineEditor, S(ctl::LineAdd), true);
}

void Tdm::adoTMPTotals()
{
    WindowsPort& w = windows();
    if (!w.isOpen(Window::ReceiptConfirmation))
        return;
    db::Command& sums = cnc.reused(S("Select Sum(ValoareFTVA), Sum(TVA), Sum(Total) from TmpTable"),
                                   S("Totalurile NIR-ului temporar"));
    const bool row = sums.step();
    const char* columns[] = {"ValoareFTVA", "TVA", "Total"};
    for (int i = 0; i < 3; ++i) {
        const long double sum = row ? sums.column(i).toDouble() : 0; // an empty table sums to 0
        w.setFooter(Window::ReceiptConfirmation, S(ctl::ConfirmationGrid), S(columns[i]), suite::MoneyText(sum, fs));
    }
    sums.reset();
}

void Tdm::adoSTOCANewRecord()
{
    // A layer added by hand takes the stock card row it stands on and the current product.
    const auto card = [&](const char* field) { return ValueOf(adoFisa, S(field)); };
    const auto set = [&](const char* field, const QVariant& v) { adoSTOCA.fieldByName(S(field)).setValue(v); };
    set("cantit_in", card("Cantit_In"));
    set("id_produs_in", ValueOf(adoMat, S("CodM")));
    set("cod", ValueOf(adoMat, S("cod")));
    set("idnir", card("id_nir"));
    set("keyin", card("id"));
    set("COTATVA", card("cotatva"));
    set("TVA", card("tva"));
    set("pret", card("Pret"));
    const long double value = db::VariantToCurrency(card("Pret")).value() * card("Cantit_In").toDouble();
    adoSTOCA.fieldByName(S("prettotal")).setAsCurrency(suite::Currency::fromValue(value));
}

} // namespace stock
