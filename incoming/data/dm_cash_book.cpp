// The data module's side of the cash book: finding and finishing cash payments whose booking or
// removal a program left half done (stopped between the stock database and the cash book).
#include "incoming/data/cash_posting.h"
#include "incoming/data/data_module.h"
#include "platform/system/dialogs.h"

namespace incoming {

QString Tdm::HalfDoneCashNote()
{
    if (!CNCF.isOpen() || !cncRC.isOpen())
        return {};
    return HalfDoneNote(HalfDoneCashPayments(CNCF, cncRC));
}

void Tdm::NoteHalfDoneCashPayments()
{
    const QString note = HalfDoneCashNote();
    if (!note.isEmpty())
        sys::Dialogs().message(note, sys::MessageKind::Warning);
}

void Tdm::FinishCashBook()
{
    const std::vector<HalfDoneCashPayment> halfDone = HalfDoneCashPayments(CNCF, cncRC);
    if (halfDone.empty()) {
        sys::Dialogs().message(QStringLiteral("Registrul de casa este la zi cu platile in numerar."));
        return;
    }
    if (sys::Dialogs().askYesNo(HalfDoneSummary(halfDone) + QStringLiteral("\n\nLe finalizez acum?")) !=
        sys::Answer::Yes)
        return;
    int finished = 0, left = 0;
    for (const HalfDoneCashPayment& h : halfDone) {
        // Each is checked again under the write locks: another workstation may have finished it.
        const CashFollow done = FinishCashPayment(CNCF, cncRC, h.paymentId, OpeningBalanceBox(fs));
        if (done == CashFollow::NeedsOpening)
            ++left;
        else if (done != CashFollow::Unchanged)
            ++finished;
    }
    QString text = QStringLiteral("Registrul de casa a fost actualizat (inregistrari finalizate: %1).").arg(finished);
    if (left > 0)
        text += QStringLiteral(" Au ramas neterminate: %1 (soldul initial nu a fost dat).").arg(left);
    sys::Dialogs().message(text);
    reloadKeeping(CurrentSupplierId(), CurrentInvoiceId());
}

} // namespace incoming
