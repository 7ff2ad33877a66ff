/*
 * Builds the invoice details dialog. Its DB edits are bound to the current invoice (adoNrFAct)
 * through one data source, with a navigator limited to moving, posting and cancelling. A read-only
 * delegates grid is bound to Delegati. "<--" asks for confirmation, then copies the current
 * delegate's identity fields onto the invoice row and posts it. The grid's current row is
 * therefore the delegate that gets copied.
 */
#include "invoicing/invoices/delegate_dialog.h"

#include "invoicing/data/data_module.h"
#include "platform/db/dataset_helpers.h"
#include "platform/system/dialogs.h"
#include "platform/widgets/data_source.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/db_grid.h"
#include "platform/widgets/db_navigator.h"
#include "platform/widgets/guarded.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace invoicing {

using db::EnsureEditing;
using db::HasRows;
using db::ValueOf;

void PutDelegateOnInvoice(Tdm& dm)
{
    // Both datasets must stand on a row. If either is empty there is no invoice to change or no
    // delegate to copy, and nothing is edited.
    if (!HasRows(dm.adoNrFAct) || !HasRows(dm.Delegati))
        return;
    // Reads a column of the current Delegati row as text through toString. The full name is always
    // name, space, surname, even when one of them is empty.
    auto from = [&](const char* f) { return ValueOf(dm.Delegati, QString::fromUtf8(f)).toString(); };
    db::DataSet& invoice = dm.adoNrFAct;
    // The invoice is put in edit mode once, before the five writes. The single post at the end
    // saves them together.
    EnsureEditing(invoice);
    invoice.fieldByName(QStringLiteral("NumeDelegat")).setValue(from("Nume") + QLatin1Char(' ') + from("Prenume"));
    invoice.fieldByName(QStringLiteral("SeriaBuletin")).setValue(from("SerieCI"));
    invoice.fieldByName(QStringLiteral("NrBuletin")).setValue(from("NrCI"));
    invoice.fieldByName(QStringLiteral("Sectia")).setValue(from("Sectia"));
    // The delegate's own CNP: the invoice names one person, not one person's name with another's CNP.
    invoice.fieldByName(QStringLiteral("DelegatCNP")).setValue(from("CNP"));
    // Posting here saves the delegate at once, so the navigator's Post button is not needed
    // afterwards.
    invoice.post();
}

// Creates one DB edit for the invoice column `name`, with the object name "ed" + name. A positive
// maxWidthChars caps the width at the font's average character width times (maxWidthChars + 3).
// For example, 10 characters at an average width of 7 px gives 91 px. Zero, the default, leaves
// the width free.
widgets::DBEdit* TForm3::field(const QString& name, int maxWidthChars)
{
    auto* e = new widgets::DBEdit(this);
    e->setObjectName(QStringLiteral("ed") + name);
    e->setDataSource(invoice_);
    e->setDataField(name);
    if (maxWidthChars > 0)
        e->setMaximumWidth(e->fontMetrics().averageCharWidth() * (maxWidthChars + 3));
    return e;
}

