/*
 * Collects the defaults of a new invoice: type, date, contract reference, payment term, payment
 * method, currency and exchange rate. Each program-requested show resets the date to now and fills
 * the contract from the current client's latest contract. It also rebuilds the type list from the
 * settings' VAT rate. "Da" passes the chosen values to onNewInvoice and accepts. "Renunta", Escape
 * and the close button cancel a pending invoice edit and reopen the lines for the current invoice.
 */
#include "invoicing/invoices/invoice_header_dialog.h"

#include "platform/db/command.h"
#include "platform/db/dataset_helpers.h"
#include "platform/system/dialogs.h"
#include "platform/widgets/date_time_picker.h"
#include "platform/widgets/guarded.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace invoicing {

using db::HasRows;
using db::ValueOf;

QList<InvoiceType> InvoiceTypes(qint64 cotaTVA)
{
    // The first entry's text is the VAT rate itself, with code 0. The others are fixed texts with
    // codes 10, 20, 3 and 4, at indexes 1 to 4.
    return {{QString::number(cotaTVA), 0},
            {QStringLiteral("Taxare inversa de TVA"), 10},
            {QStringLiteral("Taxare inversa si garantie"), 20},
            {QStringLiteral("Taxare normala si garantie"), 3},
            {QStringLiteral("Fara TVA"), 4}};
}

int PreselectedInvoiceType(bool platitorTVA, qint64 cotaTVA)
{
    // Returns a list index into InvoiceTypes, not a code. A VAT payer with a non-zero rate gets 0,
    // the rate entry. A payer with rate 0, or any non-payer, gets 4, "Fara TVA".
    return platitorTVA && cotaTVA != 0 ? 0 : 4;
}

QString ContractReference(Tdm& dm, const QVariant& clientId)
{
    // Without a client there is no contract to look up, and the reference is empty.
    if (clientId.isNull())
        return {};
    // Only the client's most recent contract, ordered by its date, is used.
    db::Command q(dm.cnc, QStringLiteral("select Nr, data from Contracte where id_cump = :c order by data desc LIMIT 1"));
    q.bind(QStringLiteral("c"), clientId);
    if (!q.step())
        return {};
    const QString number = q.column(0).toString();
    // The date must be text in exactly this format. Otherwise the date is invalid and the
    // reference ends at the slash, so contract 12 gives "12/".
    const QDateTime date = QDateTime::fromString(q.column(1).toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return number + QLatin1Char('/') + (date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString());
}

namespace {

QComboBox* Choice(QWidget* parent, const char* name, const QStringList& items, bool editable, const QString& hint)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromUtf8(name));
    box->addItems(items);
    box->setEditable(editable);
    box->setToolTip(hint);
    return box;
}

QLabel* Note(QWidget* parent, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    QFont f = label->font();
    f.setItalic(true);
    label->setFont(f);
    return label;
}

} // namespace

TfrmFactN::TfrmFactN(Tdm& dm, QWidget* parent) : QDialog(parent), dm_(dm)
{
    setObjectName(QStringLiteral("frmFactN"));
    setWindowTitle(QStringLiteral("Factura noua"));

    // Starts empty. FormShow fills it with the invoice types each time the dialog is opened.
    wwDBComboBox1 = Choice(this, "wwDBComboBox1", {}, false, QStringLiteral("Tipul facturii"));
    wwdata = new widgets::DateTimePicker(this);
    wwdata->setObjectName(QStringLiteral("wwdata"));
    // Null is not allowed, so defaults() always has a date to read.
    wwdata->setAllowNull(false);
    wwdata->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    edContract = new QLineEdit(this);
    edContract->setObjectName(QStringLiteral("edContract"));
    edContract->setToolTip(QStringLiteral("Nr si data contractului (daca e cazul)"));
    edContract->setMaxLength(100);
    edTermenPlata = new QLineEdit(this);
    edTermenPlata->setObjectName(QStringLiteral("edTermenPlata"));
    edTermenPlata->setToolTip(QStringLiteral("Termenul de plata (nr zile)"));
    edTermenPlata->setMaxLength(50);
    wwAchitare = Choice(this, "wwAchitare",
                        {QStringLiteral("-"), QStringLiteral("OP"), QStringLiteral("Chitanta FISCALA"),
                         QStringLiteral("Chitanta CARD"), QStringLiteral("Bon FISCAL")},
                        true, QStringLiteral("Metoda de plata (tip, nr, data)"));
    wwAchitare->lineEdit()->setMaxLength(240);
    // The payment and exchange-rate boxes are editable, so defaults() returns any typed text.
    // Their line edits carry the length limits.
    wwAchitare->setCurrentIndex(2);
    wwMOneda = Choice(this, "wwMOneda", {QStringLiteral("RON"), QStringLiteral("EURO"), QStringLiteral("$")}, false, {});
    dbCurs = Choice(this, "dbCurs", {QStringLiteral("-"), QStringLiteral("1 euro= "), QStringLiteral("1$ = ")}, true,
                    QStringLiteral("Scrieti cursul valutar (daca e cazul)"));
    dbCurs->lineEdit()->setMaxLength(50);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Tip factura *"), wwDBComboBox1);
    form->addRow(QStringLiteral("Data*"), wwdata);
    form->addRow(QStringLiteral("Conf contract"), edContract);
    form->addRow(QStringLiteral("Termen plata"), edTermenPlata);
    form->addRow(QStringLiteral("Se achita cu"), wwAchitare);
    form->addRow(QStringLiteral("Moneda"), wwMOneda);
    form->addRow(QStringLiteral("Curs"), dbCurs);

    BitBtn1 = new QPushButton(QStringLiteral("Da"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // "Da" is the default button, so Enter confirms. "Renunta" is not auto-default, so focusing it
    // does not take Enter over.
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Renunta"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setAutoDefault(false);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { widgets::RunGuarded([this] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { widgets::RunGuarded([this] { BitBtn2Click(); }); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(Note(this, QStringLiteral("Nr facturii se va aloca in momentul validarii acesteia de la butonul "
                                                "Valideaza Factura. Pana atunci, este temporara")));
    layout->addWidget(Note(this, QStringLiteral("Tot atunci se va recalcula si soldul clientului: "
                                                "sumatotdeplata-sumaachitata")));
    layout->addLayout(buttons);
    setMinimumWidth(420);
}

