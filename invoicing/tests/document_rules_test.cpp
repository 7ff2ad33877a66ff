// Document arithmetic on the data module's datasets over a real invoicing database:
// totals after saves and deletes, errors that leave stored totals alone, receipts
// and whether an invoice is paid.
#include "invoicing/data/document_rules.h"
#include "platform/db/command.h"
#include "platform/db/connection.h"
#include "platform/db/create_database.h"
#include "platform/db/dataset.h"
#include "platform/db/db_error.h"
#include "platform/db/value.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace invoicing;
using suite::Currency;

namespace {

// Parses the decimal text with std::stold and passes the long double to Currency::fromValue, so
// amounts in the tests read like the stored figures. Text that is not a number throws
// std::invalid_argument.
Currency Amount(const char* text)
{
    return Currency::fromValue(std::stold(text));
}

// Each test gets its own temporary folder and a database built from the produse.sql schema. It
// also gets one connection and the two datasets named as in the data module, so no rows or
// triggers carry over between tests.
class DocumentRules : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString path = tmp.path() + "/db/produse.db";
        // If the database cannot be created, SetUp ends with a fatal failure and Google Test skips
        // the test body, so the body never runs against a missing file.
        ASSERT_TRUE(db::CreateDatabaseIfMissing(QStringLiteral(SUITE_SOURCE_DIR "/invoicing/schema/produse.sql"), path));
        cnc.open(path);
    }

    // Arguments bind by position, from 0, to the ? marks in order. The last insert id is returned
    // for inserts; callers ignore it after updates or DDL.
    qint64 Exec(const QString& sql, const QVariantList& args = {})
    {
        db::Command c(cnc, sql);
        for (int i = 0; i < args.size(); ++i)
            c.bind(i, args[i]);
        c.execute();
        return c.lastInsertId();
    }

    // Binds the same way as Exec; tests use it for one-value selects such as count(*) or a single
    // column of a one-row table.
    QVariant Scalar(const QString& sql, const QVariantList& args = {})
    {
        db::Command c(cnc, sql);
        for (int i = 0; i < args.size(); ++i)
            c.bind(i, args[i]);
        return c.scalar();
    }

    // Always client 1 with nf 0, and Valoare and ValoareTVA at zero. Only Total is seeded, so
    // tests that need a stored value and VAT update them afterwards.
    qint64 AddInvoice(const char* moneda, int tipFact, const char* total = "0")
    {
        return Exec("insert into Facturi (id_cump, nf, moneda, TipFact, Total, Valoare, ValoareTVA) "
                    "values (1, 0, ?, ?, ?, 0, 0)",
                    {QString::fromLatin1(moneda), tipFact, db::CurrencyVariant(Amount(total))});
    }

    // The table name is spliced into the SQL text with arg(), so it takes only the tests' own
    // table names. Cantitate is always 1, and a null um gives a line without a unit.
    qint64 AddLine(const QString& table, qint64 doc, const QVariant& um, const char* valoare, const char* tva)
    {
        return Exec(QStringLiteral("insert into %1 (id_fact, UM, Cantitate, Valoare, ValoareTVA) values (?, ?, 1, ?, ?)")
                        .arg(table),
                    {doc, um, db::CurrencyVariant(Amount(valoare)), db::CurrencyVariant(Amount(tva))});
    }

    // adoNrFAct and adoPrCump of the data module, on client 1.
    void OpenInvoice(qint64 id)
    {
        // Uses the data module's client filter and date order. The locate below makes the invoice
        // under test current, because invoices of client 1 added in earlier loop passes stay in
        // the list.
        invoices.setSql("Select * from Facturi Where id_Cump =:pic Order by data DESC");
        invoices.setParam("pic", 1);
        invoices.open();
        ASSERT_TRUE(invoices.locate("id", {id}));
        // The rules read and delete lines through this dataset, so it holds only this invoice's
        // lines, ordered by nc.
        lines.setSql("select * from ServCumparate Where id_fact =:pnf Order by nc");
        lines.setParam("pnf", id);
        lines.open();
    }

    // Reads the three stored amounts with a separate command that bypasses the datasets. The
    // checks therefore see what reached the database, not what the fields hold.
    DocumentTotals Stored(const QString& table, qint64 id)
    {
        db::Command c(cnc, QStringLiteral("select Valoare, ValoareTVA, Total from %1 where id = ?").arg(table));
        c.bind(0, id);
        EXPECT_TRUE(c.step());
        return {db::VariantToCurrency(c.column(0)), db::VariantToCurrency(c.column(1)),
                db::VariantToCurrency(c.column(2))};
    }

    // Declared first, so it is destroyed last, after the connection and datasets that use the
    // database file inside it.
    QTemporaryDir tmp;
    db::Connection cnc{"cnc"};
    db::DataSet invoices{"adoNrFAct", &cnc};
    db::DataSet lines{"adoPrCump", &cnc};
    // Set by the rules: 2 for RON and 4 for EURO in these tests. It starts at 0 so a test can see
    // that a call set it.
    int moneyDecimals = 0;
};

