/*
 * Fills and shows the cash book's two reports: the daily sheet and the listing of a period's
 * operations. The constructor gives both report components the data module's format settings and
 * dataset registry, then loads a stored layout into each from the resources. Preview, print and
 * design go through function members set in the constructor. Previewing or printing a sheet loads
 * the program's sheet template, sets the day, amount and footer variables from the current sheet,
 * and prepares the report. A month listing first reopens the data module's period dataset, then
 * loads its template and shows it unless the period holds no operations.
 */
#include "cashbook/printing/sheet_printing.h"

#include "cashbook/data/data_module.h"
#include "platform/reports/report.h"
#include "platform/reports/program_templates.h"
#include "platform/reports/report_template.h"
#include "platform/system/dialogs.h"

#include <QFile>

// The window's stored layouts live in the library; a static library's resources are
// registered by hand.
static void InitStoredLayouts()
{
    Q_INIT_RESOURCE(layouts);
}

namespace cashbook {

namespace {

// The layout a report component holds before any template is loaded into it.
void LoadStoredLayout(reports::Report& r, const QString& resource)
{
    QFile f(resource);
    // If the resource cannot be opened, the report is silently left without a stored layout.
    if (f.open(QIODevice::ReadOnly))
        r.setLayout(reports::ParseTemplate(f.readAll(), resource));
}

QVariant Value(const db::DataSet& ds, const char* field)
{
    const db::Field* f = ds.findField(QString::fromUtf8(field));
    // A field the dataset lacks reads as a null value, which the amounts below then treat like an
    // empty one.
    return f ? f->value() : QVariant();
}

// An amount taken to 4 decimals, then written with 2 (halves away from zero) and
// thousands separators. The second rounding works on the whole ten-thousandths, so a
// stored 0.125 is 0,13 whatever its binary neighbour.
QString MoneyText(double value, const suite::FormatSettings& fs)
{
    const std::int64_t count = suite::Currency::fromValue(value).count;
    // The count is in ten-thousandths, and integer division truncates toward zero, so adding 50
    // with the value's sign rounds halves away from zero. For example, 0.125 gives 1250, then
    // (1250+50)/100 = 13, printed as 0,13. Likewise -0.125 gives -1300/100 = -13.
    const std::int64_t cents = (count >= 0 ? count + 50 : count - 50) / 100;
    return suite::FormatThousands(static_cast<long double>(cents) / 100, 2, fs);
}

} // namespace

QList<QPair<QString, QString>> DailySheetVariables(const Tdm& dm)
{
    const db::DataSet& fise = dm.Fise;
    const QDate day = Value(fise, "Data").toDateTime().date();
    const QVariant sold = Value(fise, "Sold");
    // A sheet without operations was never summed: its empty amounts are its opening
    // balance plus nothing, not blanks.
    const bool noOperations = dm.Oper.active() && dm.Oper.isEmpty();
    auto amount = [&](const char* field, const QVariant& whenEmpty) {
        QVariant v = Value(fise, field);
        // The fallback applies only to a sheet with no operations: the opening balance for
        // receipts, total and cashier, zero for payments. Otherwise a null amount converts to 0
        // and prints as 0,00.
        if (v.isNull() && noOperations)
            v = whenEmpty;
        return MoneyText(v.toDouble(), dm.fs);
    };
    QString footer;
    // Without an open, non-empty settings row, the footer variable is empty.
    if (dm.setari.active() && !dm.setari.isEmpty())
        footer = Value(dm.setari, "footer").toString();
    return {
        {QStringLiteral("ziua"), QString::number(day.day())},
        {QStringLiteral("luna"), QString::number(day.month())},
        {QStringLiteral("anul"), QString::number(day.year())},
        {QStringLiteral("total"), amount("Sold", sold)},
        {QStringLiteral("tIncasari"), amount("Incasari", sold)},
        {QStringLiteral("tPlati"), amount("PLati", 0.0)},
        {QStringLiteral("Casier"), amount("Total", sold)},
        {QStringLiteral("footer"), footer},
    };
}

SheetPrinting::SheetPrinting(Tdm& dm, QString programFolder, QWidget* owner)
    : dm_(dm), folder_(std::move(programFolder)), owner_(owner), prReport1_(std::make_unique<reports::Report>()),
      prReport2_(std::make_unique<reports::Report>()),
      templates_(std::make_unique<reports::ProgramTemplates>(folder_, dm_.registry, dm_.fs, owner_))
{
    InitStoredLayouts();
    for (reports::Report* r : {prReport1_.get(), prReport2_.get()}) {
        r->setFormatSettings(dm_.fs);
        r->bindRegistry(dm_.registry);
    }
    LoadStoredLayout(*prReport1_, QStringLiteral(":/cashbook/layouts/fisa.prt"));
    LoadStoredLayout(*prReport2_, QStringLiteral(":/cashbook/layouts/fisalunara.prt"));
    // The default actions are a modal preview, the default printer and the templates' designer.
    show = [this](reports::Report& r) { r.preview(owner_, /*modal=*/true); };
    print = [](reports::Report& r) { r.printToDefaultPrinter(); };
    design = [this](const QString& path) { templates_->design(path); };
}

SheetPrinting::~SheetPrinting() = default;

QString SheetPrinting::TemplateFile(const QString& relative) const
{
    return templates_->TemplateFile(relative);
}

void SheetPrinting::prepareSheet()
{
    reports::Report& r = *prReport1_;
    // The template is loaded again before each preview or print, so the report always uses the
    // file as it is now.
    r.load(TemplateFile(QStringLiteral("raport\\fisa.prt")));
    for (const auto& [name, value] : DailySheetVariables(dm_))
        r.setVariable(name, value);
    r.prepare();
}

void SheetPrinting::PreviewSheet()
{
    prepareSheet();
    show(*prReport1_);
}

void SheetPrinting::PrintSheet()
{
    prepareSheet();
    print(*prReport1_);
}

void SheetPrinting::ListMonth(int month)
{
    const QDate first(today().year(), month, 1);
    // The month is taken in today's year. For February 2024, the first day is 1 Feb, and 28 days
    // later gives 29 Feb as the last day.
    dm_.OpenListing(first, first.addDays(first.daysInMonth() - 1));
    prReport2_->load(TemplateFile(QStringLiteral("raport\\fisalunara.prt")));
    ShowListing();
}

void SheetPrinting::ShowListing()
{
    // Checked after the listing is open: an empty result means none of the period's sheets has an
    // operation, and no report is prepared.
    if (dm_.FiseLunare.isEmpty()) {
        sys::Dialogs().message(QString::fromUtf8(NoSheetsInPeriod));
        return;
    }
    prReport2_->prepare();
    show(*prReport2_);
}

void SheetPrinting::EditTemplate(const QString& relative)
{
    design(TemplateFile(relative));
}

} // namespace cashbook
