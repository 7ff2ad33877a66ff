// The preview's own functions: find across pages, the outline of the groups, page setup,
// and prepared reports saved to a file and opened again without their data.
#include "report_fixtures.h"

#include "platform/reports/barcode.h"
#include "platform/reports/report_error.h"
#include "platform/reports/report_preview.h"
#include "platform/reports/rich_text.h"
#include "platform/testing/test_dialogs.h"
#include "platform/testing/preview_input.h"
#include "platform/testing/type_text.h"
#include "platform/system/screen_fit.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace reports;
using namespace reports::testing;

namespace {

QString MatchedLine(const ReportPreview& w)
{
    const TextMatch& m = w.currentMatch();
    return w.pages().pages[size_t(m.page)].items[size_t(m.item)].lines[m.line];
}

void ClickAction(ReportPreview& w, const char* name)
{
    for (QToolBar* bar : w.findChildren<QToolBar*>())
        if (QWidget* button = bar->widgetForAction(w.findChild<QAction*>(name)))
            QTest::mouseClick(button, Qt::LeftButton);
}

// The pages of a PDF as pixels, to compare two PDFs that differ only in their dates.
QList<QByteArray> Rasterized(const QString& pdf, const QString& prefix)
{
    QProcess::execute("pdftoppm", {"-r", "60", "-gray", pdf, prefix});
    QList<QByteArray> pages;
    for (int i = 1;; ++i) {
        QFile f(QStringLiteral("%1-%2.pgm").arg(prefix).arg(i));
        if (!f.open(QIODevice::ReadOnly))
            break;
        pages << f.readAll();
    }
    return pages;
}

} // namespace

// Typed text is found on every page in turn, whatever the case of its Romanian letters;
// the page found is shown with the text highlighted, and the search goes round.
TEST(ReportPreview, FindGoesThroughEveryPageIgnoringCase)
{
    Report r;
    r.setLayout(ListLayout());
    r.bindSource("ds", Clients(25));
    ReportPreview w(Prepared(r));
    w.show();
    w.setZoom(100);
    ASSERT_EQ(w.pageCount(), 3);
    auto* box = w.findChild<QLineEdit*>("findBox");
    ASSERT_NE(box, nullptr);
    sys::TypeText(box, QString::fromUtf8("CLIENT ȘȚĂÎÂ 2"));
    QWidget* view = w.findChild<QWidget*>("pageView");
    const QImage before = view->grab().toImage();
    QTest::keyClick(box, Qt::Key_Return);
    ASSERT_TRUE(w.currentMatch().isValid());
    EXPECT_EQ(w.pageIndex(), 0);
    EXPECT_EQ(MatchedLine(w), QString::fromUtf8("Client șțăîâ 2"));
    EXPECT_NE(view->grab().toImage(), before) << "the text found is highlighted";

    // Rows 20-23 on the second page, 24 and 25 on the third, then round to row 2.
    const struct {
        int page;
        const char* row;
    } next[] = {{1, "20"}, {1, "21"}, {1, "22"}, {1, "23"}, {2, "24"}, {2, "25"}, {0, "2"}};
    for (const auto& n : next) {
        ClickAction(w, "actFindNext");
        EXPECT_EQ(w.pageIndex(), n.page) << n.row;
        EXPECT_EQ(MatchedLine(w), QString::fromUtf8("Client șțăîâ ") + n.row);
    }
    ClickAction(w, "actFindPrev");
    EXPECT_EQ(w.pageIndex(), 2);
    EXPECT_EQ(MatchedLine(w), QString::fromUtf8("Client șțăîâ 25"));

    // Text in the footer of every page is found too; text that is nowhere is said so.
    box->setText("pagina 3");
    EXPECT_TRUE(w.findNext());
    EXPECT_EQ(MatchedLine(w), "Pagina 3 din 3");
    box->setText("Beta SRL");
    EXPECT_FALSE(w.findNext());
    EXPECT_EQ(w.findChild<QLabel*>("findStatus")->text().trimmed(), "Textul nu a fost gasit");
}