TForm3::TForm3(Tdm& dm, QWidget* parent) : QDialog(parent), dm_(dm)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Detalii factura"));
    // Both sources are given the data module's own datasets by address. Edits made here therefore
    // act on the same adoNrFAct and Delegati rows the rest of the program uses.
    invoice_ = new widgets::DataSource(&dm.adoNrFAct, this);
    delegateSource_ = new widgets::DataSource(&dm.Delegati, this);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("NF"), field(QStringLiteral("nf"), 10));
    form->addRow(QStringLiteral("Data"), field(QStringLiteral("data"), 12));
    form->addRow(QStringLiteral("Termenplata"), field(QStringLiteral("Termenplata"), 12));
    form->addRow(QStringLiteral("Valoare"), field(QStringLiteral("Valoare"), 14));
    form->addRow(QStringLiteral("ValoareTVA"), field(QStringLiteral("ValoareTVA"), 14));
    form->addRow(QStringLiteral("Total"), field(QStringLiteral("Total"), 14));
    form->addRow(QStringLiteral("Comentariu"), field(QStringLiteral("Comentariu")));
    form->addRow(QStringLiteral("Date contract"), field(QStringLiteral("contract")));
    form->addRow(QStringLiteral("Delegat"), field(QStringLiteral("NumeDelegat")));
    form->addRow(QStringLiteral("DelegatCNP"), field(QStringLiteral("DelegatCNP"), 16));
    form->addRow(QStringLiteral("SeriaBuletin"), field(QStringLiteral("SeriaBuletin"), 8));
    form->addRow(QStringLiteral("Nr Buletin"), field(QStringLiteral("NrBuletin"), 13));
    form->addRow(QStringLiteral("Sectia"), field(QStringLiteral("Sectia"), 15));
    form->addRow(QStringLiteral("Transport"), field(QStringLiteral("Transport")));
    form->addRow(QStringLiteral("DataExped"), field(QStringLiteral("DataExped"), 19));

    navigator = new widgets::DBNavigator(this);
    navigator->setObjectName(QStringLiteral("wwDBNavigator1"));
    navigator->setDataSource(invoice_);
    // Insert and delete are not offered, so the dialog can neither add nor remove invoices.
    navigator->setButtons({widgets::NavButton::Prior, widgets::NavButton::Next, widgets::NavButton::Post,
                           widgets::NavButton::Cancel});

    auto* left = new QVBoxLayout;
    left->addWidget(navigator);
    left->addLayout(form);

    delegates = new widgets::DBGrid(this);
    delegates->setObjectName(QStringLiteral("wwDBGrid1"));
    delegates->setDataSource(delegateSource_);
    delegates->addColumn(QStringLiteral("Nume"), QStringLiteral("Nume"), 11);
    delegates->addColumn(QStringLiteral("Prenume"), QStringLiteral("Prenume"), 11);
    delegates->addColumn(QStringLiteral("SerieCI"), QStringLiteral("CI"), 4);
    delegates->addColumn(QStringLiteral("NrCI"), QStringLiteral("NrCI"), 7);
    delegates->addColumn(QStringLiteral("Sectia"), QStringLiteral("Sectia"), 12);
    // The grid is read-only with whole-row selection. It is only used to choose which delegate
    // "<--" copies.
    delegates->setReadOnly(true);
    delegates->setRowSelect(true);
    delegates->horizontalHeader()->setStretchLastSection(true);

    BitBtn2 = new QPushButton(QStringLiteral("<--"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setToolTip(QStringLiteral("Treceti persoana selectata ca delegat pe factura"));
    // Neither button is auto-default, so pressing Enter in an edit field neither copies a delegate
    // nor closes the dialog.
    BitBtn2->setAutoDefault(false);
    connect(BitBtn2, &QPushButton::clicked, this, [this] { widgets::RunGuarded([this] { BitBtn2Click(); }); });
    BitBtn1 = new QPushButton(QStringLiteral("Iesire"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setAutoDefault(false);
    // "Iesire" closes through accept. Any pending edit in the edits is left to the navigator's
    // Post or Cancel.
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

    auto* middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(BitBtn2);
    middle->addStretch();

    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("<b>Delegati</b>"), this));
    right->addWidget(delegates, 1);

    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 3);
    columns->addLayout(middle);
    columns->addLayout(right, 4);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(BitBtn1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addLayout(bottom);
    resize(980, 520);
}

void TForm3::BitBtn2Click()
{
    // Any answer other than Yes leaves the invoice untouched. The question comes first because the
    // copy is posted immediately.
    if (sys::Dialogs().askYesNo(QStringLiteral("Treceti aceasta persoana ca delegat?")) != sys::Answer::Yes)
        return;
    PutDelegateOnInvoice(dm_);
}

} // namespace invoicing
