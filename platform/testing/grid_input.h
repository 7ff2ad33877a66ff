#pragma once
// For GoogleTest tests only (header-only, needs gtest and Qt Test): a user's right-click on
// a grid's row and the choice of an entry of the popup menu it opens, and a click on a cell
// followed by typing, all delivered as real input through the window system.
#include "platform/widgets/db_grid.h"

#include <QAction>
#include <QApplication>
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

// What has the focus in the grid's window (the window the user works in).
inline QWidget* WindowFocus(widgets::DBGrid* grid)
{
    QWidget* focus = grid->window()->focusWidget();
    return focus ? focus : grid;
}

// Clicks a cell with the mouse, then types the text key by key into whatever has the focus
// (the first key opens the cell's editor, which takes the rest).
inline void TypeIntoCell(widgets::DBGrid* grid, int row, const QString& fieldName, const QString& text)
{
    const int column = grid->columnIndex(fieldName);
    ASSERT_GE(column, 0) << fieldName.toStdString();
    const QPoint cell = grid->visualRect(grid->model()->index(row, column)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, WindowFocus(grid), Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// A user's try at writing into a list: a click on a cell of `row`, then "8" and Enter typed
// into whatever has the focus. Expects that nothing changed: no cell editor, the dataset
// not editing, the cell showing what it showed.
inline void ExpectTypedKeyChangesNothing(widgets::DBGrid* grid, const QString& fieldName, int row = 0)
{
    SCOPED_TRACE(grid->objectName().toStdString() + " " + fieldName.toStdString());
    ASSERT_TRUE(grid->isVisible());
    ASSERT_GT(grid->model()->rowCount(), row);
    const int column = grid->columnIndex(fieldName);
    ASSERT_GE(column, 0);
    const QPoint cell = grid->visualRect(grid->model()->index(row, column)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
    const QString before = grid->cellText(row, fieldName);
    QTest::sendKeyEvent(QTest::Click, WindowFocus(grid), Qt::Key_unknown, QStringLiteral("8"), Qt::NoModifier);
    QTest::keyClick(WindowFocus(grid), Qt::Key_Return);
    QApplication::processEvents();
    for (QWidget* w : grid->viewport()->findChildren<QWidget*>())
        EXPECT_FALSE(w->isVisible()) << "a cell editor opened: " << w->metaObject()->className();
    if (db::DataSet* ds = grid->dataSet()) {
        EXPECT_EQ(ds->state(), db::DataSetState::Browse);
    }
    EXPECT_EQ(grid->cellText(row, fieldName).toStdString(), before.toStdString());
}

} // namespace sys
