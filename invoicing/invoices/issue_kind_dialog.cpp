/*
 * Builds the "Tip emitere" choice between a proforma and an invoice for the contract's services,
 * with OK and "Renunta" buttons. The caller runs the dialog and reads the choice through
 * invoiceChosen.
 */
#include "invoicing/invoices/issue_kind_dialog.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace invoicing {

TfrmPF::TfrmPF(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPF"));
    setWindowTitle(QStringLiteral("Tip emitere"));
    auto* group = new QGroupBox(QStringLiteral("Cu serviciile de pe contract ce emiteti?"), this);
    group->setObjectName(QStringLiteral("rgTip"));
    // Both radio buttons share the group as parent, which makes them mutually exclusive.
    rbProforma = new QRadioButton(QStringLiteral("Proforma"), group);
    rbProforma->setObjectName(QStringLiteral("rbProforma"));
    rbFactura = new QRadioButton(QStringLiteral("Factura"), group);
    rbFactura->setObjectName(QStringLiteral("rbFactura"));
    // Proforma is checked from the start, so one kind is always selected and OK pressed without a
    // click means a proforma.
    rbProforma->setChecked(true);
    auto* kinds = new QVBoxLayout(group);
    kinds->addWidget(rbProforma);
    kinds->addWidget(rbFactura);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Renunta"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
    setMinimumWidth(300);
}

bool TfrmPF::invoiceChosen() const
{
    // True only for Factura; because one button is always checked, false means Proforma.
    return rbFactura->isChecked();
}

} // namespace invoicing
