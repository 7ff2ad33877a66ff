/*
 * Opens documents and starts programs through the desktop, returning a ShellResult whose message
 * names the file with native separators. RecordingShell records each call and returns queued
 * failures in order. Shell() returns the service installed by SetShell, or else a function-local
 * DesktopShell.
 */
#include "platform/system/shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace sys {

ShellResult DesktopShell::openDocument(const QString& path)
{
    const QFileInfo file(path);
    // The existence check comes first, so a missing file gets its own message, distinct from the
    // one for a file the desktop cannot open.
    if (!file.exists())
        return ShellResult::Failure(QStringLiteral("Fisierul %1 nu exista").arg(QDir::toNativeSeparators(path)));
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath())))
        return ShellResult::Failure(QStringLiteral("Nu pot deschide fisierul %1").arg(QDir::toNativeSeparators(path)));
    return ShellResult::Success();
}

ShellResult DesktopShell::startProgram(const QString& path)
{
    const QString shown = QDir::toNativeSeparators(path);
    const QFileInfo file(path);
    // A folder is refused as a program, and so is a file without execute permission.
    if (!file.exists() || file.isDir())
        return ShellResult::Failure(QStringLiteral("Programul %1 nu exista").arg(shown));
    if (!file.isExecutable())
        return ShellResult::Failure(QStringLiteral("Programul %1 nu poate fi pornit: nu este executabil").arg(shown));
    QProcess process;
    process.setProgram(file.absoluteFilePath());
    process.setArguments({});
    process.setWorkingDirectory(QDir::currentPath());
    // The detached program gets no arguments and reads its standard input from the null device.
    process.setStandardInputFile(QProcess::nullDevice());
    if (!process.startDetached())
        return ShellResult::Failure(
            QStringLiteral("Programul %1 nu a putut fi pornit: %2").arg(shown, process.errorString()));
    return ShellResult::Success();
}

ShellResult RecordingShell::answer()
{
    if (failures_.isEmpty())
        return ShellResult::Success();
    // Each queued failure is used once, in queue order, whichever of the two calls comes next;
    // with none left, every call succeeds.
    return ShellResult::Failure(failures_.takeFirst());
}

ShellResult RecordingShell::openDocument(const QString& path)
{
    records_.push_back({Call::OpenDocument, path});
    return answer();
}

ShellResult RecordingShell::startProgram(const QString& path)
{
    records_.push_back({Call::StartProgram, path});
    return answer();
}

QStringList RecordingShell::paths() const
{
    QStringList out;
    for (const Record& r : records_)
        out << r.path;
    return out;
}

namespace {
ShellService* installed = nullptr;
}

ShellService& Shell()
{
    // SetShell does not take ownership, so the installed service must outlive its use;
    // SetShell(nullptr) brings back the desktop shell.
    if (installed)
        return *installed;
    static DesktopShell desktop;
    return desktop;
}

void SetShell(ShellService* shell)
{
    installed = shell;
}

} // namespace sys
