/*
 * Builds the confirmation window over the data module's temporary lines (adoTMP) and the supplier
 * row (adoToateMat): header boxes, a grid with a navigator limited to delete, post and cancel, and
 * the action buttons. Grid corrections go through the field checks and recalculation installed by
 * bindLineRules. Showing the window recomputes the totals, and a non-spontaneous hide empties
 * TMPTable. btUpdateClick posts any pending edit, hands the header boxes to ConfirmReceipt, and on
 * success stores the number and year so that "Preview" can pass them to onPreview.
 */
#include "stock/receipts/nir_confirmation_dialog.h"

#include "ledgers/stock/quantity.h"
#include "platform/db/command.h"
#include "platform/db/dataset.h"
#include "platform/system/dialogs.h"
#include "platform/widgets/data_source.h"
#include "platform/widgets/date_time_picker.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/db_grid.h"
#include "platform/widgets/db_navigator.h"
#include "platform/widgets/guarded.h"
#include "stock/data/data_module.h"
#include "stock/receipts/named_widget.h"
#include "stock/receipts/receipt_confirmation.h"
#include "stock/receipts/receipt_line_rules.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace stock {

namespace {

// Every button made here runs its handler through widgets::RunGuarded; the parent is the
// connection's context, so the handler is dropped together with the window.
QPushButton* Button(QWidget* parent, const char* name, const QString& caption, std::function<void()> onClick)
{
    auto* b = Named(new QPushButton(caption, parent), name);
    QObject::connect(b, &QPushButton::clicked, parent,
                     [handler = std::move(onClick)] { widgets::RunGuarded(handler); });
    return b;
}

} // namespace

