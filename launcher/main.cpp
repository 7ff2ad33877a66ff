// Corvane: asks for the access password, then starts the suite's programs from their
// folders below its own.
#include "common/suite_paths.h"
#include "launcher/launcher_app.h"
#include "launcher/password_window.h"
#include "launcher/program_selector_window.h"
#include "platform/system/error_guard.h"
#include "platform/system/settings_store.h"

int main(int argc, char** argv)
{
    sys::GuardedApplication app(argc, argv);
    launcher::PrepareApplication();

    const auto end = [] { QApplication::quit(); };
    launcher::TrfmPrgDistrib selector(suite::CurrentExeFolder(), end);
    launcher::TfrmParola password(selector, sys::Settings(), end);
    password.show();
    return app.exec();
}
