#pragma once
// The windows as the stock data module sees them, for tests: every control it touches
// is remembered by name, windows are "open" when a test says so.
#include "stock/data/windows_port.h"

#include <map>
#include <set>

namespace stock::testing {

class FakeWindows : public WindowsPort {
public:
    std::set<Window> open{Window::Main};
    std::map<std::pair<Window, QString>, bool> enabled;
    std::map<std::pair<Window, QString>, QString> texts;
    std::map<std::tuple<Window, QString, QString>, QString> footers;

    QString text(Window w, const char* control) const { return text(w, QString::fromUtf8(control)); }
    // A footer of the main window's stock card ("<none>" when never set).
    QString cardFooter(const char* field) const
    {
        const auto it = footers.find({Window::Main, QString::fromUtf8(ctl::StockCardGrid), QString::fromUtf8(field)});
        return it == footers.end() ? QStringLiteral("<none>") : it->second;
    }

    bool isOpen(Window w) const override { return open.count(w) > 0; }
    bool isActive(Window w) const override { return isOpen(w); }
    void setEnabled(Window w, const QString& c, bool e) override { enabled[{w, c}] = e; }
    void setReadOnly(Window, const QString&, bool) override {}
    void setText(Window w, const QString& c, const QString& t) override { texts[{w, c}] = t; }
    QString text(Window w, const QString& c) const override
    {
        const auto it = texts.find({w, c});
        return it == texts.end() ? QStringLiteral("<none>") : it->second;
    }
    QDateTime dateTime(Window, const QString&) const override { return {}; }
    int currentPage(Window, const QString&) const override { return -1; }
    void setFooter(Window w, const QString& g, const QString& f, const QString& t) override { footers[{w, g, f}] = t; }
    db::DataSet* gridDataSet(Window, const QString&) const override { return nullptr; }
    void setGridDataSet(Window, const QString&, db::DataSet*) override {}
    void setCaption(Window, const QString&) override {}
    void show(Window) override {}
    void setStatusPanel(int, const QString&) override {}
};

} // namespace stock::testing
