#include "launcher/launcher_app.h"

#include "platform/system/dialogs.h"

#include <QApplication>

namespace launcher {

void PrepareApplication()
{
    sys::SetProgramTitle(QStringLiteral("Corvane"));
    QApplication::setQuitOnLastWindowClosed(false); // the windows end the launcher themselves
}

} // namespace launcher
