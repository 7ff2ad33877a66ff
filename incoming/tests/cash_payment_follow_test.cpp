// A cash payment's operation follows the payment: booked on the day's sheet however its date is
// stored, put back exactly when the payment is deleted, moved and changed with an edit, and
// finished after a program stopped between the two databases.
#include "incoming/data/cash_posting.h"
#include "incoming/data/payment_records.h"
#include "incoming/data/supplier_balance.h"
#include "incoming_fixture.h"
#include "platform/db/transaction.h"

#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <sqlite3.h>
#include <thread>

namespace incoming {
namespace {

using cash::testing::StoredSheet;
using testing::IncomingTest;
using testing::Lei;

QDate Mar(int d)
{
    return QDate(2024, 3, d);
}

struct Sheet {
    QString data;
    QVariant sold, incasari, plati, total, nrpoz;
    bool operator==(const Sheet&) const = default;
};

class FollowTest : public IncomingTest {
protected:
    FollowTest()
    {
        supplier = addSupplier(QStringLiteral("Alfa"));
        invoice = addInvoice(supplier, 5000, 0, 17, 2);
    }

    std::vector<Sheet> book()
    {
        std::vector<Sheet> out;
        db::Command q(rc, QStringLiteral("SELECT Data, Sold, Incasari, PLati, Total, nrpoz FROM FiseRC ORDER BY Data, "
                                         "idFisa"));
        while (q.step())
            out.push_back({q.column(0).toString(), q.column(1), q.column(2), q.column(3), q.column(4), q.column(5)});
        return out;
    }
    // A sheet the cash book made, chained, with a receipt.
    qint64 cashBookSheet(const QDate& day, double receipt)
    {
        const qint64 id = cashDb.addSheet(day, 0.0);
        cashDb.addOperation(id, 1, receipt, 0.0);
        return id;
    }
    qint64 sheetOn(const QDate& day)
    {
        return cash::SheetOfDay(rc, day).value_or(0);
    }
    qint64 pay(double amount, const QDate& day, const QString& type = CashPaymentType)
    {
        return StorePayment(baza, {invoice, Lei(amount), day, type, QStringLiteral("CH 3"), {}});
    }
    // The payment dialog's booking with the proposed opening balance accepted.
    CashBooking book(qint64 payment)
    {
        return PostPaymentToCashBook(baza, rc, payment, {QStringLiteral("AB 17"), QStringLiteral("Alfa"), std::nullopt},
                                     [](const OpeningProposal& p) -> std::optional<suite::Currency> {
                                         return p.proposed;
                                     });
    }
    double plati(qint64 payment)
    {
        return cashDb.scalar(QStringLiteral("SELECT plati FROM FISE_OPER WHERE id_incasare_Ostrel = ?"), {payment})
            .toDouble();
    }

