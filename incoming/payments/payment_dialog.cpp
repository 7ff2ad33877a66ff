/*
 * Builds and runs the payment dialog for the data module's current invoice. FormShow reads the
 * invoice and what was already paid on it to prefill the amount and the cash book boxes, and stops
 * when nothing is due. The type box shows or hides the cash book's controls. Save parses and
 * checks the payment, then stores a non-cash payment alone or hands a cash payment to
 * StoreAndBookCashPayment, which stores and books it together. saved_ holds the stored payment's
 * id: it blocks a second Save and is the payment Update RC books.
 */
#include "incoming/payments/payment_dialog.h"

#include "incoming/data/cash_posting.h"
#include "incoming/data/data_module.h"
#include "incoming/data/payment_records.h"
#include "incoming/data/supplier_balance.h"
#include "incoming/data/write_locks.h"
#include "common/typed_amount.h"
#include "incoming/payments/payment_form.h"
#include "platform/db/command.h"
#include "platform/system/dialogs.h"
#include "platform/system/window_runner.h"
#include "platform/widgets/date_time_picker.h"
#include "platform/widgets/guarded.h"
#include "platform/widgets/plain_text.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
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

// With autoDefault off, no button becomes the default when it takes focus, so Enter in a box does
// not press Save or Iesire.
QPushButton* Button(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromUtf8(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace

TfrmPlata::TfrmPlata(Tdm& dm, QWidget* parent) : QDialog(parent), dm_(dm)
{
    setObjectName(QStringLiteral("frmPlata"));
    setWindowTitle(QStringLiteral("Plata facturii"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    wwDBComboBox2 = new QComboBox(this);
    wwDBComboBox2->setObjectName(QStringLiteral("wwDBComboBox2"));
    wwDBComboBox2->setEditable(true);
    // Editable, so a type outside the list can be typed. Only a text equal to CashPaymentType
    // shows the cash book's controls.
    wwDBComboBox2->addItems({CashPaymentType, QStringLiteral("Chitanta Card"), QStringLiteral("OP")});
    wwDBComboBox2->lineEdit()->setMaxLength(50);
    // Wide enough for the cash book's explanation when its controls appear.
    wwDBComboBox2->setMinimumWidth(wwDBComboBox2->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 45);
    wwDBEdit1 = TextEdit(this, "wwDBEdit1", 50);
    wwDBDateTimePicker1 = new widgets::DateTimePicker(this);
    wwDBDateTimePicker1->setObjectName(QStringLiteral("wwDBDateTimePicker1"));
    wwDBDateTimePicker1->setCalendarPopup(true);
    edSuma = TextEdit(this, "edSuma", 24);
    int row = 0;
    for (auto [label, widget] : {std::pair<const char*, QWidget*>{"Tip", wwDBComboBox2},
                                 {"Nr", wwDBEdit1},
                                 {"Data", wwDBDateTimePicker1},
                                 {"Suma", edSuma}}) {
        grid->addWidget(new QLabel(QString::fromUtf8(label), this), row, 0);
        grid->addWidget(widget, row++, 1);
    }

    auto* heading = new QLabel(QStringLiteral("Date Reg Casa"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    grid->addWidget(heading, row++, 0, 1, 2);
    edNrAnexa = TextEdit(this, "edNrAnexa", 100);
    edExplicatii = TextEdit(this, "edExplicatii", 100);
    wwcat = new QComboBox(this);
    wwcat->setObjectName(QStringLiteral("wwcat"));
    // The heading, the three cash book rows and, further down, Update RC are collected so that
    // showCashControls hides or shows them together.
    cashControls_ << heading;
    for (auto [label, widget] : {std::pair<const char*, QWidget*>{"Nr anexa", edNrAnexa},
                                 {"Explicatii", edExplicatii},
                                 {"Tip", wwcat}}) {
        auto* l = new QLabel(QString::fromUtf8(label), this);
        grid->addWidget(l, row, 0);
        grid->addWidget(widget, row++, 1);
        cashControls_ << l << widget;
    }
    layout->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BitBtn2 = Button(this, "BitBtn2", QStringLiteral("Save"));
    Button1 = Button(this, "Button1", QStringLiteral("Update RC"));
    BitBtn1 = Button(this, "BitBtn1", QStringLiteral("Iesire"));
    for (QPushButton* b : {BitBtn2, Button1, BitBtn1})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    cashControls_ << Button1;

    // Visibility follows the type as its text changes, and again on focus loss through
    // eventFilter.
    connect(wwDBComboBox2, &QComboBox::currentTextChanged, this,
            [this] { widgets::RunGuarded([this] { wwDBComboBox2Exit(); }); });
    wwDBComboBox2->installEventFilter(this);
    connect(BitBtn2, &QPushButton::clicked, this, [this] { widgets::RunGuarded([this] { BitBtn2Click(); }); });
    connect(Button1, &QPushButton::clicked, this, [this] { widgets::RunGuarded([this] { Button1Click(); }); });
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
}

bool TfrmPlata::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == wwDBComboBox2 && event->type() == QEvent::FocusOut)
        widgets::RunGuarded([this] { wwDBComboBox2Exit(); });
    // The event is always passed on unchanged; the filter only watches for the type box losing
    // focus.
    return QDialog::eventFilter(watched, event);
}

void TfrmPlata::openDialog()
{
    if (FormShow())
        sys::Windows().showModal(*this);
}

bool TfrmPlata::FormShow()
{
    // Taken once per opening. Save and Update RC use invoice_ and do not ask the data module
    // again.
    invoice_ = dm_.CurrentInvoiceId();
    // Cleared so that Save works again for the new invoice.
    saved_ = 0;
    wwDBEdit1->clear();
    wwDBComboBox2->setCurrentIndex(0);
    wwDBComboBox2->setEditText(CashPaymentType); // a type typed last time is not kept
    wwDBComboBox2->setFocus();
    wwDBDateTimePicker1->setDate(today());

    const InvoiceToPay invoice = ReadInvoiceToPay(dm_.CNCF, invoice_, dm_.fs);
    const PaymentPrefill prefill = PrefillPayment(invoice, PaidOnInvoice(dm_.CNCF, invoice_), dm_.fs);
    edNrAnexa->setText(prefill.annex);
    edSuma->setText(prefill.amount);
    // With nothing due (0 or less) the dialog is never shown, though the annex and amount boxes
    // are already filled.
    if (prefill.due.count <= 0) {
        sys::Dialogs().message(QStringLiteral("Aceasta factura a fost platita"));
        return false;
    }
    edExplicatii->setText(prefill.explanation);
    // The cash book's values are shown with the type that books them, so that Save never books
    // values the user did not see.
    wwDBComboBox2Exit();
    BitBtn2->setEnabled(true);
    Button1->setEnabled(false); // until a cash payment is saved and still to be booked
    fillCategories(invoice.categoryId);
    return true;
}

// Lists every category in id order, each with its id as item data. The first item added to an
// empty combo becomes current, so when no id matches invoiceCategory, or it is null, the first
// category stays chosen. With no categories at all the index stays -1.
void TfrmPlata::fillCategories(const QVariant& invoiceCategory)
{
    // The invoice's own category is proposed; the one chosen is the cash operation's type.
    wwcat->clear();
    db::Command q(dm_.CNCF, QStringLiteral("SELECT id, CategorieFacturi FROM CatFactIn ORDER BY id"));
    while (q.step()) {
        wwcat->addItem(q.column(1).toString(), q.column(0));
        // Ids are compared as 64-bit integers, so an int id and a long long id still match.
        if (!invoiceCategory.isNull() && q.column(0).toLongLong() == invoiceCategory.toLongLong())
            wwcat->setCurrentIndex(wwcat->count() - 1);
    }
}

void TfrmPlata::showCashControls(bool on)
{
    for (QWidget* w : cashControls_)
        w->setVisible(on);
}

// Runs from FormShow, from the text signal and on focus loss; the comparison is on the untrimmed
// text.
void TfrmPlata::wwDBComboBox2Exit()
{
    showCashControls(wwDBComboBox2->currentText() == CashPaymentType);
}

void TfrmPlata::BitBtn2Click()
{
    if (saved_ != 0)
        return; // saved already: Save stays disabled until the dialog opens again
    // The cash book's boxes too: a cash payment is booked as soon as it is saved.
    widgets::RequirePlainText({{QStringLiteral("Tip"), wwDBComboBox2->lineEdit()},
                               {QStringLiteral("Nr"), wwDBEdit1},
                               {QStringLiteral("Suma"), edSuma},
                               {QStringLiteral("Nr anexa"), edNrAnexa},
                               {QStringLiteral("Explicatii"), edExplicatii}});
    // The text is read a second time only to choose between the too-large and the not-a-number
    // message.
    const std::optional<suite::Currency> amount = suite::ReadTypedAmount(edSuma->text());
    if (!amount) {
        sys::Dialogs().message((suite::TypedAmountTooLarge(edSuma->text()) ? QStringLiteral("Suma platita este prea mare: ")
                                                                     : QStringLiteral("Suma platita nu este un numar: ")) +
                                   edSuma->text().trimmed(),
                               sys::MessageKind::Warning);
        return;
    }
    // The invoice is read again at Save rather than reused from FormShow, so the payment's
    // description reflects it as it stands now.
    const InvoiceToPay invoice = ReadInvoiceToPay(dm_.CNCF, invoice_, dm_.fs);
    NewPayment payment{invoice_,
                       *amount,
                       wwDBDateTimePicker1->date(),
                       wwDBComboBox2->currentText().trimmed(),
                       wwDBEdit1->text().trimmed(),
                       PaymentDescription(invoice)};
    const QString refusal = CheckPayment(payment);
    if (!refusal.isEmpty()) {
        sys::Dialogs().message(refusal, sys::MessageKind::Warning);
        return;
    }
    // A cash payment never reaches the plain StorePayment below; it is stored only through
    // saveCashPayment.
    if (payment.type == CashPaymentType) {
        saveCashPayment(payment);
        return;
    }
    saved_ = StorePayment(dm_.CNCF, payment);
    if (saved_ == 0) { // paid or deleted on another workstation meanwhile
        sys::Dialogs().message(NoPayableInvoice, sys::MessageKind::Warning);
        reject();
        return;
    }
    sys::Dialogs().message(QStringLiteral("Plata efectuata cu succes"));
    // Save is disabled; saved_ is now non-zero, which also stops a second Save.
    BitBtn2->setEnabled(false);
    accept();
}

// Reads the cash book boxes as they are now. categoryId stays empty when wwcat has no current item
// (index -1), for example when there are no categories.
CashBookEntry TfrmPlata::cashBookEntry() const
{
    CashBookEntry entry{edNrAnexa->text(), edExplicatii->text(), std::nullopt};
    if (wwcat->currentIndex() >= 0)
        entry.categoryId = wwcat->currentData().toInt();
    return entry;
}

void TfrmPlata::saveCashPayment(const NewPayment& payment)
{
    // Stored and booked together, or neither: a cash payment never waits half done for the
    // cash book.
    CashPayment typed;
    // Only the amount, day and document number are copied. The rest of payment reaches the store
    // through the callback, which captures it by reference, so StoreAndBookCashPayment decides
    // when the store runs.
    typed.amount = payment.amount;
    typed.day = payment.day;
    typed.documentNumber = payment.documentNumber;
    // Set by StoreAndBookCashPayment and read only when the result is Booked.
    qint64 id = 0;
    const CashBooking booking =
        StoreAndBookCashPayment(dm_.CNCF, dm_.cncRC, typed, [&] { return StorePayment(dm_.CNCF, payment); },
                                cashBookEntry(), OpeningBalanceBox(dm_.fs), id);
    switch (booking) {
    case CashBooking::Booked:
        saved_ = id;
        sys::Dialogs().message(QStringLiteral("Plata efectuata cu succes"));
        BitBtn2->setEnabled(false);
        sys::Dialogs().message(QStringLiteral("Registrul  de casa s-a actualizat"));
        accept();
        return;
    case CashBooking::PaymentGone: // paid or deleted on another workstation meanwhile
        sys::Dialogs().message(NoPayableInvoice, sys::MessageKind::Warning);
        reject();
        return;
    // Nothing was stored, so saved_ stays 0 and Save can be pressed again with the same values.
    case CashBooking::BookBusy:
        sys::Dialogs().message(CashBookBusyText, sys::MessageKind::Warning);
        return;
    case CashBooking::Cancelled:
    case CashBooking::AlreadyBooked:
        return; // nothing was saved: the dialog stays as it was
    }
}

// Books a payment saved earlier. It does nothing while saved_ is 0 and refuses any type other than
// CashPaymentType, even after a save.
void TfrmPlata::Button1Click()
{
    widgets::RequirePlainText({{QStringLiteral("Nr anexa"), edNrAnexa}, {QStringLiteral("Explicatii"), edExplicatii}});
    if (wwDBComboBox2->currentText() != CashPaymentType) {
        sys::Dialogs().message(QStringLiteral("Nu puteti efectua Reg de casa cu aceasta optiune") +
                                   wwDBComboBox2->currentText(),
                               sys::MessageKind::Warning);
        return;
    }
    if (saved_ != 0 && bookInCashBook())
        accept();
}

bool TfrmPlata::bookInCashBook()
{
    // What is booked is what was saved (its id, amount, day and document number), with the cash
    // book's fields as they stand in the dialog.
    CashBooking booking = CashBooking::Cancelled;
    // Every exception is caught here because the payment is already stored. The user is told that
    // only the booking failed, and the dialog stays open.
    try {
        booking = PostPaymentToCashBook(dm_.CNCF, dm_.cncRC, saved_, cashBookEntry(), OpeningBalanceBox(dm_.fs));
    } catch (const std::exception& e) {
        sys::Dialogs().error(QStringLiteral("Plata este salvata, dar nu am putut scrie in Registrul de casa: ") +
                             QString::fromUtf8(e.what()));
        return false;
    }
    if (booking == CashBooking::BookBusy)
        sys::Dialogs().message(CashBookBusyText, sys::MessageKind::Warning);
    // Cancelled and BookBusy leave Update RC as it was and keep the dialog open. Any other result,
    // including AlreadyBooked and PaymentGone, disables the button and lets Button1Click close the
    // dialog; only Booked shows the success message.
    if (booking == CashBooking::Cancelled || booking == CashBooking::BookBusy)
        return false;
    Button1->setEnabled(false);
    if (booking == CashBooking::Booked)
        sys::Dialogs().message(QStringLiteral("Registrul  de casa s-a actualizat"));
    return true;
}

} // namespace incoming
