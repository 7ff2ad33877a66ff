// The designer on a copy of a template file, driven by mouse and keys: what is refused
// stays out of the file and of the program's report, edits undo step by step, and a save
// rewrites only the objects that were edited.
#include "report_fixtures.h"

#include "platform/reports/design_canvas.h"
#include "platform/reports/report_designer.h"
#include "platform/reports/report_preview.h"
#include "platform/testing/test_dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace reports;
using namespace reports::testing;

namespace {

// Positions off the grid and a font this machine lacks: what the panel's controls would
// round or replace if they wrote back more than the user changed.
const char* kBand = R"(
  <band kind='title' name='Antet' height='30'>
    <text name='A' left='2.35' top='1.5' width='30' height='6' font='Nimbus Fantasy' font-size='9.25'>Alfa</text>
    <text name='B' left='40.35' top='1.5' width='30' height='6' font='Nimbus Fantasy' font-size='9.25'>Beta</text>
    <text name='C' left='80.35' top='1.5' width='30' height='6' font='Nimbus Fantasy' font-size='9.25'>Gama</text>
    <text name='D' left='120.35' top='1.5' width='30' height='6' font='Nimbus Fantasy' font-size='9.25'>Delta</text>
  </band>
  <band kind='masterData' name='Linii' height='6' dataset='ds'>
    <text name='E' left='0.5' width='30' height='6'>[ds."Nume"]</text>
  </band>)";

QByteArray Bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList Names(const ReportTemplate& t)
{
    QStringList out;
    for (const Band& b : t.bands)
        for (const ReportObject& o : b.objects)
            out << o.name;
    return out;
}

// A template file of the designer's own format in a temporary folder, the program's
// report loaded from it, and a designer shown on that report.
struct Bench {
    QTemporaryDir dir;
    QString path = dir.path() + "/Rapoarte/sablon.prt";
    Report report;
    std::unique_ptr<ReportDesigner> designer;

    Bench()
    {
        QDir().mkpath(dir.path() + "/Rapoarte");
        SaveTemplateFile(Xml(kBand, "<page width='210' height='297'/>"), path);
        report.load(path);
        open();
    }
    void open()
    {
        designer = std::make_unique<ReportDesigner>(report);
        designer->show();
        designer->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(designer.get()));
    }
    DesignCanvas* canvas() { return static_cast<DesignCanvas*>(designer->findChild<QWidget*>("designCanvas")); }
    QPoint centre(int band, int object) { return canvas()->objectRect(band, object).center(); }
    void click(int band, int object, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::mouseClick(canvas(), Qt::LeftButton, mods, centre(band, object));
    }
    void key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(canvas(), Qt::Key(key), mods); }
    void keys(QKeySequence::StandardKey k) { QTest::keySequence(canvas(), QKeySequence(k)); }
    void drag(int band, int object, QPoint by)
    {
        const QPoint from = centre(band, object);
        QTest::mousePress(canvas(), Qt::LeftButton, Qt::NoModifier, from);
        QMouseEvent move(QEvent::MouseMove, QPointF(from + by), canvas()->mapToGlobal(QPointF(from + by)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas(), &move);
        QTest::mouseRelease(canvas(), Qt::LeftButton, Qt::NoModifier, from + by);
    }
    const ReportObject& object(const QString& name) { return *designer->layout().findObject(name); }
};

} // namespace

