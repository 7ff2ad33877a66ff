#include "platform/widgets/status_bar.h"

namespace widgets {

StatusBar::StatusBar(QWidget* parent) : QStatusBar(parent)
{
    setSizeGripEnabled(true);
}

int StatusBar::addPanel(int width, const QString& text)
{
    auto* label = new QLabel(text, this);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(width);
    label->setTextFormat(Qt::PlainText);
    // Earlier panels keep their width; the last one stretches.
    if (!panels_.isEmpty())
        panels_.last()->setMaximumWidth(panels_.last()->minimumWidth());
    addWidget(label, 1);
    panels_.append(label);
    return int(panels_.size()) - 1;
}

void StatusBar::setPanelWidths(const QList<int>& widths)
{
    qDeleteAll(panels_);
    panels_.clear();
    for (int w : widths)
        addPanel(w);
}

QString StatusBar::panelText(int index) const
{
    return index >= 0 && index < panels_.size() ? panels_[index]->text() : QString();
}

void StatusBar::setPanelText(int index, const QString& text)
{
    if (index < 0 || index >= panels_.size())
        return;
    QLabel* panel = panels_[index];
    panel->setText(text);
    // A panel widens rather than cut its text (the widths were set for a smaller font).
    const int needed = panel->fontMetrics().horizontalAdvance(text) + 2 * panel->frameWidth() + 8;
    if (needed > panel->minimumWidth()) {
        panel->setMinimumWidth(needed);
        if (index + 1 < panels_.size())
            panel->setMaximumWidth(needed);
    }
}

} // namespace widgets
