/*
 * Runs the goods-out road: a yes/no question, then the voucher's number and date, then a modeless
 * product picker that adds lines to the desk's BC_TMP, and a modeless review window that edits
 * those lines and confirms them. GoodsOut owns the four windows and carries the number, the
 * proposal and the date from each window's boxes into the next one. Every rule, such as adding a
 * line, confirming and clearing, is a call into voucher.h on dm.cnc, and the windows only show the
 * outcome. The review window's Iesire button, and closing it for good, empty the lines, and
 * starting a new voucher empties them first.
 */
#include "stock/goods_out/goods_out_windows.h"

#include "common/format.h"
#include "ledgers/stock/quantity.h"
#include "ledgers/stock/stock_ledger.h"
#include "platform/db/dataset.h"
#include "platform/system/dialogs.h"
#include "platform/system/window_runner.h"
#include "platform/widgets/data_source.h"
#include "platform/widgets/date_time_picker.h"
#include "platform/widgets/db_grid.h"
#include "platform/widgets/db_navigator.h"
#include "platform/widgets/guarded.h"
#include "platform/widgets/month_calendar.h"
#include "stock/data/data_module.h"
#include "stock/goods_out/voucher.h"
#include "stock/products/product_type_ahead.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace stock {

namespace {

// Makes a named push button whose click handler runs through widgets::RunGuarded. The handler is
// moved into the lambda, so each button keeps its own copy.
QPushButton* button(QWidget* owner, const char* name, const QString& caption, std::function<void()> onClick)
{
    auto* b = new QPushButton(caption, owner);
    b->setObjectName(QString::fromLatin1(name));
    QObject::connect(b, &QPushButton::clicked, owner, [handler = std::move(onClick)] { widgets::RunGuarded(handler); });
    return b;
}

// The leading stretch pushes the given widgets to the right edge of the row.
QHBoxLayout* row(std::initializer_list<QWidget*> widgets)
{
    auto* l = new QHBoxLayout;
    l->addStretch(1);
    for (QWidget* w : widgets)
        l->addWidget(w);
    return l;
}

// Gives a null QVariant when the dataset is closed or has no rows. Callers then get 0 or an empty
// string from toLongLong or toString instead of reading a field with no current row.
QVariant valueOf(db::DataSet& ds, const char* field)
{
    return ds.active() && !ds.isEmpty() ? ds.fieldByName(QString::fromLatin1(field)).value() : QVariant();
}

} // namespace

// ---- TfrmIesireMarfa ------------------------------------------------------------------

TfrmIesireMarfa::TfrmIesireMarfa(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmIesireMarfa"));
    setWindowTitle(QStringLiteral("Iesire marfa"));
    auto* layout = new QVBoxLayout(this);
    auto* question = new QLabel(QStringLiteral("Doriti sa scoateti marfa?"), this);
    QFont f = question->font();
    f.setPointSize(f.pointSize() + 2);
    f.setBold(true);
    question->setFont(f);
    layout->addWidget(question);
    // OK accepts and Iesire rejects. GoodsOut::BitBtn1Click goes on to the number dialog only on
    // Accepted.
    BitBtn1 = button(this, "BitBtn1", QStringLiteral("OK"), [this] { accept(); });
    BitBtn2 = button(this, "BitBtn2", QStringLiteral("Iesire"), [this] { reject(); });
    BitBtn1->setDefault(true);
    layout->addLayout(row({BitBtn1, BitBtn2}));
}

// ---- TfrmBCNou ------------------------------------------------------------------------

