#pragma once
// A new supplier as the new-supplier dialog takes it: every value it shows goes to the column
// of the same meaning in the stock program's supplier table.
#include <QString>

namespace db {
class Connection;
}

namespace incoming {

struct NewSupplier {
    QString Denumire;
    QString Sediul;
    QString CIF;
    QString RegCom;
    QString Judet;
    QString Localitate; // the address typed as "Adresa"
    QString ContLei;
    QString Banca1;
    QString Telefon;
    QString Mobil;
    QString PersContact;
    QString Fax;
    QString email;
};

// The refusal's text, empty when the supplier can be stored.
QString CheckNewSupplier(const NewSupplier& supplier);

// Stores the supplier (its balance stays empty until first computed); returns its CODF.
qint64 AddSupplier(db::Connection& baza, const NewSupplier& supplier);

} // namespace incoming
