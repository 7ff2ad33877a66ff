/*
 * Keeps the process-wide dialog service, an installed one or else an on-screen default, and stores
 * the program title as the application's name.
 */
#include "platform/system/dialogs.h"
#include "platform/system/on_screen_dialogs.h"

#include <QCoreApplication>

namespace sys {

namespace {
DialogService* installed = nullptr;
} // namespace

DialogService& Dialogs()
{
    if (installed)
        return *installed;
    // Built on first need only, and used again after SetDialogs(nullptr).
    static OnScreenDialogs onScreen;
    return onScreen;
}

void SetDialogs(DialogService* service)
{
    installed = service;
}

void SetProgramTitle(const QString& title)
{
    QCoreApplication::setApplicationName(title);
}

QString ProgramTitle()
{
    return QCoreApplication::applicationName();
}

} // namespace sys
