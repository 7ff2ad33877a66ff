/*
 * Builds the reporting dialog, where the user ticks months, sets a year and chooses unpaid
 * invoices and due-date order, then previews the report. Button1Click gathers these choices into a
 * DebtReportChoice and checks them. It then opens data_.adoRaportare through OpenDebtReport and
 * hands the period and kind texts to ReportPrinting. Every activation resets the year to today's,
 * and ticking Scadente also ticks the unpaid box.
 */
#include "incoming/reports/debt_report_dialog.h"

#include "incoming/reports/report_data.h"
#include "incoming/reports/report_printing.h"
#include "incoming/reports/report_queries.h"
#include "platform/system/dialogs.h"
#include "platform/system/window_runner.h"
#include "platform/widgets/guarded.h"
#include "platform/widgets/spin_edit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace incoming {

TfrmDatori::TfrmDatori(ReportData& data, ReportPrinting& printing, QWidget* parent)
    : QDialog(parent), data_(data), printing_(printing)
{
    setObjectName(QStringLiteral("frmDatori"));
    setWindowTitle(QStringLiteral("Raportare"));
    auto* layout = new QHBoxLayout(this);

    auto* monthsBox = new QGroupBox(QStringLiteral("Bifati lunile de raportare"), this);
    auto* monthsLayout = new QVBoxLayout(monthsBox);
    tabel = new QListWidget(monthsBox);
    tabel->setObjectName(QStringLiteral("tabel"));
    // Two columns of six months.
    tabel->setFlow(QListView::TopToBottom);
    // Wrapping from top to bottom in 90 by 24 cells, with a fixed height of six cells plus margin,
    // puts months 1 to 6 in the first column and 7 to 12 in the second. The fixed size and the
    // hidden scroll bars keep the list from reflowing.
    tabel->setWrapping(true);
    tabel->setResizeMode(QListView::Adjust);
    tabel->setGridSize(QSize(90, 24));
    tabel->setFixedSize(2 * 90 + 8, 6 * 24 + 8);
    tabel->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tabel->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Items are added in MonthNames order, so row i is month i + 1. setMonthTicked and
    // tickedMonths both rely on this.
    for (const QString& name : MonthNames()) {
        auto* item = new QListWidgetItem(name, tabel);
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Unchecked);
    }
    monthsLayout->addWidget(tabel);
    layout->addWidget(monthsBox);

    auto* right = new QVBoxLayout;
    auto* yearRow = new QHBoxLayout;
    auto* yearLabel = new QLabel(QStringLiteral("An "), this);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaximumWidth(70);
    yearLabel->setBuddy(Edit1);
    UpDown1 = new widgets::UpDown(this);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    // Edit1 can still be typed into outside this range, so Button1Click checks its text itself
    // through ParseReportYear rather than relying on the spinner's limits.
    UpDown1->setRange(2008, 2200);
    UpDown1->setPosition(today().year());
    UpDown1->setAssociate(Edit1);
    yearRow->addWidget(yearLabel);
    yearRow->addWidget(Edit1);
    yearRow->addWidget(UpDown1);
    yearRow->addStretch();
    right->addLayout(yearRow);
    cb1 = new QCheckBox(QStringLiteral("Facturi intrate neachitate"), this);
    cb1->setObjectName(QStringLiteral("cb1"));
    cbS = new QCheckBox(QStringLiteral("Scadente"), this);
    cbS->setObjectName(QStringLiteral("cbS"));
    right->addWidget(cb1);
    right->addWidget(cbS);
    right->addStretch();
    BitBtn1 = new QPushButton(QStringLiteral("Vizualizare"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    right->addWidget(BitBtn1);
    layout->addLayout(right);

    connect(cbS, &QCheckBox::clicked, this, [this] { cbSClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { widgets::RunGuarded([this] { Button1Click(); }); });
    // This runs on every activation, not only the first showing, so the year goes back to today's
    // each time.
    sys::OnActivate(this, [this] { FormActivate(); });
}

void TfrmDatori::setMonthTicked(int month, bool ticked)
{
    // month is 1-based, matching the order in which the items were added.
    tabel->item(month - 1)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

QList<int> TfrmDatori::tickedMonths() const
{
    QList<int> months;
    // Collects the ticked months in ascending order, 1-based: with March and June ticked the
    // result is {3, 6}.
    for (int i = 0; i < tabel->count(); ++i)
        if (tabel->item(i)->checkState() == Qt::Checked)
            months << i + 1;
    return months;
}

void TfrmDatori::FormActivate()
{
    // Both the spinner and the edit are set, because the edit's text is what Button1Click reads.
    UpDown1->setPosition(today().year());
    Edit1->setText(QString::number(today().year()));
}

void TfrmDatori::cbSClick()
{
    // Ticking Scadente forces cb1 on. Unticking Scadente leaves cb1 as it is.
    if (cbS->isChecked())
        cb1->setChecked(true);
}

void TfrmDatori::setControlsEnabled(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{tabel, Edit1, UpDown1, cb1, cbS, BitBtn1})
        w->setEnabled(on);
}

void TfrmDatori::Button1Click()
{
    DebtReportChoice choice;
    choice.months = tickedMonths();
    // With no month ticked, a message is shown and nothing is queried.
    if (choice.months.isEmpty()) {
        sys::Dialogs().message(QString::fromUtf8(NoMonthMessage));
        return;
    }
    const std::optional<int> year = ParseReportYear(Edit1->text());
    // An unreadable year puts the focus back in the edit so it can be corrected there.
    if (!year) {
        sys::Dialogs().message(QString::fromUtf8(BadYearMessage), sys::MessageKind::Warning);
        Edit1->setFocus();
        return;
    }
    choice.year = *year;
    choice.unpaid = cb1->isChecked();
    choice.byDueDate = cbS->isChecked();

    setControlsEnabled(false);
    // The guard re-enables the controls when it leaves scope, so they come back even if
    // OpenDebtReport or the preview throws.
    struct Enable {
        TfrmDatori* w;
        ~Enable() { w->setControlsEnabled(true); }
    } enable{this};
    OpenDebtReport(data_.adoRaportare, choice);
    // The period text is MonthsText of the ticked months followed by " din " and the year. The
    // kind text follows cb1 alone.
    printing_.PreviewInvoices(MonthsText(choice.months) + QStringLiteral(" din ") + QString::number(choice.year),
                              choice.unpaid ? QStringLiteral("facturi neachitate") : QStringLiteral("facturi achitate"));
}

} // namespace incoming
