// The designer driven the way a user drives it: menu actions, the property panel, the
// variable list, the mouse and the arrow keys.
#include "report_fixtures.h"

#include "platform/reports/barcode.h"
#include "platform/reports/design_canvas.h"
#include "platform/reports/report_error.h"
#include "platform/reports/report_designer.h"
#include "platform/testing/test_dialogs.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

using namespace reports;
using namespace reports::testing;

namespace {

std::shared_ptr<MemorySource> Clients()
{
    return Rows({"Nume", "Val"}, {{"Alfa SRL", 100.5}, {"Beta SA", 20}});
}

class DesignerDriver {
public:
    explicit DesignerDriver(ReportDesigner& d) : d(d) {}
    void trigger(const QString& action) { d.findChild<QAction*>(action)->trigger(); }
    template <typename T>
    T* get(const char* name)
    {
        T* w = d.findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void setText(const QString& text) { get<QPlainTextEdit>("objText")->setPlainText(text); }
    void spin(const char* name, double v) { get<QDoubleSpinBox>(name)->setValue(v); }
    void pick(const char* combo, const QString& label)
    {
        auto* c = get<QComboBox>(combo);
        const int i = c->findText(label);
        ASSERT_GE(i, 0) << label.toStdString();
        c->setCurrentIndex(i);
    }
    ReportDesigner& d;
};

} // namespace

TEST(ReportDesignerTest, BuildsSavesAndReloadsATemplateThatRendersTheSame)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/Rapoarte/CLIENTI/clienti.prt";
    QDir().mkpath(dir.path() + "/Rapoarte/CLIENTI");
    Report report;
    report.setLayout(ReportTemplate{}, path);
    report.bindSource("ds", Clients());
    ReportDesigner designer(report);
    designer.show();
    DesignerDriver ui(designer);

    // Page setup: A5 with a 15 mm left margin, through the dialog.
    QTimer::singleShot(0, [] {
        QWidget* dlg = QApplication::activeModalWidget();
        ASSERT_NE(dlg, nullptr);
        auto* paper = dlg->findChild<QComboBox*>("paper");
        paper->setCurrentIndex(paper->findText("A5 (148 x 210 mm)"));
        dlg->findChild<QDoubleSpinBox*>("marginLeft")->setValue(15);
        static_cast<QDialog*>(dlg)->accept();
    });
    ui.trigger("actPageSetup");
    EXPECT_EQ(designer.layout().page.width, 148);
    EXPECT_EQ(designer.layout().page.marginLeft, 15);

    // A variable, set later by the program by name or position.
    ui.get<QPushButton>("addVariable")->click();
    auto* vars = ui.get<QTableWidget>("variables");
    vars->item(0, 0)->setText("moneda");
    vars->item(0, 1)->setText("'RON'");

    // Title band with a centred bold text.
    ui.trigger("actAddBand_title");
    ui.spin("bandHeight", 12);
    ui.trigger("actAddText");
    ui.setText("Lista clientilor");
    ui.get<QCheckBox>("bold")->setChecked(true);
    ui.pick("align", "Centru");
    ui.spin("width", 100);

    // Data band on "ds": the client's name from the field list, moved with the arrow keys.
    ui.trigger("actAddBand_masterData");
    ui.get<QComboBox>("bandDataSet")->setCurrentText("ds");
    ui.spin("bandHeight", 6);
    ui.trigger("actAddText");
    ui.pick("fieldList", "ds.\"Nume\"");
    ui.get<QPushButton>("insertField")->click();
    auto* canvas = designer.findChild<DesignCanvas*>("designCanvas");
    ASSERT_NE(canvas, nullptr);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(canvas, Qt::Key_Right);
    QTest::keyClick(canvas, Qt::Key_Down, Qt::ShiftModifier); // taller by one step
    const ReportObject name = designer.layout().bands[1].objects[0];
    EXPECT_EQ(name.text, "[ds.\"Nume\"]");
    EXPECT_EQ(name.left, 3);
    EXPECT_EQ(name.height, 6);

