// The invoicing database as the schema script creates it.
#include "platform/db/command.h"
#include "platform/db/connection.h"
#include "platform/db/create_database.h"
#include "platform/db/db_error.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

namespace {

// SUITE_SOURCE_DIR is joined to the relative path as adjacent string literals, so the script is
// read from the source tree.
const QString kSchema = QStringLiteral(SUITE_SOURCE_DIR "/invoicing/schema/produse.sql");

struct Column {
    QString type;
    bool notNull;
    QString defaultValue;
};

std::map<QString, Column> ColumnsOf(db::Connection& c, const QString& table)
{
    std::map<QString, Column> out;
    db::Command q(c, QStringLiteral("SELECT name, type, \"notnull\", dflt_value FROM pragma_table_info(?)"));
    q.bind(0, table);
    while (q.step())
        out[q.column(0).toString()] = {q.column(1).toString(), q.column(2).toInt() != 0, q.column(3).toString()};
    return out;
}

// Each test gets a database made from the schema script in its own temporary directory, so no test
// sees another's rows.
class ProduseSchema : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = tmp.path() + "/db/produse.db";
        // ASSERT in SetUp ends the test before any query runs on a database that could not be
        // made.
        ASSERT_TRUE(db::CreateDatabaseIfMissing(kSchema, path));
        cnc.open(path);
    }
    // Declared before cnc, so members are destroyed in reverse order and the connection closes
    // before the directory and its file are removed.
    QTemporaryDir tmp;
    QString path;
    db::Connection cnc{"cnc"};
};

} // namespace

