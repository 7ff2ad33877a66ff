#pragma once
// The preview window of prepared pages: page navigation, zoom, find, the outline of the
// report's groups, page setup, print, export to PDF, saving the pages to a file and
// opening such a file and, when the program asks for it, a click on an object that
// carries user data.
#include "platform/reports/prepared_report.h"

#include <QDialog>
#include <QElapsedTimer>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QScrollArea;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace reports {

class PageView;
class Preparation;

class ReportPreview : public QDialog {
    Q_OBJECT
public:
    using ClickHandler = std::function<void(const QString& userData)>;
    explicit ReportPreview(PreparedReport pages, QWidget* parent = nullptr, ClickHandler onClick = {});
    // Pages being prepared: the window shows those ready and takes the others as they
    // come; printing, export and saving wait for the whole report.
    explicit ReportPreview(std::shared_ptr<Preparation> preparation, QWidget* parent = nullptr, ClickHandler onClick = {});
    ~ReportPreview() override;

    int pageIndex() const { return page_; }
    int pageCount() const { return pages_.pageCount(); } // the pages ready so far
    // Whether more pages are still being prepared.
    bool isPreparing() const;
    void setPageIndex(int index);
    // Zoom in percent of the real size; 0 fits the whole page, -1 the page width.
    void setZoom(int percent);
    double pixelsPerMm() const;
    const PreparedReport& pages() const { return pages_; }

    // What the toolbar buttons do after their dialogs (tests call these directly).
    void exportPdfTo(const QString& path);
    bool saveTo(const QString& path);
    bool loadFrom(const QString& path); // replaces the pages shown; a bad file is refused with a message
    void setPaper(const PageSetup& paper);
    void clickAtMm(QPointF mm);

    // Find: the next (previous) occurrence of the text in the find box, shown and
    // highlighted; false when the report does not hold it.
    bool findNext(bool backwards = false);
    const TextMatch& currentMatch() const { return match_; }
    // Shows the page and place of an outline entry.
    void goToOutline(int index);

private:
    void updateControls();
    void updatePageCount();
    void follow(std::shared_ptr<Preparation> preparation);
    void takeReadyPages();
    void takeWholeReport();
    void stopFollowing();
    bool waitForWholeReport();
    void printWithDialog();
    void exportWithDialog();
    void saveWithDialog();
    void loadWithDialog();
    void pageSetupWithDialog();
    void fillOutline();
    void addOutlineEntries();
    void showPlace(int page, QRectF pageMm);
    QRectF toView(const QRectF& pageMm) const; // page mm to view pixels
    void showEvent(QShowEvent* e) override;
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
    QLineEdit* findBox_ = nullptr;
    QLabel* findStatus_ = nullptr;
    QTreeWidget* outline_ = nullptr;
    QAction* outlineAction_ = nullptr;
    TextMatch match_;
    // Following a report being prepared.
    std::shared_ptr<Preparation> prep_;
    QWidget* progressRow_ = nullptr;
    QLabel* progressLabel_ = nullptr;
    QProgressBar* progressBar_ = nullptr;
    QElapsedTimer countShown_; // when the shown page's page count was last brought up to date
    size_t outlineShown_ = 0;
    std::vector<QTreeWidgetItem*> outlineParents_; // the last entry of each level
    friend class PageView;
};

} // namespace reports