// "Nu" drops the copy: neither the file nor the program's report keeps a deleted object,
// and a later designer saves the template as it was. Cancel (or Escape) keeps the designer
// open with the work in it.
TEST(ReportDesignerEditTest, RefusedEditsNeverReachTheFileOrTheReport)
{
    sys::TestDialogs dialogs;
    Bench bench;
    const QByteArray original = Bytes(bench.path);
    bench.click(0, 0);
    bench.key(Qt::Key_Delete);
    ASSERT_EQ(Names(bench.designer->layout()), QStringList({"B", "C", "D", "E"}));
    EXPECT_EQ(Names(bench.report.layout()), QStringList({"A", "B", "C", "D", "E"})) << "the program's report is untouched while editing";

    dialogs.answer(sys::Answer::No);
    bench.designer->close();
    EXPECT_FALSE(bench.designer->isVisible());
    EXPECT_EQ(Bytes(bench.path), original);
    EXPECT_EQ(Names(bench.report.layout()), QStringList({"A", "B", "C", "D", "E"}));

    bench.open();
    bench.keys(QKeySequence::Save);
    EXPECT_EQ(Bytes(bench.path), original) << "one Ctrl+S must not bring the refused deletion back";

    bench.click(0, 1);
    bench.key(Qt::Key_Delete);
    for (auto close : {+[](ReportDesigner& d) { d.close(); }, +[](ReportDesigner& d) { QTest::keyClick(&d, Qt::Key_Escape); }}) {
        dialogs.answer(sys::Answer::Cancel);
        close(*bench.designer);
        EXPECT_TRUE(bench.designer->isVisible());
        EXPECT_EQ(Names(bench.designer->layout()), QStringList({"A", "C", "D", "E"}));
        EXPECT_EQ(Bytes(bench.path), original);
    }
    dialogs.answer(sys::Answer::Yes);
    bench.designer->close();
    EXPECT_FALSE(bench.designer->isVisible());
    EXPECT_EQ(Names(LoadTemplateFile(bench.path)), QStringList({"A", "C", "D", "E"}));
    EXPECT_EQ(Names(bench.report.layout()), QStringList({"A", "C", "D", "E"})) << "the program prints what was saved";
    EXPECT_EQ(dialogs.count(sys::ScriptedDialogs::Call::YesNoCancel), 4);
}

// Moves, a deletion and typed text undo one step at a time and redo again; back at the
// saved state the design counts as unchanged.
TEST(ReportDesignerEditTest, EditsUndoAndRedoStepByStep)
{
    sys::TestDialogs dialogs;
    Bench bench;
    bench.click(0, 1);
    bench.key(Qt::Key_Right);
    bench.key(Qt::Key_Right);
    bench.key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_DOUBLE_EQ(bench.object("B").left, 42.35);
    EXPECT_DOUBLE_EQ(bench.object("B").height, 7);
    QTest::keyClicks(bench.designer->findChild<QPlainTextEdit*>("objText"), "xyz");
    EXPECT_EQ(bench.object("B").text, "xyzBeta");
    bench.click(0, 2);
    bench.key(Qt::Key_Delete);
    ASSERT_EQ(Names(bench.designer->layout()), QStringList({"A", "B", "D", "E"}));

    struct Step {
        QStringList names;
        QString textOfB;
        double leftOfB, heightOfB;
    };
    const Step steps[] = {
        {{"A", "B", "C", "D", "E"}, "xyzBeta", 42.35, 7}, // the deletion undone
        {{"A", "B", "C", "D", "E"}, "Beta", 42.35, 7},    // the typing, as one step
        {{"A", "B", "C", "D", "E"}, "Beta", 42.35, 6},
        {{"A", "B", "C", "D", "E"}, "Beta", 41.35, 6},
        {{"A", "B", "C", "D", "E"}, "Beta", 40.35, 6},
    };
    for (const Step& s : steps) {
        bench.keys(QKeySequence::Undo);
        EXPECT_EQ(Names(bench.designer->layout()), s.names);
        EXPECT_EQ(bench.object("B").text, s.textOfB);
        EXPECT_DOUBLE_EQ(bench.object("B").left, s.leftOfB);
        EXPECT_DOUBLE_EQ(bench.object("B").height, s.heightOfB);
    }
    EXPECT_FALSE(bench.designer->isModified());
    EXPECT_FALSE(bench.designer->findChild<QAction*>("actUndo")->isEnabled());

    for (int i = 0; i < 5; ++i)
        bench.keys(QKeySequence::Redo);
    EXPECT_EQ(Names(bench.designer->layout()), QStringList({"A", "B", "D", "E"}));
    EXPECT_EQ(bench.object("B").text, "xyzBeta");
    EXPECT_DOUBLE_EQ(bench.object("B").left, 42.35);
    EXPECT_TRUE(bench.designer->isModified());
}

