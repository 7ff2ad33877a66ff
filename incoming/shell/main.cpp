// Ostrela, the incoming-invoices program: opens the databases and shows the main window.
#include "common/suite_paths.h"
#include "incoming/shell/startup.h"
#include "platform/system/error_guard.h"

int main(int argc, char** argv)
{
    sys::GuardedApplication app(argc, argv);
    incoming::IncomingStartup program(suite::CurrentExeFolder());
    program.show();
    return app.exec();
}