// Takes value, VAT and total in the same order in which Stored fills DocumentTotals.
DocumentTotals Totals(const char* valoare, const char* tva, const char* total)
{
    return {Amount(valoare), Amount(tva), Amount(total)};
}

} // namespace

TEST_F(DocumentRules, PercentageLinesLeftOutOnlyWhenAskedAndUnitlessLinesAlwaysCount)
{
    // The same ids 7 and 8 are reused in each table, so each pass sees only the lines it added to
    // that table.
    for (const QString table : {"ServCumparate", "ServiciiComandate", "ProdusePeProforma"}) {
        AddLine(table, 7, "buc", "100", "19");
        AddLine(table, 7, "%", "10", "1.9");
        AddLine(table, 7, QVariant(), "0.1", "0.02"); // no unit
        AddLine(table, 8, "buc", "555", "55");        // another document

        const LineSums all = SumDocumentLines(cnc, table, 7, true);
        EXPECT_TRUE(all.anyLine) << table.toStdString();
        EXPECT_EQ(all.value, Amount("110.1")) << table.toStdString();
        EXPECT_EQ(all.vat, Amount("20.92")) << table.toStdString();
        EXPECT_EQ(all.total, Amount("131.02")) << table.toStdString();

        const LineSums counted = SumDocumentLines(cnc, table, 7, false);
        EXPECT_EQ(counted.value, Amount("100.1")) << table.toStdString();
        EXPECT_EQ(counted.vat, Amount("19.02")) << table.toStdString();
        EXPECT_EQ(counted.total, Amount("119.12")) << table.toStdString();
    }
}

TEST_F(DocumentRules, NoCountingLineIsNoSum)
{
    AddLine("ServCumparate", 3, "%", "10", "1.9");
    // When percentage lines are excluded, a document holding only a % line has no line at all, so
    // anyLine is false.
    EXPECT_FALSE(SumDocumentLines(cnc, "ServCumparate", 3, false).anyLine);
    EXPECT_TRUE(SumDocumentLines(cnc, "ServCumparate", 3, true).anyLine);
    // A document with no lines sums to zero, and rounding that empty sum gives the default
    // DocumentTotals.
    const LineSums none = SumDocumentLines(cnc, "ServCumparate", 99, true);
    EXPECT_FALSE(none.anyLine);
    EXPECT_EQ(none.total, Currency{});
    EXPECT_EQ(RoundTotals(none, 2), DocumentTotals{});
}

TEST_F(DocumentRules, OnlyDocumentLineTablesAreSummed)
{
    // Incasari exists but holds no document lines, and the second name carries extra SQL. Both are
    // refused with DbError instead of being queried.
    EXPECT_THROW(SumDocumentLines(cnc, "Incasari", 1, true), db::DbError);
    EXPECT_THROW(SumDocumentLines(cnc, "ServCumparate; drop table Facturi", 1, true), db::DbError);
}