    // The amount: a second text, placed next to the name and dragged 20 mm further right
    // with the mouse, with a format and the currency variable from the variable list.
    ui.trigger("actAddText");
    EXPECT_EQ(designer.layout().bands[1].objects[1].left, 43);
    ui.setText("[ds.\"Val\"] ");
    ui.pick("variableList", "moneda");
    ui.get<QPlainTextEdit>("objText")->moveCursor(QTextCursor::End);
    ui.get<QPushButton>("insertVariable")->click();
    ui.pick("format", "0.00");
    const QRect r = canvas->objectRect(1, 1);
    QTest::mousePress(canvas, Qt::LeftButton, {}, r.center());
    QTest::mouseMove(canvas, r.center() + QPoint(int(20 * DesignCanvas::kPxPerMm), 0));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, r.center() + QPoint(int(20 * DesignCanvas::kPxPerMm), 0));
    EXPECT_EQ(designer.layout().bands[1].objects[1].left, 63);
    EXPECT_EQ(designer.layout().bands[1].objects[1].text, "[ds.\"Val\"] [moneda]");

    // Summary with the total.
    ui.trigger("actAddBand_summary");
    ui.trigger("actAddText");
    ui.setText("Total: [SUM(ds.\"Val\")]");
    ui.pick("format", "#,##0.00");

    EXPECT_TRUE(designer.isModified());
    ASSERT_TRUE(designer.saveTo(path));
    EXPECT_FALSE(designer.isModified());

    const QString expected =
        "page 1\nText1 Lista clientilor\nText2 Alfa SRL\nText3 100,50 RON\nText2 Beta SA\nText3 20,00 RON\nText4 Total: 120,50\n";
    EXPECT_EQ(Texts(Prepared(report)), expected);
    Report reloaded;
    reloaded.load(path);
    reloaded.bindSource("ds", Clients());
    EXPECT_EQ(Prepared(reloaded).dump().toStdString(), report.prepared().dump().toStdString());
    EXPECT_EQ(reloaded.prepared().page.width, 148);
    // Positions: left margin 15, name 3 mm in, title 12 mm tall above the rows.
    EXPECT_TRUE(reloaded.prepared().dump().contains("text Text2 18.0,22.0 40.0x6.0 \"Alfa SRL\""));

    // Changed positions are kept by the program's set-by-position as well.
    reloaded.setVariableByPosition(0, "'EUR'");
    EXPECT_TRUE(Texts(Prepared(reloaded)).contains("Text3 100,50 EUR"));
}

TEST(ReportDesignerTest, AsksBeforeLosingWork)
{
    sys::TestDialogs dialogs;
    Report report;
    report.setLayout(Xml("<band kind='title' name='T' height='10'><text name='A' width='10' height='5'>x</text></band>"));
    ReportDesigner designer(report);
    designer.show();
    designer.select(0, -1);

    // Deleting a band that holds objects asks first; No keeps it.
    dialogs.answer(sys::Answer::No);
    designer.deleteSelection();
    EXPECT_EQ(designer.layout().bands.size(), 1u);
    dialogs.answer(sys::Answer::Yes);
    designer.deleteSelection();
    EXPECT_TRUE(designer.layout().bands.empty());

    // An unsaved design asks on close; No closes without writing.
    dialogs.answer(sys::Answer::No);
    designer.close();
    EXPECT_FALSE(designer.isVisible());
    EXPECT_EQ(dialogs.texts(), QStringList({"Stergeti banda \"T\" cu obiectele ei?", "Stergeti banda \"T\" cu obiectele ei?",
                                            "Sablonul a fost modificat. Salvati modificarile?"}));
}

TEST(ReportDesignerTest, EditingAMissingTemplateRaisesAndOpensNothing)
{
    EXPECT_THROW(EditReportTemplate("/nonexistent/Rapoarte/stocuri.prt"), ReportError);
}

// A missing template may open as an empty design; saving it asks where, proposing the
// name the program gave, and writes only the file the user chose.
TEST(ReportDesignerTest, EmptyDesignForAMissingTemplateIsSavedWhereTheUserChooses)
{
    QTemporaryDir dir;
    const QString missing = dir.path() + "/Rapoarte/FACTURI_PE_FURN/test.fr3";
    const QString chosen = dir.path() + "/nou.fr3";
    QString proposed;
    bool sawEmptyDesign = false;
    QTimer::singleShot(0, [&] {
        auto* designer = qobject_cast<ReportDesigner*>(QApplication::activeModalWidget());
        ASSERT_NE(designer, nullptr);
        sawEmptyDesign = designer->layout().bands.empty() && designer->report().fileName() == missing;
        designer->findChild<QAction*>("actAddBand_title")->trigger();
        QTimer::singleShot(0, [&] {
            auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(files, nullptr);
            proposed = files->selectedFiles().value(0);
            files->selectFile(chosen);
            QMetaObject::invokeMethod(files, "accept");
        });
        designer->findChild<QAction*>("actSave")->trigger();
        EXPECT_FALSE(designer->isModified());
        designer->close();
    });
    EditReportTemplate(missing, nullptr, nullptr, MissingTemplate::EmptyDesign);
    EXPECT_TRUE(sawEmptyDesign);
    EXPECT_TRUE(proposed.endsWith("test.fr3")) << proposed.toStdString();
    EXPECT_FALSE(QFileInfo::exists(missing));
    Report saved;
    saved.load(chosen);
    ASSERT_EQ(saved.layout().bands.size(), 1u);
    EXPECT_EQ(saved.layout().bands[0].kind, BandKind::ReportTitle);
}

