#include "cashbook/sheets/add_operation_dialog.h"

#include "cashbook/data/data_module.h"
#include "cashbook/sheets/sheet_actions.h"
#include "common/typed_amount.h"
#include "ledgers/cash/cash_ledger.h"
#include "platform/system/dialogs.h"
#include "platform/system/window_runner.h"
#include "platform/widgets/guarded.h"
#include "platform/widgets/money_edit.h"
#include "platform/widgets/plain_text.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace cashbook {

namespace {

QLineEdit* TextEdit(QWidget* parent, const char* name, int maxLength)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromUtf8(name));
    e->setMaxLength(maxLength); // the column's width
    return e;
}

widgets::MoneyEdit* Amount(QWidget* parent, const char* name, const suite::FormatSettings& fs)
{
    auto* e = new widgets::MoneyEdit(parent);
    e->setObjectName(QString::fromUtf8(name));
    e->setFormatSettings(fs);
    // What is typed stays as typed: a text that is no amount is refused with a message when
    // the operation is added, instead of keys dropped without a word.
    e->setValidator(nullptr);
    e->setText(QStringLiteral("0"));
    return e;
}

} // namespace

TfrmAdOp::TfrmAdOp(Tdm& dm, QWidget* parent) : QDialog(parent), dm_(dm)
{
    setObjectName(QStringLiteral("frmAdOp"));
    setWindowTitle(QStringLiteral("Adauga Operatie"));
    auto* layout = new QVBoxLayout(this);
    sheetDay = new QLabel(this);
    sheetDay->setObjectName(QStringLiteral("sheetDay"));
    layout->addWidget(sheetDay);

    auto* form = new QFormLayout;
    edNrcrt = TextEdit(this, "edNrcrt", 9);
    edNrAct = TextEdit(this, "edNrAct", 50);
    edNrAnexa = TextEdit(this, "edNrAnexa", 100);
    edExplicatii = TextEdit(this, "edExplicatii", 100);
    edExplicatii->setMinimumWidth(edExplicatii->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 50);
    edIncasari = Amount(this, "edIncasari", dm.fs);
    edPlati = Amount(this, "edPlati", dm.fs);
    wwcat = new QComboBox(this);
    wwcat->setObjectName(QStringLiteral("wwcat"));
    form->addRow(QStringLiteral("Nr Crt"), edNrcrt);
    form->addRow(QStringLiteral("Nr Act Casa"), edNrAct);
    form->addRow(QStringLiteral("Nr Anexa"), edNrAnexa);
    form->addRow(QStringLiteral("Explicatii"), edExplicatii);
    form->addRow(QStringLiteral("Incasari"), edIncasari);
    form->addRow(QStringLiteral("Plati"), edPlati);
    form->addRow(QStringLiteral("Tip"), wwcat);
    layout->addLayout(form);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    OK = new QPushButton(QStringLiteral("+"), this);
    OK->setObjectName(QStringLiteral("OK"));
    OK->setToolTip(QStringLiteral("Adauga operatia curent"));
    OK->setDefault(true);
    buttons->addWidget(OK);
    Inchide = new QPushButton(QStringLiteral("Inchide"), this);
    Inchide->setObjectName(QStringLiteral("Inchide"));
    // Hidden until the first operation is added, but keeping its place: "+" never moves,
    // so a second click where "+" was does not land on "Inchide".
    QSizePolicy keepPlace = Inchide->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    Inchide->setSizePolicy(keepPlace);
    buttons->addWidget(Inchide);
    layout->addLayout(buttons);

    // What the user types after an operation was added makes a new one worth adding.
    for (QLineEdit* e : {edNrcrt, edNrAct, edNrAnexa, edExplicatii, static_cast<QLineEdit*>(edIncasari),
                         static_cast<QLineEdit*>(edPlati)})
        connect(e, &QLineEdit::textEdited, this, [this] { justAdded_ = false; });
    connect(wwcat, &QComboBox::activated, this, [this] { justAdded_ = false; });

    connect(OK, &QPushButton::clicked, this, [this] { widgets::RunGuarded([this] { addOperation(); }); });
    connect(Inchide, &QPushButton::clicked, this, [this] { widgets::RunGuarded([this] { closeDialog(); }); });
    widgets::RunGuarded([this] { fillTypes(); });
}

void TfrmAdOp::fillTypes()
{
    // The type is offered as on the paper form; it is not stored with the operation.
    if (!dm_.Categ.active())
        return; // the stock database or its table of types is missing
    const int column = dm_.Categ.fieldByName(QStringLiteral("CategorieFacturi")).index();
    for (int r = 1; r <= dm_.Categ.recordCount(); ++r)
        wwcat->addItem(dm_.Categ.valueAt(r, column).toString());
}

void TfrmAdOp::openOnCurrentSheet()
{
    const qint64 id = dm_.CurrentSheetId();
    if (!id)
        return;
    pending_.reset();
    sheetId_ = id;
    showOn(dm_.Fise.fieldByName(QStringLiteral("Data")).asDateTime().date(), NextRowNumber(dm_.cnc, id));
}

void TfrmAdOp::openOnNewSheet(const PendingSheet& sheet)
{
    pending_ = sheet;
    sheetId_ = 0;
    showOn(sheet.day, 1);
}

