// The consumption voucher against a real baza.db: what the confirmation takes out of
// the layers, what it writes on the product's card, and what it refuses untouched.
#include "common/format.h"
#include "ledgers/stock/testing/stock_fixture.h"
#include "platform/db/db_error.h"
#include "stock/goods_out/voucher.h"

#include <gtest/gtest.h>

using namespace stock;
using stock::testing::StockDb;

namespace {

// The moment every voucher in these tests is confirmed at; the movement checks compare each BC
// row's date against it.
const QDateTime kWhen{QDate(2025, 3, 14), QTime(10, 30)};

// A stock database with one product received on one receipt.
struct Firm {
    StockDb s;
    // Both ids are set by the constructor; the helpers below treat a product argument of 0 as "use
    // this one".
    qint64 product = 0;
    qint64 nir = 0;

    Firm()
    {
        s.addSupplier(QStringLiteral("F"));
        s.addWarehouse(QStringLiteral("W"));
        product = s.addProduct(QStringLiteral("Adeziv"), QStringLiteral("AD"));
        nir = s.addReceipt(1, QDate(2025, 1, 10));
    }

    // Each quantity becomes a separate layer on the single receipt, and the list order is the
    // order the voucher uses them up: {5, 3, 4} with a line of 8 takes 5, then 3, and leaves 4.
    void receive(std::initializer_list<double> quantities, long double pret = 2.5, qint64 p = 0)
    {
        for (double q : quantities)
            s.receive(p ? p : product, nir, q, pret);
    }

    // Writes the BC_TMP row directly instead of going through AddVoucherLine. This lets a test put
    // in text, null, zero or out-of-range quantities that the picker would never store.
    void line(const QVariant& quantity, qint64 p = 0, const QString& name = QStringLiteral("Adeziv"))
    {
        s.exec(QStringLiteral("INSERT INTO BC_TMP (codmat, cant_sc, cod, Denumire) VALUES (?, ?, 'AD', ?)"),
               {p ? p : product, quantity, name});
    }

    // Every call passes the number as text, so parsing the number is part of what ConfirmVoucher
    // checks.
    VoucherOutcome confirm(const QString& number = QStringLiteral("7"))
    {
        return ConfirmVoucher(s.baza, {number, kWhen, QStringLiteral("Client X")});
    }

