/*
 * Builds the due-invoices window. Two calendars choose a period, an editable grid over
 * data_.adoRaportare lists the invoices with a tickable paid column, a navigator posts or cancels
 * row edits, and a read-only edit shows the total owed. dt1Change reopens the list and recomputes
 * that total. A double click positions the data module's supplier and invoice lists on the row and
 * inserts a payment there. Print previews the list with the year taken from the reporting dialog.
 * adoRaportare is shared with that dialog, so listed_ records whether the grid holds the due list.
 */
#include "incoming/reports/due_list_window.h"

#include "common/format.h"
#include "incoming/data/data_module.h"
#include "incoming/reports/debt_report_dialog.h"
#include "incoming/reports/report_data.h"
#include "incoming/reports/report_printing.h"
#include "incoming/reports/report_queries.h"
#include "platform/system/dialogs.h"
#include "platform/widgets/data_source.h"
#include "platform/widgets/db_grid.h"
#include "platform/widgets/db_navigator.h"
#include "platform/widgets/guarded.h"
#include "platform/widgets/month_calendar.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace incoming {

namespace {

// Both calendars are made alike, with grid lines hidden and Romanian month and day names.
widgets::MonthCalendar* Calendar(QWidget* parent, const char* name)
{
    auto* c = new widgets::MonthCalendar(parent);
    c->setObjectName(QString::fromUtf8(name));
    c->setGridVisible(false);
    c->setLocale(QLocale(QLocale::Romanian, QLocale::Romania)); // month and day names
    return c;
}

} // namespace