TfrmBCNou::TfrmBCNou(Tdm& dm, QWidget* parent) : QDialog(parent), dm_(dm)
{
    setObjectName(QStringLiteral("frmBCNou"));
    setWindowTitle(QStringLiteral("Iesire marfa"));
    setWindowFlag(Qt::Tool);
    auto* layout = new QVBoxLayout(this);
    lbBC = new QLabel(QStringLiteral("Nr BC"), this);
    lbBC->setObjectName(QStringLiteral("lbBC"));
    lbMagazie = new QLabel(this);
    lbMagazie->setObjectName(QStringLiteral("lbMagazie"));
    lbMagazie->hide();
    edNR = new QLineEdit(QStringLiteral("0"), this);
    edNR->setObjectName(QStringLiteral("edNR"));
    auto* number = new QHBoxLayout;
    number->addWidget(lbBC);
    number->addWidget(edNR, 1);
    layout->addLayout(number);
    wwdata = new widgets::MonthCalendar(this);
    wwdata->setObjectName(QStringLiteral("wwdata"));
    layout->addWidget(wwdata);
    // The number follows the year of the date the user picks.
    connect(wwdata, &QCalendarWidget::selectionChanged, this, [this] { widgets::RunGuarded([this] { proposeNumber(); }); });
    BitBtn1 = button(this, "BitBtn1", QStringLiteral("OK"), [this] { accept(); });
    BitBtn2 = button(this, "BitBtn2", QStringLiteral("Iesire"), [this] { reject(); });
    layout->addLayout(row({BitBtn1, BitBtn2}));
}

// Must run before the dialog is shown. It keeps the time of `now`, because the calendar only holds
// a date and GoodsOut later joins the two. It also sets the date and the first proposal.
void TfrmBCNou::start(const QDateTime& now, const QString& warehouse)
{
    time_ = now.time();
    lbMagazie->setText(warehouse);
    lbBC->setText(QStringLiteral("Nr ") + QString::fromLatin1(ActVoucher));
    // Setting the date would fire selectionChanged and propose a number. Blocking it keeps that to
    // the single explicit proposeNumber call below.
    const QSignalBlocker quiet(wwdata);
    wwdata->setSelectedDate(now.date());
    proposeNumber();
    wwdata->setFocus();
}

void TfrmBCNou::proposeNumber()
{
    // The proposal is kept in proposed_ as well as shown. ConfirmVoucher later compares it with
    // the typed number to tell a proposal taken by another desk from a number the user chose.
    proposed_ = ProposedVoucherNumber(dm_.cnc, wwdata->selectedDate());
    edNR->setText(QString::number(proposed_));
    wwdata->setFocus();
}

// ---- TfrmBcALLPROD --------------------------------------------------------------------

