#pragma once
// A data module's view of the program's real windows: each window registers itself
// when it is created (and is forgotten when it is destroyed); controls are found by
// their designer names (objectName), custom navigator buttons by their button names.
// WindowRegistry does the work on plain window numbers; WidgetWindows<Key> is the
// program's port over it, keyed by the program's own window enum.
#include "platform/widgets/windows_port.h"

#include <QPointer>
#include <QWidget>
#include <map>

namespace widgets {

class WindowRegistry {
public:
    // `statusWindow`: the window whose status bar setStatusPanel writes.
    explicit WindowRegistry(int statusWindow) : statusWindow_(statusWindow) {}

    // `window` may be nullptr to forget it; a destroyed window is forgotten by itself.
    void setWindow(int w, QWidget* window);
    QWidget* window(int w) const;

    bool isOpen(int w) const;
    bool isActive(int w) const;
    bool isShown(int w) const;
    void setEnabled(int w, const QString& control, bool enabled);
    void setReadOnly(int w, const QString& control, bool readOnly);
    void setText(int w, const QString& control, const QString& text);
    QString text(int w, const QString& control) const;
    QDateTime dateTime(int w, const QString& control) const;
    int currentPage(int w, const QString& pageControl) const;
    void setFooter(int w, const QString& grid, const QString& field, const QString& text);
    db::DataSet* gridDataSet(int w, const QString& grid) const;
    void setGridDataSet(int w, const QString& grid, db::DataSet* dataSet);
    void setCaption(int w, const QString& caption);
    void show(int w);
    void setStatusPanel(int panel, const QString& text);

private:
    QWidget* control(int w, const QString& name) const;
    int statusWindow_;
    std::map<int, QPointer<QWidget>> windows_;
};

// `Key` is the program's window enum; its first value (0) is the main window, whose
// status bar the status panels go to, unless another is given.
template <class Key>
class WidgetWindows : public WindowsPort<Key> {
public:
    explicit WidgetWindows(Key statusWindow = Key{}) : registry_(static_cast<int>(statusWindow)) {}

    void setWindow(Key w, QWidget* window) { registry_.setWindow(n(w), window); }
    QWidget* window(Key w) const { return registry_.window(n(w)); }

    bool isOpen(Key w) const override { return registry_.isOpen(n(w)); }
    bool isActive(Key w) const override { return registry_.isActive(n(w)); }
    bool isShown(Key w) const override { return registry_.isShown(n(w)); }
    void setEnabled(Key w, const QString& c, bool enabled) override { registry_.setEnabled(n(w), c, enabled); }
    void setReadOnly(Key w, const QString& c, bool readOnly) override { registry_.setReadOnly(n(w), c, readOnly); }
    void setText(Key w, const QString& c, const QString& text) override { registry_.setText(n(w), c, text); }
    QString text(Key w, const QString& c) const override { return registry_.text(n(w), c); }
    QDateTime dateTime(Key w, const QString& c) const override { return registry_.dateTime(n(w), c); }
    int currentPage(Key w, const QString& c) const override { return registry_.currentPage(n(w), c); }
    void setFooter(Key w, const QString& grid, const QString& field, const QString& text) override
    {
        registry_.setFooter(n(w), grid, field, text);
    }
    db::DataSet* gridDataSet(Key w, const QString& grid) const override { return registry_.gridDataSet(n(w), grid); }
    void setGridDataSet(Key w, const QString& grid, db::DataSet* ds) override
    {
        registry_.setGridDataSet(n(w), grid, ds);
    }
    void setCaption(Key w, const QString& caption) override { registry_.setCaption(n(w), caption); }
    void show(Key w) override { registry_.show(n(w)); }
    void setStatusPanel(int panel, const QString& text) override { registry_.setStatusPanel(panel, text); }

private:
    static int n(Key w) { return static_cast<int>(w); }
    WindowRegistry registry_;
};

} // namespace widgets