// Types 0 and 4 count the percentage line; types 3 and 10 leave it out. All lines give a value of
// 100 + 10 + 0.5 = 110.5 and VAT of 19 + 1.9 + 0.1 = 21; without the % line they give 100.5 and
// 19.1. Deleting the unitless line takes 0.5 off the value and 0.1 off the VAT in every case.
TEST_F(DocumentRules, InvoiceTotalsFollowTheLinesOfItsType)
{
    // 100 + 19 VAT, a percentage line of 10 + 1.9, and a line without a unit.
    const struct {
        int tipFact;
        DocumentTotals all;      // every line
        DocumentTotals afterDel; // after deleting the line without a unit
    } cases[] = {
        {0, Totals("110.5", "21", "131.5"), Totals("110", "20.9", "130.9")},
        {4, Totals("110.5", "21", "131.5"), Totals("110", "20.9", "130.9")},
        {3, Totals("100.5", "19.1", "119.6"), Totals("100", "19", "119")},
        {10, Totals("100.5", "19.1", "119.6"), Totals("100", "19", "119")},
    };
    for (const auto& c : cases) {
        const qint64 id = AddInvoice("RON", c.tipFact);
        AddLine("ServCumparate", id, "buc", "100", "19");
        AddLine("ServCumparate", id, "%", "10", "1.9");
        const qint64 unitless = AddLine("ServCumparate", id, QVariant(), "0.5", "0.1");
        OpenInvoice(id);

        // RON sets two money decimals. The returned text is compared with the expected total
        // formatted with the invoicing settings.
        const TotalsText shown = RecalcInvoiceTotals(invoices, &lines, moneyDecimals);
        EXPECT_EQ(Stored("Facturi", id), c.all) << "TipFact " << c.tipFact;
        EXPECT_EQ(shown.total, suite::FormatThousands(c.all.total.value(), 2, suite::FormatSettings::invoicing()));
        EXPECT_EQ(moneyDecimals, 2);

        ASSERT_TRUE(lines.locate("id", {unitless}));
        // Deleting through the lines dataset and then calling the delete rule follows the data
        // module's order. The rule writes the new Total both to the table and to the open invoice
        // record.
        lines.deleteRecord();
        InvoiceTotalsAfterLineDelete(invoices, &lines, moneyDecimals);
        EXPECT_EQ(Stored("Facturi", id), c.afterDel) << "TipFact " << c.tipFact << " after a delete";
        EXPECT_EQ(invoices.fieldByName("Total").asCurrency(), c.afterDel.total);
        // Both datasets are closed so the next case can reopen them on its own invoice.
        invoices.close();
        lines.close();
    }
}

TEST_F(DocumentRules, NoCountingLineLeavesZeroTotals)
{
    // The only line deleted, or only percentage lines left on a type that leaves them out.
    const qint64 single = AddInvoice("RON", 0, "119");
    const qint64 line = AddLine("ServCumparate", single, "buc", "100", "19");
    // The stored value and VAT are set to match the only line, so zeros afterwards can only come
    // from the recomputation after its delete.
    Exec("update Facturi set Valoare = 100, ValoareTVA = 19 where id = ?", {single});
    OpenInvoice(single);
    ASSERT_TRUE(lines.locate("id", {line}));
    lines.deleteRecord();
    const TotalsText shown = InvoiceTotalsAfterLineDelete(invoices, &lines, moneyDecimals);
    EXPECT_EQ(Stored("Facturi", single), DocumentTotals{});
    // With no line left, the stored totals become the default zeros, and the text shows 0,00 with
    // a comma as the decimal separator.
    EXPECT_EQ(shown.total, QStringLiteral("0,00"));
    invoices.close();
    lines.close();

    // Type 3 leaves percentage lines out, so this EURO invoice, whose only line is a % line, is
    // stored at zero even though it started with a Total of 11.9.
    const qint64 percentOnly = AddInvoice("EURO", 3, "11.9");
    AddLine("ServCumparate", percentOnly, "%", "10", "1.9");
    OpenInvoice(percentOnly);
    RecalcInvoiceTotals(invoices, &lines, moneyDecimals);
    EXPECT_EQ(Stored("Facturi", percentOnly), DocumentTotals{});
    // EURO switches to four money decimals. The rule also puts the 0.0000 display and edit formats
    // on the line and invoice fields.
    EXPECT_EQ(moneyDecimals, 4);
    EXPECT_EQ(lines.fieldByName("Valoare").displayFormat, QStringLiteral("0.0000"));
    EXPECT_EQ(invoices.fieldByName("Total").editFormat, QStringLiteral("0.0000"));
}