    // Collects the cantit_out of each BC movement on the product's card, in the order movements
    // returns them.
    std::vector<double> outQuantities(qint64 p = 0)
    {
        std::vector<double> q;
        for (const StockMovement& m : s.movements(p ? p : product, QStringLiteral("BC")))
            q.push_back(*m.cantitOut);
        return q;
    }
};

TEST(Voucher, TakesWholeLayersSplitsOneAndLeavesTheRestAsTheyWere)
{
    struct Case {
        std::vector<double> lines;
        std::vector<double> movements;
        std::vector<double> layersLeft;
    };
    // All cases start from layers 5, 3 and 4, holding 12. In the last case, 3 splits the 5 and
    // leaves 2. The 4 then takes that 2 and 2 of the 3, which leaves {1, 4}.
    const Case cases[] = {
        {{8}, {5, 3}, {4}},
        {{2}, {2}, {3, 3, 4}},
        {{12}, {5, 3, 4}, {}},
        {{3, 4}, {3, 2, 2}, {1, 4}}, // the same product on two lines: the second starts where the first left
    };
    for (const Case& c : cases) {
        // The first line quantity (8, 2, 12 or 3) is different in every case, so it is enough to
        // tell the cases apart.
        SCOPED_TRACE(c.lines.front());
        Firm f;
        f.receive({5, 3, 4});
        const std::vector<StockLayer> before = ReadAllLayers(f.s.baza, f.product);
        for (double q : c.lines)
            f.line(q);
        const VoucherOutcome out = f.confirm();
        ASSERT_TRUE(out.done) << out.refusal.toStdString();
        EXPECT_EQ(f.outQuantities(), c.movements);
        EXPECT_EQ(f.s.layerQuantities(f.product), c.layersLeft);

        // A layer the walk did not reach keeps its row, id and values.
        const std::vector<StockLayer> after = ReadAllLayers(f.s.baza, f.product);
        // In every case that leaves layers, the last one (4) was never reached, so it can be
        // compared with its state before.
        if (!after.empty()) {
            EXPECT_EQ(after.back().id, before.back().id);
            EXPECT_EQ(after.back().prettotal, before.back().prettotal);
        }
        const auto card = f.s.movements(f.product);
        // Compared in thousandths, because the card stores a double while layerSum returns a milli
        // count.
        EXPECT_EQ(ToMilli(card.back().stocCant), f.s.layerSum(f.product)) << "the card's stock = what the layers hold";
        for (const StockMovement& m : f.s.movements(f.product, QStringLiteral("BC"))) {
            EXPECT_EQ(m.number, 7);
            EXPECT_EQ(m.date, kWhen);
            EXPECT_EQ(m.pacient, QStringLiteral("Client X"));
            // The expected code is built from the product id, not from the 'AD' code written on
            // the BC_TMP row.
            EXPECT_EQ(m.cod, QStringLiteral("P%1").arg(f.product)) << "the layer's product code";
        }
    }
}

TEST(Voucher, ThirdsOfLayersEmptyThemExactly)
{
    Firm f;
    // As doubles, 0.1 + 0.2 is not exactly 0.3. Subtracting the line from the layers in floating
    // point could leave a tiny remainder, but the expectation here is that both layers are gone
    // and the card reads exactly 0.
    f.receive({0.1, 0.2});
    f.line(0.3);
    ASSERT_TRUE(f.confirm().done);
    EXPECT_EQ(f.outQuantities(), (std::vector<double>{0.1, 0.2}));
    EXPECT_TRUE(f.s.layerQuantities(f.product).empty()) << "no dust layer of 0.00000000000000003";
    EXPECT_EQ(f.s.movements(f.product).back().stocCant, 0.0);
}

TEST(Voucher, AFreeLayerStillWritesTheQuantityThatLeft)
{
    Firm f;
    // The first layer has price 0 and the second the default 2.5. The line of 4 takes all 2 from
    // the free layer and 2 of the 3 from the other.
    f.receive({2}, 0); // received at price 0
    f.receive({3});
    f.line(4);
    const VoucherOutcome out = f.confirm();
    ASSERT_TRUE(out.done);
    EXPECT_EQ(f.outQuantities(), (std::vector<double>{2, 2}));
    EXPECT_EQ(*f.s.movements(f.product, QStringLiteral("BC")).front().iesiriValorice, 0.0);
    // The free layer still counts as one of the written movements.
    EXPECT_EQ(out.movements, 2);
}

TEST(Voucher, AnEmptyLayerIsUsedUpWithItsNoticeAndNoMovement)
{
    Firm f;
    // The 0 layer is removed with a notice and writes no BC row. The 2 then comes out of the 3,
    // leaving 1.
    f.receive({0, 3});
    f.line(2);
    const VoucherOutcome out = f.confirm();
    ASSERT_TRUE(out.done);
    EXPECT_EQ(out.notices, QStringList{QStringLiteral("Cantitate 0 in fisa")});
    EXPECT_EQ(f.outQuantities(), std::vector<double>{2});
    EXPECT_EQ(f.s.layerQuantities(f.product), std::vector<double>{1});
}

TEST(Voucher, ANegativeLayerCountsAgainstTheStock)
{
    Firm f;
    // The -2 layer lowers the stock to 5 - 2 + 4 = 7, so 6 can be taken and 8 cannot.
    f.receive({5, -2, 4});
    f.line(6);
    ASSERT_TRUE(f.confirm().done);
    EXPECT_EQ(f.s.layerSum(f.product), ToMilli(1)) << "7 held, 6 taken";
    EXPECT_EQ(ToMilli(f.s.movements(f.product).back().stocCant), ToMilli(1));

    Firm g;
    g.receive({5, -2, 4});
    g.line(8);
    EXPECT_FALSE(g.confirm().done) << "the layers hold 7, not 9";
}

TEST(Voucher, ALayerWithoutItsReceiptIsKeptAndNotCounted)
{
    Firm f;
    f.receive({5});
    // This layer points at receipt 999, which was never added. It does not count toward stock, so
    // only 5 is available and a line of 6 is refused.
    f.s.exec(QStringLiteral("INSERT INTO StareActuala (id_produs_in, cantit_in, pret, idnir, keyin) "
                            "VALUES (?, 9, 1, 999, 999)"),
             {f.product});
    f.line(6);
    const VoucherOutcome refused = f.confirm();
    EXPECT_FALSE(refused.done);
    // The refused confirmation left the line in BC_TMP, so the test reuses it by lowering its
    // quantity to 5.
    f.s.exec(QStringLiteral("UPDATE BC_TMP SET cant_sc = 5"));
    ASSERT_TRUE(f.confirm().done);
    // The walk passes over the orphan layer and leaves it with all 9.
    EXPECT_EQ(f.s.layerQuantities(f.product), std::vector<double>{9});
}

TEST(Voucher, ABadVoucherIsRefusedWithNothingWritten)
{
    struct Case {
        const char* what;
        QString number;
        std::vector<QVariant> lines;
        QString refusal;
    };
    // Stock is 5 + 3 + 4 = 12 throughout. The last case shows that lines for the same product are
    // added together before the stock check: 7 + 5.5 = 12.5. The refusal text writes that sum with
    // a decimal comma.
    const Case cases[] = {
        {"number not an integer", "12a", {QVariant(2.0)}, "Numarul BC-ului trebuie sa fie un numar intreg."},
        {"number with decimals", "3,5", {QVariant(2.0)}, "Numarul BC-ului trebuie sa fie un numar intreg."},
        // Numbers are whole numbers from 1 up: -4 could be neither printed nor listed.
        {"number 0", "0", {QVariant(2.0)}, "Numarul BC-ului trebuie sa fie un numar intreg mai mare decat 0."},
        {"number -4", "-4", {QVariant(2.0)}, "Numarul BC-ului trebuie sa fie un numar intreg mai mare decat 0."},
        {"number beyond 32 bits", "9223372036854775807", {QVariant(2.0)},
         "Numarul BC-ului trebuie sa fie un numar intreg mai mare decat 0."},
        {"four decimals edited in", "7", {QVariant(0.1234)},
         "Adeziv: Cantitatea din campul \"Cant\" poate avea cel mult 3 zecimale."},
        {"out of range edited in", "7", {QVariant(1e308)},
         "Adeziv: Valoarea din campul \"Cant\" este in afara domeniului permis."},
        {"no lines", "7", {}, "Nu ati adaugat nici un produs in BC-ul temporar"},
        {"zero edited in", "7", {QVariant(2.0), QVariant(0.0)},
         "Cantitatea produsului Adeziv trebuie sa fie un numar mai mare decat 0."},
        {"negative", "7", {QVariant(-1.0)}, "Cantitatea produsului Adeziv trebuie sa fie un numar mai mare decat 0."},
        {"text edited in", "7", {QVariant(QStringLiteral("doi"))},
         "Cantitatea produsului Adeziv trebuie sa fie un numar mai mare decat 0."},
        {"empty", "7", {QVariant()}, "Cantitatea produsului Adeziv trebuie sa fie un numar mai mare decat 0."},
        {"one line above the stock", "7", {QVariant(13.0)},
         "Stoc insuficient pentru produsul Adeziv: se scot 13, in stoc sunt 12."},
        {"two lines together above it", "7", {QVariant(7.0), QVariant(5.5)},
         "Stoc insuficient pentru produsul Adeziv: se scot 12,5, in stoc sunt 12."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Firm f;
        f.receive({5, 3, 4});
        for (const QVariant& q : c.lines)
            f.line(q);
        // The whole database is dumped before and after, so any write at all, even one later
        // undone in part, would show up.
        const QString before = f.s.dump();
        const VoucherOutcome out = f.confirm(c.number);
        EXPECT_FALSE(out.done);
        EXPECT_EQ(out.refusal, c.refusal);
        EXPECT_EQ(f.s.dump(), before);
        EXPECT_EQ(f.s.count(QStringLiteral("BC_TMP")), static_cast<qint64>(c.lines.size())) << "the lines stay";
    }
    // A NUL pasted into the client box is refused naming the box, not the statement's parameter.
    Firm f;
    f.receive({5, 3, 4});
    f.line(QVariant(2.0));
    const QString before = f.s.dump();
    // The explicit length of 9 keeps the embedded NUL, so the client text really does contain
    // character 0.
    const VoucherOutcome out = ConfirmVoucher(f.s.baza, {QStringLiteral("7"), kWhen, QString::fromUtf8("Spital\0 2", 9)});
    EXPECT_FALSE(out.done);
    EXPECT_EQ(out.refusal, "Textul din campul \"Client asociat BC\" contine caracterul nul (cod 0), care nu este permis.");
    EXPECT_EQ(f.s.dump(), before);
}

TEST(Voucher, AFailureHalfWayLeavesEveryProductAsItWas)
{
    Firm f;
    const qint64 second = f.s.addProduct(QStringLiteral("Banda"), QStringLiteral("B1"));
    f.receive({5, 3});
    // The second product gets a single layer of 4 at price 1, enough for its line of 1.
    f.receive({4}, 1, second);
    f.line(6);
    f.line(1, second, QStringLiteral("Banda"));
    // The trigger aborts any BC movement written for the second product. ConfirmVoucher has to let
    // the database error propagate and undo whatever it had already done for the first product.
    f.s.exec(QStringLiteral("CREATE TRIGGER fail BEFORE INSERT ON TestProduse WHEN NEW.ACT = 'BC' AND "
                            "NEW.id_Produs_in = %1 BEGIN SELECT RAISE(ABORT, 'disc plin'); END")
                 .arg(second));
    const QString before = f.s.dump();
    EXPECT_THROW(f.confirm(), db::DbError);
    EXPECT_EQ(f.s.dump(), before) << "the first product's layers and movements are back";
}

TEST(Voucher, NumberIsProposedPerYear)
{
    Firm f;
    f.receive({50});
    // BC_TMP is emptied first because confirming does not clear it; without this, each voucher
    // would carry the earlier lines too.
    auto issue = [&](const QDateTime& date, const char* number) {
        f.s.exec(QStringLiteral("DELETE FROM BC_TMP"));
        f.line(1);
        ASSERT_TRUE(ConfirmVoucher(f.s.baza, {QString::fromLatin1(number), date, {}}).done);
    };
    EXPECT_EQ(ProposedVoucherNumber(f.s.baza, QDate(2025, 5, 1)), 1) << "a year without vouchers";
    issue(QDateTime(QDate(2024, 12, 31), QTime(23, 0)), "41");
    issue(QDateTime(QDate(2025, 1, 2), QTime(8, 0)), "3");
    issue(QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59)), "4");
    // The last row is the 2025-12-31 voucher numbered 4. Relabelling it as an 'FF' with number 90
    // removes 4 from 2025's vouchers and adds a 90 that is not a voucher. The 2025 proposal
    // therefore falls back to 3 + 1 = 4.
    f.s.exec(QStringLiteral("UPDATE TestProduse SET ACT = 'FF', NR_NBC = 90 WHERE id = (SELECT max(id) FROM "
                            "TestProduse)"));
    // 2024 has only voucher 41, so the proposal is 42.
    EXPECT_EQ(ProposedVoucherNumber(f.s.baza, QDate(2024, 6, 1)), 42);
    EXPECT_EQ(ProposedVoucherNumber(f.s.baza, QDate(2025, 6, 1)), 4) << "an invoice's number does not count";
    EXPECT_EQ(ProposedVoucherNumber(f.s.baza, QDate(2026, 1, 1)), 1) << "a new year starts at 1";
}

