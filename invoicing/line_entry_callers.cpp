/*
 * Registers three main-window actions, each of which opens the shared TfrmAdauga modally in one
 * LineEntryMode with its own caption. The lambdas capture the window and the data module by
 * reference, so both must outlive the main window's actions. The invoice action accepts only an
 * unnumbered invoice and afterwards posts it so that its totals are recomputed. The delivery-note
 * action needs a numbered note, and the order action needs only a current order.
 */
#include "invoicing/line_entry_callers.h"

#include "invoicing/data_module.h"
#include "invoicing/dm_events_common.h"
#include "invoicing/line_entry_window.h"
#include "invoicing/main_window.h"
#include "platform/system/dialogs.h"
#include "platform/system/window_runner.h"

namespace invoicing {

using namespace detail;

namespace {

// A null value reads as an empty string.
QString Number(const db::DataSet& ds, const char* field)
{
    return ValueOf(ds, QString::fromUtf8(field)).toString();
}

void Open(TfrmAdauga& frm, LineEntryMode mode, const QString& caption)
{
    // Mode and caption are set before the window is shown.
    frm.LineEntryMode = mode;
    frm.setWindowTitle(caption);
    sys::Windows().showModal(frm);
}

} // namespace

void ConnectLineEntryCallers(TfrmMain& frmMain, TfrmAdauga& frmAdauga, Tdm& dm)
{
    // Invoice lines: only while the invoice has no number.
    frmMain.setAction(QStringLiteral("wwDBNavigator2Button3Click"), [&frmAdauga, &dm] {
        if (!HasRows(dm.adoNrFAct))
            return;
        // Read before the check; once the check passes, the text is always "0".
        const QString nf = Number(dm.adoNrFAct, "nf");
        if (dm.adoNrFAct.fieldByName(QStringLiteral("nf")).asInteger() != 0) {
            sys::Dialogs().message(QStringLiteral("Nu puteti adauga servicii pe o factura deja emisa!"));
            return;
        }
        if (sys::Dialogs().askYesNo(QStringLiteral("Doriti sa (mai) adaugati servicii noi pe factura:  ") + nf +
                                    QStringLiteral(" ?")) != sys::Answer::Yes)
            return;
        if (dm.adoSortim.active())
            dm.adoSortim.requery();
        Open(frmAdauga, LineEntryMode::Invoice, QStringLiteral("Adauga produse pe factura ") + nf);
        // The invoice's own rules recompute its totals.
        if (HasRows(dm.adoNrFAct)) {
            // The invoice is put into editing so that post always runs the invoice rules, even
            // when nothing was changed.
            EnsureEditing(dm.adoNrFAct);
            dm.adoNrFAct.post();
        }
    });

    // Delivery-note lines: only on a numbered note.
    frmMain.setAction(QStringLiteral("wwNavButton12Click"), [&frmAdauga, &dm] {
        const QString nf = Number(dm.adoNrProf, "nf");
        if (sys::Dialogs().askYesNo(QStringLiteral("Doriti sa (mai) adaugati servicii noi pe avizul:  ") + nf +
                                    QStringLiteral(" ?")) != sys::Answer::Yes)
            return;
        // The note must exist and have nf of 1 or more; an unnumbered note is refused after the
        // question.
        if (!HasRows(dm.adoNrProf) || dm.adoNrProf.fieldByName(QStringLiteral("nf")).asInteger() < 1) {
            sys::Dialogs().message(QStringLiteral("Nu aveti avizul introdus"));
            return;
        }
        Open(frmAdauga, LineEntryMode::DeliveryNote, QStringLiteral("Adauga produse pe avizul ") + nf);
    });

    // Order lines.
    frmMain.setAction(QStringLiteral("wwNavButton1Click"), [&frmAdauga, &dm] {
        if (!HasRows(dm.adoComenzi))
            return;
        // The order's id stands for its number in the question and the caption.
        const QString id = Number(dm.adoComenzi, "id");
        if (sys::Dialogs().askYesNo(QStringLiteral("Doriti sa adaugati produse pe comanda") + id +
                                    QStringLiteral("?")) != sys::Answer::Yes)
            return;
        Open(frmAdauga, LineEntryMode::Order, QStringLiteral("Adauga produse pe comanda ") + id);
    });
}

} // namespace invoicing
