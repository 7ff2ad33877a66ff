// The cash book written by both of its programs at once, in random order (fixed seed): the
// incoming-invoices program pays supplier invoices in cash on any day, edits and deletes
// payments; the cash book adds sheets and operations, recalculates sheets and re-chains
// ("Reindexare") from any of them. After every step every sheet adds up and opens with the
// closing of the one before, every cash payment has exactly its one operation, no operation
// is left without its payment, and every supplier's balance is what its invoices still owe;
// a payment booked and deleted again leaves every sheet as it was. The cash book also deletes
// operations and whole sheets; payments dated before the book's first sheet are booked,
// corrected and deleted in random order, leaving every sheet from the first one on as it was.
#include "cash_book_invariants.h"
#include "cashbook/data/data_module.h"
#include "cashbook/sheets/sheet_actions.h"
#include "cashbook/sheets/sheet_entry.h"
#include "incoming/data/cash_posting.h"
#include "incoming/data/payment_records.h"
#include "ledgers/cash/cash_ledger.h"
#include "platform/db/command.h"
#include "platform/db/connection.h"
#include "platform/db/value.h"
#include "platform/testing/test_dialogs.h"
#include "platform/testing/test_suite_fixture.h"

#include <gtest/gtest.h>
#include <cmath>
#include <map>
#include <memory>
#include <ostream>
#include <algorithm>
#include <random>

namespace {

using suite::Currency;

Currency Lei(double v)
{
    return Currency::fromValue(static_cast<long double>(v));
}

const QDate kStart(2024, 1, 1);

struct Sheet {
    QString data;
    double sold, incasari, plati, total;
    qint64 nrpoz;
    bool operator==(const Sheet& o) const
    {
        return data == o.data && sold == o.sold && incasari == o.incasari && plati == o.plati && total == o.total &&
            nrpoz == o.nrpoz;
    }
};

void PrintTo(const Sheet& s, std::ostream* os)
{
    *os << s.data.toStdString() << " sold " << s.sold << " incasari " << s.incasari << " plati " << s.plati
        << " total " << s.total << " nrpoz " << s.nrpoz;
}

class CashBookProperty : public ::testing::Test {
protected:
    void SetUp() override
    {
        baza.open(folder.path(QStringLiteral("Kestova/db/baza.db")));
        rc.open(folder.path(QStringLiteral("Dum_Trel/db/rc.db")));
        exec(baza, "INSERT INTO CatFactIn (CategorieFacturi) VALUES ('Marfa'), ('Utilitati')");
        for (int s = 0; s < 4; ++s) {
            const qint64 supplier = exec(baza, "INSERT INTO dep_Furn (Denumire, Sold) VALUES (?, 0)",
                                         {QStringLiteral("Furnizor %1").arg(s)});
            for (int i = 0; i < 5; ++i) {
                const double total = 100 + int(random() % 200000) / 100.0;
                exec(baza,
                     "INSERT INTO FacturiIntrate (id_cump, NF, SerieFact, Data, SumaTotala, Bifat, tipFact) "
                     "VALUES (?, ?, 'F', '2024-01-01 00:00:00', ?, 0, 1)",
                     {supplier, 10 * s + i + 1, db::CurrencyVariant(Lei(total))});
            }
            exec(baza, "UPDATE dep_Furn SET Sold = -(SELECT sum(SumaTotala) FROM FacturiIntrate WHERE id_cump = ?) "
                       "WHERE CODF = ?",
                 {supplier, supplier});
        }
        cashBook = std::make_unique<cashbook::Tdm>();
        ASSERT_TRUE(cashBook->DataModuleCreate(folder.path(QStringLiteral("Dum_Trel"))));
    }

    static qint64 exec(db::Connection& c, const char* sql, const QList<QVariant>& values = {})
    {
        db::Command q(c, QString::fromUtf8(sql));
        for (int i = 0; i < values.size(); ++i)
            q.bind(i, values[i]);
        q.execute();
        return q.lastInsertId();
    }
    static QList<QList<QVariant>> rows(db::Connection& c, const char* sql)
    {
        return cashcheck::Rows(c, QString::fromUtf8(sql));
    }

    std::vector<Sheet> sheets()
    {
        std::vector<Sheet> out;
        for (const auto& r : rows(rc, "SELECT Data, Sold, Incasari, PLati, Total, nrpoz FROM FiseRC ORDER BY Data, idFisa"))
            out.push_back({r[0].toString(), r[1].toDouble(), r[2].toDouble(), r[3].toDouble(), r[4].toDouble(),
                           r[5].toLongLong()});
        return out;
    }