TEST_F(DocumentRules, AnErrorWhileStoringLeavesTheTotalsAsTheyWere)
{
    const qint64 id = AddInvoice("RON", 0, "50");
    Exec("update Facturi set Valoare = 40, ValoareTVA = 10 where id = ?", {id});
    AddLine("ServCumparate", id, "buc", "100", "19");
    // The trigger aborts any update of Total on Facturi, so storing fails during the
    // recomputation.
    Exec("create trigger no_totals before update of Total on Facturi "
         "begin select raise(abort, 'totalurile sunt blocate'); end");
    OpenInvoice(id);

    // The stored amounts stay 40, 10 and 50, with Valoare and ValoareTVA unchanged too. The
    // invoice dataset is back in Browse, and its Total field still holds 50.
    EXPECT_THROW(RecalcInvoiceTotals(invoices, &lines, moneyDecimals), std::exception);
    EXPECT_EQ(Stored("Facturi", id), Totals("40", "10", "50"));
    EXPECT_EQ(invoices.state(), db::DataSetState::Browse);
    EXPECT_EQ(invoices.fieldByName("Total").asCurrency(), Amount("50"));
}

TEST_F(DocumentRules, AnInvoiceNotSavedShowsZeros)
{
    OpenInvoice(AddInvoice("RON", 0));
    // append puts the invoice dataset in Insert. The recomputation then returns 0,00 texts and
    // leaves the record in Insert; cancel drops it.
    invoices.append();
    const TotalsText shown = RecalcInvoiceTotals(invoices, &lines, moneyDecimals);
    EXPECT_EQ(shown.vat, QStringLiteral("0,00"));
    EXPECT_EQ(shown.total, QStringLiteral("0,00"));
    EXPECT_EQ(invoices.state(), db::DataSetState::Insert);
    invoices.cancel();
}

TEST_F(DocumentRules, LineRulesWriteValueAndVatOnTheCurrentLine)
{
    const qint64 id = AddInvoice("RON", 0);
    const qint64 lineId = AddLine("ServCumparate", id, "buc", "0", "0");
    Exec("update ServCumparate set cotaTVA = 24, PretUnitar = 0.335 where id = ?", {lineId});
    OpenInvoice(id);
    // onValidate runs the line rule whenever Cantitate is set, as the data module's field hook
    // does.
    lines.fieldByName("Cantitate").onValidate = [&](db::Field&) { RecalcInvoiceLine(lines, invoices, moneyDecimals); };
    lines.edit();
    // 3 × 0.335 = 1.005 gives a Valoare of 1.01. At 24%, the VAT is 0.2412 on 1.005 or 0.2424 on
    // 1.01, so it is 0.24 either way, and the invoice totals 1.01 + 0.24 = 1.25.
    lines.fieldByName("Cantitate").setAsFloat(3);
    EXPECT_EQ(lines.fieldByName("Valoare").asCurrency(), Amount("1.01"));
    EXPECT_EQ(lines.fieldByName("ValoareTVA").asCurrency(), Amount("0.24"));
    lines.post();
    RecalcInvoiceTotals(invoices, &lines, moneyDecimals);
    EXPECT_EQ(Stored("Facturi", id), Totals("1.01", "0.24", "1.25"));

    // Delivery note: VAT from the unrounded product, whichever field was edited last.
    const qint64 noteId = Exec("insert into Proforme (id_cump, moneda) values (1, 'RON')");
    Exec("insert into ProdusePeProforma (id_fact, UM, Cantitate, PretUnitar, cotaTVA) values (?, 'buc', 1, 0.145, 24)",
         {noteId});
    db::DataSet notes("adoNrProf", &cnc), noteLines("adoPrProforma", &cnc);
    notes.setSql("Select * from Proforme Where id_cump =:pic Order By Data Desc");
    notes.setParam("pic", 1);
    notes.open();
    noteLines.setSql("select * from ProdusePeProforma Where id_fact =:pif");
    noteLines.setParam("pif", noteId);
    noteLines.open();
    noteLines.edit();
    // 1 × 0.145 rounds to a Valoare of 0.15. The VAT comes from the unrounded product, 0.145 ×
    // 0.24 = 0.0348, so it is 0.03; the rounded 0.15 would have given 0.036, so 0.04.
    RecalcDeliveryNoteLine(noteLines, notes, moneyDecimals);
    EXPECT_EQ(noteLines.fieldByName("Valoare").asCurrency(), Amount("0.15"));
    EXPECT_EQ(noteLines.fieldByName("ValoareTVA").asCurrency(), Amount("0.03"));
    noteLines.post();
}

