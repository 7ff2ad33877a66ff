// The quick filter driven through its controls on a register of clients chosen for the
// edges: a balance of 0 and none, paid-until dates on both sides of midnight and none,
// addresses holding quotes and a percent sign.
#include "client_register_fixture.h"

#include "invoicing/clients/client_list.h"
#include "invoicing/clients/client_filter_dialog.h"

#include "platform/widgets/date_time_picker.h"
#include <QLineEdit>
#include <QPushButton>
#include "platform/system/window_runner.h"
#include "platform/testing/type_text.h"
#include "platform/widgets/radio_group.h"
#include <QAbstractButton>
#include <QDialog>
#include <QApplication>
#include <QTest>

using namespace invoicing;
using namespace invoicing::testing;

namespace {

const char* kRegister = R"(
DELETE FROM Clienti;
INSERT INTO Clienti (id, Cumparator, Sold, Stare, Aplatitpanape, Sediul) VALUES
  (11, 'ACTIV ZERO', 0, 1, NULL, 'Str. Garii 1'),
  (12, 'ACTIV AVANS', 10, 1, '2012-12-31 23:59:59', 'Str. D''Arc 2'),
  (13, 'DATOR', -5.5, 0, '2012-03-04 23:59:59', 'Bd. "Unirii" 5'),
  (14, 'LA ZI', NULL, 1, '2012-03-05 00:00:00', '100% Centru'),
  (15, 'DECABLAT', 0, 2, '2012-03-31 23:59:59', NULL),
  (16, 'DEFINITIV', 0, 3, '2011-01-31 23:59:59', 'str. garii 9');
)";

class QuickFilterTest : public ClientRegisterTest {
protected:
    void SetUp() override
    {
        ClientRegisterTest::SetUp();
        suite->exec(kRegister);
        dm->adoClienti.requery();
        filter = std::make_unique<TfrmFilt>(*dm, host);
    }
    // "Filtrare clienti": the dialog with `choice` clicked, then `inputs`, then `button`.
    void run(int choice, const std::function<void()>& inputs = {}, bool apply = true)
    {
        runner.onNextModal([&, choice, apply](QDialog&) {
            filter->rgfilt->clickItem(choice);
            if (inputs)
                inputs();
            QTest::mouseClick(apply ? filter->BitBtn1 : filter->BitBtn2, Qt::LeftButton);
            EXPECT_FALSE(filter->isVisible());
        });
        sys::Windows().showModal(*filter);
    }
    std::unique_ptr<TfrmFilt> filter;
};

QStringList Sorted(QStringList l)
{
    l.sort();
    return l;
}

} // namespace

TEST_F(QuickFilterTest, EachChoiceListsItsClientsWithValuesBound)
{
    struct Case {
        int choice;
        QString address;
        QStringList expected;
        bool ordered; // the choice sorts by name
    };
    const QStringList all = {"ACTIV AVANS", "ACTIV ZERO", "DATOR", "DECABLAT", "DEFINITIV", "LA ZI"};
    const Case cases[] = {
        {FilterAll, {}, all, true},
        {FilterSoldPositive, {}, {"ACTIV AVANS"}, true},
        {FilterSoldNegative, {}, {"DATOR"}, true},
        {FilterSoldNotNegative, {}, {"ACTIV AVANS", "ACTIV ZERO", "DECABLAT", "DEFINITIV"}, true},
        {FilterByAddress, "GARII", {"ACTIV ZERO", "DEFINITIV"}, true},
        {FilterByAddress, "D'Arc", {"ACTIV AVANS"}, true},
        {FilterByAddress, "\"Unirii\"", {"DATOR"}, true},
        {FilterByAddress, "100%", {"LA ZI"}, true},
        {FilterByAddress, "1%", {}, true},
        {FilterByAddress, "", {"ACTIV AVANS", "ACTIV ZERO", "DATOR", "DEFINITIV", "LA ZI"}, true},
        // 5 March 2012: up to its first moment, or never paid; after it.
        {FilterPaidUntilAtMost, {}, {"ACTIV ZERO", "DATOR", "DEFINITIV", "LA ZI"}, false},
        {FilterPaidAfter, {}, {"ACTIV AVANS", "DECABLAT"}, false},
        {FilterActive, {}, {"ACTIV AVANS", "ACTIV ZERO", "LA ZI"}, false},
        {FilterDisconnectedOnRequest, {}, {"DECABLAT"}, false},
        {FilterDisconnectedForGood, {}, {"DEFINITIV"}, false},
        {FilterStoppedForNonPayment, {}, {"DATOR"}, false},
        // Working date 20 May 2012 10:30: active and paid until at most 20 April, or never.
        {FilterActiveNotPaidAhead, {}, {"ACTIV ZERO", "LA ZI"}, false},
        {FilterPaidAhead, {}, {"ACTIV AVANS"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.choice).arg(c.address).toStdString());
        run(c.choice, [&] {
            filter->Edit1->clear();
            QTest::keyClicks(filter->Edit1, c.address);
            filter->dtDAta->setDate(QDate(2012, 3, 5));
        });
        ASSERT_TRUE(dm->adoClienti.active());
        EXPECT_EQ(c.ordered ? listed() : Sorted(listed()), c.expected);
        EXPECT_EQ(windows.mainEnabled("BitBtn5"), c.choice == FilterAll ? 1 : 0);
        // A filter that leaves nobody says so (the database has clients); others say nothing.
        EXPECT_EQ(dialogs.texts(), c.expected.isEmpty() ? QStringList{kNoClientMatches} : QStringList{});
        dialogs.clear();
    }
}

