/*
 * Connects the main window's order commands to the order rules and dialogs. install registers each
 * handler by name, wrapped so that errors reach the error box. Each handler checks for a current
 * client or order, asks for confirmation, then calls the matching rule. The printouts share
 * preview, which loads a template from the printing folder, binds the main window's datasets and
 * shows the report through ReportPrinting's show callback. The period dialog calls back into
 * BitBtn12Click and BitBtn14Click, which open the period datasets before previewing.
 */
#include "invoicing/orders/order_wiring.h"

#include "common/format.h"
#include "invoicing/data/data_module.h"
#include "invoicing/orders/order_dialogs.h"
#include "invoicing/orders/order_rules.h"
#include "invoicing/printing/report_adapters.h"
#include "invoicing/printing/report_preview.h"
#include "invoicing/shell/main_window.h"
#include "platform/db/dataset_helpers.h"
#include "platform/reports/report.h"
#include "platform/system/dialogs.h"
#include "platform/system/window_runner.h"
#include "platform/widgets/guarded.h"
#include "platform/widgets/month_calendar.h"

#include <QDialog>

namespace invoicing {

using db::HasRows;
using db::ValueOf;

Orders::Orders(Tdm& dm, LineBuffer& buffer, ReportPrinting& printing, TfrmMain* main)
    : dm_(dm),
      buffer_(buffer),
      printing_(printing),
      main_(main),
      frmComandaNoua_(std::make_unique<TfrmComandaNoua>(main)),
      frmDetaliiCom_(std::make_unique<TfrmDetaliiCom>(dm, main)),
      frmComenzi_(std::make_unique<TfrmComenzi>(main)),
      frxReport4_(std::make_unique<reports::Report>())
{
    // The period dialog's buttons call back into this object, which holds the dialog.
    frmComenzi_->BitBtn12Click = [this] { BitBtn12Click(); };
    frmComenzi_->BitBtn14Click = [this] { BitBtn14Click(); };
}

Orders::~Orders() = default;

void Orders::install(TfrmMain& main)
{
    main_ = &main;
    // Each action runs its handler through RunGuarded. The menu entry
    // "Genereazafacturacuservicii1Click" maps to tu1Click.
    auto plug = [&](const char* handler, void (Orders::*f)()) {
        main.setAction(QString::fromUtf8(handler), [this, f] { widgets::RunGuarded([this, f] { (this->*f)(); }); });
    };
    plug("wwDBNavigator11ButtonClick", &Orders::wwDBNavigator11ButtonClick);
    plug("wwDBNavigator11Button2Click", &Orders::wwDBNavigator11Button2Click);
    plug("Genereazaaviz2Click", &Orders::Genereazaaviz2Click);
    plug("Genereazafactura1Click", &Orders::Genereazafactura1Click);
    plug("Genereazafacturacuservicii1Click", &Orders::tu1Click);
    plug("Sumacomenzilorbifate1Click", &Orders::Sumacomenzilorbifate1Click);
    plug("Previzualizeazatoatecomenzile1Click", &Orders::Previzualizeazatoatecomenzile1Click);
    plug("wwDBNavigator11Button1Click", &Orders::wwDBNavigator11Button1Click);
    plug("wwDBNavigator12ButtonClick", &Orders::wwDBNavigator12ButtonClick);
    plug("wwDBNavigator12Button2Click", &Orders::wwDBNavigator12Button2Click);
}

void Orders::wwDBNavigator11ButtonClick()
{
    if (!HasRows(dm_.adoClienti))
        return;
    const QString client = ValueOf(dm_.adoClienti, QStringLiteral("Cumparator")).toString();
    if (sys::Dialogs().askYesNo(QStringLiteral("Doriti sa adaugati o comanda noua clientului ") + client +
                                QStringLiteral("?")) != sys::Answer::Yes)
        return;
    // Without a main window, the system clock gives the proposed date.
    const QDateTime now = main_ ? main_->now() : QDateTime::currentDateTime();
    frmComandaNoua_->prepare(now);
    if (sys::Windows().showModal(*frmComandaNoua_) != QDialog::Accepted)
        return;
    const auto order = frmComandaNoua_->order();
    if (!order)
        return;
    // The main window's working date becomes the shipping date; when it is not set, the proposed
    // date is used instead.
    const QDateTime working = dm_.windows().dateTime(Window::Main, ctl::WorkingDate);
    const QVariant id = InsertOrder(dm_, *order, working.isValid() ? working : now);
    // A null id means no client was current, so no line entry is opened.
    if (id.isNull())
        return;
    // The line entry opens only when a handler has been assigned. Its caption carries the new
    // order's id, for example "Adauga produse pe comanda 57".
    if (showOrderLineEntry)
        showOrderLineEntry(id, QStringLiteral("Adauga produse pe comanda ") + id.toString());
}

void Orders::wwDBNavigator11Button2Click()
{
    sys::Windows().showModal(*frmDetaliiCom_);
}

void Orders::Genereazaaviz2Click()
{
    if (!OrderHasLines(dm_))
        return;
    if (sys::Dialogs().askYesNo(QStringLiteral("Doriti sa emiteti aviz din aceasta comanda?")) != sys::Answer::Yes)
        return;
    OrderToDeliveryNote(dm_, buffer_);
}

void Orders::Genereazafactura1Click()
{
    if (!OrderHasLines(dm_))
        return;
    if (sys::Dialogs().askYesNo(QStringLiteral("Doriti sa emiteti factura din aceasta comanda?")) != sys::Answer::Yes)
        return;
    OrderToInvoice(dm_, buffer_);
}

void Orders::tu1Click()
{
    // Only a current order is needed, not its lines, since the summary invoice writes a line of
    // its own.
    if (ValueOf(dm_.adoComenzi, QStringLiteral("id")).isNull())
        return;
    if (sys::Dialogs().askYesNo(QStringLiteral(
            "Doriti sa emiteti factura totala din aceasta comanda cu \"Servicii conform comenzii\"?")) !=
        sys::Answer::Yes)
        return;
    OrderToSummaryInvoice(dm_);
}

void Orders::Sumacomenzilorbifate1Click()
{
    if (!HasRows(dm_.adoComenzi))
        return;
    sys::Dialogs().message(CheckedOrdersSum(dm_));
}

// ---- Printouts ------------------------------------------------------------------------------

void Orders::preview(reports::Report& report, const QString& name, const QString& period, bool everyOrder)
{
    report.setFormatSettings(dm_.fs);
    // A template that is not there gives an empty report, as the designer would open it.
    report.loadOrEmpty(printing_.TemplateFile(name));
    // The period text goes into the template's first variable only when one is given.
    if (!period.isEmpty())
        report.setVariableByPosition(1, period);
    BindMainWindowAdapters(report, dm_);
    // For C1, the template gets adoComenzi as frxDBDataset6, which lists every order of the
    // client.
    if (everyOrder)
        report.bindDataSet(QStringLiteral("frxDBDataset6"), dm_.adoComenzi);
    report.prepare();
    // Shown only when ReportPrinting has a show callback; otherwise the report is prepared and
    // left there.
    if (printing_.show)
        printing_.show(report, true);
}

void Orders::Previzualizeazatoatecomenzile1Click()
{
    preview(printing_.frxReport1(), QStringLiteral("COMENZI\\C1.fr3"), {}, true);
}

void Orders::wwDBNavigator11Button1Click()
{
    preview(printing_.frxReport1(), QStringLiteral("COMENZI\\C2.fr3"));
}

void Orders::wwDBNavigator12ButtonClick()
{
    // Labels use this object's own report, not the main window's frxReport1.
    preview(*frxReport4_, QStringLiteral("COMENZI\\eticheteC.fr3"));
}

void Orders::wwDBNavigator12Button2Click()
{
    sys::Windows().showModal(*frmComenzi_);
}

void Orders::openPeriod()
{
    OpenOrderPeriod(dm_, frmComenzi_->dt1->date(), frmComenzi_->dt2->date());
}

void Orders::BitBtn12Click()
{
    openPeriod();
    const QString period = QStringLiteral("Perioada: ") + suite::DateToStr(frmComenzi_->dt1->date(), dm_.fs) +
                           QStringLiteral(" -") + suite::DateToStr(frmComenzi_->dt2->date(), dm_.fs);
    // The period text is wrapped in single quotes with inner quotes doubled, so it reaches the
    // report as a string literal; for example, O'x becomes 'O''x'.
    preview(printing_.frxReport1(), QStringLiteral("COMENZI\\raportbucatarie.fr3"),
            QLatin1Char('\'') + QString(period).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''));
}

void Orders::BitBtn14Click()
{
    openPeriod();
    preview(*frxReport4_, QStringLiteral("COMENZI\\eticheteb.fr3"));
}

} // namespace invoicing
