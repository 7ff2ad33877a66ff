// The data module's datasets, their statements and field settings, and its start-up.
#include "incoming/data/data_module.h"

#include "common/suite_paths.h"
#include "platform/db/startup.h"
#include "platform/system/dialogs.h"

namespace incoming {

// Only declares the datasets and binds their events. Nothing connects or opens until
// DataModuleCreate runs.
Tdm::Tdm()
{
    declareDataSets();
    bindEvents();
}

Tdm::~Tdm()
{
    // Every dataset declared with the registry is closed before the connections it uses are
    // destroyed.
    registry.closeAll();
}

void Tdm::setWindows(WindowsPort* windows)
{
    // A null pointer falls back to the built-in no-window port, so windows() always has a target
    // to call.
    windows_ = windows ? windows : &noWindows_;
}

void Tdm::declareDataSets()
{
    struct Entry {
        db::DataSet* ds;
        const char* name;
        db::Connection* connection;
    };
    // Each dataset is paired with its connection here. The settings table reads from cnc, and
    // every other dataset reads from CNCF.
    const Entry entries[] = {
        {&adoSetari, "adoSetari", &cnc},    {&adoClienti, "adoClienti", &CNCF}, {&adoNrFactIN, "adoNrFactIN", &CNCF},
        {&adoPlatiIN, "adoPlatiIN", &CNCF}, {&CatFactIn, "CatFactIn", &CNCF},
        {&ADOTotal, "ADOTotal", &CNCF},
    };
    for (const Entry& e : entries)
        registry.declare(*e.ds, e.name, *e.connection, &fs);
    adoSetari.setTableName(QStringLiteral("Setari"));
    // Equal balances and equal dates keep the order the rows were made in.
    adoClienti.setSql(QStringLiteral("select *, codf as ID from dep_Furn\nOrder By Sold  asc, codf\n"));
    // adoClientiAfterScroll binds :pic to the current supplier's id and then reopens this dataset.
    adoNrFactIN.setSql(QStringLiteral("Select * from FacturiIntrate\nWhere id_Cump =:pic\nOrder "
                                      "by data DESC, id DESC\n"));
    // openPayments binds :pnf to the current invoice's id, or to 0 when there is no invoice.
    adoPlatiIN.setSql(QStringLiteral("select * from Achitari\nWhere id_factura "
                                     "=:pnf\nOrder By data DESC, id DESC\n"));
    CatFactIn.setTableName(QStringLiteral("CatFactIn"));
    // DataModuleCreate does not open this dataset. OpenCategoryTotals sets pd1 to pd3 and opens
    // it.
    ADOTotal.setSql(QStringLiteral("select  CatFactIn.CategorieFacturi, Sum(FacturiIntrate.SumaTotala) as Total  from "
                                   "CatFactIn\nInner Join  FacturiIntrate On FacturiIntrate.tipFact=CatFactIn.id\nWhere "
                                   "FacturiIntrate.data  between :pd1 and :pd2\nAnd bifat=:pd3\nGroup by "
                                   "CatFactIn.CategorieFacturi\n"));
    // The sum comes back from SQL untyped, so it is declared Currency here to format as money.
    ADOTotal.fieldDefaults(QStringLiteral("Total")).setDataType(db::FieldType::Currency);
    ADOTotal.fieldDefaults(QStringLiteral("Total")).displayFormat = QStringLiteral("#,##0.00");

    // Dates are stored as text: each dataset is told which columns hold them.
    for (const char* f : {"Data", "DataScad"})
        adoNrFactIN.fieldDefaults(QString::fromUtf8(f)).setDataType(db::FieldType::DateTime);
    adoPlatiIN.fieldDefaults(QStringLiteral("data")).setDataType(db::FieldType::DateTime);
    adoPlatiIN.fieldDefaults(QStringLiteral("sumaplatita")).displayFormat = QStringLiteral("0.00");
    adoNrFactIN.fieldDefaults(QStringLiteral("SumaTotala")).displayFormat = QStringLiteral("#,##0.00");
    adoClienti.fieldDefaults(QStringLiteral("Sold")).displayFormat = QStringLiteral("#,##0.00");
}

bool Tdm::DataModuleCreate(const QString& exeFolder)
{
    const QList<suite::ConnectionTarget> targets = suite::ConnectionsOf(suite::Program::Incoming, exeFolder);
    QList<db::ConnectionStep> steps;
    db::Connection* connections[] = {&cnc, &CNCF, &cncRC};
    // The connections are paired with the targets in order cnc, CNCF, cncRC. If fewer than three
    // targets come back, the remaining connections get no step.
    for (int i = 0; i < 3 && i < targets.size(); ++i)
        steps.append({connections[i], targets[i].connectionString});
    // A failure shows its text in an error box and returns before any dataset is opened.
    if (!db::OpenConnectionsInOrder(steps, [](const QString& text) { sys::Dialogs().error(text); }))
        return false;
    try {
        adoSetari.open();
        adoClienti.open();
        adoNrFactIN.open();
        adoPlatiIN.open();
        CatFactIn.open();
    } catch (const std::exception& e) {
        sys::Dialogs().error(QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

namespace {

// A closed or empty dataset yields 0, which the callers treat as having no current row.
qint64 CurrentId(const db::DataSet& ds, const char* key)
{
    if (!ds.active() || ds.isEmpty())
        return 0;
    return ds.fieldByName(QString::fromUtf8(key)).asInteger();
}

} // namespace

qint64 Tdm::CurrentSupplierId() const
{
    return CurrentId(adoClienti, "codf");
}

qint64 Tdm::CurrentInvoiceId() const
{
    return CurrentId(adoNrFactIN, "id");
}

qint64 Tdm::CurrentPaymentId() const
{
    return CurrentId(adoPlatiIN, "id");
}

} // namespace incoming
