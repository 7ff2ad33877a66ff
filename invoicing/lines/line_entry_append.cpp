#include "invoicing/lines/line_entry_append.h"

#include "common/format.h"
#include "invoicing/data/data_module.h"
#include "invoicing/data/document_rules.h"
#include "invoicing/arithmetic/line_entry_prices.h"
#include "platform/db/command.h"
#include "platform/db/dataset_helpers.h"
#include "platform/db/transaction.h"
#include "platform/system/dialogs.h"

#include <cmath>
#include <optional>

namespace invoicing {

using db::EnsureEditing;
using db::HasRows;
using db::IgnoreErrors;
using db::Reopen;
using db::ValueOf;

namespace {

const QString kNoInvoice = QStringLiteral("Nu aveti introdusa factura!");
const QString kNoDeliveryNote = QStringLiteral("Nu aveti avizul introdus");
const QString kNoOrder = QStringLiteral("Nu aveti comanda introdusa!");
const QString kNoProduct = QStringLiteral("Nu aveti ales nici un produs!");
const QString kAboveStock = QStringLiteral("Cantitatea scoasa>Cantitatea stoc");
const QString kNoBase = QStringLiteral("Factura nu are produse salvate la care sa se aplice procentul!");
const QString kStockOnOrder = QStringLiteral("Produsele de pe stoc se adauga doar pe facturi si avize!");

// The boxes' labels, named when a typed value is too large.
const QString kQuantity = QStringLiteral("Cantitate");
const QString kDiscount = QStringLiteral("Discount %");
const QString kMarkup = QStringLiteral("Adaos %");
const QString kSalePrice = QStringLiteral("PretVanzare");

void Refuse(const QString& text)
{
    sys::Dialogs().message(text, sys::MessageKind::Warning);
}

// The typed values, or the conversion error shown and nothing more.
struct Parsed {
    bool ok = true;
    long double quantity = 0;
    qint64 discount = 0;
    long double markup = 0;
    Currency salePrice;
};

template <class F>
bool Convert(F&& step)
{
    try {
        step();
        return true;
    } catch (const suite::ConvertError& e) {
        sys::Dialogs().error(QString::fromStdString(e.what()));
        return false;
    }
}

// A typed number; one too large for a double is refused naming its box, any other
// text that is no number with the conversion's own message.
long double NumberIn(const QString& text, const QString& label, const suite::FormatSettings& fs)
{
    if (suite::NumberOutOfRange(text, fs))
        throw suite::ConvertError(suite::OutOfRangeMessage(text, label).toStdString());
    return suite::StrToFloat(text, fs);
}

// A typed amount, which must also fit the stored count of ten-thousandths.
Currency MoneyIn(const QString& text, const QString& label, const suite::FormatSettings& fs)
{
    const long double v = NumberIn(text, label, fs);
    try {
        return Currency::fromValue(v);
    } catch (const suite::MoneyError&) {
        throw suite::ConvertError(suite::OutOfRangeMessage(text, label).toStdString());
    }
}

// The line's amounts for the typed quantity. When they do not fit an amount the box to
// blame is named: the quantity when one unit would fit, else `other` (the discount or
// the price typed with it). Empty after the message.
template <class F>
std::optional<LineAmounts> AmountsFor(F&& amountsOf, double quantity, const QString& quantityText,
                                      const QString& other = {}, const QString& otherText = {})
{
    try {
        return amountsOf(quantity);
    } catch (const suite::MoneyError&) {
    }
    bool oneUnitFits = true;
    try {
        amountsOf(1.0);
    } catch (const suite::MoneyError&) {
        oneUnitFits = false;
    }
    sys::Dialogs().error(oneUnitFits || other.isEmpty() ? suite::OutOfRangeMessage(quantityText, kQuantity)
                                                        : suite::OutOfRangeMessage(otherText, other));
    return std::nullopt;
}

QString Text(const db::DataSet& ds, const char* field)
{
    return ValueOf(ds, QString::fromUtf8(field)).toString();
}

Currency Money(const db::DataSet& ds, const char* field)
{
    return HasRows(ds) ? ds.fieldByName(QString::fromUtf8(field)).asCurrency() : Currency{};
}

// The firm's VAT rate, a whole number.
int FirmVatRate(const Tdm& dm)
{
    return static_cast<int>(std::lround(ValueOf(dm.adoSetari, QStringLiteral("cotaTVA")).toDouble()));
}

Currency RateOf(int rate)
{
    return Currency::fromCount(qint64(rate) * Currency::Scale);
}

// The rounding of the document the line goes to, as it is now; the data module's
// MoneyDecimals follows it.
int DecimalsOf(Tdm& dm, const db::DataSet& document)
{
    dm.MoneyDecimals = MoneyDecimals(Text(document, "moneda"));
    return dm.MoneyDecimals;
}

void OpenLines(db::DataSet& lines, const QString& param, const QVariant& documentId)
{
    if (!lines.active())
        Reopen(lines, param, documentId);
}

void Set(db::DataSet& ds, const char* field, const QVariant& value)
{
    ds.fieldByName(QString::fromUtf8(field)).setValue(value);
}

void SetAmounts(db::DataSet& line, const LineAmounts& a)
{
    // PretUnitar first: its validate rule recomputes the value, which is then replaced.
    line.fieldByName(QStringLiteral("PretUnitar")).setAsCurrency(a.pretUnitar);
    line.fieldByName(QStringLiteral("Valoare")).setAsCurrency(a.valoare);
    line.fieldByName(QStringLiteral("ValoareTVA")).setAsCurrency(a.valoareTva);
}

// The percentage base of an invoice: the Valoare of its saved lines (for the types 3
// and 20 without the lines whose unit is exactly "%"). Empty when no line counts.
std::optional<Currency> PercentageBase(Tdm& dm, const QVariant& invoiceId, int tipFact)
{
    const LineSums sums = SumDocumentLines(dm.cnc, QStringLiteral("ServCumparate"), invoiceId,
                                           !PercentageBaseWithoutPercentLines(tipFact));
    if (!sums.anyLine)
        return std::nullopt;
    return sums.value;
}

// A percentage line takes its share of the invoice's saved lines: fills `line.base`, or
// refuses when there is nothing to take a share of.
template <typename Line>
bool FillPercentageBase(Tdm& dm, const QVariant& invoiceId, int tipFact, Line& line)
{
    if (!line.percentage || !HasPercentageRule(tipFact))
        return true;
    const auto base = PercentageBase(dm, invoiceId, tipFact);
    if (!base) {
        Refuse(kNoBase);
        return false;
    }
    line.base = *base;
    return true;
}

// The invoice's totals as this window writes them: percentage lines left out for
// every type above 2.
void StoreInvoiceTotals(Tdm& dm, int decimals)
{
    db::DataSet& invoice = dm.adoNrFAct;
    const int tipFact = ValueOf(invoice, QStringLiteral("TipFact")).toInt();
    const LineSums sums = SumDocumentLines(dm.cnc, QStringLiteral("ServCumparate"),
                                           ValueOf(invoice, QStringLiteral("id")), tipFact <= 2);
    const DocumentTotals t = RoundTotals(sums, decimals);
    EnsureEditing(invoice);
    invoice.fieldByName(QStringLiteral("Valoare")).setAsCurrency(t.valoare);
    invoice.fieldByName(QStringLiteral("ValoareTVA")).setAsCurrency(t.valoareTva);
    invoice.fieldByName(QStringLiteral("Total")).setAsCurrency(t.total);
    invoice.post();
}

// Runs `write` (append, fill, post) in one transaction. On an error nothing stays:
// the unsaved line is dropped, the database rolled back, the lists read again, and the
// error box tells why. Returns whether the line was written.
template <class F>
bool WriteLine(Tdm& dm, db::DataSet& lines, db::DataSet& document, F&& write)
{
    db::Transaction tx(dm.cnc);
    try {
        write();
        tx.commit();
        return true;
    } catch (const std::exception& e) {
        IgnoreErrors([&] {
            if (lines.state() != db::DataSetState::Browse && lines.active())
                lines.cancel();
            if (document.state() != db::DataSetState::Browse && document.active())
                document.cancel();
        });
        tx.rollback();
        IgnoreErrors([&] {
            if (lines.active())
                lines.requery();
            if (document.active())
                document.requery();
        });
        sys::Dialogs().error(QString::fromStdString(e.what()));
        return false;
    }
}

// The main window's invoice lines can be edited and deleted after an add.
void AfterAdd(Tdm& dm)
{
    dm.windows().setReadOnly(Window::Main, QString::fromUtf8(ctl::InvoiceLineGrid), false);
    dm.windows().setEnabled(Window::Main, QString::fromUtf8(ctl::DeleteInvoiceLine), true);
}

// The invoice is the current document and a new line stands ready in adoPrCump.
void BeginInvoiceLine(Tdm& dm)
{
    dm.windows().setEnabled(Window::Main, QString::fromUtf8(ctl::PreviewInvoice), true);
    dm.OldQuantity = 0;
    dm.adoPrCump.append();
}

} // namespace

int NextLineNumber(db::Connection& cnc, const QVariant& invoiceId)
{
    db::Command q(cnc, QStringLiteral("Select max(nc) as Maxim from ServCumparate where id_fact= :id"),
                  QStringLiteral("Numarul liniei"));
    q.bind(QStringLiteral("id"), invoiceId);
    const QVariant max = q.scalar();
    return max.isNull() ? 1 : max.toInt() + 1;
}

// Makes `orderId` the current order again, with its client; false when it is gone.
bool ReturnToOrder(Tdm& dm, const QVariant& orderId)
{
    // Asked of the database: the list on screen may still show an order deleted meanwhile.
    db::Command q(dm.cnc, QStringLiteral("select id_cump from Comenzi where id = :id"), QStringLiteral("Comanda"));
    q.bind(QStringLiteral("id"), orderId);
    const QVariant client = q.scalar();
    if (client.isNull())
        return false;
    if (HasRows(dm.adoComenzi) && ValueOf(dm.adoComenzi, QStringLiteral("id")).toLongLong() == orderId.toLongLong())
        return true;
    if (!dm.adoClienti.locate(QStringLiteral("id"), {client}))
        return false;
    if (!dm.adoComenzi.active())
        Reopen(dm.adoComenzi, QStringLiteral("idc"), client);
    return dm.adoComenzi.locate(QStringLiteral("id"), {orderId});
}

bool AppendPriceListLine(Tdm& dm, LineEntryMode mode, const PriceListEntry& entry, const QVariant& orderId)
{
    if (mode == LineEntryMode::Order && orderId.isValid() && !ReturnToOrder(dm, orderId)) {
        Refuse(kNoOrder);
        return false;
    }
    db::DataSet& document = mode == LineEntryMode::Invoice        ? dm.adoNrFAct
                            : mode == LineEntryMode::DeliveryNote ? dm.adoNrProf
                                                                  : dm.adoComenzi;
    if (!HasRows(document)) {
        Refuse(mode == LineEntryMode::Invoice        ? kNoInvoice
               : mode == LineEntryMode::DeliveryNote ? kNoDeliveryNote
                                                     : kNoOrder);
        return false;
    }
    const db::DataSet& product = dm.adoProdSort;
    if (!HasRows(product)) {
        Refuse(kNoProduct);
        return false;
    }
    Parsed in;
    if (!Convert([&] {
            in.quantity = NumberIn(entry.quantity, kQuantity, dm.fs);
            in.discount = suite::StrToInt(entry.discount.trimmed());
        }))
        return false;

    const QVariant documentId = ValueOf(document, QStringLiteral("id"));
    const double q = static_cast<double>(in.quantity);
    const Currency p = Money(product, "Pret");
    const QString um = Text(product, "UM");
    const QVariant category = ValueOf(dm.adoSortim, QStringLiteral("Categorie"));
    const QString name = PeriodLineName(Text(product, "DenPr"), entry.month, entry.year);

    auto fillCommon = [&](db::DataSet& line) {
        Set(line, "id_fact", documentId);
        Set(line, "Denumire", name);
        Set(line, "UM", um);
        Set(line, "categorie", category);
        Set(line, "Serie", ValueOf(product, QStringLiteral("Serie")));
        Set(line, "Cantitate", q);
    };

    if (mode == LineEntryMode::Invoice) {
        if (!dm.ConfirmNegativeQuantity(q))
            return false;
        OpenLines(dm.adoPrCump, QStringLiteral("pnf"), documentId);
        const int decimals = DecimalsOf(dm, document);
        const int tipFact = ValueOf(document, QStringLiteral("TipFact")).toInt();
        InvoiceLineInput line{p, in.discount, q, FirmVatRate(dm), tipFact, IsPercentageUnit(um), {}, decimals};
        if (!FillPercentageBase(dm, documentId, tipFact, line))
            return false;
        const auto amounts = AmountsFor([&](double quantity) {
            InvoiceLineInput each = line;
            each.quantity = quantity;
            return PriceListInvoiceLine(each);
        }, q, entry.quantity, kDiscount, entry.discount);
        if (!amounts)
            return false;
        if (!WriteLine(dm, dm.adoPrCump, document, [&] {
            BeginInvoiceLine(dm);
            fillCommon(dm.adoPrCump);
            Set(dm.adoPrCump, "id_produs_lista", ValueOf(product, QStringLiteral("id")));
            Set(dm.adoPrCump, "NC", NextLineNumber(dm.cnc, documentId));
            Set(dm.adoPrCump, "cotaTVA", line.cotaTva);
            SetAmounts(dm.adoPrCump, *amounts);
            dm.adoPrCump.post();
            StoreInvoiceTotals(dm, decimals);
        }))
            return false;
    } else {
        const bool note = mode == LineEntryMode::DeliveryNote;
        db::DataSet& lines = note ? dm.adoPrProforma : dm.adoPrComandate;
        OpenLines(lines, note ? QStringLiteral("pif") : QStringLiteral("idc"), documentId);
        const int decimals = DecimalsOf(dm, document);
        const Currency rate = Money(product, "cotaTVA");
        const auto amounts = AmountsFor([&](double quantity) {
            return PriceListNoteLine(p, in.discount, quantity, rate, decimals);
        }, q, entry.quantity, kDiscount, entry.discount);
        if (!amounts)
            return false;
        if (!WriteLine(dm, lines, document, [&] {
            lines.last();
            lines.append();
            fillCommon(lines);
            if (note)
                Set(lines, "id_produs_lista", ValueOf(product, QStringLiteral("id")));
            else
                Set(lines, "Cumparator", entry.orderName);
            lines.fieldByName(QStringLiteral("cotaTVA")).setAsCurrency(rate);
            SetAmounts(lines, *amounts);
            lines.post();
        }))
            return false;
        if (!note)
            dm.adoPrComandateTotals(); // once more, as the order lists show it
    }
    sys::Dialogs().message(QStringLiteral("Serviciu adaugat"));
    AfterAdd(dm);
    return true;
}

bool AppendStockLine(Tdm& dm, LineEntryMode mode, const StockEntry& entry)
{
    const db::DataSet& layer = dm.adoMat;
    if (!HasRows(layer)) {
        Refuse(kNoProduct);
        return false;
    }
    Parsed in;
    if (!Convert([&] {
            in.quantity = NumberIn(entry.quantity, kQuantity, dm.fs);
            in.markup = NumberIn(entry.markup, kMarkup, dm.fs);
            in.salePrice = MoneyIn(entry.salePrice, kSalePrice, dm.fs);
        }))
        return false;
    const double q = static_cast<double>(in.quantity);
    if (layer.fieldByName(QStringLiteral("Cantit_in")).asFloat() < q) {
        Refuse(kAboveStock);
        return false;
    }
    if (mode == LineEntryMode::Order) {
        Refuse(kStockOnOrder);
        return false;
    }
    const bool invoice = mode == LineEntryMode::Invoice;
    db::DataSet& document = invoice ? dm.adoNrFAct : dm.adoNrProf;
    if (!HasRows(document)) {
        Refuse(invoice ? kNoInvoice : kNoDeliveryNote);
        return false;
    }

    const QVariant documentId = ValueOf(document, QStringLiteral("id"));
    const QString um = Text(layer, "um");
    const Currency pretIesire = Money(layer, "pretiesire");
    // The warehouse the goods leave from (any code above 0 marks a stock line).
    QVariant warehouse = ValueOf(dm.adoSort, QStringLiteral("cod"));
    if (warehouse.isNull() || warehouse.toLongLong() <= 0)
        warehouse = 1;
    const int rate = FirmVatRate(dm);

    auto fillCommon = [&](db::DataSet& line) {
        Set(line, "id_fact", documentId);
        Set(line, "Denumire", Text(layer, "denumire"));
        Set(line, "UM", um);
        Set(line, "categorie", ValueOf(dm.adoSortim, QStringLiteral("Categorie")));
        Set(line, "Serie", ValueOf(layer, QStringLiteral("Cod")));
        Set(line, "id_magazie", warehouse);
        Set(line, "Cantitate", q);
        Set(line, "id_actin", ValueOf(layer, QStringLiteral("keyin")));
    };

    if (invoice) {
        if (!dm.ConfirmNegativeQuantity(q))
            return false;
        OpenLines(dm.adoPrCump, QStringLiteral("pnf"), documentId);
        const int decimals = DecimalsOf(dm, document);
        const int tipFact = ValueOf(document, QStringLiteral("TipFact")).toInt();
        StockInvoiceLineInput line{in.salePrice, pretIesire, q, rate, tipFact, IsPercentageUnit(um), {}, decimals};
        if (!FillPercentageBase(dm, documentId, tipFact, line))
            return false;
        const auto amounts = AmountsFor([&](double quantity) {
            StockInvoiceLineInput each = line;
            each.quantity = quantity;
            return StockInvoiceLine(each);
        }, q, entry.quantity, kSalePrice, entry.salePrice);
        if (!amounts)
            return false;
        if (!WriteLine(dm, dm.adoPrCump, document, [&] {
            BeginInvoiceLine(dm);
            fillCommon(dm.adoPrCump);
            Set(dm.adoPrCump, "codm", ValueOf(layer, QStringLiteral("id_produs_in")).toLongLong());
            Set(dm.adoPrCump, "NC", NextLineNumber(dm.cnc, documentId));
            Set(dm.adoPrCump, "cotaTVA", rate);
            SetAmounts(dm.adoPrCump, *amounts);
            dm.adoPrCump.post();
            StoreInvoiceTotals(dm, decimals);
        }))
            return false;
    } else {
        OpenLines(dm.adoPrProforma, QStringLiteral("pif"), documentId);
        const int decimals = DecimalsOf(dm, document);
        const auto amounts = AmountsFor([&](double quantity) {
            return StockNoteLine(pretIesire, quantity, RateOf(rate), decimals);
        }, q, entry.quantity);
        if (!amounts)
            return false;
        if (!WriteLine(dm, dm.adoPrProforma, document, [&] {
            dm.adoPrProforma.last();
            dm.adoPrProforma.append();
            fillCommon(dm.adoPrProforma);
            Set(dm.adoPrProforma, "codm", ValueOf(layer, QStringLiteral("id_produs_in")).toDouble());
            SetAmounts(dm.adoPrProforma, *amounts);
            dm.adoPrProforma.post();
        }))
            return false;
    }
    AfterAdd(dm);
    return true;
}

} // namespace invoicing
