// Belmisk, the invoicing program: shows the operator login, then the main window.
#include "common/suite_paths.h"
#include "invoicing/shell/startup.h"
#include "platform/system/error_guard.h"

int main(int argc, char** argv)
{
    sys::GuardedApplication app(argc, argv);
    invoicing::InvoicingStartup program(suite::CurrentExeFolder());
    program.showLogin();
    return app.exec();
}
