/*
 * Lets the user choose which receipts to print, by number and year or by a period, and hands the
 * choice to onPrint as a ReceiptPrintRequest. The radio group decides which boxes are shown and
 * which ones Request reads. Each show resets it to the number criterion and sets the year box to
 * the current year. PrintReceipt bypasses the boxes and prints one receipt given by the caller.
 */
#include "stock/receipt_listing/print_dialog.h"

#include "platform/system/dialogs.h"
#include "platform/system/window_runner.h"
#include "platform/widgets/date_time_picker.h"
#include "platform/widgets/guarded.h"
#include "platform/widgets/radio_group.h"
#include "platform/widgets/spin_edit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace stock {

namespace {

// Item indices of rg, in the order its items are set.
constexpr int ByNumber = 0;
constexpr int ByPeriod = 1;

} // namespace

TfrmFilt::TfrmFilt(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFilt"));
    setWindowTitle(QStringLiteral("Tiparire NIR-uri"));

    rg = new widgets::RadioGroup(QStringLiteral("Criteriu"), this);
    rg->setObjectName(QStringLiteral("rg"));
    rg->setItems({QStringLiteral("Dupa nr"), QStringLiteral("Dupa perioada")});
    rg->setItemIndex(ByNumber);

    edNR = new QLineEdit(this);
    edNR->setObjectName(QStringLiteral("edNR"));
    UpDown1 = new widgets::UpDown(this);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    // The arrows step edNR from 0 to 32767, starting at 1.
    UpDown1->setAssociate(edNR);
    UpDown1->setRange(0, 32767);
    UpDown1->setPosition(1);

    auto* yearLabel = new QLabel(QStringLiteral("din "), this);
    edYear = new QLineEdit(this);
    edYear->setObjectName(QStringLiteral("edYear"));
    UpDown3 = new widgets::UpDown(this);
    UpDown3->setObjectName(QStringLiteral("UpDown3"));
    UpDown3->setAssociate(edYear); // whole years: no thousands separator
    UpDown3->setRange(2009, 2050);
    UpDown3->setPosition(2009);

    wwData = new widgets::DateTimePicker(this);
    wwData->setObjectName(QStringLiteral("wwData"));
    // Neither date can be empty, so a period request always has both ends.
    wwData->setAllowNull(false);
    wwPer = new widgets::DateTimePicker(this);
    wwPer->setObjectName(QStringLiteral("wwPer"));
    wwPer->setAllowNull(false);
    wwData->setDate(QDate::currentDate());
    wwPer->setDate(QDate::currentDate());

    BitBtn1 = new QPushButton(QStringLiteral("Tipareste"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setToolTip(QStringLiteral("Tipareste NIR-urile din interval din anul afisat sau NIR-urile din perioada"));
    // Default button, so Enter prints.
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("&Iesire"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));

    auto* boxes = new QGridLayout;
    lbNR = new QLabel(QStringLiteral("Nr NIR"), this);
    boxes->addWidget(lbNR, 0, 0);
    auto* number = new QHBoxLayout;
    number->addWidget(edNR);
    number->addWidget(UpDown1);
    number->addWidget(yearLabel);
    number->addWidget(edYear);
    number->addWidget(UpDown3);
    number->addStretch(1);
    boxes->addLayout(number, 0, 1);
    boxes->addWidget(new QLabel(QStringLiteral("Perioada"), this), 1, 0);
    auto* period = new QHBoxLayout;
    period->addWidget(wwData);
    period->addWidget(wwPer);
    period->addStretch(1);
    boxes->addLayout(period, 1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rg);
    layout->addLayout(boxes);
    layout->addLayout(buttons);

    connect(rg, &widgets::RadioGroup::clicked, this, [this] { widgets::RunGuarded([this] { rgClick(); }); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { widgets::RunGuarded([this] { BitBtn1Click(); }); });
    // Iesire only rejects the dialog; nothing is printed.
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // Applies the starting criterion's visibility before the first show.
    rgClick();
}

// The year box, its arrows and the first date picker are not in this list, so they stay visible
// under both criteria.
void TfrmFilt::HideCriterionControls()
{
    for (QWidget* w : std::initializer_list<QWidget*>{lbNR, edNR, UpDown1, wwPer})
        w->hide();
}

void TfrmFilt::rgClick()
{
    HideCriterionControls();
    if (rg->itemIndex() == ByNumber) {
        lbNR->show();
        edNR->show();
        UpDown1->show();
    } else {
        wwPer->show();
    }
    // wwData shows under both criteria, but only the period criterion reads it in Request.
    wwData->show();
}

// Shows the number controls and sets the first date to now before the modal show; showEvent then
// resets the criterion and the year as well.
void TfrmFilt::ShowFromMainWindow(const QDate& now)
{
    HideCriterionControls();
    lbNR->show();
    edNR->show();
    UpDown1->show();
    wwData->setDate(now);
    sys::Windows().showModal(*this);
}

void TfrmFilt::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    rg->setItemIndex(ByNumber);
    rgClick();
    // The year box is overwritten on every show, including a value written earlier by
    // PrintReceipt.
    edYear->setText(QString::number(today().year()));
}

std::optional<ReceiptPrintRequest> TfrmFilt::Request() const
{
    ReceiptPrintRequest r;
    // A period is taken as picked, with no check that its start comes before its end.
    if (rg->itemIndex() == ByPeriod) {
        r.criterion = ReceiptPrintRequest::Criterion::ByPeriod;
        r.from = wwData->date();
        r.to = wwPer->date();
        return r;
    }
    // The number criterion parses both boxes; a parse error is shown and nothing is requested.
    const ParsedNumberAndYear parsed = ParseNumberAndYear(edNR->text(), edYear->text());
    if (!parsed.error.isEmpty()) {
        sys::Dialogs().message(parsed.error, sys::MessageKind::Error);
        return std::nullopt;
    }
    // No error is taken to mean that both parsed values are set.
    r.number = *parsed.number;
    r.year = *parsed.year;
    return r;
}

void TfrmFilt::BitBtn1Click()
{
    // Prints only when there is a valid request and a handler is set.
    if (const auto request = Request(); request && onPrint)
        onPrint(*request);
}

// Writes the receipt into the boxes so the dialog shows it, then requests it directly, without
// parsing the boxes or looking at rg.
void TfrmFilt::PrintReceipt(qint64 nr, int year)
{
    edNR->setText(QString::number(nr));
    edYear->setText(QString::number(year));
    ReceiptPrintRequest r;
    r.number = nr;
    r.year = year;
    if (onPrint)
        onPrint(r);
}

} // namespace stock
