/*
 * Opens the line-entry window in two ways and hooks the main window's delivery-note and order
 * buttons to it. OpenLineEntry clears OrderId so the lines go to the current document, then shows
 * the window modally. OpenOrderLineEntry fixes the order and shows the window without waiting.
 * Each button's action reads the current record's number from the data module, asks the operator,
 * and opens the window under a caption built from that number.
 */
#include "invoicing/lines/line_entry_wiring.h"

#include "invoicing/data/data_module.h"
#include "invoicing/lines/line_entry_window.h"
#include "invoicing/shell/main_window.h"
#include "platform/db/dataset_helpers.h"
#include "platform/system/dialogs.h"
#include "platform/system/window_runner.h"

namespace invoicing {

using db::HasRows;
using db::ValueOf;

namespace {

// Returns the named field of the dataset's current row as text; here it feeds the questions and
// captions.
QString Number(const db::DataSet& ds, const char* field)
{
    return ValueOf(ds, QString::fromUtf8(field)).toString();
}

} // namespace

void OpenLineEntry(TfrmAdauga& frm, LineEntryMode mode, const QString& caption)
{
    frm.LineEntryMode = mode;
    // Cleared so that an order set by an earlier modeless opening does not receive these lines; an
    // invalid OrderId means the current document.
    frm.OrderId = QVariant();
    frm.setWindowTitle(caption);
    sys::Windows().showModal(frm);
}

void OpenOrderLineEntry(TfrmAdauga& frm, const QVariant& orderId, const QString& caption)
{
    frm.LineEntryMode = LineEntryMode::Order;
    frm.OrderId = orderId;
    frm.setWindowTitle(caption);
    sys::Windows().showModeless(frm);
}

void ConnectLineEntryCallers(TfrmMain& frmMain, TfrmAdauga& frmAdauga, Tdm& dm)
{
    // Delivery-note lines: only on a numbered note.
    frmMain.setAction(QStringLiteral("wwNavButton12Click"), [&frmAdauga, &dm] {
        const QString nf = Number(dm.adoNrProf, "nf");
        if (sys::Dialogs().askYesNo(QStringLiteral("Doriti sa (mai) adaugati servicii noi pe avizul:  ") + nf +
                                    QStringLiteral(" ?")) != sys::Answer::Yes)
            return;
        // Checked after the question: an empty dataset or a note whose nf is below 1 stops with a
        // message, and the window does not open.
        if (!HasRows(dm.adoNrProf) || dm.adoNrProf.fieldByName(QStringLiteral("nf")).asInteger() < 1) {
            sys::Dialogs().message(QStringLiteral("Nu aveti avizul introdus"));
            return;
        }
        OpenLineEntry(frmAdauga, LineEntryMode::DeliveryNote, QStringLiteral("Adauga produse pe avizul ") + nf);
    });

    // Order lines.
    frmMain.setAction(QStringLiteral("wwNavButton1Click"), [&frmAdauga, &dm] {
        if (!HasRows(dm.adoComenzi))
            return;
        const QString id = Number(dm.adoComenzi, "id");
        if (sys::Dialogs().askYesNo(QStringLiteral("Doriti sa adaugati produse pe comanda") + id +
                                    QStringLiteral("?")) != sys::Answer::Yes)
            return;
        OpenLineEntry(frmAdauga, LineEntryMode::Order, QStringLiteral("Adauga produse pe comanda ") + id);
    });
}

} // namespace invoicing
