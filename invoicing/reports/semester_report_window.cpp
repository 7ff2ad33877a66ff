/*
 * TfrmRaportare builds the report for a span of months in one year. It offers twelve checkable
 * months, a year edit that is reset to the current year whenever the dialog activates, the
 * currency box and a cancelled tick. Preview reads the ticks, takes the span from ChosenMonths and
 * checks the year. It then opens the span's statement into adoTotalFacturi and fills a new report
 * from the totsemestru template with the period text and TipFact. That report is shown non-modal
 * and kept in reports_.
 */
#include "invoicing/reports/semester_report_window.h"

#include "invoicing/data/data_module.h"
#include "invoicing/reports/period_report_window.h"
#include "invoicing/reports/period_reports.h"
#include "invoicing/reports/report_host.h"
#include "platform/reports/report.h"
#include "platform/system/dialogs.h"
#include "platform/system/window_runner.h"
#include "platform/widgets/guarded.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace invoicing {

TfrmRaportare::TfrmRaportare(ReportHost& host, QWidget* parent) : QDialog(parent), host_(host)
{
    setObjectName(QStringLiteral("frmRaportare"));
    setWindowTitle(QStringLiteral("Raportare semestriala"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Alegeti perioada de raportare"), this), 0, 0, 1, 2);
    CheckListBox1 = new QListWidget(this);
    CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
    // Months are added in calendar order, so row m is month m+1; BitBtn11Click relies on this when
    // it reads item(m).
    for (const char* month : {"Ian", "Feb", "Mar", "Apr", "Mai", "Iun", "Iul", "Aug", "Sep", "Oct", "Nov", "Dec"}) {
        auto* item = new QListWidgetItem(QString::fromUtf8(month), CheckListBox1);
        // The flags leave out ItemIsSelectable, so a month is chosen only by its check state.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    grid->addWidget(CheckListBox1, 1, 0, 4, 1);
    grid->addWidget(new QLabel(QStringLiteral("Bifati doar luna de start si luna de stop!"), this), 1, 1);
    auto* yearRow = new QHBoxLayout;
    yearRow->addWidget(new QLabel(QStringLiteral("An"), this));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // Four characters at most match the upper bound of 9999 checked on preview.
    Edit1->setMaxLength(4);
    yearRow->addWidget(Edit1);
    yearRow->addWidget(new QLabel(QStringLiteral("Moneda"), this));
    wwmoneda = CurrencyBox(this);
    yearRow->addWidget(wwmoneda);
    grid->addLayout(yearRow, 2, 1);
    cb1 = new QCheckBox(QStringLiteral("Facturi anulate"), this);
    cb1->setObjectName(QStringLiteral("cb1"));
    grid->addWidget(cb1, 3, 1);
    auto* note = new QLabel(QStringLiteral("Raportul se face pe facturi: anulate sau neanulate. Nu se iau in calcul "
                                           "facturile cu nr 0."),
                            this);
    note->setWordWrap(true);
    grid->addWidget(note, 4, 1);
    BitBtn11 = new QPushButton(QStringLiteral("Previzualizare"), this);
    BitBtn11->setObjectName(QStringLiteral("BitBtn11"));
    BitBtn11->setToolTip(QStringLiteral("Previzualizare"));
    BitBtn1 = new QPushButton(QStringLiteral("Iesire"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn11);
    buttons->addWidget(BitBtn1);
    grid->addLayout(buttons, 5, 0, 1, 2);
    connect(BitBtn11, &QPushButton::clicked, this, [this] { widgets::RunGuarded([this] { BitBtn11Click(); }); });
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    // FormActivate overwrites a typed year with the current one each time the dialog activates.
    sys::OnActivate(this, [this] { FormActivate(); });
}

TfrmRaportare::~TfrmRaportare() = default;

void TfrmRaportare::FormActivate()
{
    Edit1->setText(QString::number(host_.today().year()));
}

void TfrmRaportare::BitBtn11Click()
{
    std::array<bool, 12> ticked{};
    for (int m = 0; m < 12; ++m)
        ticked[m] = CheckListBox1->item(m)->checkState() == Qt::Checked;
    // The first two ticks set the span: ticking Mar, Jun and Sep gives 3..6 and ignores Sep, while
    // a single tick gives no span and the message below.
    const std::optional<MonthSpan> months = ChosenMonths(ticked);
    if (!months) {
        sys::Dialogs().message(QStringLiteral("Trebuie sa selectati luna de start si luna de stop"));
        return;
    }
    bool ok = false;
    const QString yearText = Edit1->text().trimmed();
    // Empty or non-numeric text such as "20a4" leaves ok false; "1899" converts but fails the
    // range check.
    const int year = yearText.toInt(&ok);
    if (!ok || year < 1900 || year > 9999) {
        sys::Dialogs().message(QStringLiteral("Anul trebuie sa fie un numar, de exemplu ") +
                               QString::number(host_.today().year()));
        return;
    }

    Tdm& dm = host_.dm;
    // For the span 3..6 and year 2024 the statement reads dates from 2024-03-01 00:00 up to, but
    // not including, 2024-07-01 00:00.
    const ReportStatement s = SemesterInvoicesStatement(*months, year, wwmoneda->currentText(), cb1->isChecked());
    db::DataSet& list = dm.adoTotalFacturi;
    list.close();
    list.setSql(s.sql);
    for (auto it = s.params.begin(); it != s.params.end(); ++it)
        list.setParam(it.key(), it.value());
    list.open();

    // Each click makes a fresh report. It is kept in reports_ so it outlives this method while
    // shown non-modal, and the list grows by one per preview.
    auto report = std::make_unique<reports::Report>();
    reports::Report& r = *report;
    r.setFormatSettings(dm.fs);
    r.load(host_.templateFile(QStringLiteral("TOTALSEMESTRU/totsemestru.prt")));
    r.bindRegistry(dm.registry);
    for (const QString& name : {QStringLiteral("perioada"), QStringLiteral("TipFact")})
        if (!r.hasVariable(name))
            r.createVariable(name);
    // The year goes in as trimmed text, giving for example "Luna a 3 - 6a. An: 2024".
    r.setVariable(QStringLiteral("perioada"), SemesterPeriodText(*months, yearText));
    r.setVariable(QStringLiteral("TipFact"), cb1->isChecked() ? QStringLiteral("ANULATE") : QString());
    r.prepare();
    host_.show(r, false);
    reports_.push_back(std::move(report));
}

} // namespace invoicing