// The matched words sit where the page shows them: on the line, after the text before.
TEST(ReportPreview, MatchRectCoversTheWordFound)
{
    Report r;
    r.setLayout(Xml(R"(<band kind='title' name='T' height='20'>
        <text name='L' width='80' height='6'>Factura de avans</text>
        <text name='R' top='6' width='80' height='6' align='right'>Factura de avans</text></band>)"));
    const PreparedReport& p = Prepared(r);
    const TextMatch left = p.find("avans", {});
    const TextMatch right = p.find("avans", left);
    ASSERT_TRUE(left.isValid());
    ASSERT_EQ(right.item, 1);
    const QRectF a = p.matchRect(left), b = p.matchRect(right);
    EXPECT_GT(a.left(), 10 + 10);
    EXPECT_NEAR(a.width(), b.width(), 1e-6);
    EXPECT_NEAR(b.right(), 10 + 80 - 0.5, 0.2) << "right-aligned text ends at the frame";
    EXPECT_NEAR(a.top(), 10, 1e-6);
    EXPECT_NEAR(b.top(), 16, 1e-6);
}

// Each group header is in the outline, nested under its outer group, with the page it
// starts on; a click on an entry shows that page.
TEST(ReportPreview, OutlineListsTheGroupsAndJumpsToThem)
{
    std::vector<QVariantList> rows;
    for (int w = 1; w <= 3; ++w)
        for (int c = 1; c <= 2; ++c)
            for (int i = 1; i <= 6; ++i)
                rows.push_back({w, QStringLiteral("Cat%1").arg(c), QStringLiteral("Produs %1").arg(i)});
    Report r;
    r.setLayout(Xml(R"(
      <band kind='groupHeader' name='G1' height='6' condition='ds."Mag"'><text name='GT' width='80' height='6' bold='true'>Magazia [ds."Mag"]</text></band>
      <band kind='groupHeader' name='G2' height='6' condition='ds."Cat"'><text name='GC' width='80' height='6'>Categoria [ds."Cat"]</text></band>
      <band kind='masterData' name='M' height='6' dataset='ds'><text name='N' width='80' height='6'>[ds."Prod"]</text></band>)"));
    r.bindSource("ds", Rows({"Mag", "Cat", "Prod"}, rows));
    ReportPreview w(Prepared(r));
    w.show();
    const auto& outline = w.pages().outline;
    ASSERT_EQ(outline.size(), 9u);
    EXPECT_EQ(outline[0].text, "Magazia 1");
    EXPECT_EQ(outline[0].level, 0);
    EXPECT_EQ(outline[1].text, "Categoria Cat1");
    EXPECT_EQ(outline[1].level, 1);
    EXPECT_EQ(outline[6].text, "Magazia 3");
    EXPECT_GT(outline[6].page, 0);

    auto* tree = w.findChild<QTreeWidget*>("outline");
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(tree->isVisible());
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    EXPECT_EQ(tree->topLevelItem(2)->childCount(), 2);
    QTreeWidgetItem* third = tree->topLevelItem(2);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(third).center());
    EXPECT_EQ(w.pageIndex(), outline[6].page);
    QTreeWidgetItem* first = tree->topLevelItem(0)->child(0);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(first).center());
    EXPECT_EQ(w.pageIndex(), 0);
    // A report without groups has no outline to show.
    Report plain;
    plain.setLayout(ListLayout());
    plain.bindSource("ds", Clients(3));
    ReportPreview p(Prepared(plain));
    EXPECT_FALSE(p.findChild<QAction*>("actOutline")->isEnabled());
}

