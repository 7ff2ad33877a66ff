/*
 * Shows a prepared report one page at a time at a chosen zoom, with page moves, find, an outline,
 * print, PDF export, saving and loading, and clicks on items that carry user data. PageView draws
 * the page shown into an image on each refresh and paints that image with the find match and the
 * hovered item over it. ReportPreview keeps the pages, page_, zoom_ and match_, and each change
 * goes through updateControls, which refreshes the page count and then the view. When it follows a
 * Preparation, it copies pages as they become ready and takes the whole report when `ended` comes;
 * print, export and save first call waitForWholeReport.
 */
#include "platform/reports/report_preview.h"

#include "platform/reports/page_setup_dialog.h"
#include "platform/reports/preparation.h"
#include "platform/reports/report.h"
#include "platform/reports/report_error.h"
#include "platform/system/dialogs.h"
#include "platform/system/file_dialogs.h"
#include "platform/system/screen_fit.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QToolBar>
#include <QTransform>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace reports {

// Draws the current page at the preview's zoom.
class PageView : public QWidget {
public:
    explicit PageView(ReportPreview& owner) : owner_(owner) { setMouseTracking(true); }

    void refresh()
    {
        // The page is drawn once per refresh into image_; paintEvent only copies that image, so
        // scrolling and hover repaints do not draw the page again.
        const double k = owner_.pixelsPerMm();
        const PageSetup pg = owner_.pages_.sheet();
        // Sizes are rounded to the nearest pixel: a 210 mm wide page at 3.78 px/mm gives 793.8 +
        // 0.5, so 794 px.
        const QSize size(int(pg.pageWidth() * k + 0.5), int(pg.pageHeight() * k + 0.5));
        image_ = QImage(size, QImage::Format_RGB32);
        // k pixels per mm is k * 1000 per metre (3.78 gives 3780), so the image's stated
        // resolution matches the scale it is drawn at.
        image_.setDotsPerMeterX(int(k * 1000 + 0.5));
        image_.setDotsPerMeterY(int(k * 1000 + 0.5));
        image_.fill(Qt::white);
        QPainter p(&image_);
        owner_.pages_.renderSheet(owner_.page_, p, k);
        p.end();
        // The fixed size sets the scroll range; kFrame on each side leaves the dark margin and
        // room for the 3 px shadow.
        setFixedSize(size + QSize(2 * kFrame, 2 * kFrame));
        // The pointer refers into the page data, which a refresh may replace, so it is dropped
        // rather than kept.
        hovered_ = nullptr; // another page or zoom: the pointer is over something else now
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().dark());
        // A translucent shadow offset 3 px down and right of the page.
        p.fillRect(QRect(kFrame + 3, kFrame + 3, image_.width(), image_.height()), QColor(0, 0, 0, 90));
        p.drawImage(kFrame, kFrame, image_);
        // The match is drawn only on the page it belongs to.
        if (owner_.match_.isValid() && owner_.match_.page == owner_.page_) {
            // The text found, marked as a highlighter would.
            const QRectF r = owner_.toView(owner_.pages_.matchRect(owner_.match_));
            // Widened by one pixel each way so the mark does not cover the glyph edges.
            p.fillRect(r.adjusted(-1, -1, 1, 1), QColor(255, 200, 0, 110));
            p.setPen(QColor(230, 140, 0));
            p.drawRect(r.adjusted(-1, -1, 1, 1));
        }
        if (hovered_) {
            // The cell a click would act on, in the selection colour over its text.
            const QRectF r = owner_.toView(hovered_->rect.normalized());
            QColor fill = palette().highlight().color();
            fill.setAlpha(70);
            p.fillRect(r, fill);
            p.setPen(palette().highlight().color());
            p.drawRect(r);
        }
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        // Items are looked up only when there is a click handler; without one the cursor stays an
        // arrow and nothing is highlighted.
        const PreparedItem* over = owner_.onClick_ ? owner_.pages_.itemAt(owner_.page_, toMm(e->position())) : nullptr;
        setCursor(over ? Qt::PointingHandCursor : Qt::ArrowCursor);
        hover(over);
    }
    void leaveEvent(QEvent*) override { hover(nullptr); }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // Acts on release of the left button only.
        if (e->button() == Qt::LeftButton)
            owner_.clickAtMm(toMm(e->position()));
    }

