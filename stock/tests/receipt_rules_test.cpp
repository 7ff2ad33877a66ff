// The arithmetic of a receipt line, the receipt number box and the confirmation that
// writes a receipt's header, movements and layers.
#include "stock_entries.h"
#include "stock_firm.h"

#include "ledgers/stock/stock_ledger.h"
#include "stock/receipts/receipt_confirmation.h"
#include "stock/receipts/receipt_line_rules.h"

namespace stock::testing {
namespace {

// Starts from the program's own settings, whose separator the comma case further down shows to be
// a comma. It swaps in a dot so that the cases can be written as "10.5" whatever the machine's
// locale.
suite::FormatSettings Dot()
{
    suite::FormatSettings fs = suite::FormatSettings::system();
    fs.decimalSeparator = QLatin1Char('.');
    return fs;
}

TEST(ReceiptLineRules, RecalcNIRLineRoundsEachBoxToCents)
{
    // Every field is text because RecalcNIRLine reads the boxes' text and writes text back, so the
    // expected strings also pin the two-decimal format.
    const struct Case {
        const char* quantity;
        const char* price;
        const char* rate;
        const char* value;
        const char* vat;
        const char* total;
    } cases[] = {
        {"2", "10.5", "24", "21.00", "5.04", "26.04"},
        {"1", "10.125", "24", "10.13", "2.43", "12.56"},    // halves away from zero
        {"-1", "10.125", "24", "-10.13", "-2.43", "-12.56"}, // also below zero
        {"3", "0.335", "9", "1.01", "0.09", "1.10"},         // amounts show two decimals
        {"1", "0.025", "0", "0.03", "0.00", "0.03"},
        // 2.375 x 4.20 is 9.975 by hand but 9.97499... in binary, and the binary figure is
        // the one rounded (the README's rule): 9.97.
        {"2.375", "4.20", "19", "9.97", "1.89", "11.86"},
    };
    // The quantity and price streamed after each assertion name the case that failed, since the
    // loop shares one test.
    for (const Case& c : cases) {
        // The result is optional: it is empty when the boxes cannot be recomputed, and it holds
        // the three amount texts otherwise.
        const auto a = RecalcNIRLine(c.quantity, c.price, c.rate, Dot());
        ASSERT_TRUE(a) << c.quantity << " x " << c.price;
        EXPECT_EQ(a->valoareFtva, c.value) << c.price;
        EXPECT_EQ(a->tva, c.vat) << c.price;
        EXPECT_EQ(a->total, c.total) << c.price;
    }
    // The program's own separator is read and written.
    const auto comma = RecalcNIRLine("2", "10,5", "24", suite::FormatSettings::system());
    ASSERT_TRUE(comma);
    EXPECT_EQ(comma->tva, "5,04");
    EXPECT_EQ(comma->total, "26,04");
    // An empty box or text that is no number leaves the boxes as they are.
    EXPECT_FALSE(RecalcNIRLine("", "10.5", "24", Dot()));
    EXPECT_FALSE(RecalcNIRLine("2", "", "24", Dot()));
    // "10,5" under the dot settings is not a number, so a separator that doesn't match is refused
    // rather than read.
    EXPECT_FALSE(RecalcNIRLine("2", "10,5", "24", Dot()));
    EXPECT_FALSE(RecalcNIRLine("2", "10.5", "", Dot()));
}

// The value with VAT is divided by one plus the rate, then by the quantity: 124 / 1.24 / 1 =
// 100.00, with no error text.
TEST(ReceiptLineRules, UnitPriceFromValueRefusesAQuantityOfZero)
{
    const DerivedUnitPrice ok = UnitPriceFromValue("124", "1", "24", Dot());
    EXPECT_EQ(ok.unitPrice, "100.00");
    EXPECT_TRUE(ok.error.isEmpty());
    // 10 / 3 at 0% gives 3.3333, so the price is cut to four decimals where amounts keep two.
    EXPECT_EQ(UnitPriceFromValue("10", "3", "0", Dot()).unitPrice, "3.3333") << "prices keep four decimals";
    // 148.75 / 1.19 = 125.00, and 125.00 / 10000 = 0.0125; the price below a cent survives because
    // of the four decimals.
    EXPECT_EQ(UnitPriceFromValue("148.75", "10000", "19", Dot()).unitPrice, "0.0125") << "below a cent";
    // The error names the "Valoare" box, because the value itself is out of range before any
    // division.
    EXPECT_EQ(UnitPriceFromValue("1e308", "1", "19", Dot()).error,
              "Valoarea din campul \"Valoare\" este in afara domeniului permis.");
    // A value in range over a thousandth gives a price beyond any amount: named, not a bare error.
    EXPECT_EQ(UnitPriceFromValue("1000000000000", "0.001", "0", Dot()).error,
              "Valoarea din campul \"Pret unitar\" este in afara domeniului permis.");

    // Zero, negative zero and text each leave the price empty and give a message, so nothing is
    // divided by zero.
    for (const char* quantity : {"0", "-0", "abc"}) {
        const DerivedUnitPrice refused = UnitPriceFromValue("124", quantity, "24", Dot());
        EXPECT_TRUE(refused.unitPrice.isEmpty()) << quantity;
        EXPECT_FALSE(refused.error.isEmpty()) << quantity;
    }
    EXPECT_FALSE(UnitPriceFromValue("12x", "1", "24", Dot()).error.isEmpty());
}

// A firm rate already in the list (19) is moved to the front and not repeated. A rate not in the
// list (24) is put before it. With no firm rate, the list starts at 21.
TEST(ReceiptLineRules, TheRatesOfferedStartWithTheFirmsOwn)
{
    EXPECT_EQ(VatRates(QVariant(19)), QStringList({"19", "21", "11", "9", "5", "0"}));
    EXPECT_EQ(VatRates(QVariant(24)), QStringList({"24", "21", "19", "11", "9", "5", "0"}));
    EXPECT_EQ(VatRates(QVariant()), QStringList({"21", "19", "11", "9", "5", "0"}));
    // Spaces around the rate are ignored, and only whole rates from 0 to 99 are read.
    EXPECT_EQ(ParseVatRate(" 11 "), 11);
    EXPECT_EQ(ParseVatRate("99"), 99);
    EXPECT_EQ(ParseVatRate("100"), std::nullopt);
}

// The numeric counterpart of RecalcNIRLine works on numbers from the grid and returns long
// doubles. A per-piece price is added: 59.50 / 5 = 11.90.
TEST(ReceiptLineRules, AGridCorrectionRecomputesTheLine)
{
    // 2 at 10 corrected to 5: 50.00, VAT 9.50 at 19%, 59.50, 11.90 a piece.
    const TempLineAmounts a = RecalcTempLine(5, 10, 19);
    EXPECT_EQ(a.valoareFtva, 50);
    EXPECT_EQ(a.tva, 9.5L);
    EXPECT_EQ(a.total, 59.5L);
    EXPECT_EQ(a.pretUnTva, 11.9L);
    // A quantity of 0 gives a per-piece price of 0 instead of a division by zero.
    EXPECT_EQ(RecalcTempLine(0, 10, 19).pretUnTva, 0);
}

// A true flag makes the quantity negative without doubling a minus already typed. A false flag
// drops the minus.
TEST(ReceiptLineRules, NegativeReceiptSignsTheQuantityOnce)
{
    EXPECT_EQ(SignedQuantityText("3", true), "-3");
    EXPECT_EQ(SignedQuantityText("-3", true), "-3");
    EXPECT_EQ(SignedQuantityText("-3", false), "3");
    EXPECT_EQ(SignedQuantityText("2.5", false), "2.5");
}

// The good line passes with an empty message. Each case below changes one box of a copy, so each
// message is tied to that box alone.
TEST(ReceiptLineRules, ALineNeedsAProductAQuantityAndAPrice)
{
    const NewLineBoxes good{"Adeziv", "2", "10.5", "21", "5.04", "26.04", "24", "12"};
    EXPECT_EQ(CheckNewLine(good, Dot()), "");
    // Captureless lambdas convert to plain function pointers, which lets the cases sit in a
    // constant array.
    const struct Case {
        void (*change)(NewLineBoxes&);
        const char* message;
    } cases[] = {
        {[](NewLineBoxes& b) { b.productName = " "; }, "Nu ati selectat produsul"},
        {[](NewLineBoxes& b) { b.quantity = "0"; }, "Verificati: cantitatea, pretul sau codul!"},
        {[](NewLineBoxes& b) { b.unitPrice = "0"; }, "Verificati: cantitatea, pretul sau codul!"},
        {[](NewLineBoxes& b) { b.quantity = "doi"; }, "Verificati: cantitatea, pretul sau codul!"},
        {[](NewLineBoxes& b) { b.total = "26,04"; }, "Campul \"Total 401\" trebuie sa contina un numar."},
        {[](NewLineBoxes& b) { b.rate = "9.5"; }, "Cota de TVA trebuie sa fie un numar intreg intre 0 si 99."},
        {[](NewLineBoxes& b) { b.rate = "100"; }, "Cota de TVA trebuie sa fie un numar intreg intre 0 si 99."},
        {[](NewLineBoxes& b) { b.rate = "-1"; }, "Cota de TVA trebuie sa fie un numar intreg intre 0 si 99."},
        // A quantity with more than three decimals would lose its last digits in the stock.
        {[](NewLineBoxes& b) { b.quantity = "0.1234"; },
         "Cantitatea din campul \"Cantit\" poate avea cel mult 3 zecimale."},
        // Numbers no line can hold are refused with their box named.
        {[](NewLineBoxes& b) { b.quantity = "1e308"; },
         "Valoarea din campul \"Cantit\" este in afara domeniului permis."},
        {[](NewLineBoxes& b) { b.quantity = "9223372036854775808"; },
         "Valoarea din campul \"Cantit\" este in afara domeniului permis."},
        {[](NewLineBoxes& b) { b.unitPrice = "1e308"; },
         "Valoarea din campul \"Pret unitar\" este in afara domeniului permis."},
        {[](NewLineBoxes& b) { b.unitPrice = "9223372036854775808"; },
         "Valoarea din campul \"Pret unitar\" este in afara domeniului permis."},
        {[](NewLineBoxes& b) { b.valoareFtva = "1e308"; },
         "Valoarea din campul \"Val. FTVA\" este in afara domeniului permis."},
        {[](NewLineBoxes& b) { b.exitPrice = "-1e308"; },
         "Valoarea din campul \"Pret iesire ftva\" este in afara domeniului permis."},
        {[](NewLineBoxes& b) {
             // Each box is in range on its own, but 100000000 x 100000 = 1e13 is refused as the
             // line's value.
             b.quantity = "100000000";
             b.unitPrice = "100000";
         },
         "Valoarea liniei (Cantit x Pret unitar) este in afara domeniului permis."},
        {[](NewLineBoxes& b) { b.exitPrice = "x"; }, "Campul \"Pret iesire ftva\" trebuie sa contina un numar."},
    };
    // A fresh copy of the good line for each case keeps one case's change from reaching the next.
    for (const Case& c : cases) {
        NewLineBoxes b = good;
        c.change(b);
        EXPECT_EQ(CheckNewLine(b, Dot()), c.message);
    }
    // A negative quantity is a valid line, and the exit price is optional.
    NewLineBoxes negative = good;
    negative.quantity = "-3";
    negative.exitPrice.clear();
    EXPECT_EQ(CheckNewLine(negative, Dot()), "");
    // A quantity with exactly three decimals and a rate other than the listed first one both pass.
    NewLineBoxes thousandths = good;
    thousandths.quantity = "0.125";
    thousandths.rate = "19";
    EXPECT_EQ(CheckNewLine(thousandths, Dot()), "") << "three decimals and any whole rate are taken";
    // The boxes are not recomputed from numbers no line can hold.
    EXPECT_FALSE(RecalcNIRLine("1e308", "10", "19", Dot()));
    EXPECT_FALSE(RecalcNIRLine("2", "9223372036854775808", "19", Dot()));
    EXPECT_EQ(CheckNewLine(negative, Dot()), "") << "a negative receipt and an empty exit price are accepted";
}

// The two buttons leave any text that doesn't parse exactly as typed, and lowering stops at 1.
TEST(ReceiptNumberBox, IsAWholeNumberFromOneUp)
{
    // Zero, negatives, decimals, inner spaces, empty text and an 11-digit number are all refused.
    // Surrounding spaces are trimmed.
    const struct Case {
        const char* text;
        std::optional<qint64> parsed;
        const char* lower;
        const char* higher;
    } cases[] = {
        {"5", 5, "4", "6"},     {" 7 ", 7, "6", "8"},    {"1", 1, "1", "2"}, // never below 1
        {"0", {}, "0", "0"},    {"-3", {}, "-3", "-3"},  {"7a", {}, "7a", "7a"},
        {"2.5", {}, "2.5", "2.5"}, {"", {}, "", ""},
        {"1 5", {}, "1 5", "1 5"}, {"99999999999", {}, "99999999999", "99999999999"},
    };
    // Text with a NUL character: "1\0 5" is not 1.
    const QString withNul = QString::fromUtf8("1\0 5", 4);
    // fromUtf8 with an explicit length keeps the embedded NUL, which a plain C string would end
    // at. The parser must not stop at the NUL and read 1.
    EXPECT_EQ(ParseReceiptNumber(withNul), std::nullopt);
    EXPECT_EQ(RaiseReceiptNumber(withNul), withNul);
    for (const Case& c : cases) {
        EXPECT_EQ(ParseReceiptNumber(c.text), c.parsed) << c.text;
        EXPECT_EQ(LowerReceiptNumber(c.text), c.lower) << c.text;
        EXPECT_EQ(RaiseReceiptNumber(c.text), c.higher) << c.text;
    }
}

// The base fixture provides dm (the desk's data module), suite (the test database) and dialogs
// (the captured message boxes) used below.
class ReceiptConfirmationTest : public StockDataModuleTest {
protected:
    // A temporary line as the line editor writes it: the product's name, code, supplier
    // and warehouse from dep_Mat, the amounts from RecalcNIRLine.
    void addLine(qint64 product, const char* quantity, const char* price, int rate = 24,
                 const char* exitPrice = "0")
    {
        // The amounts come from the same recomputation the editor uses, so a stored line matches
        // what a user would have produced.
        const auto a = RecalcNIRLine(quantity, price, QString::number(rate), Dot());
        ASSERT_TRUE(a);
        // Turns the result texts back into numbers with the dot settings; text that doesn't parse
        // becomes 0.
        const auto d = [&](const QString& t) { return suite::TryStrToFloat(t, Dot()).value_or(0); };
        const double total = static_cast<double>(d(a->total));
        const double cantit = static_cast<double>(d(quantity));
        // INSERT ... SELECT copies name, unit, code, supplier and warehouse from dep_Mat. If no
        // product has that CODM, no line is written at all.
        db::Command c(dm->cnc, QStringLiteral(
            "INSERT INTO TMPTable (codProdus, Denumire, UM, Cod, Cantit, PretUn, ValoareFTVA, TVA, Total, PretUnTVA, "
            "cotatva, pretiesire, DataExp, id_furn, id_magazie) SELECT CODM, Denumire, UM, COD, ?, ?, ?, ?, ?, ?, ?, "
            "?, '2031-05-31 00:00:00', CODF, CAPSP FROM dep_Mat WHERE CODM = ?"));
        // The values follow the placeholders in order: quantity, price, value, VAT, total,
        // per-piece price with VAT, rate, exit price, then the CODM filter. For 2 at 10.5 and 24%,
        // 26.04 / 2 = 13.02.
        const QVariantList values = {cantit, static_cast<double>(d(price)), static_cast<double>(d(a->valoareFtva)),
                                     static_cast<double>(d(a->tva)), total, cantit != 0 ? total / cantit : 0.0,
                                     rate, static_cast<double>(d(exitPrice)), product};
        for (int i = 0; i < values.size(); ++i)
            c.bind(i, values[i]);
        c.execute();
    }
    // The aggregate order is number, date, invoice number, invoice series, "Auto" box and invoice
    // date. The invoice is dated the day before, and lower-case text is used to show that it is
    // stored upper-cased.
    ReceiptHeaderBoxes boxes(const char* number, const QDate& date = QDate(2024, 7, 1)) const
    {
        return {QString::fromUtf8(number), date, QStringLiteral("4471"), QStringLiteral("ab"),
                QStringLiteral("b 12 xyz"), date.addDays(-1)};
    }
    // Reads through the test database's connection. The desk's work table TMPTable is reached only
    // through dm->cnc.
    QString sql(const QString& query) { return suite->scalar(query).toString(); }
    // A statement on the desk's own connection, where its work tables are.
    void desk(const QString& statement) { dm->cnc.executeScript(statement); }
    QString deskValue(const QString& query) { return db::Command(dm->cnc, query).scalar().toString(); }
    // The stock tables and the temporary lines, to prove nothing changed.
    QString everything()
    {
        QString out;
        for (const char* table : {"NIR", "TestProduse", "StareActuala", "TMPTable"}) {
            db::Command q(dm->cnc, QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(QString::fromUtf8(table)));
            while (q.step())
                for (int i = 0; i < q.columnCount(); ++i)
                    out += q.column(i).toString() + QLatin1Char('|');
            out += QLatin1Char('\n');
        }
        return out;
    }
};

// The proposal follows the latest number in the date's year: the fixture's receipt 1 of 2024 makes
// 2, and 2025 starts again at 1.
TEST_F(ReceiptConfirmationTest, ProposedNumberFollowsTheYearAndTheWarningComparesDays)
{
    EXPECT_EQ(ProposedReceiptNumber(dm->cnc, QDate(2024, 12, 31)), "2");
    EXPECT_EQ(ProposedReceiptNumber(dm->cnc, QDate(2025, 1, 1)), "1");

    // The latest movement is a voucher late in the evening of 6 June.
    suite->exec("INSERT INTO TestProduse (id_Produs_in, ACT, NR_NBC, Data) VALUES (3, 'BC', 2, '2024-06-06 23:59:59')");
    // The movement at 23:59:59 on 6 June is compared by day, so a receipt on 6 June is not
    // earlier.
    EXPECT_EQ(EarlierDateWarning(dm->cnc, QDate(2024, 6, 6)), "") << "the same day is not earlier";
    EXPECT_EQ(EarlierDateWarning(dm->cnc, QDate(2024, 6, 7)), "");
    EXPECT_EQ(EarlierDateWarning(dm->cnc, QDate(2024, 6, 5)),
              "Nu puteti face operatiuni la data aceasta pt ca ati emis acte pe 06.06.2024 . Selectati o alta data, "
              "mai mare sau egala decat06.06.2024!");
}

// The header's supplier and warehouse are taken from the first line (Adeziv: supplier 4, warehouse
// 1), and the invoice series and "Auto" are upper-cased.
TEST_F(ReceiptConfirmationTest, ANewReceiptWritesItsHeaderMovementsAndLayers)
{
    addLine(3, "2", "10.5", 24, "12.5"); // Adeziv, supplier 4, warehouse 1; stock 7.5 / 75.125 before
    addLine(6, "4", "1.125", 9);         // Banda, supplier 5, warehouse 3
    // On refusal the result is empty and the reason is in the captured dialogs, which the failure
    // message prints.
    const auto done = ConfirmReceipt(dm->cnc, boxes("2"));
    ASSERT_TRUE(done) << dialogs.texts().join('\n').toStdString();
    EXPECT_TRUE(done->headerWritten);
    EXPECT_EQ(done->lines, 2);
    EXPECT_EQ(done->lastProduct, 6);
    // Confirming consumes the temporary lines, so they can't be posted twice.
    EXPECT_EQ(suite->count("TMPTable"), 0);

    // The header's supplier and warehouse are those of the first line.
    EXPECT_EQ(sql("select nr || '|' || data || '|' || id_furn || '|' || factNr || '|' || factSerie || '|' || Auto "
                  "|| '|' || datafact || '|' || id_magazie from NIR where id = " + QString::number(done->receiptId)),
              "2|2024-07-01 00:00:00|4|4471|AB|B 12 XYZ|2024-06-30 00:00:00|1");

    // Reads every movement of the new receipt in id order, so the first is Adeziv's, added first.
    const std::vector<StockMovement> adeziv = [&] {
        std::vector<StockMovement> out;
        db::Command q(dm->cnc, "SELECT id FROM TestProduse WHERE id_nir = ? ORDER BY id");
        q.bind(0, done->receiptId);
        while (q.step())
            out.push_back(*ReadStockMovement(dm->cnc, q.column(0).toLongLong()));
        return out;
    }();
    ASSERT_EQ(adeziv.size(), 2u);
    const StockMovement& m = adeziv[0];
    EXPECT_EQ(m.act, "NIR");
    EXPECT_EQ(m.number, 2);
    EXPECT_EQ(m.date, QDateTime(QDate(2024, 7, 1), QTime(0, 0)));
    EXPECT_EQ(m.cod, "AD");
    EXPECT_EQ(m.cantitIn, 2.0);
    // A receipt fills only the quantity in; the quantity out stays empty.
    EXPECT_FALSE(m.cantitOut);
    EXPECT_EQ(m.pret.value(), 10.5L);
    EXPECT_EQ(m.prettotal.value(), 21);
    EXPECT_EQ(m.tva.value(), 5.04L);
    EXPECT_EQ(m.cotatva, 24);
    // The per-piece price with VAT is the line total over the quantity: 26.04 / 2 = 13.02.
    EXPECT_EQ(m.pretUtva.value(), 13.02L);
    EXPECT_EQ(m.valoareCuTva.value(), 26.04L);
    EXPECT_EQ(m.pretIesire.value(), 12.5L);
    // Each term rounded to cents before the sum: R2(7.5) + 2, R2(75.125) + 21.
    EXPECT_DOUBLE_EQ(m.stocCant, 9.5);
    EXPECT_DOUBLE_EQ(m.stocValoric, 96.13);
    EXPECT_EQ(m.stocValoricTvai.value(), 26.04L);
    EXPECT_EQ(m.tvaCumulat.value(), 5.04L);
    EXPECT_EQ(adeziv[1].stocValoric, 4.5); // R2(4 x 1.125) = 4.5 for a product without movements

    // Each layer is found by product and by the movement that created it, which ties the layer to
    // its receipt row.
    const std::optional<StockLayer> layer = FindLayerByKey(dm->cnc, 3, m.id);
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->idnir, done->receiptId);
    EXPECT_EQ(layer->cantitIn, 2.0);
    EXPECT_EQ(layer->prettotal.value(), 21);
    EXPECT_EQ(layer->prettotaltva.value(), 26.04L);
    EXPECT_EQ(layer->prettva.value(), 13.02L);
    EXPECT_EQ(layer->pretiesire.value(), 12.5L);
    // The layer keeps the expiry date written on the temporary line.
    EXPECT_EQ(layer->dataexp.toString(), "2031-05-31 00:00:00");
}

// The fixture already holds receipt 1 of 2024, so an August line joins it without a new header.
// The same number in 2025 gets a new header of its own.
TEST_F(ReceiptConfirmationTest, ANumberOfTheYearJoinsItsReceiptAndAnotherYearGetsItsOwn)
{
    const struct Case {
        QDate date;
        bool headerWritten;
    } cases[] = {{QDate(2024, 8, 2), false}, {QDate(2025, 1, 10), true}};
    for (const Case& c : cases) {
        // Each round adds its own line, because confirming empties TMPTable.
        addLine(1, "3", "0.5");
        const auto done = ConfirmReceipt(dm->cnc, boxes("1", c.date));
        ASSERT_TRUE(done);
        EXPECT_EQ(done->headerWritten, c.headerWritten) << c.date.year();
        EXPECT_EQ(done->receiptId == 1, !c.headerWritten) << "receipt 1 of 2024 is id 1";
        EXPECT_EQ(sql("select count(*) from TestProduse where id_nir = " + QString::number(done->receiptId) +
                      " and NR_NBC = 1 and id_Produs_in = 1"),
                  "1");
    }
    // The NIR table holds the fixture's receipt plus the single header written for 2025.
    EXPECT_EQ(suite->count("NIR"), 2);
}

// 3 x 0.5 and 2 x 0.75 give 1.50 each. The second line's totals start from the first's, giving 5
// pieces worth 3.00 in two layers.
TEST_F(ReceiptConfirmationTest, TheSameProductTwiceCarriesItsTotalsFromTheFirstLine)
{
    addLine(1, "3", "0.5");
    addLine(1, "2", "0.75");
    ASSERT_TRUE(ConfirmReceipt(dm->cnc, boxes("2")));
    const StockTotals t = ReadLatestTotals(dm->cnc, 1);
    EXPECT_DOUBLE_EQ(static_cast<double>(t.stocCant), 5);
    EXPECT_DOUBLE_EQ(static_cast<double>(t.stocValoric), 3);
    EXPECT_EQ(suite->count("StareActuala where id_produs_in = 1"), 2);
}

// 7.5 - 3 = 4.5 pieces, and R2(75.125) - 30 = 45.13. The negative line gets a layer of its own
// beside the earlier one, instead of reducing it.
TEST_F(ReceiptConfirmationTest, ANegativeReceiptLowersTheStockAndHoldsANegativeLayer)
{
    addLine(3, "-3", "10");
    ASSERT_TRUE(ConfirmReceipt(dm->cnc, boxes("2")));
    const StockTotals t = ReadLatestTotals(dm->cnc, 3);
    EXPECT_DOUBLE_EQ(static_cast<double>(t.stocCant), 4.5);
    EXPECT_DOUBLE_EQ(static_cast<double>(t.stocValoric), 75.13 - 30);
    EXPECT_EQ(sql("select group_concat(cantit_in) from (select cantit_in from StareActuala where id_produs_in = 3 order by id)"), "7.5,-3.0");
}

// The line's stored per-piece price with VAT (1.86 / 3 = 0.62) is not what the layer keeps: with
// the quantity edited to 0, the layer's price is 0.
TEST_F(ReceiptConfirmationTest, AQuantityOfZeroEditedInTheGridGivesALayerPriceOfZero)
{
    addLine(1, "3", "0.5");
    desk("UPDATE TMPTable SET Cantit = 0");
    ASSERT_TRUE(ConfirmReceipt(dm->cnc, boxes("2")));
    EXPECT_EQ(sql("select prettva from StareActuala where id_produs_in = 1"), "0");
}

TEST_F(ReceiptConfirmationTest, RefusalsWriteNothing)
{
    // The snapshot is taken with TMPTable empty, so it can be compared again once the loop clears
    // the lines.
    const QString before = everything();
    const struct Case {
        ReceiptHeaderBoxes boxes;
        bool withLines;
        const char* message;
    } cases[] = {
        {boxes("2"), false, "Nici un produs de introdus"}, // an empty receipt has no header either
        {boxes("2x"), true, "Numarul NIR-ului trebuie sa fie un numar intreg mai mare decat 0."},
        {boxes("0"), true, "Numarul NIR-ului trebuie sa fie un numar intreg mai mare decat 0."},
        {boxes("2", QDate()), true, "Verificati data NIR-ului."},
        {{"2", QDate(2024, 7, 1), " ", "", "", QDate(2024, 7, 1)}, true, "Verificati Nr facturii"},
        // "Nr factura * (cifre)": digits only.
        {{"2", QDate(2024, 7, 1), "abc", "", "", QDate(2024, 7, 1)}, true,
         "Numarul facturii trebuie sa contina doar cifre."},
        {{"2", QDate(2024, 7, 1), "12a", "", "", QDate(2024, 7, 1)}, true,
         "Numarul facturii trebuie sa contina doar cifre."},
        // A number typed with a NUL character is no number (it is not read as 1).
        {{QString::fromUtf8("1\0 5", 4), QDate(2024, 7, 1), "4471", "", "", QDate(2024, 7, 1)}, true,
         "Numarul NIR-ului trebuie sa fie un numar intreg mai mare decat 0."},
        // A NUL pasted into a text box is refused naming the box.
        {{"2", QDate(2024, 7, 1), "4471", QString::fromUtf8("A\0B", 3), "", QDate(2024, 7, 1)}, true,
         "Textul din campul \"Serie factura\" contine caracterul nul (cod 0), care nu este permis."},
        {{"2", QDate(2024, 7, 1), "4471", "AB", QString::fromUtf8("B\0 1", 4), QDate(2024, 7, 1)}, true,
         "Textul din campul \"Auto\" contine caracterul nul (cod 0), care nu este permis."},
    };
    // Each case starts from an empty TMPTable and adds a line only where the case needs one. The
    // empty-receipt case therefore really has no lines.
    for (const Case& c : cases) {
        desk("DELETE FROM TMPTable");
        if (c.withLines)
            addLine(1, "3", "0.5");
        const QString withLines = everything();
        // Clearing the dialogs lets each case expect exactly its own single message.
        dialogs.clear();
        EXPECT_FALSE(ConfirmReceipt(dm->cnc, c.boxes));
        EXPECT_EQ(dialogs.texts(), QStringList{c.message});
        EXPECT_EQ(everything(), withLines) << c.message;
    }
    desk("DELETE FROM TMPTable");
    EXPECT_EQ(everything(), before);

    // A product deleted meanwhile on another workstation.
    addLine(1, "3", "0.5");
    addLine(2, "1", "2");
    suite->exec("DELETE FROM dep_Mat WHERE CODM = 2");
    const QString withLines = everything();
    dialogs.clear();
    EXPECT_FALSE(ConfirmReceipt(dm->cnc, boxes("2")));
    EXPECT_EQ(dialogs.texts(),
              QStringList{"Produsul \"cablu utp\" nu mai exista in nomenclator. NIR-ul nu a fost salvat."});
    EXPECT_EQ(everything(), withLines);
}

// The trigger aborts when the second line's movement is inserted, after the header and the first
// movement have been written.
TEST_F(ReceiptConfirmationTest, AFailureMidwayLeavesNothingAndARetryWritesEachLineOnce)
{
    addLine(1, "3", "0.5");
    addLine(3, "2", "10.5");
    // The second line's movement is refused by the file.
    suite->exec("CREATE TRIGGER refuse AFTER INSERT ON TestProduse WHEN NEW.id_Produs_in = 3 "
                "BEGIN SELECT RAISE(ABORT, 'disc plin'); END");
    const QString before = everything();
    // The exception reaches the caller, yet the header, the first movement, the layer and the
    // temporary lines are all as before.
    EXPECT_THROW(ConfirmReceipt(dm->cnc, boxes("2")), std::exception);
    EXPECT_EQ(everything(), before);

    suite->exec("DROP TRIGGER refuse");
    // The retry, with the trigger gone, writes one header and one movement per line, with no
    // leftovers from the failed attempt.
    ASSERT_TRUE(ConfirmReceipt(dm->cnc, boxes("2")));
    EXPECT_EQ(suite->count("NIR where nr = 2"), 1);
    EXPECT_EQ(suite->count("TestProduse where NR_NBC = 2 and ACT = 'NIR' and Data >= '2024-07'"), 2);
    // The lines were consumed by the successful confirmation, so a repeat finds nothing to post.
    EXPECT_FALSE(ConfirmReceipt(dm->cnc, boxes("2")));
    EXPECT_EQ(dialogs.lastText(), "Nici un produs de introdus");
    EXPECT_EQ(suite->count("TestProduse where NR_NBC = 2 and ACT = 'NIR' and Data >= '2024-07'"), 2);
}


// 10,000 pieces at 0.0125 (19%) are worth 125.00; two vouchers of 5,000 take 62.50 each and
// leave nothing: no value, no value with VAT, no VAT on the card.
TEST_F(ReceiptConfirmationTest, APriceBelowACentKeepsItsFourDecimalsAndTheVouchersAddUpToTheLayer)
{
    // 10000 x 0.0125 = 125.00, VAT 19% = 23.75, total 148.75; the price is stored as 0.0125, not
    // 0.01.
    addLine(1, "10000", "0.0125", 19);
    ASSERT_TRUE(ConfirmReceipt(dm->cnc, boxes("2")));
    EXPECT_EQ(sql("select pret || '|' || prettotal || '|' || prettotaltva from StareActuala where id_produs_in = 1"),
              "0.0125|125|148.75");
    EXPECT_EQ(sql("select Pret from TestProduse where id_Produs_in = 1 and ACT = 'NIR'"), "0.0125");
    // Two vouchers of 5000 on consecutive days take the layer to zero.
    for (int i = 0; i < 2; ++i)
        Issue(dm->cnc, QDateTime(QDate(2024, 7, 2 + i), QTime(10, 0)), 1, 5000);
    EXPECT_EQ(sql("select group_concat(IesiriValorice, ' ') from TestProduse where id_Produs_in = 1 and ACT = 'BC'"),
              "62.5 62.5");
    // The layer's VAT of 23.75 leaves as 11.88 and 11.87, each row's value with VAT less its value.
    EXPECT_EQ(sql("select group_concat(tva || '=' || (ValoarecuTVA - PretTotal), ' ') from TestProduse "
                  "where id_Produs_in = 1 and ACT = 'BC'"),
              "11.88=11.88 11.87=11.87");
    const StockTotals t = ReadLatestTotals(dm->cnc, 1);
    EXPECT_EQ(t.stocCant, 0);
    EXPECT_NEAR(static_cast<double>(t.stocValoric), 0, 1e-9);
    EXPECT_NEAR(static_cast<double>(t.stocValoricTvai), 0, 1e-9);
    EXPECT_NEAR(static_cast<double>(t.tvaCumulat), 0, 1e-9);
    // An emptied layer is removed, not left with a quantity of zero.
    EXPECT_EQ(suite->count("StareActuala where id_produs_in = 1"), 0);
}

// The receipt row and its layer carry one unit price with VAT, the line's value with VAT
// over its quantity to four decimals (303.45 / 10 = 30.345); the layer takes the exit price
// to the cent while the row keeps it as typed.
TEST_F(ReceiptConfirmationTest, TheRowAndItsLayerShareTheUnitPriceWithVatAndTheLayerTakesTheExitPriceInCents)
{
    // The layer keeps the exit price in cents (12.3456 becomes 12.35), while the movement keeps
    // the four decimals typed.
    addLine(1, "10", "25.5", 19, "12.3456"); // 255.00, VAT 48.45, 303.45
    // 35.70 / 3 = 11.90, and the exit price 7.001 becomes 7 in the layer.
    addLine(2, "3", "10", 19, "7.001");      // 30.00, VAT 5.70, 35.70
    ASSERT_TRUE(ConfirmReceipt(dm->cnc, boxes("2")));
    EXPECT_EQ(sql("select group_concat(PretUTVA || '|' || PretIesire, ' ') from (select * from TestProduse "
                  "where ACT = 'NIR' and id_Produs_in in (1, 2) and NR_NBC = 2 order by id)"),
              "30.345|12.3456 11.9|7.001");
    EXPECT_EQ(sql("select group_concat(prettva || '|' || pretiesire, ' ') from (select * from StareActuala "
                  "where id_produs_in in (1, 2) order by id)"),
              "30.345|12.35 11.9|7");
}

// Receive 0.125, issue 0.125: the card keeps nothing, no layer is left.
TEST_F(ReceiptConfirmationTest, AThousandthReceivedIsAThousandthInStock)
{
    // 0.125 x 8 = 1.00, and the stock holds exactly 0.125 with no binary remainder.
    addLine(1, "0.125", "8");
    ASSERT_TRUE(ConfirmReceipt(dm->cnc, boxes("2")));
    EXPECT_EQ(ReadLatestTotals(dm->cnc, 1).stocCant, 0.125L);
    // Issuing the same thousandth empties the stock and removes the layer.
    Issue(dm->cnc, QDateTime(QDate(2024, 7, 2), QTime(10, 0)), 1, 0.125);
    EXPECT_EQ(ReadLatestTotals(dm->cnc, 1).stocCant, 0);
    EXPECT_EQ(suite->count("StareActuala where id_produs_in = 1"), 0);
}

// Lines changed in the grid after the editor accepted them are checked again on confirmation. The
// message is prefixed with the product's name, and the price box is named "P.U" as in the grid.
TEST_F(ReceiptConfirmationTest, ALineTheGridLeftBeyondWhatTheStockHoldsIsRefused)
{
    const struct {
        const char* change;
        const char* message;
    } cases[] = {
        {"UPDATE TMPTable SET Cantit = 0.1234", "Surub M6: Cantitatea din campul \"Cantit\" poate avea cel mult 3 zecimale."},
        {"UPDATE TMPTable SET PretUn = 1e308", "Surub M6: Valoarea din campul \"P.U\" este in afara domeniului permis."},
        {"UPDATE TMPTable SET cotatva = 100", "Surub M6: Cota de TVA trebuie sa fie un numar intreg intre 0 si 99."},
    };
    for (const auto& c : cases) {
        desk("DELETE FROM TMPTable");
        addLine(1, "3", "0.5");
        // The change goes through the desk's connection because TMPTable is reached only there.
        desk(QString::fromUtf8(c.change));
        const QString before = everything();
        dialogs.clear();
        EXPECT_FALSE(ConfirmReceipt(dm->cnc, boxes("2")));
        EXPECT_EQ(dialogs.texts(), QStringList{c.message});
        EXPECT_EQ(everything(), before);
    }
}

// The number proposed for a new receipt that another desk took meanwhile: the receipt takes
// the next one and says so; a number the user chose joins the receipt that has it.
TEST_F(ReceiptConfirmationTest, AProposedNumberTakenByAnotherDeskGivesTheNextOne)
{
    // A proposedNumber equal to the number in the box marks that number as the program's own
    // proposal rather than the user's choice.
    ReceiptHeaderBoxes b = boxes("2");
    b.proposedNumber = QStringLiteral("2");
    // Another desk's receipt 2, dated earlier in 2024, is written before the confirmation.
    suite->exec("INSERT INTO NIR (nr, data, id_furn, id_magazie) VALUES (2, '2024-05-05 00:00:00', 1, 1)");
    addLine(1, "3", "0.5");
    const auto done = ConfirmReceipt(dm->cnc, b);
    ASSERT_TRUE(done);
    EXPECT_EQ(done->nr, 3);
    EXPECT_TRUE(done->headerWritten);
    EXPECT_EQ(dialogs.texts(), QStringList{"Numarul 2 a fost folosit intre timp de alt post de lucru. NIR-ul a fost "
                                           "salvat cu numarul 3."});
    // The other desk's receipt 2 stays the only one with that number.
    EXPECT_EQ(suite->count("NIR where nr = 2"), 1);

    // Without proposedNumber the number counts as chosen by the user, so the line joins the
    // existing receipt 2.
    addLine(1, "1", "0.5");
    const auto joined = ConfirmReceipt(dm->cnc, boxes("2"));
    ASSERT_TRUE(joined);
    EXPECT_FALSE(joined->headerWritten) << "chosen by the user: the lines join receipt 2";
    EXPECT_EQ(joined->nr, 2);
}

} // namespace
} // namespace stock::testing
