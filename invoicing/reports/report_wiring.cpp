/*
 * PeriodReports owns the report dialogs, a list report and the template designers, and connects
 * them to the main window. The constructor builds the ReportHost and its show callback, then
 * creates TForm4, TfrmRaportare, TfrmPrintProformaNoua and the designers, all on that host.
 * install binds the named actions and editTemplate to lambdas that capture this, so the object
 * must outlive their use. Each handler either opens one of the dialogs modally or loads a template
 * into a report and shows it through the host.
 */
#include "invoicing/reports/report_wiring.h"

#include "common/suite_paths.h"
#include "invoicing/clients/client_filter_dialog.h"
#include "invoicing/data/data_module.h"
#include "invoicing/printing/report_adapters.h"
#include "invoicing/printing/report_preview.h"
#include "invoicing/reports/delivery_note_print_window.h"
#include "invoicing/reports/period_report_window.h"
#include "invoicing/reports/period_reports.h"
#include "invoicing/reports/semester_report_window.h"
#include "invoicing/reports/template_designers.h"
#include "invoicing/settings/nomenclatoare.h"
#include "invoicing/shell/main_window.h"
#include "platform/db/dataset_helpers.h"
#include "platform/reports/report.h"
#include "platform/system/dialogs.h"
#include "platform/system/window_runner.h"
#include "platform/widgets/radio_group.h"

#include <QLineEdit>

