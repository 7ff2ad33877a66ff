#pragma once
// Tabbed pages. `changed` fires after the user or code selects another page.
#include <QTabWidget>

namespace widgets {

class PageControl : public QTabWidget {
    Q_OBJECT
public:
    explicit PageControl(QWidget* parent = nullptr);

    // Adds an empty page and returns it for the caller to fill.
    QWidget* addPage(const QString& caption);
    QWidget* page(int index) const { return widget(index); }
    int pageCount() const { return count(); }
    int activePageIndex() const { return currentIndex(); }
    void setActivePageIndex(int index) { setCurrentIndex(index); }
    void setPageVisible(int index, bool visible) { setTabVisible(index, visible); }

signals:
    void changed(int index);
};

} // namespace widgets
