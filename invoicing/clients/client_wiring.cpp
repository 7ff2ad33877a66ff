/*
 * Implements MainWindowClientHost by forwarding each call to a member, control or named action of
 * TfrmMain. It also wires the register's three entry points into the window's actions, which hold
 * the returned register alive.
 */
#include "invoicing/clients/client_wiring.h"

#include "invoicing/clients/client_delete.h"
#include "invoicing/clients/client_filter_dialog.h"
#include "invoicing/clients/client_new_dialog.h"
#include "invoicing/shell/main_window.h"
#include "platform/system/window_runner.h"
#include "platform/widgets/page_control.h"

#include "platform/widgets/date_time_picker.h"

namespace invoicing {

void MainWindowClientHost::setNewClientCancelled(bool cancelled)
{
    window_.NewClientCancelled = cancelled;
}

bool MainWindowClientHost::newClientCancelled() const
{
    return window_.NewClientCancelled;
}

QDateTime MainWindowClientHost::workingDate() const
{
    // Takes the toolbar calendar's full date and time, not only the date.
    return window_.calendar->dateTime();
}

void MainWindowClientHost::pressNewContract()
{
    // Until contracts are part of the program the window says the function is not available.
    window_.runAction(QStringLiteral("Button1Click"));
}

void MainWindowClientHost::showDocumentPage(int page)
{
    window_.AdvPageControl1->setActivePageIndex(page);
}

bool MainWindowClientHost::advancedFilter()
{
    // Filtrare1Click returns nothing, so this reports true after every call.
    window_.Filtrare1Click();
    return true;
}

std::shared_ptr<ClientRegister> InstallClientRegister(TfrmMain& window, Tdm& dm, TfrmPswd& accessCode)
{
    auto reg = std::make_shared<ClientRegister>();
    reg->host = std::make_unique<MainWindowClientHost>(window);
    // Parented to the window, so Qt deletes the dialog with it; the register keeps only the
    // pointer. The host it is given lives in the register, which the actions below keep alive.
    reg->frmFilt = new TfrmFilt(dm, *reg->host, &window);

    // The window's actions keep the register alive as long as the window has them.
    window.setAction(QStringLiteral("Adaugaclient1Click"),
                     [reg, &dm, &window] { Adaugaclient1Click(dm, *reg->host, &window); });
    // Captures the data module and the access-code dialog by reference, so both must outlive the
    // window; this action does not hold the register.
    window.setAction(QStringLiteral("Stergeclient1Click"), [&dm, &accessCode] { Stergeclient1Click(dm, accessCode); });
    // Capturing `reg` keeps both frmFilt's pointer and the host it uses alive for as long as the
    // action exists.
    window.setAction(QStringLiteral("BitBtn5Click"), [reg] { sys::Windows().showModal(*reg->frmFilt); });
    return reg;
}

} // namespace invoicing
