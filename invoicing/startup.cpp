#include "invoicing/startup.h"

#include "common/suite_paths.h"
#include "invoicing/access_code_dialog.h"
#include "invoicing/login_window.h"
#include "invoicing/operator_list.h"
#include "platform/db/command.h"
#include "platform/db/startup.h"
#include "platform/system/dialogs.h"

#include <QApplication>
#include <QMainWindow>

namespace invoicing {

InvoicingStartup::InvoicingStartup(const QString& exeFolder)
{
    QApplication::setApplicationDisplayName(QStringLiteral("BELMISK"));

    // 1. The login window: created first, so it is the application's main window.
    form8_ = std::make_unique<TForm8>();
    // 2. The working main window, hidden until a correct password.
    frmMain_ = std::make_unique<QMainWindow>();
    frmMain_->setWindowTitle(QStringLiteral("BELMISK"));
    frmMain_->resize(1000, 700);
    form8_->setMainWindow(frmMain_.get());

    // 3. The data: cnc, cncst and cncRC in that order; the first failure shows one
    //    error box and the rest is skipped.
    QList<db::ConnectionStep> steps;
    db::Connection* connections[] = {&cnc_, &cncst_, &cncRC_};
    const auto targets = suite::ConnectionsOf(suite::Program::Invoicing, exeFolder);
    for (int i = 0; i < targets.size() && i < 3; ++i)
        steps.append({connections[i], targets[i].connectionString});
    db::OpenConnectionsInOrder(steps, [](const QString& text) { sys::Dialogs().error(text); });
    operators_ = std::make_unique<AngajatiTable>(cnc_);
    form8_->setOperators(operators_.get());

    // 4. The dialogs that live for the whole run.
    frmPswd_ = std::make_unique<TfrmPswd>(frmMain_.get());
    frmPswd = frmPswd_.get();
}

InvoicingStartup::~InvoicingStartup()
{
    if (frmPswd == frmPswd_.get())
        frmPswd = nullptr;
    frmPswd_.reset();
}

void InvoicingStartup::showLogin()
{
    form8_->show();
}

QString InvoicingStartup::accessCodeHash()
{
    if (!cnc_.isOpen())
        return {};
    db::Command q(cnc_, QStringLiteral("SELECT CodAcces FROM Setari ORDER BY ID LIMIT 1"),
                  QStringLiteral("Citirea codului de acces"));
    return q.scalar().toString();
}

} // namespace invoicing
