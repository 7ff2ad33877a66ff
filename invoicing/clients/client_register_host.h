#pragma once
// The client register's dialogs reach the main window through ClientRegisterHost: the
// few things they need of it that the data module's WindowsPort does not carry (the
// window's new-client flag, its working date, its "Contract nou" button, its document
// pages and the grid pack's filter on the client list). Buttons, status panels and the
// client grid's footer are reached through the data module's WindowsPort by name.
#include <QDateTime>

namespace invoicing {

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

} // namespace invoicing
