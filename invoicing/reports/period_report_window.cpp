/*
 * Holds ReportHost's template path, the shared currency box and TForm4. TForm4 sets its end date
 * to today each time it is shown and closes adototalzi when hidden. "Vizualizare" builds the
 * period statement from the two dates, the currency and the cancelled tick, adding the current
 * client in client mode. It opens that statement into adototalzi, then loads the totals template
 * into the shared prReport1, sets TipFact and nume, and shows the report non-modal.
 */
#include "invoicing/reports/period_report_window.h"

#include "common/format.h"
#include "invoicing/data/data_module.h"
#include "invoicing/reports/period_reports.h"
#include "invoicing/reports/report_host.h"
#include "platform/db/dataset_helpers.h"
#include "platform/reports/report.h"
#include "platform/system/dialogs.h"
#include "platform/widgets/guarded.h"
#include "platform/widgets/month_calendar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

namespace invoicing {

QString ReportHost::templateFile(const QString& name) const
{
    QString relative = name;
    // Backslashes become forward slashes, so "CLIENTI\\clienti.prt" resolves to programFolder +
    // "Rapoarte/CLIENTI/clienti.prt".
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return programFolder + QStringLiteral("Rapoarte/") + relative;
}

QComboBox* CurrencyBox(QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("wwmoneda"));
    // Being editable, a currency typed here reaches the statements through currentText.
    box->setEditable(true);
    box->addItems({QStringLiteral("RON"), QStringLiteral("EURO"), QStringLiteral("$")});
    box->setCurrentIndex(0);
    return box;
}

TForm4::TForm4(ReportHost& host, reports::Report& prReport1, QWidget* parent)
    : QDialog(parent), host_(host), prReport1_(prReport1)
{
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Raportare facturi "));
    auto* grid = new QGridLayout(this);
    dt1 = new widgets::MonthCalendar(this);
    dt1->setObjectName(QStringLiteral("dt1"));
    dt1->setDate(QDate(2007, 2, 12));
    dt2 = new widgets::MonthCalendar(this);
    dt2->setObjectName(QStringLiteral("dt2"));
    grid->addWidget(new QLabel(QStringLiteral("De la"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Pana la"), this), 0, 1);
    grid->addWidget(dt1, 1, 0);
    grid->addWidget(dt2, 1, 1);

    cb1 = new QCheckBox(QStringLiteral("Raport Facturi Anulate"), this);
    cb1->setObjectName(QStringLiteral("cb1"));
    wwmoneda = CurrencyBox(this);
    BitBtn1 = new QPushButton(QStringLiteral("Vizualizare"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    auto* row = new QHBoxLayout;
    row->addWidget(cb1);
    row->addStretch();
    row->addWidget(new QLabel(QStringLiteral("Moneda"), this));
    row->addWidget(wwmoneda);
    row->addWidget(BitBtn1);
    grid->addLayout(row, 2, 0, 1, 2);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { widgets::RunGuarded([this] { BitBtn1Click(); }); });
}

void TForm4::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Only shows caused by show() reset the end date, so restoring a minimized dialog keeps a date
    // the user picked.
    if (!e->spontaneous())
        FormShow();
}

void TForm4::hideEvent(QHideEvent* e)
{
    QDialog::hideEvent(e);
    if (!e->spontaneous())
        FormClose();
}

void TForm4::FormShow()
{
    dt2->setDate(host_.today());
}

void TForm4::FormClose()
{
    // The period list is released when the dialog hides; the next "Vizualizare" reopens it with
    // new SQL.
    host_.dm.adototalzi.close();
}

void TForm4::BitBtn1Click()
{
    Tdm& dm = host_.dm;
    std::optional<qint64> client;
    QString nume = QStringLiteral("GENERAL");
    if (forClient_) {
        // In client mode with no current client the click does nothing and shows no message.
        if (!db::HasRows(dm.adoClienti))
            return;
        client = db::ValueOf(dm.adoClienti, QStringLiteral("id")).toLongLong();
        nume = db::ValueOf(dm.adoClienti, QStringLiteral("Cumparator")).toString();
    }
    // The number-order check runs only for the all-clients, not-cancelled list; otherwise
    // short-circuiting skips the extra queries.
    const bool byNumber = !client && !cb1->isChecked() && PeriodWalksByNumber(dm.cnc, dt1->date(), dt2->date());
    const ReportStatement s =
        PeriodInvoicesStatement(dt1->date(), dt2->date(), wwmoneda->currentText(), cb1->isChecked(), client, byNumber);
    db::DataSet& list = dm.adototalzi;
    // The dataset is closed before its SQL changes, then every parameter in the statement's map is
    // bound by name.
    list.close();
    list.setSql(s.sql);
    for (auto it = s.params.begin(); it != s.params.end(); ++it)
        list.setParam(it.key(), it.value());
    list.open();
    // An empty period shows both dates in the data module's format and leaves the report as it
    // was.
    if (list.isEmpty()) {
        sys::Dialogs().message(QStringLiteral("Nu aveti facturi emise in perioada: ") +
                               suite::DateToStr(dt1->date(), dm.fs) + QStringLiteral(" si ") +
                               suite::DateToStr(dt2->date(), dm.fs));
        return;
    }

    reports::Report& r = prReport1_;
    r.setFormatSettings(dm.fs);
    r.load(host_.templateFile(QStringLiteral("totalzi/totfactzi.prt")));
    r.bindRegistry(dm.registry);
    // Variables the template lacks are created first, so the setVariable calls below have a
    // target.
    for (const QString& name : {QStringLiteral("TipFact"), QStringLiteral("nume")})
        if (!r.hasVariable(name))
            r.createVariable(name);
    // TipFact reads "ANULATE" for the cancelled list and is empty otherwise.
    r.setVariable(QStringLiteral("TipFact"), cb1->isChecked() ? QStringLiteral("ANULATE") : QString());
    r.setVariable(QStringLiteral("nume"), nume);
    r.setSuggestedFileName({});
    r.prepare();
    host_.show(r, false);
}

} // namespace invoicing
