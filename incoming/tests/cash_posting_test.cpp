/*
 * Tests that booking and removing cash payments keeps the cash book's day sheets chained. Each
 * sheet's opening (Sold) must equal the previous sheet's Total, the opening counts among its
 * receipts (Incasari), and sheets are numbered 1..n in date order. Tests book through
 * BookCashOperation or PostPaymentToCashBook, passing an AskOpeningBalance callback that is only
 * consulted when a booking opens the book. They then read FiseRC and FISE_OPER back through the
 * fixture's cashDb. Later tests run two connections on the same file at once and count the
 * statements a booking costs as the book grows.
 */
#include "incoming/data/cash_posting.h"
#include "incoming/data/payment_records.h"
#include "incoming_fixture.h"
#include "ledgers/cash/cash_ledger.h"
#include "platform/db/transaction.h"
#include "platform/testing/statement_cost.h"

#include <atomic>
#include <functional>
#include <random>
#include <thread>

namespace incoming {
namespace {

using cash::testing::StoredSheet;
using testing::IncomingTest;
using testing::Lei;

// Fixed annex "AB 7", document "12", explanation and category 2, so the first test can check each
// column the booking writes.
CashPayment Cash(qint64 id, double amount, QDate day)
{
    return {id, Lei(amount), day, QStringLiteral("AB 7"), QStringLiteral("12"), QStringLiteral("plata furnizor"), 2};
}

// The opening balance box, answered by the test; counts how often it was asked and keeps what
// it proposed.
struct OpeningBox {
    // What the callback returns; left empty, asking cancels the booking.
    std::optional<suite::Currency> answer;
    int asked = 0;
    // The last proposal passed in, so tests can check the proposed opening and the first sheet it
    // names.
    std::optional<OpeningProposal> proposal;
    AskOpeningBalance ask()
    {
        // Captures this, so the OpeningBox must outlive every booking that uses the returned
        // callback.
        return [this](const OpeningProposal& p) {
            ++asked;
            proposal = p;
            return answer;
        };
    }
};

// Cancels if ever asked; the threaded tests use it where a Day(1) sheet already exists, so booking
// never needs an opening.
const auto NoBalance = [](const OpeningProposal&) -> std::optional<suite::Currency> { return std::nullopt; };

// Every test day falls in March 2024; RechainProperties adds up to 39 days to Day(1), which runs
// into April.
QDate Day(int d)
{
    return QDate(2024, 3, d);
}

class CashPosting : public IncomingTest {
protected:
    qint64 sheetOn(QDate day)
    {
        // Yields 0 when no sheet has that date, since a missing row converts to 0; the removal
        // test relies on this.
        return cashDb.scalar(QStringLiteral("SELECT idFisa FROM FiseRC WHERE Data = ?"), {db::ToIsoText(day)})
            .toLongLong();
    }
    StoredSheet on(QDate day) { return cashDb.sheet(sheetOn(day)); }
    OpeningBox box;
};

// The incasari argument is a QVariant so that a NULL receipts column can be expected. Nullness is
// compared first, and the value only when both are set.
void ExpectSheet(const StoredSheet& s, double sold, const QVariant& incasari, double plati, double total, int nrpoz)
{
    EXPECT_DOUBLE_EQ(s.sold.toDouble(), sold);
    EXPECT_EQ(s.incasari.isNull(), incasari.isNull());
    if (!incasari.isNull()) {
        EXPECT_DOUBLE_EQ(s.incasari.toDouble(), incasari.toDouble());
    }
    EXPECT_DOUBLE_EQ(s.plati.toDouble(), plati);
    EXPECT_DOUBLE_EQ(s.total.toDouble(), total);
    EXPECT_EQ(s.nrpoz.toInt(), nrpoz);
}

TEST_F(CashPosting, FirstBookingAsksTheOpeningBalance)
{
    box.answer = Lei(1000);
    EXPECT_EQ(BookCashOperation(rc, Cash(41, 150.25, Day(5)), box.ask()), CashBooking::Booked);
    EXPECT_EQ(box.asked, 1);
    // Opening 1000 counts as a receipt: 1000 - 150.25 = 849.75, on sheet number 1.
    ExpectSheet(on(Day(5)), 1000, 1000, 150.25, 849.75, 1);
    EXPECT_EQ(box.proposal->proposed, Lei(1000)) << "an empty book proposes 1000";
    // No existing sheet, so the proposal names no first sheet to keep.
    EXPECT_FALSE(box.proposal->first);

    db::Command op(rc,
                   QStringLiteral("SELECT fidfisa, nranexa, nractcasa, id_categ, explicatii, "
                                  "plati, datacrt, "
                                  "nrcrt, incasari FROM FISE_OPER WHERE id_incasare_Ostrel = 41"));
    ASSERT_TRUE(op.step());
    EXPECT_EQ(op.column(0).toLongLong(), sheetOn(Day(5)));
    EXPECT_EQ(op.column(1).toString(), QStringLiteral("AB 7"));
    EXPECT_EQ(op.column(2).toString(), QStringLiteral("12"));
    EXPECT_EQ(op.column(3).toInt(), 2);
    EXPECT_EQ(op.column(4).toString(), QStringLiteral("plata furnizor"));
    EXPECT_DOUBLE_EQ(op.column(5).toDouble(), 150.25);
    EXPECT_EQ(op.column(6).toString(), QStringLiteral("2024-03-05 00:00:00"));
    EXPECT_EQ(op.column(7).toInt(), 1) << "the row number is given at once";
    // The payment goes to plati only; receipts stay 0.
    EXPECT_EQ(op.column(8).toDouble(), 0);
}

TEST_F(CashPosting, OpeningBalanceBoxProposesAndTakesEitherSeparator)
{
    // The book opens on 01.03 with 1000; 40 paid on 20.02 proposes 1040, which keeps every
    // balance; another answer is asked about before the book's balances change.
    const OpeningProposal proposal{Lei(1040), Lei(40), cash::FirstSheet{1, QDate(2024, 3, 1), Lei(1000)}};
    const QString notANumber = QStringLiteral("Soldul initial trebuie sa fie un numar (de ex: 1000 sau 1000,50).");
    const QString question = QStringLiteral(
        "Fisa din 01.03.2024 deschide acum registrul cu soldul 1.000,00. Cu soldul initial 1.234,50 ea va incepe "
        "cu 1.194,50 si se vor schimba soldurile tuturor fiselor de dupa ea. Continuati?");
    // typed empty means the input box was cancelled; confirm is the answer queued for a follow-up
    // question.
    struct Case {
        std::optional<QString> typed;
        std::optional<sys::Answer> confirm;
        std::optional<suite::Currency> balance;
        QStringList shown; // after the input box
    } cases[] = {
        {QStringLiteral("1040"), {}, Lei(1040), {}},
        {QStringLiteral(" 1040,00 "), {}, Lei(1040), {}},
        {QStringLiteral("1234.5"), sys::Answer::Yes, Lei(1234.5), {question}},
        {QStringLiteral("1234,5"), sys::Answer::No, std::nullopt, {question}},
        {std::nullopt, {}, std::nullopt, {}},
        {QStringLiteral("1.000,00 lei"), {}, std::nullopt, {notANumber}},
        {QStringLiteral("abc"), {}, std::nullopt, {notANumber}},
    };
    // Each case below exercises the real input box against scripted dialogs rather than an
    // OpeningBox.
    const AskOpeningBalance ask = OpeningBalanceBox(suite::FormatSettings::invoicing());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.value_or(QStringLiteral("<cancel>")).toStdString());
        // Cleared per case so records() and texts() hold only this case's dialogs.
        dialogs.clear();
        dialogs.answerInput(c.typed);
        if (c.confirm)
            dialogs.answer(*c.confirm);
        // The proposed value (1040, with either separator and spaces) is taken without a question.
        // 1234.5 triggers the question, whose 1.194,50 is 1234.50 - 40; only Yes accepts it.
        EXPECT_EQ(ask(proposal), c.balance);
        ASSERT_FALSE(dialogs.records().empty());
        EXPECT_EQ(dialogs.records().front().title, QStringLiteral("Soldul initial"));
        EXPECT_EQ(dialogs.records().front().defaultText, QStringLiteral("1040"));
        // The input box is always the first record, so anything shown after it starts at index 1.
        EXPECT_EQ(dialogs.texts().mid(1), c.shown);
    }
}

