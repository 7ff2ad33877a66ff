// Receipts through the data module, without windows: the amount a new receipt starts
// with, its words, saving, validation and the fiscal numbering, the paid-until month.
#include "receipt_fixture.h"

#include "invoicing/arithmetic/amount_to_words.h"
#include "invoicing/receipts/paid_until.h"
#include "platform/db/connection.h"

using namespace invoicing;
using namespace invoicing::testing;
using sys::Answer;

namespace {

// The main window's receipt actions with recorded windows.
class ReceiptActionsTest : public ReceiptTest {
protected:
    void SetUp() override
    {
        ReceiptTest::SetUp();
        ReceiptWindows w;
        w.showReceiptsPage = [this] { ++pageShown; };
        w.showReceiptDialog = [this](const QString& title) {
            dialogTitles << title;
            PrepareReceipt(*dm, ReceiptKinds().first(), now);
        };
        w.askPaidUntil = [this] {
            ++monthAsked;
            return monthChoice;
        };
        actions = std::make_unique<ReceiptActions>(*dm, w);
    }

    // A saved receipt of this kind on the current invoice (the dialog's "Salveaza").
    void saveReceipt(const QString& kind)
    {
        PrepareReceipt(*dm, kind, now);
        ASSERT_TRUE(SaveReceipt(*dm));
    }
    // "Valideaza" with the answer to its question (and to the paid-until question).
    void validate(Answer answer = Answer::Yes, std::optional<Answer> paidUntil = std::nullopt)
    {
        dialogs.answer(answer);
        if (paidUntil)
            dialogs.answer(*paidUntil);
        actions->wwDBNavigator6ButtonClick();
    }
    QVariant client(const char* field) const
    {
        return stored(QStringLiteral("select %1 from Clienti where id = 3").arg(field));
    }
    void setPaidUntilSwitch(bool on)
    {
        dm->adoSetari.edit();
        dm->adoSetari.fieldByName("Aplatitpanape").setAsBoolean(on);
        dm->adoSetari.post();
    }

    std::unique_ptr<ReceiptActions> actions;
    int pageShown = 0;
    int monthAsked = 0;
    std::optional<PaidUntilChoice> monthChoice;
    QStringList dialogTitles;
};

} // namespace

// A new receipt starts with what the invoice's saved receipts leave of its total, and
// carries the payer, what it is for, the operator and the firm as they are now.
TEST_F(ReceiptTest, NewReceiptStartsWithTheAmountStillDue)
{
    struct Step {
        qint64 starts;        // Suma of the new receipt (ten-thousandths)
        const char* comment;  // Comentariu once prepared
        qint64 paid;          // what the user then saves
    };
    const Step steps[] = {
        {1000000, "", 400000},            // no receipt yet: the whole 100.00; pays 40.00
        {600000, "Rest plata:0", 600000}, // after 40.00: 60.00 pays the rest
        {0, "Rest plata:0", 0},           // paid in full: 0.00
    };
    for (const Step& s : steps) {
        PrepareReceipt(*dm, "CHITANTA FISCALA", now);
        EXPECT_EQ(amount(), s.starts);
        EXPECT_EQ(receiptField("Comentariu"), s.comment);
        dm->adoIncasari.fieldByName("Suma").setAsCurrency(suite::Currency::fromCount(s.paid));
        ASSERT_TRUE(SaveReceipt(*dm));
    }
    EXPECT_EQ(suite->count("Incasari", "id_act = 5"), 3);
    EXPECT_EQ(stored("select Comentariu from Incasari where id_act = 5 order by id limit 1").toString(), "Rest plata:60");
    EXPECT_EQ(stored("select UltimaIncasare from Clienti where id = 3").toString(), "2024-04-03 10:15:30");
    EXPECT_EQ(stored("select Achitata from Facturi where id = 5").toInt(), 1);

    // The last one as stored: number 0 until validated, and its snapshots.
    const std::pair<const char*, QString> expected[] = {
        {"NrChit", "0"},
        {"ModPlata", "CHITANTA FISCALA"},
        {"Cam8", "Popescu Ion"},
        {"id_act", "5"},
        {"Datachitantei", "2024-04-03 10:15:30"},
        {"AmPrimitDeLa", "GAMMA SRL"},
        {"Adresa", "Str. Florilor 3"},
        {"Reprezentand", "contravaloare factura:00009, seria FB din data: 02.04.2024"},
        {"Furnizor", "DELTA NET SRL"},
        {"CUIFurn", "RO999"},
        {"RegComFurn", "J22/9/2009"},
        {"SediulFurn", "Bd. Independentei 9"},
        {"JudetulFurn", "Iasi"},
        {"TelF", "0232111222"},
        {"ContF", "RO11TREZ"},
        {"BancaF", "Trezorerie"},
        {"CapSocF", "200"},
        {"ContEuro", "RO22EUR"},
        {"Trezorerie", "Iasi"},
        {"ContTrezorerie", "RO33TREZ"},
        {"email", ""},
    };
    for (const auto& [field, value] : expected)
        EXPECT_EQ(stored(QStringLiteral("select %1 from Incasari where id_act = 5 order by id desc limit 1").arg(field))
                      .toString(),
                  value)
            << field;
    EXPECT_EQ(windows.mainEnabled(ctl::ValidateReceipt), 1);
}

