/*
 * Builds the bank-register window. Two month calendars choose the period, a read-only grid shows
 * data_.adoREGBANCA through a data source, and a button previews the printed register. Every
 * calendar change or day click reopens the dataset through OpenBankRegister with the two calendar
 * dates. The preview takes the same two dates, so the printout covers the period the grid shows.
 */
#include "incoming/reports/bank_register_window.h"

#include "incoming/reports/report_data.h"
#include "incoming/reports/report_printing.h"
#include "incoming/reports/report_queries.h"
#include "platform/widgets/data_source.h"
#include "platform/widgets/db_grid.h"
#include "platform/widgets/guarded.h"
#include "platform/widgets/month_calendar.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace incoming {

TfrmRegBanca::TfrmRegBanca(ReportData& data, ReportPrinting& printing, QWidget* parent)
    : QDialog(parent), data_(data), printing_(printing)
{
    setObjectName(QStringLiteral("frmRegBanca"));
    setWindowTitle(QStringLiteral("Registrul de Banca"));
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    dt1 = new widgets::MonthCalendar(this);
    dt1->setObjectName(QStringLiteral("dt1"));
    dt2 = new widgets::MonthCalendar(this);
    dt2->setObjectName(QStringLiteral("dt2"));
    // Both calendars get the same locale and sit side by side. dt1 is the start and dt2 the end of
    // the period that dt1Change passes on.
    for (widgets::MonthCalendar* c : {dt1, dt2}) {
        c->setLocale(QLocale(QLocale::Romanian, QLocale::Romania)); // month and day names
        top->addWidget(c);
    }
    top->addStretch();
    BitBtn1 = new QPushButton(QStringLiteral("Preview Registru de Banca"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    top->addWidget(BitBtn1, 0, Qt::AlignBottom);
    layout->addLayout(top);

    // The data source binds the grid to the dataset held in ReportData, so the grid and the
    // printed register read the same rows.
    dsRegBanca = new widgets::DataSource(&data_.adoREGBANCA, this);
    dsRegBanca->setObjectName(QStringLiteral("dsRegBanca"));
    wwDBGrid1 = new widgets::DBGrid(this);
    wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
    wwDBGrid1->setReadOnly(true);
    wwDBGrid1->setRowSelect(true);
    wwDBGrid1->setDataSource(dsRegBanca);
    QList<widgets::GridColumn> columns;
    // Adds one column description. format is set only when given, so columns without it keep the
    // field's own display format, which ReportData sets to dd.mm.yyyy or 0.00 on the date and
    // money fields.
    auto column = [&](const char* field, const char* title, int width, const char* format = nullptr) {
        widgets::GridColumn c;
        c.fieldName = QString::fromUtf8(field);
        c.title = QString::fromUtf8(title);
        c.width = width;
        if (format)
            c.displayFormat = QString::fromUtf8(format);
        columns << c;
    };
    column("nrdoc", "OP", 8);
    column("data", "Data OP", 10, "dd.mm.yyyy");
    column("Coments", "Comentarii", 16);
    column("Denumire", "Furnizor", 22);
    column("sumaplatita", "Suma OP", 11);
    column("SumaTotala", "Suma facturata", 12);
    column("DataFactura", "Data factura", 10, "dd.mm.yyyy");
    column("RestPlata", "RestPlata", 8);
    column("NF", "NF", 6);
    column("SerieFact", "Serie", 6);
    wwDBGrid1->setColumns(columns);
    // Denumire takes the width left over when the window is widened.
    wwDBGrid1->setStretchColumn(QStringLiteral("Denumire"));
    layout->addWidget(wwDBGrid1, 1);

    for (widgets::MonthCalendar* c : {dt1, dt2}) {
        // Both the changed and the dayClicked signals reopen the register, each through
        // RunGuarded.
        connect(c, &widgets::MonthCalendar::changed, this, [this] { widgets::RunGuarded([this] { dt1Change(); }); });
        connect(c, &widgets::MonthCalendar::dayClicked, this, [this] { widgets::RunGuarded([this] { dt1Change(); }); });
    }
    connect(BitBtn1, &QPushButton::clicked, this, [this] { widgets::RunGuarded([this] { BitBtn1Click(); }); });
    resize(1000, 600);
}

void TfrmRegBanca::dt1Change()
{
    OpenBankRegister(data_.adoREGBANCA, dt1->date(), dt2->date());
}

void TfrmRegBanca::BitBtn1Click()
{
    // Before any day was chosen the register is that of the days the calendars show.
    if (!data_.adoREGBANCA.active())
        dt1Change();
    // The preview gets only the dates and binds adoREGBANCA itself, so the dataset must already be
    // open, which the check above makes sure of.
    printing_.PreviewBankRegister(dt1->date(), dt2->date());
}

} // namespace incoming
