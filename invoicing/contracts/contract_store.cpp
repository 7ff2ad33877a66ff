/*
 * Validates and writes new contracts and contract services through the data module's datasets.
 * CreateContract checks its input, then in one write transaction confirms the current client still
 * exists, appends and posts a row to adoClientContracte, commits, requeries and moves to the new
 * row by its id. AddContractService confirms the current contract still exists, reads the VAT rate
 * from Setari, prices the current product with ContractServiceAmounts and posts a row to
 * adoContract. On failure both cancel pending edits and requery; CreateContract rethrows, while
 * AddContractService reports the error and returns false.
 */
#include "invoicing/contracts/contract_store.h"

#include "invoicing/data/data_module.h"
#include "platform/db/command.h"
#include "platform/db/dataset_helpers.h"
#include "platform/db/transaction.h"
#include "platform/db/value.h"
#include "platform/system/dialogs.h"

namespace invoicing {

using db::FieldOf;
using db::HasRows;
using db::ValueOf;

namespace {

// One message for both writes, shown when the existence check finds no row.
const QString kGone = QStringLiteral("Clientul sau contractul a fost sters intre timp de pe alt calculator.");

// Counts the rows in table that have the given id. The table name is formatted into the SQL text,
// while the id is bound as a parameter; both callers pass literal table names.
bool RowExists(db::Connection& cnc, const QString& table, const QVariant& id)
{
    db::Command q(cnc, QStringLiteral("Select count(*) from %1 where id = :id").arg(table),
                  QStringLiteral("Contracte"));
    q.bind(QStringLiteral("id"), id);
    // Any count above zero means the row exists. A null scalar converts to 0 and reads as missing.
    return q.scalar().toLongLong() > 0;
}

// Cancels only an active dataset in insert or edit state. A closed dataset, or one already
// browsing, is left alone.
void CancelPending(db::DataSet& ds)
{
    if (ds.active() && ds.state() != db::DataSetState::Browse)
        ds.cancel();
}

} // namespace

const QStringList& ContractCurrencies()
{
    // Built once on first call. Its order sets the dialog's combo items, and "RON" at index 0 is
    // the currency FormShow selects.
    static const QStringList c{QStringLiteral("RON"), QStringLiteral("EURO"), QStringLiteral("$")};
    return c;
}

// Checks run in order and the first failure's message is returned. An 11-character number with no
// currency reports only the length.
QString CheckNewContract(const NewContract& c)
{
    // size() counts UTF-16 code units, the same units QLineEdit's maxLength uses.
    if (c.nr.size() > 10)
        return QStringLiteral("Numarul contractului are cel mult 10 caractere.");
    // Exact, case-sensitive match: "ron" or an empty currency is rejected.
    if (!ContractCurrencies().contains(c.moneda))
        return QStringLiteral("Alegeti moneda contractului.");
    // A missing or invalid value in any of the three dates rejects the whole contract.
    if (!c.data.isValid() || !c.start.isValid() || !c.stop.isValid())
        return QStringLiteral("Completati data contractului, data de start si data de stop.");
    return {};
}

QVariant CreateContract(Tdm& dm, const NewContract& c)
{
    // Validation happens before the database is touched. Invalid input gets a warning and a null
    // id, and nothing is written.
    if (const QString error = CheckNewContract(c); !error.isEmpty()) {
        sys::Dialogs().message(error, sys::MessageKind::Warning);
        return {};
    }
    // The client is the current row of adoClienti, read before the transaction opens. A null id
    // means no client is selected.
    const QVariant clientId = ValueOf(dm.adoClienti, QStringLiteral("id"));
    db::DataSet& contracts = dm.adoClientContracte;
    QVariant id;
    try {
        // The existence check and the insert share this write transaction, so the client cannot
        // disappear between them.
        db::Transaction t(dm.cnc, db::Transaction::Mode::Write);
        // A missing client selection and a deleted client both get the kGone message.
        if (clientId.isNull() || !RowExists(dm.cnc, QStringLiteral("Clienti"), clientId)) {
            sys::Dialogs().message(kGone, sys::MessageKind::Warning);
            // Returns before commit(), so no contract row has been appended at this point.
            return {};
        }
        contracts.append(); // the data module fills the client
        FieldOf(contracts, "Nr").setAsString(c.nr);
        FieldOf(contracts, "moneda").setAsString(c.moneda);
        FieldOf(contracts, "data").setAsDateTime(c.data);
        FieldOf(contracts, "DataStart").setAsDateTime(c.start);
        FieldOf(contracts, "DataStop").setAsDateTime(c.stop);
        contracts.post(); // and writes the contract's reference on the client
        // The id is read after post and before commit, so the new row is identified before the
        // requery below reorders the list.
        id = FieldOf(contracts, "id").value();
        t.commit();
    } catch (...) {
        // Any failure cancels the unposted contract and any edit left on the client, refreshes the
        // client row and requeries the contracts so the lists show what is stored. The exception
        // is then rethrown to the caller, the dialog's guarded handler.
        CancelPending(contracts);
        CancelPending(dm.adoClienti);
        if (dm.adoClienti.active())
            dm.adoClienti.refresh();
        contracts.requery();
        throw;
    }
    // The list is ordered by date: the new contract is found by its id, wherever it sorts.
    contracts.requery();
    // Moves the current contract to the new row, so the services dialog adds to it.
    contracts.locate(QStringLiteral("id"), {id});
    return id;
}

bool AddContractService(Tdm& dm)
{
    // The target contract is the current row of adoClientContracte; a null id means there is none.
    const QVariant contractId = ValueOf(dm.adoClientContracte, QStringLiteral("id"));
    if (contractId.isNull()) {
        sys::Dialogs().message(QStringLiteral("Nu ati introdus contractul"));
        return false;
    }
    db::DataSet& services = dm.adoContract;
    db::DataSet& product = dm.adoProdSort;
    try {
        // An empty product list throws before any transaction opens. The catch-all below turns
        // this into the error message.
        if (!HasRows(product))
            throw std::runtime_error("no product");
        // The contract check, the rate read and the insert all run in one write transaction.
        db::Transaction t(dm.cnc, db::Transaction::Mode::Write);
        if (!RowExists(dm.cnc, QStringLiteral("Contracte"), contractId)) {
            sys::Dialogs().message(kGone, sys::MessageKind::Warning);
            return false;
        }
        // The VAT rate is the cotaTVA of the Setari row with the lowest ID.
        db::Command rate(dm.cnc, QStringLiteral("Select cotaTVA from Setari order by ID LIMIT 1"),
                         QStringLiteral("Cota de TVA"));
        const suite::Currency cota = db::VariantToCurrency(rate.scalar());
        constexpr double kQuantity = 1; // the quantity box of the dialog is hidden
        constexpr int kDiscount = 0;    // and so is the discount list
        // The unit price, value and VAT come from the product's Pret, the fixed quantity and
        // discount, and the rate just read.
        const ServiceAmounts a =
            ContractServiceAmounts(FieldOf(product, "Pret").asCurrency(), kDiscount, kQuantity, cota);

        services.append(); // the data module fills the contract and the client
        // The service takes the product's name and unit of measure, not a link to the product row.
        FieldOf(services, "Servicii").setValue(FieldOf(product, "DenPr").value());
        FieldOf(services, "Cantitate").setAsFloat(kQuantity);
        FieldOf(services, "CotaTVA").setAsCurrency(cota);
        FieldOf(services, "PretUnitarLei").setAsCurrency(a.pretUnitar);
        FieldOf(services, "ValoareLei").setAsCurrency(a.valoare);
        FieldOf(services, "TVALei").setAsCurrency(a.tva);
        FieldOf(services, "UM").setValue(FieldOf(product, "UM").value());
        services.post();
        t.commit();
    } catch (...) {
        // Undone in the database: the lists show again what is stored.
        CancelPending(services);
        CancelPending(dm.adoClienti);
        // The requery is wrapped in IgnoreErrors, so a second database error cannot replace the
        // message below or escape the catch.
        db::IgnoreErrors([&] { services.requery(); });
        sys::Dialogs().message(QStringLiteral("Eroare la introducerea acestui serviciu"));
        // Unlike CreateContract, errors are reported and turned into false instead of being
        // rethrown.
        return false;
    }
    sys::Dialogs().message(QStringLiteral("Serviciu adaugat pe contract"));
    return true;
}

} // namespace invoicing