    QDate randomDay() { return kStart.addDays(int(random() % 90)); }
    Currency randomAmount(double max) { return Lei(std::max(1.0, std::floor(double(random() % 100000) / 100000 * max * 100) / 100)); }

    qint64 pick(const char* sql)
    {
        const auto r = rows(baza, sql);
        return r.isEmpty() ? 0 : r[int(random() % r.size())][0].toLongLong();
    }

    // Every property that must hold between two steps.
    void expectWhole(const char* step)
    {
        SCOPED_TRACE(step);
        cashcheck::ExpectWhole(baza, rc, true, true);
    }

    // The incoming-invoices program pays in cash what the payment dialog proposes to book
    // (the proposed opening balance accepted).
    qint64 payInCash(qint64 invoice, Currency amount, const QDate& day)
    {
        const qint64 id = incoming::StorePayment(baza, {invoice, amount, day, incoming::CashPaymentType,
                                                       QStringLiteral("CH"), QStringLiteral("plata")});
        if (id == 0)
            return 0;
        const auto accept = [](const incoming::OpeningProposal& p) -> std::optional<Currency> { return p.proposed; };
        EXPECT_EQ(incoming::PostPaymentToCashBook(baza, rc, id, {QStringLiteral("F 1"), QStringLiteral("x"), 1}, accept),
                  incoming::CashBooking::Booked);
        return id;
    }

    Currency due(qint64 invoice)
    {
        db::Command q(baza, QStringLiteral("SELECT SumaTotala - (SELECT IFNULL(sum(sumaplatita), 0) FROM Achitari "
                                           "WHERE id_factura = ?) FROM FacturiIntrate WHERE id = ?"));
        q.bind(0, invoice);
        q.bind(1, invoice);
        return Lei(q.scalar().toDouble());
    }

    // The cash book's user: an operation typed on a sheet (a new one for a free day, its
    // first sheet opening with 1000 typed), the sheet recalculated on "Inchide", then
    // "Reindexare" from it. The cash book writes through its own connection.
    void cashbookStep(bool newSheet)
    {
        db::Connection& own = cashBook->cnc;
        cashbook::OperationInput op;
        op.proposedNumber = true;
        op.nractcasa = QStringLiteral("C");
        if (random() % 2)
            op.incasari = randomAmount(500);
        else
            op.plati = randomAmount(300);
        const auto existing = rows(own, "SELECT idFisa FROM FiseRC ORDER BY random() LIMIT 1");
        qint64 sheet = 0;
        const QDate day = randomDay();
        if ((newSheet || existing.isEmpty()) && cash::SheetsOfDay(own, day).empty())
            sheet = cashbook::AddSheetWithOperation(own, {day, Lei(1000)}, op);
        else if (!existing.isEmpty())
            cashbook::AddOperation(own, sheet = existing[0][0].toLongLong(), op);
        else
            return;
        cashbook::RecalculateSheet(own, sheet);
        reindexFrom(sheet);
    }

    // The cash book's own deletions, as its windows run them: an operation picked in the grid
    // and deleted with the navigator's "-", or a whole sheet from the sheet list. One that books
    // a supplier payment is refused, the book left as it was.
    bool cashBookDeletes(bool wholeSheet)
    {
        const auto any = rows(rc, wholeSheet ? "SELECT idFisa, 0 FROM FiseRC ORDER BY random() LIMIT 1"
                                             : "SELECT fidfisa, id FROM FISE_OPER ORDER BY random() LIMIT 1");
        if (any.isEmpty())
            return false;
        const qint64 sheet = any[0][0].toLongLong(), op = any[0][1].toLongLong();
        const bool payment =
            !rows(rc, QStringLiteral("SELECT 1 FROM FISE_OPER WHERE id_incasare_Ostrel > 0 AND %1")
                          .arg(wholeSheet ? QStringLiteral("fidfisa = %1").arg(sheet) : QStringLiteral("id = %1").arg(op))
                          .toUtf8()
                          .constData())
                 .isEmpty();
        const std::vector<Sheet> before = sheets();
        cashBook->Fise.requery();
        EXPECT_TRUE(cashBook->Fise.locate(QStringLiteral("idFisa"), {sheet}));
        if (wholeSheet) {
            cashBook->Fise.deleteRecord();
        } else {
            EXPECT_TRUE(cashBook->Oper.locate(QStringLiteral("id"), {op}));
            cashBook->Oper.deleteRecord();
        }
        if (payment) {
            EXPECT_EQ(sheets(), before) << "a supplier payment's operation stays";
            EXPECT_FALSE(dialogs.texts().isEmpty());
        }
        return !payment;
    }