TEST_F(CashPosting, CancelledOpeningBalanceBooksNothing)
{
    // The OpeningBox has no answer, so the first booking cancels and neither a sheet nor an
    // operation may be written.
    EXPECT_EQ(BookCashOperation(rc, Cash(41, 10, Day(5)), box.ask()), CashBooking::Cancelled);
    EXPECT_EQ(cashDb.count(QStringLiteral("FiseRC")), 0);
    EXPECT_EQ(cashDb.count(QStringLiteral("FISE_OPER")), 0);
}

TEST_F(CashPosting, PaymentOnADayWithASheetLowersItAndEveryLaterSheet)
{
    const qint64 first = cashDb.addSheet(Day(5), 1000, 1);
    cashDb.addOperation(first, 1, 200, QVariant());
    const qint64 later = cashDb.addSheet(Day(9), 0, 2);
    cashDb.addOperation(later, 1, QVariant(), 50);
    // Chains the hand-built sheets first, so the later sheet's opening 0 becomes the first's total
    // before any booking.
    cash::RechainAll(rc);

    for (qint64 id : {1, 2})
        EXPECT_EQ(BookCashOperation(rc, Cash(id, 100, Day(5)), box.ask()), CashBooking::Booked);
    EXPECT_EQ(box.asked, 0);
    EXPECT_EQ(cashDb.count(QStringLiteral("FiseRC")), 2);
    // Sheet 1: 1000 + 200 receipt = 1200 in, two payments of 100 out, total 1000.
    ExpectSheet(cashDb.sheet(first), 1000, 1200, 200, 1000, 1);
    // The later sheet re-opens at 1000 (was 1200), and its 50 payment leaves 950; numbering is
    // unchanged.
    ExpectSheet(cashDb.sheet(later), 1000, 1000, 50, 950, 2);
}

