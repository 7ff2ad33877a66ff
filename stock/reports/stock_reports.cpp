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

// Each product's latest movement before `:pto` (latest by date, then by entry, found
// through the product-and-date index), kept when the value column leaves more than the
// threshold in stock. Products that share a name stay apart: the product id orders them
// after the names.
QString InventoryStatement(bool withExpiry)
{
    const QString value = withExpiry ? S("t.StocValoricTVAi") : S("t.StocValoric");
    const QString threshold = withExpiry ? S("0.00001") : S("0.00002");
    return S("Insert into Tmp_Stocuri (Material, StocCant, StocValoric, Magaz, Furn, Data") +
           (withExpiry ? S(", dataexp") : QString()) +
           S(") Select dep_Mat.Denumire, t.StocCant, ") + value +
           S(", CPS.Denumire, dep_Furn.Denumire, t.Data") + (withExpiry ? S(", t.DataExp") : QString()) +
           S(" from ((dep_Mat INNER JOIN dep_Furn ON dep_Mat.CODF = dep_Furn.CODF) "
             "INNER JOIN CPS ON dep_Mat.CAPSP = CPS.cod) "
             "INNER JOIN TestProduse t ON t.id = (Select l.id from TestProduse l "
             "where l.id_Produs_in = dep_Mat.CODM and l.Data < :pto Order by l.Data desc, l.id desc Limit 1) "
             "Where ") +
           value + S(" > ") + threshold +
           S(" Order by CPS.Denumire COLLATE ROCASE, dep_Mat.Denumire COLLATE ROCASE, dep_Mat.CODM");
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
    long double lastWithVat = 0;
    std::int64_t lastWithoutVat = 0;
    for (const CardPriceRow& row : rows) {
        if (IsEmptyValue(row.pret) || row.act != QLatin1String("NIR"))
            continue;
        const long double withVat = suite::RoundToDecimals(row.pretValoric.toDouble(), 2);
        const std::int64_t withoutVat = db::VariantToCurrency(row.pret).count;
        if (!started) {
            lists.withVat = suite::FloatToStr(withVat, fs);
            lists.withoutVat = suite::CurrToStr(withoutVat, fs);
            started = true;
        } else {
            if (withVat != lastWithVat)
                lists.withVat += S("; ") + suite::FloatToStr(withVat, fs);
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
    db::Command fill(dm_.cnc, InventoryStatement(false));
    fill.bind(S("pto"), DayText(day.addDays(1)));
    const int rows = fill.execute();
    tx.commit();
    return rows;
}

int StockReports::BuildStockInventoryExp(const QDate& day)
{
    db::Transaction tx(dm_.cnc);
    db::Command(dm_.cnc, S("Delete from Tmp_Stocuri")).execute();
    db::Command fill(dm_.cnc, InventoryStatement(true));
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
    card.setSql(Tdm::StockCardStatement(period));
    card.setParam(S("pin"), dm_.adoMat.active() && !dm_.adoMat.isEmpty() ? dm_.adoMat.fieldByName(S("CodM")).value()
                                                                           : QVariant());
    if (period) {
        card.setParam(S("pd1"), DayText(from));
        card.setParam(S("pd2"), DayText(to.addDays(1)));
    }
    // The main window shows the same dataset: whatever happens, it gets the whole history
    // back once the card has been printed.
    struct Restore {
        StockReports* self;
        bool period;
        ~Restore()
        {
            if (!period)
                return;
            try {
                self->openWholeCard();
            } catch (const std::exception& e) {
                sys::Dialogs().error(QString::fromUtf8(e.what()));
            }
        }
    } restore{this, period};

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
