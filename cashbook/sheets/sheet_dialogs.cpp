/*
 * Owns the six sheet dialogs, each parented to the main window, and connects them to the main
 * window's named actions by installing one handler per action. Installing a handler is also what
 * enables the matching menu item or navigator button. The new-sheet entry chains two dialogs: the
 * new-sheet dialog asks for a day, and only when it returns one does the add-operation dialog open
 * on that pending sheet.
 */
#include "cashbook/sheets/sheet_dialogs.h"

#include "cashbook/data/data_module.h"
#include "cashbook/sheets/add_operation_dialog.h"
#include "cashbook/sheets/new_sheet_dialog.h"
#include "cashbook/sheets/opening_balance_dialog.h"
#include "cashbook/sheets/period_dialog.h"
#include "cashbook/sheets/sheet_code_dialog.h"
#include "cashbook/sheets/sheet_list_dialog.h"
#include "cashbook/shell/main_window.h"

namespace cashbook {

SheetDialogs::SheetDialogs(Tdm& dm, TfrmRC& main, SheetPrinting& printing) : dm_(dm)
{
    // In the order the program has always made them; each is a window of the main one.
    frmSold_ = std::make_unique<TfrmSold>(dm, &main);
    frmAdOp_ = std::make_unique<TfrmAdOp>(dm, &main);
    frmFisaNoua_ = std::make_unique<TfrmFisaNoua>(dm, &main);
    frmTabFise_ = std::make_unique<TfrmTabFise>(dm, &main);
    frmFooter_ = std::make_unique<TfrmFooter>(dm, &main);
    frmPerioada_ = std::make_unique<TfrmPerioada>(dm, printing, &main);
    // This captures the main window by reference, so the main window must outlive this object.
    frmAdOp_->recalculateSheet = [&main] { main.RecalculateSheet(); };
    install(main);
}

SheetDialogs::~SheetDialogs() = default;

void SheetDialogs::install(TfrmRC& main)
{
    main.installAction(QString::fromUtf8(action::NewSheet), [this] {
        // A cancelled ask returns no value, and then no further dialog opens.
        if (const std::optional<PendingSheet> sheet = frmFisaNoua_->ask())
            frmAdOp_->openOnNewSheet(*sheet);
    });
    main.installAction(QString::fromUtf8(action::AddOperation), [this] { frmAdOp_->openOnCurrentSheet(); });
    main.installAction(QString::fromUtf8(action::OpeningBalance), [this] { frmSold_->openDialog(); });
    main.installAction(QString::fromUtf8(action::SheetList), [this] { frmTabFise_->openDialog(); });
    main.installAction(QString::fromUtf8(action::SheetCode), [this] { frmFooter_->openDialog(); });
    main.installAction(QString::fromUtf8(action::Period), [this] { frmPerioada_->openDialog(); });
}

} // namespace cashbook
