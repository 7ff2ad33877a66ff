// Orders: a new order, its conversions into a delivery note and invoices, the line entry
// that stays on the order it was opened for, the sum of the checked orders and the
// period of the order reports.
#include "dm_fixture.h"

#include "invoicing/lines/line_buffer.h"
#include "invoicing/lines/line_entry_append.h"
#include "invoicing/orders/order_rules.h"

namespace invoicing::testing {
namespace {

using sys::Answer;

// ALFA's order 1 (6 March, "Pizza" 2 x 30) gets a line without a name and a line with a
// fractional quantity for one of the client's people.
const char* kOrderLines = R"(
INSERT INTO ServiciiComandate (id, id_fact, NC, Denumire, UM, Cantitate, PretUnitar, Valoare, ValoareTVA, cotaTVA,
                               Serie, Cumparator) VALUES
  (3, 1, 2, '', 'buc', 1, 0, 0, 0, 9, NULL, NULL),
  (4, 1, 3, 'Supa', 'portie', 2.5, 15, 37.5, 3.38, 9, 'S1', 'Ana');
INSERT INTO Delegati (id, Nume, Prenume, CNP, SerieCI, NrCI, Sectia) VALUES
  (1, 'Rusu', 'Ion', '1700101000000', 'IS', '112233', 'SPCLEP Iasi');
)";

// Each test starts from ALFA's order 1 holding three lines: the pizza, a line without a name, and
// 2.5 portions of soup for Ana.
class OrdersTest : public DataModuleTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(start());
        suite->exec(QString::fromUtf8(kOrderLines));
        // Delegati is requeried so the delegate inserted above is seen, because the summary
        // invoice takes it.
        dm->Delegati.requery();
        goToClient("ALFA SRL");
        ASSERT_TRUE(dm->adoComenzi.locate("id", {1}));
    }
    // Reads a column of the newest invoice by max(id), so it only means something right after a
    // conversion has added one.
    QVariant invoice(const char* column)
    {
        return suite->scalar(QStringLiteral("select %1 from Facturi where id = %2").arg(column).arg(newInvoice()));
    }
    qint64 newInvoice() { return suite->scalar("select max(id) from Facturi").toLongLong(); }
    // Reads a column of one invoice line, found by the invoice id and the line number NC.
    QVariant line(qint64 invoiceId, int nc, const char* column)
    {
        return suite->scalar(
            QStringLiteral("select %1 from ServCumparate where id_fact = %2 and NC = %3").arg(column).arg(invoiceId).arg(nc));
    }
    // A conversion copies the order and leaves it as it was: it still has three lines, and its
    // Achitata and bifat still add to 0.
    void expectOrderUntouched()
    {
        EXPECT_EQ(suite->count("ServiciiComandate", "id_fact = 1"), 3);
        EXPECT_EQ(suite->scalar("select Achitata + bifat from Comenzi where id = 1").toInt(), 0);
    }
    LineBuffer buffer;
};