TfrmBcALLPROD::TfrmBcALLPROD(Tdm& dm, QWidget* parent)
    : QWidget(parent, Qt::Window), dm_(dm), dsPSCOS_(new widgets::DataSource(&dm.adoBCPscos, this)),
      dsSort_(new widgets::DataSource(&dm.adoSort, this))
{
    setObjectName(QStringLiteral("frmBcALLPROD"));
    setWindowTitle(QStringLiteral("Toate produsele"));
    resize(820, 560);

    wwDBGrid4 = new widgets::DBGrid(this);
    wwDBGrid4->setObjectName(QStringLiteral("wwDBGrid4"));
    wwDBGrid4->setDataSource(dsSort_);
    wwDBGrid4->addColumn(QStringLiteral("Denumire"), QStringLiteral("Magazii"), 20);
    wwDBGrid4->setStretchColumn(QStringLiteral("Denumire"));
    wwDBGrid4->setReadOnly(true);
    wwDBGrid4->setRowSelect(true);

    wwDBGrid1 = new widgets::DBGrid(this);
    wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
    wwDBGrid1->setDataSource(dsPSCOS_);
    wwDBGrid1->addColumn(QStringLiteral("denumire"), QStringLiteral("Denumire"), 30);
    wwDBGrid1->addColumn(QStringLiteral("Cod"), QStringLiteral("Cod"), 10);
    wwDBGrid1->addColumn(QStringLiteral("Cantit_in"), QStringLiteral("Cantit"), 9);
    wwDBGrid1->setStretchColumn(QStringLiteral("denumire"));
    wwDBGrid1->setReadOnly(true);
    wwDBGrid1->setRowSelect(true);
    wwDBGrid1->onTitleButtonClick = [this](const QString& field) { wwDBGrid1TitleButtonClick(field); };
    // Typing in the product grid searches by the "denumire" field of adoBCPscos.
    typeAhead_ = std::make_unique<ProductTypeAhead>(dm.adoBCPscos, QStringLiteral("denumire"));
    // The key is handed to the type-ahead and then blanked in place through the reference, so the
    // grid gets no character of its own.
    wwDBGrid1->onKeyPress = [this](QChar& key) {
        typeAhead_->keyPress(key);
        key = QChar();
    };

    edCantit = new QLineEdit(QStringLiteral("1"), this);
    edCantit->setObjectName(QStringLiteral("edCantit"));
    edNR = new QLineEdit(this);
    edNR->setObjectName(QStringLiteral("edNR"));
    edNR->hide();
    BitBtn1 = button(this, "BitBtn1", QStringLiteral("Adauga produsul in BC-ul temporar"), [this] { BitBtn1Click(); });
    // Left empty here. GoodsOut's constructor wires this button to confirmClick, because
    // confirming needs the review window that GoodsOut owns.
    BitBtn3 = button(this, "BitBtn3", QStringLiteral("CONFIRM"), [] {});
    BitBtn2 = button(this, "BitBtn2", QStringLiteral("Iesire"), [this] { close(); });

    auto* lists = new QHBoxLayout;
    lists->addWidget(wwDBGrid4, 1);
    lists->addWidget(wwDBGrid1, 3);
    auto* quantity = new QHBoxLayout;
    quantity->addWidget(new QLabel(QStringLiteral("Cantitate de scos:"), this));
    quantity->addWidget(edCantit);
    quantity->addWidget(BitBtn1);
    quantity->addStretch(1);
    quantity->addWidget(BitBtn3);
    quantity->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(quantity);

    // Each move to another product row refills the quantity box and enables the add button again.
    dm.adoBCPscos.afterScroll = [this](db::DataSet&) { afterScroll(); };
}

// The afterScroll callback captures this. Clearing it stops the dataset from calling into a
// destroyed window.
TfrmBcALLPROD::~TfrmBcALLPROD()
{
    dm_.adoBCPscos.afterScroll = nullptr;
}

void TfrmBcALLPROD::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // The product list is read again each time the picker is shown, so stock taken out since then
    // shows. afterScroll is called explicitly so the quantity box and the add button match the
    // current row.
    widgets::RunGuarded([this] {
        if (dm_.adoBCPscos.active())
            dm_.adoBCPscos.requery();
        else
            dm_.adoBCPscos.open();
        afterScroll();
    });
}

// The row's stock is proposed as the quantity, and the row can be added once.
void TfrmBcALLPROD::afterScroll()
{
    const QVariant available = valueOf(dm_.adoBCPscos, "Cantit_in");
    // A row with no stock value, or no row at all, proposes 1. Otherwise the box gets the row's
    // Cantit_in text, so by default the whole stock of the product goes out.
    edCantit->setText(available.isNull() ? QStringLiteral("1") : dm_.adoBCPscos.fieldByName(QStringLiteral("Cantit_in")).asString());
    BitBtn1->setEnabled(true);
}

