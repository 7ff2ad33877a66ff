// Contracts and their billing on the data module, without windows: the new contract's
// dates, the services' amounts, the document a month of a contract becomes, the mass run
// and the disconnection of non-payers.
#include "dm_fixture.h"

#include "invoicing/data/month_names.h"
#include "invoicing/contracts/contract_actions.h"
#include "invoicing/receipts/receipt_actions.h"
#include "invoicing/contracts/contract_amounts.h"
#include "invoicing/contracts/contract_billing.h"
#include "invoicing/contracts/contract_store.h"
#include "platform/db/dataset_helpers.h"
#include "platform/db/value.h"

#include <string>

namespace invoicing::testing {
namespace {

// Parses decimal text through long double into the suite's Currency, so the tables below can write
// amounts as they are stored; comparing the integer count fields makes every check exact instead
// of a floating comparison.
suite::Currency Lei(const char* text)
{
    return suite::Currency::fromValue(std::stold(text));
}

qint64 Count(const char* text)
{
    return Lei(text).count;
}

// ---- Pure rules ------------------------------------------------------------------------

TEST(ContractDates, ANewContractStopsOnTheSameDayNextYear)
{
    // Each case pairs a creation day with the stop date expected one year later; 29 February 2024
    // lands on 28 February 2025, and 28 February 2027 stays on the 28th in leap 2028 instead of
    // moving to the 29th.
    const std::pair<QDate, QDate> cases[] = {
        {QDate(2024, 2, 29), QDate(2025, 2, 28)}, // no 29 February next year
        {QDate(2024, 3, 15), QDate(2025, 3, 15)},
        {QDate(2023, 12, 31), QDate(2024, 12, 31)},
        {QDate(2027, 2, 28), QDate(2028, 2, 28)}, // into a leap year
    };
    for (const auto& [today, stop] : cases) {
        const QDateTime now(today, QTime(9, 30));
        // The creation moment keeps its time of day in data and start; only the date part of stop
        // is checked.
        const ContractDates d = NewContractDates(now);
        EXPECT_EQ(d.data, now) << today.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(d.start, now);
        EXPECT_EQ(d.stop.date(), stop) << today.toString(Qt::ISODate).toStdString();
    }
}

TEST(ContractAmounts, AServiceKeepsFourDecimalsAndABilledLineThoseOfItsCurrency)
{
    struct ServiceCase {
        const char *pret, *cota, *pu, *valoare, *tva;
    };
    // With quantity 1 the price and value equal the price and VAT is price times rate kept to four
    // decimals: 10.01 × 0.19 = 1.9019, while 0.0001 × 0.19 = 0.000019 falls to 0.
    const ServiceCase services[] = {
        {"10.01", "19", "10.01", "10.01", "1.9019"},
        {"33.3333", "19", "33.3333", "33.3333", "6.3333"}, // 6.333327 up to four decimals
        {"0.0001", "19", "0.0001", "0.0001", "0"},
        {"100", "0", "100", "100", "0"},
    };
    for (const ServiceCase& c : services) {
        // The middle arguments stay at 0 and 1 in every case, so only price and rate vary.
        const ServiceAmounts a = ContractServiceAmounts(Lei(c.pret), 0, 1, Lei(c.cota));
        EXPECT_EQ(a.pretUnitar.count, Count(c.pu)) << c.pret;
        EXPECT_EQ(a.valoare.count, Count(c.valoare)) << c.pret;
        EXPECT_EQ(a.tva.count, Count(c.tva)) << c.pret;
    }

    struct LineCase {
        const char* pu;
        double cantitate;
        int discount, decimals;
        bool free;
        const char *pret, *valoare, *tva;
    };
    // Worked cases: 50 at 10% gives unit price 45, value 45, VAT 45 × 0.19 = 8.55; 33.3333 at 5%
    // gives 31.6666, three of them 94.9998, VAT 18.049962 shown as 18.05; a free line and a 100%
    // discount both give zeros.
    const LineCase lines[] = {
        {"50", 1, 10, 2, false, "45", "45", "8.55"},
        {"10.01", 1, 0, 2, false, "10.01", "10.01", "1.9"},      // 1.9019 in lei
        {"10.01", 1, 0, 4, false, "10.01", "10.01", "1.9019"},   // in euro
        {"33.3333", 3, 5, 4, false, "31.6666", "94.9998", "18.05"}, // 31.666635, 18.049962
        {"50", 2, 10, 2, true, "0", "0", "0"},
        {"50", 1, 100, 2, false, "0", "0", "0"},
    };
    for (const LineCase& c : lines) {
        // The VAT rate is fixed at 19 for every line case.
        const BilledLineAmounts a = BilledLine(Lei(c.pu), c.cantitate, Lei("19"), c.discount, c.decimals, c.free);
        EXPECT_EQ(a.pretUnitar.count, Count(c.pret)) << c.pu << " " << c.discount;
        EXPECT_EQ(a.valoare.count, Count(c.valoare)) << c.pu << " " << c.discount;
        EXPECT_EQ(a.valoareTva.count, Count(c.tva)) << c.pu << " " << c.discount;
    }
}

TEST(ContractMassRun, BillsTickedActiveClientsNotPaidToTheEndOfTheMonth)
{
    const QDateTime end = EndOfMonth(2024, 4); // 30.04.2024 23:59:59
    struct Case {
        const char* what;
        bool ticked;
        QVariant stare;
        QDateTime paidUntil;
        bool billed;
    };
    const QDateTime dayBefore(QDate(2024, 4, 29), QTime(23, 59, 59));
    // As the cases show, ticked clients in states 0, 1, 4 and 8 are billed, states 2, 3, 9 and a
    // missing state are not; a client paid to the last second of the month or later is skipped,
    // one paid only to the day before is billed.
    const Case cases[] = {
        {"active", true, 1, {}, true},
        {"unticked", false, 1, {}, false},
        {"state 0", true, 0, {}, true},
        {"state 2", true, 2, {}, false},
        {"state 3", true, 3, {}, false},
        {"state 4", true, 4, {}, true},
        {"state 8", true, 8, {}, true},
        {"state 9", true, 9, {}, false},
        {"no state", true, QVariant(), {}, false},
        {"paid to the end of the month", true, 1, end, false},
        {"paid beyond", true, 1, end.addDays(1), false},
        {"paid to the day before", true, 1, dayBefore, true},
    };
    for (const Case& c : cases) {
        // Only ticked, stare and paidUntil are set; the other members keep their defaults.
        MassRunClient client;
        client.ticked = c.ticked;
        client.stare = c.stare;
        client.paidUntil = c.paidUntil;
        EXPECT_EQ(MassRunBills(client, end), c.billed) << c.what;
    }
}

// ---- On the data module ------------------------------------------------------------------

// The firm of the data module's tests with a contract ready to bill: ALFA's contract 12
// holds two services (one at 50 lei, one at 10.01 lei), its free month is April 2024.
const std::string& BillingFirm()
{
    // A static string so the pointer from c_str passed to start stays valid; the two services give
    // 60.01 net and 9.5 + 1.9019 VAT, which is 71.41 in lei (VAT to two decimals) and 71.4119 in
    // euro, the totals later tests expect.
    static const std::string firm = std::string(kFirm) + R"sql(
UPDATE Setari SET PlatitorTVA = 1, cotaTVA = 19, SeriaFact = 'BLM', NrdeFactura = 8, Mijl = 'Auto';
UPDATE Clienti SET SerieBuletin = 'IS', NrBuletin = '111222', Sectia = 'Iasi', Stare = 1, "check" = 1 WHERE id = 1;
DELETE FROM ServiciipeContract;
INSERT INTO ServiciipeContract (ID, id_contract, id_client, Servicii, UM, Cantitate, PretUnitarLei, ValoareLei,
                                TVALei, CotaTVA) VALUES
  (1, 1, 1, 'Internet 100', 'luna', 1, 50, 50, 9.5, 19),
  (2, 1, 1, 'Televiziune', 'luna', 1, 10.01, 10.01, 1.9019, 19);
)sql";
    return firm;
}

class ContractBillingTest : public DataModuleTest {
protected:
    // The employee table is placed on id 1 before any request reads the operator from the data
    // module, which the header then shows.
    void SetUp() override
    {
        start(BillingFirm().c_str());
        goToClient("ALFA SRL");
        ASSERT_TRUE(dm->Angajati.locate("id", {1}));
    }

