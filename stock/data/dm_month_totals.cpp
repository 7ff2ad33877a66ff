// The main window's month totals: the values with VAT of the month's receipts and
// consumption vouchers.
#include "stock/data/data_module.h"

#include "common/money_text.h"
#include "ledgers/stock/stock_ledger.h"
#include "platform/db/value.h"

namespace stock {

namespace {

// The first day of a month as the day part of the stored "YYYY-MM-DD HH:MM:SS" text:
// every stored value of that day, with or without its time, sorts at or after it.
QString DayText(const QDate& day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

QString Tdm::MonthTotalsText(const QDate& day)
{
    QString text = QStringLiteral("    Luna ") + QString::number(day.month());
    const QDate first(day.year(), day.month(), 1);
    // One sum per document type; `column` is the column the label reads (both hold it).
    const auto monthSum = [&](const char* act, int column) -> QVariant {
        adoTotalNIR.close();
        adoTotalNIR.setParam(QStringLiteral("pd"), QString::fromUtf8(act));
        adoTotalNIR.setParam(QStringLiteral("pfrom"), DayText(first));
        adoTotalNIR.setParam(QStringLiteral("pto"), DayText(first.addMonths(1)));
        adoTotalNIR.setParam(QStringLiteral("padj"), QString::fromUtf8(AdjustmentProductName));
        adoTotalNIR.open();
        return adoTotalNIR.isEmpty() ? QVariant() : adoTotalNIR.field(column).value();
    };
    // Amounts show with two decimals, as everywhere on screen.
    const auto sumText = [&](const QVariant& v) { return suite::MoneyText(db::VariantToCurrency(v).value(), fs); };

    const QVariant receipts = monthSum("NIR%", 0);
    text += receipts.isNull() ? QStringLiteral("; Total NIR=0 ") : QStringLiteral("; Total NIR= ") + sumText(receipts);
    const QVariant vouchers = monthSum("BC%", 1);
    text += vouchers.isNull() ? QStringLiteral("; Total BC=0") : QStringLiteral(";  Total BC=") + sumText(vouchers);
    return text;
}

} // namespace stock