// The words follow the invoice's currency; another currency gets none.
TEST_F(ReceiptTest, AmountInWordsFollowsTheInvoiceCurrency)
{
    const std::pair<int, QString> cases[] = {
        {5, AmountToWords(1, 2, WordsCurrencyLei, suite::Currency::fromCount(1000000), 0)},
        {6, "doisprezeceeursicincizecicen"},
        {7, "treiRp.sicincisen"},
        {8, ""},
    };
    for (const auto& [invoice, words] : cases) {
        ASSERT_TRUE(dm->adoNrFAct.locate("id", {invoice}));
        PrepareReceipt(*dm, "OP", now);
        EXPECT_EQ(receiptField("Sumaliteral"), words) << invoice;
        DiscardReceipt(*dm);
    }
    EXPECT_EQ(suite->count("Incasari", "id_act >= 5"), 0);
}

// "Salveaza" refuses a receipt without kind or date, and a database error leaves
// nothing half written: in both cases the receipt stays as typed, and the next good
// save writes exactly one row.
TEST_F(ReceiptTest, ARefusedOrFailedSaveWritesNothing)
{
    PrepareReceipt(*dm, "CHITANTA FISCALA", now);
    dm->adoIncasari.fieldByName("Suma").setAsCurrency(suite::Currency::fromCount(250000));
    const char* required[] = {"ModPlata", "Datachitantei"};
    for (const char* field : required) {
        const QVariant kept = dm->adoIncasari.fieldByName(field).value();
        dm->adoIncasari.fieldByName(field).clear();
        EXPECT_FALSE(SaveReceipt(*dm)) << field;
        EXPECT_EQ(dialogs.lastText(), "Nu ati completat tipul de incasare sau data");
        EXPECT_EQ(dm->adoIncasari.state(), db::DataSetState::Insert);
        dm->adoIncasari.fieldByName(field).setValue(kept);
    }

    {
        db::Connection c;
        c.open(suite->path("Belmisk/db/produse.db"));
        c.executeScript("CREATE TRIGGER no_receipts BEFORE INSERT ON Incasari BEGIN SELECT RAISE(ABORT, 'disc plin'); END;");
    }
    EXPECT_ANY_THROW(SaveReceipt(*dm));
    EXPECT_EQ(suite->count("Incasari", "id_act = 5"), 0);
    EXPECT_TRUE(stored("select UltimaIncasare from Clienti where id = 3").isNull());
    EXPECT_TRUE(dm->adoClienti.fieldByName("UltimaIncasare").isNull());
    ASSERT_EQ(dm->adoIncasari.state(), db::DataSetState::Insert);
    EXPECT_EQ(amount(), 250000);
    {
        db::Connection c;
        c.open(suite->path("Belmisk/db/produse.db"));
        c.executeScript("DROP TRIGGER no_receipts;");
    }
    EXPECT_TRUE(SaveReceipt(*dm));
    EXPECT_EQ(suite->count("Incasari", "id_act = 5"), 1);
    EXPECT_EQ(stored("select UltimaIncasare from Clienti where id = 3").toString(), "2024-04-03 10:15:30");
}

