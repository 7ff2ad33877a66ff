// Line values, totals, price-list values and the amount still due, on plain values.
#include "invoicing/arithmetic/document_arithmetic.h"

#include <gtest/gtest.h>

using namespace invoicing;
using suite::Currency;

namespace {

// Parses with std::stold, so amounts are written with a dot, for example "0.335"; text that is not
// a number throws std::invalid_argument.
Currency Amount(const char* text)
{
    return Currency::fromValue(std::stold(text));
}

// Selects which of the three line-value functions a table case runs.
enum class Rule { Invoice, DeliveryNote, Order };

const char* Name(Rule r)
{
    switch (r) {
    case Rule::Invoice: return "invoice";
    case Rule::DeliveryNote: return "delivery note";
    case Rule::Order: return "order";
    }
    return "";
}

} // namespace

// Only exactly "RON" gets two decimals; a different case, a trailing space or an empty name all
// fall back to 4.
TEST(MoneyDecimals, TwoOnlyForExactlyRon)
{
    const struct {
        const char* moneda;
        int decimals;
    } cases[] = {{"RON", 2}, {"EURO", 4}, {"$", 4}, {"Euro", 4}, {"ron", 4}, {"", 4}, {"RON ", 4}};
    for (const auto& c : cases)
        EXPECT_EQ(MoneyDecimals(QString::fromLatin1(c.moneda)), c.decimals) << '"' << c.moneda << '"';
}

// Worked cases: 3 x 0.335 = 1.005 becomes 1.01 in RON and stays 1.005 at four decimals. With 1 x
// 0.145 the value is 0.15; invoice VAT is 24% of 0.15 = 0.036, giving 0.04, while delivery-note
// VAT is 24% of 0.145 = 0.0348, giving 0.03. A storno of -1.005 rounds to -1.01. For $, 0.333 x
// 7.77 = 2.58741 keeps 2.5874, and its VAT of 0.232866 becomes 0.2329.
TEST(LineRules, ValueAndVatRoundedToTheDocumentCurrency)
{
    const struct {
        Rule rule;
        const char* moneda;
        double cantitate;
        const char* pret;
        const char* cota;
        const char* valoare;
        const char* tva;
    } cases[] = {
        // Halves decided on the extended value of count / 10^4.
        {Rule::Invoice, "RON", 3, "0.335", "24", "1.01", "0.24"},
        {Rule::Invoice, "RON", 1, "10.235", "24", "10.23", "2.46"},
        {Rule::Invoice, "EURO", 3, "0.335", "24", "1.005", "0.2412"},
        {Rule::Invoice, "EURO", 1, "10.235", "24", "10.235", "2.4564"},
        {Rule::Invoice, "Euro", 3, "0.335", "24", "1.005", "0.2412"},
        {Rule::Invoice, "", 1, "10.235", "24", "10.235", "2.4564"},
        {Rule::Order, "RON", 3, "0.335", "24", "1.01", "0.24"},
        {Rule::DeliveryNote, "RON", 3, "0.335", "24", "1.01", "0.24"},
        // Invoice and order VAT from the rounded value, delivery-note VAT from the product.
        {Rule::Invoice, "RON", 1, "0.145", "24", "0.15", "0.04"},
        {Rule::Order, "RON", 1, "0.145", "24", "0.15", "0.04"},
        {Rule::DeliveryNote, "RON", 1, "0.145", "24", "0.15", "0.03"},
        {Rule::DeliveryNote, "EURO", 1, "0.145", "24", "0.145", "0.0348"},
        {Rule::Invoice, "RON", 2, "10", "24", "20", "4.8"},
        {Rule::DeliveryNote, "RON", 2, "10", "24", "20", "4.8"},
        {Rule::Order, "RON", 2, "10", "24", "20", "4.8"},
        // Storno lines round symmetrically; a zero rate gives no VAT.
        {Rule::Invoice, "RON", -3, "0.335", "24", "-1.01", "-0.24"},
        {Rule::Invoice, "RON", 2.5, "19.99", "0", "49.98", "0"},
        {Rule::Invoice, "$", 0.333, "7.77", "9", "2.5874", "0.2329"},
    };
    for (const auto& c : cases) {
        const Currency pret = Amount(c.pret), cota = Amount(c.cota);
        // Decimals come from the currency name, so "Euro" and "" take the four-decimal path like
        // "EURO".
        const int d = MoneyDecimals(QString::fromLatin1(c.moneda));
        LineValues v;
        switch (c.rule) {
        case Rule::Invoice: v = InvoiceLineValues(c.cantitate, pret, cota, d); break;
        case Rule::DeliveryNote: v = DeliveryNoteLineValues(c.cantitate, pret, cota, d); break;
        case Rule::Order: v = OrderLineValues(c.cantitate, pret, cota, d); break;
        }
        // Names the case in a failure message; the raw count is printed too, so sub-cent
        // differences show.
        const auto where = testing::Message() << Name(c.rule) << ' ' << c.moneda << ' ' << c.cantitate << " x "
                                              << c.pret << " @" << c.cota;
        EXPECT_EQ(v.valoare, Amount(c.valoare)) << where << " valoare " << v.valoare.count;
        EXPECT_EQ(v.valoareTva, Amount(c.tva)) << where << " tva " << v.valoareTva.count;
    }
}

