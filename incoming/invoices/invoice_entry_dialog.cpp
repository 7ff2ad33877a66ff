/*
 * Builds the invoice entry dialog: a read-only supplier list bound to the data module's supplier
 * set, the invoice's boxes, and an editable category list. Each opening empties the boxes. OK
 * gathers the boxes, the current supplier and the current category into an InvoiceEntry and lets
 * CheckInvoiceEntry refuse it. It then asks before accepting a negative total, stores the invoice,
 * and reloads the data module on the new invoice before closing.
 */
#include "incoming/invoices/invoice_entry_dialog.h"

#include "incoming/data/data_module.h"
#include "incoming/data/supplier_balance.h"
#include "incoming/invoices/invoice_entry.h"
#include "platform/system/dialogs.h"
#include "platform/system/window_runner.h"
#include "platform/widgets/data_source.h"
#include "platform/widgets/date_time_picker.h"
#include "platform/widgets/db_grid.h"
#include "platform/widgets/guarded.h"
#include "platform/widgets/plain_text.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace incoming {

namespace {

QLineEdit* TextEdit(QWidget* parent, const char* name, int maxLength)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromUtf8(name));
    e->setMaxLength(maxLength); // the column's width
    return e;
}

widgets::DateTimePicker* DatePicker(QWidget* parent, const char* name)
{
    auto* d = new widgets::DateTimePicker(parent);
    d->setObjectName(QString::fromUtf8(name));
    d->setCalendarPopup(true);
    return d;
}

} // namespace

