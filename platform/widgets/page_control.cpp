/*
 * A tab widget whose changed signal reports only real page indexes.
 */
#include "platform/widgets/page_control.h"

namespace widgets {

PageControl::PageControl(QWidget* parent) : QTabWidget(parent)
{
    setDocumentMode(false);
    connect(this, &QTabWidget::currentChanged, this, [this](int i) {
        // QTabWidget reports -1 when its last page is removed.
        if (i >= 0)
            emit changed(i);
    });
}

QWidget* PageControl::addPage(const QString& caption)
{
    auto* w = new QWidget;
    addTab(w, caption);
    return w;
}

} // namespace widgets