// TipFact 0, 1, 2 and 4 count percentage lines; 3 and the other types tried here do not.
TEST(DocumentTotals, PercentageLinesCountOnlyForSomeInvoiceTypes)
{
    const struct {
        int tipFact;
        bool counts;
    } cases[] = {{0, true}, {1, true}, {2, true}, {4, true}, {3, false}, {10, false}, {20, false}};
    for (const auto& c : cases)
        EXPECT_EQ(PercentageLinesCount(c.tipFact), c.counts) << c.tipFact;
}

TEST(DocumentTotals, SumsRoundedToTheCurrencyAndZeroWithoutLines)
{
    LineSums sums;
    sums.anyLine = true;
    sums.vat = Amount("0.2412");
    sums.value = Amount("1.005");
    sums.total = Amount("1.2462");
    // Each sum is rounded on its own: 1.005 to 1.01, 0.2412 to 0.24 and 1.2462 to 1.25 at two
    // decimals. DocumentTotals lists value, VAT and total in that order.
    EXPECT_EQ(RoundTotals(sums, 2), (DocumentTotals{Amount("1.01"), Amount("0.24"), Amount("1.25")}));
    EXPECT_EQ(RoundTotals(sums, 4), (DocumentTotals{Amount("1.005"), Amount("0.2412"), Amount("1.2462")}));

    // No line counts: the stored totals are 0, whatever the sums held before.
    sums.anyLine = false;
    // With anyLine false the totals are zero, whatever value, vat and total hold.
    EXPECT_EQ(RoundTotals(sums, 2), DocumentTotals{});
    EXPECT_EQ(RoundTotals(LineSums{}, 4), DocumentTotals{});
}

TEST(DocumentTotals, TextsWithThousandsAndTheCurrencyDecimals)
{
    const auto fs = suite::FormatSettings::invoicing();
    // LineSums braces run anyLine, vat, value, total, unlike DocumentTotals, which starts with
    // value.
    LineSums sums{true, Amount("234.5"), Amount("1234.5"), Amount("1469")};
    // The invoicing format groups thousands with a dot and uses a decimal comma, padded to the
    // decimals given.
    const TotalsText ron = FormatTotals(sums, 2, fs);
    EXPECT_EQ(ron.vat, QStringLiteral("234,50"));
    EXPECT_EQ(ron.value, QStringLiteral("1.234,50"));
    EXPECT_EQ(ron.total, QStringLiteral("1.469,00"));
    EXPECT_EQ(FormatTotals(sums, 4, fs).value, QStringLiteral("1.234,5000"));
    EXPECT_EQ(FormatTotals(LineSums{}, 2, fs).total, QStringLiteral("0,00"));
    EXPECT_EQ(EmptyTotalsText(fs).vat, QStringLiteral("0,00"));
}

