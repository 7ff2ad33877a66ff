#pragma once
// Receipts and vouchers written through the stock program's own confirmations, as the
// windows leave them: the lines go into the desk's work tables, then the confirmation
// runs. For the tests that key in documents in the order real days bring them.
#include "common/money.h"
#include "platform/db/command.h"
#include "platform/db/connection.h"
#include "stock/goods_out/voucher.h"
#include "stock/receipts/receipt_confirmation.h"

#include <QDate>
#include <QDateTime>
#include <QVariant>
#include <gtest/gtest.h>

namespace stock::testing {

struct ReceiptLineIn {
    qint64 product = 0;
    long double quantity = 0;
    long double price = 0; // without VAT, four decimals
    int rate = 19;
    QDate expiry;          // none when invalid
};

// One goods receipt dated `day` under the next number of its year, its amounts computed as
// the line editor computes them. Returns the receipt's number.
inline qint64 Receive(db::Connection& baza, const QDate& day, const std::vector<ReceiptLineIn>& lines)
{
    for (const ReceiptLineIn& l : lines) {
        const long double value = suite::RoundToDecimals(l.price * l.quantity, 2);
        const long double vat = suite::RoundToDecimals(l.rate * value / 100, 2);
        const long double total = suite::RoundToDecimals(vat + value, 2);
        db::Command c(baza, QStringLiteral(
                                "INSERT INTO TMPTable (codProdus, Denumire, UM, Cod, Cantit, PretUn, ValoareFTVA, TVA, "
                                "Total, PretUnTVA, cotatva, pretiesire, DataExp, id_furn, id_magazie) "
                                "SELECT CODM, Denumire, UM, COD, :q, :p, :v, :t, :tot, :ptva, :r, pretiesire, :exp, CODF, "
                                "CAPSP FROM dep_Mat WHERE CODM = :codm"));
        c.bind(QStringLiteral("q"), static_cast<double>(l.quantity))
            .bind(QStringLiteral("p"), static_cast<double>(l.price))
            .bind(QStringLiteral("v"), static_cast<double>(value))
            .bind(QStringLiteral("t"), static_cast<double>(vat))
            .bind(QStringLiteral("tot"), static_cast<double>(total))
            .bind(QStringLiteral("ptva"), static_cast<double>(total / l.quantity))
            .bind(QStringLiteral("r"), l.rate)
            .bind(QStringLiteral("exp"), l.expiry.isValid() ? QVariant(QDateTime(l.expiry, QTime(0, 0))) : QVariant())
            .bind(QStringLiteral("codm"), l.product);
        EXPECT_EQ(c.execute(), 1);
    }
    ReceiptHeaderBoxes boxes;
    boxes.number = ProposedReceiptNumber(baza, day);
    boxes.date = day;
    boxes.factNr = QStringLiteral("100");
    boxes.dataFact = day;
    boxes.proposedNumber = boxes.number;
    const std::optional<ConfirmedReceipt> done = ConfirmReceipt(baza, boxes);
    EXPECT_TRUE(done);
    return done ? done->nr : 0;
}

// One voucher at `when` taking `quantity` of `product` under the next number of its year.
inline VoucherOutcome Issue(db::Connection& baza, const QDateTime& when, qint64 product, long double quantity,
                            const QString& client = {})
{
    ClearVoucherLines(baza);
    db::Command c(baza, QStringLiteral("INSERT INTO BC_TMP (codmat, cant_sc, cod, Denumire) "
                                       "SELECT CODM, :q, COD, Denumire FROM dep_Mat WHERE CODM = :codm"));
    c.bind(QStringLiteral("q"), static_cast<double>(quantity)).bind(QStringLiteral("codm"), product);
    c.execute();
    const qint64 number = ProposedVoucherNumber(baza, when.date());
    const VoucherOutcome out = ConfirmVoucher(baza, {QString::number(number), when, client, number});
    EXPECT_TRUE(out.done) << out.refusal.toStdString();
    return out;
}

} // namespace stock::testing