// A number is given once in a year: the proposal another desk used meanwhile moves on to
// the next free number (and says so), a used number the user typed is refused.
TEST(Voucher, ANumberAlreadyUsedInTheYearIsNeverUsedAgain)
{
    Firm f;
    f.receive({50});
    f.line(1);
    // The fourth argument is the number that was proposed to the user. Here it matches the typed
    // number, 1, which is still free.
    ASSERT_TRUE(ConfirmVoucher(f.s.baza, {QStringLiteral("1"), kWhen, {}, 1}).done);
    f.line(2);
    // The typed 1 differs from the proposal of 2. It is treated as chosen by the user, and because
    // 1 is already taken it is refused.
    const VoucherOutcome typed = ConfirmVoucher(f.s.baza, {QStringLiteral("1"), kWhen, {}, 2});
    EXPECT_FALSE(typed.done);
    EXPECT_EQ(typed.refusal, "Numarul 1 este deja folosit de un BC din anul 2025.");
    // Typed and proposed are both 1 this time, so the taken number moves on to the next free one,
    // 2, and the outcome reports the 1 that was lost.
    const VoucherOutcome proposed = ConfirmVoucher(f.s.baza, {QStringLiteral("1"), kWhen, {}, 1});
    ASSERT_TRUE(proposed.done);
    EXPECT_EQ(proposed.number, 2);
    EXPECT_EQ(proposed.proposedTaken, 1);
    EXPECT_EQ(RenumberedText(1, 2), "Numarul 1 a fost folosit intre timp de alt post de lucru. BC-ul a fost salvat "
                                    "cu numarul 2.");
    // BC_TMP still holds the quantity-1 line from the first confirmation and the quantity-2 line
    // from the refused one. That is why voucher 2 is written with both lines.
    EXPECT_EQ(f.s.scalar("SELECT group_concat(NR_NBC || ':' || Cantit_out, ' ') FROM TestProduse WHERE ACT = 'BC'")
                  .toString(),
              "1:1.0 2:1.0 2:2.0");
    // Another year has its own numbers.
    EXPECT_TRUE(ConfirmVoucher(f.s.baza, {QStringLiteral("1"), kWhen.addYears(1), {}, {}}).done);
}