    // Supplier payments dated before the book's first sheet, the proposed opening accepted, then
    // corrected and deleted in random order: every sheet from the first one on keeps its
    // balances at every step, and the book is as it was once they are gone.
    void paymentsInFront()
    {
        const auto first = rows(rc, "SELECT Data FROM FiseRC ORDER BY Data, idFisa LIMIT 1");
        const qint64 invoice = pick("SELECT id FROM FacturiIntrate WHERE Bifat = 0");
        if (first.isEmpty() || !invoice)
            return;
        const QDate firstDay = cash::StoredDay(first[0][0].toString());
        const QString from = first[0][0].toString();
        auto fromFirst = [&] {
            std::vector<Sheet> out;
            for (Sheet s : sheets())
                if (s.data >= from) {
                    s.nrpoz = 0; // the sheets in front move the positions
                    out.push_back(s);
                }
            return out;
        };
        const std::vector<Sheet> before = sheets();
        const std::vector<Sheet> kept = fromFirst();
        std::vector<qint64> ids;
        const int n = 1 + int(random() % 3);
        for (int i = 0; i < n; ++i) {
            const Currency amount = randomAmount(std::min(200.0, double(due(invoice).value()) / 4));
            if (const qint64 id = payInCash(invoice, amount, firstDay.addDays(-1 - int(random() % 10))))
                ids.push_back(id);
            EXPECT_EQ(fromFirst(), kept) << "booked in front";
        }
        std::shuffle(ids.begin(), ids.end(), random);
        for (size_t i = 0; i < ids.size(); ++i) {
            if (random() % 2) {
                const auto p = rows(baza, QStringLiteral("SELECT sumaplatita, data, nrdoc FROM Achitari WHERE id = %1")
                                              .arg(ids[i])
                                              .toUtf8()
                                              .constData())[0];
                const incoming::PaymentEdit edit{randomAmount(p[0].toDouble()), cash::StoredDay(p[1].toString()),
                                                 incoming::CashPaymentType, p[2].toString()};
                EXPECT_EQ(incoming::SavePaymentEdit(baza, rc, ids[i], edit), QString());
                EXPECT_EQ(fromFirst(), kept) << "corrected in front";
            }
        }
        std::shuffle(ids.begin(), ids.end(), random);
        for (qint64 id : ids) {
            EXPECT_TRUE(incoming::DeletePayment(baza, rc, id));
            EXPECT_EQ(fromFirst(), kept) << "deleted in front";
            expectWhole("payments in front");
        }
        EXPECT_EQ(sheets(), before);
    }

    // "Reindexare" from a sheet, as the cash book's main window runs it.
    void reindexFrom(qint64 sheet)
    {
        cashBook->Fise.requery();
        ASSERT_TRUE(cashBook->Fise.locate(QStringLiteral("idFisa"), {sheet}));
        cashbook::ReindexFromCurrentSheet(*cashBook);
    }