TEST_F(CashPosting, BackdatedPaymentGetsItsSheetBetweenTheOthers)
{
    cashDb.addSheet(Day(1), 1000, 1);
    cashDb.addOperation(sheetOn(Day(1)), 1, 300, QVariant());
    cashDb.addSheet(Day(10), 0, 2);
    cash::RechainAll(rc);

    EXPECT_EQ(BookCashOperation(rc, Cash(7, 400, Day(5)), box.ask()), CashBooking::Booked);
    EXPECT_EQ(box.asked, 0);
    // Day 1 total: 1000 + 300 = 1300, which the new Day 5 sheet takes as its opening.
    ExpectSheet(on(Day(1)), 1000, 1300, 0, 1300, 1);
    ExpectSheet(on(Day(5)), 1300, 1300, 400, 900, 2);
    EXPECT_DOUBLE_EQ(on(Day(10)).sold.toDouble(), 900);
    // The inserted sheet takes number 2, pushing the Day 10 sheet from 2 to 3.
    EXPECT_EQ(on(Day(10)).nrpoz.toInt(), 3);
}

TEST_F(CashPosting, PaymentBeforeTheOldestSheetOpensTheBook)
{
    const qint64 old = cashDb.addSheet(Day(10), 500, 1);
    cashDb.addOperation(old, 1, 200, QVariant());
    cash::RechainAll(rc);

    box.answer = Lei(1000);
    EXPECT_EQ(BookCashOperation(rc, Cash(7, 100, Day(5)), box.ask()), CashBooking::Booked);
    EXPECT_EQ(box.asked, 1);
    ASSERT_TRUE(box.proposal && box.proposal->first);
    // The old first sheet opens at 500; 500 + 100 paid = 600 would keep that opening.
    EXPECT_EQ(box.proposal->proposed, Lei(600)) << "the opening that keeps the old first sheet's";
    EXPECT_EQ(box.proposal->first->day, Day(10));
    ExpectSheet(on(Day(5)), 1000, 1000, 100, 900, 1);
    // Answering 1000 instead: the new sheet ends at 900, so the old sheet opens at 900 and 900 +
    // 200 = 1100.
    ExpectSheet(cashDb.sheet(old), 900, 1100, 0, 1100, 2);
}

