#pragma once
// The preview windows a benchmarked action opened: how many pages the first showed when
// the action returned, then they are closed (header-only, for the report benchmarks).
#include "platform/reports/report_preview.h"

#include <QApplication>
#include <QList>

namespace bench {

inline int ClosePreviews()
{
    int shown = -1;
    QList<reports::ReportPreview*> previews;
    for (QWidget* w : QApplication::topLevelWidgets()) // deleting one deletes the windows it owns
        if (auto* preview = qobject_cast<reports::ReportPreview*>(w))
            previews << preview;
    for (reports::ReportPreview* preview : previews) {
        shown = preview->pageCount();
        delete preview;
    }
    return shown;
}

} // namespace bench