// Adds the current product with the typed quantity. Each refusal is explained, and for a quantity
// over the stock or not above 0 the box is reset to the stock. For example, with a stock of 4,
// typing 5 gives Corrected and the box shows 4 again, with no line inserted.
void TfrmBcALLPROD::BitBtn1Click()
{
    db::DataSet& list = dm_.adoBCPscos;
    if (!list.active() || list.isEmpty())
        return;
    PickedProduct p;
    // Missing fields come out as 0 or empty through valueOf. The early return above means a row is
    // current here.
    p.productId = valueOf(list, "id_produs_in").toLongLong();
    p.cod = valueOf(list, "Cod").toString();
    p.name = valueOf(list, "denumire").toString();
    p.available = valueOf(list, "Cantit_in").toDouble();
    switch (AddVoucherLine(dm_.cnc, p, edCantit->text(), dm_.fs)) {
    case AddLineOutcome::Added:
        sys::Dialogs().message(QStringLiteral("Produs adaugat"));
        // Disabled until the next scroll, so the same row is not added twice by repeated clicks.
        BitBtn1->setEnabled(false);
        break;
    case AddLineOutcome::Corrected:
        edCantit->setText(list.fieldByName(QStringLiteral("Cantit_in")).asString());
        sys::Dialogs().message(QuantityCorrectedText());
        break;
    case AddLineOutcome::NotPositive:
        edCantit->setText(list.fieldByName(QStringLiteral("Cantit_in")).asString());
        sys::Dialogs().message(QuantityNotPositiveText());
        break;
    case AddLineOutcome::NotANumber:
        sys::Dialogs().message(QStringLiteral("'%1' nu este o cantitate valida.").arg(edCantit->text()),
                               sys::MessageKind::Error);
        break;
    case AddLineOutcome::BadQuantity:
        // BadQuantity is returned only after TryStrToFloat parsed this same text with the same
        // format settings, so the dereference has a value.
        sys::Dialogs().message(QuantityRefusal(*suite::TryStrToFloat(edCantit->text(), dm_.fs),
                                               QStringLiteral("Cantitate de scos")),
                               sys::MessageKind::Error);
        break;
    }
}

void TfrmBcALLPROD::wwDBGrid1TitleButtonClick(const QString& field)
{
    // Sorts the product list by the clicked column's field. sort_ keeps the sort state between
    // clicks.
    sort_.sort(dm_.adoBCPscos, field);
}

// ---- TfrmBCFinal ----------------------------------------------------------------------