void TfrmAdOp::showOn(const QDate& day, qint64 nextRow)
{
    sheetDay->setText(QStringLiteral("Fisa din: ") + suite::DateToStr(day, dm_.fs));
    proposedRow_ = QString::number(nextRow);
    edNrcrt->setText(proposedRow_);
    // Each opening starts a new operation: what an operation closed without adding held
    // is gone.
    clearOperation();
    Inchide->hide();
    justAdded_ = false;
    sys::Windows().showModeless(*this);
    edNrAct->setFocus();
}

std::optional<OperationInput> TfrmAdOp::readInput()
{
    widgets::RequirePlainText({{QStringLiteral("Nr Crt"), edNrcrt},
                               {QStringLiteral("Nr Act Casa"), edNrAct},
                               {QStringLiteral("Nr Anexa"), edNrAnexa},
                               {QStringLiteral("Explicatii"), edExplicatii},
                               {QStringLiteral("Incasari"), edIncasari},
                               {QStringLiteral("Plati"), edPlati}});
    OperationInput op;
    const std::optional<std::int64_t> nrcrt = suite::TryStrToInt(edNrcrt->text());
    if (!nrcrt) {
        sys::Dialogs().message(QStringLiteral("Nr Crt trebuie sa fie un numar intreg."), sys::MessageKind::Warning);
        return std::nullopt;
    }
    const std::optional<suite::Currency> incasari = suite::ReadTypedAmount(edIncasari->text());
    const std::optional<suite::Currency> plati = suite::ReadTypedAmount(edPlati->text());
    if (!incasari || !plati) {
        sys::Dialogs().message(QStringLiteral("Posible erori datorate separatorului zecimal"),
                               sys::MessageKind::Warning);
        return std::nullopt;
    }
    op.nrcrt = *nrcrt;
    op.proposedNumber = edNrcrt->text().trimmed() == proposedRow_;
    op.nractcasa = edNrAct->text();
    op.nranexa = edNrAnexa->text();
    op.explicatii = edExplicatii->text();
    op.incasari = *incasari;
    op.plati = *plati;
    return op;
}

bool TfrmAdOp::holdsOperation() const
{
    for (const QLineEdit* e : {edNrAct, edNrAnexa, edExplicatii})
        if (!e->text().trimmed().isEmpty())
            return true;
    for (const widgets::MoneyEdit* e : {edIncasari, edPlati}) {
        const std::optional<long double> v = e->value();
        if (!e->text().trimmed().isEmpty() && (!v || *v != 0))
            return true;
    }
    return false;
}

bool TfrmAdOp::mayClose()
{
    return !holdsOperation() ||
           sys::Dialogs().askYesNo(QStringLiteral("Operatia scrisa nu a fost adaugata. Inchideti fara sa o adaugati?")) ==
               sys::Answer::Yes;
}

void TfrmAdOp::reject()
{
    if (mayClose())
        QDialog::reject();
}

void TfrmAdOp::addOperation()
{
    // The second click of a double click on "+" finds the form just emptied: nothing more
    // is added.
    if (justAdded_ && !holdsOperation())
        return;
    const std::optional<OperationInput> op = readInput();
    if (!op)
        return;
    qint64 written = op->nrcrt;
    try {
        if (pending_)
            sheetId_ = AddSheetWithOperation(dm_.cnc, *pending_, *op, &written);
        else
            written = AddOperation(dm_.cnc, sheetId_, *op);
    } catch (const DayTaken&) {
        // Another workstation made the day's sheet since the day was chosen.
        pending_.reset();
        dm_.Fise.requery();
        hide();
        sys::Dialogs().message(QStringLiteral("Exista fisa:"));
        return;
    } catch (const cash::SheetGone&) {
        hide();
        ReportSheetGone(dm_);
        return;
    }
    pending_.reset();
    this->written(sheetId_);

    proposedRow_ = QString::number(written + 1);
    edNrcrt->setText(proposedRow_);
    clearOperation();
    Inchide->show();
    justAdded_ = true;
    edNrAct->setFocus();
}

void TfrmAdOp::clearOperation()
{
    for (QLineEdit* e : {edNrAct, edExplicatii, edNrAnexa})
        e->clear();
    edPlati->setText(QStringLiteral("0"));
    edIncasari->setText(QStringLiteral("0"));
}

void TfrmAdOp::written(qint64 sheetId)
{
    // The main window shows the sheet just written, its operations and sums.
    if (!dm_.Fise.active())
        dm_.Fise.open();
    dm_.ShowBookChanges();
    if (dm_.CurrentSheetId() != sheetId)
        dm_.Fise.locate(QStringLiteral("idFisa"), {sheetId});
    else
        dm_.Oper.refresh();
    dm_.SetSheetControls();
    dm_.ShowSheetCount();
}

void TfrmAdOp::closeDialog()
{
    if (!mayClose())
        return;
    hide();
    // A sheet that was never written (no operation added) has nothing to recalculate.
    if (pending_ || !sheetId_)
        return;
    if (dm_.CurrentSheetId() == sheetId_ && recalculateSheet)
        recalculateSheet();
}

} // namespace cashbook
