#pragma once
// InstallClientRegister plugs the client register into the main window: "&Client Nou"
// and "Adauga client nou", "Sterge clientul curent" and "Filtrare clienti"; the
// register's dialogs reach the window through MainWindowClientHost.
#include "invoicing/clients/client_register_host.h"

#include <memory>

namespace invoicing {

class Tdm;
class TfrmMain;
class TfrmPswd;
class TfrmFilt;

// The host over the program's main window.
class MainWindowClientHost : public ClientRegisterHost {
public:
    explicit MainWindowClientHost(TfrmMain& window) : window_(window) {}
    void setNewClientCancelled(bool cancelled) override;
    bool newClientCancelled() const override;
    QDateTime workingDate() const override;
    void pressNewContract() override;
    void showDocumentPage(int page) override;
    bool advancedFilter() override;

private:
    TfrmMain& window_;
};

// What InstallClientRegister leaves behind: the host and the quick-filter dialog, which
// keeps its last choice and inputs until the program ends.
struct ClientRegister {
    std::unique_ptr<ClientRegisterHost> host;
    TfrmFilt* frmFilt = nullptr; // owned by the main window
};

// Plugs the new-client dialog, the client delete and the quick filter into the main
// window's "Adaugaclient1Click", "Stergeclient1Click" and "BitBtn5Click" (the window's
// actions keep what is returned alive). The data module and the access-code dialog
// outlive the window.
std::shared_ptr<ClientRegister> InstallClientRegister(TfrmMain& window, Tdm& dm, TfrmPswd& accessCode);

} // namespace invoicing