TfrmINOUT::TfrmINOUT(Tdm& dm, QWidget* parent) : QDialog(parent), dm_(dm)
{
    setObjectName(QStringLiteral("frmINOUT"));
    setWindowTitle(QStringLiteral("Date intrare"));
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("Introduceti tipul facturii, data si celelalte valori"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);

    auto* body = new QHBoxLayout;
    wwDBGrid1 = new widgets::DBGrid(this);
    wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
    // Shows dm.adoClienti. BitBtn1Click takes the supplier from dm_.CurrentSupplierId(), not from
    // this grid's widget.
    wwDBGrid1->setDataSource(widgets::SharedSource(*this, dm.adoClienti));
    wwDBGrid1->addColumn(QStringLiteral("Denumire"), QStringLiteral("Denumire"), 30);
    wwDBGrid1->setReadOnly(true);
    wwDBGrid1->setRowSelect(true);
    wwDBGrid1->setStretchColumn(QStringLiteral("Denumire"));
    body->addWidget(wwDBGrid1, 1);

    auto* form = new QFormLayout;
    dtFact = DatePicker(this, "dtFact");
    edNrF = TextEdit(this, "edNrF", 15);
    // Only digits can be typed. An empty text still passes the validator and is refused by
    // CheckInvoiceEntry.
    edNrF->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edNrF));
    edSerieF = TextEdit(this, "edSerieF", 20);
    // Upper-cases the series as it is typed. The cursor is put back because setText moves it to
    // the end. textEdited fires only on user edits, so the setText here does not call this again.
    connect(edSerieF, &QLineEdit::textEdited, this, [this](const QString& text) {
        const int cursor = edSerieF->cursorPosition();
        edSerieF->setText(text.toUpper());
        edSerieF->setCursorPosition(cursor);
    });
    edBrut = TextEdit(this, "edBrut", 24);
    edComentariu = TextEdit(this, "edComentariu", 255);
    // About forty "x" widths wide, for a comment of up to 255 characters.
    edComentariu->setMinimumWidth(edComentariu->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 40);
    dtScad = DatePicker(this, "dtScad");
    form->addRow(QStringLiteral("Data facturii "), dtFact);
    form->addRow(QStringLiteral("Numarul facturii"), edNrF);
    form->addRow(QStringLiteral("Seria facturii "), edSerieF);
    form->addRow(QStringLiteral("Total factura"), edBrut);
    form->addRow(QStringLiteral("Text Factura"), edComentariu);
    form->addRow(QStringLiteral("Data scadenta"), dtScad);
    wwDBGrid2 = new widgets::DBGrid(this);
    wwDBGrid2->setObjectName(QStringLiteral("wwDBGrid2"));
    // Unlike the supplier list, this list is not read-only: a category can be typed here, and
    // BitBtn1Click posts it before reading its id.
    wwDBGrid2->setDataSource(widgets::SharedSource(*this, dm.CatFactIn));
    wwDBGrid2->addColumn(QStringLiteral("CategorieFacturi"), QStringLiteral("Categorie"), 30);
    wwDBGrid2->setStretchColumn(QStringLiteral("CategorieFacturi"));
    form->addRow(QStringLiteral("Categorie"), wwDBGrid2);
    body->addLayout(form, 2);
    layout->addLayout(body, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Renunta"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { widgets::RunGuarded([this] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmINOUT::openDialog()
{
    FormShow();
    sys::Windows().showModal(*this);
}

// The one dialog is reused, so the values from the last invoice are cleared on each opening. The
// total starts at "0", which CheckInvoiceEntry refuses if left as it is.
void TfrmINOUT::FormShow()
{
    edNrF->clear();
    edSerieF->clear();
    edComentariu->clear();
    edBrut->setText(QStringLiteral("0"));
    dtFact->clear();
    dtScad->clear();
    dtFact->setFocus();
}

void TfrmINOUT::BitBtn1Click()
{
    // The four typed boxes go through RequirePlainText before the category list is posted or
    // anything is stored.
    widgets::RequirePlainText({{QStringLiteral("Numarul facturii"), edNrF},
                               {QStringLiteral("Seria facturii"), edSerieF},
                               {QStringLiteral("Total factura"), edBrut},
                               {QStringLiteral("Text Factura"), edComentariu}});
    // A category typed into the list and not yet posted is the one chosen: it is stored first.
    if (dm_.CatFactIn.state() == db::DataSetState::Edit || dm_.CatFactIn.state() == db::DataSetState::Insert)
        dm_.CatFactIn.post();
    InvoiceEntry entry;
    entry.supplierId = dm_.CurrentSupplierId();
    // Left null when the category set is closed or empty; CheckInvoiceEntry then refuses the
    // invoice.
    if (dm_.CatFactIn.active() && !dm_.CatFactIn.isEmpty())
        entry.categoryId = dm_.CatFactIn.fieldByName(QStringLiteral("id")).asInteger();
    entry.day = dtFact->date();
    entry.dueDay = dtScad->date();
    entry.number = edNrF->text();
    entry.series = edSerieF->text();
    entry.total = edBrut->text();
    entry.comment = edComentariu->text();
    const std::variant<QString, NewInvoice> checked = CheckInvoiceEntry(entry);
    if (const QString* refusal = std::get_if<QString>(&checked)) {
        sys::Dialogs().message(*refusal, sys::MessageKind::Warning);
        return; // the dialog stays open with what was typed
    }
    const NewInvoice& invoice = std::get<NewInvoice>(checked);
    // A negative total goes on only if the user answers Yes; any other answer returns with the
    // dialog open and the values kept.
    if (invoice.total.count < 0 &&
        sys::Dialogs().askYesNo(NegativeTotalQuestion(invoice.total)) != sys::Answer::Yes)
        return;
    const qint64 id = StoreInvoice(dm_.CNCF, invoice);
    // A zero id means the supplier disappeared and nothing was written. The data module is
    // reloaded and the dialog stays open.
    if (id == 0) {
        sys::Dialogs().message(QStringLiteral("Furnizorul nu mai exista in baza."), sys::MessageKind::Warning);
        dm_.reloadKeeping(0, 0);
        return;
    }
    // The data module reloads keeping the supplier and the new invoice's id, then the dialog
    // closes.
    dm_.reloadKeeping(entry.supplierId, id);
    accept();
}

} // namespace incoming
