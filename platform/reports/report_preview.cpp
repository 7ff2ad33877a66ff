#include "platform/reports/report_preview.h"

#include "platform/reports/report.h"
#include "platform/reports/report_error.h"
#include "platform/system/dialogs.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

namespace reports {

// Draws the current page at the preview's zoom.
class PageView : public QWidget {
public:
    explicit PageView(ReportPreview& owner) : owner_(owner) { setMouseTracking(true); }

    void refresh()
    {
        const double k = owner_.pixelsPerMm();
        const PageSetup& pg = owner_.pages_.page;
        const QSize size(int(pg.pageWidth() * k + 0.5), int(pg.pageHeight() * k + 0.5));
        image_ = QImage(size, QImage::Format_RGB32);
        image_.setDotsPerMeterX(int(k * 1000 + 0.5));
        image_.setDotsPerMeterY(int(k * 1000 + 0.5));
        image_.fill(Qt::white);
        QPainter p(&image_);
        owner_.pages_.renderPage(owner_.page_, p, k);
        p.end();
        setFixedSize(size + QSize(2 * kFrame, 2 * kFrame));
        hovered_ = nullptr; // another page or zoom: the pointer is over something else now
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().dark());
        p.fillRect(QRect(kFrame + 3, kFrame + 3, image_.width(), image_.height()), QColor(0, 0, 0, 90));
        p.drawImage(kFrame, kFrame, image_);
        if (hovered_) {
            // The cell a click would act on, in the selection colour over its text.
            const double k = owner_.pixelsPerMm();
            const QRectF mm = hovered_->rect.normalized();
            const QRectF r(kFrame + mm.x() * k, kFrame + mm.y() * k, mm.width() * k, mm.height() * k);
            QColor fill = palette().highlight().color();
            fill.setAlpha(70);
            p.fillRect(r, fill);
            p.setPen(palette().highlight().color());
            p.drawRect(r);
        }
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        const PreparedItem* over = owner_.onClick_ ? owner_.pages_.itemAt(owner_.page_, toMm(e->position())) : nullptr;
        setCursor(over ? Qt::PointingHandCursor : Qt::ArrowCursor);
        hover(over);
    }
    void leaveEvent(QEvent*) override { hover(nullptr); }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton)
            owner_.clickAtMm(toMm(e->position()));
    }

private:
    void hover(const PreparedItem* item)
    {
        if (item == hovered_)
            return;
        hovered_ = item;
        update();
    }
    QPointF toMm(QPointF px) const
    {
        const double k = owner_.pixelsPerMm();
        return QPointF((px.x() - kFrame) / k, (px.y() - kFrame) / k);
    }
    static constexpr int kFrame = 12;
    ReportPreview& owner_;
    QImage image_;
    const PreparedItem* hovered_ = nullptr; // the cell with user data under the pointer
};

