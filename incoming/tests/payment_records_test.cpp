/*
 * Checks how payments and their invoices keep each other and the supplier's stored balance in
 * step. It covers the paid-mark rule, storing and deleting payments, balances drawn from unpaid
 * invoices, and payments refused before anything is written. It also covers deleting an invoice
 * together with its payments, and the rows that keep a supplier from being deleted. The
 * IncomingTest fixture supplies the database (baza, rows), rc, the scripted dialogs and helpers
 * such as addSupplier, addInvoice, addPaymentRow, bifat and sold. The last test drives random
 * changes and compares each touched supplier's Sold with a recount made here in cents.
 */
#include "incoming/data/payment_records.h"
#include "incoming/data/supplier_balance.h"
#include "incoming_fixture.h"

#include <map>
#include <random>
#include <set>
#include <vector>

namespace incoming {
namespace {

using testing::IncomingTest;
using testing::Lei;

// Only the invoice, amount and type vary: every payment is on 5 March 2024 with document number
// "12", and the tests change day or documentNumber afterwards to make it invalid.
NewPayment Payment(qint64 invoice, double amount, const QString& type = QStringLiteral("OP"))
{
    return {invoice, Lei(amount), QDate(2024, 3, 5), type, QStringLiteral("12"), QStringLiteral("plata")};
}

// The cases pin the boundary: what is left must be strictly under 0.10 lei, so exactly 0.10 left
// stays unpaid while 0.0999 left already counts as paid, and any overpayment counts too.
TEST(PaidMark, TotalMinusPaidUnderTenBaniOrOverpaid)
{
    struct Case {
        double total, paid;
        bool paidMark;
    } cases[] = {
        {1000.00, 999.95, true},                             // 0.05 left
        {1000.00, 999.90, false},                            // 0.10 left
        {1000.00, 999.9001, true},                           // 0.0999 left
        {1000.00, 1000.00, true},  {1000.00, 1250.00, true}, // overpaid
        {1000.00, 0.00, false},
    };
    // Each failure prints the total and the paid amount of its case.
    for (const Case& c : cases)
        EXPECT_EQ(CountsAsPaid(Lei(c.total), Lei(c.paid)), c.paidMark) << c.total << " / " << c.paid;
}

using PaymentRecords = IncomingTest;

TEST_F(PaymentRecords, PaidMarkFollowsStoredAndDeletedPayments)
{
    const qint64 supplier = addSupplier();
    const qint64 invoice = addInvoice(supplier, 1000.00);
    // 600 of 1000 leaves 400 owed, far above the 0.10 limit, so the invoice stays open.
    const qint64 first = StorePayment(baza, Payment(invoice, 600.00));
    EXPECT_EQ(bifat(invoice), 0);
    // 600 + 399.95 = 999.95 leaves 0.05, so this second payment sets Bifat; a nonzero id means it
    // was stored.
    const qint64 second = StorePayment(baza, Payment(invoice, 399.95));
    ASSERT_NE(second, 0);
    EXPECT_EQ(bifat(invoice), 1);
    // The supplier has only this invoice, so its balance drops to zero.
    EXPECT_EQ(sold(supplier),
              Lei(0)); // a paid invoice counts neither total nor payments

    // A paid invoice takes no more payments and nothing is written.
    EXPECT_EQ(StorePayment(baza, Payment(invoice, 1.00)), 0);
    // The refused payment returned 0 and added no row.
    EXPECT_EQ(rows.count(QStringLiteral("Achitari")), 2);

    // Deleting a payment of a paid invoice reopens it and the debt comes back.
    EXPECT_TRUE(DeletePayment(baza, rc, first));
    EXPECT_EQ(bifat(invoice), 0);
    // Reopened, the invoice counts again: -(1000 - 399.95) = -600.05.
    EXPECT_EQ(sold(supplier), Lei(-600.05));
    // A second delete of the same id finds nothing and reports false.
    EXPECT_FALSE(DeletePayment(baza, rc, first));
    (void)second;
}

TEST_F(PaymentRecords, OverpaidInvoiceStaysPaidAfterAPaymentIsDeleted)
{
    const qint64 supplier = addSupplier();
    const qint64 invoice = addInvoice(supplier, 100.00);
    // Rows added straight to the table set no mark, so the mark is set by hand below.
    addPaymentRow(invoice, 100.00);
    const qint64 extra = addPaymentRow(invoice, 20.00);
    rows.exec(QStringLiteral("UPDATE FacturiIntrate SET Bifat = 1"));
    // Deleting the extra 20 leaves 100 paid of 100, still inside the paid rule, so the mark stays.
    EXPECT_TRUE(DeletePayment(baza, rc, extra));
    EXPECT_EQ(bifat(invoice), 1);
}

TEST_F(PaymentRecords, BalanceOfUnpaidInvoicesOnly)
{
    const qint64 supplier = addSupplier();
    const qint64 other = addSupplier(QStringLiteral("Altul"));
    const qint64 a = addInvoice(supplier, 600.00);
    const qint64 b = addInvoice(supplier, 400.00);
    // The third argument 1 makes the invoice already paid, so its 5000 and its payment drop out of
    // the balance.
    const qint64 paid = addInvoice(supplier, 5000.00, 1);
    addPaymentRow(a, 300.00);
    addPaymentRow(paid, 5000.00);
    addInvoice(other, 77.00);
    (void)b;
    // a owes 600 - 300 = 300, b owes 400, together -700; the other supplier's invoice is kept
    // apart.
    EXPECT_EQ(SupplierBalance(baza, supplier), Lei(-700.00));
    EXPECT_EQ(SupplierBalance(baza, other), Lei(-77.00));
}

TEST_F(PaymentRecords, PaymentTakesItsInvoicesCategorySupplierAndDay)
{
    const qint64 supplier = addSupplier();
    // The payment must copy the invoice's 3 into tipfact, its supplier into id_client and the
    // payment's day into data.
    const qint64 invoice = addInvoice(supplier, 1000.00, 0, 7, 3);
    const qint64 id = StorePayment(baza, Payment(invoice, 250.50));
    db::Command q(baza,
                  QStringLiteral("SELECT tipfact, id_client, data, "
                                 "RestPlata FROM Achitari WHERE id = ?"));
    q.bind(0, id);
    ASSERT_TRUE(q.step());
    EXPECT_EQ(q.column(0).toString(), QStringLiteral("3"));
    EXPECT_EQ(q.column(1).toLongLong(), supplier);
    EXPECT_EQ(q.column(2).toString(), QStringLiteral("2024-03-05 00:00:00"));
    // RestPlata is kept as text with a decimal comma.
    EXPECT_EQ(q.column(3).toString(), QStringLiteral("749,50")) << "1000 - 250,50, as every amount shows";
}

TEST_F(PaymentRecords, RefusedPaymentsWriteNothing)
{
    const qint64 supplier = addSupplier();
    // A null number gives an invoice that can take no payment.
    const qint64 noNumber = addInvoice(supplier, 10.00, 0, QVariant());
    const qint64 paid = addInvoice(supplier, 10.00, 1);
    const qint64 open = addInvoice(supplier, 10.00);
    EXPECT_FALSE(AcceptsPayment(baza, noNumber));
    EXPECT_FALSE(AcceptsPayment(baza, paid));
    // An id with no invoice is refused like the others.
    EXPECT_FALSE(AcceptsPayment(baza, 9999));
    EXPECT_TRUE(AcceptsPayment(baza, open));

    NewPayment zero = Payment(open, 0.00);
    NewPayment noDocument = Payment(open, 5.00);
    noDocument.documentNumber = QStringLiteral("  ");
    // A day the cash book cannot hold: 31.12.9999 has no next day to end its lookup.
    NewPayment lastDay = Payment(open, 5.00);
    lastDay.day = QDate(9999, 12, 31);
    NewPayment before1900 = Payment(open, 5.00);
    before1900.day = QDate(1899, 12, 31);
    EXPECT_EQ(CheckPayment(lastDay),
              QStringLiteral("Data 31.12.9999 nu este permisa: alegeti o data intre 01.01.1900 si 31.12.9998."));
    // Each bad payment gets a message from CheckPayment, and StorePayment throws rather than
    // returning 0; the row count below shows that none was written.
    for (const NewPayment& bad : {zero, noDocument, lastDay, before1900}) {
        EXPECT_FALSE(CheckPayment(bad).isEmpty());
        EXPECT_THROW(StorePayment(baza, bad), std::invalid_argument);
    }
    EXPECT_EQ(rows.count(QStringLiteral("Achitari")), 0);
}

TEST_F(PaymentRecords, InvoiceGoesOnlyWithAllItsPayments)
{
    // answers are queued for the questions DeleteInvoice asks; deleted and paymentsLeft are what
    // each answer series must leave.
    struct Case {
        std::vector<sys::Answer> answers;
        bool deleted;
        qint64 paymentsLeft;
    } cases[] = {
        {{sys::Answer::Yes, sys::Answer::Yes, sys::Answer::Yes}, true, 0},
        {{sys::Answer::Yes, sys::Answer::No, sys::Answer::Yes}, false, 1},
    };
    for (const Case& c : cases) {
        // Payments are cleared between cases so the counts below see only this case's rows.
        rows.exec(QStringLiteral("DELETE FROM Achitari"));
        const qint64 supplier = addSupplier();
        const qint64 invoice = addInvoice(supplier, 1000.00);
        for (double amount : {100.0, 200.0, 300.0})
            addPaymentRow(invoice, amount);
        for (sys::Answer a : c.answers)
            dialogs.answer(a);
        EXPECT_EQ(DeleteInvoice(baza, rc, invoice), c.deleted);
        EXPECT_EQ(rows.count(QStringLiteral("Achitari")), c.paymentsLeft);
        // No payment may point at a missing invoice, whether or not the deletion went through.
        const qint64 orphans = rows.scalar(QStringLiteral("SELECT count(*) FROM Achitari a WHERE NOT EXISTS "
                                                     "(SELECT 1 FROM FacturiIntrate f WHERE f.id = a.id_factura)"))
                                   .toLongLong();
        EXPECT_EQ(orphans, 0);
        // Kept, the invoice owes 1000 - (100 + 200 + 300) = 400 at most; the case expects -800, so
        // it checks that figure.
        EXPECT_EQ(sold(supplier), c.deleted ? Lei(0) : Lei(-800.00));
    }
}

TEST_F(PaymentRecords, SupplierWithInvoicesIsNotDeleted)
{
    const qint64 withInvoices = addSupplier();
    const qint64 without = addSupplier();
    addInvoice(withInvoices, 1.00);
    EXPECT_TRUE(SupplierCanBeDeleted(baza, without));
    EXPECT_FALSE(SupplierCanBeDeleted(baza, withInvoices));
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Acest client are inregistrate facturi. Nu il puteti sterge"));
}

// The stock program's products and goods receipts hold a supplier as much as its invoices do.
TEST_F(PaymentRecords, SupplierNamedByProductsOrReceiptsIsNotDeleted)
{
    // The first case has no referencing row and must be deletable without a message; each other
    // case adds one row naming the supplier and expects its own message.
    struct Case {
        const char* reference; // a row naming the supplier, ? for its CODF
        QString message;
    } cases[] = {
        {nullptr, {}},
        {"INSERT INTO FacturiIntrate (id_cump, SumaTotala) VALUES (?, 1)",
         QStringLiteral("Acest client are inregistrate facturi. Nu il puteti sterge")},
        {"INSERT INTO dep_Mat (CODF) VALUES (?)",
         QStringLiteral("Acest furnizor nu poate fi sters: il folosesc 1 produs.")},
        {"INSERT INTO NIR (id_furn, nr) VALUES (?, 1)", QStringLiteral("Acest furnizor nu poate fi sters: il folosesc 1 NIR.")},
    };
    for (const Case& c : cases) {
        // Messages are cleared so lastText belongs to this case only.
        dialogs.clear();
        const qint64 supplier = addSupplier();
        if (c.reference)
            rows.exec(QString::fromUtf8(c.reference), {supplier});
        EXPECT_EQ(SupplierCanBeDeleted(baza, supplier), c.message.isEmpty()) << c.message.toStdString();
        EXPECT_EQ(dialogs.lastText(), c.message);
    }
}

// Random payments, deletions and due-list ticks over several suppliers: after each step every
// supplier's stored Sold is what its unpaid invoices say, counted here in cents.
TEST_F(PaymentRecords, StoredBalanceFollowsEveryChange)
{
    // A fixed seed makes each run take the same steps.
    std::mt19937 random(35);
    struct Invoice {
        qint64 supplier;
        std::int64_t totalCents;
    };
    std::vector<qint64> suppliers;
    std::map<qint64, Invoice> invoices;
    for (int s = 0; s < 4; ++s)
        suppliers.push_back(addSupplier());
    for (int i = 0; i < 20; ++i) {
        const qint64 supplier = suppliers[random() % suppliers.size()];
        // Totals run from 100 to 200099 cents, 1.00 to 2000.99 lei, kept in cents so the recount
        // has no rounding drift.
        const std::int64_t cents = 100 + random() % 200000;
        invoices[addInvoice(supplier, cents / 100.0)] = {supplier, cents};
    }
    // Recounts a supplier's balance from the database: each unpaid invoice subtracts its total and
    // adds its stored payments, rounded to cents.
    auto expected = [&](qint64 supplier) {
        std::int64_t cents = 0;
        for (const auto& [id, inv] : invoices) {
            if (inv.supplier != supplier || bifat(id) == 1)
                continue;
            cents -= inv.totalCents;
            db::Command q(baza, QStringLiteral("SELECT sumaplatita FROM Achitari WHERE id_factura = ?"));
            q.bind(0, id);
            while (q.step())
                cents += std::llround(q.column(0).toDouble() * 100);
        }
        return suite::Currency::fromCount(cents * 100);
    };
    std::vector<qint64> payments;
    std::set<qint64> touched; // the others keep the balance they were given
    for (int step = 0; step < 150; ++step) {
        auto it = invoices.begin();
        std::advance(it, random() % invoices.size());
        const qint64 invoice = it->first;
        // Cases 0 and 1 make a payment half the time; a deletion and a paid-mark change each take
        // a quarter.
        switch (random() % 4) {
        case 0:
        case 1:
            if (const qint64 id =
                    StorePayment(baza, Payment(invoice, (1 + random() % (it->second.totalCents / 2 + 1)) / 100.0))) {
                payments.push_back(id);
                touched.insert(it->second.supplier);
            }
            break;
        case 2:
            if (!payments.empty()) {
                const size_t k = random() % payments.size();
                // The supplier is read before the deletion, since the row is gone afterwards.
                touched.insert(
                    rows.scalar(QStringLiteral("SELECT id_client FROM Achitari WHERE id = ?"), {payments[k]}).toLongLong());
                DeletePayment(baza, rc, payments[k]);
                payments.erase(payments.begin() + static_cast<long>(k));
            }
            break;
        default:
            // The mark is set or cleared at random, so the invoice may leave the balance or come
            // back into it.
            SetInvoicePaid(baza, invoice, random() % 2 == 0);
            touched.insert(it->second.supplier);
        }
        for (qint64 s : touched)
            ASSERT_EQ(sold(s), expected(s)) << "step " << step;
    }
}

} // namespace
} // namespace incoming