// Validation numbers a fiscal receipt once from the counter, with the series; every
// other kind (BON FISCAL included) is validated without a number. Validating again
// changes neither the number nor the counter.
TEST_F(ReceiptActionsTest, FiscalReceiptsAreNumberedOnce)
{
    struct Case {
        const char* kind;
        bool numbered;
    };
    const Case cases[] = {
        {"CHITANTA FISCALA", true}, {"OP", false},    {"CEC", false},
        {"CREDIT CARD", false},     {"POSTA", false}, {"BON FISCAL", false},
    };
    for (const Case& c : cases) {
        saveReceipt(c.kind);
        const qint64 before = counter();
        const qint64 id = dm->adoIncasari.fieldByName("id").asInteger();
        for (int round = 0; round < 2; ++round) {
            validate();
            auto field = [&](const char* f) {
                return stored(QStringLiteral("select %1 from Incasari where id = %2").arg(f).arg(id));
            };
            EXPECT_EQ(field("NrChit").toLongLong(), c.numbered ? before : 0) << c.kind;
            EXPECT_EQ(field("Seria").toString(), c.numbered ? "BLM" : "") << c.kind;
            EXPECT_EQ(counter(), c.numbered ? before + 1 : before) << c.kind;
            EXPECT_EQ(dm->adoIncasari.fieldByName("NrChit").asInteger(), c.numbered ? before : 0) << c.kind;
            EXPECT_EQ(windows.mainEnabled(ctl::ValidateReceipt), 0);
        }
        EXPECT_EQ(client("Ultimaplata").toString(), "03.04.2024 10:15:30") << c.kind;
        EXPECT_EQ(client("UltimaIncasare").toString(), "2024-04-03 10:15:30") << c.kind;
    }
    EXPECT_EQ(counter(), 42);
    // The balance was recomputed: 100 + 12.50 + 3.05 + 10 invoiced, 100 paid (the first
    // receipt paid the invoice in full, the others start at 0).
    EXPECT_EQ(db::VariantToCurrency(client("Sold")).count, 255500);

    // Answering No changes nothing; a receipt numbered meanwhile elsewhere keeps its number
    // and the validation says so.
    saveReceipt("CHITANTA FISCALA");
    validate(Answer::No);
    EXPECT_EQ(counter(), 42);
    {
        db::Connection c;
        c.open(suite->path("Belmisk/db/produse.db"));
        c.executeScript(QStringLiteral("UPDATE Incasari SET NrChit = 77 WHERE id = %1")
                            .arg(dm->adoIncasari.fieldByName("id").asInteger()));
    }
    validate();
    EXPECT_EQ(counter(), 42);
    EXPECT_EQ(stored("select count(*) from Incasari where NrChit = 42").toInt(), 0);
    EXPECT_EQ(dm->adoIncasari.fieldByName("NrChit").asInteger(), 77);
    EXPECT_EQ(dialogs.texts().last(), "Chitanta a fost validata intre timp de pe alt calculator.");
}

// "Valideaza" on a receipt left unsaved in the list saves it first with the save checks;
// when they refuse, nothing is validated and the client keeps its payment data.
TEST_F(ReceiptActionsTest, ValidatingAnUnsavedReceiptSavesItFirst)
{
    PrepareReceipt(*dm, "CHITANTA FISCALA", now);
    dm->adoIncasari.fieldByName("Datachitantei").clear();
    validate();
    EXPECT_EQ(dialogs.lastText(), "Nu ati completat tipul de incasare sau data");
    EXPECT_EQ(suite->count("Incasari", "id_act = 5"), 0);
    EXPECT_TRUE(client("Ultimaplata").isNull());
    EXPECT_EQ(counter(), 41);

    dm->adoIncasari.fieldByName("Datachitantei").setValue(now);
    validate();
    EXPECT_EQ(suite->count("Incasari", "id_act = 5 and NrChit = 41"), 1);
    EXPECT_EQ(client("Ultimaplata").toString(), "03.04.2024 10:15:30");
    EXPECT_EQ(counter(), 42);
}

