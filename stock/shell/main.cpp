// Kestova, the stock program: opens its database and shows the main window.
#include "common/suite_paths.h"
#include "platform/system/error_guard.h"
#include "stock/shell/startup.h"

int main(int argc, char** argv)
{
    sys::GuardedApplication app(argc, argv);
    stock::StockStartup program(suite::CurrentExeFolder());
    program.show();
    return app.exec();
}