    qint64 supplier = 0, invoice = 0;
};

TEST_F(FollowTest, ADaysSheetStoredWithoutATimeTakesThePayment)
{
    // The cash book once stored the day alone; the payment of that day goes on that sheet,
    // not on a second sheet of the same day.
    const qint64 day = cashDb.exec(QStringLiteral("INSERT INTO FiseRC (Data, Sold, nrpoz) VALUES ('2024-03-05', 1000, 1)"));
    cashDb.addOperation(day, 1, 200.0, 0.0);
    const qint64 next = cashDb.exec(QStringLiteral("INSERT INTO FiseRC (Data, Sold, nrpoz) VALUES ('2024-03-06', 0, 2)"));
    cashDb.addOperation(next, 1, 10.0, 0.0);
    cash::RechainAll(rc);
    ASSERT_EQ(book(pay(150, Mar(5))), CashBooking::Booked);
    EXPECT_EQ(cashDb.count(QStringLiteral("FiseRC")), 2);
    EXPECT_EQ(cashDb.count(QStringLiteral("FISE_OPER"), QStringLiteral("fidfisa = %1").arg(day)), 2);
    EXPECT_DOUBLE_EQ(cashDb.sheet(day).total.toDouble(), 1050);
    EXPECT_DOUBLE_EQ(cashDb.sheet(next).sold.toDouble(), 1050);
    // A payment the day after a day-only sheet opens with that sheet's closing.
    ASSERT_EQ(book(pay(50, Mar(7))), CashBooking::Booked);
    EXPECT_DOUBLE_EQ(cashDb.sheet(sheetOn(Mar(7))).sold.toDouble(), 1060);
}

TEST_F(FollowTest, BookingThenDeletingLeavesEverySheetAsItWas)
{
    // The book opens on 01.03 with 1000 (the cash book's typed opening), with sheets on 01.03,
    // 10.03 and 20.03. A payment on each kind of day, booked and deleted again.
    struct Case {
        const char* what;
        QDate day;
        int sheetsWhileBooked;
    } cases[] = {
        {"before the first sheet (20.02, 1040 proposed)", QDate(2024, 2, 20), 4},
        {"on a day with a sheet", Mar(10), 3},
        {"between two sheets", Mar(15), 4},
        {"after the last sheet", Mar(25), 4},
    };
    const qint64 first = cashDb.addSheet(Mar(1), 1000.0);
    cashDb.addOperation(first, 1, 200.0, 0.0);
    cashBookSheet(Mar(10), 30);
    cashBookSheet(Mar(20), 5);
    cash::RechainAll(rc);
    const std::vector<Sheet> before = book();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 payment = pay(40, c.day);
        ASSERT_EQ(book(payment), CashBooking::Booked);
        EXPECT_EQ(cashDb.count(QStringLiteral("FiseRC")), c.sheetsWhileBooked);
        EXPECT_DOUBLE_EQ(cashDb.sheet(first).sold.toDouble(), 1000) << "the book's opening is kept";
        ASSERT_TRUE(DeletePayment(baza, rc, payment));
        EXPECT_EQ(book(), before);
    }
}

TEST_F(FollowTest, PaymentsInFrontOfTheBookComeOutInAnyOrder)
{
    // The book opens on 01.03 with 1000 (a receipt of 200 that day, 10.03 after it). Supplier
    // payments dated before it are booked (the proposed opening accepted, or another amount
    // typed), corrected in the payments grid and deleted. A proposal accepted is derived from
    // the book: the sheets from 01.03 on keep their balances at every step. A typed amount
    // is the user's statement of the cash on hand that day: when its sheet goes, 01.03 opens
    // with it.
    enum Kind { Pay, Correct, Delete };
    struct Step {
        Kind kind;
        int payment; // 0 or 1: the case's first or second payment
        double amount = 0;
        QDate day = {};
        std::optional<double> typed = {}; // the opening typed; none: the proposal accepted
    };
    const QDate feb15(2024, 2, 15), feb20(2024, 2, 20);
    struct Case {
        const char* what;
        std::vector<Step> steps;
        double openingAfter; // 01.03's opening once every payment is gone
    } cases[] = {
        {"40 on 20.02, then 60 on 15.02, deleted in booking order",
         {{Pay, 0, 40, feb20}, {Pay, 1, 60, feb15}, {Delete, 0}, {Delete, 1}}, 1000},
        {"60 on 15.02, then 40 on 20.02, deleted in booking order",
         {{Pay, 0, 60, feb15}, {Pay, 1, 40, feb20}, {Delete, 0}, {Delete, 1}}, 1000},
        {"40 and 60 both on 20.02, the 40 deleted first",
         {{Pay, 0, 40, feb20}, {Pay, 1, 60, feb20}, {Delete, 0}, {Delete, 1}}, 1000},
        {"40 and 60 both on 20.02, the 60 deleted first",
         {{Pay, 0, 40, feb20}, {Pay, 1, 60, feb20}, {Delete, 1}, {Delete, 0}}, 1000},
        {"40 on 20.02 corrected to 30, then deleted", {{Pay, 0, 40, feb20}, {Correct, 0, 30}, {Delete, 0}}, 1000},
        {"40 on 20.02 with 1500 typed: 01.03 keeps the statement", {{Pay, 0, 40, feb20, 1500}, {Delete, 0}}, 1500},
        {"40 on 20.02 with 1500 typed, 60 on 15.02 proposed, deleted in booking order",
         {{Pay, 0, 40, feb20, 1500}, {Pay, 1, 60, feb15}, {Delete, 0}, {Delete, 1}}, 1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cashDb.exec(QStringLiteral("DELETE FROM FISE_OPER"));
        cashDb.exec(QStringLiteral("DELETE FROM FiseRC"));
        rows.exec(QStringLiteral("DELETE FROM Achitari"));
        const qint64 first = cashDb.addSheet(Mar(1), 1000.0);
        cashDb.addOperation(first, 1, 200.0, 0.0);
        const qint64 next = cashBookSheet(Mar(10), 30);
        cash::RechainAll(rc);
        const StoredSheet firstBefore = cashDb.sheet(first), nextBefore = cashDb.sheet(next);
        const std::vector<Sheet> before = book();
        bool stated = false;
        qint64 ids[2] = {0, 0};
        for (const Step& step : c.steps) {
            if (step.kind == Pay) {
                ids[step.payment] = pay(step.amount, step.day);
                const auto answer = [&](const OpeningProposal& p) -> std::optional<suite::Currency> {
                    return step.typed ? Lei(*step.typed) : p.proposed;
                };
                ASSERT_EQ(PostPaymentToCashBook(baza, rc, ids[step.payment], {QStringLiteral("AB 17"), {}, {}}, answer),
                          CashBooking::Booked);
                stated = stated || step.typed;
            } else if (step.kind == Correct) {
                const QDate day = step.day.isValid() ? step.day : feb20;
                ASSERT_EQ(SavePaymentEdit(baza, rc, ids[step.payment], {Lei(step.amount), day, CashPaymentType,
                                                                         QStringLiteral("CH 3")}),
                          QString());
            } else {
                ASSERT_TRUE(DeletePayment(baza, rc, ids[step.payment]));
            }
            if (!stated) {
                for (const auto& [id, was] : {std::pair{first, firstBefore}, std::pair{next, nextBefore}}) {
                    const StoredSheet now = cashDb.sheet(id);
                    EXPECT_DOUBLE_EQ(now.sold.toDouble(), was.sold.toDouble()) << "sheet " << id;
                    EXPECT_DOUBLE_EQ(now.total.toDouble(), was.total.toDouble()) << "sheet " << id;
                }
            }
        }
        EXPECT_EQ(cashDb.count(QStringLiteral("FiseRC")), 2);
        EXPECT_DOUBLE_EQ(cashDb.sheet(first).sold.toDouble(), c.openingAfter);
        EXPECT_DOUBLE_EQ(cashDb.sheet(next).sold.toDouble(), c.openingAfter + 200);
        if (!stated)
            EXPECT_EQ(book(), before);
    }
}

TEST_F(FollowTest, DeletingThePaymentThatStartedTheBookKeepsItsOpening)
{
    // The first cash payment opened the book with 1000 typed; the cash book chained its next
    // day from it. Without the payment the next day opens with the book's 1000.
    const qint64 payment = pay(100, Mar(1));
    ASSERT_EQ(PostPaymentToCashBook(baza, rc, payment, {}, [](const OpeningProposal&) {
                  return std::optional<suite::Currency>(Lei(1000));
              }),
              CashBooking::Booked);
    const qint64 next = cashDb.addSheet(Mar(5), 900.0, 2);
    cashDb.addOperation(next, 1, 50.0, 0.0);
    cash::RechainAll(rc);
    ASSERT_TRUE(DeletePayment(baza, rc, payment));
    const StoredSheet s = cashDb.sheet(next);
    EXPECT_DOUBLE_EQ(s.sold.toDouble(), 1000);
    EXPECT_DOUBLE_EQ(s.total.toDouble(), 1050);
    EXPECT_EQ(s.nrpoz.toInt(), 1);
}

TEST_F(FollowTest, AnEditReachesTheCashOperationOrIsRefused)
{
    const qint64 first = cashBookSheet(Mar(1), 0);
    cashDb.exec(QStringLiteral("UPDATE FiseRC SET Sold = 1000"));
    cashBookSheet(Mar(7), 10);
    cash::RechainAll(rc);
    const qint64 payment = pay(150.25, Mar(5));
    ASSERT_EQ(book(payment), CashBooking::Booked);

    struct Case {
        const char* what;
        PaymentEdit edit;
        QString refusal;
        std::optional<QDate> sheetDay; // where its operation is (nullopt: none)
        double lastTotal;               // the 07.03 sheet's closing
    } cases[] = {
        {"amount corrected", {Lei(100), Mar(5), CashPaymentType, "CH 3"}, {}, Mar(5), 910},
        {"moved to a day with a sheet", {Lei(100), Mar(7), CashPaymentType, "CH 4"}, {}, Mar(7), 910},
        {"moved to a day without one", {Lei(100), Mar(6), CashPaymentType, "CH 4"}, {}, Mar(6), 910},
        {"before the book's first sheet",
         {Lei(100), QDate(2024, 2, 20), CashPaymentType, "CH 4"},
         "Data platii este inaintea primei fise din Registrul de casa. Stergeti plata si introduceti-o din nou.",
         Mar(6),
         910},
        {"no longer cash", {Lei(100), Mar(6), QStringLiteral("OP"), "CH 4"}, {}, std::nullopt, 1010},
        {"cash again", {Lei(120), Mar(5), CashPaymentType, "CH 5"}, {}, Mar(5), 890},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SavePaymentEdit(baza, rc, payment, c.edit), c.refusal);
        if (c.sheetDay) {
            EXPECT_EQ(cashDb.scalar(QStringLiteral("SELECT s.Data FROM FISE_OPER o JOIN FiseRC s ON s.idFisa = o.fidfisa "
                                                   "WHERE o.id_incasare_Ostrel = ?"),
                                    {payment})
                          .toString()
                          .left(10),
                      c.sheetDay->toString(Qt::ISODate));
            EXPECT_DOUBLE_EQ(plati(payment), rows.scalar(QStringLiteral("SELECT sumaplatita FROM Achitari WHERE id = ?"),
                                                         {payment})
                                                 .toDouble())
                << "never two different figures";
        } else {
            EXPECT_FALSE(IsBookedInCashBook(rc, payment));
        }
        EXPECT_DOUBLE_EQ(cashDb.sheet(sheetOn(Mar(7))).total.toDouble(), c.lastTotal);
        EXPECT_DOUBLE_EQ(cashDb.sheet(first).sold.toDouble(), 1000);
        EXPECT_TRUE(HalfDoneCashPayments(baza, rc).empty());
        // A sheet the operation left is gone; one sheet a day.
        EXPECT_EQ(cashDb.count(QStringLiteral("FiseRC"), QStringLiteral("NOT EXISTS (SELECT 1 FROM FISE_OPER WHERE "
                                                                        "fidfisa = idFisa)")),
                  0);
    }
    EXPECT_EQ(rows.scalar(QStringLiteral("SELECT nrdoc FROM Achitari WHERE id = ?"), {payment}).toString(), "CH 5");
    EXPECT_EQ(cashDb.scalar(QStringLiteral("SELECT nractcasa FROM FISE_OPER WHERE id_incasare_Ostrel = ?"), {payment})
                  .toString(),
              "CH 5");
}

TEST_F(FollowTest, ABookingChecksUnderTheLockThatThePaymentIsStillThere)
{
    cashBookSheet(Mar(1), 100);
    cash::RechainAll(rc);
    const qint64 payment = pay(20, Mar(2));
    // Another workstation deleted it between the save and the booking.
    ASSERT_TRUE(DeletePayment(baza, rc, payment));
    EXPECT_EQ(book(payment), CashBooking::PaymentGone);
    EXPECT_EQ(cashDb.count(QStringLiteral("FISE_OPER"), QStringLiteral("id_incasare_Ostrel IS NOT NULL")), 0);
    EXPECT_EQ(cashDb.count(QStringLiteral("FiseRC")), 1);
    // And one booked twice (two desks on "Update RC") has one operation.
    const qint64 other = pay(30, Mar(2));
    EXPECT_EQ(book(other), CashBooking::Booked);
    EXPECT_EQ(book(other), CashBooking::AlreadyBooked);
    EXPECT_EQ(cashDb.count(QStringLiteral("FISE_OPER"), QStringLiteral("id_incasare_Ostrel = %1").arg(other)), 1);
}

TEST_F(FollowTest, HalfDoneBookingsAreFoundAndFinished)
{
    // What a program stopped between the two databases leaves: a cash payment saved and not
    // booked, an operation whose payment was deleted, and one whose payment was edited.
    const qint64 sheet = cashBookSheet(Mar(1), 0);
    cashDb.exec(QStringLiteral("UPDATE FiseRC SET Sold = 1000"));
    cash::RechainAll(rc);
    const qint64 notBooked = pay(10, Mar(3));
    const qint64 deleted = pay(20, Mar(4));
    const qint64 edited = pay(30, Mar(4));
    const qint64 bank = pay(40, Mar(4), QStringLiteral("OP"));
    ASSERT_EQ(book(deleted), CashBooking::Booked);
    ASSERT_EQ(book(edited), CashBooking::Booked);
    rows.exec(QStringLiteral("DELETE FROM Achitari WHERE id = ?"), {deleted});
    rows.exec(QStringLiteral("UPDATE Achitari SET sumaplatita = 35 WHERE id = ?"), {edited});

    const std::vector<HalfDoneCashPayment> found = HalfDoneCashPayments(baza, rc);
    ASSERT_EQ(found.size(), 3u);
    std::map<qint64, HalfDoneCashPayment::Kind> kinds;
    for (const HalfDoneCashPayment& h : found)
        kinds[h.paymentId] = h.kind;
    EXPECT_EQ(kinds[notBooked], HalfDoneCashPayment::NotBooked);
    EXPECT_EQ(kinds[deleted], HalfDoneCashPayment::WithoutPayment);
    EXPECT_EQ(kinds[edited], HalfDoneCashPayment::Differs);
    EXPECT_EQ(kinds.count(bank), 0u);
    EXPECT_EQ(HalfDoneNote(found),
              "Registrul de casa are inregistrari neterminate ale platilor in numerar (plati in numerar "
              "neinregistrate: 1, operatii ale unor plati sterse: 1, operatii diferite de plata lor: 1). Le puteti "
              "finaliza din meniul listei de plati: \"Finalizeaza Registrul de casa\".");

    const auto noBox = [](const OpeningProposal&) -> std::optional<suite::Currency> {
        ADD_FAILURE() << "no opening balance is needed";
        return std::nullopt;
    };
    EXPECT_EQ(FinishCashPayment(baza, rc, notBooked, noBox), incoming::CashFollow::Booked);
    EXPECT_EQ(FinishCashPayment(baza, rc, deleted, noBox), incoming::CashFollow::Removed);
    EXPECT_EQ(FinishCashPayment(baza, rc, edited, noBox), incoming::CashFollow::Updated);
    EXPECT_EQ(FinishCashPayment(baza, rc, edited, noBox), incoming::CashFollow::Unchanged) << "checked again";
    EXPECT_TRUE(HalfDoneCashPayments(baza, rc).empty());
    EXPECT_EQ(HalfDoneNote({}), QString());
    // Booked with what the payment dialog proposes.
    EXPECT_EQ(cashDb.scalar(QStringLiteral("SELECT nranexa FROM FISE_OPER WHERE id_incasare_Ostrel = ?"), {notBooked})
                  .toString(),
              "AB 17");
    EXPECT_EQ(cashDb.scalar(QStringLiteral("SELECT id_categ FROM FISE_OPER WHERE id_incasare_Ostrel = ?"), {notBooked})
                  .toInt(),
              2);
    db::Command last(rc, QStringLiteral("SELECT Total FROM FiseRC ORDER BY Data DESC LIMIT 1"));
    ASSERT_TRUE(last.step());
    EXPECT_DOUBLE_EQ(last.column(0).toDouble(), 1000 - 10 - 35);
    EXPECT_EQ(cashDb.count(QStringLiteral("FiseRC")), 3);
    EXPECT_DOUBLE_EQ(cashDb.sheet(sheet).total.toDouble(), 1000);
}

TEST_F(FollowTest, EveryFieldThePaymentGivesItsOperationIsCompared)
{
    // A program stopped between the two commits of an edit leaves the operation with what the
    // payment had before; each field it copies is checked, and a payment booked twice is found.
    const qint64 sheet = cashBookSheet(Mar(1), 0);
    cashDb.exec(QStringLiteral("UPDATE FiseRC SET Sold = 1000"));
    cashBookSheet(Mar(6), 0);
    cash::RechainAll(rc);
    const struct {
        const char* what;
        const char* paymentChange; // on baza.db alone, as the first commit leaves it
        const char* bookChange;    // on rc.db alone
        double lastOpening;        // 06.03's opening once finished
    } cases[] = {
        {"the document number alone", "UPDATE Achitari SET nrdoc = 'CH 99' WHERE id = ?", nullptr, 970},
        {"the amount", "UPDATE Achitari SET sumaplatita = 12.5 WHERE id = ?", nullptr, 987.5},
        {"the day (another sheet's day)", "UPDATE Achitari SET data = '2024-03-06 00:00:00' WHERE id = ?", nullptr,
         1000},
        {"booked twice", nullptr,
         "INSERT INTO FISE_OPER (fidfisa, nrcrt, nractcasa, plati, incasari, datacrt, id_incasare_Ostrel) "
         "SELECT fidfisa, 9, nractcasa, plati, 0, datacrt, id_incasare_Ostrel FROM FISE_OPER "
         "WHERE id_incasare_Ostrel = ?",
         970},
    };
    const auto noBox = [](const OpeningProposal&) -> std::optional<suite::Currency> {
        ADD_FAILURE() << "no opening balance is needed";
        return std::nullopt;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 payment = pay(30, Mar(1));
        ASSERT_EQ(book(payment), CashBooking::Booked);
        if (c.paymentChange)
            rows.exec(QString::fromUtf8(c.paymentChange), {payment});
        if (c.bookChange)
            cashDb.exec(QString::fromUtf8(c.bookChange), {payment});
        const std::vector<HalfDoneCashPayment> found = HalfDoneCashPayments(baza, rc);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].paymentId, payment);
        EXPECT_EQ(found[0].kind, HalfDoneCashPayment::Differs);
        EXPECT_EQ(FinishCashPayment(baza, rc, payment, noBox), c.bookChange ? CashFollow::Removed : CashFollow::Updated);
        EXPECT_TRUE(HalfDoneCashPayments(baza, rc).empty());
        EXPECT_EQ(cashDb.count(QStringLiteral("FISE_OPER"), QStringLiteral("id_incasare_Ostrel = %1").arg(payment)), 1);
        EXPECT_EQ(cashDb.scalar(QStringLiteral("SELECT nractcasa FROM FISE_OPER WHERE id_incasare_Ostrel = ?"), {payment}),
                  rows.scalar(QStringLiteral("SELECT nrdoc FROM Achitari WHERE id = ?"), {payment}));
        EXPECT_DOUBLE_EQ(cashDb.sheet(sheetOn(Mar(6))).sold.toDouble(), c.lastOpening);
        ASSERT_TRUE(DeletePayment(baza, rc, payment));
        EXPECT_DOUBLE_EQ(cashDb.sheet(sheet).total.toDouble(), 1000);
    }
}