TEST_F(DocumentRules, DeliveryNoteFootersLeaveOutPercentageLines)
{
    const qint64 noteId = Exec("insert into Proforme (id_cump, moneda) values (1, 'EURO')");
    db::DataSet notes("adoNrProf", &cnc);
    notes.setSql("Select * from Proforme Where id_cump =:pic Order By Data Desc");
    notes.setParam("pic", 1);
    notes.open();
    // An EURO note with no lines yet gives 0,00 with two decimals.
    EXPECT_EQ(RecalcDeliveryNoteTotals(notes, moneyDecimals).value, QStringLiteral("0,00"));

    AddLine("ProdusePeProforma", noteId, "buc", "1234.5", "234.555");
    AddLine("ProdusePeProforma", noteId, "%", "10", "1.9");
    AddLine("ProdusePeProforma", noteId, QVariant(), "1", "0.19");
    // The % line is left out, so the value is 1234.5 + 1 = 1235.5 and the VAT is 234.555 + 0.19 =
    // 234.745. Both show four EURO decimals, with a dot between thousands and a comma before the
    // decimals.
    const TotalsText shown = RecalcDeliveryNoteTotals(notes, moneyDecimals);
    EXPECT_EQ(moneyDecimals, 4);
    EXPECT_EQ(shown.value, QStringLiteral("1.235,5000"));
    EXPECT_EQ(shown.vat, QStringLiteral("234,7450"));
    // The note's own totals are not written here.
    EXPECT_EQ(Stored("Proforme", noteId), DocumentTotals{});
}

TEST_F(DocumentRules, OrderTotalsCountEveryLine)
{
    const qint64 orderId = Exec("insert into Comenzi (id_cump, moneda) values (1, 'RON')");
    // The id desc order puts this newer order first, so only the locate below selects the older
    // one.
    Exec("insert into Comenzi (id_cump, moneda) values (1, 'RON')"); // a newer order, listed first
    AddLine("ServiciiComandate", orderId, "buc", "100.004", "19");
    AddLine("ServiciiComandate", orderId, "%", "10", "1.9");
    db::DataSet orders("adoComenzi", &cnc);
    orders.setSql("select * from Comenzi Where id_cump=:idc Order by  id desc");
    orders.setParam("idc", 1);
    orders.open();
    ASSERT_TRUE(orders.locate("id", {orderId}));

    // Orders count the % line too. 100.004 + 10 = 110.004 is stored as 110, the VAT is 19 + 1.9 =
    // 20.9, and the total is 130.9.
    const TotalsText shown = RecalcOrderTotals(orders, moneyDecimals);
    EXPECT_EQ(Stored("Comenzi", orderId), Totals("110", "20.9", "130.9"));
    EXPECT_EQ(shown.value, QStringLiteral("110,00"));
    // The rule requeries the orders dataset and then returns to the order it worked on.
    EXPECT_EQ(orders.fieldByName("id").asInteger(), orderId); // current again after the requery

    // An order being inserted is saved with zero totals.
    orders.append();
    orders.fieldByName("id_cump").setAsInteger(1);
    // An order still in Insert is posted with zero totals, which leaves the dataset in Browse; it
    // is the only order stored with Total 0.
    EXPECT_EQ(RecalcOrderTotals(orders, moneyDecimals).total, QStringLiteral("0,00"));
    EXPECT_EQ(orders.state(), db::DataSetState::Browse);
    EXPECT_EQ(Scalar("select count(*) from Comenzi where Total = 0").toInt(), 1);
}