private:
    void hover(const PreparedItem* item)
    {
        // Skips the repaint when the pointer is still over the same item.
        if (item == hovered_)
            return;
        hovered_ = item;
        update();
    }
    // A point of the view in millimetres of the report's page (the sheet may place the
    // page elsewhere and smaller).
    QPointF toMm(QPointF px) const
    {
        const double k = owner_.pixelsPerMm();
        // Takes off the frame and divides by the scale to get sheet mm, then maps back through the
        // inverse of pageToSheet; at k = 3, a pixel x of 390 is (390 - 12) / 3 = 126 mm on the
        // sheet.
        return owner_.pages_.pageToSheet().inverted().map(QPointF((px.x() - kFrame) / k, (px.y() - kFrame) / k));
    }

public:
    // Public so that toView places rectangles with the same offset the view paints the image at.
    static constexpr int kFrame = 12;

private:
    ReportPreview& owner_;
    QImage image_;
    // Points into pages_, so refresh clears it whenever the pages or the zoom change.
    const PreparedItem* hovered_ = nullptr; // the cell with user data under the pointer
};

ReportPreview::ReportPreview(PreparedReport pages, QWidget* parent, ClickHandler onClick)
    : QDialog(parent), pages_(std::move(pages)), onClick_(std::move(onClick))
{
    setWindowTitle(QStringLiteral("Previzualizare - %1").arg(pages_.title));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    // As tall as the screen lets it, wide enough for a portrait page at its width and
    // for the toolbar; shown, it is kept inside the screen with its frame.
    const QRect area = sys::AvailableArea(*this);
    const sys::FrameMargins frame = sys::WindowFrame(*this);
    // Width is capped at 1000 px and at the usable screen width; height takes the whole usable
    // height, both less the window frame.
    resize(std::min(1000, area.width() - frame.left - frame.right), area.height() - frame.top - frame.bottom);

    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Creates a named action with an optional shortcut; updatePageCount finds the page actions
    // later by these object names.
    auto addAction = [this](QToolBar* to, const QString& name, const QString& text, const QKeySequence& key, auto fn) {
        QAction* a = to->addAction(text);
        a->setObjectName(name);
        if (!key.isEmpty())
            a->setShortcut(key);
        connect(a, &QAction::triggered, this, fn);
        return a;
    };
    addAction(bar, QStringLiteral("actFirst"), QStringLiteral("|< Prima"), QKeySequence(Qt::CTRL | Qt::Key_Home), [this] { setPageIndex(0); });
    // setPageIndex clamps, so Prior on the first page and Next on the last leave the page as it
    // is.
    addAction(bar, QStringLiteral("actPrior"), QStringLiteral("< Anterioara"), QKeySequence(Qt::Key_PageUp), [this] { setPageIndex(page_ - 1); });
    pageBox_ = new QSpinBox(this);
    pageBox_->setToolTip(QStringLiteral("Pagina"));
    bar->addWidget(pageBox_);
    pageCountLabel_ = new QLabel(this);
    bar->addWidget(pageCountLabel_);
    // The spin box counts from 1, the page index from 0.
    connect(pageBox_, &QSpinBox::valueChanged, this, [this](int v) { setPageIndex(v - 1); });
    addAction(bar, QStringLiteral("actNext"), QStringLiteral("Urmatoarea >"), QKeySequence(Qt::Key_PageDown), [this] { setPageIndex(page_ + 1); });
    addAction(bar, QStringLiteral("actLast"), QStringLiteral("Ultima >|"), QKeySequence(Qt::CTRL | Qt::Key_End), [this] { setPageIndex(pageCount() - 1); });
    bar->addSeparator();
    zoomBox_ = new QComboBox(this);
    // Item data is the zoom_ code: 0 fits the whole page, -1 fits the page width, and a positive
    // value is a percentage.
    zoomBox_->addItem(QStringLiteral("Toata pagina"), 0);
    zoomBox_->addItem(QStringLiteral("Latimea paginii"), -1);
    for (int z : {50, 75, 100, 125, 150, 200, 300})
        zoomBox_->addItem(QStringLiteral("%1%").arg(z), z);
    zoomBox_->setCurrentIndex(1);
    zoomBox_->setToolTip(QStringLiteral("Marire"));
    bar->addWidget(zoomBox_);
    // `activated` comes only from the user, so setZoom's own setCurrentIndex does not call back
    // into setZoom.
    connect(zoomBox_, &QComboBox::activated, this, [this](int i) { setZoom(zoomBox_->itemData(i).toInt()); });
    bar->addSeparator();
    addAction(bar, QStringLiteral("actPrint"), QStringLiteral("Tipareste..."), QKeySequence::Print, [this] { printWithDialog(); });
    bar->addSeparator();
    addAction(bar, QStringLiteral("actClose"), QStringLiteral("Inchide"), QKeySequence(), [this] { close(); });

    // Page setup, export, saving, opening, outline and find on a second row, so that both
    // rows fit a small screen whole.
    auto* findBar = new QToolBar(this);
    findBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    addAction(findBar, QStringLiteral("actPageSetup"), QStringLiteral("Pagina..."), QKeySequence(), [this] { pageSetupWithDialog(); });
    addAction(findBar, QStringLiteral("actPdf"), QStringLiteral("Export PDF..."), QKeySequence(), [this] { exportWithDialog(); });
    addAction(findBar, QStringLiteral("actSave"), QStringLiteral("Salveaza..."), QKeySequence::Save, [this] { saveWithDialog(); });
    addAction(findBar, QStringLiteral("actOpen"), QStringLiteral("Deschide..."), QKeySequence::Open, [this] { loadWithDialog(); });
    findBar->addSeparator();
    // The action is checkable, so `triggered` carries its new checked state and shows or hides the
    // outline.
    outlineAction_ = addAction(findBar, QStringLiteral("actOutline"), QStringLiteral("Cuprins"), QKeySequence(),
                               [this](bool on) { outline_->setVisible(on); });
    outlineAction_->setCheckable(true);
    findBar->addSeparator();
    findBar->addWidget(new QLabel(QStringLiteral(" Cauta: "), this));
    findBox_ = new QLineEdit(this);
    findBox_->setObjectName(QStringLiteral("findBox"));
    findBox_->setPlaceholderText(QStringLiteral("text de cautat"));
    findBox_->setClearButtonEnabled(true);
    findBox_->setMaximumWidth(260);
    findBar->addWidget(findBox_);
    connect(findBox_, &QLineEdit::returnPressed, this, [this] { findNext(); });
    // A changed text drops the previous match, so the next search starts again from the page
    // shown.
    connect(findBox_, &QLineEdit::textChanged, this, [this] {
        match_ = {}; // a new text is looked for from the page shown
        findStatus_->clear();
        view_->update();
    });
    addAction(findBar, QStringLiteral("actFindNext"), QStringLiteral("Urmatorul"), QKeySequence::FindNext, [this] { findNext(); });
    addAction(findBar, QStringLiteral("actFindPrev"), QStringLiteral("Anteriorul"), QKeySequence::FindPrevious, [this] { findNext(true); });
    findStatus_ = new QLabel(this);
    findStatus_->setObjectName(QStringLiteral("findStatus"));
    findBar->addWidget(findStatus_);

    scroll_ = new QScrollArea(this);
    scroll_->setAlignment(Qt::AlignCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    view_ = new PageView(*this);
    view_->setObjectName(QStringLiteral("pageView"));
    scroll_->setWidget(view_);

    outline_ = new QTreeWidget(this);
    outline_->setObjectName(QStringLiteral("outline"));
    outline_->setHeaderHidden(true);
    outline_->setMinimumWidth(120);
    outline_->hide();
    // A click and an activation (Enter or a double click) both go to the entry whose index in
    // pages_.outline the item holds.
    connect(outline_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { goToOutline(item->data(0, Qt::UserRole).toInt()); });
    connect(outline_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) { goToOutline(item->data(0, Qt::UserRole).toInt()); });
    auto* split = new QSplitter(this);
    split->addWidget(outline_);
    split->addWidget(scroll_);
    // The scroll area takes any extra width; the outline keeps its size.
    split->setStretchFactor(1, 1);
    split->setSizes({170, 750});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(findBar);
    layout->addWidget(split);
    // Resizes of the scroll area reach eventFilter, which redraws fitted zooms.
    scroll_->installEventFilter(this);
    fillOutline();
    updateControls();
}

