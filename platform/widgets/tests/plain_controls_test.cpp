// Controls that hold their own value: date picker, calendar, money edit and calculator,
// up-down, status bar, page control.
#include "platform/widgets/calculator.h"
#include "platform/widgets/date_time_picker.h"
#include "platform/widgets/money_edit.h"
#include "platform/widgets/month_calendar.h"
#include "platform/widgets/page_control.h"
#include "platform/widgets/spin_edit.h"
#include "platform/widgets/status_bar.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace widgets;

// Checks single widgets that keep their own value rather than a data field: the date picker, month
// calendar, calculator engine, money edit, up-down, status bar and page control. Each test builds
// its widget alone and drives it through setters, or through simulated keys and clicks from QTest.
// QSignalSpy records what the widget reports. The tests that need clicks, focus or a drop-down
// show their widget first.
TEST(DateTimePicker, DeleteKeyEmptiesTheBoxAndReportsNull)
{
    DateTimePicker picker;
    picker.setDate(QDate(2024, 3, 15));
    QSignalSpy spy(&picker, &DateTimePicker::changed);
    // Selecting all the text before pressing Delete empties the whole box. The spy then holds one
    // change whose argument is an invalid QDate, which is how null is reported.
    picker.selectAll();
    QTest::keyClick(&picker, Qt::Key_Delete);
    EXPECT_TRUE(picker.isNull());
    EXPECT_FALSE(picker.date().isValid());
    EXPECT_TRUE(picker.text().trimmed().isEmpty());
    ASSERT_EQ(spy.count(), 1);
    EXPECT_FALSE(spy.at(0).at(0).toDate().isValid());

    // A date set by code shows again and reports the change.
    picker.setDate(QDate(2024, 12, 31));
    EXPECT_EQ(picker.date(), QDate(2024, 12, 31));
    // The date is shown as dd.MM.yyyy. The spy reaches 2: one change for the delete and one for
    // this set.
    EXPECT_EQ(picker.text(), QStringLiteral("31.12.2024"));
    EXPECT_EQ(spy.count(), 2);
}

// An empty box makes no calendar until the user opens the drop-down, which then shows today.
TEST(DateTimePicker, AnEmptyBoxsDropDownIsMadeWhenOpenedAndShowsToday)
{
    DateTimePicker picker;
    picker.resize(160, 28);
    picker.show();
    // Both a null date set by code and clear() leave the box empty, and neither builds the
    // calendar.
    picker.setDate(QDate());
    picker.clear();
    EXPECT_EQ(picker.findChild<QCalendarWidget*>(), nullptr) << "made before it was opened";
    // In the 160x28 box the click lands at (154, 14), six pixels in from the right edge where the
    // drop-down arrow sits.
    QTest::mouseClick(&picker, Qt::LeftButton, {}, QPoint(picker.width() - 6, picker.height() / 2));
    auto* calendar = picker.findChild<QCalendarWidget*>();
    ASSERT_NE(calendar, nullptr);
    EXPECT_TRUE(calendar->isVisible());
    EXPECT_EQ(calendar->selectedDate(), QDate::currentDate());
    EXPECT_TRUE(picker.isNull()) << "opening it picks nothing";
}

TEST(DateTimePicker, NullByCodeAndRefusedWhenNotAllowed)
{
    DateTimePicker picker;
    picker.setDate(QDate());
    EXPECT_TRUE(picker.isNull());
    picker.setDate(QDate(2020, 1, 2));
    // With null refused, neither Delete over the selection nor clear() may change the date.
    picker.setAllowNull(false);
    picker.selectAll();
    QTest::keyClick(&picker, Qt::Key_Delete);
    picker.clear();
    EXPECT_EQ(picker.date(), QDate(2020, 1, 2));
}

TEST(DateTimePicker, TypingIntoAnEmptyBoxGivesADate)
{
    DateTimePicker picker;
    picker.setDate(QDate());
    picker.setFocus();
    // Digits fill day, month and year in order. "07" followed by "032024" gives 07.03.2024, which
    // is QDate(2024, 3, 7).
    QTest::keyClicks(&picker, QStringLiteral("07"));
    EXPECT_TRUE(picker.isNull()); // a day alone is not a date yet
    QTest::keyClicks(&picker, QStringLiteral("032024"));
    ASSERT_FALSE(picker.isNull());
    EXPECT_EQ(picker.date(), QDate(2024, 3, 7));
}

