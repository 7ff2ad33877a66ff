#pragma once
// The totals of the issued documents panel, as their boxes show them.
#include "common/format.h"

#include <QString>

namespace db {
class Connection;
class DataSet;
} // namespace db

namespace stock {

// The value with VAT of a receipt's lines, adjustment products left out; empty when the
// receipt has no such line.
QString ReceiptLinesTotalText(db::Connection& baza, qint64 receiptId, const suite::FormatSettings& fs);

// The value issued with VAT (value without VAT plus VAT) of voucher `nr` of `year`, read
// through the data module's ADODataSet2; empty when the voucher has no line.
QString VoucherTotalText(db::DataSet& ADODataSet2, qint64 nr, int year, const suite::FormatSettings& fs);
// The range of days of `year` as the voucher statements bind it (pfrom, pto).
void BindYear(db::DataSet& ds, int year);

} // namespace stock
