/*
 * Checks that sys::RunGuarded turns an exception escaping a handler into one error box and a false
 * result, stays silent for db::Abort, and leaves later clicks working. A fresh sys::TestDialogs
 * per test records the boxes. The last test starts the guarded_app_probe program as its own
 * process on the offscreen platform and reads what it prints.
 */
#include "platform/db/dataset.h"
#include "platform/db/db_error.h"
#include "platform/system/error_guard.h"
#include "platform/testing/test_dialogs.h"

#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <stdexcept>

namespace {

TEST(RunGuarded, ErrorEscapingAHandlerGoesToTheErrorBox)
{
    struct Case {
        const char* name;
        std::function<void()> handler;
        const char* shown; // nullptr: no box
    };
    // Each case pairs a thrown value with the box text expected. A db::DbError shows as its two
    // texts joined by ": ", and a thrown int gets a fixed fallback text.
    const Case cases[] = {
        {"no error", [] {}, nullptr},
        {"runtime error", [] { throw std::runtime_error("Fisier lipsa"); }, "Fisier lipsa"},
        {"database error", [] { throw db::DbError("Salvarea facturii", "disk I/O error"); },
         "Salvarea facturii: disk I/O error"},
        {"UTF-8 text", [] { throw std::runtime_error("Valoare invalidă"); }, "Valoare invalidă"},
        {"not a std::exception", [] { throw 42; }, "Eroare necunoscuta"},
    };
    for (const Case& c : cases) {
        // A new recorder per case, so the count and last text below only see that case's box.
        sys::TestDialogs dialogs;
        const bool ok = sys::RunGuarded(c.handler);
        // RunGuarded returns true exactly when the handler finished without an error.
        EXPECT_EQ(ok, c.shown == nullptr) << c.name;
        if (c.shown) {
            ASSERT_EQ(dialogs.count(sys::ScriptedDialogs::Call::Error), 1) << c.name;
            EXPECT_EQ(dialogs.lastText(), QString::fromUtf8(c.shown)) << c.name;
        } else {
            EXPECT_TRUE(dialogs.records().empty()) << c.name;
        }
    }
}

TEST(RunGuarded, SilentAbortStopsWithoutABox)
{
    sys::TestDialogs dialogs;
    // db::Abort stops the handler: RunGuarded reports false, yet records no dialog.
    EXPECT_FALSE(sys::RunGuarded([] { db::Abort(); }));
    EXPECT_TRUE(dialogs.records().empty());
}

// A failing click leaves the window working: the next click runs the handler again.
TEST(RunGuarded, WindowKeepsWorkingAfterAFailingClick)
{
    sys::TestDialogs dialogs;
    QPushButton button("Salveaza");
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] {
        sys::RunGuarded([&] {
            ++clicks;
            if (clicks == 1)
                throw std::runtime_error("Prima salvare a esuat");
        });
    });
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    // The second click must run even though the first one threw out of the slot.
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
    // Only the first click failed, so exactly one text is recorded.
    EXPECT_EQ(dialogs.texts(), QStringList{"Prima salvare a esuat"});
}

} // namespace

namespace {

// The application object catches what escapes any event: each failing click shows the
// error box and the program goes on to the next one.
TEST(GuardedApplication, ProgramKeepsRunningAfterErrorsEscapingEvents)
{
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    probe.setProcessEnvironment(env);
    // Runs in a separate process so that a GuardedApplication owns event delivery there; the
    // offscreen platform needs no display.
    probe.start(SUITE_BINARY_DIR "/tests/guarded_app_probe", {});
    ASSERT_TRUE(probe.waitForFinished(30000));
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(probe.exitCode(), 0);
    // The probe prints "clicks|texts": two clicks, and one box with the same text for each.
    EXPECT_EQ(QString::fromUtf8(probe.readAllStandardOutput()).trimmed(), "2|Salvarea a esuat,Salvarea a esuat");
}

} // namespace
