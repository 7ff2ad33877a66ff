#include "stock/reports/stock_reports.h"

#include "common/money.h"
#include "platform/db/command.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"
#include "platform/db/value.h"
#include "platform/reports/report.h"
#include "platform/system/dialogs.h"
#include "stock/data/data_module.h"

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

// What a movement dated after the inventory's day changed in its product's stock: what came
// in less what went out, in quantity, value and value with VAT (an exit written by an
// earlier version may lack its value: its rounded value stands in for it).
const char* kLaterChange =
    "Select id_Produs_in as p, DataExp as e, "
    "ifnull(Cantit_in, 0) - ifnull(Cantit_out, 0) as q, "
    "case when ACT = 'NIR' then ifnull(PretTotal, 0) else -coalesce(IesiriValorice, PretTotal, 0) end as v, "
    "case when ACT = 'NIR' then ifnull(ValoarecuTVA, 0) else -coalesce(IesiriValoriceTVA, ValoarecuTVA, 0) end as vt "
    "from TestProduse where Data >= :pto";

// The stock of each product at the end of a day: what its card holds now (the running
// totals of its latest movement, whatever order the documents were keyed in) less what the
// movements dated after that day changed. Its date is that of the product's latest
// movement up to the day. Products that share a name stay apart: the product id orders
// them after the names.
QString InventoryStatement()
{
    return S("Insert into Tmp_Stocuri (Material, StocCant, StocValoric, Magaz, Furn, Data, id_mat) "
             "With later as (Select p, sum(q) as q, sum(v) as v from (") +
           S(kLaterChange) +
           S(") Group by p) "
             "Select m.Denumire, round(ifnull(t.StocCant, 0) - ifnull(later.q, 0), 3) as cant, "
             "round(ifnull(t.StocValoric, 0) - ifnull(later.v, 0), 6) as val, CPS.Denumire, dep_Furn.Denumire, "
             "(Select max(l.Data) from TestProduse l where l.id_Produs_in = m.CODM and l.Data < :pto), m.CODM "
             "from ((dep_Mat m INNER JOIN dep_Furn ON m.CODF = dep_Furn.CODF) INNER JOIN CPS ON m.CAPSP = CPS.cod) "
             "LEFT JOIN TestProduse t ON t.id = (Select l.id from TestProduse l where l.id_Produs_in = m.CODM "
             "Order by l.id desc Limit 1) "
             "LEFT JOIN later ON later.p = m.CODM "
             "Where val > 0.00002 "
             "Order by CPS.Denumire COLLATE ROCASE, m.Denumire COLLATE ROCASE, m.CODM");
}

// The goods on hand at the end of a day, one row per product and expiry date (a lot): the
// stock layers held now less what the movements dated after that day changed, with the
// lot's value with VAT.
QString ExpiryInventoryStatement()
{
    return S("Insert into Tmp_Stocuri (Material, StocCant, StocValoric, Magaz, Furn, Data, dataexp, id_mat) "
             "With lots as (Select p, e, round(sum(q), 3) as q, round(sum(vt), 6) as vt from ("
             "Select id_produs_in as p, dataexp as e, cantit_in as q, prettotaltva as vt from StareActuala "
             "Union all Select p, e, -q, -vt from (") +
           S(kLaterChange) +
           S(")) Group by p, e) "
             "Select m.Denumire, lots.q, lots.vt, CPS.Denumire, dep_Furn.Denumire, "
             "(Select max(l.Data) from TestProduse l where l.id_Produs_in = m.CODM and l.Data < :pto), lots.e, "
             "m.CODM "
             "from ((lots INNER JOIN dep_Mat m ON m.CODM = lots.p) INNER JOIN dep_Furn ON m.CODF = dep_Furn.CODF) "
             "INNER JOIN CPS ON m.CAPSP = CPS.cod "
             "Where lots.vt > 0.00001 "
             "Order by CPS.Denumire COLLATE ROCASE, m.Denumire COLLATE ROCASE, m.CODM, lots.e");
}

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

void StockReports::PreviewReportTemplate(const QString& name)
{
    templates_->PreviewReportTemplate(S("Rapoarte\\") + name + S(".prt"),
                                      {{S("datacr"), suite::DateToStr(workingDate(), dm_.fs)},
                                       {S("prPret"), prices_.withVat},
                                       {S("prPretftva"), prices_.withoutVat}});
}

void StockReports::EditReportTemplate(const QString& path)
{
    templates_->EditReportTemplate(path);
}

// ---- Inventory ------------------------------------------------------------------------

int StockReports::BuildStockInventory(const QDate& day)
{
    db::Transaction tx(dm_.cnc);
    db::Command(dm_.cnc, S("Delete from Tmp_Stocuri")).execute();
    db::Command fill(dm_.cnc, InventoryStatement());
    fill.bind(S("pto"), DayText(day.addDays(1)));
    const int rows = fill.execute();
    tx.commit();
    return rows;
}

int StockReports::BuildStockInventoryExp(const QDate& day)
{
    db::Transaction tx(dm_.cnc);
    db::Command(dm_.cnc, S("Delete from Tmp_Stocuri")).execute();
    db::Command fill(dm_.cnc, ExpiryInventoryStatement());
    fill.bind(S("pto"), DayText(day.addDays(1)));
    const int rows = fill.execute();
    tx.commit();
    return rows;
}

void StockReports::PrintInventory()
{
    BuildStockInventory(workingDate());
    dm_.adoTMPSTOC.close();
    dm_.adoTMPSTOC.open();
    PreviewReportTemplate(S("stocuri"));
}

void StockReports::PrintInventoryExp()
{
    BuildStockInventoryExp(workingDate());
    dm_.adoTMPSTOC.close();
    dm_.adoTMPSTOC.open();
    PreviewReportTemplate(S("StocuricuDataExp"));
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