TEST_F(OrdersTest, InvoiceFromAnOrderHasTheOrdersLinesAndTotals)
{
    // The operator with id 1 is made current, and the invoice's Operator column begins with that
    // name.
    dm->Angajati.locate("id", {1});
    const int invoices = suite->count("Facturi");
    ASSERT_TRUE(OrderToInvoice(*dm, buffer));
    ASSERT_EQ(suite->count("Facturi"), invoices + 1);
    const qint64 id = newInvoice();

    // The new invoice carries nf 0. Its contract text joins the order's id and date as "1
    // 06.03.2024".
    EXPECT_EQ(invoice("nf").toLongLong(), 0);
    EXPECT_EQ(invoice("id_cump").toLongLong(), 1);
    EXPECT_EQ(invoice("data").toString(), "2024-03-06 00:00:00");
    EXPECT_EQ(invoice("contract").toString(), "1 06.03.2024");
    EXPECT_EQ(invoice("TipFact").toInt(), 0);
    EXPECT_EQ(invoice("cotaTVA").toString(), "19");
    EXPECT_EQ(invoice("moneda").toString(), "RON");
    EXPECT_EQ(invoice("NumeDelegat").toString(), "Ionescu Dan"); // the client's delegate
    EXPECT_EQ(invoice("DelegatCNP").toString(), "1750202123456");
    EXPECT_EQ(invoice("Cumparator").toString(), "ALFA SRL");
    EXPECT_TRUE(invoice("Operator").toString().startsWith("Popescu Ion"));
    // The totals come from the order: value 60 + 37.5 = 97.5, VAT 5.40 + 3.38 = 8.78, and 106.28
    // in all.
    EXPECT_DOUBLE_EQ(invoice("Valoare").toDouble(), 97.5);
    EXPECT_DOUBLE_EQ(invoice("ValoareTVA").toDouble(), 8.78);
    EXPECT_DOUBLE_EQ(invoice("Total").toDouble(), 106.28);

    // The lines in their places (the nameless one leaves its number free), 2.5 kept.
    EXPECT_EQ(suite->count("ServCumparate", QString("id_fact = %1").arg(id)), 2);
    EXPECT_EQ(line(id, 1, "Denumire").toString(), "Pizza");
    EXPECT_DOUBLE_EQ(line(id, 1, "Cantitate").toDouble(), 2);
    EXPECT_DOUBLE_EQ(line(id, 1, "Valoare").toDouble(), 60);
    EXPECT_EQ(line(id, 3, "Denumire").toString(), "Supa");
    EXPECT_DOUBLE_EQ(line(id, 3, "Cantitate").toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(line(id, 3, "PretUnitar").toDouble(), 15);
    EXPECT_DOUBLE_EQ(line(id, 3, "ValoareTVA").toDouble(), 3.38);
    EXPECT_EQ(line(id, 3, "Serie").toString(), "S1");

    // The new invoice is the current one, by its id.
    EXPECT_EQ(dm->adoNrFAct.fieldByName("id").asInteger(), id);
    // LastInvoiceId and the enabled invoice preview both follow the new invoice.
    EXPECT_EQ(qint64(dm->LastInvoiceId), id);
    EXPECT_EQ(windows.mainEnabled(ctl::PreviewInvoice), 1);
    EXPECT_EQ(dialogs.lastText(),
              "Factura adaugata. Validarea acesteia se poate face dupa ce verificati corectitudinea facturii.");
    expectOrderUntouched();
}

TEST_F(OrdersTest, SummaryInvoiceHasOneLineForTheWholeOrder)
{
    // The summary conversion takes no line buffer. It writes one line named after the order's id
    // and date, with quantity 1, unit price 0, the whole order's 97.5 value and 8.78 VAT, and -1
    // for category and store.
    ASSERT_TRUE(OrderToSummaryInvoice(*dm));
    const qint64 id = newInvoice();
    EXPECT_EQ(suite->count("ServCumparate", QString("id_fact = %1").arg(id)), 1);
    EXPECT_EQ(line(id, 1, "Denumire").toString(), "Servicii catering conform comenzii 1/ 06.03.2024");
    EXPECT_EQ(line(id, 1, "UM").toString(), "-");
    EXPECT_DOUBLE_EQ(line(id, 1, "Cantitate").toDouble(), 1);
    EXPECT_DOUBLE_EQ(line(id, 1, "PretUnitar").toDouble(), 0);
    EXPECT_DOUBLE_EQ(line(id, 1, "Valoare").toDouble(), 97.5);
    EXPECT_DOUBLE_EQ(line(id, 1, "ValoareTVA").toDouble(), 8.78);
    EXPECT_EQ(line(id, 1, "categorie").toString(), "-1");
    EXPECT_EQ(line(id, 1, "id_magazie").toInt(), -1);
    EXPECT_DOUBLE_EQ(invoice("Total").toDouble(), 106.28);
    // The delegate of the delegates list, not the client's.
    EXPECT_EQ(invoice("NumeDelegat").toString(), "Rusu");
    // The series and number come from the Delegati row inserted in the setup: IS and 112233.
    EXPECT_EQ(invoice("SeriaBuletin").toString(), "IS");
    EXPECT_EQ(invoice("NrBuletin").toString(), "112233");
    EXPECT_EQ(dm->adoNrFAct.fieldByName("id").asInteger(), id);
    expectOrderUntouched();
}

TEST_F(OrdersTest, DeliveryNoteFromAnOrderIsInLeiWithTheOrdersTotals)
{
    dm->Angajati.locate("id", {1});
    // Like the invoice, the note takes the current operator and the line buffer.
    ASSERT_TRUE(OrderToDeliveryNote(*dm, buffer));
    EXPECT_EQ(dialogs.lastText(), "Aviz adaugat.");
    const qint64 id = suite->scalar("select max(id) from Proforme").toLongLong();
    auto note = [&](const char* c) {
        return suite->scalar(QStringLiteral("select %1 from Proforme where id = %2").arg(c).arg(id));
    };
    EXPECT_EQ(note("nf").toLongLong(), 3);
    EXPECT_EQ(note("moneda").toString(), "RON");
    EXPECT_EQ(note("Operator").toString(), "Popescu Ion");
    EXPECT_EQ(note("CNP").toString(), "1800101123456");
    // The order's value and VAT, each in its own column: 60 + 37.5 and 5.40 + 3.38.
    EXPECT_DOUBLE_EQ(note("Valoare").toDouble(), 97.5);
    EXPECT_DOUBLE_EQ(note("ValoareTVA").toDouble(), 8.78);
    EXPECT_DOUBLE_EQ(note("Total").toDouble(), 106.28);
    // The lines keep their numbers 1 and 3, the line without a name is skipped, and 2.5 stays
    // fractional.
    EXPECT_EQ(suite->scalar(QString("select group_concat(NC || ':' || Cantitate, ' ') from ProdusePeProforma "
                                    "where id_fact = %1 order by NC").arg(id)).toString(),
              "1:2.0 3:2.5");
    EXPECT_EQ(dm->adoNrProf.fieldByName("id").asInteger(), id);
    expectOrderUntouched();
}

// An order another workstation deleted after the list was read is converted into nothing:
// no delivery note, no invoice, and no empty order in its place.
TEST_F(OrdersTest, AnOrderDeletedElsewhereIsNotConverted)
{
    // The order first has lines, so the refusals below come from the deletion alone. It is deleted
    // in the file without a requery, so the data module still shows it as current.
    ASSERT_TRUE(OrderHasLines(*dm));
    suite->exec("DELETE FROM ServiciiComandate WHERE id_fact = 1; DELETE FROM Comenzi WHERE id = 1;");
    const int notes = suite->count("Proforme"), invoices = suite->count("Facturi");
    EXPECT_FALSE(OrderToDeliveryNote(*dm, buffer));
    EXPECT_FALSE(OrderToInvoice(*dm, buffer));
    EXPECT_EQ(suite->count("Proforme"), notes);
    EXPECT_EQ(suite->count("Facturi"), invoices);
    // Only order 2 is left, so neither conversion wrote an empty order back in place of order 1.
    EXPECT_EQ(suite->scalar("select group_concat(id) from Comenzi").toString(), "2");
}

TEST_F(OrdersTest, ConversionThatFailsHalfwayLeavesNoDocument)
{
    // The second line cannot be written.
    suite->exec("CREATE TRIGGER no_soup_invoice BEFORE INSERT ON ServCumparate WHEN NEW.Denumire = 'Supa' "
                "BEGIN SELECT RAISE(ABORT, 'disc plin'); END;"
                "CREATE TRIGGER no_soup_note BEFORE INSERT ON ProdusePeProforma WHEN NEW.Denumire = 'Supa' "
                "BEGIN SELECT RAISE(ABORT, 'disc plin'); END;");
    // The triggers abort only on the soup, so each conversion gets part way before it throws. The
    // counts taken here must come back unchanged.
    const int invoices = suite->count("Facturi"), invoiceLines = suite->count("ServCumparate");
    const int notes = suite->count("Proforme"), noteLines = suite->count("ProdusePeProforma");
    EXPECT_ANY_THROW(OrderToInvoice(*dm, buffer));
    EXPECT_ANY_THROW(OrderToDeliveryNote(*dm, buffer));
    EXPECT_EQ(suite->count("Facturi"), invoices);
    EXPECT_EQ(suite->count("ServCumparate"), invoiceLines);
    EXPECT_EQ(suite->count("Proforme"), notes);
    EXPECT_EQ(suite->count("ProdusePeProforma"), noteLines);
    // The lists hold no trace of it either.
    EXPECT_EQ(dm->adoNrFAct.state(), db::DataSetState::Browse);
    EXPECT_EQ(dm->adoNrFAct.recordCount(), 3);
}

TEST_F(OrdersTest, NewOrderIsInLeiAndItsLineEntryStaysOnIt)
{
    // A product whose price has four decimals: an order in lei rounds its lines to two.
    suite->exec("INSERT INTO ListaProduse (id, id_sort, DenPr, UM, Cantit, Pret, PretUTVA, cotaTVA, moneda) VALUES "
                "(6, 1, 'Surub', 'buc', 1, 0.3333, 0.3966, 19, 'RON')");
    dm->adoProdSort.requery();
    ASSERT_TRUE(dm->adoProdSort.locate("id", {6}));

    // The order is dated 2 April 12:15 with its comment and a dispatch date of 3 April. The call
    // returns the new id, and that order becomes the current one.
    const QVariant order =
        InsertOrder(*dm, {QDateTime(QDate(2024, 4, 2), QTime(12, 15)), QStringLiteral("fara ceapa")},
                    QDateTime(QDate(2024, 4, 3), QTime(0, 0)));
    ASSERT_FALSE(order.isNull());
    EXPECT_EQ(dm->adoComenzi.fieldByName("id").value(), order);
    auto stored = [&](const char* c) {
        return suite->scalar(QStringLiteral("select %1 from Comenzi where id = %2").arg(c).arg(order.toLongLong()));
    };
    EXPECT_EQ(stored("moneda").toString(), "RON");
    EXPECT_EQ(stored("Comentariu").toString(), "fara ceapa");
    EXPECT_EQ(stored("Cumparator").toString(), "ALFA SRL");
    EXPECT_EQ(stored("CUI_Cumparator").toString(), "RO111");
    EXPECT_EQ(stored("data").toString(), "2024-04-02 12:15:00");
    EXPECT_EQ(stored("DataExped").toString(), "2024-04-03 00:00:00");

    // The operator moves to another client while the line entry stays open on the order.
    goToClient("BETA SRL");
    dialogs.clear();
    // The line is appended by the order's id, not by the current client. It lands on the new
    // order, BETA's order 2 keeps its one line, and the client list is on ALFA again afterwards.
    ASSERT_TRUE(AppendPriceListLine(*dm, LineEntryMode::Order, {"1", "0", "", "", "Ana"}, order));
    const QString where = QString("id_fact = %1").arg(order.toLongLong());
    EXPECT_EQ(suite->count("ServiciiComandate", where), 1);
    EXPECT_EQ(suite->count("ServiciiComandate", "id_fact = 2"), 1); // BETA's order got nothing
    // The price 0.3333 in lei rounds to 0.33, and its 19% VAT, 0.0633, rounds to 0.06.
    EXPECT_DOUBLE_EQ(suite->scalar("select Valoare from ServiciiComandate where " + where).toDouble(), 0.33);
    EXPECT_DOUBLE_EQ(suite->scalar("select ValoareTVA from ServiciiComandate where " + where).toDouble(), 0.06);
    EXPECT_EQ(dm->adoClienti.fieldByName("Cumparator").asString(), "ALFA SRL");

    // Deleted meanwhile: refused, nothing written anywhere.
    suite->exec(QString("DELETE FROM ServiciiComandate WHERE %1; DELETE FROM Comenzi WHERE id = %2")
                    .arg(where)
                    .arg(order.toLongLong()));
    const int lines = suite->count("ServiciiComandate");
    // With the order gone, the same call is refused with a message and the line count stays as it
    // was.
    EXPECT_FALSE(AppendPriceListLine(*dm, LineEntryMode::Order, {"1", "0", "", "", ""}, order));
    EXPECT_EQ(dialogs.lastText(), "Nu aveti comanda introdusa!");
    EXPECT_EQ(suite->count("ServiciiComandate"), lines);
}

TEST_F(OrdersTest, SumOfTheCheckedOrders)
{
    // With no checked orders, all three amounts are empty.
    EXPECT_EQ(CheckedOrdersSum(*dm), "Total: ; TVA=; Valoare=");
    // Orders 1 and 3 of ALFA are checked. Order 4 is unchecked and order 5 belongs to client 2, so
    // the total is 106.28 + 10 = 116.28, the VAT 8.78 + 1 = 9.78 and the value 97.5 + 9 = 106.5,
    // written with a decimal comma.
    suite->exec("UPDATE Comenzi SET bifat = 1, Total = 106.28, ValoareTVA = 8.78, Valoare = 97.5 WHERE id = 1;"
                "INSERT INTO Comenzi (id, data, id_cump, bifat, Total, ValoareTVA, Valoare) VALUES "
                "(3, '2024-03-08', 1, 1, 10, 1, 9), (4, '2024-03-09', 1, 0, 500, 50, 450), (5, '2024-03-09', 2, 1, 7, 0, 7);");
    EXPECT_EQ(CheckedOrdersSum(*dm), "Total: 116,28; TVA=9,78; Valoare=106,5");
}

TEST_F(OrdersTest, ReportPeriodCoversWholeDays)
{
    // Order 10 at 23:30 on the last day falls inside the period. Order 11 at midnight on 1 April
    // and order 12 at 23:59:59 on the day before the period fall outside.
    suite->exec("INSERT INTO Comenzi (id, data, id_cump, Cumparator) VALUES "
                "(10, '2024-03-31 23:30:00', 1, 'ALFA SRL'), (11, '2024-04-01 00:00:00', 1, 'ALFA SRL'),"
                "(12, '2024-02-29 23:59:59', 1, 'ALFA SRL');"
                "INSERT INTO ServiciiComandate (id_fact, Denumire, Cantitate) VALUES (10, 'Pizza', 1), (11, 'Pizza', 4),"
                "(12, 'Pizza', 8);");
    OpenOrderPeriod(*dm, QDate(2024, 3, 1), QDate(2024, 3, 31));
    QStringList orders;
    for (dm->adoRaportareBucatatarie.first(); !dm->adoRaportareBucatatarie.eof(); dm->adoRaportareBucatatarie.next())
        orders << dm->adoRaportareBucatatarie.fieldByName("id").asString();
    // The report has one row per line, so ids repeat, and sorting them as text gives 1, 10, 2.
    orders.removeDuplicates();
    orders.sort();
    EXPECT_EQ(orders, QStringList({"1", "10", "2"}));
    // The product totals add quantities over the period's orders only, leaving out the 4 and 8
    // pizzas of orders 11 and 12.
    ASSERT_TRUE(dm->adoRapBucTotal.locate("Denumire", {"Pizza"}));
    EXPECT_DOUBLE_EQ(dm->adoRapBucTotal.fieldByName("Cantitate").asFloat(), 3); // 2 on order 1, 1 late on the 31st
}

} // namespace
} // namespace invoicing::testing
