/*
 * Turns the current order of adoComenzi into new rows: a new order, a delivery note, an invoice
 * with the order's lines, or an invoice with one summary line; it also gives the checked-order sum
 * and opens the report period. Each conversion first recalculates the order's totals. Under a
 * transaction it then checks that the order still exists and that its lines fit the line buffer,
 * writes the header and the buffered lines, and commits. Both invoice kinds go through
 * WriteOrderInvoice, which on any error rolls back, requeries adoNrFAct and rethrows.
 */
#include "invoicing/orders/order_rules.h"

#include "common/format.h"
#include "invoicing/data/data_module.h"
#include "invoicing/delivery_notes/delivery_note_rules.h"
#include "invoicing/lines/document_copy.h"
#include "invoicing/lines/line_buffer.h"
#include "platform/db/command.h"
#include "platform/db/dataset_helpers.h"
#include "platform/db/transaction.h"
#include "platform/db/value.h"
#include "platform/system/dialogs.h"

#include <stdexcept>

namespace invoicing {

using db::HasRows;
using db::IgnoreErrors;
using db::ValueOf;

namespace {

// The id of the row current in adoComenzi. Every helper below reads that row, so it must stay
// current through a whole conversion.
QVariant OrderId(const Tdm& dm)
{
    return ValueOf(dm.adoComenzi, QStringLiteral("id"));
}

// Nume and Prenume of the current Angajati row, joined by one space. It is written as the operator
// of orders, delivery notes and invoices.
QString OperatorName(const Tdm& dm)
{
    return ValueOf(dm.Angajati, QStringLiteral("Nume")).toString() + QLatin1Char(' ') +
           ValueOf(dm.Angajati, QStringLiteral("Prenume")).toString();
}

// A null money column reads as a default Currency instead of failing, so an order without totals
// gives zero values.
suite::Currency OrderMoney(const Tdm& dm, const char* field)
{
    const QVariant v = ValueOf(dm.adoComenzi, QString::fromUtf8(field));
    return v.isNull() ? suite::Currency{} : db::VariantToCurrency(v);
}

// The order's date only, without its time, formatted with the data module's format settings. It is
// used in the invoice's contract text and in the summary line's name.
QString OrderDateText(const Tdm& dm)
{
    return suite::DateToStr(ValueOf(dm.adoComenzi, QStringLiteral("data")).toDateTime().date(), dm.fs);
}

// "Valideaza" of the order lines: the order's totals from its lines, as the conversions
// copy them.
void RecalcOrder(Tdm& dm)
{
    // Runs before each conversion so that the Valoare, ValoareTVA and Total read by OrderMoney
    // match the current lines.
    dm.adoPrComandateTotals();
}

// Fills the buffer from the current order's lines as they are under the lock; false (with
// the message) when they do not fit.
bool FillFromOrder(Tdm& dm, LineBuffer& buffer)
{
    // FillLineBuffer returns the number of lines read. A count above LineBuffer::Slots means they
    // did not fit, and the caller writes nothing.
    if (FillLineBuffer(dm.cnc, LineTable::Order, OrderId(dm), buffer) > LineBuffer::Slots) {
        sys::Dialogs().message(TooManyLinesText());
        return false;
    }
    return true;
}

// The order as the user saw it is still there.
bool OrderStillThere(Tdm& dm)
{
    // Runs inside the caller's transaction, so a row deleted since the grid was loaded stops the
    // conversion before anything is written. A count of zero gives false.
    db::Command q(dm.cnc, QStringLiteral("select count(*) from Comenzi where id = :id"), QStringLiteral("Comanda"));
    q.bind(QStringLiteral("id"), OrderId(dm));
    return q.scalar().toInt() > 0;
}

// What the new-invoice dialog would propose, for the columns the order does not give.
NewInvoiceDefaults ProposedInvoice(const Tdm& dm)
{
    // The date comes from the order without its time, and the other values are fixed, with tipFact
    // 0 and lei as currency. WriteOrderInvoice overwrites most of these columns after the insert.
    NewInvoiceDefaults d;
    d.data = ValueOf(dm.adoComenzi, QStringLiteral("data")).toDateTime().date();
    d.curs = QStringLiteral("-");
    d.invoiceTypeText = ValueOf(dm.adoSetari, QStringLiteral("cotaTVA")).toString();
    d.tipFact = 0;
    d.payment = QStringLiteral("Chitanta FISCALA");
    d.moneda = QStringLiteral("RON");
    return d;
}

// The delegate columns of an invoice. OrderToInvoice fills them from the client row,
// OrderToSummaryInvoice from the Delegati row.
struct Delegate {
    QVariant name, cnp, series, number, issuer;
};

// Writes the invoice of an order and, through `writeLines`, its lines, in one transaction;
// on an error nothing stays and the error goes on to the error box. Returns the id.
template <class F>
QVariant WriteOrderInvoice(Tdm& dm, const Delegate& delegate, F&& writeLines)
{
    db::DataSet& invoices = dm.adoNrFAct;
    const QVariant order = OrderId(dm);
    const QDateTime orderDate = ValueOf(dm.adoComenzi, QStringLiteral("data")).toDateTime();
    // The contract text is the order id, a space and the order date; for example, order 57 gives
    // "57 " followed by the formatted date.
    const QString contract = order.toString() + QLatin1Char(' ') + OrderDateText(dm);
    const auto valoare = OrderMoney(dm, "Valoare");
    const auto tva = OrderMoney(dm, "ValoareTVA");
    const auto total = OrderMoney(dm, "Total");

    // All the order's values are read before this point. From here on, the invoice header, its
    // lines and the commit succeed or fail together.
    db::Transaction tx(dm.cnc);
    try {
        // InsertInvoice starts a row in adoNrFAct with the proposed defaults, and the set calls
        // overwrite its columns with the order's client, date, operator and delegate. Setting nf
        // to 0 leaves the invoice unnumbered, which the printing code treats as a proforma.
        dm.InsertInvoice(ProposedInvoice(dm));
        auto set = [&](const char* f, const QVariant& v) { invoices.fieldByName(QString::fromUtf8(f)).setValue(v); };
        set("id_cump", ValueOf(dm.adoClienti, QStringLiteral("id")));
        set("nf", 0);
        set("data", orderDate);
        set("Operator", OperatorName(dm));
        set("CNP", ValueOf(dm.Angajati, QStringLiteral("CNP")));
        set("contract", contract);
        set("cotaTVA", ValueOf(dm.adoSetari, QStringLiteral("cotaTVA")).toString());
        set("TipFact", 0);
        set("NumeDelegat", delegate.name);
        set("DelegatCNP", delegate.cnp);
        set("SeriaBuletin", delegate.series);
        set("NrBuletin", delegate.number);
        set("Sectia", delegate.issuer);
        invoices.fieldByName(QStringLiteral("Total")).setAsCurrency(total);
        invoices.fieldByName(QStringLiteral("ValoareTVA")).setAsCurrency(tva);
        invoices.fieldByName(QStringLiteral("Valoare")).setAsCurrency(valoare);
        invoices.post();
        // The id is read after post, once the row has been stored, and is handed to writeLines so
        // the lines go to this invoice.
        const QVariant id = invoices.fieldByName(QStringLiteral("id")).value();
        writeLines(id);
        tx.commit();
        return id;
    } catch (...) {
        // The cleanup steps ignore their own errors so that the original exception is the one
        // rethrown. A pending insert is cancelled, the transaction is rolled back, and adoNrFAct
        // is reloaded from the database.
        IgnoreErrors([&] {
            if (invoices.active() && invoices.state() != db::DataSetState::Browse)
                invoices.cancel();
        });
        tx.rollback();
        IgnoreErrors([&] { invoices.requery(); });
        throw;
    }
}

void ShowNewInvoice(Tdm& dm, const QVariant& id)
{
    // Makes the new invoice current, keeps its id as the last invoice and enables the main
    // window's invoice preview, so the user can check the invoice before validating it.
    MakeCurrent(dm.adoNrFAct, id);
    dm.LastInvoiceId = id.toDouble();
    dm.windows().setEnabled(Window::Main, ctl::PreviewInvoice, true);
    sys::Dialogs().message(QStringLiteral(
        "Factura adaugata. Validarea acesteia se poate face dupa ce verificati corectitudinea facturii."));
}

} // namespace

QVariant InsertOrder(Tdm& dm, const NewOrder& order, const QDateTime& dataExped)
{
    // Without a current client nothing is written and a null id is returned, which the caller
    // takes as a stop.
    const QVariant client = ValueOf(dm.adoClienti, QStringLiteral("id"));
    if (client.isNull())
        return {};
    auto fromClient = [&](const char* f) { return ValueOf(dm.adoClienti, QString::fromUtf8(f)); };
    db::Transaction tx(dm.cnc);
    // The buyer's name, codes, address, account and bank are copied from the client row as it is
    // now, so later edits to the client do not change this order. The currency is always lei.
    db::Command insert(
        dm.cnc,
        QStringLiteral("INSERT INTO Comenzi (id_cump, data, Comentariu, Cumparator, DataExped, Operator, CNP, "
                       "CUI_Cumparator, RegCom_Cumparator, SediulCumparator, judetulCumparator, ContulCumparator, "
                       "BancaCumparator, cotaTVA, moneda) VALUES (:client, :data, :comentariu, :cumparator, :exped, :op, "
                       ":cnp, :cui, :regcom, :sediul, :judet, :cont, :banca, :cota, 'RON')"),
        QStringLiteral("Comanda noua"));
    insert.bind(QStringLiteral("client"), client);
    insert.bind(QStringLiteral("data"), order.data);
    insert.bind(QStringLiteral("comentariu"), order.Comentariu);
    insert.bind(QStringLiteral("cumparator"), fromClient("Cumparator"));
    insert.bind(QStringLiteral("exped"), dataExped);
    insert.bind(QStringLiteral("op"), OperatorName(dm));
    insert.bind(QStringLiteral("cnp"), ValueOf(dm.adoSetari, QStringLiteral("CNP")));
    insert.bind(QStringLiteral("cui"), fromClient("CUI"));
    insert.bind(QStringLiteral("regcom"), fromClient("RegCom"));
    insert.bind(QStringLiteral("sediul"), fromClient("Sediul"));
    insert.bind(QStringLiteral("judet"), fromClient("Judet"));
    insert.bind(QStringLiteral("cont"), fromClient("Cont"));
    insert.bind(QStringLiteral("banca"), fromClient("Banca"));
    insert.bind(QStringLiteral("cota"), ValueOf(dm.adoSetari, QStringLiteral("cotaTVA")).toString());
    insert.execute();
    // The generated id is taken from the insert before the commit. After the commit, adoComenzi
    // moves onto the new row so the caller's line entry sees it.
    const qint64 id = insert.lastInsertId();
    tx.commit();
    MakeCurrent(dm.adoComenzi, id);
    return id;
}

bool OrderHasLines(Tdm& dm)
{
    // Both the order grid and its lines grid must be non-empty.
    return HasRows(dm.adoComenzi) && HasRows(dm.adoPrComandate);
}

bool OrderToDeliveryNote(Tdm& dm, LineBuffer& buffer)
{
    // Clears lines and series that an earlier document left in the shared buffer, before this
    // order's lines go in.
    buffer.ClearLineBufferWithSeries();
    RecalcOrder(dm);
    // The existence check, the line read and both writes run in one transaction, and an early
    // return leaves it without a commit.
    db::Transaction tx(dm.cnc);
    if (!OrderStillThere(dm) || !FillFromOrder(dm, buffer))
        return false;
    NewDeliveryNote note;
    note.client = ValueOf(dm.adoClienti, QStringLiteral("id"));
    note.data = ValueOf(dm.adoComenzi, QStringLiteral("data")).toDateTime();
    note.moneda = QStringLiteral("RON");
    note.Operator = OperatorName(dm);
    note.CNP = ValueOf(dm.Angajati, QStringLiteral("CNP"));
    note.valoare = OrderMoney(dm, "Valoare");
    note.valoareTva = OrderMoney(dm, "ValoareTVA");
    note.total = OrderMoney(dm, "Total");
    const qint64 id = WriteDeliveryNote(dm.cnc, note);
    WriteLineBuffer(dm.cnc, LineTable::DeliveryNote, id, buffer);
    tx.commit();
    // Shown only after the commit, with the client and the new id, so the note on screen is the
    // stored one.
    ShowDeliveryNote(dm, note.client, id);
    sys::Dialogs().message(QStringLiteral("Aviz adaugat."));
    return true;
}

bool OrderToInvoice(Tdm& dm, LineBuffer& buffer)
{
    buffer.ClearLineBufferWithSeries();
    RecalcOrder(dm);
    {
        // The lines as they are now; the invoice's own transaction reads them again.
        db::Transaction check(dm.cnc);
        // This check transaction ends at the closing brace, before WriteOrderInvoice opens its
        // own. This first read only decides whether to go on.
        if (!OrderStillThere(dm) || !FillFromOrder(dm, buffer))
            return false;
    }
    auto fromClient = [&](const char* f) { return ValueOf(dm.adoClienti, QString::fromUtf8(f)); };
    // The delegate columns come from the client row, so each such invoice carries the client's
    // usual delegate.
    const Delegate delegate{fromClient("Delegat"), fromClient("CNPDelegat"), fromClient("SerieBuletin"),
                            fromClient("NrBuletin"), fromClient("Sectia")};
    const QVariant id = WriteOrderInvoice(dm, delegate, [&](const QVariant& invoiceId) {
        // The lines are read again inside the invoice transaction. If they no longer fit, the
        // throw also rolls back the invoice header.
        if (FillLineBuffer(dm.cnc, LineTable::Order, OrderId(dm), buffer) > LineBuffer::Slots)
            throw std::runtime_error(TooManyLinesText().toStdString());
        WriteLineBuffer(dm.cnc, LineTable::Invoice, invoiceId, buffer);
    });
    ShowNewInvoice(dm, id);
    return true;
}

bool OrderToSummaryInvoice(Tdm& dm)
{
    RecalcOrder(dm);
    const QVariant order = OrderId(dm);
    // For example, order 57 gives "Servicii catering conform comenzii 57/ " followed by the order
    // date.
    const QString name =
        QStringLiteral("Servicii catering conform comenzii ") + order.toString() + QStringLiteral("/ ") + OrderDateText(dm);
    auto fromDelegate = [&](const char* f) { return ValueOf(dm.Delegati, QString::fromUtf8(f)); };
    // Here the delegate columns come from the current Delegati row, not from the client.
    const Delegate delegate{fromDelegate("Nume"), fromDelegate("CNP"), fromDelegate("SerieCI"), fromDelegate("NrCI"),
                            fromDelegate("Sectia")};
    // A local one-line buffer is used, so the main window's line buffer is left as it was.
    LineBuffer one;
    LineBufferSlot line;
    line.Denumire = name;
    line.UM = QStringLiteral("-");
    // Quantity is 1 and unit price is zero, while Valoare and ValoareTVA carry the whole order's
    // amounts.
    line.Cantitate = 1;
    line.PretUnitar = suite::Currency{};
    line.Valoare = OrderMoney(dm, "Valoare");
    line.ValoareTVA = OrderMoney(dm, "ValoareTVA");
    line.categorie = QStringLiteral("-1");
    line.id_magazie = -1;
    // The single line goes into slot 1 of the local buffer.
    one.set(1, line);
    const QVariant id = WriteOrderInvoice(dm, delegate, [&](const QVariant& invoiceId) {
        WriteLineBuffer(dm.cnc, LineTable::Invoice, invoiceId, one);
    });
    ShowNewInvoice(dm, id);
    return true;
}

QString CheckedOrdersSum(Tdm& dm)
{
    // A pending edit of the current order, such as a box just ticked in bifat, is posted first so
    // that the sum query sees it.
    const db::DataSetState state = dm.adoComenzi.state();
    if (state == db::DataSetState::Edit || state == db::DataSetState::Insert)
        dm.adoComenzi.post();
    db::Command q(dm.cnc,
                  QStringLiteral("Select Sum(Total), Sum(ValoareTVA), Sum(Valoare) from Comenzi Where id_cump = :client "
                                 "and bifat = 1"),
                  QStringLiteral("Suma comenzilor bifate"));
    q.bind(QStringLiteral("client"), ValueOf(dm.adoClienti, QStringLiteral("id")));
    QStringList sums;
    // A SUM over no matching rows returns null, which shows as empty text. With nothing checked,
    // the result is "Total: ; TVA=; Valoare=".
    if (q.step()) {
        for (int i = 0; i < 3; ++i) {
            const QVariant v = q.column(i);
            sums << (v.isNull() ? QString() : suite::FloatToStr(v.toDouble(), dm.fs));
        }
    }
    q.reset();
    // Pads the list to three parts when no row came back, so all three labels still get a value.
    while (sums.size() < 3)
        sums << QString();
    return QStringLiteral("Total: ") + sums[0] + QStringLiteral("; TVA=") + sums[1] + QStringLiteral("; Valoare=") +
           sums[2];
}

void OpenOrderPeriod(Tdm& dm, const QDate& from, const QDate& to)
{
    // Both report datasets get the same period. Each is closed before its parameters change, so
    // open runs the query again.
    for (db::DataSet* ds : {&dm.adoRaportareBucatatarie, &dm.adoRapBucTotal}) {
        ds->close();
        ds->setParam(QStringLiteral("pd1"), PeriodStart(from));
        ds->setParam(QStringLiteral("pd2"), PeriodEnd(to));
        ds->open();
    }
}

} // namespace invoicing