// Screen pixels per mm come from the logical DPI: 96 dpi gives 3.78, so 150% gives 5.67.
double ReportPreview::pixelsPerMm() const
{
    const double screen = logicalDpiX() / 25.4;
    const PageSetup pg = pages_.sheet();
    if (zoom_ > 0)
        return screen * zoom_ / 100.0;
    // The room the scroll area gives, less the page's frame; at page width a page taller
    // than the room brings the vertical scroll bar, so its width is kept free.
    const QSize room = scroll_ ? scroll_->contentsRect().size() - QSize(30, 30) : QSize(800, 600);
    if (zoom_ < 0) {
        const int bar = scroll_ ? scroll_->verticalScrollBar()->sizeHint().width() : 0;
        // At page width 770 px of room less a 17 px scroll bar over a 210 mm page gives 753 / 210,
        // about 3.59 px/mm; the room never counts below 50 px.
        return std::max(50, room.width() - bar) / pg.pageWidth();
    }
    // The whole page takes the smaller ratio so that both sides fit: 753 / 210 = 3.59 and 600 /
    // 297 = 2.02 gives 2.02.
    return std::min(std::max(50, room.width()) / pg.pageWidth(), std::max(50, room.height()) / pg.pageHeight());
}

void ReportPreview::setPageIndex(int index)
{
    // With no pages the range is 0..0, so any index becomes 0.
    index = std::clamp(index, 0, std::max(0, pageCount() - 1));
    // The same page is still drawn when the view has no size yet, which is the case for the first
    // call.
    if (index == page_ && view_ && !view_->size().isEmpty())
        return;
    page_ = index;
    updateControls();
}