TfrmScadenta::TfrmScadenta(ReportData& data, ReportPrinting& printing, TfrmDatori& datori, QWidget* parent)
    : QDialog(parent), data_(data), printing_(printing), datori_(datori)
{
    setObjectName(QStringLiteral("frmScadenta"));
    setWindowTitle(QStringLiteral("Scadenta facturi"));
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    dt1 = Calendar(this, "dt1");
    dt2 = Calendar(this, "dt2");
    top->addWidget(dt1);
    top->addWidget(dt2);
    top->addStretch();
    layout->addLayout(top);

    dsRaportare = new widgets::DataSource(&data_.adoRaportare, this);
    dsRaportare->setObjectName(QStringLiteral("dsRaportare"));
    wwDBGrid1 = new widgets::DBGrid(this);
    wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
    wwDBGrid1->setRowSelect(true);
    wwDBGrid1->setDataSource(dsRaportare);
    QList<widgets::GridColumn> columns;
    // Returns a pointer to the appended column so the caller can set its kind or format. Each
    // pointer is used at once, before the next append.
    auto column = [&](const char* field, const char* title, int width, bool readOnly = true) {
        widgets::GridColumn c;
        c.fieldName = QString::fromUtf8(field);
        c.title = QString::fromUtf8(title);
        c.width = width;
        c.readOnly = readOnly;
        columns << c;
        return &columns.last();
    };
    // Achitata is the only editable column. When the row is posted, ReportData writes only bifat
    // back to FacturiIntrate.
    column("bifat", "Achitata", 8, false)->kind = widgets::ColumnKind::CheckBox;
    column("NF", "NF", 9);
    column("SerieFact", "Serie", 7);
    column("datascad", "Data scadentei", 12)->displayFormat = QStringLiteral("dd.mm.yyyy");
    column("Denumire", "Denumire", 26);
    column("Data", "Data", 10)->displayFormat = QStringLiteral("dd.mm.yyyy");
    column("Comentariu", "Comentariu", 22);
    column("SumaTotala", "Total", 11);
    column("Rest", "Rest de plata", 11);
    wwDBGrid1->setColumns(columns);
    wwDBGrid1->setStretchColumn(QStringLiteral("Denumire"));
    layout->addWidget(wwDBGrid1, 1);

    auto* hint = new QLabel(QStringLiteral("Cu dublu click puteti selecta factura pentru a-i introduce datele de achitare"), this);
    layout->addWidget(hint);

    auto* bottom = new QHBoxLayout;
    navigator = new widgets::DBNavigator(this);
    navigator->setObjectName(QStringLiteral("wwDBNavigator1"));
    // The navigator offers post, cancel, refresh and bookmarks, with no insert or delete.
    navigator->setButtons({widgets::NavButton::Post, widgets::NavButton::Cancel, widgets::NavButton::Refresh,
                           widgets::NavButton::SaveBookmark, widgets::NavButton::RestoreBookmark});
    navigator->setDataSource(dsRaportare);
    bottom->addWidget(navigator);
    bottom->addStretch();
    auto* totalLabel = new QLabel(QStringLiteral("Total"), this);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    Edit1->setAlignment(Qt::AlignRight);
    Edit1->setMaximumWidth(130);
    totalLabel->setBuddy(Edit1);
    bottom->addWidget(totalLabel);
    bottom->addWidget(Edit1);
    BitBtn2 = new QPushButton(QStringLiteral("Print"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    closeButton = new QPushButton(QStringLiteral("Inchide"), this);
    closeButton->setObjectName(QStringLiteral("BitBtn1"));
    bottom->addWidget(BitBtn2);
    bottom->addWidget(closeButton);
    layout->addLayout(bottom);

    for (widgets::MonthCalendar* c : {dt1, dt2}) {
        connect(c, &widgets::MonthCalendar::changed, this, [this] { widgets::RunGuarded([this] { dt1Change(); }); });
        connect(c, &widgets::MonthCalendar::dayClicked, this, [this] { widgets::RunGuarded([this] { dt1Change(); }); });
    }
    wwDBGrid1->onDblClick = [this] { widgets::RunGuarded([this] { wwDBGrid1DblClick(); }); };
    connect(BitBtn2, &QPushButton::clicked, this, [this] { widgets::RunGuarded([this] { BitBtn2Click(); }); });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    resize(980, 620);
}

void TfrmScadenta::dt1Change()
{
    OpenDueList(data_.adoRaportare, dt1->date(), dt2->date());
    // The total comes from a separate query over the same dates on the data module's connection,
    // not from summing the grid rows.
    const suite::Currency total = DueListOwed(data_.dm.CNCF, dt1->date(), dt2->date());
    Edit1->setText(suite::CurrToStr(total.count, data_.dm.fs));
    // Records that adoRaportare now holds the due list, so after a payment this query runs again
    // instead of a plain requery of whatever the reporting dialog left.
    listed_ = true;
}

void TfrmScadenta::wwDBGrid1DblClick()
{
    db::DataSet& rows = data_.adoRaportare;
    // A double click on a closed or empty list does nothing.
    if (!rows.active() || rows.isEmpty())
        return;
    if (sys::Dialogs().askYesNo(QString::fromUtf8(PayThisInvoiceQuestion)) != sys::Answer::Yes)
        return;
    // The supplier and invoice ids are read from the current row before the data module's lists
    // are moved.
    const qint64 supplier = rows.fieldByName(QStringLiteral("codf")).asInteger();
    const qint64 invoice = rows.fieldByName(QStringLiteral("ID")).asInteger();
    Tdm& dm = data_.dm;
    // The payment goes to the invoice of this row or nowhere: the main lists must stand on it.
    if (!dm.adoClienti.locate(QStringLiteral("codf"), {supplier})) {
        // If either locate fails, no payment row is inserted.
        sys::Dialogs().message(QString::fromUtf8(SupplierNotListedMessage), sys::MessageKind::Warning);
        return;
    }
    if (!dm.adoNrFactIN.locate(QStringLiteral("id"), {invoice})) {
        sys::Dialogs().message(QString::fromUtf8(InvoiceGoneMessage), sys::MessageKind::Warning);
        return;
    }
    // The new payment row is started on adoPlatiIN while the supplier and invoice lists stand on
    // this row's invoice.
    dm.adoPlatiIN.insert();
    // What the payment changed shows at once.
    if (listed_)
        dt1Change();
    else if (rows.active())
        rows.requery();
}

// When adoRaportare is already open, for example from the reporting dialog, Print previews those
// rows as they are.
void TfrmScadenta::BitBtn2Click()
{
    // Nothing listed yet at all: the list of the days the calendars show.
    if (!data_.adoRaportare.active())
        dt1Change();
    // The period text is the two calendar dates in the data module's format joined by "--", then "
    // din " and the year in the reporting dialog's Edit1. That year is read as text and can differ
    // from the calendars' years.
    const suite::FormatSettings& fs = data_.dm.fs;
    printing_.PreviewInvoices(suite::DateToStr(dt1->date(), fs) + QStringLiteral("--") + suite::DateToStr(dt2->date(), fs) +
                                  QStringLiteral(" din ") + datori_.Edit1->text(),
                              QStringLiteral("facturi scadente"));
}

} // namespace incoming
