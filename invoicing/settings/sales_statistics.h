#pragma once
// The two statistics pages of the settings window: quantities sold per product name
// in a period (statistica) and the invoiced and collected totals per service
// (adoTotalServicii, adoTotalIncasari). Periods are whole days, both ends included,
// whatever time of day the invoices carry.
#include <QDate>

namespace invoicing {

class Tdm;

// Reopens statistica for the days from `from` to `to`: per product name, the quantity
// on numbered invoices (cancelled ones included) dated within them.
void OpenSalesStatistics(Tdm& dm, const QDate& from, const QDate& to);

// Reopens the per-service and per-category totals for the days from `from` to `to`.
void OpenPeriodTotals(Tdm& dm, const QDate& from, const QDate& to);

} // namespace invoicing