void ReportPreview::setZoom(int percent)
{
    zoom_ = percent;
    // A percentage not in the list, such as one set by the + and - keys, leaves the box showing
    // its earlier entry.
    const int i = zoomBox_->findData(percent);
    if (i >= 0)
        zoomBox_->setCurrentIndex(i);
    updateControls();
}

void ReportPreview::updateControls()
{
    updatePageCount();
    view_->refresh();
}

void ReportPreview::updatePageCount()
{
    // Blocks valueChanged, which would otherwise call setPageIndex while the box is being updated.
    const QSignalBlocker block(pageBox_);
    // The range is at least 1..1, so an empty report still shows page 1.
    pageBox_->setRange(1, std::max(1, pageCount()));
    pageBox_->setValue(page_ + 1);
    // While pages are prepared the count grows: "din 37..."
    pageCountLabel_->setText(isPreparing() ? QStringLiteral(" din %1... ").arg(pageCount()) : QStringLiteral(" din %1 ").arg(pageCount()));
    // With no pages, page_ is 0 and pageCount() - 1 is -1, so all four page actions are disabled.
    for (QAction* a : findChildren<QAction*>()) {
        if (a->objectName() == QLatin1String("actFirst") || a->objectName() == QLatin1String("actPrior"))
            a->setEnabled(page_ > 0);
        if (a->objectName() == QLatin1String("actNext") || a->objectName() == QLatin1String("actLast"))
            a->setEnabled(page_ < pageCount() - 1);
    }
}

void ReportPreview::printWithDialog()
{
    // The print dialog opens only once every page is prepared; an incomplete report is not
    // printed.
    if (!waitForWholeReport())
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(pages_.title);
    QPrintDialog dialog(&printer, this);
    // The dialog's page range runs from 1 to the page count.
    dialog.setMinMax(1, std::max(1, pageCount()));
    if (dialog.exec() != QDialog::Accepted)
        return;
    try {
        // Only ReportError is caught and shown; any other exception leaves this method.
        pages_.print(printer);
    } catch (const ReportError& e) {
        sys::Dialogs().message(e.text(), sys::MessageKind::Error);
    }
}

