/*
 * Builds the "Alocare numar" dialog over the settings row: an edit bound through a data source to
 * Setari.NrdeFactura, a navigator limited to post and cancel, and an OK button. The dialog returns
 * no number of its own; the caller reads the field from dm.adoSetari after it closes, so a value
 * typed and not posted still counts.
 */
#include "invoicing/invoices/invoice_number_dialog.h"

#include "invoicing/data/data_module.h"
#include "platform/widgets/data_source.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/db_navigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace invoicing {

TfrmNr::TfrmNr(Tdm& dm, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmNr"));
    setWindowTitle(QStringLiteral("Alocare numar"));
    // The edit and navigator need an open settings row to show the counter. A row that is already
    // open is left as it is and not opened again.
    if (!dm.adoSetari.active())
        dm.adoSetari.open();
    source_ = new widgets::DataSource(&dm.adoSetari, this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Numarul facturii va fi:"), this));

    auto* row = new QHBoxLayout;
    edNr = new widgets::DBEdit(this);
    edNr->setObjectName(QStringLiteral("edNr"));
    edNr->setDataSource(source_);
    edNr->setDataField(QStringLiteral("NrdeFactura"));
    row->addWidget(edNr);

    navigator = new widgets::DBNavigator(this);
    navigator->setObjectName(QStringLiteral("wwDBNavigator1"));
    navigator->setDataSource(source_);
    // Only post and cancel are offered, so the user can commit or undo an edit of the counter but
    // cannot move off the settings row.
    navigator->setButtons({widgets::NavButton::Post, widgets::NavButton::Cancel});
    navigator->setHint(widgets::NavButton::Post, QStringLiteral("Confirma numarul facturii, daca l-ati modificat"));
    navigator->setHint(widgets::NavButton::Cancel, QStringLiteral("Anulez modificarea numarului de factura"));
    row->addWidget(navigator);
    layout->addLayout(row);

    layout->addWidget(new QLabel(QStringLiteral("Numarul facturii poate fi marit sau micsorat"), this));

    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setToolTip(QStringLiteral("Da, validez factura cu acest numar"));
    BitBtn1->setDefault(true);
    // OK only accepts and posts nothing, so an unposted edit stays pending in dm.adoSetari for the
    // validation to read.
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(BitBtn1, 0, Qt::AlignRight);
    setMinimumWidth(320);
}

} // namespace invoicing
