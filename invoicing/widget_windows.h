#pragma once
// The program's WindowsPort over real Qt windows: each window registers itself under its
// Window id, and the data module's calls find the control by its designer name (the
// widget's objectName) inside that window. A window not registered (or already gone)
// answers isOpen() == false; a control the window lacks is ignored.
#include "invoicing/windows_port.h"

#include <QMap>
#include <QPointer>
#include <QWidget>

namespace widgets {
class DataSource;
}

namespace invoicing {

class WidgetWindows : public WindowsPort {
public:
    void registerWindow(Window w, QWidget* window);
    QWidget* window(Window w) const;
    // A control of a registered window by its name (nullptr when either is missing).
    QWidget* control(Window w, const QString& name) const;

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
    QMap<Window, QPointer<QWidget>> windows_;
};

} // namespace invoicing