void ReportPreview::exportWithDialog()
{
    QString path = sys::AskSaveFileName(this, QStringLiteral("Export PDF"), pages_.pdfFileName(),
                                                QStringLiteral("Fisiere PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    // A name without the pdf suffix gets it: "raport" becomes "raport.pdf", while "raport.PDF"
    // stays as it is.
    if (QFileInfo(path).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) != 0)
        path += QStringLiteral(".pdf");
    exportPdfTo(path);
}

void ReportPreview::exportPdfTo(const QString& path)
{
    if (!waitForWholeReport())
        return;
    try {
        pages_.exportPdf(path);
    } catch (const ReportError& e) {
        sys::Dialogs().message(e.text(), sys::MessageKind::Error);
    }
}

bool ReportPreview::saveTo(const QString& path)
{
    if (!waitForWholeReport())
        return false;
    try {
        pages_.save(path);
        return true;
    } catch (const ReportError& e) {
        sys::Dialogs().message(e.text(), sys::MessageKind::Error);
        return false;
    }
}

bool ReportPreview::loadFrom(const QString& path)
{
    try {
        // pages_ is replaced only when the load succeeds; on failure the report shown stays as it
        // was.
        pages_ = PreparedReport::load(path);
    } catch (const ReportError& e) {
        sys::Dialogs().message(e.text(), sys::MessageKind::Error);
        return false;
    }
    // The loaded report replaces the one being prepared; without this, later `progressed` signals
    // would append the preparation's pages to it.
    stopFollowing();
    setWindowTitle(QStringLiteral("Previzualizare - %1").arg(pages_.title));
    // The page and the match belong to the earlier report, so they start over.
    page_ = 0;
    match_ = {};
    fillOutline();
    updateControls();
    return true;
}

namespace {

const char* kSavedFilter = "Rapoarte salvate (*.rpp)";

// Appends the suffix unless it is already there in any case: "x.txt" becomes "x.txt.rpp".
QString WithSuffix(QString path, const char* suffix)
{
    if (QFileInfo(path).suffix().compare(QLatin1String(suffix), Qt::CaseInsensitive) != 0)
        path += QLatin1Char('.') + QLatin1String(suffix);
    return path;
}

} // namespace

void ReportPreview::saveWithDialog()
{
    // The proposal keeps everything before the last dot of the PDF name: "a.b.pdf" gives
    // "a.b.rpp".
    const QString proposed = QFileInfo(pages_.pdfFileName()).completeBaseName() + QStringLiteral(".rpp");
    const QString path = sys::AskSaveFileName(this, QStringLiteral("Salveaza raportul"), proposed, QString::fromLatin1(kSavedFilter));
    if (!path.isEmpty())
        saveTo(WithSuffix(path, "rpp"));
}

void ReportPreview::loadWithDialog()
{
    const QString path = sys::AskOpenFileName(this, QStringLiteral("Deschide un raport salvat"), QString(),
                                                      QString::fromLatin1(kSavedFilter) + QStringLiteral(";;Toate fisierele (*)"));
    if (!path.isEmpty())
        loadFrom(path);
}

void ReportPreview::setPaper(const PageSetup& paper)
{
    // The view is rebuilt through updateControls so that the new paper is shown at once.
    pages_.paper = paper;
    updateControls();
}

void ReportPreview::pageSetupWithDialog()
{
    PageSetupDialog dialog(pages_.sheet(), false, this);
    if (dialog.exec() == QDialog::Accepted)
        setPaper(dialog.result());
}

bool ReportPreview::findNext(bool backwards)
{
    const QString text = findBox_->text();
    // A search goes on from the last match; a forward search with none starts at the top of the
    // page shown, a backward one hands the empty match on to find as it is.
    TextMatch from = match_;
    if (!from.isValid() && !backwards)
        from = {page_, -1, 0, 0, 0}; // from the top of the page shown
    const TextMatch found = pages_.find(text, from, backwards);
    if (!found.isValid()) {
        // An empty search text clears the status instead of reporting that nothing was found.
        findStatus_->setText(text.isEmpty() ? QString() : QStringLiteral(" Textul nu a fost gasit"));
        match_ = {};
        view_->update();
        return false;
    }
    findStatus_->clear();
    match_ = found;
    // Switches to the match's page and scrolls it into view.
    showPlace(found.page, pages_.matchRect(found));
    return true;
}

void ReportPreview::fillOutline()
{
    // Starts the outline over; the panel and its action are on only when the report has entries.
    outline_->clear();
    outlineShown_ = 0;
    outlineParents_.clear();
    const bool any = !pages_.outline.empty();
    outlineAction_->setEnabled(any);
    outlineAction_->setChecked(any);
    outline_->setVisible(any);
    addOutlineEntries();
}

// The entries not listed yet (a report being prepared brings them with its pages).
void ReportPreview::addOutlineEntries()
{
    // A followed report starts with no entries, so fillOutline turned the outline off; the first
    // entries that arrive turn it on, once.
    if (outlineShown_ == 0 && !pages_.outline.empty() && !outlineAction_->isEnabled()) {
        outlineAction_->setEnabled(true);
        outlineAction_->setChecked(true);
        outline_->setVisible(true);
    }
    for (; outlineShown_ < pages_.outline.size(); ++outlineShown_) {
        const OutlineEntry& e = pages_.outline[outlineShown_];
        // A level deeper than the chain of parents is clamped: a level-3 entry after a single
        // level-0 entry is placed at level 1.
        const int level = std::min(e.level, int(outlineParents_.size()));
        // The parent is the last item one level up, kept in outlineParents_.
        auto* item = level == 0 ? new QTreeWidgetItem(outline_) : new QTreeWidgetItem(outlineParents_[size_t(level - 1)]);
        item->setText(0, e.text);
        item->setData(0, Qt::UserRole, int(outlineShown_));
        item->setExpanded(true);
        // The chain keeps the levels above the new item and then adds it: parents [A, B, C] and a
        // level-1 item give [A, item].
        outlineParents_.resize(size_t(level));
        outlineParents_.push_back(item);
        // Expands the ancestors so that the new entry is visible.
        for (QTreeWidgetItem* p = item->parent(); p; p = p->parent())
            p->setExpanded(true);
    }
}

void ReportPreview::goToOutline(int index)
{
    // Indices from the tree outside the outline are ignored.
    if (index < 0 || index >= int(pages_.outline.size()))
        return;
    const OutlineEntry& e = pages_.outline[size_t(index)];
    // A 1 x 1 mm place at the page's left margin and the entry's top is enough for showPlace to
    // scroll to.
    showPlace(e.page, QRectF(pages_.page.marginLeft, e.top, 1, 1));
}

void ReportPreview::showPlace(int page, QRectF pageMm)
{
    setPageIndex(page);
    view_->update();
    const QRectF r = toView(pageMm);
    // The place near the top of the view, with what comes before it just above.
    scroll_->ensureVisible(int(r.center().x()), int(r.top()), 20, 20);
    const int above = std::max(0, int(r.top()) - scroll_->viewport()->height() / 4);
    if (r.top() < scroll_->verticalScrollBar()->value() || r.bottom() > scroll_->verticalScrollBar()->value() + scroll_->viewport()->height())
        scroll_->verticalScrollBar()->setValue(above);
}

QRectF ReportPreview::toView(const QRectF& pageMm) const
{
    // Maps page mm to sheet mm and then to view pixels: at k = 3, a sheet x of 10 mm lands at 12 +
    // 30 = 42 px.
    const double k = pixelsPerMm();
    const QRectF mm = pages_.pageToSheet().mapRect(pageMm);
    return QRectF(PageView::kFrame + mm.x() * k, PageView::kFrame + mm.y() * k, mm.width() * k, mm.height() * k);
}

void ReportPreview::clickAtMm(QPointF mm)
{
    if (!onClick_)
        return;
    // A click over no item does nothing; over an item, its userData goes to the handler.
    if (const PreparedItem* it = pages_.itemAt(page_, mm))
        onClick_(it->userData);
}

void ReportPreview::showEvent(QShowEvent* e)
{
    sys::FitOnScreen(*this);
    QDialog::showEvent(e);
}

void ReportPreview::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Plus:
        // The current scale as a percentage of 100%, fitted zooms included, plus 25, capped at
        // 400: a fitted scale of about 50% becomes 75%.
        setZoom(std::min(400, int(pixelsPerMm() / (logicalDpiX() / 25.4) * 100) + 25));
        return;
    case Qt::Key_Minus:
        // The same, minus 25 and never below 25%.
        setZoom(std::max(25, int(pixelsPerMm() / (logicalDpiX() / 25.4) * 100) - 25));
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

bool ReportPreview::eventFilter(QObject* watched, QEvent* e)
{
    // A fitted zoom follows the room the layout gives the pages, which it knows only once
    // the scroll area itself is resized (after the window's own resize).
    if (watched == scroll_ && e->type() == QEvent::Resize && zoom_ <= 0)
        view_->refresh();
    // The event is never consumed here.
    return QDialog::eventFilter(watched, e);
}

// ---- following a report being prepared -------------------------------------------------

ReportPreview::ReportPreview(std::shared_ptr<Preparation> preparation, QWidget* parent, ClickHandler onClick)
    : ReportPreview(PreparedReport{}, parent, std::move(onClick))
{
    // The empty report gets its title and pages from the preparation through follow.
    follow(std::move(preparation));
}

ReportPreview::~ReportPreview()
{
    // Also takes this viewer off the preparation and disconnects its signals.
    stopFollowing(); // a report not complete stops being prepared when nobody looks at it
}

bool ReportPreview::isPreparing() const
{
    return prep_ && prep_->isRunning();
}

void ReportPreview::follow(std::shared_ptr<Preparation> preparation)
{
    // Only the header fields are copied here; pages and outline come from takeReadyPages and
    // takeWholeReport.
    prep_ = std::move(preparation);
    prep_->addViewer(this);
    const PreparedReport& p = prep_->pages();
    pages_.page = p.page;
    pages_.kind = p.kind;
    pages_.title = p.title;
    pages_.suggestedFileName = p.suggestedFileName;
    setWindowTitle(QStringLiteral("Previzualizare - %1").arg(pages_.title));

    // Under the pages, while they are prepared: how many are ready, and that work goes on.
    progressRow_ = new QWidget(this);
    progressRow_->setObjectName(QStringLiteral("progressRow"));
    // A fixed height keeps the row from taking room from the pages.
    progressRow_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed); // the pages keep the room
    auto* row = new QHBoxLayout(progressRow_);
    row->setContentsMargins(6, 2, 6, 2);
    progressLabel_ = new QLabel(progressRow_);
    progressLabel_->setObjectName(QStringLiteral("progressLabel"));
    progressBar_ = new QProgressBar(progressRow_);
    // A 0..0 range shows a busy indicator instead of a percentage.
    progressBar_->setRange(0, 0); // busy
    progressBar_->setMaximumWidth(140);
    progressBar_->setMaximumHeight(14);
    progressBar_->setTextVisible(false);
    row->addWidget(progressLabel_, 1);
    row->addWidget(progressBar_);
    // The row goes at the bottom of the dialog's layout, under the splitter.
    layout()->addWidget(progressRow_);

    connect(prep_.get(), &Preparation::progressed, this, [this] { takeReadyPages(); });
    connect(prep_.get(), &Preparation::ended, this, [this] { takeWholeReport(); });
    // A preparation that has already ended is taken whole at once.
    if (prep_->isRunning())
        takeReadyPages();
    else
        takeWholeReport();
}

