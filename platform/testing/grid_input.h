#pragma once
// For GoogleTest tests only (header-only, needs gtest and Qt Test): a user's right-click on
// a grid's row and the choice of an entry of the popup menu it opens, both delivered as
// real input through the window system.
#include "platform/widgets/db_grid.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace sys {

// Right-clicks the row's first cell; returns the grid's popup menu, open over that row.
inline QMenu* RightClickRow(widgets::DBGrid* grid, int row)
{
    const QPoint cell = grid->visualRect(grid->model()->index(row, 0)).center();
    QTest::mousePress(grid->window()->windowHandle(), Qt::RightButton, {}, grid->viewport()->mapTo(grid->window(), cell));
    QMenu* menu = grid->popupMenu();
    QTest::mouseRelease(grid->window()->windowHandle(), Qt::RightButton, {},
                        grid->viewport()->mapTo(grid->window(), cell));
    EXPECT_TRUE(menu && QTest::qWaitFor([menu] { return menu->isVisible(); }));
    return menu;
}

// Chooses an entry of an open popup menu by its text, with the keyboard.
inline void ChooseMenuEntry(QMenu* menu, const QString& text)
{
    ASSERT_NE(menu, nullptr);
    int downs = 0;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator() || !a->isVisible() || !a->isEnabled())
            continue;
        ++downs;
        if (a->text() == text) {
            for (int i = 0; i < downs; ++i)
                QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
            return;
        }
    }
    ADD_FAILURE() << "no menu entry " << text.toStdString();
}

} // namespace sys
