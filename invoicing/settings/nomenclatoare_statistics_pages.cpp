// Pages "Statistica vanzari" (quantities sold per product in a period) and "Situatii
// totaluri" (invoiced per service, collected per category and client).
#include "invoicing/settings/nomenclatoare.h"

#include "invoicing/data/data_module.h"
#include "invoicing/settings/sales_statistics.h"
#include "platform/widgets/date_time_picker.h"
#include "platform/widgets/db_grid.h"
#include "platform/widgets/db_navigator.h"
#include "platform/widgets/guarded.h"
#include "platform/widgets/incremental_search.h"
#include "platform/widgets/month_calendar.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace invoicing {

// Builds the sales-statistics page: a pair of date pickers for the period, an incremental search
// on Denumire and a grid. The search and the grid both use source(dm_.statistica), so a match
// found by Cauta moves the grid's current row.
void TNomenclatoare::buildStatisticsPage(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    auto* period = new QHBoxLayout;
    dt1 = new widgets::DateTimePicker(page);
    dt1->setObjectName(QStringLiteral("dt1"));
    // Nulls are refused on both pickers because dt1Change reads date() from each of them on every
    // change.
    dt1->setAllowNull(false);
    dt2 = new widgets::DateTimePicker(page);
    dt2->setObjectName(QStringLiteral("dt2"));
    dt2->setAllowNull(false);
    period->addWidget(new QLabel(QStringLiteral("Din data"), page));
    period->addWidget(dt1);
    period->addSpacing(16);
    period->addWidget(new QLabel(QStringLiteral("Pana in"), page));
    period->addWidget(dt2);
    period->addStretch(1);
    layout->addLayout(period);

    auto* note = new QLabel(
        QStringLiteral("Statistica servicii/produse facturate in perioada data. Click pe Total pentru sortare"), page);
    note->setStyleSheet(QStringLiteral("color: #800000;"));
    layout->addWidget(note);

    auto* search = new QHBoxLayout;
    Cauta = new widgets::IncrementalSearch(page);
    Cauta->setObjectName(QStringLiteral("Cauta"));
    Cauta->setDataSource(source(dm_.statistica));
    Cauta->setSearchField(QStringLiteral("Denumire"));
    search->addWidget(new QLabel(QStringLiteral("Cauta"), page));
    search->addWidget(Cauta);
    search->addStretch(1);
    layout->addLayout(search);

    // Each column text is tab-separated and begins with the statistica field it shows, followed by
    // a number and the column title.
    wwDBGrid9 = makeGrid(page, dm_.statistica,
                         {QStringLiteral("Denumire\t50\tServicii/Produse"), QStringLiteral("Total\t12\tTotal")});
    wwDBGrid9->setObjectName(QStringLiteral("wwDBGrid9"));
    layout->addWidget(wwDBGrid9);

    // Both pickers call the same handler. It ignores the date passed in and reads both pickers, so
    // changing either end reopens statistica with the current pair of dates.
    for (widgets::DateTimePicker* picker : {dt1, dt2})
        connect(picker, &widgets::DateTimePicker::changed, this,
                [this](const QDate&) { widgets::RunGuarded([&] { dt1Change(); }); });
}

void TNomenclatoare::dt1Change()
{
    // OpenSalesStatistics closes statistica, sets pd1 from PeriodStart(from) and pd2 from
    // PeriodEnd(to), then reopens it.
    OpenSalesStatistics(dm_, dt1->date(), dt2->date());
}

