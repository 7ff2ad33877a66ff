#pragma once
// The data module's view of the program's real windows: each window registers itself
// when it is created (and is forgotten when it is destroyed); controls are found by
// their designer names (objectName), custom navigator buttons by their button names.
#include "invoicing/data/windows_port.h"

#include <QPointer>
#include <QWidget>
#include <map>

namespace invoicing {

class WidgetWindows : public WindowsPort {
public:
    // `window` may be nullptr to forget it; a destroyed window is forgotten by itself.
    void setWindow(Window w, QWidget* window);
    QWidget* window(Window w) const;

    bool isOpen(Window w) const override;
    bool isActive(Window w) const override;
    void setEnabled(Window w, const QString& control, bool enabled) override;
    void setReadOnly(Window w, const QString& control, bool readOnly) override;
    void setText(Window w, const QString& control, const QString& text) override;
    QString text(Window w, const QString& control) const override;
    QDateTime dateTime(Window w, const QString& control) const override;
    int currentPage(Window w, const QString& pageControl) const override;
    void setFooter(Window w, const QString& grid, const QString& field, const QString& text) override;
    db::DataSet* gridDataSet(Window w, const QString& grid) const override;
    void setGridDataSet(Window w, const QString& grid, db::DataSet* dataSet) override;
    void setCaption(Window w, const QString& caption) override;
    void show(Window w) override;
    void setStatusPanel(int panel, const QString& text) override;

private:
    QWidget* control(Window w, const QString& name) const;
    std::map<Window, QPointer<QWidget>> windows_;
};

} // namespace invoicing