ReportPreview::ReportPreview(PreparedReport pages, QWidget* parent, ClickHandler onClick)
    : QDialog(parent), pages_(std::move(pages)), onClick_(std::move(onClick))
{
    setWindowTitle(QStringLiteral("Previzualizare - %1").arg(pages_.title));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    resize(900, 760);

    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto addAction = [&](const QString& name, const QString& text, const QKeySequence& key, auto fn) {
        QAction* a = bar->addAction(text);
        a->setObjectName(name);
        if (!key.isEmpty())
            a->setShortcut(key);
        connect(a, &QAction::triggered, this, fn);
        return a;
    };
    addAction(QStringLiteral("actFirst"), QStringLiteral("|< Prima"), QKeySequence(Qt::CTRL | Qt::Key_Home), [this] { setPageIndex(0); });
    addAction(QStringLiteral("actPrior"), QStringLiteral("< Anterioara"), QKeySequence(Qt::Key_PageUp), [this] { setPageIndex(page_ - 1); });
    pageBox_ = new QSpinBox(this);
    pageBox_->setRange(1, std::max(1, pageCount()));
    pageBox_->setToolTip(QStringLiteral("Pagina"));
    bar->addWidget(pageBox_);
    pageCountLabel_ = new QLabel(QStringLiteral(" din %1 ").arg(pageCount()), this);
    bar->addWidget(pageCountLabel_);
    connect(pageBox_, &QSpinBox::valueChanged, this, [this](int v) { setPageIndex(v - 1); });
    addAction(QStringLiteral("actNext"), QStringLiteral("Urmatoarea >"), QKeySequence(Qt::Key_PageDown), [this] { setPageIndex(page_ + 1); });
    addAction(QStringLiteral("actLast"), QStringLiteral("Ultima >|"), QKeySequence(Qt::CTRL | Qt::Key_End), [this] { setPageIndex(pageCount() - 1); });
    bar->addSeparator();
    zoomBox_ = new QComboBox(this);
    zoomBox_->addItem(QStringLiteral("Toata pagina"), 0);
    zoomBox_->addItem(QStringLiteral("Latimea paginii"), -1);
    for (int z : {50, 75, 100, 125, 150, 200, 300})
        zoomBox_->addItem(QStringLiteral("%1%").arg(z), z);
    zoomBox_->setCurrentIndex(1);
    zoomBox_->setToolTip(QStringLiteral("Marire"));
    bar->addWidget(zoomBox_);
    connect(zoomBox_, &QComboBox::activated, this, [this](int i) { setZoom(zoomBox_->itemData(i).toInt()); });
    bar->addSeparator();
    addAction(QStringLiteral("actPrint"), QStringLiteral("Tipareste..."), QKeySequence::Print, [this] { printWithDialog(); });
    addAction(QStringLiteral("actPdf"), QStringLiteral("Export PDF..."), QKeySequence(), [this] { exportWithDialog(); });
    bar->addSeparator();
    addAction(QStringLiteral("actClose"), QStringLiteral("Inchide"), QKeySequence(), [this] { close(); });

    scroll_ = new QScrollArea(this);
    scroll_->setAlignment(Qt::AlignCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    view_ = new PageView(*this);
    view_->setObjectName(QStringLiteral("pageView"));
    scroll_->setWidget(view_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(scroll_);
    scroll_->installEventFilter(this);
    updateControls();
}

double ReportPreview::pixelsPerMm() const
{
    const double screen = logicalDpiX() / 25.4;
    const PageSetup& pg = pages_.page;
    if (zoom_ > 0)
        return screen * zoom_ / 100.0;
    // The room the scroll area gives, less the page's frame; at page width a page taller
    // than the room brings the vertical scroll bar, so its width is kept free.
    const QSize room = scroll_ ? scroll_->contentsRect().size() - QSize(30, 30) : QSize(800, 600);
    if (zoom_ < 0) {
        const int bar = scroll_ ? scroll_->verticalScrollBar()->sizeHint().width() : 0;
        return std::max(50, room.width() - bar) / pg.pageWidth();
    }
    return std::min(std::max(50, room.width()) / pg.pageWidth(), std::max(50, room.height()) / pg.pageHeight());
}

void ReportPreview::setPageIndex(int index)
{
    index = std::clamp(index, 0, std::max(0, pageCount() - 1));
    if (index == page_ && view_ && !view_->size().isEmpty())
        return;
    page_ = index;
    updateControls();
}

void ReportPreview::setZoom(int percent)
{
    zoom_ = percent;
    const int i = zoomBox_->findData(percent);
    if (i >= 0)
        zoomBox_->setCurrentIndex(i);
    updateControls();
}

void ReportPreview::updateControls()
{
    const QSignalBlocker block(pageBox_);
    pageBox_->setValue(page_ + 1);
    for (QAction* a : findChildren<QAction*>()) {
        if (a->objectName() == QLatin1String("actFirst") || a->objectName() == QLatin1String("actPrior"))
            a->setEnabled(page_ > 0);
        if (a->objectName() == QLatin1String("actNext") || a->objectName() == QLatin1String("actLast"))
            a->setEnabled(page_ < pageCount() - 1);
    }
    view_->refresh();
}

void ReportPreview::printWithDialog()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(pages_.title);
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, std::max(1, pageCount()));
    if (dialog.exec() != QDialog::Accepted)
        return;
    try {
        pages_.print(printer);
    } catch (const ReportError& e) {
        sys::Dialogs().message(e.text(), sys::MessageKind::Error);
    }
}

void ReportPreview::exportWithDialog()
{
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Export PDF"), pages_.pdfFileName(),
                                                QStringLiteral("Fisiere PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) != 0)
        path += QStringLiteral(".pdf");
    exportPdfTo(path);
}

void ReportPreview::exportPdfTo(const QString& path)
{
    try {
        pages_.exportPdf(path);
    } catch (const ReportError& e) {
        sys::Dialogs().message(e.text(), sys::MessageKind::Error);
    }
}

void ReportPreview::clickAtMm(QPointF mm)
{
    if (!onClick_)
        return;
    if (const PreparedItem* it = pages_.itemAt(page_, mm))
        onClick_(it->userData);
}

void ReportPreview::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Plus:
        setZoom(std::min(400, int(pixelsPerMm() / (logicalDpiX() / 25.4) * 100) + 25));
        return;
    case Qt::Key_Minus:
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
    return QDialog::eventFilter(watched, e);
}

void Report::preview(QWidget* parent, bool modal, ClickHandler onClick)
{
    if (!isPrepared_)
        prepare();
    auto* w = new ReportPreview(prepared_, parent, std::move(onClick));
    if (modal) {
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->exec();
        delete w;
        return;
    }
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
}

} // namespace reports
