/*
 * Runs the modal "Luna de plata" dialog. It starts on the first month, year 2012 and discount 0,
 * and those values are the first choice. Picking a month only reports a free month of the current
 * contract. OK checks the three values with CheckPaidUntil and closes only when they pass. ask
 * returns the last accepted choice, so one dialog object keeps its choice, and what was typed,
 * from one ask to the next.
 */
#include "invoicing/receipts/paid_until_dialog.h"

#include "invoicing/data/month_names.h"
#include "invoicing/data/data_module.h"
#include "platform/system/dialogs.h"
#include "platform/system/window_runner.h"
#include "platform/widgets/guarded.h"
#include "platform/widgets/spin_edit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace invoicing {

// Global and null until a dialog is assigned to it.
TfrmLuna* frmLuna = nullptr;

TfrmLuna::TfrmLuna(Tdm& dm, QWidget* parent) : QDialog(parent), dm_(dm)
{
    setObjectName(QStringLiteral("frmLuna"));
    setWindowTitle(QStringLiteral("Luna de plata"));

    Label1 = new QLabel(QStringLiteral("Selectati luna, anul si discountul"), this);
    Label1->setObjectName(QStringLiteral("Label1"));

    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems(MonthNames());
    ComboBox1->setCurrentIndex(0);

    // The up-down keeps to 2010..2040 only when it is used. Text typed into the four-character
    // edit is still checked on OK.
    Edit1 = new QLineEdit(QStringLiteral("2012"), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(4);
    UpDown1 = new widgets::UpDown(this);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    UpDown1->setRange(2010, 2040);
    UpDown1->setAssociate(Edit1);
    UpDown1->setPosition(2012);

    cbDisc = new QComboBox(this);
    cbDisc->setObjectName(QStringLiteral("cbDisc"));
    // Editable, so any text can be typed. The list only offers common discounts, and OK rejects
    // anything outside 0..100.
    cbDisc->setEditable(true);
    cbDisc->addItems({QStringLiteral("0"), QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("15"),
                      QStringLiteral("20")});
    cbDisc->setCurrentIndex(0);

    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);

    auto* year = new QHBoxLayout;
    year->setContentsMargins(0, 0, 0, 0);
    year->addWidget(Edit1);
    year->addWidget(UpDown1);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Luna"), ComboBox1);
    form->addRow(QStringLiteral("Anul"), year);
    form->addRow(QStringLiteral("Discount %"), cbDisc);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    auto* main = new QVBoxLayout(this);
    main->addWidget(Label1);
    main->addLayout(form);
    main->addLayout(buttons);

    // The starting values are whole numbers, so they are the first choice.
    choice_ = *CheckPaidUntil(ComboBox1->currentIndex(), Edit1->text(), cbDisc->currentText()).choice;

    // activated fires only on the user's choice, so setCurrentIndex above does not trigger the
    // free-month lookup.
    connect(ComboBox1, &QComboBox::activated, this, [this] { widgets::RunGuarded([this] { ComboBox1Change(); }); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { widgets::RunGuarded([this] { BitBtn1Click(); }); });
}

std::optional<PaidUntilChoice> TfrmLuna::ask()
{
    // Closing the dialog any other way than OK returns nullopt. After earlier calls, choice_ still
    // holds the previous accepted choice.
    if (sys::Windows().showModal(*this) != QDialog::Accepted)
        return std::nullopt;
    return choice_;
}

void TfrmLuna::ComboBox1Change()
{
    // It does nothing without an open connection. The message only informs the user: the choice
    // and the discount stay as they are.
    if (!dm_.cnc.isOpen())
        return;
    const std::optional<FreeMonth> free =
        FreeMonthOf(dm_.cnc, CurrentContractId(dm_), ComboBox1->currentText(), Edit1->text());
    if (free)
        sys::Dialogs().message(QStringLiteral("Acest client are luna ") + free->luna + QStringLiteral(" gratuita."));
}

void TfrmLuna::BitBtn1Click()
{
    const PaidUntilCheck check = CheckPaidUntil(ComboBox1->currentIndex(), Edit1->text(), cbDisc->currentText());
    // On failure the warning names the first wrong value, and choice_ keeps the previous accepted
    // choice.
    if (!check.choice) {
        sys::Dialogs().message(check.error, sys::MessageKind::Warning);
        return; // the dialog stays open with what was typed
    }
    choice_ = *check.choice;
    accept();
}

} // namespace invoicing