    std::mt19937 random{50};
    sys::TestDialogs dialogs;
    sys::TestSuiteFolder folder{sys::TestSuiteFolder::SuiteDatabases(QStringLiteral(SUITE_SOURCE_DIR))};
    db::Connection baza{QStringLiteral("CNCF")};
    db::Connection rc{QStringLiteral("cncRC")};
    std::unique_ptr<cashbook::Tdm> cashBook;
};

TEST_F(CashBookProperty, BothProgramsInAnyOrderKeepTheBookWhole)
{
    int booked = 0, undone = 0, edited = 0, refused = 0, cashBookSteps = 0, cashBookDeletions = 0, inFront = 0;
    for (int step = 0; step < 300; ++step) {
        dialogs.clear();
        const int action = int(random() % 12);
        const std::string name = "step " + std::to_string(step) + " action " + std::to_string(action);
        if (action <= 1) {
            // A cash payment on any day; now and then deleted at once, which puts every
            // sheet back as it was.
            const qint64 invoice = pick("SELECT id FROM FacturiIntrate WHERE Bifat = 0");
            if (!invoice)
                continue;
            const std::vector<Sheet> before = sheets();
            const QDate day = randomDay();
            // A sheet the cash book emptied (its last operation deleted there) goes with the
            // last operation of its day, as the payment's removal deletes a sheet.
            const bool emptySheetThatDay =
                !rows(rc, QStringLiteral("SELECT 1 FROM FiseRC s WHERE Data >= '%1' AND Data < '%2' AND NOT EXISTS "
                                         "(SELECT 1 FROM FISE_OPER WHERE fidfisa = s.idFisa)")
                              .arg(cash::DayKey(day), cash::DayKey(day.addDays(1)))
                              .toUtf8()
                              .constData())
                     .isEmpty();
            const qint64 id = payInCash(invoice, randomAmount(due(invoice).value()), day);
            ++booked;
            if (action == 1 && id) {
                expectWhole(name.c_str());
                ASSERT_TRUE(incoming::DeletePayment(baza, rc, id));
                if (!emptySheetThatDay)
                    EXPECT_EQ(sheets(), before) << name;
                ++undone;
            }
        } else if (action == 2) {
            const qint64 invoice = pick("SELECT id FROM FacturiIntrate WHERE Bifat = 0");
            if (invoice)
                incoming::StorePayment(baza, {invoice, randomAmount(due(invoice).value()), randomDay(),
                                              QStringLiteral("OP"), QStringLiteral("OP1"), {}});
        } else if (action == 3) {
            if (const qint64 id = pick("SELECT id FROM Achitari"))
                incoming::DeletePayment(baza, rc, id);
        } else if (action == 4) {
            // An edit in the payments grid, through its write path: day, type and amount freely
            // (a lowered amount may reopen a paid invoice, a raised one close it).
            const qint64 id = pick("SELECT id FROM Achitari");
            if (!id)
                continue;
            const auto p = rows(baza, QStringLiteral("SELECT a.sumaplatita, a.modplata, a.nrdoc, a.id_factura, f.Bifat "
                                                     "FROM Achitari a JOIN FacturiIntrate f ON f.id = a.id_factura "
                                                     "WHERE a.id = %1")
                                          .arg(id)
                                          .toUtf8()
                                          .constData())[0];
            incoming::PaymentEdit edit{Lei(p[0].toDouble()), randomDay(), p[1].toString(), p[2].toString()};
            if (random() % 3 == 0)
                edit.type = edit.type == incoming::CashPaymentType ? QStringLiteral("OP") : incoming::CashPaymentType;
            const Currency room = due(p[3].toLongLong()) - Lei(0.1);
            if (random() % 2) {
                if (random() % 2 || room.count <= 200)
                    edit.amount = randomAmount(edit.amount.value());
                else
                    edit.amount = edit.amount + randomAmount(room.value() - 0.01);
            }
            const QString refusal = incoming::SavePaymentEdit(baza, rc, id, edit);
            refusal.isEmpty() ? ++edited : ++refused;
        } else if (action == 5 || action == 6) {
            // The cash book: an operation on a sheet (or a new sheet of a free day), the sheet
            // recalculated, then "Reindexare" from it.
            cashbookStep(action == 6);
            ++cashBookSteps;
        } else if (action == 7) {
            const auto any = rows(rc, "SELECT idFisa FROM FiseRC ORDER BY random() LIMIT 1");
            if (!any.isEmpty())
                reindexFrom(any[0][0].toLongLong());
        } else if (action == 8) {
            const auto any = rows(rc, "SELECT idFisa FROM FiseRC ORDER BY random() LIMIT 1");
            if (!any.isEmpty())
                cashbook::RecalculateSheet(cashBook->cnc, any[0][0].toLongLong());
        } else if (action == 9 || action == 10) {
            // Sheets are deleted now and then only: the book keeps some to chain.
            if (action == 9 || random() % 3 == 0)
                cashBookDeletions += cashBookDeletes(action == 10);
        } else {
            paymentsInFront();
            ++inFront;
        }
        expectWhole(name.c_str());
        if (HasFailure())
            return;
    }
    EXPECT_GT(booked, 30);
    EXPECT_GT(undone, 10);
    EXPECT_GT(edited, 10);
    EXPECT_GT(cashBookSteps, 30);
    EXPECT_GT(cashBookDeletions, 10);
    EXPECT_GT(inFront, 10);
    RecordProperty("refused_edits", refused);
}

} // namespace
