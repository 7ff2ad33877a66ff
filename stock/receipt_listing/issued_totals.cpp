/*
 * Computes the two totals shown by the issued documents panel and formats them as money text. A
 * receipt's lines are summed by a direct query; a voucher's total is read from a dataset reopened
 * for the voucher's number and year. Both return an empty string when the sum is null.
 */
#include "stock/receipt_listing/issued_totals.h"

#include "common/money_text.h"
#include "ledgers/stock/stock_ledger.h"
#include "platform/db/command.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/value.h"

#include <QDate>

namespace stock {

namespace {

QString DayText(const QDate& day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

// Sums valoarecutva over the receipt's NIR lines, joined to dep_mat to drop any product whose name
// contains AdjustmentProductName (a LIKE with % on both sides).
QString ReceiptLinesTotalText(db::Connection& baza, qint64 receiptId, const suite::FormatSettings& fs)
{
    db::Command q(baza,
                  QStringLiteral("Select sum(valoarecutva) from TestProduse "
                                 "Inner Join dep_mat On dep_mat.codm = TestProduse.id_produs_in "
                                 "where id_nir = :id and Act = 'NIR' and dep_mat.denumire not like :padj"));
    q.bind(QStringLiteral("id"), receiptId);
    q.bind(QStringLiteral("padj"),
           QStringLiteral("%") + QString::fromUtf8(AdjustmentProductName) + QStringLiteral("%"));
    const QVariant sum = q.scalar();
    // Summed exactly from the stored four decimals, shown in cents as every amount.
    return sum.isNull() ? QString() : suite::MoneyText(db::VariantToCurrency(sum).value(), fs);
}

// Binds the year as two ISO days: 2015 gives pfrom 2015-01-01 and pto 2016-01-01.
void BindYear(db::DataSet& ds, int year)
{
    ds.setParam(QStringLiteral("pfrom"), DayText(QDate(year, 1, 1)));
    ds.setParam(QStringLiteral("pto"), DayText(QDate(year + 1, 1, 1)));
}

QString VoucherTotalText(db::DataSet& ADODataSet2, qint64 nr, int year, const suite::FormatSettings& fs)
{
    ADODataSet2.close();
    ADODataSet2.setParam(QStringLiteral("idn"), nr);
    BindYear(ADODataSet2, year);
    ADODataSet2.open();
    // The sum is the first column of the first row; an empty result counts as null.
    const QVariant sum = ADODataSet2.isEmpty() ? QVariant() : ADODataSet2.field(0).value();
    return sum.isNull() ? QString() : suite::MoneyText(db::VariantToCurrency(sum).value(), fs);
}

} // namespace stock