TEST(PaidUntil, EndOfMonthIsTheLastStoredSecondOfItsLastDay)
{
    struct Case {
        int year, month;
        const char* end;
    };
    const Case cases[] = {
        {2024, 2, "2024-02-29 23:59:59"}, {2023, 2, "2023-02-28 23:59:59"}, {2000, 2, "2000-02-29 23:59:59"},
        {2100, 2, "2100-02-28 23:59:59"}, {2024, 4, "2024-04-30 23:59:59"}, {2024, 12, "2024-12-31 23:59:59"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(db::ToIsoText(EndOfMonth(c.year, c.month)), c.end) << c.year << "-" << c.month;
}

// With the firm's paid-until switch the validation asks for the month and, on Yes,
// records the client as paid until its last moment; without it no month is asked.
TEST_F(ReceiptActionsTest, PaidUntilMonthIsAskedOnlyWhenTheFirmRecordsIt)
{
    saveReceipt("OP");
    validate();
    EXPECT_EQ(monthAsked, 0);
    EXPECT_TRUE(client("Aplatitpanape").isNull());

    setPaidUntilSwitch(true);
    monthChoice = PaidUntilChoice{2, "Februarie", 2024, 0};
    validate(Answer::Yes, Answer::Yes);
    EXPECT_EQ(monthAsked, 1);
    EXPECT_EQ(dialogs.lastText(), "Doriti sa treceti A platit pana pe= Februarie/2024 ?");
    EXPECT_EQ(client("Aplatitpanape").toString(), "2024-02-29 23:59:59");
    EXPECT_EQ(client("Ultimaluna").toString(), "Februarie");
    EXPECT_EQ(client("AnulUltimeiLuni").toInt(), 2024);
    EXPECT_EQ(dm->adoClienti.fieldByName("Aplatitpanape").displayText(), "29.02.2024");

    // No to the question, or the month dialog closed without OK: the month stays.
    monthChoice = PaidUntilChoice{3, "Martie", 2025, 0};
    validate(Answer::Yes, Answer::No);
    monthChoice.reset();
    validate();
    EXPECT_EQ(monthAsked, 3);
    EXPECT_EQ(client("Ultimaluna").toString(), "Februarie");
    EXPECT_EQ(client("Aplatitpanape").toString(), "2024-02-29 23:59:59");
}

// Which invoice a new receipt may be made for, and what is asked.
TEST_F(ReceiptActionsTest, NewReceiptNeedsAnInvoice)
{
    struct Case {
        const char* client;
        int invoice;    // 0: the client's first, if any
        bool navigator; // "Incasare noua" instead of the toolbar's "Chi&tanta Noua"
        const char* text;
    };
    const Case refused[] = {
        {"OMEGA SRL", 0, false, "Nu ati selectati o factura pentru care doriti sa incasati!"},
        {"OMEGA SRL", 0, true, "Numarul facturii este 0 sau nu ati selectati o factura pentru care doriti sa incasati!"},
        {"ALFA SRL", 1, true, "Numarul facturii este 0 sau nu ati selectati o factura pentru care doriti sa incasati!"},
    };
    for (const Case& c : refused) {
        goToClient(c.client);
        if (c.invoice) {
            ASSERT_TRUE(dm->adoNrFAct.locate("id", {c.invoice}));
        }
        c.navigator ? actions->wwDBNavigator6Button2Click() : actions->BitBtn9Click();
        EXPECT_EQ(dialogs.lastText(), c.text) << c.client;
    }
    EXPECT_TRUE(dialogTitles.isEmpty());

    // The toolbar takes an invoice numbered 0 too; No stops before the dialog.
    goToClient("ALFA SRL");
    dialogs.answer(Answer::No);
    actions->BitBtn9Click();
    EXPECT_EQ(dialogs.lastText(), "Introduceti o incasare noua (chitanta/op/etc) pe factura:00000 de la clientul:  ALFA SRL ?");
    EXPECT_TRUE(dialogTitles.isEmpty());

    goToClient("GAMMA SRL");
    dialogs.answer(Answer::Yes);
    actions->wwDBNavigator6Button2Click();
    EXPECT_EQ(pageShown, 1);
    EXPECT_EQ(dialogTitles, QStringList{"Chitanta sau OP-ul/etc     facturii cu nr: 00009 din 02.04.2024"});
    EXPECT_EQ(dm->adoIncasari.state(), db::DataSetState::Insert);
}

// The month dialog's values must be whole numbers before anything uses them.
TEST(PaidUntil, YearAndDiscountMustBeWholeNumbers)
{
    struct Case {
        int month;
        const char* year;
        const char* discount;
        std::optional<PaidUntilChoice> choice;
    };
    const Case cases[] = {
        {0, "2024", "0", PaidUntilChoice{1, "Ianuarie", 2024, 0}},
        {11, " 2031 ", " 15 ", PaidUntilChoice{12, "Decembrie", 2031, 15}},
        {4, "2024", "100", PaidUntilChoice{5, "Mai", 2024, 100}},
        {4, "abc", "0", std::nullopt},
        {4, "2024.5", "0", std::nullopt},
        {4, "", "0", std::nullopt},
        {4, "24", "0", std::nullopt},
        {4, "2024", "x", std::nullopt},
        {4, "2024", "-5", std::nullopt},
        {4, "2024", "7,5", std::nullopt},
        {4, "2024", "101", std::nullopt},
        {-1, "2024", "0", std::nullopt},
    };
    for (const Case& c : cases) {
        const PaidUntilCheck check = CheckPaidUntil(c.month, c.year, c.discount);
        EXPECT_EQ(check.choice, c.choice) << c.year << " / " << c.discount;
        EXPECT_EQ(check.error.isEmpty(), c.choice.has_value()) << c.year << " / " << c.discount;
    }
}

// The free-month lookup runs on bound values and only for a client with a contract.
TEST_F(ReceiptTest, FreeMonthOfTheCurrentContract)
{
    goToClient("ALFA SRL");
    const QVariant contract = CurrentContractId(*dm);
    ASSERT_EQ(contract.toInt(), 1);
    const std::tuple<const char*, const char*, std::optional<QString>> cases[] = {
        {"Aprilie", "2024", QString("Aprilie")},
        {"aprilie", " 2024 ", QString("Aprilie")},
        {"Mai", "2024", std::nullopt},
        {"Aprilie", "2025", std::nullopt},
        {"Aprilie", "2024' or '1'='1", std::nullopt},
    };
    const auto storedMonth = [&](const char* month, const char* year) -> std::optional<QString> {
        const std::optional<FreeMonth> found = FreeMonthOf(dm->cnc, contract, month, year);
        if (found) {
            EXPECT_EQ(found->id, 1);
        }
        return found ? std::optional<QString>(found->luna) : std::nullopt;
    };
    for (const auto& [month, year, expected] : cases)
        EXPECT_EQ(storedMonth(month, year), expected) << month << " " << year;

    goToClient("GAMMA SRL");
    EXPECT_TRUE(CurrentContractId(*dm).isNull());
    EXPECT_EQ(FreeMonthOf(dm->cnc, CurrentContractId(*dm), "Aprilie", "2024"), std::nullopt);

    // A month already granted is no longer free.
    db::Connection c;
    c.open(suite->path("Belmisk/db/produse.db"));
    c.executeScript("UPDATE LuniGratuite SET Acordata = 1");
    EXPECT_EQ(FreeMonthOf(dm->cnc, contract, "Aprilie", "2024"), std::nullopt);
}

// The validation writes the client, the receipt's number and the counter together: when
// the counter cannot be moved, none of them changes and the lists show what is stored.
TEST_F(ReceiptActionsTest, AFailedValidationChangesNothing)
{
    saveReceipt("CHITANTA FISCALA");
    {
        db::Connection c;
        c.open(suite->path("Belmisk/db/produse.db"));
        c.executeScript("CREATE TRIGGER keep_counter BEFORE UPDATE OF Nrdechitanta ON Setari "
                        "BEGIN SELECT RAISE(ABORT, 'blocat'); END;");
    }
    dialogs.answer(Answer::Yes);
    EXPECT_ANY_THROW(actions->wwDBNavigator6ButtonClick());
    EXPECT_EQ(counter(), 41);
    EXPECT_EQ(suite->count("Incasari", "id_act = 5 and NrChit = 0"), 1);
    EXPECT_TRUE(client("Ultimaplata").isNull());
    EXPECT_TRUE(dm->adoClienti.fieldByName("Ultimaplata").isNull());
    EXPECT_EQ(dm->adoClienti.state(), db::DataSetState::Browse);
    EXPECT_EQ(dm->adoIncasari.fieldByName("NrChit").asInteger(), 0);
}
