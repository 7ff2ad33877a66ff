// dumtrel, the cash book: one cash sheet per day, its operations and the balance carried
// from day to day.
#include "cashbook/shell/startup.h"
#include "common/suite_paths.h"
#include "platform/system/error_guard.h"

int main(int argc, char** argv)
{
    sys::GuardedApplication app(argc, argv);
    cashbook::CashBookStartup program(suite::CurrentExeFolder());
    program.show();
    return app.exec();
}
