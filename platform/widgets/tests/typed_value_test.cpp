// The typed edit's rules without a window: masks, key filter, conversions, range check.
#include "platform/widgets/popup_calendar.h"
#include "platform/widgets/typed_value.h"

#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>

using widgets::TTypeForEdit;

namespace {

// Every mask, key, conversion and range case below is read with these settings, so a number is
// written "1,5" while "1.5" is refused.
const suite::FormatSettings kFs = suite::FormatSettings::invoicing(); // "," decimals, "." dates

// Renders a variant as "type:text" so that EXPECT_EQ compares the type along with the value:
// qlonglong 42 prints "qlonglong:42" and would not match a double with the same text.
std::string str(const QVariant& v)
{
    // A null variant prints as "null", so a blank result matches only a blank expectation.
    if (v.isNull())
        return "null";
    // Compared as std::string so that a failing case prints both sides as plain text.
    return (QString::fromLatin1(v.typeName()) + ":" + v.toString()).toStdString();
}

} // namespace

TEST(TypedValue, MasksUseTheProgramSeparatorsAndDigitRules)
{
    // Pairs of a type and the Qt input mask expected for it; an empty mask leaves the text free.
    const std::pair<TTypeForEdit, const char*> cases[] = {
        {TTypeForEdit::teString, ""},
        {TTypeForEdit::teNumber, ""},
        {TTypeForEdit::teDateTime, "00.00.0000 00:00:00;_"},
        {TTypeForEdit::teShortDateShortTime, "00.00.00 00:00;_"},
        {TTypeForEdit::teDate, "00.00.0000;_"},
        {TTypeForEdit::teTime, "09:00:00;_"}, // first hour digit optional-then-required
        {TTypeForEdit::tePhone, "\\(000\\) 000\\-0000;_"},
        {TTypeForEdit::tePhoneExt, "\\(000\\) 000\\-0000 \\x0000;_"},
        {TTypeForEdit::teZIPCode, "00000\\-0000;_"},
    };
    // Each type's edit mask is translated by QtInputMask with kFs, and a failure names the type by
    // its number.
    for (const auto& [type, mask] : cases)
        EXPECT_EQ(widgets::QtInputMask(widgets::EditMaskOf(type), kFs).toStdString(), mask)
            << "type " << int(type);

    // Only the date separator changes here and the mask follows it: "00.00.0000;_" becomes
    // "00/00/0000;_".
    suite::FormatSettings slash = kFs;
    slash.dateSeparator = '/';
    EXPECT_EQ(widgets::QtInputMask(widgets::EditMaskOf(TTypeForEdit::teDate), slash), "00/00/0000;_");
}

TEST(TypedValue, KeyFilterByType)
{
    struct Case {
        TTypeForEdit type;
        char16_t key;
        const char* text;
        char16_t expected; // 0: refused
    };
    const Case cases[] = {
        // numbers: "," and "." become the decimal separator, once
        {TTypeForEdit::teNumber, u'.', "1", u','},
        {TTypeForEdit::teNumber, u',', "", u','},
        {TTypeForEdit::teNumber, u'.', "1,5", 0},
        {TTypeForEdit::teNumber, u',', "1,5", 0},
        {TTypeForEdit::teNumber, u'e', "5", u'e'},
        {TTypeForEdit::teNumber, u'E', "5", u'E'},
        {TTypeForEdit::teNumber, u'-', "", u'-'},
        {TTypeForEdit::teNumber, u'a', "", 0},
        {TTypeForEdit::teNumber, u' ', "", 0},
        {TTypeForEdit::teNumber, u'\x1b', "", 0}, // Escape is filtered like any character
        {TTypeForEdit::teNumber, u'\b', "1", u'\b'},
        {TTypeForEdit::teNumber, u'\r', "1", u'\r'},
        // integers: signs and digits only
        {TTypeForEdit::teInteger, u'7', "", u'7'},
        {TTypeForEdit::teInteger, u'+', "", u'+'},
        {TTypeForEdit::teInteger, u',', "", 0},
        {TTypeForEdit::teInteger, u'e', "1", 0},
        // dates and times: signs and digits only
        {TTypeForEdit::teDate, u'1', "", u'1'},
        {TTypeForEdit::teDate, u'.', "", 0},
        {TTypeForEdit::teShortTime, u':', "", 0},
        {TTypeForEdit::teDateTime, u'-', "", u'-'},
        // every other type lets the mask decide
        {TTypeForEdit::teString, u'*', "", u'*'},
        {TTypeForEdit::teString, u'\x1b', "", u'\x1b'},
        {TTypeForEdit::tePhone, u'x', "", u'x'},
        {TTypeForEdit::teStringUpper, u'a', "", u'a'},
    };
    for (const Case& c : cases) {
        // The result is empty when the key is refused; otherwise it holds the character to insert,
        // which can differ from the key, as "." after "1" comes back as ",".
        const auto got = widgets::FilterTypedKey(c.type, QChar(c.key), QString::fromLatin1(c.text), kFs);
        // A refused key maps to 0 to match the table's marker.
        const char16_t g = got ? got->unicode() : 0;
        EXPECT_EQ(g, c.expected) << "type " << int(c.type) << " key " << int(c.key) << " text " << c.text;
    }
}

