// The document arithmetic acting on the data module's datasets: reads the current rows,
// runs the pure rules of document_arithmetic.h and writes the fields back.
#include "invoicing/data/document_rules.h"

#include "invoicing/arithmetic/amount_to_words.h"
#include "platform/db/command.h"
#include "platform/db/dataset.h"
#include "platform/db/db_error.h"
#include "platform/db/value.h"

#include <QStringList>

namespace invoicing {

namespace {

// Turns a dataset without a connection into a DbError that names the dataset, so the SQL-based
// rules fail with a readable error rather than dereferencing a null connection.
db::Connection& ConnectionOf(const db::DataSet& ds)
{
    if (!ds.connection())
        throw db::DbError(ds.name(), QStringLiteral("setul de date nu are conexiune"));
    return *ds.connection();
}

// True only for an open dataset with at least one row; RecalcOrderTotals pairs it with the Insert
// state so that a new order, still with no rows, is not treated as missing.
bool HasCurrentRow(const db::DataSet& ds)
{
    return ds.active() && !ds.isEmpty();
}

// The document's key; null when there is no current row or it is not saved yet.
QVariant DocumentId(const db::DataSet& ds)
{
    // An empty dataset in Insert still holds the row being inserted, so it is read; a closed
    // dataset, or an empty one in any other state, gives an invalid QVariant.
    if (!ds.active() || (ds.isEmpty() && ds.state() != db::DataSetState::Insert))
        return {};
    const db::Field& id = ds.fieldByName(QStringLiteral("id"));
    // A null id, such as on a row not yet posted, also gives an invalid QVariant, which every
    // caller tests with isValid.
    return id.isNull() ? QVariant() : id.value();
}

QString Moneda(const db::DataSet& ds)
{
    return ds.fieldByName(QStringLiteral("moneda")).asString();
}

void SetMoneyFormat(db::DataSet& ds, const QString& name, const QString& format, bool alsoEdit = false)
{
    // findField yields null for a missing field, so a dataset without that column is skipped
    // silently.
    if (db::Field* f = ds.findField(name)) {
        f->displayFormat = format;
        // Only the invoice's Total also gets an edit format.
        if (alsoEdit)
            f->editFormat = format;
    }
}

DocumentTotals StoredTotals(const db::DataSet& doc)
{
    return {doc.fieldByName(QStringLiteral("Valoare")).asCurrency(),
            doc.fieldByName(QStringLiteral("ValoareTVA")).asCurrency(),
            doc.fieldByName(QStringLiteral("Total")).asCurrency()};
}

void WriteTotals(db::DataSet& doc, const DocumentTotals& t)
{
    doc.fieldByName(QStringLiteral("Total")).setAsCurrency(t.total);
    doc.fieldByName(QStringLiteral("Valoare")).setAsCurrency(t.valoare);
    doc.fieldByName(QStringLiteral("ValoareTVA")).setAsCurrency(t.valoareTva);
}

// Stores the totals on the document's current row. When storing fails, the row is
// brought back as it was (the edit begun here is cancelled, the totals of an edit
// already in progress restored) and the error goes on.
void StoreTotals(db::DataSet& doc, const DocumentTotals& t)
{
    // Captured before anything is written, so that an edit the caller had already opened can be
    // put back as it was.
    const DocumentTotals before = StoredTotals(doc);
    // Records whether this function opened the edit. If the row was already in Edit or Insert,
    // post() below saves the caller's other pending changes together with the totals.
    const bool began = doc.state() == db::DataSetState::Browse;
    try {
        if (began)
            doc.edit();
        WriteTotals(doc, t);
        doc.post();
    } catch (...) {
        // Errors from cancel or restore are swallowed so that the original error is the one
        // rethrown.
        try {
            if (began && doc.state() != db::DataSetState::Browse)
                doc.cancel();
            else if (!began)
                WriteTotals(doc, before);
        } catch (...) {
        }
        throw;
    }
}

void WriteLine(db::DataSet& line, const LineValues& v)
{
    line.fieldByName(QStringLiteral("Valoare")).setAsCurrency(v.valoare);
    line.fieldByName(QStringLiteral("ValoareTVA")).setAsCurrency(v.valoareTva);
}

// The three inputs shared by the invoice, order and delivery-note line rules.
struct LineInputs {
    double cantitate;
    Currency pretUnitar;
    Currency cotaTva;
};

LineInputs ReadLine(const db::DataSet& line)
{
    return {line.fieldByName(QStringLiteral("Cantitate")).asFloat(),
            line.fieldByName(QStringLiteral("PretUnitar")).asCurrency(),
            line.fieldByName(QStringLiteral("cotaTVA")).asCurrency()};
}

} // namespace

void RecalcInvoiceLine(db::DataSet& line, const db::DataSet& invoice, int& moneyDecimals)
{
    try {
        // Set first, so the module's decimals follow the invoice's currency even when reading or
        // writing the line throws afterwards.
        moneyDecimals = MoneyDecimals(Moneda(invoice));
        const LineInputs in = ReadLine(line);
        WriteLine(line, InvoiceLineValues(in.cantitate, in.pretUnitar, in.cotaTva, moneyDecimals));
    } catch (...) {
        // The line keeps what was written before the error; the user sees nothing.
    }
}

// Reads the line sums with SQL, adjusts the display formats, stores rounded totals only when they
// differ, and returns texts built from the sums. Errors from the SQL or from StoreTotals are not
// caught here.
TotalsText RecalcInvoiceTotals(db::DataSet& invoice, db::DataSet* lines, int& moneyDecimals)
{
    const QVariant id = DocumentId(invoice);
    if (!id.isValid())
        return EmptyTotalsText(suite::FormatSettings::invoicing());

    // TipFact picks, through PercentageLinesCount, whether lines with UM "%" are included in the
    // sums.
    const int tipFact = static_cast<int>(invoice.fieldByName(QStringLiteral("TipFact")).asInteger());
    const LineSums sums = SumDocumentLines(ConnectionOf(invoice), QStringLiteral("ServCumparate"), id,
                                       PercentageLinesCount(tipFact));

    moneyDecimals = MoneyDecimals(Moneda(invoice));
    // Only 2 decimals get "0.00"; any other count gets four places. For example, MoneyDecimals
    // returning 4 gives "0.0000".
    const QString format = moneyDecimals == 2 ? QStringLiteral("0.00") : QStringLiteral("0.0000");
    // lines may be null or closed; its formats are then left as they are.
    if (lines && lines->active()) {
        for (const char* name : {"PretUnitar", "Valoare", "ValoareTVA"})
            SetMoneyFormat(*lines, QString::fromLatin1(name), format);
    }
    SetMoneyFormat(invoice, QStringLiteral("Valoare"), format);
    SetMoneyFormat(invoice, QStringLiteral("ValoareTVA"), format);
    SetMoneyFormat(invoice, QStringLiteral("Total"), format, true);

    // No line counting stores 0: the totals always follow the lines.
    const DocumentTotals totals = RoundTotals(sums, moneyDecimals);
    // Posting only on a difference means reopening an invoice whose stored Total already equals
    // its lines' sum writes nothing and fires no post.
    if (totals != StoredTotals(invoice))
        StoreTotals(invoice, totals);
    // The texts come from the sums and decimals, not from the fields just stored.
    return FormatTotals(sums, moneyDecimals, suite::FormatSettings::invoicing());
}

TotalsText InvoiceTotalsAfterLineDelete(db::DataSet& invoice, db::DataSet* lines, int& moneyDecimals)
{
    // No rule of its own: the totals are read again from the lines still saved.
    return RecalcInvoiceTotals(invoice, lines, moneyDecimals);
}

TotalsText RecalcOrderTotals(db::DataSet& orders, int& moneyDecimals)
{
    // A closed order, or an empty one not being inserted, gets the empty texts and nothing is
    // stored.
    if (!HasCurrentRow(orders) && orders.state() != db::DataSetState::Insert)
        return EmptyTotalsText(suite::FormatSettings::invoicing());
    const QVariant id = DocumentId(orders);
    // An order still being inserted has no id yet. StoreTotals with default totals then posts that
    // insert, outside any try, so a failure reaches the caller.
    if (!id.isValid()) {
        StoreTotals(orders, {});
        return EmptyTotalsText(suite::FormatSettings::invoicing());
    }

    // The sums are read before the try, so an SQL error here propagates, while errors from the
    // requery onward are swallowed.
    const LineSums sums = SumDocumentLines(ConnectionOf(orders), QStringLiteral("ServiciiComandate"), id, true);
    try {
        moneyDecimals = MoneyDecimals(Moneda(orders));
        // requery reloads the rows and loses the current position; locate by the saved id restores
        // it before the totals are written.
        orders.requery();
        // An order another workstation deleted meanwhile is gone: editing the list there
        // would start a new, empty order instead.
        if (orders.locate(QStringLiteral("id"), {id}))
            StoreTotals(orders, RoundTotals(sums, moneyDecimals));
    } catch (...) {
        // The order keeps its stored totals; the footers still show the sums.
    }
    return FormatTotals(sums, moneyDecimals, suite::FormatSettings::invoicing());
}

TotalsText RecalcDeliveryNoteTotals(db::DataSet& note, int& moneyDecimals)
{
    const QVariant id = DocumentId(note);
    if (!id.isValid())
        return EmptyTotalsText(suite::FormatSettings::invoicing());
    moneyDecimals = MoneyDecimals(Moneda(note));
    const LineSums sums = SumDocumentLines(ConnectionOf(note), QStringLiteral("ProdusePeProforma"), id, false);
    // anyLine is false when the note has no lines, so such a note shows the same empty texts as a
    // note without an id.
    if (!sums.anyLine)
        return EmptyTotalsText(suite::FormatSettings::invoicing());
    return FormatTotals(sums, moneyDecimals, suite::FormatSettings::invoicing());
}

void RecalcDeliveryNoteLine(db::DataSet& line, const db::DataSet& note, int& moneyDecimals)
{
    // Unlike RecalcInvoiceLine this rule has no try, so errors from reading or writing the line
    // reach the caller.
    moneyDecimals = MoneyDecimals(Moneda(note));
    const LineInputs in = ReadLine(line);
    WriteLine(line, DeliveryNoteLineValues(in.cantitate, in.pretUnitar, in.cotaTva, moneyDecimals));
}

void RecalcOrderLine(db::DataSet& line, const db::DataSet& order, int& moneyDecimals)
{
    // Like the delivery-note rule, errors here are not caught.
    moneyDecimals = MoneyDecimals(Moneda(order));
    const LineInputs in = ReadLine(line);
    WriteLine(line, OrderLineValues(in.cantitate, in.pretUnitar, in.cotaTva, moneyDecimals));
}

namespace {
// Set while the price list's own rule writes a row: its Pret is then the rule's, not typed.
bool recalculatingPriceListRow = false;
} // namespace

// Fills every derived price-list field from the row's currency, quantity, VAT rate and the three
// unit prices. While it writes, the flag below makes RecalcPriceListRowFromPrice return at once,
// so the Pret written here is not handled as a typed price.
void RecalcPriceListRow(db::DataSet& product, int& moneyDecimals)
{
    // Only the outermost call clears the flag, so a call nested through the field events of the
    // writes below cannot clear it while the outer one is still writing.
    const bool outer = !recalculatingPriceListRow;
    recalculatingPriceListRow = true;
    // The destructor clears the flag on both normal return and exception.
    struct Reset {
        bool outer;
        ~Reset()
        {
            if (outer)
                recalculatingPriceListRow = false;
        }
    } reset{outer};
    try {
        auto f = [&product](const char* name) -> db::Field& { return product.fieldByName(QString::fromLatin1(name)); };
        PriceListRow row;
        row.moneda = f("moneda").asString();
        // Set before the other reads, so the decimals follow the row's currency even if a later
        // field read throws.
        moneyDecimals = MoneyDecimals(row.moneda);
        row.cantit = f("Cantit").asFloat();
        row.pretUTva = f("PretUTVA").asCurrency();
        row.cotaTva = f("cotaTVA").asCurrency();
        row.pretUUsa = f("PretUUSA").asCurrency();
        row.pretUEuro = f("PretUEuro").asCurrency();
        // Computes the lei, USD and EUR values, VAT amounts, totals and Pret into row; nothing is
        // written to the dataset until it returns.
        ComputePriceListRow(row);
        f("TotalLei").setAsCurrency(row.totalLei);
        f("ValoareLei").setAsCurrency(row.valoareLei);
        f("TVA").setAsCurrency(row.tva);
        f("Pret").setAsCurrency(row.pret);
        f("ValoareUSA").setAsCurrency(row.valoareUsa);
        f("TvaUSa").setAsCurrency(row.tvaUsa);
        f("TotalUSA").setAsCurrency(row.totalUsa);
        f("ValoareEuro").setAsCurrency(row.valoareEuro);
        f("TvaEuro").setAsCurrency(row.tvaEuro);
        f("TotalEuro").setAsCurrency(row.totalEuro);
    } catch (...) {
        // The row keeps what was written before the error; the user sees nothing.
    }
}

void RecalcPriceListRowFromPrice(db::DataSet& product, int& moneyDecimals)
{
    // Skips rows being written by RecalcPriceListRow, whose Pret is computed rather than typed.
    if (recalculatingPriceListRow)
        return;
    try {
        // The row's currency decides the decimals PriceWithVat rounds PretUTVA to.
        moneyDecimals = MoneyDecimals(product.fieldByName(QStringLiteral("moneda")).asString());
        const Currency pret = product.fieldByName(QStringLiteral("Pret")).asCurrency();
        const Currency cota = product.fieldByName(QStringLiteral("cotaTVA")).asCurrency();
        // The price with VAT's own rule then fills the values (and Pret, which the typed
        // value replaces once this check returns).
        product.fieldByName(QStringLiteral("PretUTVA")).setAsCurrency(PriceWithVat(pret, cota, moneyDecimals));
    } catch (...) {
        // The row keeps what was written before the error; the user sees nothing.
    }
}

void RecalcProductValues(db::DataSet& product, int& moneyDecimals)
{
    // When the dataset has no moneda field, moneyDecimals keeps its previous value;
    // ComputeProductValues is not given the decimals either way.
    if (db::Field* moneda = product.findField(QStringLiteral("moneda")))
        moneyDecimals = MoneyDecimals(moneda->asString());
    const ProductValues v = ComputeProductValues(product.fieldByName(QStringLiteral("Cantit")).asFloat(),
                                                 product.fieldByName(QStringLiteral("Pret")).asCurrency(),
                                                 product.fieldByName(QStringLiteral("cotaTVA")).asCurrency());
    product.fieldByName(QStringLiteral("ValoareLei")).setAsCurrency(v.valoareLei);
    product.fieldByName(QStringLiteral("TVA")).setAsCurrency(v.tva);
    product.fieldByName(QStringLiteral("TotalLei")).setAsCurrency(v.totalLei);
}

void ReceiptAmountRule(db::DataSet& receipt, const db::DataSet& invoice, const suite::FormatSettings& fs)
{
    const Currency suma = receipt.fieldByName(QStringLiteral("Suma")).asCurrency();
    // A currency with no words code leaves Sumaliteral as it was.
    if (const auto code = WordsCurrencyCode(Moneda(invoice)))
        receipt.fieldByName(QStringLiteral("Sumaliteral"))
            .setAsString(AmountToWords(WordsOptionNumbers, WordsLanguageRomanian, *code, suma, WordsLetterCaseAsIs));

    // The invoice's other saved receipts: a receipt being edited is not counted twice.
    const QVariant invoiceId = DocumentId(invoice);
    const db::Field& ownIdField = receipt.fieldByName(QStringLiteral("id"));
    const QVariant ownId = ownIdField.isNull() ? QVariant() : ownIdField.value();
    // Summing only the saved receipts and adding suma separately avoids counting this receipt
    // twice when it is a saved one being edited.
    QString sql = QStringLiteral("Select Sum(Suma) from Incasari Where id_act = :ida");
    // A receipt not yet saved has a null id and no saved row to exclude, so both the clause and
    // its parameter are left out.
    if (ownId.isValid())
        sql += QStringLiteral(" and id <> :idc");
    db::Command cmd(ConnectionOf(receipt), sql, QStringLiteral("Incasarile facturii"));
    cmd.bind(QStringLiteral("ida"), invoiceId);
    if (ownId.isValid())
        cmd.bind(QStringLiteral("idc"), ownId);
    const QVariant saved = cmd.scalar();
    // Stays empty when the Sum is NULL, that is when there are no other saved receipts, so
    // RemainderComment can tell "none" apart from a sum of zero.
    std::optional<Currency> others;
    if (saved.isValid() && !saved.isNull())
        others = db::VariantToCurrency(saved);

    const Currency total = invoice.fieldByName(QStringLiteral("Total")).asCurrency();
    // Comentariu is written only when RemainderComment returns a text; otherwise it keeps its
    // previous content.
    if (const auto comment = RemainderComment(total, others, suma, fs))
        receipt.fieldByName(QStringLiteral("Comentariu")).setAsString(*comment);
}

void RecalcInvoicePaid(db::DataSet& invoice)
{
    const QVariant id = DocumentId(invoice);
    if (!id.isValid())
        return;
    db::Command cmd(ConnectionOf(invoice), QStringLiteral("Select Sum(Suma) from Incasari Where id_act = :ida"),
                    QStringLiteral("Incasarile facturii"));
    cmd.bind(QStringLiteral("ida"), id);
    const QVariant saved = cmd.scalar();
    const bool anyReceipt = saved.isValid() && !saved.isNull();
    // An invoice with no saved receipts counts as unpaid whatever its total, without calling
    // IsPaid.
    const bool paid = anyReceipt
        && IsPaid(invoice.fieldByName(QStringLiteral("Total")).asCurrency(), db::VariantToCurrency(saved));

    db::Field& achitata = invoice.fieldByName(QStringLiteral("Achitata"));
    // A null Achitata is always written, so the flag ends up with an explicit value even when it
    // would read as equal.
    if (achitata.asBoolean() == paid && !achitata.isNull())
        return;
    const bool began = invoice.state() == db::DataSetState::Browse;
    try {
        if (began)
            invoice.edit();
        achitata.setAsBoolean(paid);
        invoice.post();
    } catch (...) {
        // Unlike StoreTotals, an edit the caller had already opened is not restored; only an edit
        // begun here is cancelled before the error is rethrown.
        if (began && invoice.state() != db::DataSetState::Browse)
            invoice.cancel();
        throw;
    }
}

namespace {

// %1 is the line table. Column 2 is NULL when no line matches, which SumDocumentLines turns into
// anyLine.
const QString kSumsSelect =
    QStringLiteral("Select Sum(ValoareTVA), Sum(Valoare), Sum(Valoare+ValoareTVA) from %1 where id_fact = :id");
// Percentage lines left out; a line without a unit is an ordinary line.
const QString kWithoutPercentLines = QStringLiteral(" and (um is null or um <> '%')");

} // namespace

LineSums SumDocumentLines(db::Connection& cnc, const QString& table, const QVariant& documentId,
                          bool withPercentageLines)
{
    // The table name is placed into the SQL text rather than bound as a parameter, so it is first
    // checked against the three line tables; any other name throws.
    static const QStringList lineTables = {QStringLiteral("ServCumparate"), QStringLiteral("ServiciiComandate"),
                                           QStringLiteral("ProdusePeProforma")};
    if (!lineTables.contains(table))
        throw db::DbError(QStringLiteral("Totalurile documentului"), QStringLiteral("tabel necunoscut: ") + table);
    db::Command cmd(cnc, kSumsSelect.arg(table) + (withPercentageLines ? QString() : kWithoutPercentLines),
                    QStringLiteral("Totalurile documentului"));
    cmd.bind(QStringLiteral("id"), documentId);
    LineSums sums;
    // With no result row, the default-constructed LineSums is returned as it is.
    if (!cmd.step())
        return sums;
    const QVariant total = cmd.column(2);
    sums.anyLine = !total.isNull();
    sums.vat = db::VariantToCurrency(cmd.column(0));
    sums.value = db::VariantToCurrency(cmd.column(1));
    sums.total = db::VariantToCurrency(total);
    return sums;
}

} // namespace invoicing
