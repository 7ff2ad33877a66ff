// The data module's datasets, their statements and field settings, and its start-up.
#include "stock/data/data_module.h"

#include "common/suite_paths.h"
#include "platform/db/startup.h"
#include "platform/system/dialogs.h"
#include "stock/data/work_tables.h"

namespace stock {

Tdm* dm = nullptr;

namespace {

void Sql(db::DataSet& ds, const char* sql)
{
    ds.setSql(QString::fromUtf8(sql));
}

// Date/Time columns are stored as text: each dataset is told which of its columns hold
// dates, so that they read as dates even before a row holds one.
void MarkDates(db::DataSet& ds, std::initializer_list<const char*> columns)
{
    for (const char* c : columns)
        ds.fieldDefaults(QString::fromUtf8(c)).setDataType(db::FieldType::DateTime);
}

// Ends the start-up quietly once the connection error has been shown.
struct StartStopped {};

} // namespace

QString Tdm::StockCardStatement(bool period, bool printed)
{
    // The screen shows an exit's value without VAT, the printed card its value with VAT.
    const QString exitValue = printed ? QStringLiteral("valoarecutva") : QStringLiteral("iesirivalorice");
    QString sql = QStringLiteral(
        "Select Act, Pret, cod, nr_nbc as NR, format(data, 'dd.mm.yyyy') as DATA, StocCant, Cantit_In, Cantit_Out, "
        "StocCant_Real, dataexp, id, pacient, PRETUTVA AS PRETVALORIC, "
        "iif(act = 'NIR', VALOARECUTVA, 0) AS PRETTOTALTVA, STOCVALORICTVAI, tva, cotatva, id as keyin, id_nir, "
        "id_produs_in, iif(act <> 'NIR', %1, 0) as PRETIESIRETVA, tvacumulat, iesirivaloricetva, "
        "prettotal, STOCVALORIC, iesirivalorice from TestProduse Where id_produs_in = :pin ").arg(exitValue);
    if (period)
        sql += QStringLiteral("and data >= :pd1 and data < :pd2 ");
    return sql + QStringLiteral("Order By id");
}

Tdm::Tdm()
{
    declareDataSets();
    bindEvents();
}

Tdm::~Tdm()
{
    registry.closeAll();
}

void Tdm::setWindows(WindowsPort* windows)
{
    windows_ = windows ? windows : &noWindows_;
}

void Tdm::declareDataSets()
{
    struct Entry {
        db::DataSet* ds;
        const char* name;
        db::Connection* connection;
    };
    const Entry entries[] = {
        {&adoSort, "adoSort", &cnc},         {&adoMat, "adoMat", &cnc},
        {&adoFisa, "adoFisa", &cnc},         {&ADODepFurn, "ADODepFurn", &cnc},
        {&adoToateMat, "adoToateMat", &cnc}, {&adoTMP, "adoTMP", &cnc},
        {&adodatamax, "adodatamax", &cnc},   {&adoNIRemise, "adoNIRemise", &cnc},
        {&adoPrpeNIR, "adoPrpeNIR", &cnc},   {&adoTotalNIR, "adoTotalNIR", &cnc},
        {&adoSTOCA, "adoSTOCA", &cnc},       {&adoSA, "adoSA", &cnc},
        {&adoBCPscos, "adoBCPscos", &cnc},   {&adoTMPSTOC, "adoTMPSTOC", &cnc},
        {&adoCMDTMP, "adoCMDTMP", &cnc},     {&setari, "setari", &cncs},
        {&adoBC, "adoBC", &cnc},             {&adoFacturi, "adoFacturi", &cnc},
        {&adoNIR, "adoNIR", &cnc},           {&adoPrpeBC, "adoPrpeBC", &cnc},
        {&ADODataSet2, "ADODataSet2", &cnc},
    };
    for (const Entry& e : entries)
        registry.declare(*e.ds, e.name, *e.connection, &fs);

    Sql(adoSort, "select * from CPS");
    // Names sort as the users read them, whatever their letter case.
    Sql(adoMat,
        "Select dep_Mat.CodM, dep_Mat.Denumire, dep_Mat.cod, dep_Mat.um, dep_Furn.Denumire As Furnizor, "
        "dep_Mat.capsp, dep_mat.pret, dep_mat.stocinit, dep_mat.stocvalinit, dep_mat.dataexp, dep_furn.codf, "
        "dep_mat.pretiesire from dep_Mat Inner Join dep_Furn On dep_Furn.codF = dep_Mat.codf "
        "Where CAPSP = :pc Order By dep_Mat.Denumire COLLATE ROCASE");
    adoMat.setUpdateTable(QStringLiteral("dep_Mat"), QStringLiteral("CodM"),
                          {QStringLiteral("Denumire"), QStringLiteral("cod"), QStringLiteral("um"),
                           QStringLiteral("pret"), QStringLiteral("pretiesire")});
    // Every movement of the product in id order (its index): the value with VAT on receipt
    // rows only, the exit value without VAT on exit rows only.
    adoFisa.setSql(StockCardStatement(false));
    // What "Modifica" lets the user change on a movement; the computed columns stay as read.
    adoFisa.setUpdateTable(QStringLiteral("TestProduse"), QStringLiteral("id"),
                           {QStringLiteral("Act"), QStringLiteral("Pret"), QStringLiteral("cod"),
                            QStringLiteral("StocCant"), QStringLiteral("Cantit_In"), QStringLiteral("Cantit_Out"),
                            QStringLiteral("StocCant_Real"), QStringLiteral("dataexp"), QStringLiteral("pacient"),
                            QStringLiteral("tva"), QStringLiteral("cotatva"), QStringLiteral("prettotal"),
                            QStringLiteral("STOCVALORIC")});
    Sql(ADODepFurn, "select * from dep_Furn order by DENUMIRE COLLATE ROCASE");
    // The line editor shows one warehouse at a time: the warehouse is a parameter, so that
    // its products are read through the warehouse index rather than all of them filtered.
    // Its names are in the order users read them, as the grouping gave them on the old file.
    Sql(adoToateMat,
        "Select dep_Mat.Denumire, dep_Mat.COD, dep_Mat.CODM, dep_Mat.UM, dep_furn.Denumire as Furnizor, "
        "CPS.Denumire as magazie, dep_furn.CODF, dep_Mat.CAPSP, dep_Mat.Pret, dep_mat.pretiesire "
        "from (dep_Mat INNER JOIN dep_Furn ON dep_Mat.CODF = dep_Furn.CODF) INNER JOIN CPS ON dep_Mat.CAPSP = CPS.cod "
        "Where dep_Mat.CAPSP = :pc "
        "Group By dep_Mat.Denumire, dep_Mat.COD, dep_Mat.CODM, dep_Mat.UM, dep_furn.Denumire, CPS.Denumire, "
        "dep_furn.CODF, dep_Mat.CAPSP, dep_Mat.Pret, dep_mat.pretiesire "
        "Order By dep_Mat.Denumire COLLATE ROCASE");
    adoTMP.setTableName(QStringLiteral("TMPTable"));
    Sql(adodatamax, "select max(data) from testproduse");
    adoNIRemise.setTableName(QStringLiteral("NIR"));
    Sql(adoPrpeNIR,
        "Select TestProduse.*, dep_mat.denumire from TestProduse Inner Join dep_mat "
        "On dep_mat.codm = TestProduse.id_produs_in where id_nir = :idn and act = 'NIR'");
    // A month is a range of whole days bound as dates: the date index finds its movements.
    // The adjustment item is matched by LIKE without wildcards (its name, any letter case).
    Sql(adoTotalNIR,
        "SELECT sum(valoarecutva), Sum(valoarecutva) FROM TestProduse "
        "inner join dep_mat on dep_mat.codm = TestProduse.id_produs_in "
        "where act like :pd and data >= :pfrom and data < :pto and dep_mat.denumire not like :padj");
    // The layers' key is read too: a layer edited by hand is written back by it.
    Sql(adoSTOCA,
        "select id, id_produs_in, cantit_in, cod, pret, prettotal, idnir, keyin, COTATVA, TVA, PretTVA, "
        "PretTotalTVA, pretiesire, dataexp from StareActuala where id_produs_in = :idp");
    Sql(adoSA,
        "select id_produs_in, cantit_in, cod, pret, prettotal, nir.nr, nir.data, idnir, keyin, dataexp, tva, "
        "cotatva, prettotaltva, prettva, pretiesire from StareActuala "
        "Inner Join NIR On Nir.id = StareActuala.idnir where id_Produs_in = :idP");
    // One warehouse's stock, a row per product and layer code: its products in name order
    // through dep_Mat_capsp_denumire, each one's layers summed through StareActuala_produs_cod.
    // Grouped and ordered alike in the indexes' order, the rows stream (no sort): the first
    // ones show before the warehouse is read whole.
    Sql(adoBCPscos,
        "select dep_mat.denumire, sum(cantit_in) as Cantit_in, dep_mat.Cod, id_produs_in, dep_mat.capsp "
        "from StareActuala Inner Join dep_mat On StareActuala.id_produs_in = dep_mat.codm "
        "where dep_mat.capsp = :pc "
        "Group By dep_mat.denumire, dep_mat.Cod, dep_mat.codm, StareActuala.Cod "
        "order by dep_mat.denumire, dep_mat.Cod, dep_mat.codm, StareActuala.Cod");
    // The lines of a receipt are corrected or deleted one movement at a time: what is
    // written are the movement's own columns, never the product's name.
    adoPrpeNIR.setUpdateTable(QStringLiteral("TestProduse"), QStringLiteral("id"));
    // A voucher is its number within a year: the year is a range of whole days bound as
    // dates, so the date index finds the year's movements.
    Sql(adoPrpeBC,
        "Select ACT, Cantit_in, Cantit_out, TestProduse.Cod, Data, IesiriValorice, NR_NBC, TestProduse.Pretutva, "
        "ValoarecuTVA, PretTotal, StocCant, StocValorictvai, dep_mat.denumire, iesirivaloricetva, testproduse.id "
        "from TestProduse INNER JOIN dep_Mat ON TestProduse.id_Produs_in = dep_Mat.CODM "
        "where nr_nbc = :idn and ACT = 'BC' and data >= :pfrom and data < :pto");
    adoPrpeBC.setUpdateTable(QStringLiteral("TestProduse"), QStringLiteral("id"));
    Sql(ADODataSet2,
        "Select Sum(IesiriValorice + tva) from TestProduse "
        "where nr_nbc = :idn and ACT = 'BC' and data >= :pfrom and data < :pto");
    Sql(adoTMPSTOC, "Select * from Tmp_Stocuri");
    Sql(adoCMDTMP, "Select max(codm) from dep_mat");
    // A period is whole days: from the start of `pd1` to the end of the day before `pd2`
    // (the caller gives the day after the last one), read through the date index.
    Sql(adoFacturi,
        "Select TestProduse.cod, dep_Mat.Denumire, dep_Mat.Um, TestProduse.cantit_out, "
        "round(TestProduse.pret, 2) as Pret, round(TestProduse.pret, 2) * TestProduse.cantit_out as Valoare, "
        "TestProduse.nr_nbc, TestProduse.data, CPS.Denumire as Magazie "
        "from (TestProduse INNER JOIN dep_Mat ON TestProduse.id_Produs_in = dep_Mat.CODM) "
        "INNER JOIN CPS ON dep_Mat.CAPSP = CPS.cod "
        "Where TestProduse.act in ('FF', 'BF') and TestProduse.data >= :pd1 and TestProduse.data < :pd2 "
        "Order By TestProduse.data, TestProduse.nr_nbc, TestProduse.id");
    setari.setTableName(QStringLiteral("Setari"));

    MarkDates(adoMat, {"dataexp"});
    MarkDates(adoFisa, {"dataexp"});
    MarkDates(adoTMP, {"DataExp"});
    MarkDates(adoNIRemise, {"data", "datafact"});
    MarkDates(adoPrpeNIR, {"Data", "DataExp"});
    MarkDates(adoSTOCA, {"dataexp"});
    MarkDates(adoSA, {"data", "dataexp"});
    MarkDates(adoBC, {"data"});
    MarkDates(adoFacturi, {"data"});
    MarkDates(adoTMPSTOC, {"Data", "dataexp"});
    // The inventory's rows are computed (their columns declare no type): the types are
    // those of Tmp_Stocuri.
    adoTMPSTOC.fieldDefaults(QStringLiteral("StocCant")).setDataType(db::FieldType::Float);
    adoTMPSTOC.fieldDefaults(QStringLiteral("StocValoric")).setDataType(db::FieldType::Float);
    for (const char* c : {"id_mat", "nir", "id"})
        adoTMPSTOC.fieldDefaults(QString::fromUtf8(c)).setDataType(db::FieldType::Integer);
    MarkDates(adoPrpeBC, {"Data"});
    MarkDates(adoNIR, {"data", "datafact"});

    // Unit prices keep four decimals (0,0125 a piece); values show cents.
    adoFisa.fieldDefaults(QStringLiteral("Pret")).displayFormat = QStringLiteral("0.00##");
    for (const char* f : {"prettotal", "STOCVALORIC"})
        adoFisa.fieldDefaults(QString::fromUtf8(f)).displayFormat = QStringLiteral("0.00");
    for (const char* f : {"Pret", "pretiesire"})
        adoToateMat.fieldDefaults(QString::fromUtf8(f)).displayFormat = QStringLiteral("0.00##");
    // The lines being received: a unit price keeps its four decimals, amounts show cents.
    adoTMP.fieldDefaults(QStringLiteral("PretUn")).displayFormat = QStringLiteral("0.00##");
    for (const char* f : {"ValoareFTVA", "TVA", "Total", "pretiesire"})
        adoTMP.fieldDefaults(QString::fromUtf8(f)).displayFormat = QStringLiteral("0.00");
    // The lines of issued receipts and vouchers, as the card shows them.
    for (db::DataSet* lines : {&adoPrpeNIR, &adoPrpeBC}) {
        for (const char* f : {"PretUTVA", "Pretutva"})
            lines->fieldDefaults(QString::fromUtf8(f)).displayFormat = QStringLiteral("0.00##");
        for (const char* f : {"ValoarecuTVA", "StocValoricTVAi", "tva", "IesiriValorice", "iesirivaloricetva"})
            lines->fieldDefaults(QString::fromUtf8(f)).displayFormat = QStringLiteral("0.00");
    }
}

void Tdm::conectare(const QString& exeFolder)
{
    const QList<suite::ConnectionTarget> targets = suite::ConnectionsOf(suite::Program::Stock, exeFolder);
    QList<db::ConnectionStep> steps;
    db::Connection* connections[] = {&cnc, &cncs};
    for (int i = 0; i < 2 && i < targets.size(); ++i)
        steps.append({connections[i], targets[i].connectionString});
    if (!db::OpenConnectionsInOrder(steps, [](const QString& text) { sys::Dialogs().error(text); }))
        throw StartStopped{};
    KeepWorkTablesPerDesk(cnc);
    setari.open();
}

bool Tdm::DataModuleCreate(const QString& exeFolder)
{
    try {
        conectare(exeFolder);
        ADODepFurn.open();
        adoFisa.open(); // empty until a product is current
        adoSort.open(); // its scroll opens the first warehouse's products
        if (!adoMat.active())
            adoMat.open();
    } catch (const StartStopped&) {
        return false;
    } catch (const std::exception& e) {
        sys::Dialogs().error(QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

} // namespace stock