TEST_F(ProduseSchema, EveryTableHasItsColumns)
{
    // Table, then every column the programs and the report templates read by name.
    const std::vector<std::pair<QString, QString>> tables = {
        {"Setari", "ID cotaTVA NumeFirma Delegat SerieBI NrBul Sectia Mijl Nr Adresa RegCom CUI Banca Cont Tel Fax Mobil "
                   "Program CursEuro CursDolar PlatitorTVA Operator CNP ValutaFact NrdeFactura Nrdechitanta SeriaFact "
                   "SeriaChit FormatNF FormatNC Email AdrsPctLucru CapitalSoc www TipIncChit Judet Banca2 Cont2 "
                   "CONT_(EUR) TREZORERIE CONT_TREZORERIE Camp7 TipStoc Aplatitpanape ContractNou Factproforma"},
        {"Clienti", "id Cumparator RegCom CUI Sediul Judet Cont Banca DataIn email Zona Telefon Mobil Contact Comentariu "
                    "Sold Ultimaplata Aplatitpanape Stare TipAbon Diverse check Activ Delegat SerieBuletin NrBuletin "
                    "Sectia CNPDelegat IP ClasaFactura UltimaIncasare UltimaFactura MAC Echipament Intelegeri Suspendari "
                    "FormaProprietate AdresaCorespondenta AdresaEchipament Ziluna Ultimaluna AnulUltimeiLuni "
                    "SerieBuletinC NrBuletinC SectiaC Dataelib ProgramFacturare LuniGratuite"},
        {"Facturi", "id nf data id_cump contract NumeDelegat SeriaBuletin NrBuletin Sectia DelegatCNP Transport Nr "
                    "DataExped TipFact cotaTVA Termenplata Valoare ValoareTVA Total bifat Comentariu SeriaF Operator CNP "
                    "Achitata Cumparator RegCom_Cumparator CUI_Cumparator SediulCumparator judetulCumparator "
                    "ContulCumparator BancaCumparator moneda Curs ModPlata NRAVIZ Achitat Luna id_magazie TVATEXT "
                    "DataComenzii ValoareEuro ValoareTVAEuro TotalEuro ValoareUSA ValoareTVAUSA TotalUsa NrChit "
                    "Reprezentand AmprimitDeLa Adresa Sumaliteral Datachitantei Suma"},
        {"ServCumparate", "id id_fact NC Denumire UM Cantitate PretUnitar Valoare ValoareTVA cotaTVA categorie Serie codm "
                          "id_magazie id_actin id_produs_lista pretin PretUEuro PretUUSA ValoareEuro ValoareUSA TvaEuro "
                          "TvaUSA Total ValidarePrint"},
        {"Incasari", "id id_act ModPlata NrChit Seria Datachitantei AmPrimitDeLa Adresa Suma Sumaliteral Reprezentand "
                     "Comentariu Cam8 Furnizor RegComFurn CUIFurn JudetulFurn TelF CapSocF ContF BancaF Trezorerie "
                     "ContTrezorerie ContEuro SediulFurn email bifat Camp10 Camp7 Cam9 moneda"},
        {"Proforme", "id nf data id_cump DataExped Nr bifat contract Achitat ModPlata Datachitantei TipFact Termenplata "
                     "Valoare ValoareTVA Total Operator CNP Delegat CI CINR Auto Sectia moneda"},
        {"ProdusePeProforma", "id id_fact NC Denumire UM Cantitate PretUnitar Valoare ValoareTVA cotaTVA categorie Serie "
                              "id_magazie codm id_actin id_produs_lista pretin PretUEuro PretUUSA ValoareEuro "
                              "ValoareUSA TvaEuro TvaUSA Total ValidarePrint"},
        {"Comenzi", "id data DataExped id_cump nf bifat Achitata Achitat Valoare ValoareTVA Total contract TipFact "
                    "cotaTVA Comentariu Operator CNP id_Magazie TVATEXT NRAVIZ NumeDelegat SeriaBuletin NrBuletin Sectia "
                    "DelegatCNP Transport Nr ModPlata Cumparator RegCom_Cumparator CUI_Cumparator SediulCumparator "
                    "judetulCumparator ContulCumparator BancaCumparator Termenplata SeriaF capitalsoc moneda"},
        {"ServiciiComandate", "id id_fact NC Denumire UM Cantitate PretUnitar Valoare ValoareTVA cotaTVA categorie Serie "
                              "id_magazie codm id_actin pretin PretUEuro PretUUSA ValoareEuro ValoareUSA TvaEuro "
                              "TvaUSA Total ValidarePrint Cumparator"},
        {"Contracte", "id nc data id_cump Nr bifat ModPlata TipFact Termenplata Total Comentariu Operator moneda "
                      "ValoareEuro ValoareTVAEuro TotalEuro ValoareUSA ValoareTVAUSA TotalUsa DataStart DataStop "
                      "1luna 2luni 3luni 4luni 1 2 3 4"},
        {"ServiciipeContract", "ID id_contract id_client Servicii UM Cantitate PretUnitarLei ValoareLei TVALei CotaTVA "
                               "moneda Valid PretUEuro PretUUSA ValoareEuro ValoareUSA TvaEuro TvaUSA"},
        {"LuniGratuite", "id id_contract luna an Acordata"},
        {"Garantii", "id NrGarantie Data id_Client id_factura"},
        {"ProdusePeGarantie", "id id_garantie DenProdus Cod Garantie"},
        {"Categorii", "id Categorie"},
        {"Sortimente", "id id_categorie Categorie"},
        {"ListaProduse", "id id_sort DenPr Serie UM Cantit Pret PretUTVA ValoareLei TVA TotalLei cotaTVA moneda PretUUSA "
                         "ValoareUSA TvaUSa TotalUSA PretUEuro ValoareEuro TvaEuro TotalEuro PretUTVAEuro PretUTVAUSA "
                         "Furnizor Data_start Data_stop NrAct PretIn GarantieOUT"},
        {"Angajati", "id Nume Prenume CNP SerieCI NrCI Sectia Bifa Telefon Email Adresa DataNasterii DataAngajarii Parola"},
        {"Delegati", "id Nume Prenume CNP SerieCI NrCI Sectia Bifa Telefon Email Adresa DataNasterii DataAngajarii"},
        {"InterventiiService", "id id_cump Data Defectiune Reclamant Rezolvata Datainterventiei Echipa DateRezolvare"},
        {"Avize", "id"},
        {"ProdusePeAvize", "id id_fact"},
    };
    // Each table is read once and every listed name looked up; EXPECT keeps going so one run
    // reports every missing column.
    for (const auto& [table, names] : tables) {
        const auto columns = ColumnsOf(cnc, table);
        // ASSERT: without the table there is nothing to check its names against.
        ASSERT_FALSE(columns.empty()) << "missing table " << table.toStdString();
        // Names are split at blanks, so the one name that contains a blank is written with an
        // underscore in the list and restored below.
        for (QString name : names.split(' ', Qt::SkipEmptyParts)) {
            name.replace("CONT_(EUR)", "CONT (EUR)"); // the one column name with a blank
            EXPECT_TRUE(columns.count(name)) << table.toStdString() << "." << name.toStdString();
        }
    }
}

