// The sheet events: the operations follow the current sheet; what the windows change in a
// sheet or an operation is written by the cash book's writer (ledgers/cash), which re-sums
// the sheet and re-chains the later ones in the same write; the main window's sheet
// controls follow whether a sheet is left.
#include "cashbook/data/data_module.h"

#include "ledgers/cash/cash_writer.h"
#include "platform/db/command.h"
#include "platform/db/value.h"
#include "platform/system/dialogs.h"

namespace cashbook {

namespace {

bool Editing(const db::DataSet& ds)
{
    return ds.state() == db::DataSetState::Edit || ds.state() == db::DataSetState::Insert;
}

// The refusal of a change to the operations of supplier payments, shown; the action stops.
[[noreturn]] void Refuse(const QString& text)
{
    sys::Dialogs().message(text, sys::MessageKind::Warning);
    db::Abort();
}

std::optional<cash::PaymentOperation> PaymentOperation(db::Connection& rc, qint64 sheetId, qint64 operationId)
{
    for (const cash::PaymentOperation& p : cash::PaymentOperationsOf(rc, sheetId))
        if (operationId == 0 || p.operationId == operationId)
            return p;
    return std::nullopt;
}

} // namespace

void Tdm::bindEvents()
{
    // The list read whole is in step with the book as of now.
    Fise.beforeOpen = [this](db::DataSet&) {
        listVersion_ = BookVersion();
        unshown_.reset();
    };
    Fise.afterScroll = [this](db::DataSet&) { FiseAfterScroll(); };
    Fise.beforeDelete = [this](db::DataSet&) { FiseBeforeDelete(); };
    Fise.afterDelete = [this](db::DataSet&) { FiseAfterDelete(); };
    Fise.beforePost = [this](db::DataSet&) { FiseBeforePost(); };
    Oper.beforePost = [this](db::DataSet&) { OperBeforePost(); };
    Oper.beforeDelete = [this](db::DataSet&) { OperBeforeDelete(); };
    Oper.afterDelete = [this](db::DataSet&) { ShowSheetAgain(); };
}

void Tdm::FiseAfterScroll()
{
    Oper.close();
    const qint64 id = CurrentSheetId();
    Oper.setParam(QStringLiteral("nf"), id ? QVariant(id) : QVariant());
    Oper.open();
}

void Tdm::ShowSheetAgain()
{
    // The sheet's sums and the later sheets' balances were rewritten with the change.
    ShowBookChanges();
    if (Oper.active())
        Oper.refresh();
}

void Tdm::FiseBeforeDelete()
{
    // The sheet goes with every operation of it, not only those loaded, and the sheets
    // after it are chained again, in one write. A sheet holding a supplier payment stays:
    // the payment and its operation go together, from the incoming-invoices program.
    // The dataset's own delete then finds the row gone.
    const qint64 id = CurrentSheetId();
    if (!id)
        return;
    if (Editing(Oper))
        Oper.cancel();
    if (const std::optional<cash::PaymentOperation> p = PaymentOperation(cnc, id, 0))
        Refuse(QStringLiteral("Fisa nu poate fi stearsa. ") + cash::PaymentOperationRefusal(*p));
    cash::BookWrite w(cnc);
    w.deleteSheet(id);
    w.commit();
}

void Tdm::FiseAfterDelete()
{
    ShowBookChanges();
    FiseAfterScroll();
    SetSheetControls();
}

void Tdm::FiseBeforePost()
{
    // What the sheet's edits may change is its opening balance (the window's "Sold" or the
    // sheet list's column): the rest is the writer's re-summing and re-chaining.
    const qint64 id = CurrentSheetId();
    if (!id || Fise.state() != db::DataSetState::Edit)
        return;
    const db::Field& sold = Fise.fieldByName(QStringLiteral("Sold"));
    db::Command stored(cnc, QStringLiteral("SELECT Sold FROM FiseRC WHERE idFisa = ?"));
    stored.bind(0, id);
    const bool gone = !stored.step();
    const QVariant before = gone ? QVariant() : stored.column(0);
    stored.reset();
    const bool changed = !gone && (before.isNull() != sold.isNull() || sold.asCurrency() != db::VariantToCurrency(before));
    if (changed) {
        cash::BookWrite w(cnc);
        w.setOpening(id, sold.asCurrency());
        w.commit();
    }
    Fise.cancel(); // written above (or nothing to write): the dataset writes nothing itself
    ShowBookChanges();
    if (gone)
        throw cash::SheetGone("Fisa nu mai exista.");
}

void Tdm::OperBeforePost()
{
    const qint64 sheet = CurrentSheetId();
    if (!sheet)
        return;
    const bool inserting = Oper.state() == db::DataSetState::Insert;
    auto text = [this](const char* f) { return Oper.fieldByName(QString::fromUtf8(f)).asString(); };
    cash::Operation op;
    const db::Field& nrcrt = Oper.fieldByName(QStringLiteral("nrcrt"));
    if (!nrcrt.isNull())
        op.nrcrt = nrcrt.asInteger();
    op.nractcasa = text("nractcasa");
    op.nranexa = text("nranexa");
    op.explicatii = text("explicatii");
    op.simbolcont = Oper.fieldByName(QStringLiteral("simbolcont")).value();
    op.incasari = Oper.fieldByName(QStringLiteral("incasari")).asCurrency();
    op.plati = Oper.fieldByName(QStringLiteral("plati")).asCurrency();
    const qint64 id = inserting ? 0 : Oper.fieldByName(QStringLiteral("id")).asInteger();
    if (!inserting) {
        // A supplier payment's operation keeps what it copies from its payment.
        if (const std::optional<cash::PaymentOperation> p = PaymentOperation(cnc, sheet, id)) {
            if (p->amount != op.plati || p->documentNumber != op.nractcasa || op.incasari.count != 0) {
                Oper.cancel();
                sys::Dialogs().message(cash::PaymentOperationRefusal(*p), sys::MessageKind::Warning);
                return;
            }
        }
    }
    qint64 written = id;
    {
        cash::BookWrite w(cnc);
        if (inserting)
            written = w.addOperation(sheet, op);
        else
            w.editOperation(id, op);
        w.commit();
    }
    Oper.cancel(); // written above: the dataset writes nothing itself
    ShowSheetAgain();
    Oper.locate(QStringLiteral("id"), {written});
}

void Tdm::OperBeforeDelete()
{
    const qint64 sheet = CurrentSheetId();
    const qint64 id = Oper.fieldByName(QStringLiteral("id")).asInteger();
    if (!sheet || !id)
        return;
    if (const std::optional<cash::PaymentOperation> p = PaymentOperation(cnc, sheet, id))
        Refuse(cash::PaymentOperationRefusal(*p));
    // The sheet stays, re-summed, and the later sheets chained to it, in the same write.
    cash::BookWrite w(cnc);
    w.deleteOperation(id, cash::EmptiedSheet::Keep);
    w.commit();
}

} // namespace cashbook