// "Dupa sediu:" finds an address whatever the case of its Romanian letters and whichever
// spelling of ş ţ (cedilla or comma below) the address or the typed text uses.
TEST_F(QuickFilterTest, AddressIgnoresTheCaseOfRomanianLettersAndTheSpellingOfSAndT)
{
    suite->exec(QString::fromUtf8(R"(
INSERT INTO Clienti (id, Cumparator, Sediul) VALUES
  (21, 'UNU', 'Str. Ştefan cel Mare 1'), (22, 'DOI', 'BD. ȘTEFAN CEL MARE 2'), (23, 'TREI', 'Str. Stefan Luchian 3'),
  (24, 'PATRU', 'Piaţa Unirii 4'), (25, 'CINCI', 'PIAȚA ROMÂNĂ 5'), (26, 'SASE', 'Aleea Învățătorului 6');
)"));
    struct Case {
        const char* typed;
        QStringList expected; // by name
    };
    const Case cases[] = {
        {"ștefan cel", {"DOI", "UNU"}},
        {"ŞTEFAN", {"DOI", "UNU"}},
        {"stefan", {"TREI"}},
        {"piața", {"CINCI", "PATRU"}},
        {"română", {"CINCI"}},
        {"ÎNVĂȚĂTOR", {"SASE"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        runner.onNextModal([&](QDialog&) {
            filter->activateWindow(); // as the window manager does for a dialog being used
            ASSERT_TRUE(QTest::qWaitForWindowActive(filter.get()));
            // Choosing "Dupa sediu:" shows the address and puts the focus in it.
            QAbstractButton* byAddress = nullptr;
            for (QAbstractButton* b : filter->rgfilt->findChildren<QAbstractButton*>())
                if (b->text() == QLatin1String("Dupa sediu:"))
                    byAddress = b;
            ASSERT_NE(byAddress, nullptr);
            QTest::mouseClick(byAddress, Qt::LeftButton);
            filter->Edit1->clear();
            ASSERT_EQ(QApplication::focusWidget(), filter->Edit1);
            sys::TypeText(QApplication::focusWidget(), QString::fromUtf8(c.typed));
            QTest::mouseClick(filter->BitBtn1, Qt::LeftButton);
        });
        sys::Windows().showModal(*filter);
        EXPECT_EQ(listed(), c.expected);
    }
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
}

// The advanced filter opens the grid pack's dialog; the two choices not built yet only
// say so: the list and the "Filtrare clienti" button stay as they were.
TEST_F(QuickFilterTest, ChoicesThatKeepTheStatement)
{
    run(FilterSoldNegative);
    const QString statement = dm->adoClienti.sql();
    windows.enabled.clear();
    struct Case {
        int choice;
        const char* message;
        int advanced;
        int filterButton;
    };
    const Case cases[] = {
        {FilterActiveWithServices, "neimplementat inca!", 0, -1},
        {FilterWithServices, "neimplementat", 0, -1},
        {FilterAdvanced, "", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        dialogs.clear();
        host.advancedFilters = 0;
        run(c.choice);
        EXPECT_EQ(dialogs.lastText(), QString::fromUtf8(c.message));
        EXPECT_EQ(host.advancedFilters, c.advanced);
        EXPECT_EQ(dm->adoClienti.sql(), statement);
        EXPECT_EQ(listed(), QStringList{"DATOR"});
        EXPECT_EQ(windows.mainEnabled("BitBtn5"), c.filterButton);
    }
}

// Each choice shows only its own input; an activation hides the address again; the
// dialog keeps its choice and inputs from one use to the next; "Iesire" changes nothing.
TEST_F(QuickFilterTest, InputsFollowTheChoiceAndSurviveBetweenUses)
{
    struct Case {
        int choice;
        bool address, date, services;
    };
    const Case cases[] = {
        {FilterAll, false, false, false},           {FilterByAddress, true, false, false},
        {FilterPaidUntilAtMost, false, true, false}, {FilterPaidAfter, false, true, false},
        {FilterActiveWithServices, false, false, true}, {FilterWithServices, false, false, true},
        {FilterPaidAhead, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        runner.onNextModal([&](QDialog&) {
            filter->rgfilt->clickItem(c.choice);
            EXPECT_EQ(filter->Edit1->isVisible(), c.address);
            EXPECT_EQ(filter->dtDAta->isVisible(), c.date);
            EXPECT_EQ(filter->Edit2->isVisible(), c.services);
            if (c.address) {
                EXPECT_EQ(filter->focusWidget(), filter->Edit1);
            }
            QTest::mouseClick(filter->BitBtn2, Qt::LeftButton);
        });
        sys::Windows().showModal(*filter);
        EXPECT_FALSE(filter->Edit2->isVisible());
    }
    EXPECT_EQ(listed().size(), 6); // "Iesire" applies nothing

    run(FilterByAddress, [&] { QTest::keyClicks(filter->Edit1, "garii"); });
    runner.onNextModal([&](QDialog&) {
        EXPECT_EQ(filter->itemIndex(), FilterByAddress);
        EXPECT_EQ(filter->Edit1->text(), "garii");
        EXPECT_FALSE(filter->Edit1->isVisible()); // hidden by the activation until chosen again
        filter->dtDAta->setDate(QDate(2012, 3, 5));
        filter->rgfilt->clickItem(FilterPaidAfter);
        filter->reject();
    });
    sys::Windows().showModal(*filter);
    runner.onNextModal([&](QDialog&) {
        EXPECT_TRUE(filter->dtDAta->isVisible()); // the date stays shown for its choices
        EXPECT_EQ(filter->dtDAta->date(), QDate(2012, 3, 5));
        filter->reject();
    });
    sys::Windows().showModal(*filter);
}

// The date of the paid-until choices is taken as typed: a day the month lacks is refused
// and the filter waits; a whole date filters.
TEST_F(QuickFilterTest, TheDateTypedIsTakenOrRefusedBeforeTheFilterRuns)
{
    runner.onNextModal([&](QDialog&) {
        filter->rgfilt->clickItem(FilterPaidAfter);
        QWidget* box = filter->dtDAta;
        box->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        sys::TypeText(box, QStringLiteral("31/02/2012"));
        QTest::mouseClick(filter->BitBtn1, Qt::LeftButton);
        EXPECT_TRUE(filter->isVisible());
        EXPECT_EQ(dialogs.texts(), QStringList{"Data 31/02/2012 nu exista: februarie 2012 are 29 de zile."});
        EXPECT_EQ(filter->dtDAta->findChild<QLineEdit*>()->text(), "31/02/2012");
        {
            // The message's window closing activates the dialog again: the text stays.
            QDialog message(filter.get());
            message.show();
            sys::Activate(&message);
            message.close();
            sys::Activate(filter.get());
        }
        EXPECT_EQ(filter->dtDAta->findChild<QLineEdit*>()->text(), "31/02/2012");

        box->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        sys::TypeText(box, QStringLiteral("05/03/2012"));
        QTest::mouseClick(filter->BitBtn1, Qt::LeftButton);
        EXPECT_FALSE(filter->isVisible());
    });
    sys::Windows().showModal(*filter);
    EXPECT_EQ(Sorted(listed()), (QStringList{"ACTIV AVANS", "DECABLAT"}));
}