TEST_F(ProduseSchema, ColumnsFollowTheStorageConventions)
{
    struct Case {
        const char* table;
        const char* column;
        const char* type;
        bool notNull;
        const char* defaultValue;
    };
    const Case cases[] = {
        {"Facturi", "id", "INTEGER", false, ""},
        {"Facturi", "Total", "CURRENCY", false, ""},
        {"Facturi", "data", "DATETIME TEXT", false, ""}, // Date/Time: known as a date, stored as text
        {"Facturi", "Datachitantei", "DATETIME TEXT", false, ""},
        {"Facturi", "DataComenzii", "DATETIME TEXT", false, ""},
        {"Incasari", "Camp7", "DATETIME TEXT", false, ""},
        {"Contracte", "1luna", "DATETIME TEXT", false, ""},
        {"Contracte", "Comentariu", "TEXT", false, ""}, // Memo
        {"Facturi", "Achitata", "INTEGER", true, "0"},
        {"Facturi", "bifat", "TINYINT", false, "0"}, // Byte
        {"Proforme", "bifat", "TINYINT", false, "0"},
        {"Comenzi", "bifat", "TINYINT", false, "0"},
        {"Setari", "cotaTVA", "TINYINT", false, ""},
        {"Sortimente", "id_categorie", "SMALLINT", false, ""}, // 16-bit Integer
        {"ServCumparate", "Cantitate", "REAL", false, ""},
        {"ServCumparate", "cotaTVA", "CURRENCY", false, ""},
        {"ServCumparate", "id_magazie", "REAL", false, ""},
        {"ProdusePeProforma", "codm", "REAL", false, ""},
        {"ServiciiComandate", "codm", "INTEGER", false, ""},
        {"Clienti", "check", "INTEGER", true, "0"},
        {"Clienti", "Sold", "CURRENCY", false, ""},
        {"Clienti", "Intelegeri", "TEXT", false, ""},
        {"Setari", "Factproforma", "INTEGER", true, "0"},
        {"LuniGratuite", "Acordata", "INTEGER", true, "0"},
        {"Contracte", "1", "INTEGER", true, "0"},
        {"Facturi", "Denumire", "", false, ""}, // absent: lines live in ServCumparate
    };
    for (const Case& c : cases) {
        const auto columns = ColumnsOf(cnc, c.table);
        const auto it = columns.find(c.column);
        const std::string where = std::string(c.table) + "." + c.column;
        // An empty type checks only that the column is absent.
        if (!*c.type) {
            EXPECT_EQ(it, columns.end()) << where;
            continue;
        }
        // ASSERT, because the checks below dereference the iterator.
        ASSERT_NE(it, columns.end()) << where;
        EXPECT_EQ(it->second.type, c.type) << where;
        EXPECT_EQ(it->second.notNull, c.notNull) << where;
        // The default is compared as the text of its expression, so a default of zero reads as
        // "0".
        EXPECT_EQ(it->second.defaultValue, c.defaultValue) << where;
    }
    // Keys are AutoNumbers that are never reused after a delete.
    db::Command q(cnc, "SELECT count(*) FROM sqlite_master WHERE type='table' AND sql LIKE '%AUTOINCREMENT%'");
    // 22 is the number of tables in EveryTableHasItsColumns; LIKE finds the keyword anywhere in a
    // table's CREATE statement, and the statement of SQLite's own sqlite_sequence table lacks it.
    EXPECT_EQ(q.scalar().toInt(), 22);
}

