/*
 * Edits the current sheet's opening balance. openDialog shows the window modeless, and "Salveaza"
 * runs save. save refuses the untouched placeholder and any text that is not an amount, then
 * writes the amount through SetOpeningBalance and refreshes the book's display. A sheet deleted
 * elsewhere meanwhile goes to ReportSheetGone.
 */
#include "cashbook/sheets/opening_balance_dialog.h"

#include "cashbook/data/data_module.h"
#include "cashbook/sheets/sheet_actions.h"
#include "cashbook/sheets/sheet_entry.h"
#include "common/typed_amount.h"
#include "ledgers/cash/cash_ledger.h"
#include "platform/system/dialogs.h"
#include "platform/system/window_runner.h"
#include "platform/widgets/guarded.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace cashbook {

TfrmSold::TfrmSold(Tdm& dm, QWidget* parent) : QDialog(parent), dm_(dm)
{
    setObjectName(QStringLiteral("frmSold"));
    setWindowTitle(QStringLiteral("Sold fisa curenta"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Editare sold pentru fisa curenta"), this));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Suma [lei]: "), this));
    // save treats this exact text as "nothing typed".
    Edit1 = new QLineEdit(QStringLiteral("---"), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(Edit1, 1);
    layout->addLayout(row);
    Button1 = new QPushButton(QStringLiteral("Salveaza"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    layout->addWidget(Button1, 0, Qt::AlignRight);
    connect(Button1, &QPushButton::clicked, this, [this] { widgets::RunGuarded([this] { save(); }); });
    setMinimumWidth(320);
}

void TfrmSold::openDialog()
{
    sys::Windows().showModeless(*this);
    Edit1->setFocus();
}

void TfrmSold::save()
{
    if (Edit1->text() == QStringLiteral("---")) {
        sys::Dialogs().message(QStringLiteral("Nu ati introdus suma."));
        return;
    }
    const std::optional<suite::Currency> amount = suite::ReadTypedAmount(Edit1->text());
    if (!amount) {
        sys::Dialogs().message(QStringLiteral("Suma trebuie sa fie un numar (de ex: 1000 sau 1000,50)."),
                               sys::MessageKind::Warning);
        return;
    }
    // The sheet is looked up only after the amount is accepted; with no current sheet, nothing is
    // written and no message is shown.
    const qint64 id = dm_.CurrentSheetId();
    if (!id)
        return; // no sheet to set
    try {
        SetOpeningBalance(dm_.cnc, id, *amount);
    } catch (const cash::SheetGone&) {
        ReportSheetGone(dm_);
        return;
    }
    // The dialog stays open after saving, so another amount can be written straight away.
    dm_.ShowBookChanges();
}

} // namespace cashbook