// Page setup before printing: the pages go on the paper chosen, inside its margins,
// smaller when they do not fit; margins that leave no room are refused.
TEST(ReportPreview, PageSetupPlacesThePagesOnThePaperChosen)
{
    QTemporaryDir dir;
    Report r;
    r.setLayout(ListLayout()); // 100 x 100 mm, margins 10
    r.bindSource("ds", Clients(3));
    ReportPreview w(Prepared(r));
    w.show();
    sys::TestDialogs dialogs;
    bool refused = false;
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        auto* paper = dlg->findChild<QComboBox*>("paper");
        paper->setCurrentIndex(paper->findText("A5 (148 x 210 mm)"));
        dlg->findChild<QComboBox*>("orientation")->setCurrentIndex(1);
        dlg->findChild<QDoubleSpinBox*>("marginLeft")->setValue(199);
        dlg->accept();
        refused = dlg->isVisible() && dialogs.lastText() == "Marginile nu lasa loc pe pagina.";
        dlg->findChild<QDoubleSpinBox*>("marginLeft")->setValue(20);
        dlg->findChild<QDoubleSpinBox*>("marginTop")->setValue(5);
        dlg->accept();
    });
    ClickAction(w, "actPageSetup");
    EXPECT_TRUE(refused);
    ASSERT_TRUE(w.pages().paper.has_value());
    EXPECT_EQ(w.pages().sheet().pageWidth(), 210);
    const QTransform t = w.pages().pageToSheet();
    EXPECT_EQ(t.map(QPointF(10, 10)), QPointF(20, 5)) << "the content starts at the paper's margins";
    EXPECT_EQ(t.map(QPointF(90, 90)), QPointF(100, 85)) << "at its own size: it fits";

    const QString pdf = dir.path() + "/a5.pdf";
    w.exportPdfTo(pdf);
    const QString info = RunTool("pdfinfo", {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+595(\\.\\d+)? x 420"))) << info.toStdString();

    // A page larger than the paper's room is made smaller to fit.
    PreparedReport big = r.prepared();
    big.page.width = big.page.height = 400;
    big.paper = big.page;
    big.paper->width = 148;
    big.paper->height = 210;
    const QRectF placed = big.pageToSheet().mapRect(QRectF(10, 10, 380, 380));
    EXPECT_NEAR(placed.width(), 128, 1e-6);
    EXPECT_LE(placed.bottom(), 200 + 1e-6);
}

// A prepared report with every kind of object, saved and opened again, shows and prints
// exactly as the report prepared from its data; the saved file needs neither.
TEST(ReportPreview, SavedReportLoadsAndPrintsAsTheDirectOne)
{
    QTemporaryDir dir;
    QImage logo(20, 10, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(dir.path() + "/sigla.png"));
    SaveTemplateFile(Xml(R"(
      <band kind='title' name='T' height='20'>
        <image name='Sigla' width='30' height='15' src='sigla.png'/>
        <rect name='R' left='35' width='20' height='10' fill='#0000ff'/>
        <line name='L' top='16' width='80' height='0' border-width='0.5'/>
      </band>
      <band kind='groupHeader' name='G' height='6' condition='ds."Grup"'><text name='GT' width='80' height='6' bold='true'>Grupa [ds."Grup"]</text></band>
      <band kind='masterData' name='M' height='22' dataset='ds'>
        <text name='N' width='40' height='6' user-data='id:[ds."Cod"]'>[ds."Nume"]</text>
        <barcode name='B' left='40' width='40' height='14' kind='ean13' show-text='true'>[ds."Cod"]</barcode>
        <richtext name='Obs' top='15' width='80' height='6' stretch='true'>[ds."Obs"]</richtext>
      </band>)"),
                     dir.path() + "/etichete.prt");
    std::vector<QVariantList> rows;
    for (int i = 1; i <= 9; ++i)
        rows.push_back({i / 4, QStringLiteral("Produs ță %1").arg(i), QStringLiteral("59012341234%1").arg(i % 10),
                        QStringLiteral("<b>Gras</b> și <i>cursiv</i> %1").arg(i)});
    rows.push_back({9, "Cod gresit", "5901234123458", "plain & <simplu>"});
    Report r;
    r.load(dir.path() + "/etichete.prt");
    r.bindSource("ds", Rows({"Grup", "Nume", "Cod", "Obs"}, rows));
    const PreparedReport& direct = Prepared(r);
    ASSERT_GT(direct.pageCount(), 1);

    ReportPreview w(direct);
    const QString saved = dir.path() + "/etichete.rpp";
    ASSERT_TRUE(w.saveTo(saved));
    QFile::remove(dir.path() + "/sigla.png"); // the saved report holds its picture

    const PreparedReport loaded = PreparedReport::load(saved);
    EXPECT_EQ(loaded.dump(), direct.dump());
    EXPECT_EQ(loaded.title, direct.title);
    ASSERT_EQ(loaded.outline.size(), direct.outline.size());
    EXPECT_EQ(loaded.outline.back().text, direct.outline.back().text);
    EXPECT_EQ(loaded.pages[0].items[0].userData, direct.pages[0].items[0].userData);

    // Printed to PDF through the printer path, page by page the same pixels.
    auto printTo = [&](const PreparedReport& p, const QString& name) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.path() + "/" + name + ".pdf");
        p.print(printer);
        return Rasterized(dir.path() + "/" + name + ".pdf", dir.path() + "/" + name);
    };
    const QList<QByteArray> a = printTo(direct, "direct"), b = printTo(loaded, "incarcat");
    ASSERT_EQ(a.size(), direct.pageCount());
    EXPECT_TRUE(a == b);

    // The preview opens the file too, replacing what it showed.
    Report other;
    other.setLayout(ListLayout());
    other.bindSource("ds", Clients(1));
    ReportPreview again(Prepared(other));
    ASSERT_TRUE(again.loadFrom(saved));
    EXPECT_EQ(again.pageCount(), direct.pageCount());
    EXPECT_EQ(again.pages().dump(), direct.dump());
    EXPECT_EQ(again.findChild<QTreeWidget*>("outline")->topLevelItemCount(), int(direct.outline.size()));
}

