/*
 * Implements a dialog that adds the current invoice line's product to ProdusepeGarantii, and the
 * cleanup of empty product rows. The grid shows adoPrCump read-only. "Adauga" or Enter inserts a
 * row with the selected line's Denumire, the months from edG and the text of the hidden edC. After
 * a successful add, justAdded_ makes Enter do nothing until the months are edited or the grid
 * moves. Every close passes through done, which runs FormClose: it saves or drops a pending row,
 * then deletes every product whose name and code are both empty.
 */
#include "invoicing/guarantees/guarantee_products_dialog.h"

#include "common/format.h"
#include "invoicing/data/data_module.h"
#include "platform/db/command.h"
#include "platform/db/dataset_helpers.h"
#include "platform/db/transaction.h"
#include "platform/system/dialogs.h"
#include "platform/widgets/data_source.h"
#include "platform/widgets/db_grid.h"
#include "platform/widgets/guarded.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace invoicing {

using db::HasRows;
using db::IgnoreErrors;
using db::ValueOf;

namespace {

bool Inserting(const db::DataSet& ds)
{
    return ds.active() && ds.state() == db::DataSetState::Insert;
}

bool Blank(const db::DataSet& ds, const char* field)
{
    // A null value reads as empty text, and text made only of spaces counts as blank.
    return ValueOf(ds, QString::fromUtf8(field)).toString().trimmed().isEmpty();
}

} // namespace

void RemoveEmptyGuaranteeProducts(Tdm& dm)
{
    db::DataSet& products = dm.ProdusepeGarantii;
    // A row still being inserted is saved only when something was typed in it.
    if (Inserting(products)) {
        // For example, a row with only Garantie filled is cancelled, not saved.
        if (Blank(products, "DenProdus") && Blank(products, "Cod"))
            products.cancel();
        else
            products.post();
    }
    db::Transaction tx(dm.cnc);
    // This delete covers every guarantee's products, not just the shown ones, and treats null and
    // '' alike. It runs after the pending row is settled, so that row is judged by what was
    // posted.
    db::Command del(dm.cnc,
                    QStringLiteral("Delete from ProdusePeGarantie Where (DenProdus is null or DenProdus = '') and "
                                   "(Cod is null or Cod = '')"),
                    QStringLiteral("Produsele goale de pe garantii"));
    del.execute();
    tx.commit();
    // Requeried so that rows deleted by SQL also leave the dataset.
    if (products.active())
        products.requery();
}

bool AddGuaranteeProduct(Tdm& dm, const QString& months, const QString& code)
{
    qint64 garantie = 0;
    try {
        // Spaces around the number are allowed, so " 12 " gives 12. Text such as "12a" shows the
        // conversion error and adds nothing.
        garantie = suite::StrToInt(months.trimmed());
    } catch (const suite::ConvertError& e) {
        sys::Dialogs().error(QString::fromStdString(e.what()));
        return false;
    }
    // Without a current invoice line there is no product name to add.
    if (!HasRows(dm.adoPrCump))
        return false;
    const QString name = ValueOf(dm.adoPrCump, QStringLiteral("Denumire")).toString();
    db::DataSet& products = dm.ProdusepeGarantii;
    if (!products.active())
        products.open();
    // A row already being inserted is reused rather than starting a second one.
    if (!Inserting(products))
        products.insert(); // the new-record rule refuses a guarantee without a number
    // Checked again because the insert may not have taken place.
    if (!Inserting(products))
        return false;
    try {
        products.fieldByName(QStringLiteral("DenProdus")).setValue(name);
        products.fieldByName(QStringLiteral("Garantie")).setValue(garantie);
        products.fieldByName(QStringLiteral("Cod")).setValue(code);
        products.post();
    } catch (...) {
        // On any failure while filling or posting, the half-made row is cancelled and errors from
        // the cancel are dropped. The original error is then thrown on to the caller.
        IgnoreErrors([&] { products.cancel(); });
        throw;
    }
    return true;
}

TfrmProdFactura::TfrmProdFactura(Tdm& dm, QWidget* parent) : QDialog(parent), dm_(dm)
{
    setObjectName(QStringLiteral("frmProdFactura"));
    setWindowTitle(QStringLiteral("Produse pe factura"));

    wwDBGrid1 = new widgets::DBGrid(this);
    wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
    wwDBGrid1->setDataSource(new widgets::DataSource(&dm.adoPrCump, this));
    wwDBGrid1->addColumn(QStringLiteral("Denumire"), QStringLiteral("Denumire"), 30);
    wwDBGrid1->addColumn(QStringLiteral("Serie"), QStringLiteral("Serie"), 10);
    wwDBGrid1->setReadOnly(true);
    wwDBGrid1->setRowSelect(true);
    wwDBGrid1->horizontalHeader()->setStretchLastSection(true);

    edG = new QLineEdit(QStringLiteral("12"), this);
    edG->setObjectName(QStringLiteral("edG"));
    edG->setMaximumWidth(80);
    edC = new QLineEdit(QStringLiteral("edC"), this);
    edC->setObjectName(QStringLiteral("edC"));
    // edC and its label stay hidden, so each add passes whatever text edC holds as Cod.
    edC->hide();
    codeLabel = new QLabel(QStringLiteral("Cod"), this);
    codeLabel->hide();

    BitBtn2 = new QPushButton(QStringLiteral("Adauga"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setAutoDefault(false); // Enter is the dialog's own (keyPressEvent)
    connect(BitBtn2, &QPushButton::clicked, this, [this] { widgets::RunGuarded([this] { BitBtn2Click(); }); });
    BitBtn1 = new QPushButton(QStringLiteral("Inchide"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setAutoDefault(false);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { close(); });

    // Editing the months or moving to another line makes Enter add again.
    connect(edG, &QLineEdit::textEdited, this, [this] { justAdded_ = false; });
    connect(wwDBGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { justAdded_ = false; });

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Garantie oferita [luni]"), edG);
    auto* buttons = new QHBoxLayout;
    buttons->addLayout(form);
    buttons->addStretch();
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(wwDBGrid1, 1);
    layout->addLayout(buttons);
    resize(560, 380);
    // A product row left in insert state is cancelled, so the first add starts a fresh row.
    FormCreate();
}

void TfrmProdFactura::FormCreate()
{
    if (Inserting(dm_.ProdusepeGarantii))
        dm_.ProdusepeGarantii.cancel();
}

void TfrmProdFactura::BitBtn2Click()
{
    // A failed add leaves justAdded_ false, so Enter still tries again.
    justAdded_ = AddGuaranteeProduct(dm_, edG->text(), edC->text());
}

void TfrmProdFactura::keyPressEvent(QKeyEvent* e)
{
    // Only a plain Enter, on the main keys or the keypad, is handled here. With Ctrl, Shift or Alt
    // the key goes on to QDialog.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
        (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // Accepting the key keeps QDialog from handling Enter itself.
        e->accept();
        if (!justAdded_)
            widgets::RunGuarded([this] { BitBtn2Click(); });
        return;
    }
    QDialog::keyPressEvent(e);
}

void TfrmProdFactura::FormClose()
{
    RemoveEmptyGuaranteeProducts(dm_);
}

void TfrmProdFactura::done(int r)
{
    // Every way out (the close button, the title bar, Escape) ends here.
    if (!closing_) {
        closing_ = true;
        // RunGuarded keeps a failing cleanup from stopping the close. closing_ keeps a done
        // reached again during FormClose from running the cleanup twice.
        widgets::RunGuarded([this] { FormClose(); });
        closing_ = false;
    }
    QDialog::done(r);
}

} // namespace invoicing
