/*
 * Checks and stores a new supplier: CheckNewSupplier yields a refusal text, and AddSupplier
 * inserts the row into dep_Furn inside a transaction and returns the generated id. AddSupplier
 * does not validate by itself, so callers run CheckNewSupplier first.
 */
#include "incoming/suppliers/new_supplier.h"

#include "platform/db/command.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"

namespace incoming {

QString CheckNewSupplier(const NewSupplier& s)
{
    // Only the name is required; a name of spaces alone counts as empty.
    if (s.Denumire.trimmed().isEmpty())
        return QStringLiteral("Nu ati completat Denumirea!");
    return {};
}

qint64 AddSupplier(db::Connection& baza, const NewSupplier& s)
{
    db::Transaction t(baza);
    db::Command i(baza, QStringLiteral("INSERT INTO dep_Furn (Denumire, Sediul, CIF, RegCom, Judet, Localitate, "
                                       "ContLei, Banca1, Telefon, Mobil, PersContact, Fax, email) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // The order must match the column list above; only Denumire is trimmed ("  Acme " is stored as
    // "Acme"), every other value goes in as typed.
    const QString values[] = {s.Denumire.trimmed(), s.Sediul, s.CIF,    s.RegCom,      s.Judet, s.Localitate, s.ContLei,
                              s.Banca1,             s.Telefon, s.Mobil, s.PersContact, s.Fax,   s.email};
    int position = 0;
    for (const QString& v : values)
        i.bind(position++, v);
    i.execute();
    // The generated id is read before committing.
    const qint64 id = i.lastInsertId();
    t.commit();
    return id;
}

} // namespace incoming