// A file that is not a saved report, or one damaged or cut short anywhere, is refused
// with a message naming it; nothing crashes and the preview keeps what it showed.
TEST(ReportPreview, DamagedSavedReportsAreRefused)
{
    QTemporaryDir dir;
    Report r;
    r.setLayout(Xml(R"(<band kind='masterData' name='M' height='20' dataset='ds'>
        <text name='N' width='40' height='6'>[ds."Nume"]</text>
        <barcode name='B' left='40' width='40' height='14' kind='qr'>[ds."Nume"]</barcode>
        <richtext name='Obs' top='14' width='80' height='6' stretch='true'>&lt;b&gt;[ds."Nume"]&lt;/b&gt;</richtext></band>)"));
    r.bindSource("ds", Rows({"Nume"}, {{"Alfa"}, {"Beta"}}));
    const QString good = dir.path() + "/bun.rpp";
    Prepared(r).save(good);
    QFile f(good);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();

    const QString bad = dir.path() + "/rau.rpp";
    auto attempt = [&](const QByteArray& content) -> QString {
        QFile out(bad);
        out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        out.write(content);
        out.close();
        try {
            PreparedReport::load(bad);
            return {};
        } catch (const ReportError& e) {
            return e.text();
        }
    };
    EXPECT_EQ(attempt(SerializeTemplate(ListLayout())), QStringLiteral("Fisierul %1 nu este un raport salvat").arg(bad));
    QByteArray newer = bytes;
    newer[11] = 9; // the version, after the 8-byte mark
    EXPECT_EQ(attempt(newer), QStringLiteral("Fisierul %1 a fost salvat de o versiune mai noua a programului").arg(bad));
    for (int cut = 8; cut < bytes.size(); cut += 7)
        EXPECT_EQ(attempt(bytes.left(cut)), QStringLiteral("Fisierul %1 este deteriorat sau incomplet").arg(bad)) << "cut at " << cut;
    // A count claiming billions (of pages, items, lines, bars...) is refused, not
    // allocated: any four bytes of the file's start made huge.
    for (int at = 12; at < std::min<int>(int(bytes.size()) - 4, 1500); at += 2) {
        QByteArray greedy = bytes;
        greedy.replace(at, 4, QByteArray("\x7f\xff\xff\xf0", 4));
        const QString error = attempt(greedy);
        if (!error.isEmpty()) {
            EXPECT_TRUE(error.startsWith(QStringLiteral("Fisierul %1 ").arg(bad))) << error.toStdString();
        }
    }
    QRandomGenerator random(30);
    for (int round = 0; round < 300; ++round) {
        QByteArray damaged = bytes;
        for (int k = 0; k < 1 + round % 4; ++k)
            damaged[random.bounded(12, int(bytes.size()))] = char(random.bounded(256));
        const QString error = attempt(damaged); // loads, or says why not
        if (!error.isEmpty()) {
            EXPECT_TRUE(error.startsWith(QStringLiteral("Fisierul %1 ").arg(bad))) << error.toStdString();
        }
    }

    sys::TestDialogs dialogs;
    ReportPreview w(r.prepared());
    attempt(bytes.left(bytes.size() / 2));
    EXPECT_FALSE(w.loadFrom(bad));
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Fisierul %1 este deteriorat sau incomplet").arg(bad));
    EXPECT_EQ(w.pageCount(), r.prepared().pageCount());
}


// A print dialog waits for the user while its preview is open: the preview opens over it
// and takes clicks and keys, Enter in the dialog asks once and opens one preview, and the
// preview stays open after the dialog closes.
TEST(ReportPreview, APreviewAskedFromAWaitingWindowOpensOverItAndWorks)
{
    sys::TestDialogs messages;
    QWidget main;
    main.resize(600, 400);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    Report report;
    report.setLayout(ListLayout());
    report.bindSource("ds", Clients(3));
    QDialog dialog(&main);
    auto* print = new QPushButton(QStringLiteral("Printeaza"), &dialog);
    auto* leave = new QPushButton(QStringLiteral("Iesire"), &dialog);
    auto* layout = new QHBoxLayout(&dialog);
    layout->addWidget(print);
    layout->addWidget(leave);
    print->setDefault(true);
    int asked = 0;
    QObject::connect(print, &QPushButton::clicked, [&] {
        ++asked;
        report.preview(&main, false);
    });
    QObject::connect(leave, &QPushButton::clicked, &dialog, &QDialog::reject);
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("lista.pdf"));

    const auto script = [&] {
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &dialog; })) << "dialog active";
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_EQ(sys::ShownPreviews().size(), 1u);
        ReportPreview* preview = sys::ShownPreviews().front();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == preview; })) << "preview active";
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(sys::ShownPreviews().size(), 1u);

        // Export PDF answers while the dialog still waits.
        QTimer::singleShot(0, [&] {
            auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            EXPECT_TRUE(files && files->parentWidget() == preview) << "the file dialog opens over the preview";
            if (files) {
                files->selectFile(pdf);
                QMetaObject::invokeMethod(files, "accept");
            }
        });
        sys::ClickThroughWindow(sys::PreviewButton(*preview, "actPdf"));
        EXPECT_TRUE(QFileInfo::exists(pdf));

        sys::ClickThroughWindow(leave);
    };
    QTimer::singleShot(0, [&] {
        script();
        sys::CloseWaitingWindows();
    });
    dialog.exec();
    QApplication::processEvents();

    const auto left = sys::ShownPreviews();
    ASSERT_EQ(left.size(), 1u) << "the preview stays after the dialog closes";
    EXPECT_EQ(left.front()->parentWidget(), &main);
    sys::ClickThroughWindow(sys::PreviewButton(*left.front(), "actClose"));
    QApplication::processEvents();
    EXPECT_TRUE(sys::ShownPreviews().empty());
}