void ReportPreview::takeReadyPages()
{
    const PreparedReport& p = prep_->pages();
    const int ready = prep_->readyPages();
    const bool first = pages_.pages.empty();
    // Appends only the pages not copied yet, from the current count up to the ready count.
    for (int i = pageCount(); i < ready; ++i)
        pages_.pages.push_back(p.pages[size_t(i)]);
    // Outline entries are copied in order while their page is ready, stopping at the first entry
    // on a later page.
    while (pages_.outline.size() < p.outline.size() && p.outline[pages_.outline.size()].page < ready)
        pages_.outline.push_back(p.outline[pages_.outline.size()]);
    addOutlineEntries();
    progressLabel_->setText(QStringLiteral("Se pregatesc paginile raportului: %1 gata").arg(ready));
    // "Pagina x din y" of the page shown follows the count, a few times a second.
    if (first || !countShown_.isValid() || countShown_.elapsed() >= 250) {
        countShown_.start();
        if (page_ < ready) {
            // Calls refreshPageCount for the page shown and copies that page anew from the
            // preparation, replacing the earlier copy before the view redraws.
            prep_->refreshPageCount(page_);
            pages_.pages[size_t(page_)] = p.pages[size_t(page_)];
        }
        updateControls();
    } else {
        updatePageCount();
    }
}