// A program may keep the designer's file name itself: its name is proposed when opening,
// but a graphic template is never saved under a name of another kind without asking.
TEST(ReportDesignerTest, FileNameFromTheProgramIsProposedNeverForcedOnAnotherKind)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/custom1.prt";
    SaveTemplateFile(Xml("<band kind='title' name='T' height='10'/>"), path);
    Report report;
    report.load(path);
    ReportDesigner designer(report);
    designer.setFileNameHandler([] { return QStringLiteral("A4pdf.fr3"); });
    designer.show();
    QStringList proposals;
    auto answerFileDialog = [&] {
        QTimer::singleShot(0, [&] {
            auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(files, nullptr);
            proposals << QFileInfo(files->selectedFiles().value(0)).fileName();
            QMetaObject::invokeMethod(files, "reject");
        });
    };
    answerFileDialog();
    designer.findChild<QAction*>("actOpen")->trigger();
    answerFileDialog();
    designer.findChild<QAction*>("actSave")->trigger();
    EXPECT_EQ(proposals, QStringList({"A4pdf.fr3", "custom1.prt"}));
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/A4pdf.fr3"));
}

// The palette offers a barcode and a rich text; their properties are set in the panel
// and the template saved with them prints them.
TEST(ReportDesignerTest, PlacesBarcodesAndFormattedTextFromThePalette)
{
    QTemporaryDir dir;
    Report report;
    report.setLayout(ReportTemplate{}, dir.path() + "/etichete.prt");
    report.bindSource("ds", Rows({"Cod", "Obs"}, {{"590123412345", "<b>Gras</b> și simplu"}}));
    ReportDesigner designer(report);
    designer.show();
    DesignerDriver ui(designer);
    ui.trigger("actAddBand_masterData");
    ui.get<QComboBox>("bandDataSet")->setCurrentText("ds");
    ui.spin("bandHeight", 30);

    QToolBar* tools = designer.findChild<QToolBar*>();
    ASSERT_NE(tools, nullptr);
    QTest::mouseClick(tools->widgetForAction(designer.findChild<QAction*>("actAddBarcode")), Qt::LeftButton);
    ASSERT_EQ(designer.layout().bands[0].objects.size(), 1u);
    EXPECT_FALSE(ui.get<QCheckBox>("wrap")->isEnabled()) << "text-only properties are off for a barcode";
    ui.pick("barcodeKind", "EAN-13");
    ui.get<QCheckBox>("barcodeText")->setChecked(false);
    ui.pick("fieldList", "ds.\"Cod\"");
    ui.get<QPushButton>("insertField")->click();

    QTest::mouseClick(tools->widgetForAction(designer.findChild<QAction*>("actAddRichText")), Qt::LeftButton);
    ASSERT_EQ(designer.layout().bands[0].objects.size(), 2u);
    EXPECT_TRUE(ui.get<QCheckBox>("objStretch")->isEnabled());
    EXPECT_FALSE(ui.get<QComboBox>("barcodeKind")->isEnabled());
    ui.setText("[ds.\"Obs\"]");
    ui.get<QCheckBox>("italic")->setChecked(true);

    ASSERT_TRUE(designer.saveTo(dir.path() + "/etichete.prt"));
    const ReportTemplate saved = LoadTemplateFile(dir.path() + "/etichete.prt");
    const ReportObject& code = saved.bands[0].objects[0];
    EXPECT_EQ(code.type, ObjectType::Barcode);
    EXPECT_EQ(code.barcodeKind, BarcodeKind::Ean13);
    EXPECT_FALSE(code.barcodeText);
    EXPECT_EQ(code.text, "[ds.\"Cod\"]");
    const ReportObject& obs = saved.bands[0].objects[1];
    EXPECT_EQ(obs.type, ObjectType::RichText);
    EXPECT_TRUE(obs.stretch);
    EXPECT_TRUE(obs.font.italic);

    const PreparedReport& p = Prepared(report);
    ASSERT_EQ(p.pages[0].items.size(), 2u);
    EXPECT_TRUE(p.pages[0].items[0].barcode->error.isEmpty());
    EXPECT_FALSE(p.pages[0].items[0].barcode->bars.empty());
    EXPECT_EQ(p.pages[0].items[1].lines, QStringList{QString::fromUtf8("Gras și simplu")});
}