// The preview fits the screen whole, and both rows of its toolbar show every button (none
// hides behind the toolbar's extension arrow), on the test's screen and at 1024x768.
TEST(ReportPreview, ThePreviewFitsTheScreenWithItsWholeToolbar)
{
    Report report;
    report.setLayout(ListLayout());
    report.bindSource("ds", Clients(3));
    ReportPreview w(Prepared(report));
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QRect area = sys::AvailableArea(w);
    const sys::FrameMargins f = sys::WindowFrame(w);
    EXPECT_TRUE(area.contains(w.geometry().adjusted(-f.left, -f.top, f.right, f.bottom)));
    EXPECT_GE(w.frameGeometry().height(), area.height() - 40) << "as tall as the screen lets it";

    // The toolbar rows fit the width the window has on this screen, and on a 1024x768 one.
    for (const int width : {w.width(), 1024 - f.left - f.right}) {
        SCOPED_TRACE(width);
        w.resize(width, 768 - f.top - f.bottom);
        QTest::qWait(20);
        for (QToolBar* bar : w.findChildren<QToolBar*>()) {
            for (QWidget* arrow : bar->findChildren<QWidget*>(QStringLiteral("qt_toolbar_ext_button")))
                EXPECT_FALSE(arrow->isVisible()) << "a toolbar row is cut";
            for (QAction* a : bar->actions())
                if (!a->isSeparator() && bar->widgetForAction(a))
                    EXPECT_TRUE(bar->widgetForAction(a)->isVisible()) << a->text().toStdString();
        }
    }
}
