/*
 * Loads report templates from the program folder, binds them to the report datasets and the data
 * module's lists, and shows their previews. Three reports live as long as this object and are
 * reloaded on each preview. The supplier list gets a new report on each call, kept in
 * graphicReports_ and shown modelessly. Every preview goes through prepareAndShow, which binds the
 * registry and prepares the report before calling show, a replaceable function that by default
 * previews over owner_.
 */
#include "incoming/reports/report_printing.h"

#include "common/path_lookup.h"
#include "incoming/data/data_module.h"
#include "incoming/reports/report_data.h"
#include "incoming/reports/report_queries.h"
#include "platform/reports/report.h"

namespace incoming {

namespace {

// Re-enables a dataset's controls when the scope ends, however it ends.
struct ControlsOff {
    explicit ControlsOff(db::DataSet& ds) : ds(ds) { ds.disableControls(); }
    ~ControlsOff() { ds.enableControls(); }
    db::DataSet& ds;
};

} // namespace

ReportPrinting::ReportPrinting(ReportData& data, QString programFolder, QWidget* owner)
    : data_(data), dm_(data.dm), folder_(std::move(programFolder)), owner_(owner),
      frxDatori_(std::make_unique<reports::Report>()), frxRegBanca_(std::make_unique<reports::Report>()),
      frxMain_(std::make_unique<reports::Report>())
{
    for (reports::Report* r : {frxDatori_.get(), frxRegBanca_.get(), frxMain_.get()})
        r->setFormatSettings(dm_.fs);
    // show can be replaced. The default previews over owner_, modally when asked.
    show = [this](reports::Report& r, bool modal) { r.preview(owner_, modal); };
}

ReportPrinting::~ReportPrinting() = default;

QString ReportPrinting::TemplateFile(const QString& name) const
{
    // Joins the folder and the name with one slash and turns backslashes into slashes: "/opt/app"
    // with "Rapoarte\Reg_Banca\regbanca.fr3" gives "/opt/app/Rapoarte/Reg_Banca/regbanca.fr3".
    QString root = folder_;
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    QString relative = name;
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return root + relative;
}

void ReportPrinting::prepareAndShow(reports::Report& r, bool modal)
{
    // The registry is bound and the report prepared before show, so the preview shows prepared
    // pages.
    r.bindRegistry(dm_.registry);
    r.prepare();
    show(r, modal);
}

void ReportPrinting::PreviewInvoices(const QString& period, const QString& kind)
{
    reports::Report& r = *frxDatori_;
    const QString name = QStringLiteral("Rapoarte\\FACTURI_PE_FURN\\test.fr3");
    // Unlike the other previews, which call load, this one uses loadOrEmpty, which leaves an empty
    // report when the file is absent.
    r.loadOrEmpty(TemplateFile(name));
    // Without its file the report is empty and has no texts to take.
    if (!suite::FindPathIgnoringCase(folder_, name).isEmpty()) {
        // Variables are set by position: 0 takes the period and 1 the kind, each passed through
        // QuotedText.
        r.setVariableByPosition(0, QuotedText(period));
        r.setVariableByPosition(1, QuotedText(kind));
    }
    r.bindDataSet(QStringLiteral("frxDBDataset1"), data_.adoRaportare);
    prepareAndShow(r, true);
}

void ReportPrinting::PreviewBankRegister(const QDate& start, const QDate& end)
{
    reports::Report& r = *frxRegBanca_;
    r.load(TemplateFile(QStringLiteral("Rapoarte\\Reg_Banca\\regbanca.fr3")));
    // Only variable 1 is set here, with the two dates joined by " - ".
    r.setVariableByPosition(1, QuotedText(suite::DateToStr(start, dm_.fs) + QStringLiteral(" - ") +
                                          suite::DateToStr(end, dm_.fs)));
    r.bindDataSet(QStringLiteral("frxDBDataset1"), data_.adoREGBANCA);
    prepareAndShow(r, true);
}

void ReportPrinting::PreviewSupplierList()
{
    // Both lists keep their controls off until this function returns, which covers loading,
    // preparing and starting the modeless preview.
    ControlsOff suppliers(dm_.adoClienti);
    ControlsOff invoices(dm_.adoNrFactIN);
    auto report = std::make_unique<reports::Report>();
    reports::Report& r = *report;
    r.setFormatSettings(dm_.fs);
    r.load(TemplateFile(QStringLiteral("Rapoarte\\Furnizori\\Furnizori.prt")));
    prepareAndShow(r, false);
    // The report is kept after this call because the modeless preview stays open. Each call adds
    // one more report to the list.
    graphicReports_.push_back(std::move(report));
}

void ReportPrinting::PreviewSupplierHistory()
{
    // The payments dataset is opened for the current supplier first, so the third dataset matches
    // the supplier row bound below.
    OpenSupplierPayments(data_.adoAchitariRaportare, dm_.CurrentSupplierId());
    reports::Report& r = *frxMain_;
    r.load(TemplateFile(QStringLiteral("Rapoarte\\Furnizori\\istoric.fr3")));
    // Only the row the supplier list stands on goes to frxDBDataset1. The invoice list and the
    // payments are bound whole.
    r.bindDataSet(QStringLiteral("frxDBDataset1"), dm_.adoClienti, reports::RowScope::CurrentRowOnly);
    r.bindDataSet(QStringLiteral("frxDBDataset2"), dm_.adoNrFactIN);
    r.bindDataSet(QStringLiteral("frxDBDataset3"), data_.adoAchitariRaportare);
    prepareAndShow(r, true);
}

} // namespace incoming