    // Builds a one-client request for ALFA's contract at the fixed now, so header dates and
    // UltimaFactura are predictable; category "3" reappears in each line's categorie column.
    BillingRequest request(int month, int year, int discount, BilledKind kind = BilledKind::Proforma)
    {
        BillingRequest r;
        r.clientId = 1;
        r.contractId = 1;
        // MonthNames is zero-based, so month 5 takes index 4, "Mai"; a month outside 1 to 12 would
        // index out of range.
        r.choice = {month, MonthNames().at(month - 1), year, discount};
        r.period = OneClientPeriod(r.choice);
        r.kind = kind;
        r.categorie = "3";
        r.op = LoggedInOperator(*dm);
        r.now = now;
        return r;
    }
    BillingResult bill(const BillingRequest& r)
    {
        // The biller works on the data module's own connection, so what it writes is seen by the
        // suite's queries below.
        ContractBiller biller(dm->cnc);
        return biller.bill(r);
    }
    // The field name is put straight into the SQL text, so it must be a column name of Facturi.
    QVariant invoice(qint64 id, const char* field) const
    {
        return suite->scalar(QStringLiteral("select %1 from Facturi where id = %2").arg(field).arg(id));
    }
    // Each line of an invoice becomes its seven columns joined by "|", ordered by NC, so one
    // string comparison covers name, amounts, category and codm.
    QStringList lines(qint64 id) const
    {
        db::Connection c;
        c.open(suite->path("Belmisk/db/produse.db"));
        db::Command q(c, QStringLiteral("select NC, Denumire, PretUnitar, Valoare, ValoareTVA, categorie, codm "
                                        "from ServCumparate where id_fact = :id order by NC"));
        q.bind("id", id);
        QStringList out;
        while (q.step()) {
            QStringList row;
            for (int i = 0; i < 7; ++i)
                row << q.column(i).toString();
            out << row.join('|');
        }
        return out;
    }
    qint64 counter() const { return suite->scalar("select NrdeFactura from Setari").toLongLong(); }

