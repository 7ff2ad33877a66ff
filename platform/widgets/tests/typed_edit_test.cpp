// The typed edit control driven through key events, as a user types into it.
#include "platform/widgets/typed_edit.h"
#include "platform/testing/test_dialogs.h"

#include <QCompleter>
#include <QDialog>
#include <QFile>
#include <QTemporaryDir>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using widgets::TButtonStyle;
using widgets::TEditTyped;
using widgets::TTypeForEdit;

namespace {

// A dialog with the typed edit between two buttons, shown and active.
struct Form {
    QDialog dialog;
    TEditTyped* edit;
    QPushButton* next;

    explicit Form(TTypeForEdit type)
    {
        auto* layout = new QVBoxLayout(&dialog);
        edit = new TEditTyped(&dialog);
        edit->SetTypeValue(type);
        next = new QPushButton(QStringLiteral("OK"), &dialog);
        layout->addWidget(edit);
        layout->addWidget(next);
        dialog.show();
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        edit->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    void type(const QString& keys) { QTest::keyClicks(edit, keys); }
};

} // namespace

TEST(TypedEdit, NumberBoxTakesOneSeparatorAndExponents)
{
    Form f(TTypeForEdit::teNumber);
    f.type("1.5");
    EXPECT_EQ(f.edit->text(), "1,5");  // the point became the decimal comma
    f.type(".,");
    EXPECT_EQ(f.edit->text(), "1,5");  // already there: nothing added
    f.type("x ");
    EXPECT_EQ(f.edit->text(), "1,5");

    f.edit->clear();
    f.type("5e3");
    EXPECT_EQ(f.edit->text(), "5e3");
    EXPECT_EQ(f.edit->Value(), QVariant(5000.0));

    // Escape is refused in a number box: the dialog stays open.
    QTest::keyClick(f.edit, Qt::Key_Escape);
    EXPECT_TRUE(f.dialog.isVisible());
}

TEST(TypedEdit, RangeCheckKeepsTheFocusAndNamesTheValue)
{
    sys::TestDialogs dialogs;
    Form f(TTypeForEdit::teInteger);
    f.edit->SetEnabledLimit(true);
    f.edit->SetMinValue("1");
    f.edit->SetMaxValue("10");

    f.type("11");
    QTest::keyClick(f.edit, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_TRUE(f.edit->hasFocus());
    EXPECT_EQ(dialogs.texts(), QStringList{"Value 11 out of range 1..10"});

    // Enter moves on like Tab, so it is refused the same way.
    QTest::keyClick(f.edit, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(f.edit->hasFocus());
    EXPECT_EQ(dialogs.count(sys::ScriptedDialogs::Call::Error), 2);

    dialogs.clear();
    f.edit->selectAll();
    f.type("7");
    QTest::keyClick(f.edit, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(f.next->hasFocus());
    EXPECT_TRUE(dialogs.texts().isEmpty());

    // An empty box passes: it holds no value to compare.
    f.edit->setFocus(Qt::TabFocusReason);
    f.edit->clear();
    QTest::keyClick(f.edit, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_TRUE(f.next->hasFocus());
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST(TypedEdit, LimitsAcceptOnlyTextsOfTheType)
{
    TEditTyped edit;
    edit.SetTypeValue(TTypeForEdit::teInteger);
    edit.SetMinValue("3");
    EXPECT_THROW(edit.SetMinValue("abc"), widgets::TypedValueError);
    edit.SetMinValue("");  // empty leaves the old limit
    EXPECT_EQ(edit.MinValue(), "3");
}

TEST(TypedEdit, TypeCheckOnExitRefusesTextThatDoesNotConvert)
{
    sys::TestDialogs dialogs;
    Form f(TTypeForEdit::teNumber);
    f.edit->setText("1e"); // an unfinished exponent passes the key filter
    QTest::keyClick(f.edit, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_TRUE(f.edit->hasFocus());
    EXPECT_EQ(dialogs.texts(), QStringList{"\"1e\" is not a valid number"});

    // Without the type check the same text may leave.
    dialogs.clear();
    f.edit->SetEnabledTypedLimit(false);
    QTest::keyClick(f.edit, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_TRUE(f.next->hasFocus());
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST(TypedEdit, DateBoxFillsItsMaskAndCountsSeparatorsAsEmpty)
{
    Form f(TTypeForEdit::teDate);
    EXPECT_EQ(f.edit->displayText(), "__.__.____");
    EXPECT_TRUE(f.edit->Value().isNull());
    f.type("a/");
    EXPECT_EQ(f.edit->displayText(), "__.__.____");
    f.type("13122026");
    EXPECT_EQ(f.edit->text(), "13.12.2026");
    EXPECT_EQ(f.edit->Value(), QVariant(QDate(2026, 12, 13)));
}

TEST(TypedEdit, AccessCodeBoxTakesEveryCharacterShowsStarsAndEnterMovesOn)
{
    Form f(TTypeForEdit::teString);
    f.edit->SetPasswordChar('*');
    f.type("We x!o,.");
    EXPECT_EQ(f.edit->text(), "We x!o,.");
    EXPECT_EQ(f.edit->displayText(), QString(8, '*'));
    QTest::keyClick(f.edit, Qt::Key_Return);
    EXPECT_TRUE(f.next->hasFocus());
    EXPECT_TRUE(f.dialog.isVisible()); // Enter did not close the dialog
    // Escape passes the filter here and reaches the dialog: its cancel.
    f.edit->setFocus();
    QTest::keyClick(f.edit, Qt::Key_Escape);
    EXPECT_FALSE(f.dialog.isVisible());
}

TEST(TypedEdit, LetterCaseTypes)
{
    Form f(TTypeForEdit::teStringUpper);
    f.type("abc");
    EXPECT_EQ(f.edit->text(), "ABC");
    f.edit->SetTypeValue(TTypeForEdit::teStringLower);
    EXPECT_EQ(f.edit->text(), "abc");
    f.type("D");
    EXPECT_EQ(f.edit->text(), "abcd");
}

TEST(TypedEdit, ButtonStylesSetWidthAndTheButtonKeyRaisesTheClick)
{
    struct Case {
        TButtonStyle style;
        int width; // -1: the scroll-bar width
    };
    const Case cases[] = {
        {TButtonStyle::bsNone, 0}, {TButtonStyle::bsCustom, 21}, {TButtonStyle::bsDropDown, -1},
        {TButtonStyle::bsEllipsis, 21}, {TButtonStyle::bsCalculator, 17}, {TButtonStyle::bsCalendar, 17},
        {TButtonStyle::bsFile, 21}, {TButtonStyle::bsSum, 21},
    };
    Form f(TTypeForEdit::teString);
    QSignalSpy clicks(f.edit, &TEditTyped::OnButtonClick);
    for (const Case& c : cases) {
        f.edit->SetButtonStyle(c.style);
        const int expected = c.width >= 0 ? c.width : f.edit->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        EXPECT_EQ(f.edit->ButtonWidth(), expected) << int(c.style);
        EXPECT_EQ(f.edit->button()->isVisible(), expected > 0) << int(c.style);
        EXPECT_EQ(f.edit->calendar() != nullptr, c.style == TButtonStyle::bsCalendar) << int(c.style);
        if (f.edit->PopupVisible())
            f.edit->PopupCloseUp(false);
        clicks.clear();
        QTest::keyClick(f.edit, Qt::Key_Down, Qt::AltModifier);
        EXPECT_EQ(clicks.count(), expected > 0 ? 1 : 0) << int(c.style);
    }
    // The glyph count is fixed at 1 for the drop-down to directory styles.
    f.edit->SetButtonStyle(TButtonStyle::bsFile);
    f.edit->SetNumGlyphs(2);
    EXPECT_EQ(f.edit->NumGlyphs(), 1);
    f.edit->SetButtonStyle(TButtonStyle::bsCustom);
    f.edit->SetNumGlyphs(2);
    EXPECT_EQ(f.edit->NumGlyphs(), 2);
    // A width equal to the current one or as wide as the control is ignored.
    f.edit->SetButtonWidth(f.edit->contentsRect().width());
    EXPECT_EQ(f.edit->ButtonWidth(), 21);
}

TEST(TypedEdit, CalendarOpensClosesAndAcceptsADay)
{
    Form f(TTypeForEdit::teDate);
    f.edit->SetButtonStyle(TButtonStyle::bsCalendar);
    auto* cal = f.edit->calendar();
    ASSERT_NE(cal, nullptr);
    QSignalSpy edits(f.edit, &QLineEdit::textEdited);

    f.type("01052026");
    edits.clear();
    QTest::keyClick(f.edit, Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(f.edit->PopupVisible());
    EXPECT_TRUE(f.edit->hasFocus()); // the popup never takes the focus
    EXPECT_EQ(cal->date(), QDate(2026, 5, 1));
    EXPECT_EQ(cal->Caption(), "mai, 2026");
    QTest::mouseClick(cal->titleButton(2), Qt::LeftButton); // next month
    EXPECT_EQ(cal->Caption(), "iunie, 2026");

    // The button key again accepts the calendar's date.
    QTest::keyClick(f.edit, Qt::Key_Down, Qt::AltModifier);
    EXPECT_FALSE(f.edit->PopupVisible());
    EXPECT_EQ(f.edit->text(), "01.06.2026");
    EXPECT_TRUE(f.edit->isModified());
    EXPECT_EQ(edits.count(), 1);
    EXPECT_EQ(f.edit->selectedText(), "01.06.2026");

    // Enter closes without acceptance and moves on.
    QTest::keyClick(f.edit, Qt::Key_Down, Qt::AltModifier);
    cal->setDate(QDate(2026, 7, 9));
    QTest::keyClick(f.edit, Qt::Key_Return);
    EXPECT_FALSE(f.edit->PopupVisible());
    EXPECT_EQ(f.edit->text(), "01.06.2026");
    EXPECT_TRUE(f.next->hasFocus());

    // A click outside the control and the popup closes without acceptance.
    f.edit->setFocus();
    QTest::keyClick(f.edit, Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(f.edit->PopupVisible());
    QTest::mousePress(f.next, Qt::LeftButton);
    EXPECT_FALSE(f.edit->PopupVisible());
    EXPECT_EQ(f.edit->text(), "01.06.2026");
    QTest::mouseRelease(f.next, Qt::LeftButton);

    // A read-only control does not open.
    f.edit->setReadOnly(true);
    f.edit->setFocus();
    QTest::keyClick(f.edit, Qt::Key_Down, Qt::AltModifier);
    EXPECT_FALSE(f.edit->PopupVisible());
}

TEST(TypedEdit, CalendarPopupLayoutAndToday)
{
    TEditTyped edit;
    edit.SetButtonStyle(TButtonStyle::bsCalendar);
    auto* cal = edit.calendar();
    ASSERT_NE(cal, nullptr);
    EXPECT_GE(cal->width(), 187);
    EXPECT_GE(cal->height(), 124);
    EXPECT_EQ(cal->minimumSize(), QSize(180, 120));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(cal->titleButton(i)->size(), QSize(14, 14));
    cal->setDate(QDate(2001, 1, 1));
    QTest::mouseDClick(cal->captionLabel(), Qt::LeftButton);
    EXPECT_EQ(cal->date(), QDate::currentDate());
    // Changing the style frees the calendar.
    edit.SetButtonStyle(TButtonStyle::bsEllipsis);
    EXPECT_EQ(edit.calendar(), nullptr);
}

TEST(TypedEdit, FileSystemAutoCompletionSuggestsExistingPaths)
{
    QTemporaryDir dir;
    QFile file(dir.filePath("factura_iunie.fr3"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    Form f(TTypeForEdit::teString);
    EXPECT_EQ(f.edit->completer(), nullptr); // empty set by default: no completion
    f.edit->SetAutoComplete(widgets::TAutoCompleteOption::mcFileSystem | widgets::TAutoCompleteOption::mcAutoSuggest);
    ASSERT_NE(f.edit->completer(), nullptr);
    QCompleter* completer = f.edit->completer();
    f.type(dir.path() + "/fact");
    EXPECT_TRUE(QTest::qWaitFor([&] { return completer->completionCount() == 1; }, 5000));
    EXPECT_EQ(completer->currentCompletion(), dir.filePath("factura_iunie.fr3"));

    // No file-system source: no completion (there is no URL history here).
    f.edit->SetAutoComplete(widgets::TAutoCompleteOption::mcUrlHistory);
    EXPECT_EQ(f.edit->completer(), nullptr);
}
