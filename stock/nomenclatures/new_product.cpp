// Adding a product: the boxes are read and checked before the write transaction that
// re-checks the warehouse and the supplier, takes the id and inserts the row.
#include "stock/nomenclatures/new_product.h"

#include "common/format.h"
#include "ledgers/stock/quantity.h"
#include "ledgers/stock/stock_ledger.h"
#include "platform/db/command.h"
#include "platform/db/dataset_helpers.h"
#include "platform/db/transaction.h"
#include "platform/db/value.h"
#include "platform/system/dialogs.h"
#include "stock/data/data_module.h"

namespace stock {

using db::ValueOf;

namespace {

// Stops the add with the user's message; nothing has been written when it is raised.
struct Refusal {
    QString text;
};

[[noreturn]] void Refuse(const QString& text)
{
    throw Refusal{text};
}

// A typed price: nullopt when the text is no number in the program's separators. A
// number too large for a stored amount is refused naming its box.
std::optional<suite::Currency> PriceIn(const QString& text, const QString& box, const suite::FormatSettings& fs)
{
    if (suite::NumberOutOfRange(text, fs))
        Refuse(suite::OutOfRangeMessage(text, box));
    const std::optional<long double> v = suite::TryStrToFloat(text, fs);
    if (!v)
        return std::nullopt;
    try {
        return suite::Currency::fromValue(*v);
    } catch (const suite::MoneyError&) {
        Refuse(suite::OutOfRangeMessage(text, box));
    }
}

// The refusal of a price box that holds no number: a number written with the other
// decimal separator asks for the separator to change (`separatorText`), anything else
// says that the box needs a number.
[[noreturn]] void RefuseNotANumber(const QString& text, const QString& box, const QString& separatorText,
                                   const suite::FormatSettings& fs)
{
    suite::FormatSettings other = fs;
    other.decimalSeparator = fs.decimalSeparator == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
    other.thousandSeparator = fs.decimalSeparator;
    if (suite::TryStrToFloat(text, other))
        Refuse(separatorText);
    Refuse(QStringLiteral("Campul \"%1\" trebuie sa contina un numar.").arg(box));
}

// The boxes as they will be stored: an empty box stores nothing (null).
QVariant TextOrNull(const QString& text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

NewProduct CheckedEntry(Tdm& dm, const NewProductEntry& e)
{
    if (!db::HasRows(dm.ADODepFurn))
        Refuse(QStringLiteral("Introduceti furnizorul"));
    if (ValueOf(dm.adoSort, QStringLiteral("cod")).isNull())
        Refuse(QStringLiteral("Introduceti magazia"));
    if (e.name.trimmed().isEmpty())
        Refuse(QStringLiteral("Introduceti denumirea produsului"));
    if (e.purchasePrice.trimmed().isEmpty())
        Refuse(QStringLiteral("Introduceti pretul de intrare"));
    for (const auto& [text, caption] : {std::pair{e.name, "Denumire"}, std::pair{e.unit, "UM"}, std::pair{e.code, "Cod"}})
        if (const QString refusal = NulTextRefusal(text, QString::fromUtf8(caption)); !refusal.isEmpty())
            Refuse(refusal);
    NewProduct p;
    p.name = e.name;
    const auto purchase = PriceIn(e.purchasePrice, QStringLiteral("Pret_in"), dm.fs);
    if (!purchase)
        RefuseNotANumber(e.purchasePrice, QStringLiteral("Pret_in"), QStringLiteral("Schimbati separatorul zecimal la pret"),
                         dm.fs);
    p.purchasePrice = *purchase;
    if (!e.exitPrice.trimmed().isEmpty()) {
        const auto exit = PriceIn(e.exitPrice, QStringLiteral("Pret_iesire"), dm.fs);
        if (!exit)
            RefuseNotANumber(e.exitPrice, QStringLiteral("Pret_iesire"),
                             QStringLiteral("Schimbati separatorul zecimal la pretul de iesire"), dm.fs);
        p.exitPrice = *exit;
    }
    return p;
}

bool RowExists(db::Connection& cnc, const char* sql, const QVariant& key)
{
    db::Command q(cnc, QString::fromUtf8(sql), QStringLiteral("Produs nou"));
    q.bind(0, key);
    return q.scalar().toLongLong() > 0;
}

// The row, in one write transaction: the warehouse and supplier the user chose are still
// there under its lock, and no other program can take the same id meanwhile.
qint64 Store(Tdm& dm, const NewProductEntry& e, const NewProduct& p, const QVariant& warehouse,
             const QVariant& supplier)
{
    db::Transaction t(dm.cnc);
    if (!RowExists(dm.cnc, "SELECT count(*) FROM CPS WHERE cod = ?", warehouse))
        Refuse(QStringLiteral("Magazia aleasa nu mai exista"));
    if (!RowExists(dm.cnc, "SELECT count(*) FROM dep_Furn WHERE CODF = ?", supplier))
        Refuse(QStringLiteral("Furnizorul ales nu mai exista"));
    const qint64 id = NextProductId(dm.cnc);
    db::Command insert(dm.cnc,
                       QStringLiteral("INSERT INTO dep_Mat (codm, Denumire, Cod, um, CodF, CAPSP, pret, stocinit, "
                                      "stocvalinit, pretiesire) VALUES (:codm, :Denumire, :Cod, :um, :CodF, :CAPSP, "
                                      ":pret, :si, :stcval, :pretiesire)"),
                       QStringLiteral("Produs nou"));
    insert.bind(QStringLiteral("codm"), id);
    insert.bind(QStringLiteral("Denumire"), e.name);
    insert.bind(QStringLiteral("Cod"), TextOrNull(e.code));
    insert.bind(QStringLiteral("um"), TextOrNull(e.unit));
    insert.bind(QStringLiteral("CodF"), supplier);
    insert.bind(QStringLiteral("CAPSP"), warehouse);
    insert.bind(QStringLiteral("pret"), db::CurrencyVariant(p.purchasePrice));
    insert.bind(QStringLiteral("si"), 0);
    insert.bind(QStringLiteral("stcval"), db::CurrencyVariant({}));
    insert.bind(QStringLiteral("pretiesire"),
                e.exitPrice.trimmed().isEmpty() ? QVariant() : db::CurrencyVariant(p.exitPrice));
    insert.execute();
    t.commit();
    return id;
}

// Whether the warehouse already holds a product of that name (letter case and blanks
// around it aside).
bool NameInWarehouse(db::Connection& cnc, const QString& name, const QVariant& warehouse)
{
    db::Command q(cnc, QStringLiteral("SELECT count(*) FROM dep_Mat WHERE CAPSP = :w AND "
                                      "trim(Denumire) = trim(:n) COLLATE NOCASE"),
                  QStringLiteral("Produs nou"));
    q.bind(QStringLiteral("w"), warehouse).bind(QStringLiteral("n"), name);
    return q.scalar().toLongLong() > 0;
}

} // namespace

std::optional<NewProduct> AddProduct(Tdm& dm, const NewProductEntry& entry)
{
    NewProduct p;
    const QVariant warehouse = ValueOf(dm.adoSort, QStringLiteral("cod"));
    try {
        p = CheckedEntry(dm, entry);
        // The same name twice in a warehouse is allowed (another supplier's product), but
        // asked first: one Enter too many would otherwise store a duplicate.
        if (NameInWarehouse(dm.cnc, entry.name, warehouse) &&
            sys::Dialogs().askYesNo(QStringLiteral("Magazia are deja un produs cu denumirea \"%1\". Il adaugati "
                                                   "totusi?")
                                        .arg(entry.name.trimmed())) != sys::Answer::Yes)
            return std::nullopt;
        p.id = Store(dm, entry, p, warehouse, ValueOf(dm.ADODepFurn, QStringLiteral("CODF")));
    } catch (const Refusal& r) {
        sys::Dialogs().message(r.text, sys::MessageKind::Warning);
        return std::nullopt;
    }
    // The main window's and the nomenclatures' product list of the warehouse shows it too
    // (the first products of a new shop as well).
    if (dm.adoMat.active() && dm.adoMat.param(QStringLiteral("pc")) == warehouse)
        dm.adoMat.requery();
    else
        db::Reopen(dm.adoMat, QStringLiteral("pc"), warehouse);
    // The line editor's list of the warehouse shows it, current by its id: another
    // product of the same name is not mistaken for it.
    db::Reopen(dm.adoToateMat, QStringLiteral("pc"), warehouse);
    dm.adoToateMat.locate(QStringLiteral("CODM"), {p.id});
    return p;
}

} // namespace stock