void ReportPreview::takeWholeReport()
{
    const PreparedReport& p = prep_->pages();
    // The whole report replaces the copies taken page by page.
    pages_.pages = p.pages;
    pages_.outline = p.outline;
    pages_.suggestedFileName = p.suggestedFileName;
    addOutlineEntries();
    // A complete report hides the row; otherwise only the bar goes and the label keeps the stop
    // reason.
    if (prep_->isComplete()) {
        progressRow_->hide();
    } else {
        progressBar_->hide();
        progressLabel_->setText(QStringLiteral("Raportul nu este complet: %1").arg(prep_->stopReason()));
    }
    updateControls();
    // A cancelled report is not reported here; waitForWholeReport says so when its whole is asked
    // for.
    if (!prep_->isComplete() && !prep_->wasCancelled())
        sys::Dialogs().message(prep_->stopReason(), sys::MessageKind::Error);
}

void ReportPreview::stopFollowing()
{
    if (!prep_)
        return;
    // Cuts every connection from the preparation to this preview, so no more pages arrive.
    prep_->disconnect(this);
    prep_->removeViewer(this);
    // With no preparation, isPreparing is false and waitForWholeReport returns true.
    prep_.reset();
    if (progressRow_)
        progressRow_->hide();
}

// Printing, export and saving take the whole report: what is left is prepared now.
bool ReportPreview::waitForWholeReport()
{
    // A report given whole or loaded from a file has nothing to wait for.
    if (!prep_)
        return true;
    if (prep_->isRunning()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            // An exception is swallowed so that the cursor is always restored below.
            prep_->finish(); // the pages come through `ended`
        } catch (const std::exception&) {
            // Said by takeWholeReport.
        }
        QApplication::restoreOverrideCursor();
        // Whether printing or saving may go on depends only on whether every page was prepared.
        return prep_->isComplete();
    }
    // A cancelled report gets its message here, since takeWholeReport skips cancelled ones.
    if (!prep_->isComplete() && prep_->wasCancelled())
        sys::Dialogs().message(QStringLiteral("Raportul nu este complet: %1").arg(prep_->stopReason()), sys::MessageKind::Error);
    return prep_->isComplete();
}