    // 2 May 2024 11:20, which the header's data and the client's UltimaFactura are expected to
    // carry.
    const QDateTime now{QDate(2024, 5, 2), QTime(11, 20, 0)};
};

TEST_F(ContractBillingTest, AMonthBecomesAProformaWithOneLinePerServiceAndTheDiscount)
{
    // May with 10% off: 50 becomes 45 with VAT 8.55, 10.01 becomes 9.009 shown 9.01 with VAT 1.71,
    // so Valoare 54.01, VAT 10.26 and Total 64.27.
    const BillingResult r = bill(request(5, 2024, 10));
    ASSERT_EQ(r.outcome, BillingResult::Outcome::Billed);
    EXPECT_FALSE(r.freeMonth);
    EXPECT_EQ(r.nf, 0);
    EXPECT_EQ(lines(r.invoiceId), (QStringList{"1|Internet 100 pe Mai 2024|45|45|8.55|3|0",
                                               "2|Televiziune pe Mai 2024|9.01|9.01|1.71|3|0"}));
    // The header: the buyer and the operator as they are today, the contract, the month.
    const std::pair<const char*, QVariant> header[] = {
        {"nf", 0},
        {"Cumparator", "ALFA SRL"},
        {"CUI_Cumparator", "RO111"},
        {"NumeDelegat", "Ionescu Dan"},
        {"SeriaBuletin", "IS"},
        {"Operator", "Popescu Ion; Seria BI/CI: MX 654321"},
        {"CNP", "1800101123456"},
        {"Transport", "Auto"},
        {"TipFact", 0},
        {"cotaTVA", "19"},
        {"Termenplata", "30"},
        {"SeriaF", "BLM"},
        {"moneda", "RON"},
        {"Luna", " pe Mai 2024"},
        {"contract", "12/01.03.2024"},
        {"data", "2024-05-02 11:20:00"},
        {"Valoare", 54.01},
        {"ValoareTVA", 10.26},
        {"Total", 64.27},
    };
    // Values are compared as strings, so numbers and text share one table.
    for (const auto& [field, value] : header)
        EXPECT_EQ(invoice(r.invoiceId, field).toString(), value.toString()) << field;
    EXPECT_EQ(counter(), 8); // a proforma takes no number
}

TEST_F(ContractBillingTest, AFreeMonthIsBilledAtZeroOnceAndGrantedThen)
{
    // April 2024 is the contract's free month, so every line is zero and marked GRATUITA, and row
    // 1 of LuniGratuite becomes granted.
    const BillingResult free = bill(request(4, 2024, 0));
    ASSERT_EQ(free.outcome, BillingResult::Outcome::Billed);
    EXPECT_TRUE(free.freeMonth);
    EXPECT_EQ(lines(free.invoiceId), (QStringList{"1|Internet 100 pe Aprilie 2024 GRATUITA|0|0|0|3|0",
                                                  "2|Televiziune pe Aprilie 2024 GRATUITA|0|0|0|3|0"}));
    EXPECT_EQ(invoice(free.invoiceId, "Luna").toString(), " pe Aprilie 2024 GRATUITA");
    EXPECT_EQ(invoice(free.invoiceId, "Total").toDouble(), 0);
    EXPECT_EQ(suite->scalar("select Acordata from LuniGratuite where id = 1").toInt(), 1);

    // The same month again: a document like any other.
    const BillingResult again = bill(request(4, 2024, 0));
    // With row 1 already granted the month bills in full: 60.01 plus 9.5 plus 1.90 gives 71.41.
    EXPECT_FALSE(again.freeMonth);
    EXPECT_EQ(invoice(again.invoiceId, "Total").toDouble(), 71.41);
}

// A free month stored in another letter case (as older lists hold it) is found and
// granted by its row: billed free once, then like any other month.
TEST_F(ContractBillingTest, AFreeMonthStoredInAnotherCaseIsGrantedOnce)
{
    // Row 1 now holds 'aprilie' in lower case; row 2 holds 'APRILIE' for 2025, which billing April
    // 2024 must not match, so only row 1 turns granted, as "1:1,2:0" shows.
    suite->exec("UPDATE LuniGratuite SET luna = 'aprilie' WHERE id = 1;"
                "INSERT INTO LuniGratuite (id, id_contract, luna, an, Acordata) VALUES (2, 1, 'APRILIE', '2025', 0)");
    const BillingResult free = bill(request(4, 2024, 0));
    EXPECT_TRUE(free.freeMonth);
    EXPECT_EQ(invoice(free.invoiceId, "Total").toDouble(), 0);
    EXPECT_EQ(suite->scalar("select group_concat(id || ':' || Acordata) from LuniGratuite").toString(), "1:1,2:0");
    const BillingResult again = bill(request(4, 2024, 0));
    EXPECT_FALSE(again.freeMonth);
    EXPECT_EQ(invoice(again.invoiceId, "Total").toDouble(), 71.41);
}

TEST_F(ContractBillingTest, AServiceNamedGratuitaIsFreeAndGrantsTheMonth)
{
    suite->exec("UPDATE ServiciipeContract SET Servicii = 'Internet GRATUITA' WHERE ID = 1;"
                "UPDATE LuniGratuite SET Acordata = 1;"
                "INSERT INTO LuniGratuite (id, id_contract, luna, an, Acordata) VALUES (2, 1, 'Mai', '2024', 1)");
    const BillingResult r = bill(request(5, 2024, 0));
    EXPECT_EQ(lines(r.invoiceId), (QStringList{"1|Internet GRATUITA pe Mai 2024|0|0|0|3|0",
                                               "2|Televiziune pe Mai 2024|10.01|10.01|1.9|3|0"}));
    EXPECT_EQ(invoice(r.invoiceId, "Total").toDouble(), 11.91);
}

TEST_F(ContractBillingTest, AnInvoiceTakesTheCounterAndAdvancesIt)
{
    // An invoice takes number 8 from the counter, moves the counter to 9 and stamps the client's
    // UltimaFactura with now.
    const BillingResult r = bill(request(5, 2024, 0, BilledKind::Factura));
    ASSERT_EQ(r.outcome, BillingResult::Outcome::Billed);
    EXPECT_EQ(r.nf, 8);
    EXPECT_EQ(invoice(r.invoiceId, "nf").toInt(), 8);
    EXPECT_EQ(counter(), 9);
    EXPECT_EQ(suite->scalar("select UltimaFactura from Clienti where id = 1").toString(), "2024-05-02 11:20:00");

    // A counter pointing at a number already given (invoice 2 is number 5): nothing is written.
    suite->exec("UPDATE Setari SET NrdeFactura = 5");
    // Counts taken before the refused run prove that no header and no line were added, and the
    // counter is left at 5.
    const int invoices = suite->count("Facturi");
    const int lineCount = suite->count("ServCumparate");
    const BillingResult taken = bill(request(6, 2024, 0, BilledKind::Factura));
    EXPECT_EQ(taken.outcome, BillingResult::Outcome::NumberTaken);
    EXPECT_EQ(suite->count("Facturi"), invoices);
    EXPECT_EQ(suite->count("ServCumparate"), lineCount);
    EXPECT_EQ(counter(), 5);
}

TEST_F(ContractBillingTest, TheFirmsVatAndTheContractsCurrencyDecideTheHeaderAndRounding)
{
    struct Case {
        const char* what;
        const char* setup;
        int tipFact;
        const char* cotaTva;
        const char* moneda;
        double total;
    };
    // A firm that pays no VAT and a rate of 0 both give TipFact 4 and "Fara TVA"; a euro contract
    // keeps four decimals, so its total is 71.4119 against 71.41 in lei.
    const Case cases[] = {
        {"not a VAT payer", "UPDATE Setari SET PlatitorTVA = 0", 4, "Fara TVA", "RON", 71.41},
        {"VAT rate 0", "UPDATE Setari SET cotaTVA = 0", 4, "Fara TVA", "RON", 71.41},
        {"contract in euro", "UPDATE Contracte SET moneda = 'EURO'", 0, "19", "EURO", 71.4119},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one database, so settings and currency are reset first; otherwise one
        // case's change would carry into the next.
        suite->exec("UPDATE Setari SET PlatitorTVA = 1, cotaTVA = 19; UPDATE Contracte SET moneda = 'RON'");
        suite->exec(c.setup);
        const BillingResult r = bill(request(5, 2024, 0));
        EXPECT_EQ(invoice(r.invoiceId, "TipFact").toInt(), c.tipFact);
        EXPECT_EQ(invoice(r.invoiceId, "cotaTVA").toString(), c.cotaTva);
        EXPECT_EQ(invoice(r.invoiceId, "moneda").toString(), c.moneda);
        // The lines keep the VAT of each service's own rate.
        EXPECT_DOUBLE_EQ(invoice(r.invoiceId, "Total").toDouble(), c.total);
    }
}

TEST_F(ContractBillingTest, NothingIsWrittenForAContractWithoutServicesOrADisconnectedClient)
{
    const int invoices = suite->count("Facturi");
    // Clients in states 2 and 3 are refused as Inactive.
    for (int disconnected : {2, 3}) {
        suite->exec(QStringLiteral("UPDATE Clienti SET Stare = %1 WHERE id = 1").arg(disconnected));
        EXPECT_EQ(bill(request(5, 2024, 0)).outcome, BillingResult::Outcome::Inactive) << disconnected;
    }
    // With the state restored, a contract without services gives NoServices, and with no contract
    // left the outcome is Gone.
    suite->exec("UPDATE Clienti SET Stare = 1 WHERE id = 1; DELETE FROM ServiciipeContract");
    EXPECT_EQ(bill(request(5, 2024, 0)).outcome, BillingResult::Outcome::NoServices);
    suite->exec("DELETE FROM Contracte");
    EXPECT_EQ(bill(request(5, 2024, 0)).outcome, BillingResult::Outcome::Gone);
    // None of the refused runs wrote a header.
    EXPECT_EQ(suite->count("Facturi"), invoices);
}

// A line the database refuses takes the whole document of its client with it, and the run
// goes on with the next client; the report names each client by what happened to it.
TEST_F(ContractBillingTest, TheMassRunBillsEachClientAloneAndReportsAtTheEnd)
{
    // BETA gets contract 13 whose BOOM line the trigger refuses, next to a valid Internet line;
    // GAMMA gets a contract with no services; DELTA is unticked; EPSILON is ticked with no
    // contract at all.
    suite->exec(R"sql(
UPDATE Clienti SET Stare = 1, "check" = 1 WHERE id IN (2, 3);
INSERT INTO Contracte (id, id_cump, Nr, data, moneda) VALUES (2, 2, '13', '2024-01-01 00:00:00', 'RON'),
                                                             (3, 3, '14', '2024-01-01 00:00:00', 'RON');
INSERT INTO ServiciipeContract (id_contract, id_client, Servicii, UM, Cantitate, PretUnitarLei, CotaTVA) VALUES
  (2, 2, 'BOOM', 'luna', 1, 20, 19), (2, 2, 'Internet', 'luna', 1, 20, 19);
INSERT INTO Clienti (id, Cumparator, Stare, "check") VALUES (4, 'DELTA SRL', 1, 0), (5, 'EPSILON SRL', 1, 1);
CREATE TRIGGER refuse_boom BEFORE INSERT ON ServCumparate WHEN NEW.Denumire LIKE 'BOOM%'
  BEGIN SELECT RAISE(ABORT, 'linie refuzata'); END;
)sql");
    const int before = suite->count("Facturi");
    QList<MassRunClient> clients;
    const std::tuple<qint64, const char*, bool> rows[] = {
        {1, "ALFA SRL", true}, {2, "BETA SRL", true}, {3, "GAMMA SRL", true},
        {4, "DELTA SRL", false}, {5, "EPSILON SRL", true}};
    // Every client gets state 1 and no paid-until date, so only the tick and the contract decide
    // its fate.
    for (const auto& [id, name, ticked] : rows)
        clients.append({id, name, ticked, 1, {}});
    BillingRequest r = request(5, 2024, 0);
    // The mass run's period changes the line names to "Mai/2024" instead of the one-client " pe
    // Mai 2024".
    r.period = MassRunPeriod(r.choice);
    const MassRunReport report = RunMassBilling(*dm, clients, r);

    EXPECT_EQ(report.billed, QStringList{"ALFA SRL"});
    EXPECT_EQ(report.skipped, QStringList{"DELTA SRL"});
    EXPECT_EQ(report.noServices,
              (QStringList{NoServicesMassRunText(3), NoServicesMassRunText(5)})); // no services, no contract
    ASSERT_EQ(report.failed.size(), 1);
    EXPECT_TRUE(report.failed.first().startsWith("BETA SRL (id 2): ")) << report.failed.first().toStdString();
    EXPECT_TRUE(report.text().contains("Clienti facturati: 1: ALFA SRL"));
    EXPECT_TRUE(report.text().contains("linie refuzata"));

    // ALFA's proforma alone, named with the month and year of the mass run; BETA has nothing.
    EXPECT_EQ(suite->count("Facturi"), before + 1);
    // The one invoice counted for BETA is the one the firm already held, as the total of before +
    // 1 shows; its Internet line went with the refused BOOM line.
    EXPECT_EQ(suite->count("Facturi", "id_cump = 2"), 1);
    EXPECT_EQ(suite->scalar("select Denumire from ServCumparate order by id desc limit 1").toString(),
              "Televiziune pe Mai/2024");
    // The mass run leaves Transport empty, although the settings hold Mijl = 'Auto', which the
    // one-client header carries.
    EXPECT_TRUE(suite->scalar("select Transport from Facturi order by id desc limit 1").isNull());
}

TEST_F(ContractBillingTest, ANewContractIsCurrentWhereverItsDateSortsIt)
{
    // Contract 15 is dated 1 June 2023, before contract 12 of 1 March 2024, so it sorts to the
    // second row yet must still be the current one.
    NewContract c{"15", "EURO", QDateTime(QDate(2023, 6, 1), QTime(0, 0)), QDateTime(QDate(2023, 6, 1), QTime(0, 0)),
                  QDateTime(QDate(2024, 6, 1), QTime(0, 0))};
    const QVariant id = CreateContract(*dm, c);
    ASSERT_FALSE(id.isNull());
    EXPECT_EQ(dm->adoClientContracte.recNo(), 2); // older than contract 12, shown below it
    EXPECT_EQ(CurrentContractId(*dm), id);
    // The client's Comentariu takes the new contract as number/date.
    EXPECT_EQ(suite->scalar("select Comentariu from Clienti where id = 1").toString(), "15/01.06.2023");
    EXPECT_EQ(suite->scalar(QStringLiteral("select moneda from Contracte where id = %1").arg(id.toInt())), "EURO");

    // Too long a number is refused before anything is written.
    c.nr = "12345678901";
    // "12345678901" has eleven characters, one over the limit the message states.
    const int contracts = suite->count("Contracte");
    EXPECT_TRUE(CreateContract(*dm, c).isNull());
    EXPECT_EQ(suite->count("Contracte"), contracts);
    EXPECT_EQ(dialogs.lastText(), "Numarul contractului are cel mult 10 caractere.");
}

// The service is stored with four decimals whatever the contract's currency, and the
// decimals of the document being worked on stay what they were.
TEST_F(ContractBillingTest, AProductBecomesAServiceWithFourDecimals)
{
    // Product 9 costs 10.01 at rate 19; the requery makes the new row visible to adoProdSort
    // before it is located.
    suite->exec("UPDATE Setari SET cotaTVA = 19; UPDATE Contracte SET moneda = 'RON';"
                "INSERT INTO ListaProduse (id, id_sort, DenPr, UM, Cantit, Pret, PretUTVA, cotaTVA, moneda) "
                "VALUES (9, 1, 'Telefonie', 'luna', 1, 10.01, 11.91, 19, 'RON')");
    dm->adoProdSort.requery();
    ASSERT_TRUE(dm->adoProdSort.locate("id", {9}));
    // The document's decimals are set to 2 so the check below shows that adding a service leaves
    // them as they were.
    dm->MoneyDecimals = 2;
    ASSERT_TRUE(AddContractService(*dm));
    EXPECT_EQ(dialogs.lastText(), "Serviciu adaugat pe contract");
    EXPECT_EQ(dm->MoneyDecimals, 2);
    db::Connection c;
    c.open(suite->path("Belmisk/db/produse.db"));
    db::Command q(c, "select Servicii, Cantitate, UM, PretUnitarLei, ValoareLei, TVALei, CotaTVA, id_client "
                     "from ServiciipeContract where id_contract = 1 order by ID desc limit 1");
    ASSERT_TRUE(q.step());
    EXPECT_EQ(q.column(0).toString(), "Telefonie");
    EXPECT_EQ(q.column(1).toDouble(), 1);
    EXPECT_EQ(q.column(2).toString(), "luna");
    // VariantToCurrency turns the stored values into Currency, so amounts compare exactly by
    // count.
    EXPECT_EQ(db::VariantToCurrency(q.column(3)).count, Count("10.01"));
    EXPECT_EQ(db::VariantToCurrency(q.column(4)).count, Count("10.01"));
    EXPECT_EQ(db::VariantToCurrency(q.column(5)).count, Count("1.9019"));
    EXPECT_EQ(db::VariantToCurrency(q.column(6)).count, Count("19"));
    EXPECT_EQ(q.column(7).toInt(), 1);
    EXPECT_EQ(suite->scalar("select TipAbon from Clienti where id = 1").toString(), "Telefonie");
}

// "Decablari" compares whole days: 31 days keep the client's state, 32 stop it, whatever
// the state was.
TEST_F(ContractBillingTest, DisconnectionStopsClientsOverThirtyOneDays)
{
    // Clients 1 to 4 compare the last payment with the later invoice, 31 or 32 days apart; clients
    // 5 and 6 have never paid and compare the invoice with now, 2 May 01:00: 1 April 23:00 is 31
    // whole days back though barely 30 days by the clock, 31 March is 32.
    suite->exec(R"sql(
DELETE FROM Clienti;
INSERT INTO Clienti (id, Cumparator, Stare, UltimaIncasare, UltimaFactura) VALUES
  (1, 'paid, invoiced 31 days later', 1, '2024-03-01 18:00:00', '2024-04-01 08:00:00'),
  (2, 'paid, invoiced 32 days later', 1, '2024-03-01 18:00:00', '2024-04-02 08:00:00'),
  (3, 'paid, disconnected, 32 days', 2, '2024-03-01 00:00:00', '2024-04-02 00:00:00'),
  (4, 'paid, suspended, 32 days', 9, '2024-03-01 00:00:00', '2024-04-02 00:00:00'),
  (5, 'never paid, invoiced 31 days ago', 1, NULL, '2024-04-01 23:00:00'),
  (6, 'never paid, invoiced 32 days ago', 3, NULL, '2024-03-31 00:00:00'),
  (7, 'never invoiced', 1, NULL, NULL);
)sql");
    // Four clients are stopped: 2, 3, 4 and 6, including those already in states 2, 9 and 3; the
    // never-invoiced client keeps its state.
    EXPECT_EQ(DisconnectNonPayers(dm->cnc, QDateTime(QDate(2024, 5, 2), QTime(1, 0))), 4);
    db::Connection c;
    c.open(suite->path("Belmisk/db/produse.db"));
    db::Command q(c, "select Cumparator, Stare from Clienti order by id");
    QStringList states;
    while (q.step())
        states << q.column(0).toString() + ": " + q.column(1).toString();
    EXPECT_EQ(states, (QStringList{"paid, invoiced 31 days later: 1", "paid, invoiced 32 days later: 0",
                                   "paid, disconnected, 32 days: 0", "paid, suspended, 32 days: 0",
                                   "never paid, invoiced 31 days ago: 1", "never paid, invoiced 32 days ago: 0",
                                   "never invoiced: 1"}));
}

} // namespace
} // namespace invoicing::testing