TfrmBCFinal::TfrmBCFinal(Tdm& dm, QWidget* parent)
    : QWidget(parent, Qt::Window), dm_(dm), BCTMP_(std::make_unique<db::DataSet>(QStringLiteral("BCTMP"), &dm.cnc)),
      dsBCTmp_(new widgets::DataSource(BCTMP_.get(), this))
{
    setObjectName(QStringLiteral("frmBCFinal"));
    setWindowTitle(QStringLiteral("Kestova-iesire marfa"));
    resize(720, 440);
    BCTMP_->setTableName(QStringLiteral("BC_TMP"));
    // A quantity edited to 0 or less, to no number, out of range or with more than three
    // decimals is refused where it is typed.
    BCTMP_->beforePost = [](db::DataSet& ds) {
        bool ok = false;
        const QVariant q = ds.fieldByName(QStringLiteral("cant_sc")).value();
        const double v = q.toDouble(&ok);
        if (q.isNull() || !ok || !(v > 0)) {
            sys::Dialogs().message(LineQuantityText(), sys::MessageKind::Error);
            db::Abort();
        }
        if (const QString refusal = QuantityRefusal(v, QStringLiteral("Cant")); !refusal.isEmpty()) {
            sys::Dialogs().message(refusal, sys::MessageKind::Error);
            db::Abort();
        }
    };
    // The product of a line is the one picked: another id would take another product's
    // layers under this product's name.
    BCTMP_->fieldDefaults(QStringLiteral("codmat")).readOnly = true;

    Label1 = new QLabel(QStringLiteral("NR BC "), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont f = Label1->font();
    f.setBold(true);
    Label1->setFont(f);
    wwDBGrid1 = new widgets::DBGrid(this);
    wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
    wwDBGrid1->setDataSource(dsBCTmp_);
    wwDBGrid1->addColumn(QStringLiteral("Denumire"), QStringLiteral("Denumire"), 30);
    wwDBGrid1->addColumn(QStringLiteral("cod"), QStringLiteral("Cod"), 10);
    wwDBGrid1->addColumn(QStringLiteral("codmat"), QStringLiteral("codmat"), 7);
    wwDBGrid1->addColumn(QStringLiteral("cant_sc"), QStringLiteral("Cant"), 9);
    wwDBGrid1->setStretchColumn(QStringLiteral("Denumire"));
    wwDBNavigator1 = new widgets::DBNavigator(this);
    wwDBNavigator1->setObjectName(QStringLiteral("wwDBNavigator1"));
    wwDBNavigator1->setDataSource(dsBCTmp_);
    wwDBNavigator1->setButtons({widgets::NavButton::Prior, widgets::NavButton::Next, widgets::NavButton::Delete,
                                widgets::NavButton::Edit, widgets::NavButton::Post, widgets::NavButton::Cancel});

    edNR = new QLineEdit(this);
    edNR->setObjectName(QStringLiteral("edNR"));
    edPac = new QLineEdit(this);
    edPac->setObjectName(QStringLiteral("edPac"));
    wwdata = new widgets::DateTimePicker(this);
    wwdata->setObjectName(QStringLiteral("wwdata"));
    wwdata->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    edNR->setMaximumWidth(120);
    edPac->setMinimumWidth(320);
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form->addRow(QStringLiteral("Nr BC:"), edNR);
    form->addRow(QStringLiteral("Data:"), wwdata);
    form->addRow(QStringLiteral("Client asociat BC (daca e cazul)"), edPac);

    BitBtn1 = button(this, "BitBtn1", QStringLiteral("Da, confirm iesirile"), [this] { BitBtn1Click(); });
    BitBtn3 = button(this, "BitBtn3", QStringLiteral("<--Inapoi"), [this] { close(); });
    BitBtn2 = button(this, "BitBtn2", QStringLiteral("Iesire"), [this] { BitBtn2Click(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(wwDBGrid1, 1);
    layout->addWidget(wwDBNavigator1);
    layout->addLayout(form);
    layout->addLayout(row({BitBtn1, BitBtn3, BitBtn2}));
}

// Closing the window for good empties the lines. The grid's source is detached first, and the
// delete is skipped when the connection is already closed.
TfrmBCFinal::~TfrmBCFinal()
{
    // The lines of a voucher never confirmed do not wait for the next start.
    widgets::RunGuarded([this] {
        dsBCTmp_->setDataSet(nullptr);
        if (dm_.cnc.isOpen())
            ClearVoucherLines(dm_.cnc);
    });
}

// Reads BC_TMP afresh, opening it the first time. confirmClick calls this before asking hasLines.
void TfrmBCFinal::openLines()
{
    if (BCTMP_->active())
        BCTMP_->requery();
    else
        BCTMP_->open();
}

bool TfrmBCFinal::hasLines() const
{
    return BCTMP_->active() && !BCTMP_->isEmpty();
}

// Posts any pending edit first, so a quantity typed in the grid counts. It stops while the edit is
// refused. Otherwise it confirms with the date picked here and the time kept from the start.
void TfrmBCFinal::BitBtn1Click()
{
    if (BCTMP_->state() != db::DataSetState::Browse)
        BCTMP_->post(); // an edited quantity counts
    if (BCTMP_->state() != db::DataSetState::Browse)
        return; // refused: the user mends it first
    const QDateTime date(wwdata->date(), time);
    const VoucherOutcome out = ConfirmVoucher(dm_.cnc, {edNR->text(), date, edPac->text(), proposedNumber});
    if (!out.done) {
        sys::Dialogs().message(out.refusal, sys::MessageKind::Error);
        return;
    }
    // The proposal was taken by another desk in the meantime. The box shows the number actually
    // written, and the user is told both numbers.
    if (out.proposedTaken) {
        edNR->setText(QString::number(out.number));
        sys::Dialogs().message(RenumberedText(*out.proposedTaken, out.number));
    }
    for (const QString& notice : out.notices)
        sys::Dialogs().message(notice);
    sys::Dialogs().message(VoucherDoneText());
    // Refreshes the main window's card and the picker's list. The lines themselves were deleted by
    // nothing here: BC_TMP is emptied when a new voucher starts or the window is destroyed.
    RefreshAfterIssue(out.lastProductId);
    edPac->clear();
    close();
    // After this window closes, afterConfirm closes the picker and runs onIssued.
    if (afterConfirm)
        afterConfirm();
}

// Iesire drops the voucher. A pending grid edit is cancelled before the delete, and the requery
// shows the now empty table.
void TfrmBCFinal::BitBtn2Click()
{
    if (BCTMP_->state() != db::DataSetState::Browse)
        BCTMP_->cancel();
    ClearVoucherLines(dm_.cnc);
    BCTMP_->requery();
    close();
}

// The main window shows the card of the voucher's last product and the picker's stock
// as they are now.
void TfrmBCFinal::RefreshAfterIssue(qint64 productId)
{
    // The card is re-read only if it is open. adoMat moves to the last issued product, but only
    // when that dataset is open.
    if (dm_.adoFisa.active())
        dm_.adoFisa.requery();
    if (dm_.adoMat.active())
        dm_.adoMat.locate(QStringLiteral("codm"), {productId});
    // The picker's list is closed and opened again whether or not it was open, so it is open
    // afterwards with the new stock.
    dm_.adoBCPscos.close();
    dm_.adoBCPscos.open();
}

// ---- The road -------------------------------------------------------------------------

// The windows have no parent: they are owned here, and the main window may go first.
GoodsOut::GoodsOut(Tdm& dm)
    : frmIesireMarfa(std::make_unique<TfrmIesireMarfa>()), frmBCNou(std::make_unique<TfrmBCNou>(dm)), frmBCFinal(std::make_unique<TfrmBCFinal>(dm)),
      frmBcALLPROD(std::make_unique<TfrmBcALLPROD>(dm)), dm_(dm)
{
    // frmBcALLPROD is the context object, so this connection ends with the picker. The click
    // reaches confirmClick through RunGuarded, like the other buttons.
    QObject::connect(frmBcALLPROD->BitBtn3, &QPushButton::clicked, frmBcALLPROD.get(),
                     [this] { widgets::RunGuarded([this] { confirmClick(); }); });
    frmBCFinal->afterConfirm = [this] {
        frmBcALLPROD->close();
        if (onIssued)
            onIssued();
    };
}

GoodsOut::~GoodsOut() = default;

// frmBCNou is prepared with the current time and the name of the current adoSort row. Because of
// &&, the number dialog is shown only if the question is accepted, and the picker opens only if
// both are accepted.
void GoodsOut::BitBtn1Click()
{
    frmBCNou->start(QDateTime::currentDateTime(), valueOf(dm_.adoSort, "Denumire").toString());
    const bool go = sys::Windows().showModal(*frmIesireMarfa) == QDialog::Accepted &&
                    sys::Windows().showModal(*frmBCNou) == QDialog::Accepted;
    if (go)
        BCNouOk();
}

// A new voucher: its number and date go to the picker, the previous lines are gone.
void GoodsOut::BCNouOk()
{
    // Lines left by an earlier voucher that was never confirmed are removed before the new one
    // starts.
    ClearVoucherLines(dm_.cnc);
    frmBcALLPROD->edNR->setText(frmBCNou->edNR->text());
    frmBcALLPROD->proposedNumber = frmBCNou->proposed();
    // The picker keeps the calendar's date joined with the time saved by start, because the
    // calendar holds no time.
    frmBcALLPROD->wwdata = QDateTime(frmBCNou->wwdata->selectedDate(), frmBCNou->time());
    sys::Windows().showModeless(*frmBcALLPROD);
}

// Opens the review only when the desk has lines. It passes on the number text, the proposal and
// the date, with its time kept apart because the review's picker shows only dd.MM.yyyy.
void GoodsOut::confirmClick()
{
    frmBCFinal->openLines();
    if (!frmBCFinal->hasLines()) {
        sys::Dialogs().message(NoVoucherLinesText());
        return;
    }
    frmBCFinal->edNR->setText(frmBcALLPROD->edNR->text());
    frmBCFinal->proposedNumber = frmBcALLPROD->proposedNumber;
    frmBCFinal->wwdata->setDate(frmBcALLPROD->wwdata.date());
    frmBCFinal->time = frmBcALLPROD->wwdata.time();
    frmBCFinal->Label1->setText(QStringLiteral("NR BC "));
    sys::Windows().showModeless(*frmBCFinal);
}

} // namespace stock
