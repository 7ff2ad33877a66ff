/*
 * Builds "Adauga NIR": a month calendar for the receipt date, the number, invoice and vehicle
 * boxes, and the OK, "Iesire" and "!" buttons. Each show sets the calendar to today quietly and
 * calls wwdataChange directly, which records the date, copies it to the invoice date and prepares
 * a new receipt: TMPTable emptied, a number proposed, the boxes cleared. Later calendar changes go
 * through calendarTouched, which asks before emptying entered lines and restores lastDate_ on No.
 * OK checks the invoice number and calls onOk, and it closes the window only when runModal opened
 * it.
 */
#include "stock/receipts/nir_header_dialog.h"

#include "platform/db/command.h"
#include "platform/system/dialogs.h"
#include "platform/system/window_runner.h"
#include "platform/widgets/date_time_picker.h"
#include "platform/widgets/guarded.h"
#include "platform/widgets/month_calendar.h"
#include "stock/data/data_module.h"
#include "stock/receipts/receipt_confirmation.h"

#include <QDateTime>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

namespace stock {

namespace {

// Series and vehicle are kept in upper case: the box turns what was typed when it is left.
void UpperCaseWhenLeft(QLineEdit* box)
{
    // The change applies on editingFinished, that is on Enter or when focus leaves, not on each
    // key.
    QObject::connect(box, &QLineEdit::editingFinished, box, [box] { box->setText(box->text().toUpper()); });
}

// The maximum length stops typing at that count, for example 10 characters for the number and the
// invoice series.
QLineEdit* Box(QWidget* parent, const char* name, int maxLength)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromUtf8(name));
    e->setMaxLength(maxLength);
    return e;
}

} // namespace

TfrmNIRNOU::TfrmNIRNOU(Tdm& dm, QWidget* parent) : QDialog(parent, Qt::Tool), dm_(dm)
{
    setObjectName(QStringLiteral("frmNIRNOU"));
    setWindowTitle(QStringLiteral("Adauga NIR"));

    edNR = Box(this, "edNR", 10);
    wwdata = new widgets::MonthCalendar(this);
    wwdata->setObjectName(QStringLiteral("wwdata"));
    edFactura = Box(this, "edFactura", 30);
    edSerieFact = Box(this, "edSerieFact", 10);
    UpperCaseWhenLeft(edSerieFact);
    wwdatafact = new widgets::DateTimePicker(this);
    wwdatafact->setObjectName(QStringLiteral("wwdatafact"));
    edAuto = Box(this, "edAuto", 20);
    edAuto->setToolTip(QStringLiteral("Campul AUTO de pe NIR"));
    UpperCaseWhenLeft(edAuto);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Nr. NIR"), edNR);
    form->addRow(QStringLiteral("Nr factura * (cifre)"), edFactura);
    form->addRow(QStringLiteral("Serie Fact"), edSerieFact);
    form->addRow(QStringLiteral("Data facturii *"), wwdatafact);
    form->addRow(QStringLiteral("Auto (optional)"), edAuto);

    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Iesire"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn5 = new QPushButton(QStringLiteral("!"), this);
    BitBtn5->setObjectName(QStringLiteral("BitBtn5"));
    BitBtn5->setToolTip(QStringLiteral("Mai adauga produse pe un NIR deja emis."));
    BitBtn5->setFixedWidth(32);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn5);
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Data NIR"), this));
    layout->addWidget(wwdata);
    layout->addLayout(form);
    layout->addLayout(buttons);

    // A click on a day changes the date and clicks it: the rule runs once for both.
    connect(wwdata, &widgets::MonthCalendar::changed, this, [this] {
        // One click fires `changed` and then `dayClicked`; the flag makes `dayClicked` skip a
        // second run, and the zero-delay timer clears it in case no click follows, for instance
        // after a change from the keyboard.
        changedThisClick_ = true;
        QTimer::singleShot(0, this, [this] { changedThisClick_ = false; });
        widgets::RunGuarded([this] { calendarTouched(); });
    });
    connect(wwdata, &widgets::MonthCalendar::dayClicked, this, [this] {
        // A click on the day already selected fires only `dayClicked`, so the rule still runs for
        // it.
        if (!changedThisClick_)
            widgets::RunGuarded([this] { calendarTouched(); });
        changedThisClick_ = false;
    });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { widgets::RunGuarded([this] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn5, &QPushButton::clicked, this, [this] { widgets::RunGuarded([this] { BitBtn5Click(); }); });
}

