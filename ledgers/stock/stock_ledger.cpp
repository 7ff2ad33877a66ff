/*
 * Reads and writes the stock tables. TestProduse holds a product's movements, each carrying the
 * running totals after it; StareActuala holds the stock layers; NIR holds receipt headers; dep_Mat
 * holds product names. Every statement is a reused command taken from the connection with a
 * description of its purpose. Reads hold it in a Rewind so it is reset on every way out. Stored
 * values are converted leniently: a number that does not parse reads as 0 and an amount that does
 * not parse as an empty Currency, so a malformed cell never stops a read.
 */
#include "ledgers/stock/stock_ledger.h"

#include "platform/db/command.h"
#include "platform/db/connection.h"
#include "platform/db/numbering.h"
#include "platform/db/value.h"

namespace stock {

namespace {

// Any value that does not convert to a number, including text, yields 0.0 rather than an error.
double asDouble(const QVariant& v)
{
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : 0.0;
}

// Text such as "12.5" fails the integer parse, goes through asDouble and is truncated toward zero,
// giving 12.
qint64 asInt(const QVariant& v)
{
    bool ok = false;
    const qint64 i = v.toLongLong(&ok);
    if (ok)
        return i;
    return static_cast<qint64>(asDouble(v));
}

// A NULL or absent column gives a default Currency, the same as an unparseable one.
suite::Currency asCurrency(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    try {
        return db::VariantToCurrency(v);
    } catch (const suite::MoneyError&) {
        return {}; // text that is no amount counts as empty
    }
}

QVariant money(suite::Currency c)
{
    return db::CurrencyVariant(c);
}

// An empty optional binds as a null QVariant, so the column is written NULL instead of 0.
template <typename T>
QVariant optional(const std::optional<T>& v)
{
    return v ? QVariant::fromValue(*v) : QVariant();
}

QVariant optionalMoney(const std::optional<suite::Currency>& v)
{
    return v ? money(*v) : QVariant();
}

// An invalid date is stored as NULL.
QVariant dateOrNull(const QDate& d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

// Only the date part of the stored ISO text is kept.
QDate storedDate(const QVariant& v)
{
    return db::FromIsoText(v.toString()).date();
}

// Leaves a reused statement rewound when a read stops before its end, so that no read
// stays open on the file.
struct Rewind {
    db::Command& command;
    // Runs on every return path, including the early nullopt returns and any exception raised
    // while stepping.
    ~Rewind() { command.reset(); }
};

// layerFrom reads these by position 0 to 13. A column added here must be added there at the same
// index.
const char* kLayerColumns = "s.id, s.id_produs_in, s.keyin, s.idnir, s.cod, s.cantit_in, s.pret, s.prettotal, s.tva, "
                            "s.cotatva, s.prettva, s.prettotaltva, s.pretiesire, s.dataexp";

StockLayer layerFrom(const db::Command& q)
{
    StockLayer l;
    l.id = asInt(q.column(0));
    l.productId = asInt(q.column(1));
    l.keyin = asInt(q.column(2));
    l.idnir = asInt(q.column(3));
    l.cod = q.column(4).toString();
    l.cantitIn = asDouble(q.column(5));
    l.pret = asCurrency(q.column(6));
    l.prettotal = asCurrency(q.column(7));
    l.tva = asCurrency(q.column(8));
    l.cotatva = static_cast<int>(asInt(q.column(9)));
    l.prettva = asCurrency(q.column(10));
    l.prettotaltva = asCurrency(q.column(11));
    l.pretiesire = asCurrency(q.column(12));
    // Kept as the raw QVariant, so a NULL expiry date passes unchanged into later writes.
    l.dataexp = q.column(13);
    return l;
}

// The SQL must name its product parameter :idP. Rows come back in the statement's own order.
std::vector<StockLayer> readLayers(db::Connection& baza, const QString& sql, qint64 productId)
{
    db::Command& q = baza.reused(sql, QStringLiteral("Citirea loturilor din stoc"));
    const Rewind rewind{q};
    q.bind(QStringLiteral("idP"), productId);
    std::vector<StockLayer> layers;
    while (q.step())
        layers.push_back(layerFrom(q));
    return layers;
}

} // namespace

// The latest movement is the one with the highest id, not the latest date. With no movement at
// all, the default totals are returned. The quantity and value without VAT are read as plain
// doubles; the value with VAT and the running VAT go through Currency.
StockTotals ReadLatestTotals(db::Connection& baza, qint64 productId, bool datedBefore3000)
{
    QString sql = QStringLiteral("SELECT StocCant, StocValoric, StocValoricTVAi, Tvacumulat FROM TestProduse "
                                 "WHERE id_Produs_in = :pc ");
    // Applies the SQL year() function to Data, so movements dated in year 3000 or later are
    // skipped.
    if (datedBefore3000)
        sql += QStringLiteral("AND year(Data) < 3000 ");
    sql += QStringLiteral("ORDER BY id DESC LIMIT 1");
    db::Command& q = baza.reused(sql, QStringLiteral("Citirea stocului din fisa produsului"));
    const Rewind rewind{q};
    q.bind(QStringLiteral("pc"), productId);
    StockTotals t;
    if (q.step()) {
        t.stocCant = asDouble(q.column(0));
        t.stocValoric = asDouble(q.column(1));
        t.stocValoricTvai = asCurrency(q.column(2)).value();
        t.tvaCumulat = asCurrency(q.column(3)).value();
    }
    return t;
}

// Numbered per year of the NIR data column.
qint64 NextReceiptNumber(db::Connection& baza, int year)
{
    return db::NextNumberAfterLargest(baza,
                                      {QStringLiteral("NIR"), QStringLiteral("nr"), QStringLiteral("data"), {},
                                       QStringLiteral("Numarul urmatorului NIR")},
                                      {year});
}

// Numbered separately for each ACT value within a year, so voucher and invoice series do not share
// numbers.
qint64 NextVoucherNumber(db::Connection& baza, const QString& act, int year)
{
    return db::NextNumberAfterLargest(baza,
                                      {QStringLiteral("TestProduse"), QStringLiteral("NR_NBC"), QStringLiteral("Data"),
                                       QStringLiteral("ACT"), QStringLiteral("Numarul urmatorului bon")},
                                      {year, act});
}

// Computed over the product-id columns of the product list, the movements and the layers together,
// so the new id is considered against ids that occur in any of the three tables.
qint64 NextProductId(db::Connection& baza)
{
    const QString purpose = QStringLiteral("Codul produsului nou");
    const QList<db::NumberedColumn> ids = {
        {QStringLiteral("dep_Mat"), QStringLiteral("CODM"), {}, {}, purpose},
        {QStringLiteral("TestProduse"), QStringLiteral("id_Produs_in"), {}, {}, purpose},
        {QStringLiteral("StareActuala"), QStringLiteral("id_produs_in"), {}, {}, purpose},
    };
    return db::NextNumberAfterLargestOfAll(baza, ids);
}

// The inner join leaves out layers whose idnir matches no NIR row. Those stay untouched by an
// exit. Ordering by keyin, then id, is the order WalkLayers consumes them.
std::vector<StockLayer> ReadLayersForExit(db::Connection& baza, qint64 productId)
{
    return readLayers(baza,
                      QStringLiteral("SELECT %1 FROM StareActuala s INNER JOIN NIR ON NIR.id = s.idnir "
                                     "WHERE s.id_produs_in = :idP ORDER BY s.keyin, s.id")
                          .arg(QLatin1String(kLayerColumns)),
                      productId);
}

// Same order as ReadLayersForExit, but every layer of the product, with or without a receipt
// header.
std::vector<StockLayer> ReadAllLayers(db::Connection& baza, qint64 productId)
{
    return readLayers(baza,
                      QStringLiteral("SELECT %1 FROM StareActuala s WHERE s.id_produs_in = :idP ORDER BY s.keyin, s.id")
                          .arg(QLatin1String(kLayerColumns)),
                      productId);
}

// When several layers share a keyin, only the one with the lowest id is returned.
std::optional<StockLayer> FindLayerByKey(db::Connection& baza, qint64 productId, qint64 keyin)
{
    db::Command& q =
        baza.reused(QStringLiteral("SELECT %1 FROM StareActuala s WHERE s.id_produs_in = :idP AND s.keyin = :keyin "
                                   "ORDER BY s.id LIMIT 1")
                        .arg(QLatin1String(kLayerColumns)),
                    QStringLiteral("Citirea lotului din stoc"));
    const Rewind rewind{q};
    q.bind(QStringLiteral("idP"), productId).bind(QStringLiteral("keyin"), keyin);
    if (!q.step())
        return std::nullopt;
    return layerFrom(q);
}

// The layer's own id is not written; the id the database assigns is returned.
qint64 InsertStockLayer(db::Connection& baza, const StockLayer& l)
{
    db::Command& c = baza.reused(
        QStringLiteral("INSERT INTO StareActuala (id_produs_in, cantit_in, pret, cod, idnir, keyin, prettotal, "
                       "dataexp, tva, cotatva, prettotaltva, prettva, pretiesire) VALUES (:id_produs_in, "
                       ":cantit_in, :pret, :cod, :idnir, :keyin, :prettotal, :dataexp, :tva, :cotatva, "
                       ":prettotaltva, :prettva, :pretiesire)"),
        QStringLiteral("Scrierea lotului in stoc"));
    c.bind(QStringLiteral("id_produs_in"), l.productId)
        .bind(QStringLiteral("cantit_in"), l.cantitIn)
        .bind(QStringLiteral("pret"), money(l.pret))
        .bind(QStringLiteral("cod"), l.cod)
        .bind(QStringLiteral("idnir"), l.idnir)
        .bind(QStringLiteral("keyin"), l.keyin)
        .bind(QStringLiteral("prettotal"), money(l.prettotal))
        .bind(QStringLiteral("dataexp"), l.dataexp)
        .bind(QStringLiteral("tva"), money(l.tva))
        .bind(QStringLiteral("cotatva"), l.cotatva)
        .bind(QStringLiteral("prettotaltva"), money(l.prettotaltva))
        .bind(QStringLiteral("prettva"), money(l.prettva))
        .bind(QStringLiteral("pretiesire"), money(l.pretiesire));
    c.execute();
    return c.lastInsertId();
}

// Writes only the quantity and the three values, leaving prices, key and receipt as stored. This
// is what a returned quantity changes when it grows a layer.
void UpdateStockLayerValues(db::Connection& baza, const StockLayer& l)
{
    db::Command& c = baza.reused(QStringLiteral("UPDATE StareActuala SET cantit_in = :cantit, prettotal = :prettot, "
                                                "prettotaltva = :prettottva, tva = :tvas WHERE id = :id"),
                                 QStringLiteral("Actualizarea lotului din stoc"));
    c.bind(QStringLiteral("cantit"), l.cantitIn)
        .bind(QStringLiteral("prettot"), money(l.prettotal))
        .bind(QStringLiteral("prettottva"), money(l.prettotaltva))
        .bind(QStringLiteral("tvas"), money(l.tva))
        .bind(QStringLiteral("id"), l.id);
    c.execute();
}

// Also rewrites the unit prices and exit price, as a split layer's remainder needs. The product,
// key, receipt, code and expiry stay as stored.
void RewriteStockLayer(db::Connection& baza, const StockLayer& l)
{
    db::Command& c =
        baza.reused(QStringLiteral("UPDATE StareActuala SET cantit_in = :cantit, pret = :pret, prettotal = :prettot, "
                                   "tva = :tvas, prettva = :prettva, prettotaltva = :prettottva, "
                                   "pretiesire = :pretiesire WHERE id = :id"),
                    QStringLiteral("Actualizarea lotului din stoc"));
    c.bind(QStringLiteral("cantit"), l.cantitIn)
        .bind(QStringLiteral("pret"), money(l.pret))
        .bind(QStringLiteral("prettot"), money(l.prettotal))
        .bind(QStringLiteral("tvas"), money(l.tva))
        .bind(QStringLiteral("prettva"), money(l.prettva))
        .bind(QStringLiteral("prettottva"), money(l.prettotaltva))
        .bind(QStringLiteral("pretiesire"), money(l.pretiesire))
        .bind(QStringLiteral("id"), l.id);
    c.execute();
}

void DeleteStockLayer(db::Connection& baza, qint64 layerId)
{
    db::Command& c = baza.reused(QStringLiteral("DELETE FROM StareActuala WHERE id = :id"),
                                 QStringLiteral("Stergerea lotului din stoc"));
    c.bind(QStringLiteral("id"), layerId);
    c.execute();
}

// The exit price of the product's lowest-id layer. The fallback is returned when the product has
// no layer, or when that layer's price is NULL or not numeric.
suite::Currency ReadProductExitPrice(db::Connection& baza, qint64 productId, suite::Currency fallback)
{
    db::Command& q =
        baza.reused(QStringLiteral("SELECT pretiesire FROM StareActuala WHERE id_produs_in = :pc ORDER BY id LIMIT 1"),
                    QStringLiteral("Citirea pretului de iesire"));
    const Rewind rewind{q};
    q.bind(QStringLiteral("pc"), productId);
    if (!q.step())
        return fallback;
    const QVariant v = q.column(0);
    bool ok = false;
    // Checked here so that non-numeric text returns the fallback rather than the empty Currency
    // asCurrency would give.
    v.toDouble(&ok);
    if (v.isNull() || !ok)
        return fallback;
    return asCurrency(v);
}

// Empty optionals are written as NULL and an invalid date as NULL. The new row's id is returned,
// which a receipt uses as its layer's keyin.
qint64 InsertStockMovement(db::Connection& baza, const StockMovement& m)
{
    db::Command& c = baza.reused(
        QStringLiteral("INSERT INTO TestProduse (id_Produs_in, ACT, NR_NBC, Data, id_nir, cod, Cantit_in, Cantit_out, "
                       "Pret, PretTotal, tva, cotatva, PretUTVA, ValoarecuTVA, PretIesire, IesiriValorice, "
                       "IesiriValoriceTVA, StocCant, StocValoric, StocValoricTVAi, Tvacumulat, DataExp, Pacient) "
                       "VALUES (:id_Produs_in, :act, :nr_nbc, :data, :id_nir, :cod, :cantit_in, :cantit_out, :pret, "
                       ":prettotal, :tva, :cotatva, :pretutva, :valoarecutva, :pretiesire, :iesirival, :iesiritva, "
                       ":stoccant, :stocvaloric, :stocvalorictvai, :tvacumulat, :dataexp, :pac)"),
        QStringLiteral("Scrierea miscarii de stoc"));
    c.bind(QStringLiteral("id_Produs_in"), m.productId)
        .bind(QStringLiteral("act"), m.act)
        .bind(QStringLiteral("nr_nbc"), m.number)
        .bind(QStringLiteral("data"), m.date.isValid() ? QVariant(m.date) : QVariant())
        .bind(QStringLiteral("id_nir"), static_cast<double>(m.idNir))
        .bind(QStringLiteral("cod"), m.cod)
        .bind(QStringLiteral("cantit_in"), optional(m.cantitIn))
        .bind(QStringLiteral("cantit_out"), optional(m.cantitOut))
        .bind(QStringLiteral("pret"), money(m.pret))
        .bind(QStringLiteral("prettotal"), money(m.prettotal))
        .bind(QStringLiteral("tva"), money(m.tva))
        .bind(QStringLiteral("cotatva"), m.cotatva)
        .bind(QStringLiteral("pretutva"), money(m.pretUtva))
        .bind(QStringLiteral("valoarecutva"), money(m.valoareCuTva))
        .bind(QStringLiteral("pretiesire"), money(m.pretIesire))
        .bind(QStringLiteral("iesirival"), optional(m.iesiriValorice))
        .bind(QStringLiteral("iesiritva"), optionalMoney(m.iesiriValoriceTva))
        .bind(QStringLiteral("stoccant"), m.stocCant)
        .bind(QStringLiteral("stocvaloric"), m.stocValoric)
        .bind(QStringLiteral("stocvalorictvai"), money(m.stocValoricTvai))
        .bind(QStringLiteral("tvacumulat"), money(m.tvaCumulat))
        .bind(QStringLiteral("dataexp"), m.dataExp)
        .bind(QStringLiteral("pac"), m.pacient);
    c.execute();
    return c.lastInsertId();
}

// Returns nullopt when no movement has that id. Nullable quantity and exit columns come back as
// empty optionals rather than 0.
std::optional<StockMovement> ReadStockMovement(db::Connection& baza, qint64 movementId)
{
    db::Command& q = baza.reused(
        QStringLiteral("SELECT id, id_Produs_in, ACT, NR_NBC, Data, id_nir, cod, Cantit_in, Cantit_out, Pret, "
                       "PretTotal, tva, cotatva, PretUTVA, ValoarecuTVA, PretIesire, IesiriValorice, "
                       "IesiriValoriceTVA, StocCant, StocValoric, StocValoricTVAi, Tvacumulat, DataExp, "
                       "Pacient FROM TestProduse WHERE id = :pid"),
        QStringLiteral("Citirea miscarii de stoc"));
    const Rewind rewind{q};
    q.bind(QStringLiteral("pid"), movementId);
    if (!q.step())
        return std::nullopt;
    // NULL gives an empty optional; a non-NULL value that does not parse gives 0.
    auto optDouble = [&](int i) -> std::optional<double> {
        const QVariant v = q.column(i);
        return v.isNull() ? std::nullopt : std::optional<double>(asDouble(v));
    };
    StockMovement m;
    m.id = asInt(q.column(0));
    m.productId = asInt(q.column(1));
    m.act = q.column(2).toString();
    m.number = asInt(q.column(3));
    m.date = db::FromIsoText(q.column(4).toString());
    m.idNir = asInt(q.column(5));
    m.cod = q.column(6).toString();
    m.cantitIn = optDouble(7);
    m.cantitOut = optDouble(8);
    m.pret = asCurrency(q.column(9));
    m.prettotal = asCurrency(q.column(10));
    m.tva = asCurrency(q.column(11));
    m.cotatva = static_cast<int>(asInt(q.column(12)));
    m.pretUtva = asCurrency(q.column(13));
    m.valoareCuTva = asCurrency(q.column(14));
    m.pretIesire = asCurrency(q.column(15));
    m.iesiriValorice = optDouble(16);
    // A NULL here leaves iesiriValoriceTva as the struct's default.
    if (!q.column(17).isNull())
        m.iesiriValoriceTva = asCurrency(q.column(17));
    m.stocCant = asDouble(q.column(18));
    m.stocValoric = asDouble(q.column(19));
    m.stocValoricTvai = asCurrency(q.column(20));
    m.tvaCumulat = asCurrency(q.column(21));
    m.dataExp = q.column(22);
    m.pacient = q.column(23).toString();
    return m;
}

// Invalid receipt or invoice dates are stored as NULL; the new header id is returned.
qint64 InsertReceiptHeader(db::Connection& baza, const ReceiptHeader& h)
{
    db::Command& c =
        baza.reused(QStringLiteral("INSERT INTO NIR (nr, data, id_furn, factNr, factSerie, Auto, datafact, id_magazie) "
                                   "VALUES (:nr, :data, :id_furn, :factnr, :factserie, :auto, :datafact, :id_magazie)"),
                    QStringLiteral("Scrierea NIR-ului"));
    c.bind(QStringLiteral("nr"), h.nr)
        .bind(QStringLiteral("data"), dateOrNull(h.data))
        .bind(QStringLiteral("id_furn"), h.idFurn)
        .bind(QStringLiteral("factnr"), h.factNr)
        .bind(QStringLiteral("factserie"), h.factSerie)
        .bind(QStringLiteral("auto"), h.autoText)
        .bind(QStringLiteral("datafact"), dateOrNull(h.dataFact))
        .bind(QStringLiteral("id_magazie"), h.idMagazie);
    c.execute();
    return c.lastInsertId();
}

std::optional<ReceiptHeader> ReadReceiptHeader(db::Connection& baza, qint64 id)
{
    db::Command& q =
        baza.reused(QStringLiteral("SELECT id, nr, data, id_furn, factNr, factSerie, Auto, datafact, id_magazie "
                                   "FROM NIR WHERE id = :idK"),
                    QStringLiteral("Citirea NIR-ului"));
    const Rewind rewind{q};
    q.bind(QStringLiteral("idK"), id);
    // Returns nullopt when no header has that id; dates are rebuilt from their stored text.
    if (!q.step())
        return std::nullopt;
    ReceiptHeader h;
    h.id = asInt(q.column(0));
    h.nr = asInt(q.column(1));
    h.data = storedDate(q.column(2));
    h.idFurn = asInt(q.column(3));
    h.factNr = q.column(4).toString();
    h.factSerie = q.column(5).toString();
    h.autoText = q.column(6).toString();
    h.dataFact = storedDate(q.column(7));
    h.idMagazie = asInt(q.column(8));
    return h;
}

std::optional<QString> FindProductName(db::Connection& baza, qint64 productId)
{
    db::Command& q = baza.reused(QStringLiteral("SELECT Denumire FROM dep_Mat WHERE CODM = :codm"),
                                 QStringLiteral("Citirea produsului"));
    q.bind(QStringLiteral("codm"), productId);
    const QVariant name = q.scalar();
    // No matching product gives nullopt.
    if (!name.isValid())
        return std::nullopt;
    return name.toString();
}

// An unknown product gives an empty name.
QString ReadProductName(db::Connection& baza, qint64 productId)
{
    return FindProductName(baza, productId).value_or(QString());
}

} // namespace stock