// Ctrl+click gathers objects; a drag of one moves them all by the same whole grid steps,
// one undo puts them all back, and a plain click picks one object again.
TEST(ReportDesignerEditTest, SeveralSelectedObjectsMoveTogether)
{
    sys::TestDialogs dialogs;
    Bench bench;
    bench.click(0, 0);
    bench.click(0, 2, Qt::ControlModifier);
    EXPECT_TRUE(bench.designer->isSelected(0, 0));
    EXPECT_TRUE(bench.designer->isSelected(0, 2));
    EXPECT_FALSE(bench.designer->isSelected(0, 1));
    bench.drag(0, 2, QPoint(int(10 * DesignCanvas::kPxPerMm), int(3 * DesignCanvas::kPxPerMm)));
    EXPECT_DOUBLE_EQ(bench.object("A").left, 12.35);
    EXPECT_DOUBLE_EQ(bench.object("A").top, 4.5);
    EXPECT_DOUBLE_EQ(bench.object("C").left, 90.35);
    EXPECT_DOUBLE_EQ(bench.object("B").left, 40.35);
    bench.key(Qt::Key_Left);
    EXPECT_DOUBLE_EQ(bench.object("A").left, 11.35);
    EXPECT_DOUBLE_EQ(bench.object("C").left, 89.35);

    bench.keys(QKeySequence::Undo);
    bench.keys(QKeySequence::Undo);
    EXPECT_DOUBLE_EQ(bench.object("A").left, 2.35);
    EXPECT_DOUBLE_EQ(bench.object("C").left, 80.35);
    EXPECT_DOUBLE_EQ(bench.object("C").top, 1.5);

    bench.click(0, 0);
    bench.click(0, 2, Qt::ControlModifier);
    bench.click(0, 2);
    EXPECT_FALSE(bench.designer->isSelected(0, 0));
    EXPECT_TRUE(bench.designer->isSelected(0, 2));
    bench.key(Qt::Key_Delete);
    EXPECT_EQ(Names(bench.designer->layout()), QStringList({"A", "B", "D", "E"}));
}

// Three edits change three lines of the file; an object only clicked (with the hand
// shaking a pixel) and every attribute the user did not touch stay as they were written.
TEST(ReportDesignerEditTest, SavingRewritesOnlyWhatWasEdited)
{
    sys::TestDialogs dialogs;
    Bench bench;
    const QStringList before = QString::fromUtf8(Bytes(bench.path)).split('\n');

    bench.click(0, 0);
    QTest::keyClicks(bench.designer->findChild<QPlainTextEdit*>("objText"), "x");
    bench.click(0, 1);
    bench.key(Qt::Key_Right);
    bench.click(0, 2);
    QTest::mouseClick(bench.designer->findChild<QCheckBox*>("bold"), Qt::LeftButton);
    bench.drag(0, 3, QPoint(1, 1));
    bench.keys(QKeySequence::Save);
    ASSERT_FALSE(bench.designer->isModified());

    const QStringList after = QString::fromUtf8(Bytes(bench.path)).split('\n');
    ASSERT_EQ(after.size(), before.size());
    QStringList expected = before;
    for (QString& line : expected) {
        if (line.contains("name=\"A\""))
            line.replace(">Alfa<", ">xAlfa<");
        else if (line.contains("name=\"B\""))
            line.replace("left=\"40.35\"", "left=\"41.35\"");
        else if (line.contains("name=\"C\""))
            line.replace("font-size=\"9.25\"", "font-size=\"9.25\" bold=\"true\"");
    }
    for (int i = 0; i < int(after.size()); ++i)
        EXPECT_EQ(after[i].toStdString(), expected[i].toStdString()) << "line " << i + 1;
}