void TfrmNIRNOU::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The date is set with signals blocked, so a show never asks about lines; the rule is then
    // called directly. It uses the system date, not the main window's clock.
    const QSignalBlocker quiet(wwdata);
    wwdata->setDate(QDate::currentDate());
    wwdata->setFocus();
    widgets::RunGuarded([this] { wwdataChange(); });
}

void TfrmNIRNOU::calendarTouched()
{
    // A new date prepares a new receipt, which empties the lines entered so far: the user
    // is asked first, and on No keeps the lines and the date they were entered under.
    if (lastDate_.isValid() && HasTemporaryLines(dm_.cnc) &&
        sys::Dialogs().askYesNo(QStringLiteral("Produsele introduse deja in NIR-ul temporar se vor sterge. "
                                               "Schimbati data NIR-ului?")) != sys::Answer::Yes) {
        // The earlier date is restored quietly so the restore does not run the rule again.
        const QSignalBlocker quiet(wwdata);
        wwdata->setDate(lastDate_);
        return;
    }
    wwdataChange();
}

void TfrmNIRNOU::wwdataChange()
{
    // lastDate_ is what a refused change goes back to.
    lastDate_ = wwdata->date();
    wwdatafact->setDate(wwdata->date());
    ResetNewNIR();
    edFactura->setFocus();
}

void TfrmNIRNOU::ResetNewNIR()
{
    // The lines are deleted in the database, then onLinesEmptied lets the wiring refresh whatever
    // shows them.
    db::Command(dm_.cnc, QStringLiteral("Delete from TMPTable")).execute();
    if (onLinesEmptied)
        onLinesEmptied();
    const QDate day = wwdata->date();
    // proposed_ keeps the proposed number apart from edNR, which the user can still edit.
    proposed_ = ProposedReceiptNumber(dm_.cnc, day);
    edNR->setText(proposed_);
    // The warning is shown after the number has been proposed; the preparation continues whatever
    // it says.
    if (const QString warning = EarlierDateWarning(dm_.cnc, day); !warning.isEmpty())
        sys::Dialogs().message(warning, sys::MessageKind::Warning);
    edAuto->clear();
    edFactura->clear();
    edSerieFact->clear();
}

void TfrmNIRNOU::BitBtn1Click()
{
    // Without the invoice number the window stays open for it.
    if (edFactura->text().trimmed().isEmpty()) {
        sys::Dialogs().message(QStringLiteral("Verificati Nr facturii"), sys::MessageKind::Warning);
        edFactura->setFocus();
        return;
    }
    if (!IsSupplierInvoiceNumber(edFactura->text())) {
        sys::Dialogs().message(SupplierInvoiceNumberText(), sys::MessageKind::Warning);
        edFactura->setFocus();
        return;
    }
    if (onOk)
        onOk();
    // modal_ is true only inside runModal; when the window is shown without it, OK runs onOk and
    // the window stays open.
    if (modal_)
        accept();
}

int TfrmNIRNOU::runModal()
{
    modal_ = true;
    const int result = sys::Windows().showModal(*this);
    // The flag is cleared as soon as the modal run ends, so a later non-modal show does not accept
    // on OK.
    modal_ = false;
    return result;
}

void TfrmNIRNOU::BitBtn5Click()
{
    // Any answer other than Yes stops here; on Yes the wiring's callback explains the pick and
    // opens the panel.
    if (sys::Dialogs().askYesNo(QStringLiteral("Doriti sa mai adaugati produse pe un nir deja existent?")) !=
        sys::Answer::Yes)
        return;
    if (onContinueIssued)
        onContinueIssued();
}

} // namespace stock