TEST_F(CashPosting, APaymentIsBookedOnce)
{
    box.answer = Lei(1000);
    ASSERT_EQ(BookCashOperation(rc, Cash(3, 10, Day(5)), box.ask()), CashBooking::Booked);
    EXPECT_TRUE(IsBookedInCashBook(rc, 3));
    EXPECT_FALSE(IsBookedInCashBook(rc, 4));
    // Same payment id on another day is refused without asking and without a second row or sheet.
    EXPECT_EQ(BookCashOperation(rc, Cash(3, 10, Day(6)), box.ask()), CashBooking::AlreadyBooked);
    EXPECT_EQ(box.asked, 1);
    EXPECT_EQ(cashDb.count(QStringLiteral("FISE_OPER")), 1);
    EXPECT_EQ(cashDb.count(QStringLiteral("FiseRC")), 1);
}

TEST_F(CashPosting, RemovingTheOnlyPaymentOfTheFirstSheetKeepsTheBooksOpening)
{
    box.answer = Lei(1000);
    BookCashOperation(rc, Cash(1, 100, Day(5)), box.ask());
    BookCashOperation(rc, Cash(2, 30, Day(8)), box.ask());
    BookCashOperation(rc, Cash(3, 20, Day(8)), box.ask());

    EXPECT_TRUE(RemoveCashPayment(rc, 1));
    // Day 5 held only payment 1, so its sheet is gone and sheetOn returns 0.
    EXPECT_EQ(sheetOn(Day(5)), 0);
    // Day 8 becomes the first sheet but keeps the book's opening 1000, not Day 5's closing 900; 30
    // + 20 = 50 out.
    ExpectSheet(on(Day(8)), 1000, 1000, 50, 950, 1);

    // One of two operations of a day: the sheet stays.
    EXPECT_TRUE(RemoveCashPayment(rc, 2));
    ExpectSheet(on(Day(8)), 1000, 1000, 20, 980, 1);
    // A second removal of the same id finds nothing and reports false.
    EXPECT_FALSE(RemoveCashPayment(rc, 2));
}

// The inserted row has the same day as the book's own operation; only id_incasare_Ostrel = 9 may
// select it.
TEST_F(CashPosting, RemovalMatchesThePaymentByIdAlone)
{
    const qint64 sheet = cashDb.addSheet(Day(5), 1000, 1);
    // The cash book's own operation of that day with the same date stays.
    cashDb.addOperation(sheet, 1, 10, QVariant());
    cashDb.exec(QStringLiteral("INSERT INTO FISE_OPER (fidfisa, plati, datacrt, id_incasare_Ostrel) "
                               "VALUES (?, 40, '2024-03-05 10:30:00', 9)"),
                {sheet});
    EXPECT_TRUE(RemoveCashPayment(rc, 9));
    EXPECT_EQ(cashDb.count(QStringLiteral("FISE_OPER")), 1);
    // After removing the 40 payment: 1000 + 10 = 1010 in, nothing out.
    ExpectSheet(cashDb.sheet(sheet), 1000, 1010, 0, 1010, 1);
}