TEST_F(FollowTest, TheFinishAsksTheOpeningForAPaymentMovedInFrontOfTheBook)
{
    cashBookSheet(Mar(5), 0);
    cashDb.exec(QStringLiteral("UPDATE FiseRC SET Sold = 1000"));
    cash::RechainAll(rc);
    const qint64 payment = pay(40, Mar(5));
    ASSERT_EQ(book(payment), CashBooking::Booked);
    // The edit's first commit moved it to 20.02, before the book's first sheet.
    rows.exec(QStringLiteral("UPDATE Achitari SET data = '2024-02-20 00:00:00' WHERE id = ?"), {payment});
    int asked = 0;
    const auto cancel = [&](const OpeningProposal& p) -> std::optional<suite::Currency> {
        ++asked;
        EXPECT_EQ(p.proposed, Lei(1040)) << "what keeps 05.03 opening with 1000";
        return std::nullopt;
    };
    EXPECT_EQ(FinishCashPayment(baza, rc, payment, cancel), CashFollow::NeedsOpening);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(cashDb.count(QStringLiteral("FiseRC")), 1) << "nothing written without the opening";
    const auto accept = [&](const OpeningProposal& p) -> std::optional<suite::Currency> { return p.proposed; };
    EXPECT_EQ(FinishCashPayment(baza, rc, payment, accept), CashFollow::Updated);
    EXPECT_DOUBLE_EQ(cashDb.sheet(sheetOn(QDate(2024, 2, 20))).sold.toDouble(), 1040);
    EXPECT_DOUBLE_EQ(cashDb.sheet(sheetOn(Mar(5))).sold.toDouble(), 1000);
    EXPECT_DOUBLE_EQ(cashDb.sheet(sheetOn(Mar(5))).total.toDouble(), 1000);
}

