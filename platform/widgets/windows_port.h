#pragma once
// How a program's data module reaches the program's windows. The data module's events
// enable buttons, write status panels, footers and edit boxes, and read a few controls,
// always through this interface, so that its rules run (and are tested) without any
// window. Each program names its windows with an enum of its own (`Key`) and its
// controls by their designer names; it installs WidgetWindows<Key> over its real
// widgets, and a window that does not exist yet simply answers isOpen() == false and
// ignores everything else.
#include <QDate>
#include <QDateTime>
#include <QString>

namespace db {
class DataSet;
}

namespace widgets {

template <class Key>
class WindowsPort {
public:
    virtual ~WindowsPort() = default;

    // Whether the window exists now, and whether it is the active window.
    virtual bool isOpen(Key w) const = 0;
    virtual bool isActive(Key w) const = 0;
    // Whether the window is on the screen now (an open window may be hidden until needed).
    virtual bool isShown(Key w) const { return isOpen(w); }

    virtual void setEnabled(Key w, const QString& control, bool enabled) = 0;
    virtual void setReadOnly(Key w, const QString& control, bool readOnly) = 0;
    // Edit boxes and labels.
    virtual void setText(Key w, const QString& control, const QString& text) = 0;
    virtual QString text(Key w, const QString& control) const = 0;
    // Date pickers and calendars (an invalid value when the control has none).
    virtual QDateTime dateTime(Key w, const QString& control) const = 0;
    // The page shown by a page control (-1 when unknown).
    virtual int currentPage(Key w, const QString& pageControl) const = 0;
    // A grid's footer under the column of `field`.
    virtual void setFooter(Key w, const QString& grid, const QString& field, const QString& text) = 0;
    // The dataset a grid shows, and showing another one in it.
    virtual db::DataSet* gridDataSet(Key w, const QString& grid) const = 0;
    virtual void setGridDataSet(Key w, const QString& grid, db::DataSet* dataSet) = 0;
    virtual void setCaption(Key w, const QString& caption) = 0;
    // Shows an existing window without waiting for it (modeless).
    virtual void show(Key w) = 0;

    // The status bar of the program's main window.
    virtual void setStatusPanel(int panel, const QString& text) = 0;
};

// Used while no window exists (and by a data module before the program installs its
// own): nothing is open and every write goes nowhere.
template <class Key>
class NoWindows : public WindowsPort<Key> {
public:
    bool isOpen(Key) const override { return false; }
    bool isActive(Key) const override { return false; }
    void setEnabled(Key, const QString&, bool) override {}
    void setReadOnly(Key, const QString&, bool) override {}
    void setText(Key, const QString&, const QString&) override {}
    QString text(Key, const QString&) const override { return {}; }
    QDateTime dateTime(Key, const QString&) const override { return {}; }
    int currentPage(Key, const QString&) const override { return -1; }
    void setFooter(Key, const QString&, const QString&, const QString&) override {}
    db::DataSet* gridDataSet(Key, const QString&) const override { return nullptr; }
    void setGridDataSet(Key, const QString&, db::DataSet*) override {}
    void setCaption(Key, const QString&) override {}
    void show(Key) override {}
    void setStatusPanel(int, const QString&) override {}
};

} // namespace widgets
