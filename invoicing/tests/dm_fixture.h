/*
 * Runs the invoicing data module against real database files for tests. Suite lays out a test
 * folder from the suite databases, loads a firm script into the invoicing database and kStock into
 * the stock database, and gives tests direct SQL reads and writes to check what was stored.
 * DataModuleOn, a gtest fixture, builds a Suite, creates the data module and attaches the Port
 * windows, and only then opens the module on the suite's program folder. dialogs gathers the texts
 * shown, for use in failure messages.
 */
#pragma once
// A small invoicing firm for the data module's tests: a suite folder with fresh
// databases, three clients (two with invoices, lines and receipts, one without),
// a contract, a guarantee, a price list and a warehouse with stock.
#include "fake_windows.h"
#include "invoicing/data/data_module.h"
#include "platform/db/command.h"
#include "platform/db/connection.h"
#include "platform/testing/test_dialogs.h"
#include "platform/testing/test_suite_fixture.h"

#include <QFileInfo>
#include <gtest/gtest.h>
#include <memory>

namespace invoicing::testing {

inline const char* kFirm = R"(
UPDATE Setari SET SerieBI = 'XB', NrBul = '123456', Sectia = 'SPCLEP Iasi', Mijl = 'Auto', Nr = 'IS-01-ABC',
                  cotaTVA = 19, FormatNF = '00000', FormatNC = '0000', Factproforma = 1;
DELETE FROM Angajati;
INSERT INTO Angajati (id, Nume, Prenume, CNP, SerieCI, NrCI) VALUES (1, 'Popescu', 'Ion', '1800101123456', 'MX', '654321');
INSERT INTO Clienti (id, Cumparator, CUI, RegCom, Sediul, Judet, Cont, Banca, Delegat, CNPDelegat, Comentariu, Sold) VALUES
  (1, 'ALFA SRL', 'RO111', 'J22/1/2001', 'Str. Unirii 1', 'Iasi', 'RO49AAAA1B31', 'BCR', 'Ionescu Dan', '1750202123456',
   '12/01.03.2024', 0),
  (2, 'BETA SRL', 'RO222', 'J22/2/2002', 'Str. Lunga 2', 'Vaslui', 'RO12BBBB', 'BRD', 'Vasile Ana', '2800303123456',
   NULL, 999),
  (3, 'GAMMA SRL', 'RO333', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0);
-- ALFA: a proforma being built (newest), a numbered invoice, an old proforma with a receipt and no lines.
-- BETA: one numbered invoice dated in the last minute of March.
INSERT INTO Facturi (id, nf, data, id_cump, TipFact, moneda, Valoare, ValoareTVA, Total, bifat, Cumparator) VALUES
  (1, 0, '2024-03-20 00:00:00', 1, 0, 'RON', 200, 38, 238, 0, 'ALFA SRL'),
  (2, 5, '2024-03-10 00:00:00', 1, 0, 'RON', 120, 22.8, 142.8, 0, 'ALFA SRL'),
  (3, 0, '2024-03-01 00:00:00', 1, 0, 'RON', 0, 0, 0, 0, 'ALFA SRL'),
  (4, 7, '2024-03-31 23:59:30', 2, 0, 'RON', 50, 9.5, 59.5, 0, 'BETA SRL');
INSERT INTO ServCumparate (id, id_fact, NC, Denumire, UM, Cantitate, PretUnitar, Valoare, ValoareTVA, cotaTVA,
                           categorie, Serie) VALUES
  (1, 1, 1, 'Router', 'buc', 1, 100, 100, 19, 19, 'Echipamente', 'R1'),
  (2, 1, 2, 'Cablu', 'm', 10, 10, 100, 19, 19, 'Echipamente', 'C1'),
  (3, 2, 1, 'Abonament internet', 'luna', 1, 100, 100, 19, 19, 'Servicii', 'A1'),
  (5, 2, 2, 'Abonament instalare', 'buc', 1, 20, 20, 3.8, 19, 'Servicii', 'I1'),
  (4, 4, 1, 'Router', 'buc', 0.5, 100, 50, 9.5, 19, 'Echipamente', 'R1');
INSERT INTO Incasari (id, id_act, ModPlata, NrChit, Suma) VALUES
  (1, 1, 'CHITANTA FISCALA', 0, 100),
  (2, 3, 'OP', 0, 20),
  (3, 2, 'CHITANTA FISCALA', 12, 100),
  (4, 4, 'OP', 3, 59.5);
INSERT INTO Contracte (id, id_cump, Nr, data, DataStart, moneda) VALUES
  (1, 1, '12', '2024-03-01 00:00:00', '2024-03-01 00:00:00', 'RON');
INSERT INTO ServiciipeContract (ID, id_contract, id_client, Servicii) VALUES (1, 1, 1, 'Internet 100');
INSERT INTO LuniGratuite (id, id_contract, luna, an, Acordata) VALUES (1, 1, 'Aprilie', '2024', 0);
INSERT INTO Garantii (id, NrGarantie, Data, id_Client, id_factura) VALUES (1, 4, '2024-03-31 00:00:00', 2, 4);
INSERT INTO ProdusePeGarantie (id, id_garantie, DenProdus, Cod, Garantie) VALUES (1, 1, 'Router', 'R1', 24);
INSERT INTO Proforme (id, nf, data, id_cump, moneda) VALUES
  (1, 1, '2024-03-05 00:00:00', 1, 'RON'), (2, 2, '2024-03-06 00:00:00', 2, 'RON');
INSERT INTO ProdusePeProforma (id, id_fact, NC, Denumire, UM, Cantitate, PretUnitar, Valoare, ValoareTVA, cotaTVA) VALUES
  (1, 1, 1, 'Router', 'buc', 1, 100, 100, 19, 19), (2, 1, 2, 'Cablu', 'm', 2, 10, 20, 3.8, 19),
  (3, 2, 1, 'Switch', 'buc', 1, 50, 50, 9.5, 19);
INSERT INTO Comenzi (id, data, id_cump, moneda) VALUES
  (1, '2024-03-06 00:00:00', 1, 'RON'), (2, '2024-03-07 00:00:00', 2, 'RON');
INSERT INTO ServiciiComandate (id, id_fact, NC, Denumire, Cantitate, PretUnitar, Valoare, ValoareTVA, cotaTVA) VALUES
  (1, 1, 1, 'Pizza', 2, 30, 60, 5.4, 9), (2, 2, 1, 'Supa', 1, 15, 15, 1.35, 9);
INSERT INTO Categorii (id, Categorie) VALUES (1, 'Echipamente'), (2, 'Servicii');
INSERT INTO Sortimente (id, id_categorie, Categorie) VALUES (1, 1, 'Routere'), (2, 1, 'Cabluri'), (3, 2, 'Abonamente');
INSERT INTO ListaProduse (id, id_sort, DenPr, UM, Cantit, Pret, PretUTVA, cotaTVA, moneda) VALUES
  (1, 1, 'Router', 'buc', 1, 100, 119, 19, 'RON'),
  (2, 1, 'Router wifi', 'buc', 2, 150, 178.5, 19, 'RON'),
  (5, 1, 'Abonament instalare', 'buc', 1, 20, 23.8, 19, 'RON'),
  (3, 2, 'Cablu', 'm', 1, 10, 11.9, 19, 'RON'),
  (4, 3, 'Abonament internet', 'luna', 1, 100, 119, 19, 'RON');
)";