TEST_F(CashPosting, DeletingAPaymentTellsWhatHappenedInTheCashBook)
{
    const qint64 supplier = addSupplier();
    const qint64 invoice = addInvoice(supplier, 1000);
    NewPayment cash{invoice, Lei(100), Day(5), CashPaymentType, QStringLiteral("1"), {}};
    NewPayment bank{invoice, Lei(100), Day(5), QStringLiteral("OP"), QStringLiteral("2"), {}};
    const qint64 booked = StorePayment(baza, cash);
    // Same cash payment stored twice; only the first is booked, so only its deletion reports a
    // cash book message.
    const qint64 notBooked = StorePayment(baza, cash);
    const qint64 transfer = StorePayment(baza, bank);
    box.answer = Lei(1000);
    BookCashOperation(rc, Cash(booked, 100, Day(5)), box.ask());

    struct Case {
        qint64 payment;
        QStringList messages;
    } cases[] = {
        {transfer, {}},
        {notBooked, {}},
        {booked, {QStringLiteral("Am sters chitanta  din Reg de Casa")}},
    };
    for (const Case& c : cases) {
        dialogs.clear();
        // Deletion succeeds in all three cases; the message list is compared whole, so any extra
        // dialog fails the case.
        EXPECT_TRUE(DeletePayment(baza, rc, c.payment));
        EXPECT_EQ(dialogs.texts(), c.messages);
    }
    EXPECT_EQ(cashDb.count(QStringLiteral("FISE_OPER")), 0);
}

TEST_F(CashPosting, TheBookingIsReadFromThePaymentJustSaved)
{
    const qint64 supplier = addSupplier(QStringLiteral("Alfa"));
    const qint64 invoice = addInvoice(supplier, 1000, 0, 7, 3);
    const qint64 cash = StorePayment(baza, {invoice, Lei(120.5), Day(6), CashPaymentType, QStringLiteral("CH 9"), {}});
    StorePayment(baza, {invoice, Lei(50), Day(7), CashPaymentType, QStringLiteral("CH 10"), {}}); // saved after it
    const qint64 transfer = StorePayment(baza, {invoice, Lei(10), Day(6), QStringLiteral("OP"), QStringLiteral("1"), {}});

    // A bank transfer and an unknown id both give no cash payment, and posting the transfer
    // reports PaymentGone.
    EXPECT_FALSE(StoredCashPayment(baza, rc, transfer));
    EXPECT_FALSE(StoredCashPayment(baza, rc, 9999));
    EXPECT_EQ(PostPaymentToCashBook(baza, rc, transfer, {}, box.ask()), CashBooking::PaymentGone);
    std::optional<CashPayment> p = StoredCashPayment(baza, rc, cash);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->paymentId, cash);
    EXPECT_EQ(p->amount, Lei(120.5));
    EXPECT_EQ(p->day, Day(6));
    EXPECT_EQ(p->documentNumber, QStringLiteral("CH 9"));
    // The category comes from the invoice's last addInvoice argument, 3.
    EXPECT_EQ(p->categoryId, 3);
    // Before booking, annex, explanation and category are the defaults; after booking they are
    // read from the FISE_OPER row.
    EXPECT_EQ(p->annex, QStringLiteral("AB 7")) << "what the payment dialog proposes";

    box.answer = Lei(1000);
    ASSERT_EQ(PostPaymentToCashBook(baza, rc, cash, {QStringLiteral("AB 7 bis"), QStringLiteral("x"), 2}, box.ask()),
              CashBooking::Booked);
    p = StoredCashPayment(baza, rc, cash);
    EXPECT_EQ(p->annex, QStringLiteral("AB 7 bis")) << "once booked, what its operation holds";
    EXPECT_EQ(p->explanation, QStringLiteral("x"));
    EXPECT_EQ(p->categoryId, 2);
}

