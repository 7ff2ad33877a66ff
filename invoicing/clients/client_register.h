#pragma once
// The client register's dialogs reach the main window through ClientRegisterHost: the
// few things they need of it that the data module's WindowsPort does not carry (the
// window's new-client flag, its working date, its "Contract nou" button, its document
// pages and the grid pack's filter on the client list). Buttons, status panels and the
// client grid's footer are reached through the data module's WindowsPort by name.
//
// InstallClientRegister plugs the register into the main window: "&Client Nou" and
// "Adauga client nou", "Sterge clientul curent" and "Filtrare clienti".
#include <QDateTime>
#include <memory>

namespace invoicing {

class Tdm;
class TfrmMain;
class TfrmPswd;
class TfrmFilt;

class ClientRegisterHost {
public:
    virtual ~ClientRegisterHost() = default;

    // `NewClientCancelled`: set by the new-client dialog when its last save attempt
    // failed or found no name; reset before the dialog opens.
    virtual void setNewClientCancelled(bool cancelled) = 0;
    virtual bool newClientCancelled() const = 0;
    // The working date of the toolbar (date and time).
    virtual QDateTime workingDate() const = 0;
    // Presses the toolbar's "Contract nou" (the new contract for the current client).
    virtual void pressNewContract() = 0;
    // Selects a page of the document pages (2 is "Contracte").
    virtual void showDocumentPage(int page) = 0;
    // The grid pack's filter dialog on the client list; true when a filter was applied.
    virtual bool advancedFilter() = 0;
};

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
