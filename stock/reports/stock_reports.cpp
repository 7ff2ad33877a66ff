#include "stock/reports/stock_reports.h"

#include "common/money.h"
#include "platform/db/command.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"
#include "platform/db/value.h"
#include "platform/reports/report.h"
#include "platform/system/dialogs.h"
#include "stock/data/data_module.h"

#include <QObject>
#include <QScopeGuard>
#include <QTimer>

namespace stock {

namespace {

QString S(const char* text)
{
    return QString::fromUtf8(text);
}

// A day as the start of the stored "YYYY-MM-DD HH:MM:SS" text: every value of that day,
// with or without its time, sorts at or after it, and every value of the day before
// sorts below it.
QString DayText(const QDate& day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

// What the movements of product `m.CODM` dated after the inventory's day changed in its
// stock (`change`: in quantity, value or value with VAT, what came in less what went out;
// an exit written by an earlier version may lack its value: its rounded value stands in
// for it). `lot` narrows them to one expiry date. Read through the product-and-date index:
// nothing to read for a day after the product's last movement.
QString Later(const char* change, const QString& lot = {})
{
    return S("ifnull((Select sum(") + S(change) +
           S(") from TestProduse l where l.id_Produs_in = m.CODM and l.Data >= :pto") + lot + S("), 0)");
}
const char* kQuantityChange = "ifnull(l.Cantit_in, 0) - ifnull(l.Cantit_out, 0)";
const char* kValueChange =
    "case when l.ACT = 'NIR' then ifnull(l.PretTotal, 0) else -coalesce(l.IesiriValorice, l.PretTotal, 0) end";
const char* kValueVatChange =
    "case when l.ACT = 'NIR' then ifnull(l.ValoarecuTVA, 0) else -coalesce(l.IesiriValoriceTVA, l.ValoarecuTVA, 0) end";

// The product's latest movement up to the day gives the row its date.
const char* kLastDate = "(Select max(l.Data) from TestProduse l where l.id_Produs_in = m.CODM and l.Data < :pto)";

// Warehouses in name order, each with its products in name order (products that share a
// name stay apart: their id orders them). Both come from the name indexes, so the rows
// are made as they are read, without sorting the whole inventory first. Warehouses that
// share a name have their products listed together, in one name order: that order needs
// the whole list sorted.
QString InventoryOrder(bool sharedWarehouseNames)
{
    return S("Order by c.Denumire COLLATE ROCASE, ") + (sharedWarehouseNames ? S("") : S("c.cod, ")) +
           S("m.Denumire COLLATE ROCASE, m.CODM");
}

// The warehouses are walked first (CROSS JOIN keeps them the outer loop whatever the
// planner's statistics say), each with its products.
const char* kInventoryFrom =
    "from (CPS c CROSS JOIN dep_Mat m ON m.CAPSP = c.cod) INNER JOIN dep_Furn f ON m.CODF = f.CODF ";

// The rows of the inventory, the columns of Tmp_Stocuri in its order, in the printed order.
// The stock of each product at the end of a day: what its card holds now (the running
// totals of its latest movement, whatever order the documents were keyed in) less what the
// movements dated after that day changed. Its date is that of the product's latest
// movement up to the day.
QString InventoryRows(bool sharedWarehouseNames)
{
    // The value decides whether the product is listed (a name in Where would be the
    // movement's own StocValoric).
    const QString value = S("round(ifnull(t.StocValoric, 0) - ") + Later(kValueChange) + S(", 6)");
    return S("Select m.Denumire as Material, f.Denumire as Furn, c.Denumire as Magaz, "
             "round(ifnull(t.StocCant, 0) - ") + Later(kQuantityChange) + S(", 3) as StocCant, ") + value +
           S(" as StocValoric, ") + S(kLastDate) +
           S(" as Data, NULL as dataexp, m.CODM as id_mat, NULL as nir, NULL as id ") + S(kInventoryFrom) +
           S("LEFT JOIN TestProduse t ON t.id = (Select l.id from TestProduse l where l.id_Produs_in = m.CODM "
             "Order by l.id desc Limit 1) Where ") +
           value + S(" > 0.00002 ") + InventoryOrder(sharedWarehouseNames);
}

// The goods on hand at the end of a day, one row per product and expiry date (a lot): the
// stock layers held now less what the movements dated after that day changed, with the
// lot's value with VAT. A product's lots are the expiry dates of its layers and of its
// later movements, in date order (no date first).
QString ExpiryInventoryRows(bool sharedWarehouseNames)
{
    const QString ofLot = S(" and l.DataExp is lot.value");
    const auto layers = [](const char* column) {
        return S("ifnull((Select sum(s.") + S(column) +
               S(") from StareActuala s where s.id_produs_in = m.CODM and s.dataexp is lot.value), 0)");
    };
    const QString value = S("round(") + layers("prettotaltva") + S(" - ") + Later(kValueVatChange, ofLot) + S(", 6)");
    return S("Select m.Denumire as Material, f.Denumire as Furn, c.Denumire as Magaz, round(") + layers("cantit_in") +
           S(" - ") + Later(kQuantityChange, ofLot) + S(", 3) as StocCant, ") + value + S(" as StocValoric, ") +
           S(kLastDate) + S(" as Data, lot.value as dataexp, m.CODM as id_mat, NULL as nir, NULL as id ") +
           S(kInventoryFrom) +
           S("INNER JOIN json_each((Select json_group_array(e) from ("
             "Select dataexp as e from StareActuala where id_produs_in = m.CODM "
             "Union Select DataExp from TestProduse where id_Produs_in = m.CODM and Data >= :pto "
             "Order by 1))) lot Where ") +
           value + S(" > 0.00001 ") + InventoryOrder(sharedWarehouseNames);
}

const char* kInventoryColumns = "Insert into Tmp_Stocuri (Material, Furn, Magaz, StocCant, StocValoric, Data, dataexp, "
                                "id_mat, nir, id) ";

bool IsEmptyValue(const QVariant& v)
{
    return v.isNull() || !v.isValid() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty());
}

} // namespace

QString NoCardRowsText()
{
    return S("Nu exista inregistrari!");
}

QString CardDateErrorText()
{
    return S("Data nu este setata corect. dd.mm.yyyy e corect");
}

QString NoVoucherText()
{
    return S("Nici un bon emis in intervalul acesta!");
}

QString InvoicedExitsErrorText()
{
    return S("Eroare la deschiderea bazei");
}

CardPriceLists StockCardPriceLists(const std::vector<CardPriceRow>& rows, const suite::FormatSettings& fs)
{
    CardPriceLists lists;
    bool started = false;
    std::int64_t lastWithVat = 0;
    std::int64_t lastWithoutVat = 0;
    for (const CardPriceRow& row : rows) {
        if (IsEmptyValue(row.pret) || row.act != QLatin1String("NIR"))
            continue;
        // Each price as the rows hold it (up to four decimals), as the card's rows print it.
        const std::int64_t withVat = IsEmptyValue(row.pretValoric) ? 0 : db::VariantToCurrency(row.pretValoric).count;
        const std::int64_t withoutVat = db::VariantToCurrency(row.pret).count;
        if (!started) {
            lists.withVat = suite::CurrToStr(withVat, fs);
            lists.withoutVat = suite::CurrToStr(withoutVat, fs);
            started = true;
        } else {
            if (withVat != lastWithVat)
                lists.withVat += S("; ") + suite::CurrToStr(withVat, fs);
            if (withoutVat != lastWithoutVat)
                lists.withoutVat += S("; ") + suite::CurrToStr(withoutVat, fs);
        }
        lastWithVat = withVat;
        lastWithoutVat = withoutVat;
    }
    return lists;
}

StockReports::StockReports(Tdm& dm, QString programFolder, QWidget* owner)
    : dm_(dm), templates_(std::make_unique<reports::ProgramTemplates>(std::move(programFolder), dm.registry, dm.fs,
                                                                       owner)),
      pr2_(std::make_unique<reports::Report>())
{
    pr2_->setFormatSettings(dm_.fs);
    pr2_->bindRegistry(dm_.registry);
    // The voucher's lines are numbered by the program: the counter starts again where the
    // template's header object is generated and counts the detail rows.
    pr2_->onObjectGenerate(S("prMemoObj8"), [this] { lineCounter_ = 0; });
    pr2_->onBandGenerate(S("prHDetailBand1"), [this] {
        pr2_->setVariable(S("nrcrt"), QString::number(++lineCounter_));
    });
}

StockReports::~StockReports() = default;

reports::Report& StockReports::PreviewReportTemplate(const QString& name)
{
    return templates_->PreviewReportTemplate(S("Rapoarte\\") + name + S(".prt"),
                                      {{S("datacr"), suite::DateToStr(workingDate(), dm_.fs)},
                                       {S("prPret"), prices_.withVat},
                                       {S("prPretftva"), prices_.withoutVat}});
}

void StockReports::EditReportTemplate(const QString& path)
{
    templates_->EditReportTemplate(path);
}

// ---- Inventory ------------------------------------------------------------------------

bool StockReports::sharedWarehouseNames()
{
    return db::Command(dm_.cnc, S("Select exists (Select 1 from CPS Group by Denumire COLLATE ROCASE "
                                  "Having count(*) > 1)"))
        .scalar()
        .toBool();
}

int StockReports::fillInventory(const QString& rows, const QDate& day)
{
    db::Transaction tx(dm_.cnc);
    db::Command(dm_.cnc, S("Delete from Tmp_Stocuri")).execute();
    db::Command fill(dm_.cnc, S(kInventoryColumns) + rows);
    fill.bind(S("pto"), DayText(day.addDays(1)));
    const int written = fill.execute();
    tx.commit();
    return written;
}

int StockReports::BuildStockInventory(const QDate& day)
{
    return fillInventory(InventoryRows(sharedWarehouseNames()), day);
}

int StockReports::BuildStockInventoryExp(const QDate& day)
{
    return fillInventory(ExpiryInventoryRows(sharedWarehouseNames()), day);
}

void StockReports::PrintInventory()
{
    previewInventory(InventoryRows(sharedWarehouseNames()), S("stocuri"));
}

void StockReports::PrintInventoryExp()
{
    previewInventory(ExpiryInventoryRows(sharedWarehouseNames()), S("StocuricuDataExp"));
}

// The report walks the inventory's rows as its statement makes them, so its first page
// shows before the rest is computed. Tmp_Stocuri gets the same rows once the report has
// read them all (also when it stops early, or its template is missing).
void StockReports::previewInventory(const QString& rows, const QString& templateName)
{
    const quint64 inventory = ++inventories_;
    db::DataSet& ds = dm_.adoTMPSTOC;
    ds.close();
    ds.setSql(rows);
    ds.setParam(S("pto"), DayText(workingDate().addDays(1)));
    ds.open();
    // The pages are followed from the moment they are prepared up to the first: a preview
    // may close (and stop them) as soon as it shows.
    bool keepNow = true;
    const std::function<void(reports::Report&)> show = templates_->show;
    const auto restore = qScopeGuard([&] { templates_->show = show; });
    templates_->show = [&](reports::Report& r) {
        const std::shared_ptr<reports::Preparation> pages = r.preparation();
        if (pages->isRunning()) {
            keepNow = false;
            QObject::connect(pages.get(), &reports::Preparation::ended, pages.get(),
                             [this, inventory, alive = std::weak_ptr<char>(alive_)] {
                                 if (alive.expired())
                                     return;
                                 keepInventoryLater(inventory);
                             });
        }
        show(r);
    };
    try {
        PreviewReportTemplate(templateName);
    } catch (...) {
        keepInventory(inventory);
        throw;
    }
    if (keepNow)
        keepInventory(inventory);
}

// The rows the report did not read (its preview closed early) are read in short steps
// between the user's actions, then the table is written: the close does not wait for them.
void StockReports::keepInventoryLater(quint64 inventory)
{
    try {
        db::DataSet& ds = dm_.adoTMPSTOC;
        if (inventory != inventories_ || !ds.active())
            return;
        if (!ds.moreToRead()) {
            keepInventory(inventory);
            return;
        }
        ds.readMore(RowsPerStep);
    } catch (const std::exception& e) {
        sys::Dialogs().error(QString::fromUtf8(e.what()));
        return;
    }
    QTimer::singleShot(0, [this, inventory, alive = std::weak_ptr<char>(alive_)] {
        if (!alive.expired())
            keepInventoryLater(inventory);
    });
}

void StockReports::keepInventory(quint64 inventory)
{
    db::DataSet& ds = dm_.adoTMPSTOC;
    if (inventory != inventories_ || !ds.active())
        return; // a later inventory has replaced these rows
    const int count = ds.recordCount();
    db::Transaction tx(dm_.cnc);
    db::Command(dm_.cnc, S("Delete from Tmp_Stocuri")).execute();
    db::Command insert(dm_.cnc, S(kInventoryColumns) + S("Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    const int columns = ds.fieldCount();
    for (int row = 1; row <= count; ++row) {
        for (int i = 0; i < columns; ++i)
            insert.bind(i, ds.valueAt(row, i));
        insert.execute();
    }
    tx.commit();
}

// ---- Stock card -----------------------------------------------------------------------

void StockReports::openWholeCard()
{
    db::DataSet& card = dm_.adoFisa;
    card.close();
    card.setSql(Tdm::StockCardStatement(false));
    card.open();
}

void StockReports::PrintStockCard(bool period, const QDate& from, const QDate& to)
{
    prices_ = {};
    db::DataSet& card = dm_.adoFisa;
    card.close();
    card.setSql(Tdm::StockCardStatement(period, true));
    card.setParam(S("pin"), dm_.adoMat.active() && !dm_.adoMat.isEmpty() ? dm_.adoMat.fieldByName(S("CodM")).value()
                                                                           : QVariant());
    if (period) {
        card.setParam(S("pd1"), DayText(from));
        card.setParam(S("pd2"), DayText(to.addDays(1)));
    }
    // The main window shows the same dataset: whatever happens, it gets its own statement
    // (the whole history) back once the card has been printed.
    struct Restore {
        StockReports* self;
        ~Restore()
        {
            try {
                self->openWholeCard();
            } catch (const std::exception& e) {
                sys::Dialogs().error(QString::fromUtf8(e.what()));
            }
        }
    } restore{this};

    try {
        card.open();
    } catch (const db::DbError&) {
        sys::Dialogs().message(CardDateErrorText());
    }

    std::vector<CardPriceRow> rows;
    if (card.active())
        for (card.first(); !card.eof(); card.next())
            rows.push_back({card.fieldByName(S("Act")).asString(), card.fieldByName(S("Pret")).value(),
                            card.fieldByName(S("PRETVALORIC")).value()});
    prices_ = StockCardPriceLists(rows, dm_.fs);
    if (rows.empty()) {
        sys::Dialogs().message(NoCardRowsText());
        return;
    }
    card.first();
    PreviewReportTemplate(S("fismag"));
}

// ---- Voucher --------------------------------------------------------------------------

void StockReports::PrintVoucher(qint64 number, int year)
{
    db::DataSet& bc = dm_.adoBC;
    bc.close();
    // The year is a range of whole days, read through the date index.
    bc.setSql(S("Select TestProduse.Cod, dep_Mat.Denumire as Denumire, dep_Mat.Um, cantit_out, "
                "TestProduse.pretutva AS PRET, TestProduse.iesirivaloricetva as Valoare, TestProduse.nr_nbc, "
                "TestProduse.data, CPS.Denumire as Magazie, TestProduse.pacient, TestProduse.pret as pretFaraTVA, "
                "TestProduse.iesirivalorice "
                "from ((TestProduse INNER JOIN dep_Mat ON TestProduse.id_Produs_in = dep_Mat.CODM) "
                "INNER JOIN dep_Furn ON dep_Mat.CODF = dep_Furn.CODF) INNER JOIN CPS ON dep_Mat.CAPSP = CPS.cod "
                "Where TestProduse.nr_nbc = :pd0 and TestProduse.act = 'BC' "
                "and TestProduse.data >= :py1 and TestProduse.data < :py2 Order By TestProduse.id"));
    bc.setParam(S("pd0"), number);
    bc.setParam(S("py1"), DayText(QDate(year, 1, 1)));
    bc.setParam(S("py2"), DayText(QDate(year + 1, 1, 1)));
    bc.open();
    if (bc.isEmpty()) {
        sys::Dialogs().message(NoVoucherText());
        return;
    }
    reports::Report& r = *pr2_;
    r.load(templates_->TemplateFile(S("Rapoarte\\bc.prt")));
    r.setVariable(S("datacr"), suite::DateToStr(workingDate(), dm_.fs));
    r.setVariable(S("prPret"), QString());
    // The line numbers are the program's: a template saved without their variable still
    // prints its lines.
    if (!r.hasVariable(S("nrcrt")))
        r.createVariable(S("nrcrt"));
    lineCounter_ = 0;
    r.prepare();
    templates_->show(r);
}

// ---- Exits on invoice -----------------------------------------------------------------

void StockReports::PreviewInvoicedExits(const QDate& from, const QDate& to)
{
    db::DataSet& exits = dm_.adoFacturi;
    exits.close();
    exits.setParam(S("pd1"), DayText(from));
    exits.setParam(S("pd2"), DayText(to.addDays(1)));
    try {
        exits.open();
    } catch (const db::DbError&) {
        exits.close();
        sys::Dialogs().message(InvoicedExitsErrorText());
        return;
    }
    PreviewReportTemplate(S("facturi"));
}

} // namespace stock
