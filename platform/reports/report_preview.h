#pragma once
// The preview window of prepared pages: page navigation, zoom, print, export to PDF and,
// when the program asks for it, a click on an object that carries user data.
#include "platform/reports/prepared_report.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QScrollArea;
class QSpinBox;

namespace reports {

class PageView;

class ReportPreview : public QDialog {
    Q_OBJECT
public:
    using ClickHandler = std::function<void(const QString& userData)>;
    explicit ReportPreview(PreparedReport pages, QWidget* parent = nullptr, ClickHandler onClick = {});

    int pageIndex() const { return page_; }
    int pageCount() const { return pages_.pageCount(); }
    void setPageIndex(int index);
    // Zoom in percent of the real size; 0 fits the whole page, -1 the page width.
    void setZoom(int percent);
    double pixelsPerMm() const;
    const PreparedReport& pages() const { return pages_; }

    // What the toolbar buttons do after their dialogs (tests call these directly).
    void exportPdfTo(const QString& path);
    void clickAtMm(QPointF mm);

private:
    void updateControls();
    void printWithDialog();
    void exportWithDialog();
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

    PreparedReport pages_;
    ClickHandler onClick_;
    int page_ = 0;
    int zoom_ = -1;
    PageView* view_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QSpinBox* pageBox_ = nullptr;
    QLabel* pageCountLabel_ = nullptr;
    QComboBox* zoomBox_ = nullptr;
    friend class PageView;
};

} // namespace reports
