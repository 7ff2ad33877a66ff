// A date box takes the date the user types, the ways he types it: over the whole text, into
// an empty box, into one section after a click; it keeps what he typed until it is a date
// and refuses an impossible or unfinished one with a message, never giving another date.
#include "platform/testing/date_input.h"
#include "platform/testing/test_dialogs.h"
#include "platform/widgets/date_time_picker.h"
#include "platform/widgets/date_typing.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>

using namespace widgets;

namespace {

const QDate Lowest(1900, 1, 1);
const QDate Highest(9999, 12, 31);

class DateBox : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window);
        picker = new DateTimePicker(&window);
        ok = new QPushButton(QStringLiteral("OK"), &window);
        next = new QLineEdit(&window);
        layout->addWidget(picker);
        layout->addWidget(ok);
        layout->addWidget(next);
        QObject::connect(ok, &QPushButton::clicked, [this] { okDate = picker->date(); ++okClicks; });
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    QLineEdit* edit() const { return picker->findChild<QLineEdit*>(); }
    void clickAt(int position) { sys::ClickIntoDateBox(picker, position); }
    // Keys typed into whatever has the focus.
    static void type(const QString& keys)
    {
        for (const QChar c : keys)
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

    sys::TestDialogs dialogs;
    QWidget window;
    DateTimePicker* picker = nullptr;
    QPushButton* ok = nullptr;
    QLineEdit* next = nullptr;
    QDate okDate;
    int okClicks = 0;
};

} // namespace

// Every way of typing, left with Enter: the date typed, or the refusal with the text kept.
TEST_F(DateBox, TakesTheDateTypedOrRefusesItWithTheTextKept)
{
    enum How { OverWhole, EmptyBox, IntoSection };
    struct Case {
        const char* what;
        QDate shown;
        How how;
        int section; // for IntoSection: 0 day, 1 month, 2 year
        const char* keys;
        QDate taken;         // invalid: refused
        const char* message; // the refusal
    };
    const QDate d13feb(2026, 2, 13), d13nov(2026, 11, 13), d15mar(2026, 3, 15);
    const Case cases[] = {
        {"over the whole text", d15mar, OverWhole, 0, "28.02.2026", QDate(2026, 2, 28), ""},
        {"over the whole text, digits only", d15mar, OverWhole, 0, "28022026", QDate(2026, 2, 28), ""},
        {"over the whole text, short day and month", d15mar, OverWhole, 0, "1.3.2026", QDate(2026, 3, 1), ""},
        {"into an empty box", QDate(), EmptyBox, 0, "31.12.2026", QDate(2026, 12, 31), ""},
        {"into the day", d13feb, IntoSection, 0, "28", QDate(2026, 2, 28), ""},
        {"into the day, one digit", d13feb, IntoSection, 0, "2", QDate(2026, 2, 2), ""},
        {"into the month", d13feb, IntoSection, 1, "11", QDate(2026, 11, 13), ""},
        {"into the year", d13feb, IntoSection, 2, "2027", QDate(2027, 2, 13), ""},
        {"into the day and on", d13feb, IntoSection, 0, "01032025", QDate(2025, 3, 1), ""},
        {"a day February lacks", d13feb, IntoSection, 0, "31", QDate(),
         "Data 31.02.2026 nu exista: februarie 2026 are 28 de zile."},
        {"a day November lacks", d13nov, IntoSection, 0, "31", QDate(),
         "Data 31.11.2026 nu exista: noiembrie 2026 are 30 de zile."},
        {"over the whole text, February 31", d15mar, OverWhole, 0, "31.02.2026", QDate(),
         "Data 31.02.2026 nu exista: februarie 2026 are 28 de zile."},
        {"a thirteenth month", d15mar, OverWhole, 0, "15.13.2026", QDate(),
         "Data 15.13.2026 nu exista: luna trebuie sa fie intre 1 si 12."},
        // Only the days a book holds: the last one's next day must still have a date.
        {"the book's last day", d15mar, OverWhole, 0, "31.12.9998", QDate(9998, 12, 31), ""},
        {"the day after the book's last", d15mar, OverWhole, 0, "31.12.9999", QDate(),
         "Data 31.12.9999 nu este permisa: alegeti o data intre 01.01.1900 si 31.12.9998."},
        {"a year before the book's first", d15mar, OverWhole, 0, "31.12.1899", QDate(),
         "Data 31.12.1899 nu este permisa: alegeti o data intre 01.01.1900 si 31.12.9998."},
        {"a year not finished", QDate(), EmptyBox, 0, "31.12.1", QDate(),
         "Data \"31.12.1\" nu este completa: scrieti ziua, luna si anul cu patru cifre (de exemplu 28.02.2026)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.clear();
        picker->setDate(c.shown);
        picker->setFocus(Qt::OtherFocusReason);
        QSignalSpy changed(picker, &DateTimePicker::changed);
        switch (c.how) {
        case OverWhole:
            clickAt(0);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            break;
        case EmptyBox:
            ASSERT_TRUE(picker->isNull());
            clickAt(0);
            break;
        case IntoSection:
            clickAt(c.section * 3 + 1); // inside "dd", "MM", "yyyy"
            break;
        }
        type(QString::fromUtf8(c.keys));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(dialogs.texts().join('\n').toStdString(), c.message);
        if (c.taken.isValid()) {
            EXPECT_EQ(picker->date(), c.taken);
            EXPECT_EQ(edit()->text(), c.taken.toString(QStringLiteral("dd.MM.yyyy")));
            EXPECT_EQ(changed.count(), c.taken == c.shown ? 0 : 1);
        } else {
            // The box keeps what was typed, and its date is still the one it had.
            EXPECT_TRUE(TypingOf(*picker).active());
            EXPECT_EQ(edit()->text().toStdString(),
                      c.how == IntoSection ? std::string(c.keys) + c.shown.toString(".MM.yyyy").toStdString()
                                           : std::string(c.keys));
            EXPECT_EQ(picker->date(), c.shown);
            EXPECT_EQ(changed.count(), 0);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); // back to the date it had
            EXPECT_FALSE(TypingOf(*picker).active());
            EXPECT_EQ(picker->date(), c.shown);
        }
    }
}

