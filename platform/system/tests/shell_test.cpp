#include "platform/system/shell.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Writes a sh script readable and writable by the owner only, adding the execute bit when asked.
// An ASSERT here returns only from this helper.
void WriteScript(const QString& path, const QByteArray& body, bool executable = true)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n" + body);
    f.close();
    QFile::Permissions p = QFile::ReadOwner | QFile::WriteOwner;
    if (executable)
        p |= QFile::ExeOwner;
    f.setPermissions(p);
}

// Restores the process's current folder after a test changed it.
struct CurrentFolder {
    QString saved = QDir::currentPath();
    // Restoring in the destructor also runs when an ASSERT leaves the test early.
    ~CurrentFolder() { QDir::setCurrent(saved); }
};

// The started program runs in the caller's current folder, with no arguments, and the
// caller does not wait for it.
TEST(DesktopShell, StartedProgramInheritsTheCurrentFolderAndGetsNoArguments)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("prog");
    QDir(dir.path()).mkpath("work");
    const QString out = dir.filePath("out.txt");
    // The script writes to a .tmp file and then renames it, so out.txt appears complete at once.
    // The wait below therefore never reads a half-written file; $# prints the argument count.
    WriteScript(dir.filePath("prog/run"), QString("pwd > '%1.tmp'; echo \"$#\" >> '%1.tmp'; mv '%1.tmp' '%1'\n")
                                              .arg(out)
                                              .toUtf8());
    CurrentFolder keep;
    // The current folder differs from the program's own folder, so the test can tell which one the
    // program inherits.
    QDir::setCurrent(dir.filePath("work"));

    const sys::ShellResult result = sys::DesktopShell().startProgram(dir.filePath("prog/run"));
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    // startProgram returns without waiting, so poll for the output for up to 5 s.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(out); }, 5000));
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    // Canonical paths make the comparison hold when the temporary folder is reached through a
    // symlink.
    EXPECT_EQ(QDir(lines[0]).canonicalPath(), QDir(dir.filePath("work")).canonicalPath());
    EXPECT_EQ(lines[1], "0");
}

// Every failure comes back with a message naming the file.
TEST(DesktopShell, FailuresNameTheFile)
{
    QTemporaryDir dir;
    WriteScript(dir.filePath("plain"), "exit 0\n", false);
    QDir(dir.path()).mkpath("folder");
    struct Case {
        const char* name;
        bool start;
        QString path;
    } cases[] = {
        {"missing program", true, dir.filePath("missing")},
        {"not executable", true, dir.filePath("plain")},
        {"a folder", true, dir.filePath("folder")},
        {"missing document", false, dir.filePath("missing.slk")},
    };
    for (const Case& c : cases) {
        sys::DesktopShell shell;
        // start chooses between startProgram and openDocument for the same kind of check.
        const sys::ShellResult r = c.start ? shell.startProgram(c.path) : shell.openDocument(c.path);
        EXPECT_FALSE(r.ok) << c.name;
        // The message must contain the path with native separators.
        EXPECT_TRUE(r.message.contains(QDir::toNativeSeparators(c.path))) << c.name << ": " << r.message.toStdString();
    }
}

TEST(RecordingShell, RecordsCallsAndAnswersWithQueuedFailures)
{
    sys::RecordingShell shell;
    sys::SetShell(&shell);
    // One queued failure: the first call gets it, and the next call succeeds.
    shell.failNext("Nu pot deschide fisierul a.slk");
    const sys::ShellResult first = sys::Shell().openDocument("a.slk");
    const sys::ShellResult second = sys::Shell().startProgram("Kestova/Kestova");
    // Restores the default shell before the checks; the last line checks that the default is a
    // DesktopShell.
    sys::SetShell(nullptr);
    EXPECT_FALSE(first.ok);
    EXPECT_EQ(first.message, "Nu pot deschide fisierul a.slk");
    EXPECT_TRUE(second.ok);
    EXPECT_EQ(shell.paths(), (QStringList{"a.slk", "Kestova/Kestova"}));
    EXPECT_EQ(shell.records()[1].call, sys::RecordingShell::Call::StartProgram);
    EXPECT_NE(dynamic_cast<sys::DesktopShell*>(&sys::Shell()), nullptr);
}

} // namespace
