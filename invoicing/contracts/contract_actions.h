#pragma once
// The handlers of the main window's contract controls: the page "Contracte" (new
// contract, services, details, preview, the document of one client), the client menu's
// mass run and "Decablari". They work on the data module's datasets and reach windows
// only through ContractWindows, so they run headless in tests.
#include "invoicing/contracts/contract_billing.h"

#include <QDateTime>
#include <functional>
#include <optional>

namespace invoicing {

class Tdm;

struct ContractWindows {
    std::function<bool()> showNewContract; // TfrmContractNou; true when it saved a contract
    std::function<void()> showServices;    // TfrmContract
    std::function<void()> showDetails;     // TfrmDetaliiContract
    std::function<void()> previewContract; // the contract's template
    std::function<std::optional<PaidUntilChoice>()> askMonth; // TfrmLuna; nullopt without OK
    std::function<bool()> askAccessCode;
    std::function<void()> pressButton4;          // the hidden "Genereaza factura/proforma ..."
    std::function<void(int page)> showDocumentPage;
    std::function<BilledKind()> selectedKind;    // "Emit automat"
    std::function<void(BilledKind)> selectKind;
    std::function<void()> previewInvoice;        // the invoice navigator's "Previzualizare"
    std::function<void(const QString& title)> showReceiptDialog;
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
};

class ContractActions {
public:
    ContractActions(Tdm& dm, ContractWindows windows);

    void wwNavButton10Click();          // "Contract nou"
    void wwDBNavigator10ButtonClick();  // "Adauga servicii pe contract"
    void wwNavButton22Click();          // "Previzualizare"
    void wwDBNavigator13ButtonClick();  // "Detalii"
    void wwDBNavigator10Button1Click(); // "Emite fact/prof  cu serviciile acestui contract"
    void Button4Click();                // the document of the current client
    void Adaugaproformadincontracttuturoractivilorlazi1Click(); // mass run of proformas
    void Adaugasablonullatotiaclientiiselectati1Click();       // the mass run
    void rececainactivtoticlientiicarenuauplatit1Click();      // "Decablari"

    // The state the handlers share, as the window keeps it.
    QString BillingPeriodText;
    QString FreeMonthSuffix;
    int DiscountPercent = 0;
    bool ConfirmPerClient = false;
    PaidUntilChoice Month; // the month, year and discount of the last TfrmLuna

private:
    void offerReceipt();
    QList<MassRunClient> listedClients() const;

    Tdm& dm_;
    ContractWindows w_;
};

} // namespace invoicing