TEST_F(CashPosting, CashBookFailureKeepsTheCashPayment)
{
    const qint64 supplier = addSupplier();
    const qint64 invoice = addInvoice(supplier, 1000);
    const qint64 cash = StorePayment(baza, {invoice, Lei(100), Day(5), CashPaymentType, QStringLiteral("1"), {}});
    const qint64 bank = StorePayment(baza, {invoice, Lei(100), Day(5), QStringLiteral("OP"), QStringLiteral("2"), {}});
    // Without FISE_OPER, any cash book removal fails, which drives the refusal below.
    rc.executeScript(QStringLiteral("DROP TABLE FISE_OPER"));
    // A cash payment whose operation cannot be taken out stays, so none is left behind.
    EXPECT_FALSE(DeletePayment(baza, rc, cash));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Nu am putut sterge din Reg de Casa. Plata nu a fost stearsa.")});
    // The cash payment row is still in Achitari after the refusal.
    EXPECT_EQ(rows.count(QStringLiteral("Achitari"), QStringLiteral("id = %1").arg(cash)), 1);
    // A bank order was never in the cash book.
    dialogs.clear();
    EXPECT_TRUE(DeletePayment(baza, rc, bank));
    EXPECT_TRUE(dialogs.texts().isEmpty());
    // Only the cash payment remains after the bank order is deleted.
    EXPECT_EQ(rows.count(QStringLiteral("Achitari")), 1);
}

// Random sheets and operations: the re-chaining keeps the first opening, chains each opening to the
// previous total, numbers 1..n, and changes nothing when run again, from the first sheet or any.
TEST_F(CashPosting, RechainProperties)
{
    // Fixed seed, so each failure reproduces with the same sheets.
    std::mt19937 random(102);
    for (int round = 0; round < 5; ++round) {
        rc.executeScript(QStringLiteral("DELETE FROM FISE_OPER; DELETE FROM FiseRC;"));
        // 1 to 12 sheets; the opening is 0..999.99 in cents.
        const int n = 1 + int(random() % 12);
        const double opening = (random() % 100000) / 100.0;
        for (int i = 0; i < n; ++i) {
            // Dates span 40 days, so several sheets can share a date; ordering by Data then idFisa
            // breaks the tie. Openings after the first and the numbers 0..8 are noise the
            // re-chaining must overwrite.
            const qint64 s = cashDb.addSheet(Day(1).addDays(int(random() % 40)), i == 0 ? 0 : (random() % 500) / 1.0,
                                             int(random() % 9));
            // 0 to 3 operations per sheet, numbered k down to 1. Each is either a receipt or a
            // payment, with the other column NULL.
            for (int k = int(random() % 4); k > 0; --k) {
                const bool receipt = random() % 2;
                const double amount = (random() % 100000) / 100.0;
                cashDb.addOperation(s, k, receipt ? QVariant(amount) : QVariant(),
                                    receipt ? QVariant() : QVariant(amount));
            }
        }
        const qint64 firstId =
            cashDb.scalar(QStringLiteral("SELECT idFisa FROM FiseRC ORDER BY Data, idFisa LIMIT 1")).toLongLong();
        // The first sheet in chain order gets the chosen opening, which re-chaining must keep.
        cashDb.exec(QStringLiteral("UPDATE FiseRC SET Sold = ? WHERE idFisa = ?"), {opening, firstId});

        auto read = [&] {
            std::vector<std::pair<qint64, StoredSheet>> sheets;
            db::Command q(rc, QStringLiteral("SELECT idFisa FROM FiseRC ORDER BY Data, idFisa"));
            while (q.step())
                sheets.emplace_back(q.column(0).toLongLong(), cashDb.sheet(q.column(0).toLongLong()));
            return sheets;
        };
        cash::RechainAll(rc);
        const auto once = read();
        ASSERT_EQ(int(once.size()), n);
        EXPECT_DOUBLE_EQ(once[0].second.sold.toDouble(), opening);
        for (int i = 0; i < n; ++i) {
            const StoredSheet& s = once[size_t(i)].second;
            EXPECT_EQ(s.nrpoz.toInt(), i + 1);
            if (i > 0) {
                EXPECT_NEAR(s.sold.toDouble(), once[size_t(i - 1)].second.total.toDouble(), 1e-9);
            }
            // The tolerance absorbs floating sums over up to three operations.
            EXPECT_NEAR(s.total.toDouble(), s.incasari.toDouble() - s.plati.toDouble(), 1e-6)
                << "Incasari holds the opening balance and the receipts";
        }
        cash::RechainAll(rc);
        const auto twice = read();
        // Re-chaining from any sheet of a chained book changes nothing.
        cash::RechainFrom(rc, once[size_t(random() % n)].first);
        const auto cashBook = read();
        for (int i = 0; i < n; ++i) {
            const StoredSheet &a = once[size_t(i)].second, &b = twice[size_t(i)].second,
                              &c = cashBook[size_t(i)].second;
            EXPECT_EQ(a.sold, b.sold);
            EXPECT_EQ(a.total, b.total);
            EXPECT_EQ(a.incasari, b.incasari);
            EXPECT_EQ(a.plati, b.plati);
            EXPECT_EQ(a.nrpoz, b.nrpoz);
            EXPECT_EQ(a.sold, c.sold);
            EXPECT_EQ(a.total, c.total);
            EXPECT_EQ(a.incasari, c.incasari);
            EXPECT_EQ(a.nrpoz.toInt(), c.nrpoz.toInt());
        }
    }
}