TEST_F(DocumentRules, PriceListRowFromItsGrossPrice)
{
    Exec("insert into ListaProduse (id_sort, DenPr, Cantit, cotaTVA, moneda) values (1, 'Abonament', 1, 24, 'RON')");
    db::DataSet products("adoProdSort", &cnc);
    products.setSql("Select * from ListaProduse  Where id_sort =:psrt");
    products.setParam("psrt", 1);
    products.open();
    // Setting the gross unit price fires the price list rule. At 24% VAT and quantity 1, 124
    // splits into 100 net and 24 VAT, with TotalLei at 124 and Pret at 100.
    products.fieldByName("PretUTVA").onValidate = [&](db::Field&) { RecalcPriceListRow(products, moneyDecimals); };
    products.edit();
    products.fieldByName("PretUTVA").setAsCurrency(Amount("124"));
    products.post();
    // The table holds this one row, so a select without a where clause reads it.
    const QVariant total = Scalar("select TotalLei from ListaProduse");
    EXPECT_EQ(db::VariantToCurrency(total), Amount("124"));
    EXPECT_EQ(products.fieldByName("ValoareLei").asCurrency(), Amount("100"));
    EXPECT_EQ(products.fieldByName("TVA").asCurrency(), Amount("24"));
    EXPECT_EQ(products.fieldByName("Pret").asCurrency(), Amount("100"));

    // The price update goes the other way: net price to gross values, in lei.
    db::DataSet all("adoPr", &cnc);
    all.setSql("select * from ListaProduse");
    all.open();
    all.edit();
    all.fieldByName("Cantit").setAsFloat(3);
    all.fieldByName("Pret").setAsCurrency(Amount("0.335"));
    // Called directly rather than through a hook. 3 × 0.335 = 1.005 gives a ValoareLei of 1.01,
    // VAT of 0.24 and TotalLei of 1.25, the same figures as the invoice line.
    RecalcProductValues(all, moneyDecimals);
    all.post();
    EXPECT_EQ(db::VariantToCurrency(Scalar("select ValoareLei from ListaProduse")), Amount("1.01"));
    EXPECT_EQ(db::VariantToCurrency(Scalar("select TVA from ListaProduse")), Amount("0.24"));
    EXPECT_EQ(db::VariantToCurrency(Scalar("select TotalLei from ListaProduse")), Amount("1.25"));
}

namespace {

// Adds a receipts dataset on the invoice under test, with the hooks the data module puts on it, so
// the receipt rules run on field changes, saves and deletes.
class ReceiptRules : public DocumentRules {
protected:
    void OpenReceipts(qint64 invoiceId)
    {
        OpenInvoice(invoiceId);
        receipts.setSql("Select * from Incasari Where id_act =:idf");
        receipts.setParam("idf", invoiceId);
        receipts.open();
        // Setting Suma fills in the receipt's remainder comment and its amount in words from the
        // current invoice.
        receipts.fieldByName("Suma").onValidate = [this](db::Field&) {
            ReceiptAmountRule(receipts, invoices, suite::FormatSettings::invoicing());
        };
        // What the data module does once a receipt is saved or deleted.
        receipts.afterPost = [this](db::DataSet&) { RecalcInvoicePaid(invoices); };
        receipts.afterDelete = [this](db::DataSet&) { RecalcInvoicePaid(invoices); };
    }

    void NewReceipt(const char* suma)
    {
        receipts.append();
        // id_act is copied from the current invoice before Suma is set, and setting Suma is what
        // fires the receipt rule.
        receipts.fieldByName("id_act").setValue(invoices.fieldByName("id").value());
        receipts.fieldByName("Suma").setAsCurrency(Amount(suma));
    }