// Every case goes through ConvertTypedText with kFs, either to a typed value or to an error whose
// message names the type expected.
TEST(TypedValue, ConversionGivesTypedValuesNullsAndErrorsNamingTheType)
{
    struct Case {
        TTypeForEdit type;
        const char* text;
        QVariant expected;  // null: blank
        const char* error;  // non-empty: the conversion fails with this message
    };
    // The short-date cases fix the century: "26" reads as 2026 and "60" as 1960.
    const Case cases[] = {
        {TTypeForEdit::teNumber, "5e3", 5000.0, ""},
        {TTypeForEdit::teNumber, "1,5", 1.5, ""},
        {TTypeForEdit::teNumber, "-0,25", -0.25, ""},
        {TTypeForEdit::teNumber, "", QVariant(), ""},
        {TTypeForEdit::teNumber, "1.5", {}, "\"1.5\" is not a valid number"},
        {TTypeForEdit::teNumber, "1e", {}, "\"1e\" is not a valid number"},
        {TTypeForEdit::teInteger, "42", qlonglong(42), ""},
        {TTypeForEdit::teInteger, "-7", qlonglong(-7), ""},
        {TTypeForEdit::teInteger, "4,2", {}, "\"4,2\" is not a valid integer number"},
        {TTypeForEdit::teDate, "13.12.2026", QDate(2026, 12, 13), ""},
        {TTypeForEdit::teDate, "..", QVariant(), ""},          // only the separators: empty
        {TTypeForEdit::teDate, "  .  .    ", QVariant(), ""},
        {TTypeForEdit::teDate, "31.02.2026", {}, "\"31.02.2026\" is not a valid date"},
        {TTypeForEdit::teDate, "13.12.", {}, "\"13.12.\" is not a valid date"},
        {TTypeForEdit::teShortDate, "13.12.26", QDate(2026, 12, 13), ""},
        {TTypeForEdit::teShortDate, "01.01.60", QDate(1960, 1, 1), ""},
        {TTypeForEdit::teTime, "9:05:30", QTime(9, 5, 30), ""},
        {TTypeForEdit::teShortTime, "23:59", QTime(23, 59), ""},
        {TTypeForEdit::teShortTime, "24:00", {}, "\"24:00\" is not a valid time"},
        {TTypeForEdit::teTime, "::", QVariant(), ""},
        {TTypeForEdit::teDateTime, "13.12.2026 08:30:15", QDateTime(QDate(2026, 12, 13), QTime(8, 30, 15)), ""},
        {TTypeForEdit::teShortDateShortTime, "13.12.26 08:30", QDateTime(QDate(2026, 12, 13), QTime(8, 30)), ""},
        {TTypeForEdit::teDateTime, "13.12.2026 ::", {}, "\"13.12.2026 ::\" is not a valid date/time"},
        {TTypeForEdit::teString, "  ", QString("  "), ""},
        {TTypeForEdit::tePhone, "() - ", QVariant(), ""},
        {TTypeForEdit::tePhone, "(021) 555-1234", QString("(021) 555-1234"), ""},
        {TTypeForEdit::tePhoneExt, "() - x", QVariant(), ""},
    };
    for (const Case& c : cases) {
        const std::string where = std::to_string(int(c.type)) + " \"" + c.text + "\"";
        // A case with a message must throw TypedValueError with exactly that text; reaching
        // ADD_FAILURE means the text converted instead.
        if (*c.error) {
            try {
                widgets::ConvertTypedText(c.type, QString::fromLatin1(c.text), kFs);
                ADD_FAILURE() << where << " converted";
            } catch (const widgets::TypedValueError& e) {
                EXPECT_EQ(e.message().toStdString(), c.error) << where;
            }
            // Error cases skip the value comparison below.
            continue;
        }
        // Comparing through str checks the variant type too, so "5e3" must come back as a double
        // and "42" as qlonglong.
        EXPECT_EQ(str(widgets::ConvertTypedText(c.type, QString::fromLatin1(c.text), kFs)), str(c.expected)) << where;
    }
}

