#pragma once
// For tests only (header-only, needs Qt Test): the report previews on screen, and clicks
// delivered as the window system delivers them, which a window blocked behind another
// that waits for the user does not receive.
#include "platform/reports/report_preview.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QToolBar>
#include <QWindow>
#include <vector>

namespace sys {

inline std::vector<reports::ReportPreview*> ShownPreviews()
{
    std::vector<reports::ReportPreview*> shown;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* p = qobject_cast<reports::ReportPreview*>(w); p && p->isVisible())
            shown.push_back(p);
    return shown;
}

// A left click on the widget through its window.
inline void ClickThroughWindow(QWidget* widget)
{
    QWidget* window = widget->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, widget->mapTo(window, widget->rect().center()));
}

// The toolbar button of a preview's action ("actPdf", "actPrint", "actClose").
inline QWidget* PreviewButton(reports::ReportPreview& preview, const char* action)
{
    for (QToolBar* bar : preview.findChildren<QToolBar*>())
        if (QWidget* button = bar->widgetForAction(preview.findChild<QAction*>(QString::fromLatin1(action))))
            return button;
    return nullptr;
}

// Closes every window that waits for the user (a test's script that stopped half way
// must not leave the program waiting).
inline void CloseWaitingWindows()
{
    while (QWidget* waiting = QApplication::activeModalWidget()) {
        waiting->hide();
        QApplication::processEvents();
    }
}

} // namespace sys
