// The price update: lei prices of the whole price list from the foreign prices at the
// settings' exchange rates.
#include "invoicing/settings/price_update.h"
#include "nomenclatoare_fixture.h"

using namespace invoicing;
using namespace invoicing::testing;
using suite::Currency;

TEST(LeiPriceFromRates, EuroWinsOverDollarAndAProductWithNeitherKeepsItsPrice)
{
    const Currency euro = Lei(4.9755), dollar = Lei(4.5123);
    struct Case {
        const char* what;
        std::optional<Currency> pretUEuro, pretUUsa;
        std::optional<long double> expected;
    };
    // The table fixes the rule: a euro price above zero is used even when a dollar price exists,
    // an absent or zero euro price falls back to the dollar price, and a negative euro price gives
    // no result instead of using the dollar price.
    const Case cases[] = {
        {"euro and dollar", Lei(10), Lei(20), 49.76L},        // 49.755 rounds half up
        {"euro only", Lei(3.33), std::nullopt, 16.57L},       // 16.568415
        {"dollar, euro 0", Lei(0), Lei(2.5), 11.28L},         // 11.28075
        {"dollar, euro empty", std::nullopt, Lei(1), 4.51L},  // 4.5123
        {"neither", std::nullopt, std::nullopt, std::nullopt},
        {"both 0", Lei(0), Lei(0), std::nullopt},
        {"negative euro blocks the dollar", Lei(-1), Lei(5), std::nullopt},
    };
    for (const Case& c : cases) {
        const auto got = LeiPriceFromRates(c.pretUEuro, c.pretUUsa, euro, dollar);
        // ASSERT stops the test at the first case whose presence differs, so a missing result is
        // never dereferenced below.
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.what;
        if (got) {
            EXPECT_EQ(*got, Lei(*c.expected)) << c.what;
        }
    }
}

class PriceUpdateTest : public InvoicingDataTest {
protected:
    // Every product gets quantity 2 and 19 % VAT so the lei totals can be checked by hand; the
    // returned value is used as the row id by Stored.
    qint64 AddProduct(const QString& name, const QVariant& pret, const QVariant& euro, const QVariant& dollar)
    {
        return Exec(QStringLiteral("insert into ListaProduse (id_sort, DenPr, Cantit, Pret, cotaTVA, moneda, PretUEuro, "
                                   "PretUUSA) values (1, ?, 2, ?, ?, 'RON', ?, ?)"),
                    {name, pret, Money(19), euro, dollar});
    }

    // The column name is pasted into the SQL text because it cannot be a bound parameter, so only
    // fixed column names should be passed.
    Currency Stored(qint64 id, const char* column)
    {
        return db::VariantToCurrency(
            Scalar(QStringLiteral("select %1 from ListaProduse where id = ?").arg(QLatin1String(column)), {id}));
    }

    // Gives scripted answers to the confirmation prompt and records the texts shown, which the
    // tests check.
    sys::TestDialogs dialogs;
};

TEST_F(PriceUpdateTest, UpdatesEveryProductFromItsForeignPriceAndRecomputesItsLeiValues)
{
    Exec(QStringLiteral("update Setari set CursEuro = ?, CursDolar = ?"), {Money(5), Money(4)});
    // Requery so the settings dataset holds the rates just written and the update reads 5 and 4.
    dm.adoSetari.requery();
    const qint64 both = AddProduct("both", Money(1), Money(10), Money(20));
    const qint64 dollar = AddProduct("dollar", Money(1), QVariant(), Money(2.5));
    const qint64 neither = AddProduct("neither", Money(7.5), QVariant(), QVariant());

    dialogs.answer(sys::Answer::Yes);
    EXPECT_TRUE(UpdatePriceListFromRates(dm));
    EXPECT_EQ(dialogs.lastText(), "Updatarea s-a facut cu succes!");

    // 10 euro at 5 gives 50 even though the dollar price is set; the dollar-only product gets 2.5
    // at 4 = 10; the third keeps 7.5.
    EXPECT_EQ(Stored(both, "Pret"), Lei(50));
    EXPECT_EQ(Stored(dollar, "Pret"), Lei(10));
    EXPECT_EQ(Stored(neither, "Pret"), Lei(7.5));
    // Net to gross for Cantit 2 at 19 %: the product without foreign prices too.
    EXPECT_EQ(Stored(neither, "ValoareLei"), Lei(15));
    EXPECT_EQ(Stored(neither, "TVA"), Lei(2.85));
    EXPECT_EQ(Stored(neither, "TotalLei"), Lei(17.85));
    // 50 times 2 gives 100 net, plus 19 % VAT of 19, gives 119.
    EXPECT_EQ(Stored(both, "TotalLei"), Lei(119));
}

TEST_F(PriceUpdateTest, ARateTypedButNotSavedIsSavedAndUsedWhileNoChangesNothing)
{
    const qint64 id = AddProduct("euro", Money(1), Money(2), QVariant());

    // Answering No returns false and leaves the price at 1.
    dialogs.answer(sys::Answer::No);
    EXPECT_FALSE(UpdatePriceListFromRates(dm));
    EXPECT_EQ(Stored(id, "Pret"), Lei(1));

    // The rate is edited but not posted; the update must save it first, so 2 euro at 4.9 gives
    // 9.8.
    dm.adoSetari.edit();
    dm.adoSetari.fieldByName("CursEuro").setAsCurrency(Lei(4.9));
    dialogs.answer(sys::Answer::Yes);
    EXPECT_TRUE(UpdatePriceListFromRates(dm));
    EXPECT_EQ(Stored(id, "Pret"), Lei(9.8));
    EXPECT_EQ(db::VariantToCurrency(Scalar("select CursEuro from Setari")), Lei(4.9));
}

TEST_F(PriceUpdateTest, AnErrorPartWayLeavesEveryPriceAsItWas)
{
    Exec(QStringLiteral("update Setari set CursEuro = ?"), {Money(5)});
    dm.adoSetari.requery();
    const qint64 first = AddProduct("first", Money(1), Money(2), QVariant());
    AddProduct("second", Money(1), Money(3), QVariant());
    // The second product's row cannot be written.
    Exec(QStringLiteral("create trigger no_second before update on ListaProduse when old.DenPr = 'second' "
                        "begin select raise(abort, 'randul este blocat'); end"));

    dialogs.answer(sys::Answer::Yes);
    // The trigger aborts the second row's write, so the call throws.
    EXPECT_ANY_THROW(UpdatePriceListFromRates(dm));
    // The first product would have become 2 at 5 = 10, so still reading 1 shows the whole update
    // was undone.
    EXPECT_EQ(Stored(first, "Pret"), Lei(1));
    // After the failure the product dataset must be back in Browse with its controls enabled
    // again.
    EXPECT_EQ(dm.adoPr.state(), db::DataSetState::Browse);
    EXPECT_FALSE(dm.adoPr.controlsDisabled());
    EXPECT_FALSE(dialogs.texts().contains("Updatarea s-a facut cu succes!"));
}
