#pragma once
// The windows as the invoicing data module sees them, for tests: every control it
// touches is remembered by name, windows are "open" when a test says so.
#include "invoicing/data/windows_port.h"

#include <QList>
#include <map>
#include <set>

namespace invoicing::testing {

// Holds no logic beyond storing and looking up values, so a test can fill or inspect any member
// directly between calls.
class FakeWindows : public WindowsPort {
public:
    // Starts with only the main window open; isOpen and isActive answer from this set.
    std::set<Window> open{Window::Main};
    Window active = Window::Main;
    std::map<std::pair<Window, QString>, bool> enabled;
    std::map<std::pair<Window, QString>, bool> readOnly;
    std::map<std::pair<Window, QString>, QString> texts;
    std::map<std::pair<Window, QString>, QDateTime> dates;
    std::map<std::pair<Window, QString>, db::DataSet*> grids;
    // Keyed by window, grid and field, because a footer belongs to one column of one grid.
    std::map<std::tuple<Window, QString, QString>, QString> footers;
    std::map<int, QString> panels;
    std::map<Window, QString> captions;
    // Keeps every show call in order, repeats included, so a test can count how often a window was
    // shown.
    QList<Window> shown;
    // Returned by currentPage for every window and control alike.
    int page = 0;

    // Enabled state of a main-window control (-1: never set).
    int mainEnabled(const QString& control) const
    {
        const auto it = enabled.find({Window::Main, control});
        // The bool becomes 0 or 1, which keeps -1 free to mean that the control was never touched.
        return it == enabled.end() ? -1 : int(it->second);
    }
    // Lets tests pass a string literal; it converts from UTF-8 and forwards to the QString lookup.
    QString text(Window w, const char* control) const { return text(w, QString::fromUtf8(control)); }

    bool isOpen(Window w) const override { return open.count(w) > 0; }
    // A window counts as active only while it is also open, so setting active alone is not enough.
    bool isActive(Window w) const override { return open.count(w) > 0 && active == w; }
    void setEnabled(Window w, const QString& c, bool e) override { enabled[{w, c}] = e; }
    void setReadOnly(Window w, const QString& c, bool r) override { readOnly[{w, c}] = r; }
    void setText(Window w, const QString& c, const QString& t) override { texts[{w, c}] = t; }
    QString text(Window w, const QString& c) const override
    {
        const auto it = texts.find({w, c});
        return it == texts.end() ? QString() : it->second;
    }
    QDateTime dateTime(Window w, const QString& c) const override
    {
        const auto it = dates.find({w, c});
        return it == dates.end() ? QDateTime() : it->second;
    }
    int currentPage(Window, const QString&) const override { return page; }
    void setFooter(Window w, const QString& g, const QString& f, const QString& t) override { footers[{w, g, f}] = t; }
    db::DataSet* gridDataSet(Window w, const QString& g) const override
    {
        const auto it = grids.find({w, g});
        return it == grids.end() ? nullptr : it->second;
    }
    // Stores the raw pointer only; the caller keeps the data set alive for as long as the map may
    // hand it back.
    void setGridDataSet(Window w, const QString& g, db::DataSet* ds) override { grids[{w, g}] = ds; }
    void setCaption(Window w, const QString& c) override { captions[w] = c; }
    void show(Window w) override { shown << w; }
    void setStatusPanel(int p, const QString& t) override { panels[p] = t; }
};

} // namespace invoicing::testing
