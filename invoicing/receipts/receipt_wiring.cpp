/*
 * Builds the receipt actions and binds them to the main window. It creates the month dialog and
 * publishes it through frmLuna, then fills a ReceiptWindows with three callbacks: switch to the
 * receipts page, open the receipt kind dialog, and ask the month dialog. These go with the data
 * module into one ReceiptActions. Three named actions each hold a shared pointer to that object,
 * so it lives as long as any binding does.
 */
#include "invoicing/receipts/receipt_wiring.h"

#include "invoicing/shell/main_window.h"
#include "invoicing/data/windows_port.h"
#include "invoicing/receipts/paid_until_dialog.h"
#include "invoicing/receipts/receipt_actions.h"
#include "invoicing/receipts/receipt_kind_dialog.h"
#include "platform/widgets/db_navigator.h"
#include "platform/widgets/page_control.h"

#include <QToolButton>

#include <memory>

namespace invoicing {

namespace {

constexpr int ReceiptsPage = 1; // "Incasari(chitante, OP etc)"

} // namespace

void InstallReceiptActions(TfrmMain& main, Tdm& dm)
{
    auto* luna = new TfrmLuna(dm, &main);
    frmLuna = luna;
    // frmLuna is cleared only while it still points at this dialog, so a newer dialog stored there
    // later is not wiped when this one is destroyed.
    QObject::connect(luna, &QObject::destroyed, [luna] {
        if (frmLuna == luna)
            frmLuna = nullptr;
    });

    ReceiptWindows windows;
    windows.showReceiptsPage = [&main] { main.AdvPageControl1->setActivePageIndex(ReceiptsPage); };
    windows.showReceiptDialog = [&main, &dm](const QString& title) { ShowReceiptDialog(dm, &main, title); };
    windows.askPaidUntil = [luna] { return luna->ask(); };

    // The tooltip is set only when the navigator has a custom button by that name; otherwise
    // nothing changes.
    if (QToolButton* validate = main.wwDBNavigator6->customButton(QString::fromUtf8(ctl::ValidateReceipt)))
        validate->setToolTip(QStringLiteral(
            "Aloca numarul definitiv pentru aceasta chitanta sau valideaza celelalte tipuri de incasari."));

    auto actions = std::make_shared<ReceiptActions>(dm, std::move(windows));
    main.setAction(QStringLiteral("BitBtn9Click"), [actions] { actions->BitBtn9Click(); });
    main.setAction(QStringLiteral("wwDBNavigator6Button2Click"), [actions] { actions->wwDBNavigator6Button2Click(); });
    main.setAction(QStringLiteral("wwDBNavigator6ButtonClick"), [actions] { actions->wwDBNavigator6ButtonClick(); });
}

} // namespace invoicing
