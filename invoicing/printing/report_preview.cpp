/*
 * Builds and shows every previewed document from templates below Rapoarte. Graphic templates get a
 * new report object for each preview, with variables filled from the settings row and the current
 * invoice. Document templates reuse frxReport1_, which keeps the template loaded last until the
 * next LoadDocumentTemplate. The day-list routines re-point the data module at a proforma day, and
 * restoreCurrentInvoice runs as they leave to point it back. The show and today hooks are the only
 * exits to the screen and the clock.
 */
#include "invoicing/printing/report_preview.h"

#include "invoicing/arithmetic/amount_to_words.h"
#include "invoicing/data/data_module.h"
#include "invoicing/printing/line_names_text.h"
#include "invoicing/printing/report_adapters.h"
#include "invoicing/data/windows_port.h"
#include "platform/db/value.h"
#include "platform/reports/report.h"
#include "platform/reports/report_error.h"
#include "platform/system/dialogs.h"

namespace invoicing {

namespace {

// Gives a null QVariant when the dataset is closed or empty, or when it has no such field. Callers
// then get "" from toString and 0 from toInt without checking first.
QVariant CurrentValue(const db::DataSet& ds, const QString& field)
{
    if (!ds.active() || ds.isEmpty())
        return {};
    const db::Field* f = ds.findField(field);
    return f ? f->value() : QVariant();
}

// Runs `after` when the scope ends, however it ends.
template <class F>
struct AtExit {
    F f;
    ~AtExit() { f(); }
};
template <class F>
AtExit(F) -> AtExit<F>;

} // namespace

// The comparison is exact and case-sensitive: "RON", "EURO" and "$" get words, while "ron", "Euro"
// or an empty currency give "".
QString AmountInWordsFor(const QString& moneda, double amount)
{
    int code = 0;
    if (moneda == QLatin1String("RON"))
        code = WordsCurrencyLei;
    else if (moneda == QLatin1String("EURO"))
        code = WordsCurrencyEuro;
    else if (moneda == QLatin1String("$"))
        code = WordsCurrencyDollar;
    else
        return {};
    return AmountToWords(WordsOptionNumbers, WordsLanguageRomanian, code, suite::Currency::fromValue(amount),
                         WordsLetterCaseAsIs);
}

ReportPrinting::ReportPrinting(Tdm& dm, QString programFolder, QWidget* owner)
    : dm_(dm), folder_(std::move(programFolder)), owner_(owner), frxReport1_(std::make_unique<reports::Report>())
{
    // By default a prepared report is previewed over the main window, and the modal flag is passed
    // straight through.
    show = [this](reports::Report& r, bool modal) { r.preview(owner_, modal); };
}

ReportPrinting::~ReportPrinting() = default;

QString ReportPrinting::TemplateRoot() const
{
    // Adds a slash only when one is missing: "C:/Prog" and "C:/Prog/" both give
    // "C:/Prog/Rapoarte/".
    QString root = folder_;
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    return root + QStringLiteral("Rapoarte/");
}

QString ReportPrinting::TemplateFile(const QString& name) const
{
    QString relative = name;
    // Backslashed names turn into path separators: "TVA\f5chit.prt" gives "<root>TVA/f5chit.prt".
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return TemplateRoot() + relative;
}

void ReportPrinting::RebuildLineNames()
{
    lineNames_ = BuildLineNamesText(dm_.adoPrCump);
}

QString ReportPrinting::moneyText(const char* field) const
{
    const QVariant v = CurrentValue(dm_.adoSetari, QString::fromUtf8(field));
    const suite::Currency c = db::VariantToCurrency(v);
    // The currency count is in ten-thousandths, so a stored rate with count 48765 prints as
    // 4.8765, using the data module's format settings.
    return suite::FloatToStr(static_cast<long double>(c.count) / 10000.0L, dm_.fs);
}

// ---- Names of the exported documents ------------------------------------------------

namespace {

// "<kind> <series> <number> din <date>", leaving out what the document lacks.
QString DocumentName(const QString& kind, const db::DataSet& ds, const char* series, const char* number,
                     const char* date, const suite::FormatSettings& fs)
{
    // A closed or empty dataset gives "". Empty parts are dropped, and the date only adds "din
    // <date>" when it is valid. With series "BLM", number "00120" and date 14.05.2025, the result
    // is "Factura BLM 00120 din 14.05.2025". A null series skips that field.
    if (!ds.active() || ds.isEmpty())
        return {};
    QStringList parts{kind};
    if (series)
        parts << ds.fieldByName(QString::fromUtf8(series)).asString().trimmed();
    parts << ds.fieldByName(QString::fromUtf8(number)).displayText().trimmed();
    const QDate day = ds.fieldByName(QString::fromUtf8(date)).asDateTime().date();
    if (day.isValid())
        parts << QStringLiteral("din") << suite::DateToStr(day, fs);
    parts.removeAll(QString());
    return parts.join(QLatin1Char(' '));
}

} // namespace

QString ReportPrinting::InvoiceFileName() const
{
    const db::DataSet& invoices = dm_.adoNrFAct;
    // A proforma has no number yet: its buyer tells it apart.
    if (invoices.active() && !invoices.isEmpty() && invoices.fieldByName(QStringLiteral("nf")).asInteger() == 0)
        return DocumentName(QStringLiteral("Factura proforma"), invoices, nullptr, "Cumparator", "data", dm_.fs);
    return DocumentName(QStringLiteral("Factura"), invoices, "SeriaF", "nf", "data", dm_.fs);
}

QString ReportPrinting::ReceiptFileName() const
{
    return DocumentName(QStringLiteral("Chitanta"), dm_.adoIncasari, "Seria", "NrChit", "Datachitantei", dm_.fs);
}

// ---- Graphic templates --------------------------------------------------------------

void ReportPrinting::PreviewReportTemplate(const QString& name, const QString& fileName, const Variables& extra)
{
    // setMoneda is true here, so the template's moneda variable receives the euro rate text.
    previewGraphic(name, true, fileName, extra);
}

void ReportPrinting::PreviewInvoiceTemplate(const QString& name)
{
    // setMoneda is false, so moneda keeps the value the template itself holds.
    previewGraphic(name, false, InvoiceFileName());
}

void ReportPrinting::previewGraphic(const QString& name, bool setMoneda, const QString& fileName,
                                    const Variables& extra)
{
    // Each graphic preview gets its own report object, because the preview is modeless and must
    // outlive this call.
    auto report = std::make_unique<reports::Report>();
    reports::Report& r = *report;
    r.setFormatSettings(dm_.fs);
    // A missing file throws here. The new report is then destroyed with the unique_ptr and never
    // stored.
    r.load(TemplateFile(name + QStringLiteral(".prt")));
    r.setSuggestedFileName(fileName);

    // The names are always those of the invoice current now, never an earlier one's.
    RebuildLineNames();
    // The variable is created when the template lacks it, because setting a variable the template
    // does not have reaches the caller as ReportError.
    if (!r.hasVariable(QStringLiteral("prcump")))
        r.createVariable(QStringLiteral("prcump"));
    r.setVariable(QStringLiteral("prcump"), lineNames_);
    r.setVariable(QStringLiteral("datacr"), suite::DateToStr(today(), dm_.fs));
    const QString usa = moneyText("CursDolar");
    const QString euro = moneyText("CursEuro");
    r.setVariable(QStringLiteral("USA"), usa);
    r.setVariable(QStringLiteral("euro"), euro);
    if (setMoneda)
        r.setVariable(QStringLiteral("moneda"), euro);
    r.setVariable(QStringLiteral("cnp"), CurrentValue(dm_.adoSetari, QStringLiteral("CNP")).toString());
    // When the settings row or the field is missing, the value reads as 0 and curs is set to "". A
    // value of 1 with a rate of 4.5 gives "1$= 4.5 lei".
    switch (CurrentValue(dm_.adoSetari, QStringLiteral("ValutaFact")).toInt()) {
    case 0: r.setVariable(QStringLiteral("curs"), QString()); break;
    case 1: r.setVariable(QStringLiteral("curs"), QStringLiteral("1$= ") + usa + QStringLiteral(" lei")); break;
    case 2: r.setVariable(QStringLiteral("curs"), QStringLiteral("1euro= ") + euro + QStringLiteral(" lei")); break;
    default: break; // the template keeps its own value
    }
    setInvoiceWords(r);
    // The extra variables are set after the built-in ones, so an extra entry named "moneda" or
    // "curs" replaces the built-in value.
    for (const auto& [variable, value] : extra) {
        r.createVariable(variable); // nothing when the template has it
        r.setVariable(variable, value);
    }
    BindMainWindowAdapters(r, dm_);

    r.prepare();
    show(r, false);
    // The report is kept only once prepare and show have returned. A throw in either one drops it.
    graphicReports_.push_back(std::move(report));
}

void ReportPrinting::setInvoiceWords(reports::Report& r)
{
    const QString name = QString::fromUtf8(InvoiceWordsVariable);
    // Templates that do not declare totallitere are left untouched, so this never raises a
    // missing-variable error.
    if (!r.hasVariable(name))
        return;
    const QString moneda = CurrentValue(dm_.adoNrFAct, QStringLiteral("moneda")).toString();
    const suite::Currency total = db::VariantToCurrency(CurrentValue(dm_.adoNrFAct, QStringLiteral("Total")));
    // A Total with count 1234500 is 123.45. With currency "EURO" it becomes words in euro; any
    // other currency gives "".
    r.setVariable(name, AmountInWordsFor(moneda, static_cast<double>(total.count) / 10000.0));
}

// ---- Document templates on frxReport1 -----------------------------------------------

void ReportPrinting::LoadDocumentTemplate(const QString& name)
{
    frxReport1_->setFormatSettings(dm_.fs);
    frxReport1_->load(TemplateFile(name));
}

void ReportPrinting::ShowInvoiceDocument(CurrencyVariables variables)
{
    reports::Report& r = *frxReport1_;
    const QString moneda = CurrentValue(dm_.adoNrFAct, QStringLiteral("moneda")).toString();
    QString quoted = moneda;
    // Single quotes are doubled before the text is wrapped in quotes: O'X becomes 'O''X'.
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    try {
        // Only "RON" gets "2"; every other currency, an empty one included, gets "4".
        r.setVariableByPosition(1, moneda == QLatin1String("RON") ? QStringLiteral("2") : QStringLiteral("4"));
        r.setVariableByPosition(2, QLatin1Char('\'') + quoted + QLatin1Char('\''));
    } catch (const reports::ReportError&) {
        // Optional swallows errors from these two positions only. A ReportError from ShowDocument
        // still reaches the caller.
        if (variables == CurrencyVariables::Required)
            throw;
    }
    ShowDocument();
}

void ReportPrinting::ShowDocument()
{
    reports::Report& r = *frxReport1_;
    // This uses whatever template was loaded last. Unlike the graphic previews, frxReport1 is
    // shown modally.
    r.setSuggestedFileName(InvoiceFileName());
    setInvoiceWords(r);
    BindMainWindowAdapters(r, dm_);
    r.prepare();
    show(r, true);
}

void ReportPrinting::PreviewFastReportInvoice(const QString& name)
{
    LoadDocumentTemplate(name);
    ShowInvoiceDocument();
}

void ReportPrinting::OpenDayList(const QDate& day)
{
    AtExit restore{[this] { restoreCurrentInvoice(); }};
    db::DataSet& list = dm_.adoNrFactSBL;
    // The dataset is closed before its parameters change, so open runs the query again for the new
    // day. Day, month and year fill positions 0, 1 and 2.
    list.close();
    list.setParam(0, day.day());
    list.setParam(1, day.month());
    list.setParam(2, day.year());
    list.open();
}

void ReportPrinting::ShowDayList()
{
    AtExit restore{[this] { restoreCurrentInvoice(); }};
    reports::Report& r = *frxReport1_;
    // The empty name means the export falls back to the report's title.
    r.setSuggestedFileName({}); // a list of many documents goes by its title
    BindMainWindowAdapters(r, dm_, InvoiceAdapters::DayList);
    r.prepare();
    show(r, true);
}

// The day list shares the invoice list's scroll event, which points the lines, the
// receipts, the buttons and the status panel at the proforma it passes. Run the event
// again for the invoice that is current in the client's list.
void ReportPrinting::restoreCurrentInvoice()
{
    db::DataSet& invoices = dm_.adoNrFAct;
    // The scroll handler runs only on an active list. When the list is also non-empty, this is all
    // the restore needed.
    if (invoices.active())
        dm_.adoNrFActAfterScroll(invoices);
    if (invoices.active() && !invoices.isEmpty())
        return;
    // No invoice current: what the client change leaves.
    dm_.adoPrCump.close();
    for (const char* button : {ctl::ValidateInvoice, ctl::PreviewInvoice, ctl::AddInvoiceLines, ctl::DeleteInvoiceLine})
        dm_.windows().setEnabled(Window::Main, QString::fromUtf8(button), false);
}

// ---- Receipts ---------------------------------------------------------------------------

void ReportPrinting::PreviewReceipt()
{
    // A closed or empty receipt list reads as "", so the user is asked to choose a receipt. The
    // receipt type is then compared exactly against "CHITANTA FISCALA".
    const QString kind = CurrentValue(dm_.adoIncasari, QStringLiteral("ModPlata")).toString();
    if (kind.isEmpty()) {
        sys::Dialogs().message(QStringLiteral("Alege o chitanta"));
        return;
    }
    if (kind != QLatin1String("CHITANTA FISCALA")) {
        sys::Dialogs().message(QStringLiteral("Doar pentru CHITANTE FISCALE"));
        return;
    }
    // The backslash in the name becomes a path separator in TemplateFile. Since this goes through
    // PreviewReportTemplate, moneda gets the euro rate.
    PreviewReportTemplate(QStringLiteral("TVA\\f5chit"), ReceiptFileName());
}

} // namespace invoicing
