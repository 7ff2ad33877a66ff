#pragma once
// What must hold of a suite's cash book and supplier payments whoever wrote them: one sheet a
// day, each adding up from its operations and opening with the closing of the one before,
// positions 1..n; each cash payment booked once (on its day, with its amount) and no operation
// without its cash payment; every invoice's paid mark and every supplier's balance what the
// invoices still owe.
#include "incoming/data/cash_posting.h"
#include "platform/db/command.h"
#include "platform/db/connection.h"

#include <QList>
#include <QVariant>
#include <gtest/gtest.h>
#include <map>

namespace cashcheck {

inline QList<QList<QVariant>> Rows(db::Connection& c, const QString& sql)
{
    db::Command q(c, sql);
    QList<QList<QVariant>> out;
    while (q.step()) {
        QList<QVariant> r;
        for (int i = 0; i < q.columnCount(); ++i)
            r << q.column(i);
        out << r;
    }
    return out;
}

inline std::int64_t Count4(const QVariant& v)
{
    return suite::Currency::fromValue(static_cast<long double>(v.toDouble())).count;
}

// The sheets, their sums and their chain. A sheet emptied by the cash book's own deletions stays
// (`emptySheets`); any other writer leaves none.
inline void ExpectSheetsWhole(db::Connection& rc, bool emptySheets = false)
{
    const auto book = Rows(rc, QStringLiteral(
                                   "SELECT s.idFisa, s.Data, s.Sold, s.Incasari, s.PLati, s.Total, s.nrpoz, "
                                   "(SELECT IFNULL(sum(incasari), 0) FROM FISE_OPER WHERE fidfisa = s.idFisa), "
                                   "(SELECT IFNULL(sum(plati), 0) FROM FISE_OPER WHERE fidfisa = s.idFisa) "
                                   "FROM FiseRC s ORDER BY s.Data, s.idFisa"));
    double previous = 0;
    QString previousDay;
    for (int i = 0; i < book.size(); ++i) {
        const auto& s = book[i];
        SCOPED_TRACE(s[1].toString().toStdString());
        EXPECT_NE(s[1].toString().left(10), previousDay) << "two sheets on one day";
        previousDay = s[1].toString().left(10);
        const double sold = s[2].toDouble(), incasari = s[3].toDouble(), plati = s[4].toDouble(),
                     total = s[5].toDouble();
        if (i > 0)
            EXPECT_NEAR(sold, previous, 0.00005) << "opens with the previous closing";
        EXPECT_NEAR(incasari, sold + s[7].toDouble(), 0.00005);
        EXPECT_NEAR(plati, s[8].toDouble(), 0.00005);
        EXPECT_NEAR(incasari - plati, total, 0.00005) << "the printed TOTAL row adds up";
        EXPECT_EQ(s[6].toLongLong(), i + 1);
        previous = total;
    }
    if (!emptySheets) {
        EXPECT_TRUE(Rows(rc, QStringLiteral("SELECT 1 FROM FiseRC s WHERE NOT EXISTS (SELECT 1 FROM FISE_OPER WHERE "
                                            "fidfisa = s.idFisa)"))
                        .isEmpty())
            << "a sheet without operations";
    }
    EXPECT_TRUE(Rows(rc, QStringLiteral("SELECT 1 FROM FISE_OPER o WHERE NOT EXISTS (SELECT 1 FROM FiseRC WHERE "
                                        "idFisa = o.fidfisa)"))
                    .isEmpty())
        << "an operation without its sheet";
    EXPECT_TRUE(Rows(rc, QStringLiteral("SELECT 1 FROM FISE_OPER GROUP BY fidfisa, nrcrt HAVING count(*) > 1")).isEmpty())
        << "a row number twice on a sheet";
}

// Paid marks and balances: what the invoices still owe.
inline void ExpectBalancesWhole(db::Connection& baza)
{
    std::map<qint64, std::int64_t> owed;
    for (const auto& f : Rows(baza, QStringLiteral("SELECT f.id_cump, f.SumaTotala, f.Bifat, "
                                                   "(SELECT IFNULL(sum(sumaplatita), 0) FROM Achitari WHERE "
                                                   "id_factura = f.id) FROM FacturiIntrate f"))) {
        const std::int64_t total = Count4(f[1]), paid = Count4(f[3]);
        const bool isPaid = total - paid < 1000;
        EXPECT_EQ(f[2].toInt(), isPaid ? 1 : 0);
        if (!isPaid)
            owed[f[0].toLongLong()] += total - paid;
    }
    for (const auto& s : Rows(baza, QStringLiteral("SELECT CODF, Sold FROM dep_Furn")))
        EXPECT_EQ(Count4(s[1]), -owed[s[0].toLongLong()]) << "supplier " << s[0].toLongLong();
}

// Each cash payment has its one operation, on its day, with its amount, and every operation
// booked for a payment has its cash payment. `settled` false (after a kill): what is not so must
// be among the half-done payments that are pointed out and finished.
inline void ExpectPaymentsBooked(db::Connection& baza, db::Connection& rc, bool settled = true)
{
    std::map<qint64, std::pair<std::int64_t, QString>> cash;
    for (const auto& p : Rows(baza, QStringLiteral("SELECT id, sumaplatita, data FROM Achitari WHERE modplata = "
                                                   "'Chitanta Fiscala'")))
        cash[p[0].toLongLong()] = {Count4(p[1]), p[2].toString().left(10)};
    std::map<qint64, int> booked;
    std::map<qint64, bool> wrong;
    for (const auto& o : Rows(rc, QStringLiteral("SELECT o.id_incasare_Ostrel, o.plati, s.Data FROM FISE_OPER o JOIN "
                                                 "FiseRC s ON s.idFisa = o.fidfisa WHERE o.id_incasare_Ostrel > 0"))) {
        const qint64 id = o[0].toLongLong();
        ++booked[id];
        const auto p = cash.find(id);
        if (p == cash.end() || Count4(o[1]) != p->second.first || o[2].toString().left(10) != p->second.second)
            wrong[id] = true;
    }
    for (const auto& [id, payment] : cash)
        if (booked[id] != 1)
            wrong[id] = true;
    if (settled) {
        for (const auto& [id, isWrong] : wrong)
            ADD_FAILURE() << "cash payment " << id << " is not booked exactly once as it stands";
        EXPECT_TRUE(incoming::HalfDoneCashPayments(baza, rc).empty());
        return;
    }
    std::map<qint64, bool> noticed;
    for (const incoming::HalfDoneCashPayment& h : incoming::HalfDoneCashPayments(baza, rc))
        noticed[h.paymentId] = true;
    for (const auto& [id, isWrong] : wrong)
        EXPECT_TRUE(noticed[id]) << "cash payment " << id << " half done and not noticed";
}

inline void ExpectWhole(db::Connection& baza, db::Connection& rc, bool settled = true, bool emptySheets = false)
{
    ExpectSheetsWhole(rc, emptySheets);
    ExpectBalancesWhole(baza);
    ExpectPaymentsBooked(baza, rc, settled);
}

} // namespace cashcheck