    // Reads Achitata straight from the table; any nonzero value counts as paid.
    bool Paid(qint64 invoiceId) { return Scalar("select Achitata from Facturi where id = ?", {invoiceId}).toInt() != 0; }

    db::DataSet receipts{"adoIncasari", &cnc};
};

} // namespace

TEST_F(ReceiptRules, RemainderAndWordsOnAFilledReceipt)
{
    const qint64 id = AddInvoice("RON", 0, "100");
    Exec("insert into Incasari (id_act, Suma) values (?, 50)", {id});
    OpenReceipts(id);
    // With a total of 100 and 50 already received, 100 − 50 − 40 leaves 10, and 40 in RON reads
    // patruzecilei. After this post, 90 has been received, so the invoice is not yet paid.
    NewReceipt("40");
    EXPECT_EQ(receipts.fieldByName("Comentariu").asString(), QStringLiteral("Rest plata:10"));
    EXPECT_EQ(receipts.fieldByName("Sumaliteral").asString(), QStringLiteral("patruzecilei"));
    receipts.post();
    EXPECT_FALSE(Paid(id));
    // The last 10 leaves a remainder of 0, and once posted the invoice is paid.
    NewReceipt("10");
    EXPECT_EQ(receipts.fieldByName("Comentariu").asString(), QStringLiteral("Rest plata:0"));
    receipts.post();
    EXPECT_TRUE(Paid(id));
}

TEST_F(ReceiptRules, WordsInTheInvoiceCurrency)
{
    const struct {
        const char* moneda;
        const char* words;
    } cases[] = {{"RON", "unulei"}, {"EURO", "uneur"}, {"$", "unuRp."}, {"USD", ""}};
    for (const auto& c : cases) {
        OpenReceipts(AddInvoice(c.moneda, 0, "1"));
        NewReceipt("1");
        EXPECT_EQ(receipts.fieldByName("Sumaliteral").asString(), QString::fromLatin1(c.words)) << c.moneda;
        // The first receipt pays all: the comment stays empty.
        EXPECT_TRUE(receipts.fieldByName("Comentariu").isNull()) << c.moneda;
        // The receipt is discarded and all three datasets are closed, so the next currency opens
        // on its own invoice.
        receipts.cancel();
        receipts.close();
        invoices.close();
        lines.close();
    }
}

TEST_F(ReceiptRules, PaidFollowsTheSavedReceiptsOnly)
{
    const qint64 id = AddInvoice("RON", 0, "100");
    OpenReceipts(id);

    // Filled in for the whole total, then discarded: the invoice stays unpaid.
    NewReceipt("100");
    // No afterPost runs for a cancelled receipt, so Achitata stays false both in the table and in
    // the open invoice record.
    receipts.cancel();
    EXPECT_FALSE(Paid(id));
    EXPECT_FALSE(invoices.fieldByName("Achitata").asBoolean());

    // Saved: paid.
    NewReceipt("100");
    receipts.post();
    EXPECT_TRUE(Paid(id));

    // Its amount edited: the receipt's old amount is not counted with the new one.
    receipts.edit();
    // The edited receipt replaces its saved 100 in the sum: 100 − 60 leaves 40, not 100 − 100 −
    // 60.
    receipts.fieldByName("Suma").setAsCurrency(Amount("60"));
    EXPECT_EQ(receipts.fieldByName("Comentariu").asString(), QStringLiteral("Rest plata:40"));
    receipts.post();
    EXPECT_FALSE(Paid(id));

    // Paying more than the total counts as paid.
    NewReceipt("70");
    // 100 − 60 − 70 = −30. Receiving 130 against a total of 100 counts as paid.
    EXPECT_EQ(receipts.fieldByName("Comentariu").asString(), QStringLiteral("Rest plata:-30"));
    receipts.post();
    EXPECT_TRUE(Paid(id));

    // Deleting a receipt recomputes it.
    receipts.deleteRecord();
    EXPECT_FALSE(Paid(id));
    // first() moves to the remaining receipt, so the second delete empties the list.
    receipts.first();
    receipts.deleteRecord();
    EXPECT_FALSE(Paid(id));
    EXPECT_TRUE(receipts.isEmpty());
}