// Lays the page out on a grid. The two calendars sit in column 0 and span both rows. The invoiced
// box is at row 0 and the collected box at row 1 of column 1, and only column 1 stretches.
void TNomenclatoare::buildTotalsPage(QWidget* page)
{
    auto* layout = new QGridLayout(page);

    auto* fromBox = new QGroupBox(QStringLiteral("De la"), page);
    auto* fromLayout = new QVBoxLayout(fromBox);
    wwDBMonthCalendar1 = new widgets::MonthCalendar(fromBox);
    wwDBMonthCalendar1->setObjectName(QString::fromLatin1(ctl::TotalsFrom));
    fromLayout->addWidget(wwDBMonthCalendar1);
    auto* toBox = new QGroupBox(QStringLiteral("Pana la"), page);
    auto* toLayout = new QVBoxLayout(toBox);
    wwDBMonthCalendar2 = new widgets::MonthCalendar(toBox);
    wwDBMonthCalendar2->setObjectName(QString::fromLatin1(ctl::TotalsTo));
    toLayout->addWidget(wwDBMonthCalendar2);
    auto* calendars = new QVBoxLayout;
    calendars->addWidget(fromBox);
    calendars->addWidget(toBox);
    calendars->addStretch(1);
    layout->addLayout(calendars, 0, 0, 2, 1);

    auto* invoiced = new QGroupBox(QStringLiteral("FACTURI EMISE, GRUPATE PE SERVICII"), page);
    auto* il = new QVBoxLayout(invoiced);
    wwDBNavigator13 = new widgets::DBNavigator(invoiced);
    wwDBNavigator13->setObjectName(QStringLiteral("wwDBNavigator13"));
    wwDBNavigator13->setDataSource(source(dm_.adoTotalServicii));
    // Each totals navigator gets the MoveButtons set plus one added Excel button, which is wired
    // to a handler of this window.
    wwDBNavigator13->setButtons(widgets::DBNavigator::MoveButtons());
    wwDBNavigator13->addButton(QStringLiteral("Excel"), QStringLiteral("Excel"), {},
                               [this] { wwDBNavigator13ButtonClick(); });
    il->addWidget(wwDBNavigator13);
    wwDBGrid13 = makeGrid(invoiced, dm_.adoTotalServicii,
                          {QStringLiteral("categorie\t18\tCategorie"), QStringLiteral("Cant\t8\tCant"),
                           QStringLiteral("Denumire\t35\tDenumire"), QStringLiteral("Total\t12\tTotal")});
    wwDBGrid13->setObjectName(QStringLiteral("wwDBGrid13"));
    // The Total column is shown with the "0.00" format.
    setColumnFormat(wwDBGrid13, {QStringLiteral("Total")}, QStringLiteral("0.00"));
    il->addWidget(wwDBGrid13);
    layout->addWidget(invoiced, 0, 1);

    auto* collected = new QGroupBox(QStringLiteral("INCASARI GRUPATE PE SERVICII"), page);
    auto* cl = new QVBoxLayout(collected);
    wwDBNavigator14 = new widgets::DBNavigator(collected);
    wwDBNavigator14->setObjectName(QStringLiteral("wwDBNavigator14"));
    wwDBNavigator14->setDataSource(source(dm_.adoTotalIncasari));
    wwDBNavigator14->setButtons(widgets::DBNavigator::MoveButtons());
    // The Excel button of the collected navigator calls wwNavButton34Click, not a handler named
    // after wwDBNavigator14.
    wwDBNavigator14->addButton(QStringLiteral("Excel"), QStringLiteral("Excel"), {}, [this] { wwNavButton34Click(); });
    cl->addWidget(wwDBNavigator14);
    wwDBGrid12 = makeGrid(collected, dm_.adoTotalIncasari,
                          {QStringLiteral("Suma\t12\tSuma"), QStringLiteral("categorie\t18\tCat"),
                           QStringLiteral("Cumparator\t35\tCumparator")});
    wwDBGrid12->setObjectName(QStringLiteral("wwDBGrid12"));
    setColumnFormat(wwDBGrid12, {QStringLiteral("Suma")}, QStringLiteral("0.00"));
    cl->addWidget(wwDBGrid12);
    layout->addWidget(collected, 1, 1);
    layout->setColumnStretch(1, 1);

    // As on the statistics page, both calendars call one handler that reads both of them, so
    // either end can change first.
    for (widgets::MonthCalendar* calendar : {wwDBMonthCalendar1, wwDBMonthCalendar2})
        connect(calendar, &widgets::MonthCalendar::changed, this,
                [this](const QDate&) { widgets::RunGuarded([&] { wwDBMonthCalendar1Change(); }); });
}

void TNomenclatoare::wwDBMonthCalendar1Change()
{
    // OpenPeriodTotals passes the pair straight on to dm.OpenServiceTotals.
    OpenPeriodTotals(dm_, wwDBMonthCalendar1->date(), wwDBMonthCalendar2->date());
}

} // namespace invoicing