// Two stock layers of code SW1 sit in warehouse 1, 5 at 80 and 3 at 90, while warehouse 2 holds
// none. keyin 10 and 11 and idnir 1 and 2 name the rows of kStockReceipts, whose running StocCant
// goes 5 then 8 and StocValoric 400 then 400 + 270 = 670. Suite loads only kStock, so a test that
// needs the receipts has to run kStockReceipts itself.
inline const char* kStock = R"(
INSERT INTO CPS (cod, Denumire) VALUES (1, 'Magazie centrala'), (2, 'Depozit gol');
INSERT INTO dep_Mat (CODM, Denumire, COD, UM, CODF, CAPSP, pret, pretiesire) VALUES (1, 'Switch', 'SW1', 'buc', 1, 1, 80, 100);
INSERT INTO StareActuala (id, id_produs_in, keyin, idnir, cod, cantit_in, pret, pretiesire) VALUES
  (1, 1, 10, 1, 'SW1', 5, 80, 100), (2, 1, 11, 2, 'SW1', 3, 90, 110);
)";

// The goods receipts and receipt movements of kStock's two layers, which a stock exit
// carries its running totals on.
inline const char* kStockReceipts = R"(
INSERT INTO NIR (id, nr, data, id_furn, id_magazie) VALUES
  (1, 1, '2024-01-10 00:00:00', 1, 1), (2, 2, '2024-02-10 00:00:00', 1, 1);