namespace {

// A preview opened over a window that waits for the user (a print dialog) belongs to
// that window while it waits, so that it is not blocked behind it; when the window
// closes, the preview stays open, handed to the window the program named.
class HandBackOnClose : public QObject {
public:
    HandBackOnClose(ReportPreview& preview, QWidget& waiting, QWidget* named)
        : QObject(&preview), preview_(preview), waiting_(&waiting), named_(named)
    {
        waiting.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // Acts only when the waiting window hides while the preview is still shown, and removes
        // itself from the filters so it acts once.
        if (watched == waiting_ && e->type() == QEvent::Hide && preview_.isVisible()) {
            waiting_->removeEventFilter(this);
            const QPoint at = preview_.pos();
            // Reparenting hides the preview, so its position is kept and it is shown again there;
            // a null named window makes it a top-level window.
            preview_.setParent(named_, preview_.windowFlags()); // hides it
            preview_.move(at);
            preview_.show();
        }
        // Never consumes the event, so the waiting window still hides.
        return false;
    }

private:
    ReportPreview& preview_;
    // QPointer, since either window may be destroyed before the preview.
    QPointer<QWidget> waiting_;
    QPointer<QWidget> named_;
};

} // namespace

void Report::preview(QWidget* parent, bool modal, ClickHandler onClick)
{
    // A window that waits for the user blocks every other: the preview opens over it.
    QWidget* waiting = QApplication::activeModalWidget();
    // Parented to the modal window when one is open, so the preview is not blocked behind it.
    auto* w = new ReportPreview(preparation(), waiting ? waiting : parent, std::move(onClick));
    if (modal) {
        // Deleted by hand after exec returns, so delete-on-close is turned off to avoid deleting
        // it twice.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->exec();
        delete w;
        return;
    }
    // A modeless preview deletes itself on close; its destructor stops following the preparation.
    w->setAttribute(Qt::WA_DeleteOnClose);
    // Hand-back is needed only when the window that waits is not the parent the caller named.
    if (waiting && waiting != parent)
        new HandBackOnClose(*w, *waiting, parent);
    w->show();
    // Brought to the front and focused, so that it is not left behind the window that opened it.
    w->raise();
    w->activateWindow();
}

} // namespace reports
