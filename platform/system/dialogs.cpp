#include "platform/system/dialogs.h"
#include "platform/system/on_screen_dialogs.h"

namespace sys {

namespace {
DialogService* installed = nullptr;
} // namespace

DialogService& Dialogs()
{
    if (installed)
        return *installed;
    static OnScreenDialogs onScreen;
    return onScreen;
}

void SetDialogs(DialogService* service)
{
    installed = service;
}

} // namespace sys