// Limits are given as texts of the type, like the control's MinValue and MaxValue, and an empty
// one drops that side of the range.
TEST(TypedValue, RangeCheckComparesTypedValues)
{
    struct Case {
        TTypeForEdit type;
        const char* text;
        const char* min;
        const char* max;
        const char* error; // empty: in range
    };
    // Messages quote the text and limits as written, with an empty limit left blank, as "..2" has
    // no minimum.
    const Case cases[] = {
        {TTypeForEdit::teInteger, "11", "1", "10", "Value 11 out of range 1..10"},
        {TTypeForEdit::teInteger, "0", "1", "10", "Value 0 out of range 1..10"},
        {TTypeForEdit::teInteger, "10", "1", "10", ""},
        {TTypeForEdit::teInteger, "9", "1", "10", ""},  // 9 < 10 as numbers though "9" > "10" as text
        {TTypeForEdit::teInteger, "", "1", "10", ""},   // an empty box holds no value to refuse
        {TTypeForEdit::teNumber, "2,5", "", "2", "Value 2,5 out of range ..2"},
        {TTypeForEdit::teNumber, "-100", "", "2", ""},  // no lower limit
        {TTypeForEdit::teDate, "01.01.2027", "01.12.2026", "31.12.2026", "Value 01.01.2027 out of range 01.12.2026..31.12.2026"},
        {TTypeForEdit::teDate, "02.12.2026", "01.12.2026", "31.12.2026", ""},
    };
    for (const Case& c : cases) {
        const std::string where = std::string(c.text) + " in " + c.min + ".." + c.max;
        // CheckTypedRange returns normally when the value is in range, so the next line passes
        // only for cases with no expected message.
        try {
            widgets::CheckTypedRange(c.type, c.text, c.min, c.max, kFs);
            EXPECT_STREQ(c.error, "") << where;
        } catch (const widgets::RangeError& e) {
            EXPECT_EQ(e.message().toStdString(), c.error) << where;
        }
    }
}

// PopupPosition takes the control and the screen in the same coordinates and returns the popup's
// top-left corner.
TEST(TypedValue, PopupGoesBelowOrAboveAndStaysOnScreen)
{
    const QRect screen(0, 0, 1000, 700);
    const QSize popup(187, 124);
    struct Case {
        QRect control;
        QPoint expected;
    };
    // The first control ends at x 450, so the popup starts at 450 - 187 = 263, and below it at 100
    // + 21 = 121. At y 650 the bottom would be 650 + 21 + 124 = 795, past 700, so it goes above at
    // 650 - 124 = 526. Right-aligned at x 10 it would start at -77, so the left edges align; at x
    // 900 the right edge 1100 is pulled back to 1000 - 187 = 813.
    const Case cases[] = {
        {QRect(300, 100, 150, 21), QPoint(450 - 187, 121)},  // below, right edges aligned
        {QRect(300, 650, 150, 21), QPoint(450 - 187, 526)},  // no room below: above
        {QRect(10, 100, 100, 21), QPoint(10, 121)},          // right-aligned would leave the screen: left edges
        {QRect(900, 100, 200, 21), QPoint(1000 - 187, 121)}, // sticking out right: moved back
    };
    // Each case passes the same popup size and screen; only the control rectangle changes.
    for (const Case& c : cases)
        EXPECT_EQ(widgets::PopupPosition(c.control, popup, screen), c.expected)
            << c.control.x() << "," << c.control.y();
}