// Leaving a box that holds no date: Tab and a click on a button are refused before the
// focus goes (the button does not act); once mended, both take the date.
TEST_F(DateBox, LeavingWithAnImpossibleDateIsRefusedAndTheButtonDoesNotAct)
{
    picker->setDate(QDate(2026, 2, 13));
    picker->setFocus(Qt::OtherFocusReason);
    clickAt(1);
    type(QStringLiteral("31"));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Data 31.02.2026 nu exista: februarie 2026 are 28 de zile."));
    EXPECT_TRUE(picker->hasFocus());
    EXPECT_EQ(edit()->text(), QStringLiteral("31.02.2026"));

    dialogs.clear();
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(okClicks, 0);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Data 31.02.2026 nu exista: februarie 2026 are 28 de zile.")});
    EXPECT_TRUE(picker->hasFocus());
    EXPECT_EQ(edit()->text(), QStringLiteral("31.02.2026"));

    // Mended: the month goes to March, and the button takes the date typed.
    clickAt(4);
    type(QStringLiteral("03"));
    EXPECT_EQ(edit()->text(), QStringLiteral("31.03.2026"));
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(okClicks, 1);
    EXPECT_EQ(okDate, QDate(2026, 3, 31));
    EXPECT_EQ(picker->date(), QDate(2026, 3, 31));

    // Tab with a whole date takes it.
    picker->setFocus(Qt::OtherFocusReason);
    picker->selectAll();
    type(QStringLiteral("01.04.2026"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_FALSE(TypingOf(*picker).active());
    EXPECT_EQ(picker->date(), QDate(2026, 4, 1));
    EXPECT_EQ(edit()->text(), QStringLiteral("01.04.2026"));
    EXPECT_EQ(dialogs.texts().size(), 1); // the click's refusal only
}

// Leaving backwards is refused as leaving forwards: Shift+Tab (as the window system sends
// it, and as Tab with Shift) neither moves the focus nor leaves the impossible date on
// screen while the box keeps another.
TEST_F(DateBox, ShiftTabWithAnImpossibleDateIsRefusedAsTabIs)
{
    const struct {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {
        {"Tab", Qt::Key_Tab, Qt::NoModifier},
        {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier},
        {"Tab with Shift", Qt::Key_Tab, Qt::ShiftModifier},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.what);
        dialogs.clear();
        picker->setDate(QDate(2026, 2, 13));
        picker->setFocus(Qt::OtherFocusReason);
        clickAt(1);
        type(QStringLiteral("31"));
        QTest::keyClick(window.windowHandle(), k.key, k.modifiers); // through the window, to the focus
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Data 31.02.2026 nu exista: februarie 2026 are 28 de zile.")});
        EXPECT_TRUE(picker->hasFocus());
        EXPECT_EQ(edit()->text(), QStringLiteral("31.02.2026"));
        EXPECT_EQ(picker->date(), QDate(2026, 2, 13));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_EQ(edit()->text(), QStringLiteral("13.02.2026"));
    }
    // With a whole date Shift+Tab takes it and goes back to the control before.
    picker->setFocus(Qt::OtherFocusReason);
    picker->selectAll();
    type(QStringLiteral("01.04.2026"));
    QTest::keyClick(window.windowHandle(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_FALSE(picker->hasFocus());
    EXPECT_EQ(picker->date(), QDate(2026, 4, 1));
    EXPECT_EQ(edit()->text(), QStringLiteral("01.04.2026"));
}

// Backspace takes back what was typed, across the sections; Delete over the whole text
// empties the box.
TEST_F(DateBox, BackspaceTakesBackTypedDigits)
{
    picker->setDate(QDate(2026, 3, 15));
    picker->setFocus(Qt::OtherFocusReason);
    picker->selectAll();
    type(QStringLiteral("28.03"));
    EXPECT_EQ(edit()->text(), QStringLiteral("28.03."));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    EXPECT_EQ(edit()->text(), QStringLiteral("28.0"));
    type(QStringLiteral("2.2026"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(picker->date(), QDate(2026, 2, 28));

    picker->selectAll();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    EXPECT_TRUE(picker->isNull());
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

// A working date: a box that keeps its time of day and shows the date with slashes takes a
// typed date the same way, and the time stays with it.
TEST_F(DateBox, AWorkingDateKeepsItsTimeWithTheDateTyped)
{
    picker->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    picker->setAllowNull(false);
    picker->setKeepsTime(true);
    picker->setDateTime(QDateTime(QDate(2026, 2, 13), QTime(10, 30, 15)));
    EXPECT_EQ(edit()->text(), QStringLiteral("13/02/2026"));
    picker->setFocus(Qt::OtherFocusReason);

    clickAt(1);
    type(QStringLiteral("31"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Data 31/02/2026 nu exista: februarie 2026 are 28 de zile."));
    EXPECT_EQ(edit()->text(), QStringLiteral("31/02/2026"));
    EXPECT_EQ(picker->dateTime(), QDateTime(QDate(2026, 2, 13), QTime(10, 30, 15)));

    picker->selectAll();
    type(QStringLiteral("28.02.2026"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(edit()->text(), QStringLiteral("28/02/2026"));
    EXPECT_EQ(picker->dateTime(), QDateTime(QDate(2026, 2, 28), QTime(10, 30, 15)));

    // Emptied and left: the box holds a date always.
    picker->selectAll();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(picker->dateTime(), QDateTime(QDate(2026, 2, 28), QTime(10, 30, 15)));
    EXPECT_EQ(dialogs.texts().size(), 2);
}

TEST(DateTyping, SectionsFillAndMoveOn)
{
    struct Case {
        const char* start; // "" over nothing; else a date text and a section after '@'
        const char* keys;
        const char* shown;
        DateTyping::Check check;
    };
    const Case cases[] = {
        {"", "2", "2", DateTyping::Check::Incomplete},
        {"", "28", "28.", DateTyping::Check::Incomplete},
        {"", "28.", "28.", DateTyping::Check::Incomplete},
        {"", "28..", "28.", DateTyping::Check::Incomplete},
        {"", "2802", "28.02.", DateTyping::Check::Incomplete},
        {"", "28022026", "28.02.2026", DateTyping::Check::Valid},
        {"", "280220261", "28.02.2026", DateTyping::Check::Valid}, // the fifth year digit has nowhere to go
        {"", "29022024", "29.02.2024", DateTyping::Check::Valid},
        {"", "29022026", "29.02.2026", DateTyping::Check::Impossible},
        {"", "00.01.2026", "00.01.2026", DateTyping::Check::Impossible},
        {"", "1/1/1899", "1.1.1899", DateTyping::Check::OutOfRange},
        {"13.02.2026@0", "3", "3.02.2026", DateTyping::Check::Valid},
        {"13.02.2026@0", "31", "31.02.2026", DateTyping::Check::Impossible},
        {"13.02.2026@1", "4", "13.4.2026", DateTyping::Check::Valid},
        {"13.02.2026@2", "20", "13.02.20", DateTyping::Check::Incomplete},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " + " + c.keys);
        DateTyping t;
        const QString start = QString::fromUtf8(c.start);
        if (start.isEmpty())
            t.startOver();
        else
            ASSERT_TRUE(t.startIn(start.section('@', 0, 0), start.section('@', 1).toInt()));
        for (const QChar k : QString::fromUtf8(c.keys))
            t.type(k);
        EXPECT_EQ(t.text(QLatin1Char('.')).toStdString(), c.shown);
        EXPECT_EQ(t.check(Lowest, Highest), c.check);
    }
}

