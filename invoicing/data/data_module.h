#pragma once
// The invoicing program's data module: its three connections, its commands and every
// dataset, with the events that carry the business rules every window gets for free
// (which details follow which master, what a new invoice is filled with, what goes
// with a deleted document, when totals are recomputed, the next guarantee number).
//
// The program makes one instance at start (`dm`) and keeps it until exit. Windows are
// reached only through the WindowsPort, message boxes through sys::Dialogs().
#include "common/format.h"
#include "platform/db/command.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "invoicing/data/windows_port.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

namespace invoicing {

// What the new-invoice dialog hands to the invoice it creates.
struct NewInvoiceDefaults {
    QDate data;              // the dialog's invoice date
    QString curs;            // exchange-rate note, as typed ("-", "1 euro= ...")
    QString invoiceTypeText; // the VAT regime as shown ("24", "Taxare inversa de TVA", ...)
    int tipFact = 0;         // its code (0, 3, 4, 10, 20)
    QString termenPlata;     // payment term, as typed
    QString payment;         // "-", "OP", "Chitanta FISCALA", "Chitanta CARD", "Bon FISCAL"
    QString moneda;          // "RON", "EURO", "$"
};

// Asked before a negative quantity is saved on an invoice that is not a storno.
inline const QString kNegativeQuantityQuestion = QStringLiteral(
    "Cantitatea este negativa: la validarea facturii marfa se va intoarce in stoc (retur), "
    "desi factura nu este storno. Salvati cantitatea negativa?");

// A period of whole days for the "between :p1 and :p2" statements: from the first
// day's midnight to the last second of the last day.
QDateTime PeriodStart(const QDate& day);
QDateTime PeriodEnd(const QDate& day);

// The operator a document names: "Nume Prenume", then "; Seria BI/CI: " and the card's
// series and number only when the operator has a card to print. `angajati`: the
// operators, on the one logged in.
QString OperatorText(const db::DataSet& angajati);

class Tdm {
public:
    Tdm();
    ~Tdm();
    Tdm(const Tdm&) = delete;
    Tdm& operator=(const Tdm&) = delete;

    // Builds the connection strings from the folder of the running executable, opens
    // cnc, cncst and cncRC in that order, then the datasets. The first failure shows
    // one error box and skips the rest. Returns true when everything opened.
    // ClientList::Later holds the client list back for OpenHeldClientList(): the
    // program's start shows the login window first, and reading and sorting a busy
    // firm's clients would keep it from showing.
    enum class ClientList { Open, Later };
    bool DataModuleCreate(const QString& exeFolder, ClientList clients = ClientList::Open);
    // Opens the client list DataModuleCreate held back (nothing when none was); an
    // error is shown the way DataModuleCreate shows it.
    void OpenHeldClientList();

    void setWindows(WindowsPort* windows); // nullptr: no window exists
    WindowsPort& windows() const { return *windows_; }

    // Inserts a new invoice for the current client with the dialog's values (the only
    // way an invoice is begun; an insert without them is refused with a message).
    void InsertInvoice(const NewInvoiceDefaults& defaults);

    // The client balance ("Sold"): invoiced minus paid, stored in Clienti.Sold.
    void RecalcClientBalance();                 // the current client
    // Any client. Later: the client list is not read again for a client other than the
    // current one (a run over many clients reads it once at its end).
    enum class ClientListRefresh { Now, Later };
    void RecalcClientBalance(qint64 clientId, ClientListRefresh refresh = ClientListRefresh::Now);

    // The current warehouse's stock layers (adoMat), read when a window shows them rather
    // than at start-up: a busy firm's warehouse holds tens of thousands. Reads them unless
    // they are already open for that warehouse.
    void OpenWarehouseStock();

    // Reopens the two totals lists of the settings window for a period of whole days.
    void OpenServiceTotals(const QDate& from, const QDate& to);

    // Number and date text of the invoicing program.
    suite::FormatSettings fs = suite::FormatSettings::invoicing();

    // State shared with the windows.
    int MoneyDecimals = 0;     // decimals of the current document's currency, 2 or 4
    double LastInvoiceId = 0;  // the invoice last made current (0 while it has no id)
    double OldQuantity = 0;    // Cantitate of the invoice line when its editing began
    // Set while storno negates its invoice's lines: those quantities are no one's typing.
    bool NegatingStornoLines = false;

    // A negative quantity on an invoice line becomes a goods return when the invoice is
    // validated. On an invoice that is not a storno (none of its saved lines is negative)
    // the user is asked first; true when the quantity may be saved.
    bool ConfirmNegativeQuantity(double quantity);

    // Connections.
    db::Connection cnc{QStringLiteral("cnc")};     // produse.db
    db::Connection cncst{QStringLiteral("cncst")}; // baza.db (stock)
    db::Connection cncRC{QStringLiteral("cncRC")}; // rc.db (cash book; opened, not used)

    // Commands and scratch datasets.
    db::Command cmd{cnc};            // deletes, sums and updates; statement set before each use
    db::DataSet ADOcmd;              // result of a sum or lookup
    db::Command cmdst{cncst};        // stock exit
    db::Command cmdst1{cncst};
    db::DataSet adocmdd;
    db::DataSet clonaFact, clonaPRCUMP, clonaDestFact, clonaDestPrCump; // invoice clone

