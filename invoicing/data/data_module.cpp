// The data module's datasets, their statements and field settings, and its start-up.
#include "invoicing/data/data_module.h"

#include "common/suite_paths.h"
#include "platform/db/db_error.h"
#include "platform/db/startup.h"
#include "platform/db/transaction.h"
#include "platform/system/dialogs.h"

#include <map>

namespace invoicing {

// Global pointer to the data module; it starts as null until something assigns it.
Tdm* dm = nullptr;

// Midnight at the start of day; paired with PeriodEnd it bounds a "between" over whole days.
QDateTime PeriodStart(const QDate& day)
{
    return QDateTime(day, QTime(0, 0, 0));
}

// Last second of day: a query from 3 May to 5 May runs from 3 May 00:00:00 to 5 May 23:59:59.
QDateTime PeriodEnd(const QDate& day)
{
    // Stored dates carry whole seconds, so the last second covers the whole day.
    return QDateTime(day, QTime(23, 59, 59));
}

namespace {

// Sets a dataset's SQL from a UTF-8 literal.
void Sql(db::DataSet& ds, const char* sql)
{
    ds.setSql(QString::fromUtf8(sql));
}

// Date/Time columns are stored as text, which memos share: each dataset is told which
// of its columns hold dates, so that they read as dates even before a row holds one.
const std::map<QString, QStringList>& DateColumns()
{
    // Built once on first use and keyed by table name. MarkDates looks tables up here, so every
    // table it is given must have an entry.
    static const std::map<QString, QStringList> columns = {
        {QStringLiteral("Clienti"),
         {QStringLiteral("DataIn"), QStringLiteral("Aplatitpanape"), QStringLiteral("UltimaIncasare"),
          QStringLiteral("UltimaFactura"), QStringLiteral("Dataelib")}},
        {QStringLiteral("Facturi"),
         {QStringLiteral("data"), QStringLiteral("DataExped"), QStringLiteral("DataComenzii"),
          QStringLiteral("Datachitantei")}},
        {QStringLiteral("Incasari"), {QStringLiteral("Datachitantei"), QStringLiteral("Camp7")}},
        {QStringLiteral("Proforme"),
         {QStringLiteral("data"), QStringLiteral("DataExped"), QStringLiteral("Datachitantei")}},
        {QStringLiteral("Comenzi"), {QStringLiteral("data"), QStringLiteral("DataExped")}},
        {QStringLiteral("Contracte"),
         {QStringLiteral("data"), QStringLiteral("DataStart"), QStringLiteral("DataStop"), QStringLiteral("1luna"),
          QStringLiteral("2luni"), QStringLiteral("3luni"), QStringLiteral("4luni")}},
        {QStringLiteral("Garantii"), {QStringLiteral("Data")}},
        {QStringLiteral("ListaProduse"), {QStringLiteral("Data_start"), QStringLiteral("Data_stop")}},
        {QStringLiteral("Angajati"), {QStringLiteral("DataNasterii"), QStringLiteral("DataAngajarii")}},
        {QStringLiteral("Delegati"), {QStringLiteral("DataNasterii"), QStringLiteral("DataAngajarii")}},
        {QStringLiteral("InterventiiService"), {QStringLiteral("Data"), QStringLiteral("Datainterventiei")}},
    };
    return columns;
}

// Gives every date column of each named table the DateTime type in the dataset's field defaults.
// An unknown table name makes map::at throw std::out_of_range.
void MarkDates(db::DataSet& ds, std::initializer_list<const char*> tables)
{
    for (const char* table : tables)
        for (const QString& column : DateColumns().at(QString::fromUtf8(table)))
            ds.fieldDefaults(column).setDataType(db::FieldType::DateTime);
}

} // namespace

// Datasets are declared and given their SQL before events are bound, so the events attach to fully
// set-up datasets.
Tdm::Tdm()
{
    declareDataSets();
    bindEvents();
}

// All registered datasets are closed first; only then is the planner's statistics refresh run on
// cnc.
Tdm::~Tdm()
{
    registry.closeAll();
    // Years of invoices change what the best way to read a list is: the statistics
    // follow the data at each close (a few milliseconds).
    cnc.refreshPlannerStatistics();
}

// A null port falls back to noWindows_, so windows_ is never null.
void Tdm::setWindows(WindowsPort* windows)
{
    windows_ = windows ? windows : &noWindows_;
}

// Registers every dataset with its name and connection, sets the SQL or table of each, marks their
// date columns and sets field display rules.
void Tdm::declareDataSets()
{
    // One registry row: the dataset, its name and the connection it reads through.
    struct Entry {
        db::DataSet* ds;
        const char* name;
        db::Connection* connection;
    };
    // Most datasets read the invoicing database through cnc. adocmdd and the stock datasets
    // (adoSort through adoNIRSTORNO) use cncst.
    const Entry entries[] = {
        {&ADOcmd, "ADOcmd", &cnc},
        {&adocmdd, "adocmdd", &cncst},
        {&clonaFact, "clonaFact", &cnc},
        {&clonaPRCUMP, "clonaPRCUMP", &cnc},
        {&clonaDestFact, "clonaDestFact", &cnc},
        {&clonaDestPrCump, "clonaDestPrCump", &cnc},
        {&adoSetari, "adoSetari", &cnc},
        {&adoClienti, "adoClienti", &cnc},
        {&adoNrFAct, "adoNrFAct", &cnc},
        {&adoPrCump, "adoPrCump", &cnc},
        {&adoIncasari, "adoIncasari", &cnc},
        {&adoNrProf, "adoNrProf", &cnc},
        {&adoPrProforma, "adoPrProforma", &cnc},
        {&adoComenzi, "adoComenzi", &cnc},
        {&adoPrComandate, "adoPrComandate", &cnc},
        {&adoClientContracte, "adoClientContracte", &cnc},
        {&adoContract, "adoContract", &cnc},
        {&adoLuniGratuite, "adoLuniGratuite", &cnc},
        {&Garantii, "Garantii", &cnc},
        {&ProdusepeGarantii, "ProdusepeGarantii", &cnc},
        {&adoService, "adoService", &cnc},
        {&adoCategorii, "adoCategorii", &cnc},
        {&adoSortim, "adoSortim", &cnc},
        {&adoProdSort, "adoProdSort", &cnc},
        {&adoPr, "adoPr", &cnc},
        {&Angajati, "Angajati", &cnc},
        {&Delegati, "Delegati", &cnc},
        {&adoToateFacturile, "adoToateFacturile", &cnc},
        {&adoToateIncasarile, "adoToateIncasarile", &cnc},
        {&Proforme, "Proforme", &cnc},
        {&statistica, "statistica", &cnc},
        {&adoTotalServicii, "adoTotalServicii", &cnc},
        {&adoTotalIncasari, "adoTotalIncasari", &cnc},
        {&adoTotalF, "adoTotalF", &cnc},
        {&soldClient, "soldClient", &cnc},
        {&adoraportcl, "adoraportcl", &cnc},
        {&adototalzi, "adototalzi", &cnc},
        {&adoTotalFacturi, "adoTotalFacturi", &cnc},
        {&adoNrFactSBL, "adoNrFactSBL", &cnc},
        {&adoRaportareBucatatarie, "adoRaportareBucatatarie", &cnc},
        {&adoRapBucTotal, "adoRapBucTotal", &cnc},
        {&adoZiLuna, "adoZiLuna", &cnc},
        {&adoContracteExpira, "adoContracteExpira", &cnc},
        {&adoToateService, "adoToateService", &cnc},
        {&adoCeLuniGratuite, "adoCeLuniGratuite", &cnc},
        {&adoSort, "adoSort", &cncst},
        {&adoMat, "adoMat", &cncst},
        {&adoProd, "adoProd", &cncst},
        {&adoStorno, "adoStorno", &cncst},
        {&adoNIR, "adoNIR", &cncst},
        {&adoKeyNIR, "adoKeyNIR", &cncst},
        {&adoNIRSTORNO, "adoNIRSTORNO", &cncst},
    };
    // Each dataset is registered under its name on its connection; closeAll in the destructor
    // works through this registry.
    for (const Entry& e : entries)
        registry.declare(*e.ds, e.name, *e.connection);

    // The invoicing database.
    adoSetari.setTableName(QStringLiteral("Setari"));
    // Clients sorted by name with the ROCASE collation.
    Sql(adoClienti, "select * from Clienti order by Cumparator COLLATE ROCASE");
    // The per-client and per-document lists filter on a named parameter holding the parent's id,
    // :pic for the client's invoices and :pnf for an invoice's lines.
    Sql(adoNrFAct, "Select * from Facturi Where id_cump = :pic Order by data DESC");
    Sql(adoPrCump, "select * from ServCumparate Where id_fact = :pnf Order by NC");
    Sql(adoIncasari, "Select * from Incasari Where id_act = :idf");
    Sql(adoNrProf, "Select * from Proforme Where id_cump = :pic Order By data Desc");
    Sql(adoPrProforma, "select * from ProdusePeProforma Where id_fact = :pif");
    Sql(adoComenzi, "select * from Comenzi Where id_cump = :idc Order by id desc");
    Sql(adoPrComandate, "select * from ServiciiComandate Where id_fact = :idc Order by id");
    // A client's contracts newest first. After inserting, CreateContract finds the new contract by
    // id because its position depends on its date.
    Sql(adoClientContracte, "select * from Contracte where id_cump = :idc order by data desc");
    Sql(adoContract, "select * from ServiciipeContract where id_contract = :id_c");
    Sql(adoLuniGratuite, "select * from LuniGratuite where id_contract = :idc");
    Garantii.setTableName(QStringLiteral("Garantii"));
    // Warranties follow the current client: their id_Client matches adoClienti's id. Their
    // products follow the current warranty the same way.
    Garantii.setMaster(&adoClienti, QStringLiteral("id"), QStringLiteral("id_Client"));
    ProdusepeGarantii.setTableName(QStringLiteral("ProdusePeGarantie"));
    ProdusepeGarantii.setMaster(&Garantii, QStringLiteral("id"), QStringLiteral("id_garantie"));
    Sql(adoService, "select * from InterventiiService where id_cump = :idc order by Data desc");
    Sql(adoCategorii, "select id, Categorie from Categorii");
    // Groups filtered by category id and products by group id, the chain the services dialog's
    // three grids show.
    Sql(adoSortim, "select * from Sortimente where id_categorie = :idc");
    Sql(adoProdSort, "Select * from ListaProduse Where id_sort = :psrt");
    Sql(adoPr, "select * from ListaProduse");
    Angajati.setTableName(QStringLiteral("Angajati"));
    Delegati.setTableName(QStringLiteral("Delegati"));
    // All numbered invoices with the client's CUI and name, newest first.
    Sql(adoToateFacturile,
        "Select F.*, C.CUI AS CUI, C.Cumparator AS \"C.Cumparator\" from Facturi F "
        "Inner Join Clienti C On C.id = F.id_cump Where F.nf <> 0 order by F.data desc");
    // Edits through this joined list are written to Facturi, keyed by id.
    adoToateFacturile.setUpdateTable(QStringLiteral("Facturi"), QStringLiteral("id"));
    Sql(adoToateIncasarile, "Select * from Incasari order by id desc");
    Proforme.setTableName(QStringLiteral("Proforme"));
    // Total quantity per service name over the period's invoices with nf above zero, alphabetical
    // by name.
    Sql(statistica,
        "select Denumire, sum(Cantitate) AS Total from ServCumparate "
        "where id_fact in (Select id from Facturi where data between :pd1 and :pd2 and nf > 0) "
        "Group by Denumire Order by Denumire");
    // Per service: the lines' own values (an invoice's total would count once per line).
    // The money sums are cast to REAL: a sum typed from a whole first value would
    // otherwise show every later one rounded to lei.
    Sql(adoTotalServicii,
        "select Sum(S.Cantitate) AS Cant, S.Denumire, "
        "CAST(Sum(IFNULL(S.Valoare, 0) + IFNULL(S.ValoareTVA, 0)) AS REAL) AS Total, S.categorie "
        "from ServCumparate S Inner Join Facturi F On F.id = S.id_fact "
        "where F.data between :p1 and :p2 and F.nf <> 0 "
        "Group By S.Denumire, S.categorie Order by S.categorie");
    // Per category and client: each receipt once, under the category of its invoice's
    // first line (joining the lines would count a receipt once per line); invoices
    // without lines are left out. Each collected invoice's first line is one search of
    // idx_ServCumparate_nc (the invoice's lines in number order, the key last), not a
    // sort of the period's lines. "+F.id" holds the plan on files without statistics:
    // the period's invoices through their date index (the planner would otherwise read
    // every invoice to get their ids in order).
    Sql(adoTotalIncasari,
        "WITH Incasate AS (SELECT DISTINCT +F.id AS id FROM Facturi F Inner Join Incasari I On I.id_act = F.id "
        "Where F.data between :pd1 and :pd2 And F.nf <> 0), "
        "Primele AS (SELECT Incasate.id AS id_fact, (SELECT S.id FROM ServCumparate S WHERE S.id_fact = Incasate.id "
        "ORDER BY S.NC, S.id LIMIT 1) AS prima FROM Incasate) "
        "SELECT CAST(Sum(I.Suma) AS REAL) AS Suma, S.categorie AS categorie, F.Cumparator "
        "FROM Primele P Inner Join ServCumparate S On S.id = P.prima "
        "Inner Join Facturi F On F.id = P.id_fact "
        "Inner Join Incasari I On I.id_act = F.id "
        "Group by S.categorie, F.Cumparator");
    // Tax, net and payable totals of one invoice, counted only when it belongs to the given
    // client, has bifat 0 and a non-zero nf.
    Sql(adoTotalF,
        "Select Sum(S.ValoareTVA) As TotTVA, Sum(S.Valoare) As TotValoare, "
        "Sum(S.ValoareTVA + S.Valoare) As TotPlata "
        "from ServCumparate S Inner Join (Facturi F Inner Join Clienti C On F.id_cump = C.id) On S.id_fact = F.id "
        "Where C.id = :pc and F.bifat = 0 and F.nf <> 0 and F.id = :pid");
    // An empty bifat is an invoice in force, as the paid sum of the balance counts it.
    Sql(soldClient,
        "Select Sum(Total) AS Total from Facturi Where id_cump = :pc and (bifat = 0 or bifat is null) and nf >= 0");
    // Unpaid invoices of one client with non-zero nf and bifat 0; the client id is a positional
    // parameter.
    Sql(adoraportcl,
        "SELECT Cumparator, id, nf, data, Valoare, ValoareTVA, Total FROM Facturi "
        "Where Achitata = 0 and id_cump = ? and nf <> 0 and bifat = 0");
    // The period's invoices with bifat 0 or empty and a non-zero nf, in invoice-number order.
    Sql(adototalzi,
        "Select nf, data, Valoare, ValoareTVA, Total, moneda from Facturi "
        "Where data between :pd1 and :pd2 and (bifat = 0 or bifat is null) and nf <> 0 Order by nf");
    // Invoices from months l1 through l2 of one year in one currency, with the client's name and
    // CUI, oldest first.
    Sql(adoTotalFacturi,
        "Select F.nf, F.data, F.Valoare, F.ValoareTVA, F.Total, C.Cumparator, C.CUI "
        "from Facturi F Inner Join Clienti C On C.id = F.id_cump "
        "Where month(F.data) between :l1 and :l2 and year(F.data) = :pyear "
        "and (F.bifat = 0 or F.bifat is null) and F.moneda = :pm Order By F.data");
    // Invoices numbered 0 on one given day, with their lines and client, newest first.
    Sql(adoNrFactSBL,
        "Select *, ServCumparate.Cantitate, ServCumparate.Denumire, ServCumparate.PretUnitar, ServCumparate.UM, "
        "ServCumparate.Total, ServCumparate.Valoare, ServCumparate.ValoareTVA "
        "from Facturi, ServCumparate, Clienti "
        "Where day(Facturi.data) = :pin and month(Facturi.data) = :pm and year(Facturi.data) = :py "
        "and Facturi.nf = 0 and ServCumparate.id_fact = Facturi.id and Clienti.id = Facturi.id_cump "
        "Order by Facturi.data DESC");
    // As with the all-invoices list, edits go to Facturi by id.
    adoNrFactSBL.setUpdateTable(QStringLiteral("Facturi"), QStringLiteral("id"));
    // Orders of the period with each ordered service, sorted by client, order, line client, code
    // and name.
    Sql(adoRaportareBucatatarie,
        "SELECT Comenzi.id, Comenzi.Cumparator, Comenzi.id_cump, Comenzi.SediulCumparator, Comenzi.data, "
        "Comenzi.Total, Comenzi.Valoare, Comenzi.ValoareTVA, ServiciiComandate.Cantitate, "
        "ServiciiComandate.Denumire, ServiciiComandate.Serie, ServiciiComandate.Valoare, "
        "ServiciiComandate.ValoareTVA, ServiciiComandate.PretUnitar, Comenzi.Comentariu, "
        "ServiciiComandate.Cumparator as ComClient "
        "FROM Comenzi INNER JOIN ServiciiComandate ON Comenzi.id = ServiciiComandate.id_fact "
        "Where Comenzi.data between :pd1 and :pd2 "
        "Order by Comenzi.Cumparator, Comenzi.id, ServiciiComandate.Cumparator, ServiciiComandate.Serie, "
        "ServiciiComandate.Denumire, Comenzi.Comentariu");
    // Total ordered quantity per code and name over the period.
    Sql(adoRapBucTotal,
        "SELECT sum(ServiciiComandate.Cantitate) AS Cantitate, ServiciiComandate.Denumire, ServiciiComandate.Serie "
        "FROM Comenzi INNER JOIN ServiciiComandate ON Comenzi.id = ServiciiComandate.id_fact "
        "Where Comenzi.data between :pd1 and :pd2 "
        "Group by ServiciiComandate.Serie, ServiciiComandate.Denumire "
        "Order by ServiciiComandate.Serie, ServiciiComandate.Denumire");
    // Clients whose Ziluna equals :zl.
    Sql(adoZiLuna,
        "select Cumparator, AdresaCorespondenta, Sediul, Ziluna, Diverse from Clienti "
        "Where Ziluna = :zl and Ziluna is not null");
    // Contracts whose DataStop falls in the given month and year, with their client's addresses.
    Sql(adoContracteExpira,
        "select Cumparator, AdresaCorespondenta, Sediul, DataStop, Clienti.id, Diverse from Contracte "
        "Inner Join Clienti On Clienti.id = Contracte.id_cump "
        "Where month(DataStop) = :pm and year(DataStop) = :py and DataStop is not null");
    // Unresolved service interventions of one month with the client's contact and equipment
    // details, newest first.
    Sql(adoToateService,
        "select ISS.*, C.AdresaEchipament, C.Cumparator, C.Sediul, C.Telefon, C.Mobil, C.Zona "
        "from InterventiiService ISS Inner Join Clienti C On C.id = ISS.id_cump "
        "where month(ISS.Data) = :pm and year(ISS.Data) = :py and (Rezolvata is null or Rezolvata = 0) "
        "order by ISS.Data desc");
    Sql(adoCeLuniGratuite, "select * from LuniGratuite");
    // The first free month, by id, not yet granted on any of the client's contracts.
    ADODataSet5.setSql(QStringLiteral(
        "Select luna, an from LuniGratuite where (Acordata is null or Acordata = 0) and id_contract in "
        "(select id from Contracte where id_cump = :idc) order by id asc LIMIT 1"));
    // The client's first contract by id, with its number and start date.
    adoContracteTest.setSql(
        QStringLiteral("select Nr, DataStart from Contracte where id_cump = :idc order by id LIMIT 1"));

    // The stock database.
    Sql(adoSort, "select * from CPS");
    // Current stock per material of one :pc group, grouped so each stock row keeps its prices and
    // entry key.
    Sql(adoMat,
        "select dep_Mat.Denumire, sum(StareActuala.cantit_in) as Cantit_in, dep_Mat.Cod, "
        "StareActuala.id_produs_in, StareActuala.Pret, dep_Mat.UM, StareActuala.keyin, "
        "StareActuala.PretIesire, StareActuala.id "
        "from StareActuala Inner Join dep_Mat On StareActuala.id_produs_in = dep_Mat.CODM "
        "Where dep_Mat.capsp = :pc "
        "Group By dep_Mat.Denumire, StareActuala.Cod, dep_Mat.Cod, StareActuala.Pret, StareActuala.id_produs_in, "
        "dep_Mat.UM, StareActuala.keyin, StareActuala.PretIesire, StareActuala.id");
    Sql(adoProd, "select Denumire, CODM, Cod, UM from dep_Mat where capsp = :pc");

    // Every dataset that reads Facturi rows gets their date columns typed, including the two
    // invoice clones.
    for (db::DataSet* ds : {&adoNrFAct, &adoToateFacturile, &adototalzi, &adoTotalFacturi, &adoraportcl, &clonaFact,
                            &clonaDestFact})
        MarkDates(*ds, {"Facturi"});
    // This list joins Clienti as well, so both tables' date columns are marked.
    MarkDates(adoNrFactSBL, {"Facturi", "Clienti"});
    MarkDates(adoClienti, {"Clienti"});
    MarkDates(adoIncasari, {"Incasari"});
    MarkDates(adoToateIncasarile, {"Incasari"});
    MarkDates(adoNrProf, {"Proforme"});
    MarkDates(Proforme, {"Proforme"});
    MarkDates(adoComenzi, {"Comenzi"});
    MarkDates(adoRaportareBucatatarie, {"Comenzi"});
    MarkDates(adoClientContracte, {"Contracte"});
    MarkDates(adoContracteExpira, {"Contracte"});
    MarkDates(Garantii, {"Garantii"});
    MarkDates(adoProdSort, {"ListaProduse"});
    MarkDates(adoPr, {"ListaProduse"});
    MarkDates(Angajati, {"Angajati"});
    MarkDates(Delegati, {"Delegati"});
    MarkDates(adoService, {"InterventiiService"});
    MarkDates(adoToateService, {"InterventiiService"});

    // Field display settings, kept across reopens.
    adoSetari.fieldDefaults(QStringLiteral("cotaTVA")).displayFormat = QStringLiteral("00");
    adoSetari.fieldDefaults(QStringLiteral("cotaTVA")).displayLabel = QStringLiteral("Cota TVA"); // names it in messages
    // Invoice numbers show zero-padded to seven digits: 42 shows as 0000042.
    adoSetari.fieldDefaults(QStringLiteral("NrdeFactura")).displayFormat = QStringLiteral("0000000");
    for (db::DataSet* ds : {&adoNrFAct, &adoNrProf, &Proforme})
        ds->fieldDefaults(QStringLiteral("data")).displayFormat = QStringLiteral("dd.mm.yyyy");
    Garantii.fieldDefaults(QStringLiteral("Data")).displayFormat = QStringLiteral("dd.mm.yyyy");
    adoClienti.fieldDefaults(QStringLiteral("Aplatitpanape")).displayFormat = QStringLiteral("dd.mm.yyyy");
    // Balances show with two decimals and a " lei" suffix, e.g. 12.5 as 12.50 lei.
    adoClienti.fieldDefaults(QStringLiteral("Sold")).displayFormat = QStringLiteral("0.00 lei");
    for (const char* f : {"PretUnitar", "Valoare", "ValoareTVA"})
        adoPrComandate.fieldDefaults(QString::fromUtf8(f)).displayFormat = QStringLiteral("0.00");
    // A receipt's amount shows in cents, as in the receipts list, also while it is typed.
    db::Field& suma = adoIncasari.fieldDefaults(QStringLiteral("Suma"));
    suma.displayFormat = QStringLiteral("0.00");
    suma.editFormat = QStringLiteral("0.00");
    // bifat cannot be edited from the client's invoice list.
    adoNrFAct.fieldDefaults(QStringLiteral("bifat")).readOnly = true;
    db::Field& parola = Angajati.fieldDefaults(QStringLiteral("Parola"));
    parola.readOnly = true;
    parola.visible = false; // holds a password hash, never shown

    // Two string fields added to the client list that do not come from the Clienti table.
    adoClienti.addCalculatedField(QStringLiteral("UrmLunaGrat"), db::FieldType::String);
    adoClienti.addCalculatedField(QStringLiteral("NrCtrct"), db::FieldType::String);
}

// Opens the connections, then the datasets needed at start. Any failure shows an error and returns
// false.
bool Tdm::DataModuleCreate(const QString& exeFolder, ClientList clients)
{
    // The connection targets for the invoicing program are listed relative to the program's
    // folder.
    const QList<suite::ConnectionTarget> targets = suite::ConnectionsOf(suite::Program::Invoicing, exeFolder);
    QList<db::ConnectionStep> steps;
    db::Connection* connections[] = {&cnc, &cncst, &cncRC};
    // Up to three targets are paired in order with cnc, cncst and cncRC. Two targets open only cnc
    // and cncst; extra targets are ignored.
    for (int i = 0; i < 3 && i < targets.size(); ++i)
        steps.append({connections[i], targets[i].connectionString});
    // Opens the connections in order, showing each error text in a dialog; on failure the start-up
    // stops here.
    if (!db::OpenConnectionsInOrder(steps, [](const QString& text) { sys::Dialogs().error(text); }))
        return false;

    try {
        try {
            // A DbError on the first open of Setari triggers one more attempt.
            adoSetari.open();
        } catch (const db::DbError&) {
            adoSetari.open(); // one retry; a second failure ends the start-up
        }
        // The client list opens now only for ClientList::Open; otherwise OpenHeldClientList opens
        // it later.
        if (clients == ClientList::Open)
            adoClienti.open();
        adoSort.open(); // the stock layers are read when a window shows them
        Angajati.open();
        Delegati.open();
        adoCategorii.open();
        // The Setari number-format validation handlers run once the settings are open.
        adoSetariFormatNFValidate();
        adoSetariFormatNCValidate();
    } catch (const std::exception& e) {
        sys::Dialogs().error(QString::fromUtf8(e.what()));
        return false;
    }
    // The flag is true only when the caller asked for the list later.
    clientListHeld_ = clients == ClientList::Later;
    return true;
}

// Opens the client list only if start-up held it back. The flag is cleared first, so a failed open
// is reported once and not retried on later calls.
void Tdm::OpenHeldClientList()
{
    if (!clientListHeld_)
        return;
    clientListHeld_ = false;
    try {
        adoClienti.open();
    } catch (const std::exception& e) {
        // The error is shown instead of propagated, so the caller goes on without the client list.
        sys::Dialogs().error(QString::fromUtf8(e.what()));
    }
}

// Both totals datasets are closed before their parameters change and reopened over whole days;
// from 1 to 31 March gives 1 March 00:00:00 to 31 March 23:59:59.
void Tdm::OpenServiceTotals(const QDate& from, const QDate& to)
{
    adoTotalServicii.close();
    adoTotalServicii.setParam(QStringLiteral("p1"), PeriodStart(from));
    adoTotalServicii.setParam(QStringLiteral("p2"), PeriodEnd(to));
    adoTotalServicii.open();
    adoTotalIncasari.close();
    adoTotalIncasari.setParam(QStringLiteral("pd1"), PeriodStart(from));
    adoTotalIncasari.setParam(QStringLiteral("pd2"), PeriodEnd(to));
    adoTotalIncasari.open();
}

// Deletes every row of table whose linkColumn equals parentId. The table and column are formatted
// into the SQL, while the id is bound; cmd is reused for each call.
void Tdm::deleteChildren(const QString& table, const QString& linkColumn, const QVariant& parentId)
{
    cmd.setSql(QStringLiteral("Delete from %1 Where %2 = :id").arg(table, linkColumn));
    cmd.setPurpose(QStringLiteral("Stergerea din %1").arg(table));
    cmd.bind(QStringLiteral("id"), parentId);
    cmd.execute();
}

void Tdm::deleteWithChildren(const QString& table, const QVariant& id, std::initializer_list<ChildTable> children)
{
    // A document goes with its child rows or not at all: the row itself is deleted in the
    // same transaction, before the dataset's own delete (which then finds nothing left).
    if (id.isNull())
        return;
    // The children and then the parent row are deleted inside one transaction. If any delete
    // throws, commit is not reached.
    db::Transaction t(cnc);
    for (const ChildTable& c : children)
        deleteChildren(QString::fromUtf8(c.table), QString::fromUtf8(c.linkColumn), id);
    deleteChildren(table, QStringLiteral("id"), id);
    t.commit();
}

} // namespace invoicing
