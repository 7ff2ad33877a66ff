/*
 * Connects the three receipt windows into one flow. The header's OK fills the confirmation's
 * header boxes and opens the line editor modally. The editor's OK shows the collected lines in the
 * confirmation, and the confirmation's Back returns to the editor. A confirmed receipt refreshes
 * the main window's datasets and resets the header so the next number is proposed. A single
 * ReceiptRoad holds this wiring, and both of the main window's actions keep it through a shared
 * pointer.
 */
#include "stock/receipts/receipt_wiring.h"

#include "platform/db/dataset_helpers.h"
#include "platform/system/dialogs.h"
#include "platform/system/window_runner.h"
#include "platform/widgets/date_time_picker.h"
#include "platform/widgets/db_grid.h"
#include "platform/widgets/money_edit.h"
#include "platform/widgets/month_calendar.h"
#include "stock/data/data_module.h"
#include "stock/nomenclatures/new_product.h"
#include "stock/receipts/nir_confirmation_dialog.h"
#include "stock/receipts/nir_header_dialog.h"
#include "stock/receipts/nir_line_editor.h"
#include "stock/receipts/receipt_confirmation.h"
#include "stock/shell/main_window.h"

#include <QLineEdit>
#include <QPushButton>
#include <memory>

namespace stock {

namespace {

// The road from the header to the confirmation and back.
class ReceiptRoad {
public:
    // The three windows are created once, with the main window passed to each, and are reused for
    // every receipt.
    ReceiptRoad(TfrmStocuri& main, Tdm& dm)
        : main_(main), dm_(dm), header_(new TfrmNIRNOU(dm, &main)), editor_(new TfrmNomAllProd(dm, &main)),
          confirmation_(new TfrmNIR(dm, &main))
    {
        header_->onOk = [this] { headerOk(); };
        header_->onLinesEmptied = [this] { linesEmptied(); };
        editor_->onOk = [this] { editorOk(); };
        editor_->onNewProduct = [this] { newProduct(); };
        editor_->onLineAdded = [this] {
            dm_.adoTMPTotals();
            confirmation_->btUpdate->show();
        };
        confirmation_->onBack = [this] {
            dm_.OpenLineEditorProducts(); // the main window may have moved to another warehouse
            sys::Windows().showModeless(*editor_);
        };
        confirmation_->onConfirmed = [this](const ConfirmedReceipt& done) { confirmed(done); };
    }

    TfrmNomAllProd* editor() const { return editor_; }
    TfrmNIR* confirmation() const { return confirmation_; }

    // "Adauga NIR": shown without waiting; showing it prepares the new receipt.
    void addWithoutWaiting()
    {
        // A header that is already visible gets no new show, so it is reset here to start a fresh
        // receipt.
        if (header_->isVisible())
            header_->ResetNewNIR();
        sys::Windows().showModeless(*header_);
    }

    // The toolbar's "Intrare marfa".
    void addAfterQuestion()
    {
        if (sys::Dialogs().askYesNo(QStringLiteral("Doriti sa introduceti marfa?")) == sys::Answer::Yes)
            header_->runModal();
    }

private:
    // "Produs nou" of the line editor: the product added becomes the editor's product
    // (the new-product window positions its list) and brings its prices into the line.
    void newProduct()
    {
        if (const auto product = AddProductModal(dm_, editor_)) {
            editor_->edPretU->setValue(product->purchasePrice.value());
            editor_->edPretIesire->setValue(product->exitPrice.value());
        }
    }

    void linesEmptied()
    {
        if (dm_.adoTMP.active())
            dm_.adoTMP.requery();
        dm_.adoTMPTotals();
    }

    void headerOk()
    {
        TfrmNIR& c = *confirmation_;
        c.edFactura->setText(header_->edFactura->text());
        c.edAuto->setText(header_->edAuto->text());
        c.wwdata->setDate(header_->wwdata->date());
        c.edNR->setText(header_->edNR->text());
        c.proposedNumber = header_->proposedNumber();
        c.edSerieFact->setText(header_->edSerieFact->text());

        // The line editor opens on the main window's warehouse and near its product.
        const QVariant warehouse = db::ValueOf(dm_.adoSort, QStringLiteral("cod"));
        const QString product = db::ValueOf(dm_.adoMat, QStringLiteral("Denumire")).toString();
        dm_.adoSort.requery();
        dm_.adoSort.locate(QStringLiteral("cod"), {warehouse.isNull() ? QVariant(0) : warehouse});
        dm_.OpenLineEditorProducts();
        // The match is partial and ignores case, so the editor lands near the product. An empty
        // name skips the search.
        if (!product.isEmpty())
            dm_.adoToateMat.locate(QStringLiteral("denumire"), {product},
                                   db::LocatePartialKey | db::LocateCaseInsensitive);
        c.wwdatafact->setDate(header_->wwdatafact->date());
        c.close(); // a receipt starts without lines
        editor_->BitBtn1->hide();
        sys::Windows().showModal(*editor_);
    }

    void editorOk()
    {
        // The temporary lines dataset is opened only when it is closed, so it is open before the
        // confirmation reads its lines.
        if (!dm_.adoTMP.active())
            dm_.adoTMP.open();
        if (editor_->isModal() || editor_->isVisible())
            editor_->accept();
        TfrmNIR& c = *confirmation_;
        c.ShowNIRLines();
        c.edFactura->setText(header_->edFactura->text());
        sys::Windows().showModeless(c);
        c.btUpdate->setEnabled(true);
        c.btUpdate->setFocus();
        c.BitBtn5->setEnabled(false);
    }

    void confirmed(const ConfirmedReceipt& done)
    {
        // The card and the products are requeried, and the product list is then moved back to the
        // receipt's last product so the main window shows that product's new stock.
        dm_.adoFisa.requery();
        dm_.adoMat.requery();
        dm_.adoMat.locate(QStringLiteral("CodM"), {done.lastProduct});
        dm_.ShowStockCardFooters();
        main_.datacalChange(); // the month totals count the receipt
        header_->ResetNewNIR(); // the next number is proposed
    }

    TfrmStocuri& main_;
    Tdm& dm_;
    TfrmNIRNOU* header_;
    TfrmNomAllProd* editor_;
    TfrmNIR* confirmation_;
};

} // namespace

void InstallReceiptActions(TfrmStocuri& main, Tdm& dm, WidgetWindows& windows)
{
    // The road is held only by the two action lambdas that share it, so it lives as long as they
    // do.
    auto road = std::make_shared<ReceiptRoad>(main, dm);
    windows.setWindow(Window::ReceiptLineEditor, road->editor());
    windows.setWindow(Window::ReceiptConfirmation, road->confirmation());
    main.setAction(QStringLiteral("AdaugaNIR1Click"), [road] { road->addWithoutWaiting(); });
    main.setAction(QStringLiteral("ToolButton6Click"), [road] { road->addAfterQuestion(); });
}

} // namespace stock