TEST(MonthCalendar, ChangeFollowsCodeAndClickOnlyTheUser)
{
    MonthCalendar cal;
    // changed follows every date change, while dayClicked follows only clickDate.
    QSignalSpy changed(&cal, &MonthCalendar::changed);
    QSignalSpy clicked(&cal, &MonthCalendar::dayClicked);
    cal.setDate(QDate(2023, 5, 1));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(clicked.count(), 0);
    cal.clickDate(QDate(2023, 5, 20));
    EXPECT_EQ(changed.count(), 2);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toDate(), QDate(2023, 5, 20));
    EXPECT_EQ(cal.date(), QDate(2023, 5, 20));
}

// The calendar goes no further than the days a book holds: from the last one (whose next
// day is the last a stored date can write) and the first one the arrows stay put.
TEST(MonthCalendar, KeepsToTheDaysABookHolds)
{
    MonthCalendar cal;
    cal.show();
    // The calendar's inner view is found by Qt's own object name, so arrow keys go where a user's
    // would.
    auto* view = cal.findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    ASSERT_NE(view, nullptr);
    // Each case gives the start date, the key pressed and the date expected afterwards.
    const struct {
        QDate from;
        Qt::Key key;
        QDate to;
    } cases[] = {
        {QDate(9998, 12, 30), Qt::Key_Right, QDate(9998, 12, 31)},
        {QDate(9998, 12, 31), Qt::Key_Right, QDate(9998, 12, 31)},
        {QDate(9998, 12, 31), Qt::Key_Down, QDate(9998, 12, 31)},
        {QDate(1900, 1, 1), Qt::Key_Left, QDate(1900, 1, 1)},
    };
    for (const auto& c : cases) {
        cal.setDate(c.from);
        view->setFocus();
        QTest::keyClick(view, c.key);
        EXPECT_EQ(cal.date(), c.to) << c.from.toString(Qt::ISODate).toStdString();
    }
    // A date past the last one held is expected to end up no later than 9998-12-31.
    cal.setDate(QDate(9999, 12, 31));
    EXPECT_LE(cal.date(), QDate(9998, 12, 31));
}

TEST(CalculatorEngine, KeySequences)
{
    // Keys are digits, operators, ',' as the decimal separator, '\b' as backspace and 'C' as
    // clear. For example, "12\b3=" goes 12, then 1, then 13, and "7C2=" clears the 7 before the 2.
    struct Case {
        const char* keys;
        const char* display;
    } cases[] = {
        {"12+3=", "15"},
        {"10-2,5=", "7,5"},
        {"6*7=", "42"},
        {"1+2*3=", "9"}, // left to right, as a desk calculator does
        {"9/4=", "2,25"},
        {"5+=", "10"},   // the operand repeats when none was typed after the operator
        {"12\b3=", "13"},
        {"7C2=", "2"},
        {"0,1+0,2=", "0,3"},
        {"1,,5=", "1,5"}, // a second separator is ignored
    };
    for (const auto& c : cases) {
        // Each case uses a fresh engine, so no operand or pending operator carries over.
        CalculatorEngine e;
        e.pressKeys(QString::fromLatin1(c.keys));
        EXPECT_EQ(e.display(), QString::fromLatin1(c.display)) << c.keys;
    }
    CalculatorEngine e;
    // Division by zero sets the error, and further keys such as "3+" keep it. C clears it, after
    // which "4=" gives 4.
    e.pressKeys(QStringLiteral("5/0="));
    EXPECT_TRUE(e.error());
    e.pressKeys(QStringLiteral("3+"));
    EXPECT_TRUE(e.error());
    e.pressKeys(QStringLiteral("C4="));
    EXPECT_FALSE(e.error());
    EXPECT_EQ(e.value(), 4.0L);
}