INSERT INTO TestProduse (id, id_Produs_in, ACT, NR_NBC, Data, id_nir, cod, Cantit_in, Cantit_out, Pret, PretTotal,
                         tva, cotatva, PretUTVA, PretIesire, StocCant, StocValoric, StocValoricTVAi, Tvacumulat) VALUES
  (10, 1, 'NIR', 1, '2024-01-10 00:00:00', 1, 'SW1', 5, 0, 80, 400, 76, 19, 95.2, 100, 5, 400, 476, 76),
  (11, 1, 'NIR', 2, '2024-02-10 00:00:00', 2, 'SW1', 3, 0, 90, 270, 51.3, 19, 107.1, 110, 8, 670, 797.3, 127.3);
)";

// The suite folder with the three databases; the invoicing program's own data comes from `firm`.
// The folder's name starts with `rootName` when one is given.
class Suite {
public:
    // rc.db is added from a minimal schema script only when the suite folder lacks it, so an
    // existing file is kept. A null or empty firm loads nothing into the invoicing database,
    // because run skips empty scripts.
    explicit Suite(const char* firm = kFirm, const QString& rootName = {})
        : folder_(sys::TestSuiteFolder::SuiteDatabases(SUITE_SOURCE_DIR), rootName)
    {
        // The cash-book database is only opened; a stand-in serves until its schema exists.
        if (!QFileInfo::exists(folder_.path("Dum_Trel/db/rc.db")))
            folder_.addDatabase({{QStringLiteral(SUITE_SOURCE_DIR "/invoicing/tests/fixtures/rc_min.sql")},
                                 "Dum_Trel/db/rc.db"});
        run("Belmisk/db/produse.db", firm);
        run("Kestova/db/baza.db", kStock);
    }
    // This is the program folder handed to DataModuleCreate; the invoicing database lies under it
    // at db/produse.db.
    QString exeFolder() const { return folder_.path("Belmisk"); }
    QString path(const QString& relative) const { return folder_.path(relative); }

    // Runs statements straight on the invoicing database.
    void exec(const QString& sql) const { run("Belmisk/db/produse.db", sql); }

    // One value read straight from the invoicing database.
    QVariant scalar(const QString& sql) const
    {
        // Each call opens its own connection on the database file, separate from the data
        // module's, so a test reads what the file holds.
        db::Connection c;
        c.open(folder_.path("Belmisk/db/produse.db"));
        db::Command q(c, sql);
        return q.scalar();
    }
    // The where text is pasted into the SQL as it stands. The default 1=1 counts every row, and
    // count("ServCumparate", "id_fact = 1") gives 2 on kFirm.
    int count(const QString& table, const QString& where = QStringLiteral("1=1")) const
    {
        return scalar(QStringLiteral("select count(*) from %1 where %2").arg(table, where)).toInt();
    }

private:
    void run(const QString& db, const QString& script) const
    {
        if (script.isEmpty())
            return;
        db::Connection c;
        c.open(folder_.path(db));
        c.executeScript(script);
    }
    // Owns the test folder; every path given here is resolved inside it.
    sys::TestSuiteFolder folder_;
};

// The data module opened on the suite, with scripted dialogs, reaching the windows
// through `Port`.
template <class Port>
class DataModuleOn : public ::testing::Test {
protected:
    void SetUp() override { start(); }
    // The order matters: the suite must exist before DataModuleCreate reads its folder, and
    // setWindows has to come before the create call. A failing ASSERT here, reached from SetUp,
    // stops the test body from running.
    void start(const char* firm = kFirm)
    {
        suite = std::make_unique<Suite>(firm);
        dm = std::make_unique<Tdm>();
        dm->setWindows(&windows);
        // On failure, the joined dialog texts show what the module reported while opening.
        ASSERT_TRUE(dm->DataModuleCreate(suite->exeFolder())) << dialogs.texts().join('\n').toStdString();
    }
    void goToClient(const QString& name)
    {
        // A fatal failure here returns from this helper only, so the calling test goes on unless
        // it checks HasFatalFailure.
        ASSERT_TRUE(dm->adoClienti.locate("Cumparator", {name})) << name.toStdString();
    }

    // Declaration order sets destruction order: dm is destroyed first, before suite and before the
    // windows it points to, and dialogs is destroyed last.
    sys::TestDialogs dialogs;
    Port windows;
    std::unique_ptr<Suite> suite;
    std::unique_ptr<Tdm> dm;
};

// The data module with fake windows that remember every control it touches.
using DataModuleTest = DataModuleOn<FakeWindows>;

} // namespace invoicing::testing
