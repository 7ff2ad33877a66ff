/*
 * Connects the main window's delivery-note actions to the rule functions and to the two dialogs
 * DeliveryNotes owns. install registers each handler on the main window by its name, wrapped in
 * widgets::RunGuarded, and gives the new-note dialog the main window's clock. main_ stays null
 * until install runs, so Copy1Click can only open the new note on the main window after that. The
 * handlers ask the user to confirm wherever a note is created, then pass the work to the rules.
 */
#include "invoicing/delivery_notes/delivery_note_wiring.h"

#include "invoicing/data/data_module.h"
#include "invoicing/delivery_notes/delivery_note_dialogs.h"
#include "invoicing/delivery_notes/delivery_note_rules.h"
#include "invoicing/shell/main_window.h"
#include "platform/db/dataset_helpers.h"
#include "platform/system/dialogs.h"
#include "platform/system/window_runner.h"
#include "platform/widgets/guarded.h"

namespace invoicing {

using db::HasRows;
using db::ValueOf;

DeliveryNotes::DeliveryNotes(Tdm& dm, LineBuffer& buffer, TfrmMain* main)
    : dm_(dm),
      buffer_(buffer),
      frmProfNoua_(std::make_unique<TfrmProfNoua>(dm, main)),
      frmDetaliiAviz_(std::make_unique<TfrmDetaliiAviz>(dm, main))
{
    // The call reads showLineEntry when it happens, so a handler set after construction is still
    // reached, and an unset one is skipped.
    frmProfNoua_->showLineEntry = [this](int mode, const QString& caption) {
        if (showLineEntry)
            showLineEntry(mode, caption);
    };
}

DeliveryNotes::~DeliveryNotes() = default;

void DeliveryNotes::install(TfrmMain& main)
{
    main_ = &main;
    auto plug = [&](const char* handler, void (DeliveryNotes::*f)()) {
        // Each action captures this and the member pointer, so DeliveryNotes must live as long as
        // the main window can fire these actions.
        main.setAction(QString::fromUtf8(handler), [this, f] { widgets::RunGuarded([this, f] { (this->*f)(); }); });
    };
    plug("wwNavButton3Click", &DeliveryNotes::wwNavButton3Click);
    plug("wwNavButton13Click", &DeliveryNotes::wwNavButton13Click);
    plug("wwDBNavigator5ButtonClick", &DeliveryNotes::wwDBNavigator5ButtonClick);
    plug("wwDBNavigator4Button2Click", &DeliveryNotes::wwDBNavigator4Button2Click);
    plug("Genereazaaviz1Click", &DeliveryNotes::Copy1Click);
    // The dialog's clock reads the main window's now() on each call, through the reference
    // captured here.
    frmProfNoua_->now = [&main] { return main.now(); };
}

void DeliveryNotes::wwNavButton3Click()
{
    if (!HasRows(dm_.adoClienti))
        return;
    const QString client = ValueOf(dm_.adoClienti, QStringLiteral("Cumparator")).toString();
    // Only Yes opens the dialog; any other answer changes nothing.
    if (sys::Dialogs().askYesNo(QStringLiteral("Introduceti un aviz nou pt clientul:  ") + client +
                                QStringLiteral(" ?")) != sys::Answer::Yes)
        return;
    sys::Windows().showModal(*frmProfNoua_);
}

void DeliveryNotes::wwNavButton13Click()
{
    DeleteDeliveryNoteLine(dm_);
}

void DeliveryNotes::wwDBNavigator5ButtonClick()
{
    ValidateDeliveryNote(dm_);
}

void DeliveryNotes::wwDBNavigator4Button2Click()
{
    sys::Windows().showModal(*frmDetaliiAviz_);
}

void DeliveryNotes::Copy1Click()
{
    if (sys::Dialogs().askYesNo(QStringLiteral("Doriti sa emiteti aviz din aceasta factura?")) != sys::Answer::Yes)
        return;
    // Stops when the copy was refused or no main window is installed. Otherwise the current
    // adoNrProf row is the new note, because ShowDeliveryNote made it current.
    if (!CopyInvoiceToDeliveryNote(dm_, buffer_) || !main_)
        return;
    main_->showNewDeliveryNote(ValueOf(dm_.adoNrProf, QStringLiteral("id")));
}

} // namespace invoicing