namespace invoicing::testing {
namespace {

// The one-client road as the contracts page runs it: the month asked, the invoice issued
// and numbered, the receipt offered and saved; the client has then paid until the last
// moment of the month billed, and the fiscal receipt is numbered and named on the invoice.
TEST_F(ContractBillingTest, AnInvoicesReceiptMarksTheClientPaidUntilTheEndOfTheMonthBilled)
{
    // Receipt series BCH and counter 41; the refresh lets the data module's settings see them.
    suite->exec("UPDATE Setari SET Nrdechitanta = 41, SeriaChit = 'BCH'");
    dm->adoSetari.refresh();
    int previews = 0;
    // self is set only once actions exists, because the windows it receives are built first;
    // pressButton4 must not run before that.
    ContractActions* self = nullptr;
    ContractWindows w;
    // The month asked is May 2024 with no discount, and the kind chosen is an invoice.
    w.askMonth = [] { return std::optional<PaidUntilChoice>(PaidUntilChoice{5, "Mai", 2024, 0}); };
    w.pressButton4 = [&self] { self->Button4Click(); };
    w.showDocumentPage = [](int) {};
    w.selectedKind = [] { return BilledKind::Factura; };
    // The receipt dialog hook checks the title for invoice 8 at now, then prepares and saves a
    // fiscal receipt dated now.
    w.showReceiptDialog = [this](const QString& title) {
        EXPECT_EQ(title.toStdString(), "Chitanta  facturii cu nr: 8 din 02.05.2024 11:20:00");
        PrepareReceipt(*dm, "CHITANTA FISCALA", now);
        EXPECT_TRUE(SaveReceipt(*dm));
    };
    w.previewInvoice = [&previews] { ++previews; };
    w.now = [this] { return now; };
    ContractActions actions(*dm, std::move(w));
    self = &actions;

    // Answers are queued in the order the questions come.
    dialogs.answer(sys::Answer::Yes); // "Adaugati Factura de contract acestui client? "
    dialogs.answer(sys::Answer::Yes); // "Doriti sa emiteti si chitanta?"
    actions.wwDBNavigator10Button1Click();

    const qint64 invoiceId = dm->adoNrFAct.fieldByName("id").asInteger();
    EXPECT_EQ(dm->adoNrFAct.fieldByName("nf").asInteger(), 8);
    // Paid until 2024-05-31 23:59:59, the last second of the month billed.
    EXPECT_EQ(suite->scalar("select Ultimaluna || ' ' || AnulUltimeiLuni || ' ' || Aplatitpanape from Clienti "
                            "where id = 1")
                  .toString(),
              "Mai 2024 2024-05-31 23:59:59");
    // Receipt 41 of series BCH covers the invoice's 71.41; the counter then moves to 42 and the
    // invoice's comment names the receipt.
    EXPECT_EQ(suite->scalar(QStringLiteral("select Seria || ' ' || NrChit || ' ' || Suma from Incasari where id_act = %1")
                                .arg(invoiceId))
                  .toString(),
              "BCH 41 71.41");
    EXPECT_EQ(suite->scalar("select Nrdechitanta from Setari").toInt(), 42);
    EXPECT_TRUE(invoice(invoiceId, "Comentariu").toString().contains("BCH 41"))
        << invoice(invoiceId, "Comentariu").toString().toStdString();
    // The invoice preview opened exactly once.
    EXPECT_EQ(previews, 1);
}

} // namespace
} // namespace invoicing::testing
