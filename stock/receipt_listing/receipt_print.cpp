/*
 * Loads receipt lines into the data module's adoNIR dataset, either by number within a year or by
 * a span of days, and previews them through the nir.prt template. Print picks the query from the
 * request's criterion. If no row comes back it shows a message and stops; otherwise it loads the
 * template, sets "datacr" and "prPret", prepares the report and hands it to `show`. Two report
 * events share lineCounter_: a receipt's heading object resets it, and each detail band raises it
 * and writes it to "nrcrt".
 */
#include "stock/receipt_listing/receipt_print.h"

#include "common/format.h"
#include "ledgers/stock/stock_ledger.h"
#include "platform/reports/report.h"
#include "platform/system/dialogs.h"
#include "stock/data/data_module.h"

namespace stock {

namespace {

// One row per receipt line, with its product, warehouse and supplier.
constexpr char PrintRows[] =
    "Select TestProduse.Cod, dep_Mat.Denumire as Denumire, dep_Mat.Um, TestProduse.Pret, "
    "Round(TestProduse.PretTOTAL, 2) as Valoare, Round(TESTPRODUSE.TVA, 2) as TVATOTAL, "
    "(PRETTOTAL + tva) as PretTotalTVA, CPS.Denumire as Magazie, dep_furn.denumire as Furnizor, "
    "TestProduse.nr_nbc, TestProduse.ACT, dep_furn.localitate, nir.data, nir.auto, nir.datafact, nir.factnr, "
    "cantit_in, testproduse.tva, TestProduse.id as keyin, id_nir "
    "from (((NIR INNER Join TestProduse On TestProduse.id_nir = NIR.id) "
    "Inner Join dep_Mat ON TestProduse.id_Produs_in = dep_Mat.CODM) "
    "INNER JOIN CPS ON dep_Mat.CAPSP = CPS.cod) "
    "Inner Join Dep_Furn On DEp_Furn.codf = NIR.id_furn ";
// The template groups by receipt: a receipt's lines come together, in the order written
// (ordered by the receipt's key, so that the date index still finds the receipts).
constexpr char PrintOrder[] = " Order By NIR.id, TestProduse.id";

// A day as the day part of the stored "YYYY-MM-DD HH:MM:SS" text: every stored value of
// that day, with or without a time, sorts at or after it.
QString DayText(const QDate& day)
{
    // Bounds are always a day start paired with "<" on the following day, so a range never needs a
    // time part.
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

ParsedNumberAndYear ParseNumberAndYear(const QString& numberText, const QString& yearText)
{
    ParsedNumberAndYear r;
    // The number is read first, so when both boxes are bad the message names the number box only;
    // the year is still parsed.
    if (const auto n = suite::TryStrToInt(numberText.trimmed()))
        r.number = *n;
    else
        r.error = QStringLiteral("'%1' nu este un numar de NIR valid.").arg(numberText);
    const auto y = suite::TryStrToInt(yearText.trimmed());
    // A year outside 1..9999 is refused like a non-number: "0" or "10000" both give the year
    // message and leave `year` empty.
    if (y && *y >= 1 && *y <= 9999)
        r.year = int(*y);
    else if (r.error.isEmpty())
        r.error = QStringLiteral("'%1' nu este un an valid.").arg(yearText);
    return r;
}

ReceiptPrint::ReceiptPrint(Tdm& dm, QString programFolder, QWidget* owner)
    : dm_(dm), folder_(std::move(programFolder)), owner_(owner), pr1_(std::make_unique<reports::Report>())
{
    pr1_->setFormatSettings(dm_.fs);
    pr1_->bindRegistry(dm_.registry);
    pr1_->onObjectGenerate(QStringLiteral("prMemoObj57"), [this] { pr1FirstPassObject(); });
    pr1_->onBandGenerate(QStringLiteral("prHDetailBand1"), [this] { pr1BandGenerateCell(); });
    // The preview opens over the print dialog while that waits (the shared preview does).
    show = [this](reports::Report& r) { r.preview(owner_, /*modal=*/false); };
}

ReceiptPrint::~ReceiptPrint() = default;

QString ReceiptPrint::TemplateFile() const
{
    // The folder may come with or without a trailing slash: "prog" and "prog/" both give
    // "prog/Rapoarte/nir.prt".
    QString root = folder_;
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    return root + QStringLiteral("Rapoarte/nir.prt");
}

void ReceiptPrint::OpenNIRByNumber(qint64 nr, int year)
{
    db::DataSet& rows = dm_.adoNIR;
    rows.close();
    rows.setSql(QString::fromUtf8(PrintRows) +
                QStringLiteral(" Where nir.nr = :pnir and nir.data >= :pfrom and nir.data < :pto "
                               "and testproduse.ACT = 'NIR' and dep_mat.denumire not like :padj") +
                QString::fromUtf8(PrintOrder));
    rows.setParam(QStringLiteral("pnir"), nr);
    // A year is the half-open range from its 1 January up to but not including the next year's 1
    // January, so the whole last day of the year is included.
    rows.setParam(QStringLiteral("pfrom"), DayText(QDate(year, 1, 1)));
    rows.setParam(QStringLiteral("pto"), DayText(QDate(year + 1, 1, 1)));
    // The name is wrapped in % so LIKE matches it anywhere in the product name; those lines are
    // excluded from a print by number only.
    rows.setParam(QStringLiteral("padj"), QStringLiteral("%") + QString::fromUtf8(AdjustmentProductName) +
                                               QStringLiteral("%"));
    rows.open();
}

void ReceiptPrint::OpenNIRByPeriod(const QDate& from, const QDate& to)
{
    db::DataSet& rows = dm_.adoNIR;
    rows.close();
    rows.setSql(QString::fromUtf8(PrintRows) +
                QStringLiteral(" Where nir.data >= :pdata and nir.data < :pdata1 and testproduse.ACT = 'NIR' ") +
                QString::fromUtf8(PrintOrder));
    rows.setParam(QStringLiteral("pdata"), DayText(from));
    // The end bound is the day after `to`, compared with "<", so rows on `to` with any time of day
    // are still included.
    rows.setParam(QStringLiteral("pdata1"), DayText(to.addDays(1))); // the last day is included whole
    rows.open();
}

void ReceiptPrint::Print(const ReceiptPrintRequest& request, const QDate& workingDate)
{
    if (request.criterion == ReceiptPrintRequest::Criterion::ByNumber)
        OpenNIRByNumber(request.number, request.year);
    else
        OpenNIRByPeriod(request.from, request.to);
    // The check comes before the template is loaded, so an empty result never touches the template
    // file.
    if (dm_.adoNIR.isEmpty()) {
        sys::Dialogs().message(QString::fromUtf8(NoReceiptInInterval));
        return;
    }
    reports::Report& r = *pr1_;
    r.load(TemplateFile());
    r.setVariable(QStringLiteral("datacr"), suite::DateToStr(workingDate, dm_.fs));
    r.setVariable(QStringLiteral("prPret"), QString());
    // The counter is also reset here, so numbering starts from zero even if the template's heading
    // event never fires.
    lineCounter_ = 0;
    r.prepare();
    show(r);
}

void ReceiptPrint::pr1FirstPassObject()
{
    lineCounter_ = 0;
}

void ReceiptPrint::pr1BandGenerateCell()
{
    // Example: a receipt with three lines gets "nrcrt" values 1, 2 and 3; the next receipt's
    // heading resets the counter to 0.
    ++lineCounter_;
    pr1_->setVariable(QStringLiteral("nrcrt"), QString::number(lineCounter_));
}

} // namespace stock