// Dates are stored as the text "YYYY-MM-DD HH:MM:SS", which other programs and stored
// files read: their declared type keeps text affinity, so a value written is kept as is.
TEST_F(ProduseSchema, DateColumnsKeepTheTextTheyAreGiven)
{
    // '2024' looks like a number: a declared type containing TEXT gives the column text affinity,
    // while DATETIME alone would give numeric affinity and store the integer 2024.
    cnc.executeScript("INSERT INTO Incasari (id, Datachitantei, Camp7) VALUES (1, '2024-03-05 10:20:30', '2024')");
    db::Command q(cnc, "SELECT typeof(Datachitantei) || ' ' || Datachitantei || ' ' || typeof(Camp7) FROM Incasari");
    EXPECT_EQ(q.scalar().toString(), "text 2024-03-05 10:20:30 text");
}

TEST_F(ProduseSchema, StartsWithTheSingleSettingsRowAndIndexedLinks)
{
    // min() over a one-row table returns that row's values; count(*) = 1 proves the row is the
    // only one.
    db::Command settings(cnc, "SELECT count(*), min(ID), min(NrdeFactura), min(Nrdechitanta), min(FormatNF) FROM Setari");
    ASSERT_TRUE(settings.step());
    EXPECT_EQ(settings.column(0).toInt(), 1);
    EXPECT_EQ(settings.column(1).toInt(), 1);
    // The invoice and receipt counters both start at 1.
    EXPECT_EQ(settings.column(2).toInt(), 1);
    EXPECT_EQ(settings.column(3).toInt(), 1);
    EXPECT_FALSE(settings.column(4).toString().isEmpty());

    // Each child table with the column that holds its parent row's id.
    const std::vector<std::pair<const char*, const char*>> links = {
        {"Facturi", "id_cump"},          {"Proforme", "id_cump"},           {"Comenzi", "id_cump"},
        {"Contracte", "id_cump"},        {"InterventiiService", "id_cump"}, {"ServCumparate", "id_fact"},
        {"ProdusePeProforma", "id_fact"}, {"ServiciiComandate", "id_fact"}, {"Incasari", "id_act"},
        {"ServiciipeContract", "id_contract"}, {"LuniGratuite", "id_contract"}, {"Garantii", "id_Client"},
        {"ProdusePeGarantie", "id_garantie"}, {"Sortimente", "id_categorie"}, {"ListaProduse", "id_sort"},
    };
    for (const auto& [table, column] : links) {
        // Counts the table's indexes whose first column (seqno 0) is the link column; an index
        // holding it in a later position is not counted.
        db::Command q(cnc, "SELECT count(*) FROM pragma_index_list(:t) l "
                           "JOIN pragma_index_info(l.name) i WHERE i.name = :c AND i.seqno = 0");
        // bind returns the command, so both named parameters are set in one statement.
        q.bind("t", QString(table)).bind("c", QString(column));
        // An invoice's lines also lead the index of their numbers (an invoice's first line).
        const int expected = QLatin1String(table) == QLatin1String("ServCumparate") ? 2 : 1;
        EXPECT_EQ(q.scalar().toInt(), expected) << table << "." << column;
    }

    // No declared relationships: a child row may point nowhere and deleting a parent leaves it.
    db::Command none(cnc, "SELECT count(*) FROM sqlite_master m JOIN pragma_foreign_key_list(m.name) WHERE m.type='table'");
    EXPECT_EQ(none.scalar().toInt(), 0);
}