TfrmNIR::TfrmNIR(Tdm& dm, QWidget* parent) : QDialog(parent), dm_(dm)
{
    setObjectName(QStringLiteral("frmNIR"));
    setWindowTitle(QStringLiteral("Confirmati datele"));
    dsTMP_ = new widgets::DataSource(&dm.adoTMP, this);
    dsTMP_->setObjectName(QStringLiteral("dsADoTMP"));
    dsToateMat_ = new widgets::DataSource(&dm.adoToateMat, this);

    wwDBEdit3 = Named(new widgets::DBEdit(this), "wwDBEdit3");
    wwDBEdit3->setDataSource(dsToateMat_);
    wwDBEdit3->setDataField(QStringLiteral("Furnizor"));
    wwDBEdit3->setReadOnly(true);
    edNR = Named(new QLineEdit(this), "edNR");
    edNR->setFrame(false);
    edNR->setMaximumWidth(90);
    // "<" and ">" step the number box and hide the grid until the line editor shows it again.
    Button1 = Button(this, "Button1", QStringLiteral("<"), [this] { Button1Click(); });
    Button2 = Button(this, "Button2", QStringLiteral(">"), [this] { Button2Click(); });
    for (QPushButton* b : {Button1, Button2})
        b->setFixedWidth(28);
    wwdata = Named(new widgets::DateTimePicker(this), "wwdata");
    wwdata->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    wwdata->setAllowNull(false);
    edFactura = Named(new QLineEdit(this), "edFactura");
    edSerieFact = Named(new QLineEdit(this), "edSerieFact");
    wwdatafact = Named(new widgets::DateTimePicker(this), "wwdatafact");
    wwdatafact->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    edAuto = Named(new QLineEdit(this), "edAuto");

    auto* number = new QHBoxLayout;
    number->addWidget(edNR);
    number->addWidget(Button1);
    number->addWidget(Button2);
    number->addStretch();
    auto* header = new QGridLayout;
    // Each caption goes in column `column` and its control in the column to its right; the "NIR"
    // cell holds a layout (the number box with its arrows) instead of a single widget.
    const struct {
        const char* caption;
        QWidget* widget;
        QLayout* layout;
        int row, column;
    } cells[] = {
        {"Furnizor", wwDBEdit3, nullptr, 0, 0}, {"NIR", nullptr, number, 0, 2},
        {"Data NIR ", wwdata, nullptr, 0, 4},   {"Nr factura", edFactura, nullptr, 1, 0},
        {"Serie factura", edSerieFact, nullptr, 1, 2}, {"Data facturii", wwdatafact, nullptr, 1, 4},
        {"Auto", edAuto, nullptr, 2, 0},
    };
    for (const auto& c : cells) {
        header->addWidget(new QLabel(QString::fromUtf8(c.caption), this), c.row, c.column);
        if (c.widget)
            header->addWidget(c.widget, c.row, c.column + 1);
        else
            header->addLayout(c.layout, c.row, c.column + 1);
    }
    // Only columns 1 and 5 stretch, in a 2 to 1 ratio; these hold the supplier and the invoice
    // date.
    header->setColumnStretch(1, 2);
    header->setColumnStretch(5, 1);

    wwDBGrid1 = Named(new widgets::DBGrid(this), "wwDBGrid1");
    wwDBGrid1->setDataSource(dsTMP_);
    const struct {
        const char* field;
        const char* title;
        int width;
    } columns[] = {
        {"Denumire", "Denumire produs", 26}, {"Cod", "Serie", 8},    {"Um", "UM", 4},
        {"Cantit", "Cantit", 6},             {"PretUn", "P.U", 8},   {"ValoareFTVA", "Valoare", 9},
        {"TVA", "TVA", 8},                   {"Total", "Total", 9},  {"DataExp", "DataExp", 9},
        {"cotatva", "cTVA", 4},              {"pretiesire", "Pretiesire", 8},
    };
    for (const auto& c : columns)
        wwDBGrid1->addColumn(QString::fromUtf8(c.field), QString::fromUtf8(c.title), c.width);
    wwDBGrid1->setStretchColumn(QStringLiteral("Denumire"));
    wwDBGrid1->setShowFooter(true);

    wwDBNavigator1 = Named(new widgets::DBNavigator(this), "wwDBNavigator1");
    wwDBNavigator1->setDataSource(dsTMP_);
    // The navigator offers no insert or move buttons, so the grid can only correct or delete lines
    // that already exist.
    wwDBNavigator1->setButtons({widgets::NavButton::Delete, widgets::NavButton::Post, widgets::NavButton::Cancel});
    wwDBNavigator1->setToolTip(QStringLiteral("Sterge produsul curent din tabel"));
    wwDBNavigator1->setHint(widgets::NavButton::Delete, QStringLiteral("Sterge inregistrarea curenta din tabel"));

    BitBtn1 = Button(this, "BitBtn1", QStringLiteral("<--   Inapoi"), [this] {
        if (onBack)
            onBack();
    });
    btUpdate = Button(this, "btUpdate", QStringLiteral("Confirma acest NIR"), [this] { btUpdateClick(); });
    btUpdate->setToolTip(QStringLiteral("Update stoc"));
    BitBtn5 = Button(this, "BitBtn5", QStringLiteral("Preview"), [this] { BitBtn5Click(); });
    BitBtn5->setToolTip(QStringLiteral("Previzualizeaza NIR-ul confirmat"));
    BitBtn4 = Button(this, "BitBtn4", QStringLiteral("Iesire"), [this] { close(); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(wwDBNavigator1);
    buttons->addWidget(BitBtn1);
    buttons->addStretch();
    buttons->addWidget(btUpdate);
    buttons->addWidget(BitBtn5);
    buttons->addWidget(BitBtn4);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(new QLabel(QStringLiteral("Confirmati produsele de pe NIR-ul curent?"), this));
    layout->addWidget(wwDBGrid1, 1);
    layout->addLayout(buttons);
    resize(1000, 520);
    // Called last, once adoTMP's data source exists; it sets per-field defaults on the dataset,
    // not on the grid.
    bindLineRules();
}

// A line corrected in the grid is checked as the line editor checks it and its value, VAT,
// total and unit price with VAT follow a new quantity, price or rate before it is posted.
void TfrmNIR::bindLineRules()
{
    db::DataSet& lines = dm_.adoTMP;
    // Each refusal shows a warning and then calls db::Abort.
    const auto refuse = [](const QString& text) {
        sys::Dialogs().message(text, sys::MessageKind::Warning);
        db::Abort();
    };
    lines.fieldDefaults(QStringLiteral("Cantit")).onValidate = [refuse](db::Field& f) {
        if (const QString refusal = QuantityRefusal(f.asFloat(), QStringLiteral("Cantit")); !refusal.isEmpty())
            refuse(refusal);
    };
    lines.fieldDefaults(QStringLiteral("PretUn")).onValidate = [refuse](db::Field& f) {
        if (!IsAmountInRange(f.asFloat()))
            refuse(OutOfRangeText(QStringLiteral("P.U")));
    };
    lines.fieldDefaults(QStringLiteral("cotatva")).onValidate = [refuse](db::Field& f) {
        // A null rate passes; otherwise only 0..99 is accepted, so 100 or -1 is refused.
        if (!f.isNull() && (f.asInteger() < 0 || f.asInteger() > 99))
            refuse(VatRateText());
    };
    for (const char* field : {"Cantit", "PretUn", "cotatva"})
        lines.fieldDefaults(QString::fromLatin1(field)).onChange = [this](db::Field&) {
            db::DataSet& ds = dm_.adoTMP;
            // The recalculation runs only in Edit state, so a change in any other state leaves
            // ValoareFTVA, TVA, Total and PretUnTVA as they are.
            if (ds.state() != db::DataSetState::Edit)
                return; // the line editor writes a new line with the amounts it showed
            // All three inputs are read again from the current row, whichever field changed, so
            // the four derived fields always match the row's present quantity, price and rate.
            const TempLineAmounts a = RecalcTempLine(ds.fieldByName(QStringLiteral("Cantit")).asFloat(),
                                                     ds.fieldByName(QStringLiteral("PretUn")).asFloat(),
                                                     static_cast<int>(ds.fieldByName(QStringLiteral("cotatva")).asInteger()));
            ds.fieldByName(QStringLiteral("ValoareFTVA")).setValue(static_cast<double>(a.valoareFtva));
            ds.fieldByName(QStringLiteral("TVA")).setValue(static_cast<double>(a.tva));
            ds.fieldByName(QStringLiteral("Total")).setValue(static_cast<double>(a.total));
            ds.fieldByName(QStringLiteral("PretUnTVA")).setValue(static_cast<double>(a.pretUnTva));
        };
}

TfrmNIR::~TfrmNIR() = default;

void TfrmNIR::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The footer totals are recomputed on each show, since the lines may have changed while the
    // window was hidden.
    widgets::RunGuarded([this] { dm_.adoTMPTotals(); });
}

void TfrmNIR::hideEvent(QHideEvent* e)
{
    QDialog::hideEvent(e);
    // A spontaneous hide comes from the window system; a hide from close() or hide() is not
    // spontaneous and empties the lines.
    if (!e->spontaneous()) // minimised, not closed
        widgets::RunGuarded([this] { emptyLines(); });
}

void TfrmNIR::emptyLines()
{
    // A pending insert or edit is cancelled first, so the requery below does not run over an
    // unposted row.
    if (dm_.adoTMP.active() && dm_.adoTMP.state() != db::DataSetState::Browse)
        dm_.adoTMP.cancel();
    // Deletes every row of TMPTable in the database, then refreshes the open dataset and its
    // totals.
    db::Command(dm_.cnc, QStringLiteral("Delete from TMPTable")).execute();
    if (dm_.adoTMP.active())
        dm_.adoTMP.requery();
    dm_.adoTMPTotals();
}

void TfrmNIR::HideNIRLines()
{
    wwDBGrid1->hide();
}

void TfrmNIR::ShowNIRLines()
{
    wwDBGrid1->show();
    // "<--   Inapoi" is hidden by btUpdateClick and comes back only here or on a failed
    // confirmation.
    BitBtn1->show();
}

void TfrmNIR::Button1Click()
{
    // Changing the number hides the grid; the lines are shown again only through ShowNIRLines.
    edNR->setText(LowerReceiptNumber(edNR->text()));
    HideNIRLines();
}

void TfrmNIR::Button2Click()
{
    edNR->setText(RaiseReceiptNumber(edNR->text()));
    HideNIRLines();
}

void TfrmNIR::btUpdateClick()
{
    // A line still being corrected in the grid is part of what is confirmed.
    if (dm_.adoTMP.active() && dm_.adoTMP.state() != db::DataSetState::Browse)
        dm_.adoTMP.post();
    // Back stays hidden while confirming; it returns only if ConfirmReceipt fails, so a written
    // receipt cannot go back to the line editor.
    BitBtn1->hide();
    const ReceiptHeaderBoxes boxes{edNR->text(),   wwdata->date(),     edFactura->text(), edSerieFact->text(),
                                   edAuto->text(), wwdatafact->date(), proposedNumber};
    // An empty result means nothing was written; the window stays as it was, with its lines and
    // the confirm button enabled.
    const std::optional<ConfirmedReceipt> done = ConfirmReceipt(dm_.cnc, boxes);
    if (!done) {
        BitBtn1->show();
        return;
    }
    // Number and year are kept for "Preview", which can then print this receipt even after the
    // boxes change.
    confirmed_ = std::make_pair(done->nr, done->year);
    if (dm_.adoTMP.active())
        dm_.adoTMP.requery();
    dm_.adoTMPTotals(); // the lines are gone with the confirmation
    // After a success the confirm button is disabled, so the same lines cannot be confirmed twice
    // from here.
    btUpdate->setEnabled(false);
    if (onConfirmed)
        onConfirmed(*done);
    // Preview is enabled only after a confirmation, and BitBtn5Click also checks that one has
    // happened.
    BitBtn5->setEnabled(true);
}

void TfrmNIR::BitBtn5Click()
{
    // With no confirmed receipt, or no wiring, the click does nothing.
    if (confirmed_ && onPreview)
        onPreview(confirmed_->first, confirmed_->second);
}

} // namespace stock