    // Datasets on cnc.
    db::DataSet adoSetari;
    db::DataSet adoClienti;
    db::DataSet adoNrFAct;
    db::DataSet adoPrCump;
    db::DataSet adoIncasari;
    db::DataSet adoNrProf;
    db::DataSet adoPrProforma;
    db::DataSet adoComenzi;
    db::DataSet adoPrComandate;
    db::DataSet adoClientContracte;
    db::DataSet adoContract;
    db::DataSet adoLuniGratuite;
    db::DataSet Garantii;
    db::DataSet ProdusepeGarantii;
    db::DataSet adoService;
    db::DataSet adoCategorii;
    db::DataSet adoSortim;
    db::DataSet adoProdSort;
    db::DataSet adoPr;
    db::DataSet Angajati;
    db::DataSet Delegati;
    db::DataSet adoToateFacturile;
    db::DataSet adoToateIncasarile;
    db::DataSet Proforme;
    db::DataSet statistica;
    db::DataSet adoTotalServicii;
    db::DataSet adoTotalIncasari;
    db::DataSet adoTotalF;
    db::DataSet soldClient;
    db::DataSet adoraportcl;
    db::DataSet adototalzi;
    db::DataSet adoTotalFacturi;
    db::DataSet adoNrFactSBL;
    db::DataSet adoRaportareBucatatarie;
    db::DataSet adoRapBucTotal;
    db::DataSet adoZiLuna;
    db::DataSet adoContracteExpira;
    db::DataSet adoToateService;
    db::DataSet adoCeLuniGratuite;
    // The client list's calculated fields read these two for every row.
    db::Command ADODataSet5{cnc};
    db::Command adoContracteTest{cnc};

    // Datasets on cncst.
    db::DataSet adoSort;
    db::DataSet adoMat;
    db::DataSet adoProd;
    db::DataSet adoStorno, adoNIR, adoKeyNIR, adoNIRSTORNO;

    // Every dataset by name, for report templates and tests.
    db::DataSetRegistry registry;

    // Event handlers (bound in the constructor).
    void adoSetariNewRecord();
    void adoSetariFormatNFValidate();
    void adoSetariFormatNCValidate();
    void adoClientiAfterScroll();
    void adoClientiAfterDelete();
    void adoClientiCalcFields();
    void adoNrFActAfterScroll(db::DataSet& invoices);
    void adoNrFActNewRecord(db::DataSet& invoices);
    void adoNrFActBeforeDelete(db::DataSet& invoices);
    void adoNrFActAfterDelete(db::DataSet& invoices);
    void adoNrFActnfValidate(db::Field& nf);
    void adoPrCumpAfterOpen();
    void adoPrCumpBeforeEdit();
    void adoPrCumpCantitateValidate();
    void adoPrCumpPretUnitarValidate();
    void adoPrCumpAfterPost();
    void adoPrCumpBeforeDelete();
    void adoPrCumpAfterDelete();
    void adoPrCumpAfterScroll();
    void adoIncasariAfterScroll();
    void adoIncasariAfterPost();
    void adoIncasariSumaValidate();
    void adoIncasariAfterDelete();
    void adoNrProfAfterScroll();
    void adoNrProfAfterPost();
    void adoNrProfBeforeDelete();
    void ProformeBeforeDelete();
    void adoPrProformaAfterOpen();
    void adoPrProformaTotals();
    void adoPrProformaLineValidate();
    void adoComenziAfterScroll();
    void adoComenziBeforeDelete();
    void adoPrComandateTotals();
    void adoPrComandateLineValidate();
    void adoClientContracteAfterScroll();
    void adoClientContracteNewRecord();
    void adoClientContracteAfterPost();
    void adoClientContracteAfterDelete();
    void adoContractAfterOpen();
    void adoContractNewRecord();
    void adoContractAfterPost();
    void adoContractAfterDelete();
    void adoLuniGratuiteNewRecord();
    void adoLuniGratuiteBeforePost();
    void GarantiiNewRecord();
    // The current client's guarantees and the products of the current one, open.
    void OpenGuarantees();
    void GarantiiBeforeDelete();
    void ProdusepeGarantiiNewRecord();
    void adoCategoriiAfterScroll();
    void adoSortimNewRecord();
    void adoSortimBeforeDelete();
    void adoSortimAfterScroll();
    void adoSortimAfterPost();
    void adoProdSortNewRecord();
    void adoProdSortAfterPost();
    void adoProdSortAfterScroll();
    void adoProdSortPretValidate();
    void adoSortAfterScroll();
    void adoMatAfterScroll();
    void AngajatiAfterScroll();

private:
    void declareDataSets();
    void bindEvents();
    void showInvoiceTotals();
    void showInvoiceButtons(bool numbered);
    void showReceiptButtons(const db::DataSet& invoices);
    void deleteChildren(const QString& table, const QString& linkColumn, const QVariant& parentId);
    struct ChildTable {
        const char* table;
        const char* linkColumn;
    };
    void deleteWithChildren(const QString& table, const QVariant& id, std::initializer_list<ChildTable> children);
    void saveClientField(const QString& field, const QVariant& value);

    NoWindows noWindows_;
    WindowsPort* windows_ = &noWindows_;
    std::optional<NewInvoiceDefaults> pendingInvoice_;
    QVariant deletedInvoiceClient_; // id_cump of the invoice being deleted
    bool clientListHeld_ = false;
};

// The program's instance, set by the program at start.
extern Tdm* dm;

} // namespace invoicing
