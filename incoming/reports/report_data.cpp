#include "incoming/reports/report_data.h"

#include "incoming/data/data_module.h"
#include "platform/db/command.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"

namespace incoming {

ReportData::ReportData(Tdm& dm) : dm(dm)
{
    const struct {
        db::DataSet* ds;
        const char* name;
    } entries[] = {{&adoRaportare, "adoRaportare"}, {&adoREGBANCA, "adoREGBANCA"},
                   {&adoAchitariRaportare, "adoAchitariRaportare"}};
    for (const auto& e : entries) {
        e.ds->setName(QString::fromUtf8(e.name));
        e.ds->setConnection(&dm.CNCF);
        e.ds->setFormatSettings(dm.fs);
    }
    // Dates are stored as text and amounts as currency: the columns say so whatever the
    // statement's shape.
    // Invoices and payments carry days, not times of day.
    const QString day = QStringLiteral("dd.mm.yyyy");
    for (const char* f : {"Data", "datascad"}) {
        db::Field& date = adoRaportare.fieldDefaults(QString::fromUtf8(f));
        date.setDataType(db::FieldType::DateTime);
        date.displayFormat = day;
    }
    for (const char* f : {"SumaTotala", "TVA", "ValoareNeta", "Achitat", "Rest"}) {
        db::Field& money = adoRaportare.fieldDefaults(QString::fromUtf8(f));
        money.setDataType(db::FieldType::Currency);
        money.displayFormat = QStringLiteral("0.00");
    }
    for (const char* f : {"data", "DataFactura"}) {
        db::Field& date = adoREGBANCA.fieldDefaults(QString::fromUtf8(f));
        date.setDataType(db::FieldType::DateTime);
        date.displayFormat = day;
    }
    for (const char* f : {"sumaplatita", "SumaTotala"}) {
        db::Field& money = adoREGBANCA.fieldDefaults(QString::fromUtf8(f));
        money.setDataType(db::FieldType::Currency);
        money.displayFormat = QStringLiteral("0.00");
    }
    adoAchitariRaportare.setSql(
        QStringLiteral("select * from Achitari  where id_client=:idc\nOrder By data, id\n"));
    adoAchitariRaportare.fieldDefaults(QStringLiteral("data")).setDataType(db::FieldType::DateTime);
    adoAchitariRaportare.fieldDefaults(QStringLiteral("sumaplatita")).displayFormat = QStringLiteral("0.00");

    // Only the paid mark is written back, to the invoice the row stands for.
    adoRaportare.setUpdateTable(QStringLiteral("FacturiIntrate"), QStringLiteral("ID"), {QStringLiteral("bifat")});
    adoRaportare.beforePost = [this](db::DataSet&) { adoRaportareBeforePost(); };
}

ReportData::~ReportData()
{
    // An edit left open is dropped, not posted, as the program ends.
    for (db::DataSet* ds : {&adoRaportare, &adoREGBANCA, &adoAchitariRaportare}) {
        ds->cancel();
        ds->close();
    }
}

void ReportData::adoRaportareBeforePost()
{
    const qint64 invoice = adoRaportare.fieldByName(QStringLiteral("ID")).asInteger();
    const int paid = adoRaportare.fieldByName(QStringLiteral("bifat")).asInteger() != 0 ? 1 : 0;
    db::Transaction t(dm.CNCF);
    // The invoice and its supplier as the database holds them now, under the write lock.
    db::Command supplier(dm.CNCF, QStringLiteral("SELECT id_cump FROM FacturiIntrate WHERE id = ?"));
    supplier.bind(0, invoice);
    const QVariant supplierId = supplier.scalar();
    if (!supplierId.isValid())
        throw db::DbError({}, QString::fromUtf8(InvoiceGoneMessage));
    db::Command mark(dm.CNCF, QStringLiteral("UPDATE FacturiIntrate SET Bifat = ? WHERE id = ?"));
    mark.bind(0, paid);
    mark.bind(1, invoice);
    mark.execute();
    dm.InvoiceTicked(supplierId.toLongLong());
    t.commit();
}

} // namespace incoming
