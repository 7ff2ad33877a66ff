// What leaves the engine: PDF files, the preview window.
#include "report_fixtures.h"

#include "platform/reports/report_error.h"
#include "platform/reports/report_preview.h"
#include "platform/testing/preview_input.h"
#include "platform/testing/test_dialogs.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinterInfo>
#include <QProcess>
#include <QTimer>
#include <QTest>
#include <QScrollArea>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QToolBar>
#include <gtest/gtest.h>

using namespace reports;
using namespace reports::testing;

TEST(ReportOutput, PdfHoldsEveryPageAndItsText)
{
    QTemporaryDir dir;
    const QString pdf = dir.path() + "/registru.pdf";
    Report r;
    r.setLayout(ListLayout(), dir.path() + "/registru.prt");
    r.bindSource("ds", Clients(25));
    r.exportPdf(pdf); // prepares on its own
    ASSERT_EQ(r.prepared().pageCount(), 3);
    const QString info = RunTool("pdfinfo", {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+3"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+283 x 283 pts"))) << info.toStdString(); // 100 mm
    const QString text = RunTool("pdftotext", {"-layout", pdf, "-"});
    for (const char* expected : {"Registru de casă", "Client șțăîâ 1 ", "1.234,50", "Client șțăîâ 25", "30.862,50", "Pagina 1 din 3", "Pagina 3 din 3"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    // Pages break where the prepared pages do.
    const QStringList pages = text.split('\f');
    EXPECT_TRUE(pages.value(1).contains("Pagina 2 din 3"));
    EXPECT_FALSE(pages.value(1).contains("Registru de casă"));
}

// Text copies out of a PDF as it was typed, in every style and alignment: no "ﬃ" glyph
// for "ffi", so a search for "office" finds it and a copy pastes the same letters.
TEST(ReportOutput, PdfTextCopiesAsTyped)
{
    QTemporaryDir dir;
    const QString pdf = dir.path() + "/text.pdf";
    Report r;
    r.setLayout(Xml(R"(
      <band kind='title' name='T' height='60'>
        <text name='Plain' width='80' height='6'>office official affluent</text>
        <text name='Bold' top='8' width='80' height='6' bold='true'>office official affluent</text>
        <text name='Italic' top='16' width='80' height='6' italic='true' font='DejaVu Serif'>office official affluent</text>
        <text name='Justified' top='24' width='60' height='20' align='justify'>office official affluent office official affluent fluffy</text>
      </band>)"));
    r.exportPdf(pdf);
    const QString text = RunTool("pdftotext", {pdf, "-"});
    const QStringList words = text.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
    EXPECT_EQ(words.size(), 3 * 3 + 7) << text.toStdString();
    for (const QString& word : words)
        EXPECT_TRUE(QStringList({"office", "official", "affluent", "fluffy"}).contains(word)) << word.toStdString();
}

// The PDF export proposes the document's own name when the program gives one, the
// report's title otherwise, with what a file name cannot hold replaced.
TEST(ReportOutput, PdfExportProposesTheDocumentsName)
{
    const struct {
        const char* suggested;
        const char* proposed;
    } cases[] = {
        {"", "Registru de casa.pdf"},
        {"Factura BLM 00120 din 14.05.2025", "Factura BLM 00120 din 14.05.2025.pdf"},
        {"Factura A/B:1 \"x\" din 14.05.2025", "Factura A-B-1 -x- din 14.05.2025.pdf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.suggested);
        Report r;
        r.setLayout(Xml("<band kind='title' name='T' height='8'/>"));
        r.layout().title = QStringLiteral("Registru de casa");
        r.setSuggestedFileName(QString::fromUtf8(c.suggested));
        ReportPreview w(Prepared(r));
        w.show();
        QString proposed;
        QTimer::singleShot(0, [&] {
            auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(files, nullptr);
            proposed = QFileInfo(files->selectedFiles().value(0)).fileName();
            QMetaObject::invokeMethod(files, "reject");
        });
        QTest::mouseClick(sys::PreviewButton(w, "actPdf"), Qt::LeftButton);
        EXPECT_EQ(proposed.toStdString(), c.proposed);
    }
}

TEST(ReportOutput, PdfToAnUnwritablePathRaises)
{
    Report r;
    r.setLayout(ListLayout());
    r.bindSource("ds", Clients(1));
    EXPECT_THROW(r.exportPdf("/nonexistent-folder/x.pdf"), ReportError);
}

// A preview opens at the page width it names: the page fills the width the window gives
// it, at any window size and after the window is resized.
TEST(ReportOutput, PreviewOpensAtPageWidth)
{
    Report r;
    r.setLayout(ListLayout());
    r.bindSource("ds", Clients(25));
    ReportPreview w(Prepared(r));
    auto* scroll = w.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    for (const QSize size : {QSize(1000, 700), QSize(700, 500), QSize(1240, 760)}) {
        w.resize(size);
        if (!w.isVisible()) {
            w.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        }
        QTest::qWait(20);
        const int page = scroll->widget()->width();
        const int room = scroll->viewport()->width();
        EXPECT_GT(page, room * 85 / 100) << size.width() << "x" << size.height();
        EXPECT_LE(page, room) << size.width() << "x" << size.height();
    }
    EXPECT_EQ(w.findChild<QComboBox*>()->currentText(), QStringLiteral("Latimea paginii"));
}

TEST(ReportOutput, PreviewNavigatesZoomsAndHandsClicksOver)
{
    Report r;
    r.setLayout(ListLayout());
    r.bindSource("ds", Clients(25));
    QStringList clicked;
    ReportPreview w(Prepared(r), nullptr, [&](const QString& data) { clicked << data; });
    w.show();
    ASSERT_EQ(w.pageCount(), 3);
    auto trigger = [&](const char* name) { w.findChild<QAction*>(name)->trigger(); };
    trigger("actNext");
    trigger("actNext");
    trigger("actNext"); // stays on the last page
    EXPECT_EQ(w.pageIndex(), 2);
    EXPECT_FALSE(w.findChild<QAction*>("actLast")->isEnabled());
    trigger("actFirst");
    EXPECT_EQ(w.pageIndex(), 0);

    w.setZoom(100);
    const double k = w.pixelsPerMm();
    w.setZoom(200);
    EXPECT_NEAR(w.pixelsPerMm(), 2 * k, 1e-9);
    QWidget* view = w.findChild<QWidget*>("pageView");
    ASSERT_NE(view, nullptr);
    EXPECT_GE(view->width(), int(100 * 2 * k));

    // A click on the second client's name (row 2 below the 8 mm title) gives its user data;
    // a click on the amount, which has none, gives nothing.
    const double pk = w.pixelsPerMm();
    auto at = [&](double xmm, double ymm) { return QPoint(int(12 + xmm * pk), int(12 + ymm * pk)); };
    QTest::mouseClick(view, Qt::LeftButton, {}, at(20, 10 + 8 + 6 + 3));
    QTest::mouseClick(view, Qt::LeftButton, {}, at(70, 10 + 8 + 6 + 3));
    EXPECT_EQ(clicked, QStringList{"client:2"});

    sys::TestDialogs dialogs;
    w.exportPdfTo("/nonexistent-folder/x.pdf");
    EXPECT_TRUE(dialogs.lastText().contains("Nu se poate scrie fisierul PDF /nonexistent-folder/x.pdf"));
}

// The pointer over a cell with user data shows the hand and highlights that cell alone;
// elsewhere, after leaving the page and in a preview that takes no clicks, nothing is.
TEST(ReportOutput, PreviewHighlightsTheCellWithUserDataUnderThePointer)
{
    Report r;
    r.setLayout(ListLayout());
    r.bindSource("ds", Clients(3));
    ReportPreview clickable(Prepared(r), nullptr, [](const QString&) {});
    ReportPreview plain(Prepared(r));
    for (ReportPreview* w : {&clickable, &plain}) {
        w->show();
        w->setZoom(100);
    }
    const double k = clickable.pixelsPerMm();
    auto pixels = [&](QPointF mm) { return QPoint(int(12 + mm.x() * k), int(12 + mm.y() * k)); };
    // The second client's name cell, and the amount beside it, which has no user data.
    QRectF name, amount;
    for (const PreparedItem& item : clickable.pages().pages[0].items) {
        if (item.userData == "client:2")
            name = item.rect;
        if (item.name == "V" && item.rect.top() == name.top())
            amount = item.rect;
    }
    ASSERT_FALSE(name.isEmpty());
    ASSERT_FALSE(amount.isEmpty());
    const QRect cell(pixels(name.topLeft()), pixels(name.bottomRight()));
    auto move = [](QWidget* view, QPoint at) {
        QMouseEvent e(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view, &e);
    };
    auto look = [](QWidget* view) { return view->grab().toImage(); };

    QWidget* view = clickable.findChild<QWidget*>("pageView");
    const QImage before = look(view);
    move(view, pixels(name.center()));
    EXPECT_EQ(view->cursor().shape(), Qt::PointingHandCursor);
    const QImage over = look(view);
    ASSERT_EQ(over.size(), before.size());
    int changedInside = 0, changedOutside = 0;
    for (int y = 0; y < over.height(); ++y)
        for (int x = 0; x < over.width(); ++x)
            if (over.pixel(x, y) != before.pixel(x, y))
                ++(cell.adjusted(-1, -1, 1, 1).contains(x, y) ? changedInside : changedOutside);
    EXPECT_GT(changedInside, cell.width() * cell.height() / 2) << "the cell is highlighted";
    EXPECT_EQ(changedOutside, 0) << "only the cell";

    move(view, pixels(amount.center()));
    EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(look(view), before);
    move(view, pixels(name.center()));
    EXPECT_EQ(look(view), over);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(view, &leave);
    EXPECT_EQ(look(view), before);

    QWidget* plainView = plain.findChild<QWidget*>("pageView");
    const QImage plainBefore = look(plainView);
    move(plainView, pixels(name.center()));
    EXPECT_EQ(plainView->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(look(plainView), plainBefore);
}

TEST(ReportOutput, ModelessPreviewOutlivesItsReportAndModalOneBlocks)
{
    auto r = std::make_unique<Report>();
    r->setLayout(ListLayout());
    r->bindSource("ds", Clients(3));
    r->preview(nullptr, false); // prepares on its own, returns at once
    r.reset();
    ReportPreview* shown = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<ReportPreview*>(w); p && p->isVisible())
            shown = p;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->pages().pageCount(), 1);
    EXPECT_TRUE(shown->testAttribute(Qt::WA_DeleteOnClose));
    shown->close();

    Report modal;
    modal.setLayout(ListLayout());
    modal.bindSource("ds", Clients(3));
    bool wasModal = false;
    QTimer::singleShot(0, [&] {
        auto* p = qobject_cast<ReportPreview*>(QApplication::activeModalWidget());
        wasModal = p != nullptr;
        if (p)
            p->close();
    });
    modal.preview(nullptr, true);
    EXPECT_TRUE(wasModal);
}

TEST(ReportOutput, PrintingWithoutADefaultPrinterRaises)
{
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "this machine has a default printer";
    Report r;
    r.setLayout(ListLayout());
    r.bindSource("ds", Clients(1));
    try {
        r.printToDefaultPrinter();
        ADD_FAILURE() << "printed";
    } catch (const ReportError& e) {
        EXPECT_EQ(e.text().toStdString(), "Nu este instalata nicio imprimanta implicita");
    }
}

// Images are found next to the template and drawn, scaled, inside their box; fills,
// lines and frames come out on the page as the preview, printer and PDF all draw it.
TEST(ReportOutput, PageRenderingDrawsImagesShapesAndFills)
{
    QTemporaryDir dir;
    QImage logo(20, 10, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(dir.path() + "/sigla.png"));
    SaveTemplateFile(Xml(R"(
      <band kind='title' name='T' height='40'>
        <image name='Sigla' left='0' top='0' width='40' height='20' src='sigla.png'/>
        <rect name='R' left='50' top='0' width='20' height='10' fill='#0000ff'/>
        <line name='L' left='0' top='30' width='80' height='0' border-width='1'/>
      </band>)"),
                     dir.path() + "/antet.prt");
    Report r;
    r.load(dir.path() + "/antet.prt");
    const PreparedReport& p = Prepared(r);
    EXPECT_EQ(p.pages[0].items[0].imagePath, dir.path() + "/sigla.png");
    QImage page(200, 200, QImage::Format_RGB32); // 2 px to a mm
    page.fill(Qt::white);
    QPainter painter(&page);
    p.renderPage(0, painter, 2.0);
    painter.end();
    EXPECT_EQ(page.pixelColor(2 * 15, 2 * 15), QColor(Qt::red));    // inside the image (margin 10 mm)
    EXPECT_EQ(page.pixelColor(2 * 65, 2 * 15), QColor(Qt::blue));   // the filled rectangle
    EXPECT_EQ(page.pixelColor(2 * 30, 2 * 40), QColor(Qt::black));  // the line, 1 mm thick
    EXPECT_EQ(page.pixelColor(2 * 30, 2 * 45), QColor(Qt::white));
}