void TfrmFactN::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Only shows requested by the program run FormShow. A spontaneous show from the window system,
    // such as restoring a minimised window, keeps the values already typed.
    if (!e->spontaneous())
        widgets::RunGuarded([this] { FormShow(); });
}

void TfrmFactN::FormShow()
{
    wwdata->setDateTime(now());
    edContract->setText(ContractReference(dm_, ValueOf(dm_.adoClienti, QStringLiteral("id"))));

    const bool payer = ValueOf(dm_.adoSetari, QStringLiteral("PlatitorTVA")).toLongLong() != 0;
    const qint64 rate = ValueOf(dm_.adoSetari, QStringLiteral("cotaTVA")).toLongLong();
    // The list is cleared before refilling, so repeated shows do not stack entries, and a changed
    // VAT rate appears in the first entry.
    wwDBComboBox1->clear();
    for (const InvoiceType& t : InvoiceTypes(rate))
        wwDBComboBox1->addItem(t.text, t.code);
    wwDBComboBox1->setCurrentIndex(PreselectedInvoiceType(payer, rate));
}

NewInvoiceDefaults TfrmFactN::defaults() const
{
    NewInvoiceDefaults d;
    d.data = wwdata->date();
    d.curs = dbCurs->currentText();
    d.invoiceTypeText = wwDBComboBox1->currentText();
    // tipFact is the code stored with the item, not its index. "Fara TVA" gives 4, and "Taxare
    // inversa de TVA" gives 10.
    d.tipFact = wwDBComboBox1->currentData().toInt();
    d.termenPlata = edTermenPlata->text();
    d.payment = wwAchitare->currentText();
    d.moneda = wwMOneda->currentText();
    return d;
}

void TfrmFactN::BitBtn1Click()
{
    // With no type chosen, the dialog closes as rejected through QDialog::reject directly.
    // Renunta's clean-up therefore does not run on this path.
    if (wwDBComboBox1->currentIndex() < 0) {
        sys::Dialogs().message(QStringLiteral("Nu ati ales tipul de factura"));
        QDialog::reject();
        return;
    }
    // onNewInvoice runs while the dialog is still open, before accept. Without a handler the
    // dialog simply accepts.
    if (onNewInvoice)
        onNewInvoice(defaults());
    accept();
}

void TfrmFactN::BitBtn2Click()
{
    // Nothing pending stays in the invoice list; the lines follow the current invoice.
    db::DataSet& invoices = dm_.adoNrFAct;
    // Only Insert and Edit states are cancelled. If the list has no invoice left, adoPrCump stays
    // closed.
    if (invoices.state() == db::DataSetState::Insert || invoices.state() == db::DataSetState::Edit)
        invoices.cancel();
    dm_.adoPrCump.close();
    if (HasRows(invoices)) {
        dm_.adoPrCump.setParam(QStringLiteral("pnf"), invoices.fieldByName(QStringLiteral("id")).value());
        dm_.adoPrCump.open();
    }
    QDialog::reject();
}

void TfrmFactN::reject()
{
    // Escape and the window's close button take the way of "Renunta".
    widgets::RunGuarded([this] { BitBtn2Click(); });
    // When BitBtn2Click leaves before its own QDialog::reject, the dialog is still visible and is
    // closed here. Otherwise isVisible is false and it is not rejected twice.
    if (isVisible())
        QDialog::reject();
}

} // namespace invoicing
