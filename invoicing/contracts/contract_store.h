#pragma once
// Writing contracts and their services for the data module's current client. Each
// write runs in one write transaction that first checks the client (or the contract)
// is still there: another workstation may have deleted it since the lists were read.
#include "invoicing/contracts/contract_amounts.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace invoicing {

class Tdm;

// What "Contract nou" hands over.
struct NewContract {
    QString nr;     // as typed (at most 10 characters)
    QString moneda; // "RON", "EURO" or "$"
    QDateTime data;
    QDateTime start;
    QDateTime stop;
};

// The currencies a contract may be kept in.
const QStringList& ContractCurrencies();

// Checks what the dialog holds; the message that tells the user what to correct, empty
// when it may be saved.
QString CheckNewContract(const NewContract& c);

// Adds the contract to the current client and makes it the current contract, found by
// the id it was saved with. Returns that id, null when nothing was written (a message
// told the user why).
QVariant CreateContract(Tdm& dm, const NewContract& c);

// Adds the current price-list product (dm.adoProdSort) as a service of the current
// contract: quantity 1, no discount, amounts with four decimals, the firm's VAT rate.
// "Serviciu adaugat pe contract" when saved; "Eroare la introducerea acestui serviciu"
// and nothing written otherwise. The current document's decimals stay as they were.
bool AddContractService(Tdm& dm);

} // namespace invoicing