namespace invoicing {

PeriodReports::PeriodReports(Tdm& dm, const QString& exeFolder, ReportPrinting& printing, TNomenclatoare& settings,
                             TfrmMain& main)
    : host_{dm, suite::WithTrailingSlash(exeFolder), &main, {}}, printing_(printing), settings_(settings), main_(main),
      frxReport3_(std::make_unique<reports::Report>())
{
    // The client list and the period report share the settings window's report, whose
    // preview leads from a client's name to his unpaid invoices.
    host_.show = [this](reports::Report& r, bool modal) {
        // The address comparison singles out the settings window's client-list report for the
        // drill-down callback. TForm4 fills that same report, so its period list also leads to a
        // client's unpaid invoices.
        if (&r == &settings_.clientListReport())
            r.preview(&main_, modal, [this](const QString& userData) { settings_.ClientDrillDown(userData); });
        else
            r.preview(&main_, modal);
    };
    // TForm4 gets the settings window's report by reference instead of one of its own.
    form4_ = std::make_unique<TForm4>(host_, settings.clientListReport(), &main);
    frmRaportare_ = std::make_unique<TfrmRaportare>(host_, &main);
    frmPrintProformaNoua_ = std::make_unique<TfrmPrintProformaNoua>(host_, &main);
    // The designers receive the printing's frxReport1 and this object's frxReport3, both by
    // reference.
    designers_ = std::make_unique<TemplateDesigners>(dm, host_.programFolder, printing.frxReport1(), *frxReport3_, &main);
}

PeriodReports::~PeriodReports() = default;

void PeriodReports::install(TfrmMain& main)
{
    // Each action name is paired with a member-function pointer; the loop below turns every entry
    // into one binding.
    const std::pair<const char*, void (PeriodReports::*)()> handlers[] = {
        {"otalzi1Click", &PeriodReports::otalzi1Click},
        {"asads1Click", &PeriodReports::asads1Click},
        {"Totalsemestru1Click", &PeriodReports::Totalsemestru1Click},
        {"Raportfacturineachitate1Click", &PeriodReports::Raportfacturineachitate1Click},
        {"Proformeneachitate1Click", &PeriodReports::Proformeneachitate1Click},
        {"Listaclienti1Click", &PeriodReports::Listaclienti1Click},
        {"Genereazaplicclient1Click", &PeriodReports::Genereazaplicclient1Click},
        {"Listatarife1Click", &PeriodReports::Listatarife1Click},
        {"BitBtn10Click", &PeriodReports::BitBtn10Click},
        {"wwDBNavigator4ButtonClick", &PeriodReports::wwDBNavigator4ButtonClick},
    };
    // Each lambda captures this and its member pointer, and calls that handler on this object when
    // the action runs.
    for (const auto& [name, handler] : handlers)
        main.setAction(QString::fromUtf8(name), [this, h = handler] { (this->*h)(); });
    main.editTemplate = [this](const QString& name, TemplateEngine engine) { designers_->edit(name, engine); };
}

void PeriodReports::otalzi1Click()
{
    form4_->setClientMode(false);
    form4_->setWindowTitle(QStringLiteral("Facturi emise in perioada:"));
    sys::Windows().showModal(*form4_);
}

void PeriodReports::asads1Click()
{
    Tdm& dm = host_.dm;
    // Without a current client nothing opens.
    if (!db::HasRows(dm.adoClienti))
        return;
    // Client mode makes BitBtn1Click add the client filter; the title carries the current client's
    // name.
    form4_->setClientMode(true);
    form4_->setWindowTitle(QStringLiteral("Facturi emise clientului: ") +
                           db::ValueOf(dm.adoClienti, QStringLiteral("Cumparator")).toString());
    sys::Windows().showModal(*form4_);
}

void PeriodReports::Totalsemestru1Click()
{
    sys::Windows().showModal(*frmRaportare_);
}

void PeriodReports::previewUnpaid(const QString& sql, const QString& title)
{
    // adoTotalFacturi is also filled by the semester report; the unpaid statement replaces
    // whatever it held.
    db::DataSet& list = host_.dm.adoTotalFacturi;
    list.close();
    list.setSql(sql);
    list.open();
    printing_.PreviewReportTemplate(QStringLiteral("TOTALSEMESTRU\\tot_neachitate"), {},
                                    {{QStringLiteral("titlu"), title}});
}

void PeriodReports::Raportfacturineachitate1Click()
{
    previewUnpaid(UnpaidInvoicesSql(), kUnpaidInvoicesTitle);
}

void PeriodReports::Proformeneachitate1Click()
{
    previewUnpaid(UnpaidProformasSql(), kUnpaidProformasTitle);
}

void PeriodReports::Listaclienti1Click()
{
    Tdm& dm = host_.dm;
    // The list walks the clients: the invoices and lines following each one stay still.
    db::DataSet* const held[] = {&dm.adoClienti, &dm.adoNrFAct, &dm.adoPrCump};
    // All three datasets stop updating their controls while the list is built.
    for (db::DataSet* ds : held)
        ds->disableControls();
    // Resume's destructor runs on every exit, including an exception while loading or preparing,
    // so controls are always re-enabled.
    struct Resume {
        db::DataSet* const (&sets)[3];
        ~Resume()
        {
            for (db::DataSet* ds : sets)
                ds->enableControls();
        }
    } resume{held};

    reports::Report& r = settings_.clientListReport();
    r.setFormatSettings(dm.fs);
    r.load(host_.templateFile(QStringLiteral("CLIENTI/clienti.prt")));
    r.bindRegistry(dm.registry);
    QString filtru;
    // The filter text is set only when a TfrmFilt child exists and its choice is within its items;
    // otherwise filtru stays empty. From position 8 on the typed code is appended, so caption "X"
    // at position 9 with code "12" gives "X12".
    if (const TfrmFilt* filter = main_.findChild<TfrmFilt*>()) {
        const int chosen = filter->rgfilt->itemIndex();
        const QStringList captions = filter->rgfilt->items();
        if (chosen >= 0 && chosen < captions.size())
            filtru = ClientListFilterText(captions.at(chosen), chosen, filter->Edit2->text());
    }
    r.setVariable(QStringLiteral("filtru"), filtru);
    r.setSuggestedFileName({});
    r.prepare();
    // Shown non-modal; the address check in show attaches the client drill-down.
    host_.show(r, false);
}

void PeriodReports::Genereazaplicclient1Click()
{
    // The current client's name is passed as the second argument to the template preview.
    printing_.PreviewReportTemplate(QStringLiteral("CLIENTI\\PLICCLIENTI"),
                                    db::ValueOf(host_.dm.adoClienti, QStringLiteral("Cumparator")).toString());
}

void PeriodReports::showList(const QString& templateName)
{
    reports::Report& r = *frxReport3_;
    r.setFormatSettings(host_.dm.fs);
    r.loadOrEmpty(host_.templateFile(templateName));
    BindMainWindowAdapters(r, host_.dm);
    r.setSuggestedFileName({});
    r.prepare();
    // Both lists reuse frxReport3 and, unlike the other reports here, are shown modal.
    host_.show(r, true);
}

void PeriodReports::Listatarife1Click()
{
    showList(QStringLiteral("SERVICII/meniu.fr3"));
}

void PeriodReports::BitBtn10Click()
{
    showList(QStringLiteral("SERVICII/zileplata.fr3"));
}

void PeriodReports::wwDBNavigator4ButtonClick()
{
    // Without a current delivery note a message appears and the print dialog does not open.
    if (!db::HasRows(host_.dm.adoNrProf)) {
        sys::Dialogs().message(QStringLiteral("Nu aveti selectat nici un aviz"));
        return;
    }
    sys::Windows().showModal(*frmPrintProformaNoua_);
}

} // namespace invoicing