TEST(MoneyEdit, TypedAmountIsParsedAndShownWithItsDecimals)
{
    MoneyEdit edit;
    edit.show();
    edit.setFocus();
    QTest::keyClicks(&edit, QStringLiteral("12.5")); // the keypad's point types the separator
    EXPECT_EQ(edit.text(), QStringLiteral("12,5"));
    ASSERT_TRUE(edit.value().has_value());
    EXPECT_EQ(*edit.value(), 12.5L);
    QTest::keyClick(&edit, Qt::Key_Return);
    // Return reformats the value with two decimals: 12,5 becomes 12,50.
    EXPECT_EQ(edit.text(), QStringLiteral("12,50"));
    // The currency count is scaled by 10000: 12.50 gives 125000.
    EXPECT_EQ(edit.currency().count, 125000);

    QTest::keyClicks(&edit, QStringLiteral("x-")); // letters and a minus inside are refused
    EXPECT_EQ(edit.text(), QStringLiteral("12,50"));

    edit.setDecimals(4);
    // With four decimals, 9.50955 is shown as 9,5096.
    edit.setValue(9.50955L);
    EXPECT_EQ(edit.text(), QStringLiteral("9,5096"));
    edit.clear();
    EXPECT_FALSE(edit.value().has_value());
}

TEST(MoneyEdit, CalculatorResultReplacesTheValue)
{
    MoneyEdit edit;
    edit.show();
    edit.setValue(100);
    edit.setFocus();
    // F4 opens the calculator for the focused edit.
    QTest::keyClick(&edit, Qt::Key_F4);
    ASSERT_NE(edit.calculator(), nullptr);
    EXPECT_TRUE(edit.calculator()->isVisible());
    QSignalSpy spy(&edit, &MoneyEdit::valueChanged);
    // The calculator continues from the edit's 100. "*1.19" then Return gives 119, closes the
    // calculator and writes 119,00 back into the edit.
    QTest::keyClicks(edit.calculator(), QStringLiteral("*1.19"));
    QTest::keyClick(edit.calculator(), Qt::Key_Return);
    EXPECT_FALSE(edit.calculator()->isVisible());
    EXPECT_EQ(edit.text(), QStringLiteral("119,00"));
    EXPECT_GE(spy.count(), 1);

    // Escape leaves the value alone; a read-only edit opens no calculator.
    edit.showCalculator();
    QTest::keyClicks(edit.calculator(), QStringLiteral("+1"));
    QTest::keyClick(edit.calculator(), Qt::Key_Escape);
    EXPECT_EQ(edit.text(), QStringLiteral("119,00"));
    edit.setReadOnly(true);
    // The calculator made earlier still exists, so calculator() is non-null here, but it must stay
    // hidden.
    edit.showCalculator();
    EXPECT_FALSE(edit.calculator()->isVisible());
}

TEST(UpDown, StepsTheAssociatedEditWithinItsRange)
{
    QLineEdit edit(QStringLiteral("5"));
    UpDown ud;
    ud.setRange(1, 7);
    // Associating reads the edit's current text, 5, as the starting position.
    ud.setAssociate(&edit);
    EXPECT_EQ(ud.position(), 5);
    // Within the range 1 to 7, the steps go 6, 7 and then stay at 7, because wrapping is off.
    ud.stepUp();
    ud.stepUp();
    ud.stepUp();
    EXPECT_EQ(edit.text(), QStringLiteral("7"));
    edit.setText(QStringLiteral("2")); // a typed number is where the next step starts
    // Starting from the typed 2, the steps go 1 and then stay at 1.
    ud.stepDown();
    ud.stepDown();
    EXPECT_EQ(edit.text(), QStringLiteral("1"));
    ud.setWrap(true);
    // With wrapping on, a step below the minimum of 1 goes to the maximum of 7.
    ud.stepDown();
    EXPECT_EQ(edit.text(), QStringLiteral("7"));
}

TEST(StatusBar, PanelsByIndex)
{
    StatusBar bar;
    bar.setPanelWidths({100, 150, 250, 220, 50});
    EXPECT_EQ(bar.panelCount(), 5);
    bar.setPanelText(2, QStringLiteral("Client curent: Alfa SRL"));
    EXPECT_EQ(bar.panelText(2), QStringLiteral("Client curent: Alfa SRL"));
    // Index 9 is past the five panels, so the write is dropped and the read gives an empty string.
    bar.setPanelText(9, QStringLiteral("ignored"));
    EXPECT_EQ(bar.panelText(9), QString());
}

TEST(PageControl, ChangeReportsTheNewPage)
{
    PageControl pages;
    pages.addPage(QStringLiteral("Facturi"));
    pages.addPage(QStringLiteral("Incasari"));
    // The spy is created after the pages are added, so only the switch to page 1 is counted.
    QSignalSpy spy(&pages, &PageControl::changed);
    pages.setActivePageIndex(1);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 1);
}
