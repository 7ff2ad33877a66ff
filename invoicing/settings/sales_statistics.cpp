#include "invoicing/settings/sales_statistics.h"

#include "invoicing/data/data_module.h"

namespace invoicing {

void OpenSalesStatistics(Tdm& dm, const QDate& from, const QDate& to)
{
    db::DataSet& ds = dm.statistica;
    ds.close();
    // The end runs to the day's last second, so an invoice made at 23:59:30 counts.
    ds.setParam(QStringLiteral("pd1"), PeriodStart(from));
    ds.setParam(QStringLiteral("pd2"), PeriodEnd(to));
    ds.open();
}

void OpenPeriodTotals(Tdm& dm, const QDate& from, const QDate& to)
{
    dm.OpenServiceTotals(from, to);
}

} // namespace invoicing