// Row 2 traced: 3 x 10 gross gives total 30 and net 30 / 1.19 = 25.2101, kept as 25.21 in RON, so
// VAT is 30 - 25.21 = 4.79 and Pret is 25.21 / 3, giving 8.4. The USD side is 3 x 10 = 30 plus
// 19%, for 35.7; the euro side is 3 x 2.3333 = 6.9999 plus 1.33, for 8.3299. In EURO the net keeps
// four decimals, 25.2101, and Pret becomes 8.4034.
TEST(PriceList, GrossPricesGiveNetValues)
{
    const struct {
        const char* moneda;
        double cantit;
        const char* pretUTva;
        const char* cota;
        const char* pretUUsa;
        const char* pretUEuro;
        // totalLei, valoareLei, tva, pret, valoareUsa, tvaUsa, totalUsa, valoareEuro, tvaEuro, totalEuro
        const char* want[10];
    } cases[] = {
        {"RON", 1, "124", "24", "0", "0", {"124", "100", "24", "100", "0", "0", "0", "0", "0", "0"}},
        {"RON", 3, "10", "19", "10", "2.3333",
         {"30", "25.21", "4.79", "8.4", "30", "5.7", "35.7", "6.9999", "1.33", "8.3299"}},
        {"EURO", 3, "10", "19", "0", "0", {"30", "25.2101", "4.7899", "8.4034", "0", "0", "0", "0", "0", "0"}},
        // A quantity of 0 copies ValoareLei into Pret instead of dividing by zero.
        {"RON", 0, "124", "24", "5", "5", {"0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}},
    };
    for (const auto& c : cases) {
        PriceListRow row;
        row.moneda = QString::fromLatin1(c.moneda);
        row.cantit = c.cantit;
        row.pretUTva = Amount(c.pretUTva);
        row.cotaTva = Amount(c.cota);
        row.pretUUsa = Amount(c.pretUUsa);
        row.pretUEuro = Amount(c.pretUEuro);
        // Fills the computed fields of row in place from the input fields set above.
        ComputePriceListRow(row);
        const Currency got[10] = {row.totalLei, row.valoareLei, row.tva, row.pret, row.valoareUsa,
                                  row.tvaUsa, row.totalUsa, row.valoareEuro, row.tvaEuro, row.totalEuro};
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(got[i], Amount(c.want[i])) << c.moneda << ' ' << c.cantit << " x " << c.pretUTva << " value #" << i;
    }
}

// Results are always in lei at two decimals: 3 x 0.335 = 1.005 gives 1.01, VAT of 19% on 1.01 =
// 0.1919 gives 0.19, and the total is 1.2.
TEST(PriceList, NetPricesGiveGrossValuesInLei)
{
    const struct {
        double cantit;
        const char* pret;
        const char* cota;
        const char* valoareLei;
        const char* tva;
        const char* totalLei;
    } cases[] = {
        {2, "50", "24", "100", "24", "124"},
        {3, "0.335", "19", "1.01", "0.19", "1.2"},
        {1, "0.1234", "24", "0.12", "0.03", "0.15"},
    };
    for (const auto& c : cases) {
        const ProductValues v = ComputeProductValues(c.cantit, Amount(c.pret), Amount(c.cota));
        EXPECT_EQ(v.valoareLei, Amount(c.valoareLei)) << c.cantit << " x " << c.pret;
        EXPECT_EQ(v.tva, Amount(c.tva)) << c.cantit << " x " << c.pret;
        EXPECT_EQ(v.totalLei, Amount(c.totalLei)) << c.cantit << " x " << c.pret;
    }
}

// The remainder is the total minus other receipts minus this one: 100 - 50 - 40 = 10, and 100 - 80
// - 40 = -20. With no other receipts and a sum equal to the total there is no comment at all,
// while with other receipts a remainder of 0 still gives one. Decimals show only as needed, as in
// 60,5.
TEST(Receipts, WhatRemainsToPay)
{
    const auto fs = suite::FormatSettings::invoicing();
    const std::optional<Currency> none;
    const struct {
        const char* total;
        std::optional<Currency> others;
        const char* suma;
        std::optional<QString> comment;
    } cases[] = {
        {"100", Amount("50"), "40", QStringLiteral("Rest plata:10")},
        {"50", none, "50", std::nullopt}, // the first receipt pays all: the comment stays
        {"100", none, "40", QStringLiteral("Rest plata:60")},
        {"100.5", none, "40", QStringLiteral("Rest plata:60,5")},
        {"0.3", none, "0.1", QStringLiteral("Rest plata:0,2")},
        {"100", Amount("60"), "40", QStringLiteral("Rest plata:0")},
        {"100", Amount("80"), "40", QStringLiteral("Rest plata:-20")},
        {"-100", none, "-40", QStringLiteral("Rest plata:-60")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RemainderComment(Amount(c.total), c.others, Amount(c.suma), fs), c.comment)
            << c.total << " paid " << c.suma;
}

// For a positive total the receipts must reach it; for a storno total they must go down to it, so
// -150 pays -100 and -50 does not. A total of 0 against 0 paid counts as paid.
TEST(Receipts, PaidWhenReceiptsCoverTheTotal)
{
    const struct {
        const char* total;
        const char* paid;
        bool isPaid;
    } cases[] = {
        {"100", "100", true},  {"100", "99.99", false}, {"100", "150", true}, {"100", "0", false},
        {"-100", "-100", true}, {"-100", "-50", false},  {"-100", "-150", true}, {"0", "0", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsPaid(Amount(c.total), Amount(c.paid)), c.isPaid) << c.total << " paid " << c.paid;
}

// Only the exact names map to a code; "Euro" gets none here, even though MoneyDecimals gives it
// four decimals.
TEST(Receipts, WordsCurrencyOfTheInvoice)
{
    EXPECT_EQ(WordsCurrencyCode("RON"), 2);
    EXPECT_EQ(WordsCurrencyCode("EURO"), 6);
    EXPECT_EQ(WordsCurrencyCode("$"), 10);
    EXPECT_EQ(WordsCurrencyCode("Euro"), std::nullopt);
    EXPECT_EQ(WordsCurrencyCode("USD"), std::nullopt);
    EXPECT_EQ(WordsCurrencyCode(""), std::nullopt);
}
