// The rules behind a new invoice and its lines, run on the data module without the main
// window: the line buffer, the line delete with the quantity given back, the header's
// type and contract, the header's values reaching the invoice, the delegate.
#include "dm_fixture.h"

#include "invoicing/invoices/delegate_dialog.h"
#include "invoicing/invoices/invoice_header_dialog.h"
#include "invoicing/lines/invoice_line_delete.h"
#include "invoicing/lines/line_buffer.h"
#include "invoicing/invoices/new_invoice.h"
#include "platform/widgets/date_time_picker.h"

#include <QComboBox>
#include <QLineEdit>

using namespace invoicing;
using namespace invoicing::testing;

namespace {

// ---- Line buffer ----------------------------------------------------------------------

TEST(LineBufferTest, ClearingEmptiesEverySlotAndKeepsOrDropsTheSeries)
{
    // Slots are numbered from 1 to 300. The same filled line goes into both end slots, so the
    // length cuts, the bounds and the clearing are all checked at the edges.
    LineBuffer buffer;
    LineBufferSlot line;
    line.Denumire = QStringLiteral("Router");
    line.Cantitate = 2;
    // The stored UM is cut to its first 10 characters, as the check on slot 1 below shows.
    line.UM = QStringLiteral("bucati-mari-extra"); // longer than 10
    line.PretUnitar = suite::Currency::fromValue(10.5);
    line.Valoare = suite::Currency::fromValue(21);
    line.ValoareTVA = suite::Currency::fromValue(3.99);
    // The stored categorie is cut from 60 to 50 characters, as the check on slot 300 below shows.
    line.categorie = QString(60, QLatin1Char('c'));
    line.id_magazie = 1;
    line.codm = 7;
    line.Serie = QStringLiteral("R1");
    buffer.set(1, line);
    buffer.set(300, line);
    EXPECT_EQ(buffer[1].UM, QStringLiteral("bucati-mar"));
    EXPECT_EQ(buffer[300].categorie.size(), 50);
    EXPECT_EQ(buffer.usedCount(), 2);
    // Both indexes just outside 1..300 throw std::out_of_range instead of reading a slot.
    EXPECT_THROW(buffer[0], std::out_of_range);
    EXPECT_THROW(buffer[301], std::out_of_range);

    // The common clear resets every slot. Counts and money become zero or empty, and id_magazie
    // and codm become -1. Serie stays as it was, as the last check in the loop asserts.
    buffer.ClearLineBuffer();
    for (int n : {1, 300}) {
        const LineBufferSlot& s = buffer[n];
        EXPECT_FALSE(s.used());
        EXPECT_EQ(s.Cantitate, 0);
        EXPECT_TRUE(s.UM.isEmpty());
        EXPECT_EQ(s.PretUnitar, suite::Currency{});
        EXPECT_EQ(s.Valoare, suite::Currency{});
        EXPECT_EQ(s.ValoareTVA, suite::Currency{});
        EXPECT_TRUE(s.categorie.isEmpty());
        EXPECT_EQ(s.id_magazie, -1);
        EXPECT_EQ(s.codm, -1);
        EXPECT_EQ(s.Serie, QStringLiteral("R1")); // kept by the common clear
    }
    // Only this clear also empties Serie, and it leaves no slot counted as used.
    buffer.ClearLineBufferWithSeries();
    EXPECT_TRUE(buffer[1].Serie.isEmpty());
    EXPECT_EQ(buffer.usedCount(), 0);
}

// ---- Quantity given back ----------------------------------------------------------------

TEST(ReturnLineQuantityTest, ProductQuantityAfterTheGiveBack)
{
    // Each case is product, line and expected result. The expectations fit the sum floored at
    // zero: -5 + 3 = -2 gives 0, 1 - 3 = -2 gives 0, 0.5 + 1.25 = 1.75.
    struct Case {
        double product, line, expected;
    } cases[] = {{-5, 3, 0}, {2, 3, 5}, {0, 0, 0}, {1, -3, 0}, {0.5, 1.25, 1.75}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ReturnedQuantity(c.product, c.line), c.expected) << c.product << " + " << c.line;
}

// Letter case and word order do not matter, and text may follow the words. Neither word alone is
// enough: "Abonament internet" and "Instalare router" are rejected, and so is the empty name.
TEST(ReturnLineQuantityTest, InstallationSubscriptionNames)
{
    struct Case {
        const char* name;
        bool installation;
    } cases[] = {{"Abonament instalare", true}, {"ABONAMENT INSTALARE fibra pe Martie/2024", true},
                 {"instalare abonat", true},   {"Abonament internet", false},
                 {"Instalare router", false},  {"", false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsInstallationSubscription(QString::fromUtf8(c.name)), c.installation) << c.name;
}

// The helpers read straight from the database through suite->scalar, not through the data module's
// datasets. Checks therefore see what was stored, not what a dataset still caches.
class NewInvoiceRulesTest : public DataModuleTest {
protected:
    double cantit(int productId) const
    {
        return suite->scalar(QStringLiteral("select Cantit from ListaProduse where id = %1").arg(productId)).toDouble();
    }
    double invoiceValue(int invoiceId, const char* field) const
    {
        // The field name is pasted into the SQL text, so callers pass only literal column names.
        return suite->scalar(QStringLiteral("select %1 from Facturi where id = %2").arg(QString::fromUtf8(field)).arg(invoiceId))
            .toDouble();
    }
    double sold(int clientId) const
    {
        return suite->scalar(QStringLiteral("select Sold from Clienti where id = %1").arg(clientId)).toDouble();
    }
};

// The cases run in order on shared data. The last Router case starts from the 4 that the first
// case left, so reordering them changes the before values.
TEST_F(NewInvoiceRulesTest, QuantityGoesBackOnlyToALoadedProductOfTheSameName)
{
    // The loaded products are those of the first sub-category: Router (1), Router wifi (2),
    // Abonament instalare (5). Cablu (3) belongs to another sub-category.
    struct Case {
        const char* name;
        double oldQuantity;
        int product;
        double before, after;
    } cases[] = {
        {"ROUTER", 3, 1, 1, 4},
        {"router wifi", 2.5, 2, 2, 4.5},
        {"Abonament instalare", 4, 5, 1, 1},
        {"Cablu", 5, 3, 1, 1},
        {"Router", -7, 1, 4, 0},
    };
    // The expected values trace like this: ROUTER matches product 1 regardless of case, 1 + 3 = 4;
    // router wifi gives 2 + 2.5 = 4.5. Abonament instalare is loaded but gets nothing back. Cablu
    // is not loaded and stays 1. Router with -7 gives 4 - 7 = -3, which becomes 0.
    for (const Case& c : cases) {
        dm->OldQuantity = c.oldQuantity;
        ASSERT_DOUBLE_EQ(cantit(c.product), c.before) << c.name;
        ReturnLineQuantity(*dm, QString::fromUtf8(c.name));
        EXPECT_DOUBLE_EQ(cantit(c.product), c.after) << c.name;
    }
}

// Here the start value is set through the adoProdSort dataset rather than by SQL, so the product
// list that ReturnLineQuantity works on holds it. The cases are -5 + 3, which gives 0, and 2 + 3,
// which gives 5.
TEST_F(NewInvoiceRulesTest, NegativeStockGetsZeroBackAndTwoGetsFive)
{
    for (const auto& [start, expected] : {std::pair{-5.0, 0.0}, std::pair{2.0, 5.0}}) {
        dm->adoProdSort.locate(QStringLiteral("id"), {1});
        dm->adoProdSort.edit();
        dm->adoProdSort.fieldByName(QStringLiteral("Cantit")).setAsFloat(start);
        dm->adoProdSort.post();
        dm->OldQuantity = 3;
        ReturnLineQuantity(*dm, QStringLiteral("Router"));
        EXPECT_DOUBLE_EQ(cantit(1), expected) << start;
    }
}

TEST_F(NewInvoiceRulesTest, DeletingLinesDownToNoneKeepsTotalsAndBalanceRight)
{
    // ALFA's newest invoice (number 0) has Router 100 + 19 and Cablu 100 + 19.
    goToClient(QStringLiteral("ALFA SRL"));
    // The test relies on the fixture having put ALFA's newest invoice, id 1, under the cursor,
    // with the Router line current.
    ASSERT_EQ(dm->adoNrFAct.fieldByName(QStringLiteral("id")).asInteger(), 1);
    ASSERT_EQ(dm->adoPrCump.recordCount(), 2);
    ASSERT_EQ(dm->adoPrCump.fieldByName(QStringLiteral("Denumire")).asString(), QStringLiteral("Router"));

    // One of two lines: the line events recompute; the list stays open on the other line.
    DeleteInvoiceLine(*dm);
    EXPECT_TRUE(dm->adoPrCump.active());
    EXPECT_EQ(dm->adoPrCump.recordCount(), 1);
    EXPECT_EQ(dm->adoPrCump.fieldByName(QStringLiteral("Denumire")).asString(), QStringLiteral("Cablu"));
    EXPECT_DOUBLE_EQ(invoiceValue(1, "Total"), 119);
    // Invoiced 119 + 142.80 + 0, paid 100 on the numbered invoice.
    EXPECT_DOUBLE_EQ(sold(1), 161.8);
    // Router goes from 1 to 2, so the deleted line's quantity of 1 was given back.
    EXPECT_DOUBLE_EQ(cantit(1), 2); // Router got its quantity back

    // The only line: the list closes, and the invoice and the balance still follow.
    DeleteInvoiceLine(*dm);
    EXPECT_FALSE(dm->adoPrCump.active());
    EXPECT_EQ(suite->count(QStringLiteral("ServCumparate"), QStringLiteral("id_fact = 1")), 0);
    for (const char* f : {"Valoare", "ValoareTVA", "Total"})
        EXPECT_DOUBLE_EQ(invoiceValue(1, f), 0) << f;
    EXPECT_DOUBLE_EQ(sold(1), 42.8);
    EXPECT_EQ(windows.text(Window::Main, ctl::TotalToPay), QStringLiteral("0,00"));
    EXPECT_DOUBLE_EQ(cantit(3), 1); // Cablu is not among the loaded products
    // Neither delete may show a dialog. The texts are printed on failure to show what was asked.
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
}

// Another workstation validates the invoice while this one shows it unnumbered: the
// line stays, the user is told, and the list shows the stored number.
TEST_F(NewInvoiceRulesTest, ALineOfAnInvoiceValidatedElsewhereIsNotDeleted)
{
    goToClient(QStringLiteral("ALFA SRL"));
    ASSERT_EQ(dm->adoNrFAct.fieldByName(QStringLiteral("id")).asInteger(), 1);
    ASSERT_EQ(dm->adoNrFAct.fieldByName(QStringLiteral("nf")).asInteger(), 0);
    const double total = invoiceValue(1, "Total");
    // The number is changed behind the data module's back, so adoNrFAct still shows nf 0.
    // DeleteInvoiceLine only refuses if it reads the stored number itself.
    suite->exec(QStringLiteral("UPDATE Facturi SET nf = 77 WHERE id = 1"));

    DeleteInvoiceLine(*dm);
    EXPECT_EQ(dialogs.texts(), QStringList{"Factura a fost validata intre timp de pe alt calculator."});
    EXPECT_EQ(suite->count(QStringLiteral("ServCumparate"), QStringLiteral("id_fact = 1")), 2);
    EXPECT_DOUBLE_EQ(invoiceValue(1, "Total"), total);
    // After the refusal the list shows the stored number 77, so it has been re-read.
    EXPECT_EQ(dm->adoNrFAct.fieldByName(QStringLiteral("nf")).asInteger(), 77);
}

// ---- Header ---------------------------------------------------------------------------------

TEST(InvoiceHeaderRulesTest, TypeListAndPreselection)
{
    // The first entry's text is the rate passed in, "19", and its code is 0. The codes do not
    // follow the list order.
    const QList<InvoiceType> types = InvoiceTypes(19);
    QStringList texts;
    QList<int> codes;
    for (const InvoiceType& t : types) {
        texts << t.text;
        codes << t.code;
    }
    EXPECT_EQ(texts, (QStringList{"19", "Taxare inversa de TVA", "Taxare inversa si garantie",
                                  "Taxare normala si garantie", "Fara TVA"}));
    EXPECT_EQ(codes, (QList<int>{0, 10, 20, 3, 4}));

    struct Case {
        bool payer;
        qint64 rate;
        int index;
    } cases[] = {{true, 19, 0}, {false, 19, 4}, {true, 0, 4}, {false, 0, 4}};
    // Index 0, the rate entry, is chosen only for a payer with a nonzero rate. Every other case
    // gets index 4, "Fara TVA".
    for (const Case& c : cases)
        EXPECT_EQ(PreselectedInvoiceType(c.payer, c.rate), c.index) << c.payer << " " << c.rate;
}

TEST_F(NewInvoiceRulesTest, HeaderOpensOnTheSettingsTypeAndTheNewestContract)
{
    // Two more contracts are added for client 1. The expected "15/02.04.2024" is Nr and the date
    // of id 2, the newest one, shown as number/dd.MM.yyyy. Id 3 is older and is passed over.
    suite->exec(QStringLiteral("INSERT INTO Contracte (id, id_cump, Nr, data, moneda) VALUES "
                               "(2, 1, '15', '2024-04-02 00:00:00', 'RON'), "
                               "(3, 1, '9', '2023-01-05 00:00:00', 'RON');"));
    struct Case {
        int payer;
        int rate;
        const char* client;
        const char* shownType;
        int code;
        const char* contract;
    } cases[] = {
        {1, 19, "ALFA SRL", "19", 0, "15/02.04.2024"},
        {0, 19, "GAMMA SRL", "Fara TVA", 4, ""},
        {1, 0, "BETA SRL", "Fara TVA", 4, ""},
    };
    for (const Case& c : cases) {
        // Settings are changed by SQL, so adoSetari must be refreshed before the header reads
        // them.
        suite->exec(QStringLiteral("UPDATE Setari SET PlatitorTVA = %1, cotaTVA = %2").arg(c.payer).arg(c.rate));
        dm->adoSetari.refresh();
        goToClient(QString::fromUtf8(c.client));
        TfrmFactN header(*dm);
        // The clock is injected so the date field can be compared with a fixed day.
        header.now = [] { return QDateTime(QDate(2024, 4, 15), QTime(10, 30)); };
        header.FormShow();
        EXPECT_EQ(header.wwDBComboBox1->currentText(), QString::fromUtf8(c.shownType)) << c.client;
        EXPECT_EQ(header.defaults().tipFact, c.code) << c.client;
        EXPECT_EQ(header.edContract->text(), QString::fromUtf8(c.contract)) << c.client;
        EXPECT_EQ(header.wwdata->date(), QDate(2024, 4, 15));
        // Payment, currency and rate open on these defaults for every client, and the payment term
        // opens empty.
        EXPECT_EQ(header.wwAchitare->currentText(), QStringLiteral("Chitanta FISCALA"));
        EXPECT_EQ(header.wwMOneda->currentText(), QStringLiteral("RON"));
        EXPECT_EQ(header.dbCurs->currentText(), QStringLiteral("-"));
        EXPECT_TRUE(header.edTermenPlata->text().isEmpty());
    }
}

TEST_F(NewInvoiceRulesTest, HeaderValuesReachTheNewInvoiceFoundByItsId)
{
    goToClient(QStringLiteral("ALFA SRL"));
    TfrmFactN header(*dm);
    header.FormShow();
    // Index 1 has code 10, which the stored TipFact check below expects.
    header.wwDBComboBox1->setCurrentIndex(1); // "Taxare inversa de TVA"
    // With the oldest date the new invoice sorts last. The checks on id and recNo therefore prove
    // the flow moved to the new row, not just to the first or last one.
    header.wwdata->setDate(QDate(2020, 1, 6)); // older than every invoice: last in the list
    header.edContract->setText(QStringLiteral("typed, not stored"));
    header.edTermenPlata->setText(QStringLiteral("30"));
    header.wwAchitare->setEditText(QStringLiteral("OP 17/06.01.2020"));
    header.wwMOneda->setCurrentIndex(1);
    header.dbCurs->setEditText(QStringLiteral("1 euro= 4,97"));

    NewInvoiceFlow flow(*dm, nullptr);
    QStringList captions;
    // The callback stands in for the line entry window. It records that mode 0 is asked for and
    // which caption is shown.
    flow.connections.ShowLineEntry = [&](int mode, const QString& caption) {
        EXPECT_EQ(mode, 0);
        captions << caption;
    };
    flow.InsertNewInvoice(header.defaults());

    const qint64 id = suite->scalar(QStringLiteral("select max(id) from Facturi")).toLongLong();
    EXPECT_EQ(dm->adoNrFAct.fieldByName(QStringLiteral("id")).asInteger(), id);
    EXPECT_EQ(dm->adoNrFAct.recNo(), dm->adoNrFAct.recordCount());
    EXPECT_DOUBLE_EQ(dm->LastInvoiceId, double(id));
    // The caption carries nf, which is still 0 for a new invoice.
    EXPECT_EQ(captions, QStringList{QStringLiteral("Adauga produse pe factura 0")});

    auto stored = [&](const char* f) {
        return suite->scalar(QStringLiteral("select %1 from Facturi where id = %2").arg(QString::fromUtf8(f)).arg(id));
    };
    EXPECT_EQ(stored("nf").toInt(), 0);
    EXPECT_EQ(stored("data").toString(), QStringLiteral("2020-01-06 00:00:00"));
    EXPECT_EQ(stored("TipFact").toInt(), 10);
    EXPECT_EQ(stored("cotaTVA").toString(), QStringLiteral("Taxare inversa de TVA"));
    EXPECT_EQ(stored("Termenplata").toString(), QStringLiteral("30"));
    EXPECT_EQ(stored("Comentariu").toString(), QStringLiteral("OP 17/06.01.2020"));
    EXPECT_EQ(stored("moneda").toString(), QStringLiteral("EURO"));
    EXPECT_EQ(stored("Curs").toString(), QStringLiteral("1 euro= 4,97"));
    // The contract comes from the client's own record, so the text typed in edContract is ignored.
    EXPECT_EQ(stored("contract").toString(), QStringLiteral("12/01.03.2024")); // the client's, not the typed one
    EXPECT_EQ(stored("id_cump").toInt(), 1);
    // A new invoice starts with no lines.
    EXPECT_EQ(suite->count(QStringLiteral("ServCumparate"), QStringLiteral("id_fact = %1").arg(id)), 0);
}

TEST_F(NewInvoiceRulesTest, NoTypeChosenCreatesNoInvoice)
{
    goToClient(QStringLiteral("ALFA SRL"));
    const int before = suite->count(QStringLiteral("Facturi"));
    TfrmFactN header(*dm);
    header.FormShow();
    bool inserted = false;
    header.onNewInvoice = [&](const NewInvoiceDefaults&) { inserted = true; };
    // Index -1 leaves no type chosen, so the click must stop before onNewInvoice. It shows the
    // message and closes the dialog as Rejected without inserting a row.
    header.wwDBComboBox1->setCurrentIndex(-1);
    header.BitBtn1Click();
    EXPECT_FALSE(inserted);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Nu ati ales tipul de factura")});
    EXPECT_EQ(suite->count(QStringLiteral("Facturi")), before);
    EXPECT_EQ(header.result(), QDialog::Rejected);
}

// ---- Delegate -------------------------------------------------------------------------------

TEST_F(NewInvoiceRulesTest, DelegateChosenInDetailsComesWithItsCnp)
{
    // The delegate is inserted by SQL, so the Delegati dataset must be requeried before TForm3 can
    // offer it.
    suite->exec(QStringLiteral("INSERT INTO Delegati (id, Nume, Prenume, CNP, SerieCI, NrCI, Sectia) VALUES "
                               "(1, 'Marin', 'Ana', '2900505123456', 'VS', '778899', 'SPCLEP Vaslui');"));
    dm->Delegati.requery();
    goToClient(QStringLiteral("ALFA SRL"));
    TForm3 details(*dm);

    // "No" leaves the invoice alone; "Yes" copies the whole identity.
    dialogs.answer(sys::Answer::No);
    details.BitBtn2Click();
    // After "No", NumeDelegat stays empty on invoice 1.
    EXPECT_TRUE(suite->scalar(QStringLiteral("select NumeDelegat from Facturi where id = 1")).toString().isEmpty());

    dialogs.answer(sys::Answer::Yes);
    details.BitBtn2Click();
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("Treceti aceasta persoana ca delegat?"));
    // A separate connection to the database file checks what was written, apart from the data
    // module's datasets.
    db::Connection c;
    c.open(suite->path("Belmisk/db/produse.db"));
    db::Command q(c, QStringLiteral("select NumeDelegat, SeriaBuletin, NrBuletin, Sectia, DelegatCNP from Facturi where id = 1"));
    ASSERT_TRUE(q.step());
    // The stored name is Nume and Prenume joined by one space.
    EXPECT_EQ(q.column(0).toString(), QStringLiteral("Marin Ana"));
    EXPECT_EQ(q.column(1).toString(), QStringLiteral("VS"));
    EXPECT_EQ(q.column(2).toString(), QStringLiteral("778899"));
    EXPECT_EQ(q.column(3).toString(), QStringLiteral("SPCLEP Vaslui"));
    EXPECT_EQ(q.column(4).toString(), QStringLiteral("2900505123456"));
}

} // namespace