TEST_F(FollowTest, WhatChangesDuringTheOpeningQuestionIsReadAgainUnderTheLocks)
{
    // The book opens on 05.03 with 1000. While "Soldul initial" is open for a payment dated
    // 20.02, another workstation deletes the payment or changes it: what is booked (or
    // finished) is the payment as stored once the locks are held.
    cashBookSheet(Mar(5), 0);
    cashDb.exec(QStringLiteral("UPDATE FiseRC SET Sold = 1000"));
    cash::RechainAll(rc);
    db::Connection other(QStringLiteral("other"));
    other.open(baza.handle() ? QString::fromUtf8(sqlite3_db_filename(baza.handle(), "main")) : QString());
    cash::testing::CashRows desk(other);
    struct Case {
        const char* what;
        const char* change;
        bool finish; // through the finish of a half-done booking, else the payment dialog's booking
        bool booked;
        double amount; // of the operation booked
    } cases[] = {
        {"deleted, booking", "DELETE FROM Achitari WHERE id = ?", false, false, 0},
        {"amount changed, booking", "UPDATE Achitari SET sumaplatita = 25 WHERE id = ?", false, true, 25},
        {"deleted, finish", "DELETE FROM Achitari WHERE id = ?", true, false, 0},
        {"amount changed, finish", "UPDATE Achitari SET sumaplatita = 25 WHERE id = ?", true, true, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 payment = pay(40, QDate(2024, 2, 20));
        const auto meanwhile = [&](const OpeningProposal& p) -> std::optional<suite::Currency> {
            desk.exec(QString::fromUtf8(c.change), {payment});
            return p.proposed;
        };
        if (c.finish)
            FinishCashPayment(baza, rc, payment, meanwhile);
        else
            PostPaymentToCashBook(baza, rc, payment, {QStringLiteral("AB 17"), {}, {}}, meanwhile);
        EXPECT_EQ(IsBookedInCashBook(rc, payment), c.booked);
        if (c.booked) {
            EXPECT_DOUBLE_EQ(plati(payment), c.amount);
            ASSERT_TRUE(DeletePayment(baza, rc, payment));
        }
        EXPECT_EQ(cashDb.count(QStringLiteral("FiseRC")), 1);
        EXPECT_DOUBLE_EQ(cashDb.sheet(sheetOn(Mar(5))).sold.toDouble(), 1000);
        EXPECT_TRUE(HalfDoneCashPayments(baza, rc).empty());
    }
}

TEST_F(FollowTest, APaymentsDeletionWhosePaymentsCommitFailsLeavesItsOperation)
{
    cashBookSheet(Mar(1), 0);
    cashDb.exec(QStringLiteral("UPDATE FiseRC SET Sold = 1000"));
    cash::RechainAll(rc);
    const qint64 payment = pay(40, Mar(1));
    ASSERT_EQ(book(payment), CashBooking::Booked);
    // baza.db refuses its commit (a hook turns it into a rollback).
    sqlite3_commit_hook(baza.handle(), [](void*) { return 1; }, nullptr);
    dialogs.clear();
    EXPECT_FALSE(DeletePayment(baza, rc, payment));
    sqlite3_commit_hook(baza.handle(), nullptr, nullptr);
    EXPECT_TRUE(dialogs.texts().contains("Nu am putut sterge din Reg de Casa. Plata nu a fost stearsa."));
    EXPECT_EQ(rows.count(QStringLiteral("Achitari"), QStringLiteral("id = %1").arg(payment)), 1);
    EXPECT_TRUE(IsBookedInCashBook(rc, payment)) << "the operation stays with its payment";
    EXPECT_DOUBLE_EQ(cashDb.sheet(sheetOn(Mar(1))).total.toDouble(), 960);
    EXPECT_TRUE(HalfDoneCashPayments(baza, rc).empty());
}

TEST_F(FollowTest, ABusyCashBookHoldsUpNothingElseAndRefusesTheCashPayment)
{
    // Another workstation holds rc.db's write lock. A cash payment on one desk waits for it
    // holding nothing of baza.db: a supplier invoice saved meanwhile is written at once. The
    // payment is then refused in Romanian, with nothing written.
    cashBookSheet(Mar(1), 0);
    cashDb.exec(QStringLiteral("UPDATE FiseRC SET Sold = 1000"));
    cash::RechainAll(rc);
    db::Connection holder(QStringLiteral("holder"));
    holder.open(cashDb.path());
    db::Transaction held(holder);
    const QString bazaPath = QString::fromUtf8(sqlite3_db_filename(baza.handle(), "main"));
    const qint64 saved = pay(30, Mar(1)); // saved earlier, booked now with "Update RC"
    const qint64 paymentsBefore = rows.count(QStringLiteral("Achitari"));
    std::atomic<int> update{-1}, booking{-1};
    std::atomic<bool> started{false};
    std::thread desk([&] {
        db::Connection deskBaza(QStringLiteral("CNCF")), deskRc(QStringLiteral("cncRC"));
        deskBaza.open(bazaPath);
        deskRc.open(cashDb.path());
        const auto noBox = [](const OpeningProposal&) { return std::optional<suite::Currency>(); };
        started = true;
        update = int(PostPaymentToCashBook(deskBaza, deskRc, saved, {QStringLiteral("AB 17"), {}, {}}, noBox));
        CashPayment typed;
        typed.amount = Lei(40);
        typed.day = Mar(1);
        typed.documentNumber = QStringLiteral("CH 1");
        qint64 id = 0;
        booking = int(StoreAndBookCashPayment(
            deskBaza, deskRc, typed,
            [&] { return StorePayment(deskBaza, {invoice, Lei(40), Mar(1), CashPaymentType, QStringLiteral("CH 1"), {}}); },
            {QStringLiteral("AB 17"), {}, {}}, noBox, id));
    });
    while (!started)
        std::this_thread::yield();
    QThread::msleep(300); // the booking is waiting for the cash book now
    QElapsedTimer took;
    took.start();
    const qint64 other = addInvoice(supplier, 250);
    StoreSupplierBalance(baza, supplier);
    EXPECT_LT(took.elapsed(), 1000) << "the invoice did not wait for the cash book";
    EXPECT_GT(other, 0);
    desk.join();
    EXPECT_EQ(update.load(), int(CashBooking::BookBusy));
    EXPECT_EQ(booking.load(), int(CashBooking::BookBusy));
    EXPECT_EQ(rows.count(QStringLiteral("Achitari")), paymentsBefore) << "no payment without its booking";
    held.rollback();
    EXPECT_EQ(cashDb.count(QStringLiteral("FISE_OPER"), QStringLiteral("id_incasare_Ostrel IS NOT NULL")), 0);
}

} // namespace
} // namespace incoming