// A template that cannot be written says so in Romanian and stays unsaved.
TEST(ReportDesignerEditTest, AFailedSaveSaysSoAndKeepsTheWork)
{
    sys::TestDialogs dialogs;
    Bench bench;
    bench.click(0, 0);
    bench.key(Qt::Key_Delete);
    const QString target = bench.dir.path() + "/lipsa/sablon.prt";
    EXPECT_FALSE(bench.designer->saveTo(target));
    EXPECT_EQ(dialogs.texts(), QStringList({"Sablonul nu a putut fi salvat in " + QDir::toNativeSeparators(target)
                                            + ".\nVerificati daca folderul exista si daca aveti drept de scriere in el."}));
    EXPECT_TRUE(bench.designer->isModified());
    EXPECT_EQ(Names(bench.report.layout()), QStringList({"A", "B", "C", "D", "E"}));
}

// Another template opened in a designer started on the program's own layout previews with
// the data the program binds for that template, lists only the datasets it can bind, and
// leaves the program's report printing its own layout.
TEST(ReportDesignerEditTest, AnOpenedTemplatePreviewsWithTheDataItsProgramBinds)
{
    sys::TestDialogs dialogs;
    QTemporaryDir dir;
    const QString invoice = dir.path() + "/factura.prt";
    SaveTemplateFile(Xml(R"(<band kind='masterData' name='F' height='6' dataset='frxDBDataset1'>
                              <text name='Nr' width='150' height='6'>Factura [frxDBDataset1."Numar"] [adoSetari."Firma"]</text></band>)"),
                     invoice);
    auto invoices = Rows({"Numar", "Client"}, {{"F-7", "Alfa SRL"}});
    auto firm = Rows({"Firma"}, {{"Belmisk SRL"}});
    auto staff = Rows({"Nume"}, {{"Ionescu"}});
    Report envelope; // bound as its window binds it: the staff only
    envelope.setLayout(Xml("<band kind='masterData' name='P' height='6' dataset='ang'><text name='N' width='40' height='6'>[ang.\"Nume\"]</text></band>"));
    envelope.bindSource("ang", staff);
    ReportDesigner designer(envelope);
    designer.setDataBinder([&](Report& r) {
        r.bindSource("frxDBDataset1", invoices);
        r.bindSource("frxDBDataset7", Rows({"Cod"}, {}));
        r.bindSource("adoSetari", firm);
    });
    designer.show();
    designer.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&designer));
    ASSERT_TRUE(designer.openFile(invoice));

    // The names the template uses first, then what the program binds; nothing else.
    QStringList fields;
    auto* list = designer.findChild<QComboBox*>("fieldList");
    for (int i = 0; i < list->count(); ++i)
        fields << list->itemText(i);
    EXPECT_EQ(fields, QStringList({"frxDBDataset1.\"Numar\"", "frxDBDataset1.\"Client\"", "adoSetari.\"Firma\"", "frxDBDataset7.\"Cod\""}));

    QString shown;
    QTimer::singleShot(0, [&] {
        if (auto* preview = qobject_cast<ReportPreview*>(QApplication::activeModalWidget())) {
            shown = Texts(preview->pages());
            preview->close();
        }
    });
    QTest::keyClick(designer.findChild<QWidget*>("designCanvas"), Qt::Key_F9);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.lastText().toStdString();
    EXPECT_EQ(shown.toStdString(), "page 1\nNr Factura F-7 Belmisk SRL\n");
    EXPECT_EQ(Texts(Prepared(envelope)), "page 1\nN Ionescu\n") << "the program's report keeps its own layout";
}

// A design without a file (a layout kept in the program) opens and saves from the
// program's template folder.
TEST(ReportDesignerEditTest, FileDialogsStartInTheTemplateFolder)
{
    sys::TestDialogs dialogs;
    QTemporaryDir dir;
    const QString folder = QDir(dir.path() + "/Rapoarte").absolutePath();
    QDir().mkpath(folder);
    Report report;
    report.setLayout(Xml("<band kind='title' name='T' height='10'/>"));
    ReportDesigner designer(report);
    designer.setTemplateFolder(folder);
    designer.show();
    QStringList started;
    for (const char* action : {"actOpen", "actSave"}) {
        QTimer::singleShot(0, [&] {
            auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(files, nullptr);
            started << files->directory().absolutePath();
            QMetaObject::invokeMethod(files, "reject");
        });
        designer.findChild<QAction*>(action)->trigger();
    }
    EXPECT_EQ(started, QStringList({folder, folder}));
}