// This program and the cash book write the book at the same time from their own connections; every
// operation of both is there afterwards and the book is chained.
TEST_F(CashPosting, BothProgramsWritingAtOnceLoseNoOperation)
{
    // The existing Day 1 sheet means neither thread ever needs an opening balance.
    const qint64 first = cashDb.addSheet(Day(1), 1000, 1);
    const QString path = cashDb.path();
    constexpr int Each = 25;
    std::atomic<int> failures{0};
    std::thread incoming([&] {
        db::Connection own(QStringLiteral("cncRC"));
        own.open(path);
        for (int i = 1; i <= Each; ++i) {
            try {
                // Days 2..6. Exceptions are counted rather than thrown, since they would otherwise
                // escape the thread.
                BookCashOperation(own, Cash(i, 10, Day(2 + i % 5)), NoBalance);
            } catch (...) {
                ++failures;
            }
        }
    });
    std::thread cashBook([&] {
        db::Connection own(QStringLiteral("cnc"));
        own.open(path);
        cash::testing::CashRows book(own);
        for (int i = 1; i <= Each; ++i) {
            try {
                // Each cash book write is its own transaction, adding and re-chaining together,
                // which interleaves with the other thread's bookings.
                db::Transaction t(own);
                book.addOperation(first, i, 5, QVariant());
                cash::RechainAll(own);
                t.commit();
            } catch (...) {
                ++failures;
            }
        }
    });
    incoming.join();
    cashBook.join();
    EXPECT_EQ(failures.load(), 0);
    // Bookings carry a payment id and the cash book's own receipts do not, so the two counts
    // separate the threads' rows.
    EXPECT_EQ(cashDb.count(QStringLiteral("FISE_OPER"), QStringLiteral("id_incasare_Ostrel IS NOT NULL")), Each);
    EXPECT_EQ(cashDb.count(QStringLiteral("FISE_OPER"), QStringLiteral("id_incasare_Ostrel IS NULL")), Each);
    cash::RechainAll(rc);
    db::Command last(rc, QStringLiteral("SELECT Total FROM FiseRC ORDER BY Data DESC, idFisa DESC LIMIT 1"));
    ASSERT_TRUE(last.step());
    // 1000 + 25 × 5 - 25 × 10 = 875 on the last sheet after a final re-chain.
    EXPECT_DOUBLE_EQ(last.column(0).toDouble(), 1000 + Each * 5 - Each * 10);
}

