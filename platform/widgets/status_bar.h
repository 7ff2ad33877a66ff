#pragma once
// Status bar made of panels of fixed widths (the last one takes what is left); the
// windows write panel texts by index.
#include <QLabel>
#include <QList>
#include <QStatusBar>

namespace widgets {

class StatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit StatusBar(QWidget* parent = nullptr);

    // Adds a panel of `width` pixels; returns its index.
    int addPanel(int width, const QString& text = {});
    void setPanelWidths(const QList<int>& widths); // replaces all panels
    int panelCount() const { return int(panels_.size()); }
    QString panelText(int index) const;
    void setPanelText(int index, const QString& text);

private:
    QList<QLabel*> panels_;
};

} // namespace widgets
