#pragma once
// For GoogleTest tests only (header-only, needs gtest and Qt Test): a user's click into one
// section of a date box (day, month or year), delivered as a real mouse event on its text.
#include "platform/widgets/date_time_picker.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace sys {

// Clicks into the text of the box before its character at `position` (0 before the day;
// 1 inside the day, 4 inside the month, 7 inside the year of "dd.mm.yyyy").
inline void ClickIntoDateBox(widgets::DateTimePicker* picker, int position)
{
    auto* edit = picker->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    for (int x = 0; x < edit->width(); ++x) {
        const QPoint p(x, edit->height() / 2);
        if (edit->cursorPositionAt(p) == position) {
            QTest::mouseClick(edit, Qt::LeftButton, {}, p);
            return;
        }
    }
    ADD_FAILURE() << "no point of the box before character " << position;
}

} // namespace sys
