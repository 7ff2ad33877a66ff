#include "launcher/launch_targets.h"
#include "launcher/launcher_app.h"
#include "launcher/password_window.h"
#include "launcher/program_selector_window.h"
#include "platform/system/dialogs.h"
#include "platform/system/settings_store.h"
#include "platform/system/shell.h"
#include "platform/testing/desktop_title.h"
#include "platform/testing/test_dialogs.h"
#include "platform/testing/test_suite_fixture.h"
#include "platform/testing/test_windows.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTest>

using launcher::TfrmParola;
using launcher::TrfmPrgDistrib;

namespace {

// The pointer moving over a widget, as the window system reports it (the offscreen
// platform has no pointer of its own).
void PointAt(QWidget* widget)
{
    const QPointF at(widget->width() - 2, 2);
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// The launcher as main() builds it, in a temporary suite folder with its own settings;
// dialogs and window showing are scripted.
class LauncherTest : public ::testing::Test {
protected:
    sys::TestSuiteFolder suite;
    sys::TestDialogs dialogs;
    sys::TestWindows windows;
    int ends = 0;
    TrfmPrgDistrib selector{suite.root(), [this] { ++ends; }};
    std::unique_ptr<TfrmParola> password;

    void SetUp() override { start(); }

    void start()
    {
        password = std::make_unique<TfrmParola>(selector, sys::Settings(), [this] { ++ends; });
        password->show();
        sys::Activate(password.get());
    }
    // Types the password and presses Enter, as the user does.
    void enter(const QString& typed)
    {
        QTest::keyClicks(password->MaskEdit1, typed);
        QTest::keyClick(password->MaskEdit1, Qt::Key_Return);
    }
    void writeScript(const QString& relative, const QByteArray& body)
    {
        const QString path = suite.path(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n" + body);
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
};

// First start stores the default; wrong passwords are refused with unlimited retries,
// each emptying the edit; the right one shows the selector and hides the password window.
TEST_F(LauncherTest, WrongPasswordsAreRetriedUntilTheRightOneOpensTheSelector)
{
    EXPECT_EQ(password->windowTitle(), "Corvane");
    EXPECT_EQ(password->MaskEdit1->echoMode(), QLineEdit::Password);
    EXPECT_EQ(password->MaskEdit1->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr,
                                                      password->MaskEdit1),
              '*');
    EXPECT_TRUE(sys::Settings().readString("\\Software\\Belmisk", "PWD").has_value());

    for (const QString& wrong : {QString("1234"), QString(""), QString("5086 "), QString("508")}) {
        enter(wrong);
        EXPECT_EQ(dialogs.lastText(), "Parola incorecta") << wrong.toStdString();
        EXPECT_TRUE(password->MaskEdit1->text().isEmpty());
        EXPECT_TRUE(password->isVisible());
    }
    EXPECT_EQ(dialogs.texts().size(), 4);
    EXPECT_TRUE(windows.shownTitles().empty());

    enter("5086");
    EXPECT_EQ(dialogs.texts().size(), 4);
    EXPECT_EQ(windows.shownTitles(), std::vector<QString>{"Program Selector"});
    EXPECT_TRUE(selector.isVisible());
    EXPECT_FALSE(password->isVisible());
    EXPECT_EQ(ends, 0);
}

// With the application prepared as the launcher prepares it, the desktop shows each window's
// caption as it is; message boxes without a caption carry "Corvane".
TEST_F(LauncherTest, WindowTitlesReadExactlyAsTheirCaptions)
{
    launcher::PrepareApplication();
    EXPECT_EQ(sys::DesktopTitle(*password).toStdString(), "Corvane");
    enter("5086");
    ASSERT_TRUE(selector.isVisible());
    EXPECT_EQ(sys::DesktopTitle(selector).toStdString(), "Program Selector");
    EXPECT_EQ(sys::ProgramTitle(), "Corvane");
}

// A password stored earlier is the only one accepted on the next start.
TEST_F(LauncherTest, StoredPasswordReplacesTheDefault)
{
    sys::Settings().writeString("\\Software\\Belmisk", "PWD", launcher::HashPassword("Alt 7"));
    password->close();
    start();
    enter("5086");
    EXPECT_EQ(dialogs.lastText(), "Parola incorecta");
    enter("Alt 7");
    EXPECT_TRUE(selector.isVisible());
}

TEST_F(LauncherTest, ActivationPutsTheFocusInThePasswordEdit)
{
    password->a->setFocus();
    sys::Activate(password.get());
    EXPECT_EQ(password->focusWidget(), password->MaskEdit1);
}

// Each button starts its program below the launcher's folder; the hint shows as tooltip and,
// when pointed at, in the status bar.
TEST_F(LauncherTest, EachButtonStartsItsProgramBelowTheLauncherFolder)
{
    sys::RecordingShell shell;
    sys::SetShell(&shell);
    struct Case {
        QPushButton* button;
        const char* path;
    } cases[] = {
        {selector.BitBtn5, "Belmisk/facturi"}, {selector.BitBtn3, "Kestova/Kestova"},
        {selector.BitBtn2, "Ostrela/facturi"}, {selector.BitBtn1, "Dum_Trel/dumtrel"},
        {selector.BitBtn6, "Parvolin/pvx"},
    };
    selector.show();
    for (const Case& c : cases) {
        QTest::mouseClick(c.button, Qt::LeftButton);
        ASSERT_FALSE(shell.records().empty());
        EXPECT_EQ(shell.records().back().path, suite.root() + c.path);
        EXPECT_EQ(shell.records().back().call, sys::RecordingShell::Call::StartProgram);
        EXPECT_EQ(c.button->toolTip(), launcher::LaunchTargetOf(c.button->objectName()).hint);
    }
    QTest::mouseClick(selector.BitBtn1, Qt::LeftButton); // pressing again starts another one
    EXPECT_EQ(shell.records().size(), 6u);
    EXPECT_TRUE(dialogs.records().empty());
    sys::SetShell(nullptr);

    PointAt(selector.BitBtn3);
    EXPECT_EQ(selector.StatusBar1->currentMessage(), "Lanseaza programul de gestiune pentru stocuri");
    PointAt(selector.BitBtn4);
    EXPECT_EQ(selector.StatusBar1->currentMessage(), "Iesire");
    EXPECT_TRUE(selector.BitBtn4->toolTip().isEmpty());
    PointAt(selector.centralWidget());
    EXPECT_EQ(selector.StatusBar1->currentMessage(), "");
}

// Without the mouse: Tab walks the program buttons in their order, and Enter (or the
// keypad's Enter) on the focused one starts its program.
TEST_F(LauncherTest, EnterOnTheFocusedButtonStartsItsProgram)
{
    sys::RecordingShell shell;
    sys::SetShell(&shell);
    password->hide();
    selector.show();
    selector.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&selector));
    selector.BitBtn5->setFocus(Qt::TabFocusReason);
    const struct {
        QPushButton* button;
        const char* path;
        Qt::Key key;
    } cases[] = {
        {selector.BitBtn5, "Belmisk/facturi", Qt::Key_Return}, {selector.BitBtn3, "Kestova/Kestova", Qt::Key_Enter},
        {selector.BitBtn2, "Ostrela/facturi", Qt::Key_Return}, {selector.BitBtn1, "Dum_Trel/dumtrel", Qt::Key_Return},
        {selector.BitBtn6, "Parvolin/pvx", Qt::Key_Return},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        ASSERT_EQ(QApplication::focusWidget(), c.button);
        const size_t before = shell.records().size();
        QTest::keyClick(QApplication::focusWidget(), c.key);
        ASSERT_EQ(shell.records().size(), before + 1);
        EXPECT_EQ(shell.records().back().path, suite.root() + c.path);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    sys::SetShell(nullptr);
    // "Iesire" comes last and ends the launcher the same way.
    ASSERT_EQ(QApplication::focusWidget(), selector.BitBtn4);
    QTest::keyClick(selector.BitBtn4, Qt::Key_Return);
    EXPECT_EQ(ends, 1);
}

TEST(LaunchTargets, HintStatusTextIsWhatFollowsTheFirstBar)
{
    EXPECT_EQ(launcher::HintStatusText("Scurt|Lung|mai lung"), "Lung|mai lung");
    EXPECT_EQ(launcher::HintStatusText("Fara bara"), "Fara bara");
    EXPECT_EQ(launcher::HintStatusText("|"), "");
}

// A program that is missing or cannot start is reported by name, and the launcher stays.
TEST_F(LauncherTest, MissingOrUnstartableProgramIsReportedByName)
{
    writeScript("Kestova/Kestova", "exit 0\n");
    QFile::setPermissions(suite.path("Kestova/Kestova"), QFile::ReadOwner | QFile::WriteOwner);
    selector.show();
    QTest::mouseClick(selector.BitBtn2, Qt::LeftButton); // Ostrela/facturi is not there
    QTest::mouseClick(selector.BitBtn6, Qt::LeftButton); // nor Parvolin/pvx
    QTest::mouseClick(selector.BitBtn3, Qt::LeftButton); // not executable
    ASSERT_EQ(dialogs.texts().size(), 3);
    EXPECT_TRUE(dialogs.texts()[0].contains(suite.root() + "Ostrela/facturi")) << dialogs.texts()[0].toStdString();
    EXPECT_TRUE(dialogs.texts()[1].contains(suite.root() + "Parvolin/pvx"));
    EXPECT_TRUE(dialogs.texts()[2].contains(suite.root() + "Kestova/Kestova"));
    EXPECT_TRUE(selector.isVisible());
    EXPECT_EQ(ends, 0);
}

// A started program keeps the launcher's current folder and gets no arguments.
TEST_F(LauncherTest, StartedProgramKeepsTheLauncherCurrentFolder)
{
    const QString out = suite.path("started.txt");
    for (const char* program : {"Dum_Trel/dumtrel", "Parvolin/pvx"})
        writeScript(program, QString("echo \"$(pwd) $#\" >> '%1'\n").arg(out).toUtf8());
    QDir(suite.root()).mkpath("elsewhere");
    const QString saved = QDir::currentPath();
    QDir::setCurrent(suite.path("elsewhere"));
    selector.show();
    QTest::mouseClick(selector.BitBtn1, Qt::LeftButton);
    QTest::mouseClick(selector.BitBtn6, Qt::LeftButton);
    QDir::setCurrent(saved);
    EXPECT_TRUE(dialogs.records().empty()) << dialogs.lastText().toStdString();

    auto lines = [&] {
        QFile f(out);
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return lines().size() == 2; }, 5000));
    const QString expected = QDir(suite.path("elsewhere")).canonicalPath() + " 0";
    EXPECT_EQ(lines(), (QStringList{expected, expected}));
}

// Either "Iesire" and closing either window end the launcher.
TEST_F(LauncherTest, IesireAndClosingEndTheLauncher)
{
    struct Case {
        const char* name;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"password window Iesire", [this] { QTest::mouseClick(password->BitBtn1, Qt::LeftButton); }},
        {"password window closed", [this] { password->close(); }},
        {"selector Iesire", [this] { QTest::mouseClick(selector.BitBtn4, Qt::LeftButton); }},
        {"selector closed", [this] { selector.close(); }},
    };
    for (const Case& c : cases) {
        password->show();
        selector.show();
        ends = 0;
        c.act();
        EXPECT_EQ(ends, 1) << c.name;
    }
}

} // namespace