// Two workstations of this program book cash payments at once on days that have no sheet yet:
// each day gets one sheet, no operation is lost and the book is chained.
TEST_F(CashPosting, TwoWorkstationsBookingAtOnceMakeOneSheetPerDay)
{
    cashDb.addSheet(Day(1), 1000, 1);
    const QString path = cashDb.path();
    constexpr int Each = 20;
    std::atomic<int> failures{0};
    auto workstation = [&](qint64 firstId) {
        db::Connection own(QStringLiteral("cncRC"));
        own.open(path);
        for (int i = 0; i < Each; ++i) {
            try {
                // Ids 1..20 and 1001..1020 never collide, so no booking is refused as already
                // booked. Days cycle 2..7.
                BookCashOperation(own, Cash(firstId + i, 10, Day(2 + i % 6)), NoBalance);
            } catch (...) {
                ++failures;
            }
        }
    };
    std::thread a(workstation, 1), b(workstation, 1001);
    a.join();
    b.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(cashDb.count(QStringLiteral("FISE_OPER")), 2 * Each);
    // Day 1 plus the six days 2..7 gives 7 sheets; both threads racing to create the same day must
    // still give one.
    EXPECT_EQ(cashDb.count(QStringLiteral("FiseRC")), 7);
    EXPECT_EQ(cashDb.scalar(QStringLiteral("SELECT count(*) FROM (SELECT Data FROM FiseRC GROUP BY Data HAVING "
                                           "count(*) > 1)"))
                  .toInt(),
              0);
    db::Command last(rc, QStringLiteral("SELECT Total FROM FiseRC ORDER BY Data DESC, idFisa DESC LIMIT 1"));
    ASSERT_TRUE(last.step());
    // 1000 - 40 payments × 10 = 600.
    EXPECT_DOUBLE_EQ(last.column(0).toDouble(), 1000 - 2 * Each * 10);
}

} // namespace
} // namespace incoming

namespace incoming {
namespace {

// A cash payment on the book's last day, booked and deleted again, reads and writes as much on
// a book of 400 days as on one of 40: what it changes, not the age of the book.
TEST_F(CashPosting, APaymentOnTheLastDayCostsTheSameOnABookTenTimesAsOld)
{
    auto daysBefore = [this](int days) {
        // Days before 31.03.2024, two operations each, chained.
        cashDb.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                   "INSERT INTO FiseRC (Data, Sold) SELECT date('2024-03-31', '-' || i || ' days'), "
                                   "1000 FROM n WHERE date('2024-03-31', '-' || i || ' days') NOT IN "
                                   "(SELECT Data FROM FiseRC)"),
                    {days - 1});
        // Only sheets without operations get the two rows (receipts 10 and 20, payments 3 each). A
        // second call therefore adds rows just for the newly added days.
        cashDb.exec(QStringLiteral("INSERT INTO FISE_OPER (fidfisa, nrcrt, incasari, plati, datacrt) "
                                   "SELECT idFisa, k, 10 * k, 3, Data FROM FiseRC, (SELECT 1 AS k UNION ALL SELECT 2) "
                                   "WHERE idFisa NOT IN (SELECT fidfisa FROM FISE_OPER)"));
        cash::RechainAll(rc);
    };
    const struct {
        const char* what;
        std::function<void()> write;
    } steps[] = {
        {"booked", [&] { ASSERT_EQ(BookCashOperation(rc, Cash(41, 150.25, Day(31)), box.ask()), CashBooking::Booked); }},
        {"deleted", [&] { ASSERT_TRUE(RemoveCashPayment(rc, 41)); }},
    };
    // Rows are runs (40 days, then 400), columns are steps (book, delete).
    long long cost[2][2] = {};
    for (int run = 0; run < 2; ++run) {
        // The second run extends the same book: dates already present are skipped, so it ends with
        // 400 sheets.
        daysBefore(run == 0 ? 40 : 400);
        // Booking then deleting must restore this closing total.
        const double closing = on(Day(31)).total.toDouble();
        for (int s = 0; s < 2; ++s) {
            // Counts only the statements run while this step's write executes on the same
            // connection.
            sys::StatementCost c(rc);
            steps[s].write();
            cost[run][s] = c.steps;
        }
        EXPECT_DOUBLE_EQ(on(Day(31)).total.toDouble(), closing) << "the book is as it was";
        EXPECT_EQ(box.asked, 0);
    }
    for (int s = 0; s < 2; ++s) {
        EXPECT_GT(cost[0][s], 0) << steps[s].what;
        // Equal costs mean a Day 31 booking or removal touches only what it changes, not the 360
        // older sheets.
        EXPECT_EQ(cost[0][s], cost[1][s]) << steps[s].what;
    }
}

} // namespace
} // namespace incoming
