/*
 * Lays out thirteen labelled line edits, two per row, each capped at its column's width.
 * openDialog empties them and shows the dialog modally; OK reads every edit into a NewSupplier,
 * runs CheckNewSupplier, and on a refusal warns and keeps the dialog open with focus on the name.
 * Otherwise the supplier is stored on the data module's CNCF connection, the lists are reloaded
 * keeping the new id, and the dialog closes.
 */
#include "incoming/suppliers/new_supplier_dialog.h"

#include "incoming/data/data_module.h"
#include "incoming/suppliers/new_supplier.h"
#include "platform/system/dialogs.h"
#include "platform/system/window_runner.h"
#include "platform/widgets/guarded.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace incoming {

TfrmClientNou::TfrmClientNou(Tdm& dm, QWidget* parent) : QDialog(parent), dm_(dm)
{
    setObjectName(QStringLiteral("frmClientNou"));
    setWindowTitle(QStringLiteral("Client nou"));
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("Date furnizor nou"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);

    struct Entry {
        QLineEdit** edit;
        const char* name;
        const char* label;
        int maxLength; // the column's width
    };
    const Entry entries[] = {
        {&edCumparator, "edCumparator", "Denumire", 50}, {&edSediu, "edSediu", "Sediul", 100},
        {&edCUI, "edCUI", "CUI", 20},                    {&edRC, "edRC", "Reg Com", 20},
        {&edJudet, "edJudet", "Judet", 50},              {&edZona, "edZona", "Adresa", 50},
        {&edCont, "edCont", "Cont", 50},                 {&edBanca, "edBanca", "Banca", 50},
        {&edTel, "edTel", "Tel", 20},                    {&edMobil, "edMobil", "Mobil", 20},
        {&edContact, "edContact", "Contact", 50},        {&edFax, "edFax", "Fax", 20},
        {&edEmail, "edEmail", "E-mail", 50},
    };
    auto* grid = new QGridLayout;
    int i = 0;
    for (const Entry& e : entries) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromUtf8(e.name));
        edit->setMaxLength(e.maxLength);
        // Every edit is at least 28 widths of "x" wide, whatever its length limit.
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 28);
        *e.edit = edit;
        // edits_ keeps each edit with its label in display order; ClearNewClientForm and
        // RequirePlainText both walk this list.
        edits_ << widgets::NamedTextBox{QString::fromUtf8(e.label), edit};
        // Two columns of label and edit.
        const int row = i / 2, column = (i % 2) * 2;
        grid->addWidget(new QLabel(QString::fromUtf8(e.label), this), row, column);
        grid->addWidget(edit, row, column + 1);
        ++i;
    }
    edCumparator->setToolTip(QStringLiteral("Nume"));
    // Only the edit columns (1 and 3) stretch, so extra width goes to the edits and the labels
    // stay narrow.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    layout->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    buttons->addWidget(BitBtn1);
    layout->addLayout(buttons);
    // OK is not wired to accept(); the dialog closes only from BitBtn1Click, after the supplier is
    // stored.
    connect(BitBtn1, &QPushButton::clicked, this, [this] { widgets::RunGuarded([this] { BitBtn1Click(); }); });
}

void TfrmClientNou::ClearNewClientForm()
{
    // Nothing of the previous supplier is carried over to the next one.
    for (const widgets::NamedTextBox& e : edits_)
        e.box->clear();
}

void TfrmClientNou::openDialog()
{
    ClearNewClientForm();
    edCumparator->setFocus();
    sys::Windows().showModal(*this);
}

void TfrmClientNou::BitBtn1Click()
{
    widgets::RequirePlainText(edits_);
    NewSupplier s;
    s.Denumire = edCumparator->text();
    s.Sediul = edSediu->text();
    s.CIF = edCUI->text();
    s.RegCom = edRC->text();
    s.Judet = edJudet->text();
    s.Localitate = edZona->text();
    s.ContLei = edCont->text();
    s.Banca1 = edBanca->text();
    s.Telefon = edTel->text();
    s.Mobil = edMobil->text();
    s.PersContact = edContact->text();
    s.Fax = edFax->text();
    s.email = edEmail->text();
    const QString refusal = CheckNewSupplier(s);
    if (!refusal.isEmpty()) {
        sys::Dialogs().message(refusal, sys::MessageKind::Warning);
        edCumparator->setFocus();
        return;
    }
    const qint64 id = AddSupplier(dm_.CNCF, s);
    // The supplier just added becomes current, even when an older one bears the same name.
    dm_.reloadKeeping(id, 0);
    // Reached only when the check passed and the insert returned, so a refusal or a failing store
    // leaves the dialog open with the typed values.
    accept();
}

} // namespace incoming
