#pragma once
// Contract billing: a contract's services become one document (a proforma with number 0
// or a numbered invoice) for a chosen month, one line per service named after the month,
// with an optional discount, and at zero when the month is one of the contract's free
// months. Each document is written in one write transaction, header, lines, totals,
// the free month granted and the invoice number taken together: an error leaves
// nothing of it behind.
//
// The mass run bills every ticked active client that has not paid in advance, each in a
// transaction of its own, and says at the end which clients were billed, skipped and failed.
#include "invoicing/receipts/paid_until.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace db {
class Connection;
}

namespace invoicing {

class Tdm;

enum class BilledKind { Proforma, Factura };
// As the radio group "Emit automat" shows it, and as the messages quote it.
QString KindText(BilledKind kind);

// The month in the lines' names: " pe Martie 2024" for one client, " pe Martie/2024" for
// the mass run.
QString OneClientPeriod(const PaidUntilChoice& choice);
QString MassRunPeriod(const PaidUntilChoice& choice);

// The operator a document names: the one logged in.
struct BillingOperator {
    QString text; // OperatorText: "Nume Prenume", "; Seria BI/CI: SerieCI NrCI" only with a card
    QString cnp;
};
BillingOperator LoggedInOperator(const Tdm& dm);

struct BillingRequest {
    qint64 clientId = 0;
    QVariant contractId;
    PaidUntilChoice choice;
    QString period; // OneClientPeriod or MassRunPeriod
    BilledKind kind = BilledKind::Proforma;
    bool oneClient = true; // the one-client road also names the firm's transport
    QString categorie;     // the id of the price list's current group, as text
    BillingOperator op;
    QDateTime now;
};

struct BillingResult {
    enum class Outcome {
        Billed,
        NoServices,  // the contract has no service: nothing written
        Inactive,    // the client is disconnected (state 2 or 3): nothing written
        Gone,        // the client or the contract was deleted meanwhile
        NumberTaken, // the invoice counter points to a number already given
    };
    Outcome outcome = Outcome::Billed;
    qint64 invoiceId = 0;
    qint64 nf = 0;
    bool freeMonth = false;
};

// Writes the documents; its statements are prepared once for a whole run.
class ContractBiller {
public:
    explicit ContractBiller(db::Connection& cnc);
    ~ContractBiller();
    ContractBiller(const ContractBiller&) = delete;
    ContractBiller& operator=(const ContractBiller&) = delete;

    // One document, in one write transaction (a savepoint inside the caller's). Database
    // errors are raised after everything of the document has been undone.
    BillingResult bill(const BillingRequest& r);

    // The contract a client is billed by in the mass run: its newest (null when none).
    QVariant currentContractOf(qint64 clientId);

private:
    struct Statements;
    db::Connection& cnc_;
    std::unique_ptr<Statements> s_;
};

// The texts of a contract without services.
QString NoServicesText(qint64 clientId, BilledKind kind); // one client
QString NoServicesMassRunText(qint64 clientId);            // the mass run

// ---- The mass run ------------------------------------------------------------------

// The client list's filter during the mass run.
inline const QString kMassRunFilter = QStringLiteral("STARE =1 or STARE=0 or (STARE>=4 and STARE <9)");

struct MassRunClient {
    qint64 id = 0;
    QString name;
    bool ticked = false;
    QVariant stare;
    QDateTime paidUntil; // invalid when empty
};

// Whether the mass run bills a client: ticked, in state 0, 1 or 4 to 8, and not paid
// until the end of the chosen month or later.
bool MassRunBills(const MassRunClient& c, const QDateTime& endOfMonth);

struct MassRunReport {
    QStringList billed;
    QStringList skipped; // not ticked, not active or paid in advance
    QStringList noServices;
    QStringList failed; // the client, then what went wrong
    QString text() const;
};

// Bills `clients` one by one, each in its own transaction, with `request` for all but the
// client and its contract. A client that fails is undone alone and the run goes on.
MassRunReport RunMassBilling(Tdm& dm, const QList<MassRunClient>& clients, const BillingRequest& request);

// ---- "Decablari" ---------------------------------------------------------------------

// Stops the clients that do not pay (state 0): those whose last invoice is more than 31
// days after their last receipt, and those that never paid whose last invoice is more
// than 31 days old on `today`. Both in one transaction; returns the rows changed.
int DisconnectNonPayers(db::Connection& cnc, const QDateTime& today);

} // namespace invoicing