TEST(Voucher, PickedQuantitiesAreCheckedAndStoredAsNumbers)
{
    struct Case {
        QString typed;
        AddLineOutcome outcome;
        double stored;
    };
    // The picked product offers 12, so "12" is accepted and "12,001" comes back Corrected. As with
    // every outcome other than Added, that leaves BC_TMP empty. The cases write decimals with a
    // comma.
    const Case cases[] = {
        {"2", AddLineOutcome::Added, 2},
        {" 1,5 ", AddLineOutcome::Added, 1.5},
        {"12", AddLineOutcome::Added, 12},
        {"12,001", AddLineOutcome::Corrected, 0},
        {"0", AddLineOutcome::NotPositive, 0},
        {"-3", AddLineOutcome::NotPositive, 0},
        {"abc", AddLineOutcome::NotANumber, 0},
        {"", AddLineOutcome::NotANumber, 0},
        {"0,125", AddLineOutcome::Added, 0.125},
        {"0,1234", AddLineOutcome::BadQuantity, 0},
        {"1e308", AddLineOutcome::BadQuantity, 0},
        {"9223372036854775808", AddLineOutcome::BadQuantity, 0},
    };
    const suite::FormatSettings fs = suite::FormatSettings::system();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        Firm f;
        f.receive({5, 3, 4});
        const PickedProduct picked{f.product, QStringLiteral("AD"), QStringLiteral("Adeziv"), 12};
        EXPECT_EQ(AddVoucherLine(f.s.baza, picked, c.typed, fs), c.outcome);
        const std::vector<VoucherLine> lines = ReadVoucherLines(f.s.baza);
        // Only Added writes a row. Each case starts from a new Firm, so there is either exactly
        // one row or none.
        ASSERT_EQ(lines.size(), c.outcome == AddLineOutcome::Added ? 1u : 0u);
        if (!lines.empty()) {
            // The quantity is stored as a double parsed from the text, so " 1,5 " is read back as
            // 1.5.
            EXPECT_EQ(lines[0].quantity.typeId(), QMetaType::Double) << "a number, not the typed text";
            EXPECT_EQ(lines[0].quantity.toDouble(), c.stored);
            EXPECT_EQ(lines[0].productId, f.product);
        }
    }
}

} // namespace
