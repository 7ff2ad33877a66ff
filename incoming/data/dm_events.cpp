// The dataset events: the supplier's invoices and the invoice's payments follow the current rows,
// the main window's panels follow them, a new payment goes through the payment dialog, and every
// change of invoices or payments brings the supplier balance up to date.
#include "common/format.h"
#include "incoming/data/data_module.h"
#include "incoming/data/payment_records.h"
#include "incoming/data/supplier_balance.h"
#include "ledgers/stock/supplier_references.h"
#include "platform/db/command.h"
#include "platform/db/transaction.h"
#include "platform/db/value.h"
#include "platform/system/dialogs.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace incoming {

void Tdm::bindEvents()
{
    adoClienti.afterScroll = [this](db::DataSet&) { adoClientiAfterScroll(); };
    adoClienti.afterPost = [this](db::DataSet&) { adoClientiAfterPost(); };
    adoClienti.beforeDelete = [this](db::DataSet&) { adoClientiBeforeDelete(); };
    adoClienti.afterDelete = [this](db::DataSet&) { adoClientiAfterDelete(); };
    adoNrFactIN.afterOpen = [this](db::DataSet&) { adoNrFactINAfterOpen(); };
    adoNrFactIN.afterScroll = [this](db::DataSet&) { adoNrFactINAfterScroll(); };
    adoNrFactIN.beforePost = [this](db::DataSet&) { adoNrFactINBeforePost(); };
    adoNrFactIN.afterPost = [this](db::DataSet&) { adoNrFactINAfterPost(); };
    adoPlatiIN.onNewRecord = [this](db::DataSet&) { adoPlatiINNewRecord(); };
    adoPlatiIN.beforePost = [this](db::DataSet&) { adoPlatiINBeforePost(); };
    adoPlatiIN.afterPost = [this](db::DataSet&) { adoPlatiINAfterPost(); };
    adoPlatiIN.fieldDefaults(QStringLiteral("sumaplatita")).onChange = [this](db::Field&) {
        adoPlatiINsumaplatitaChange();
    };
    // The settings row is read by report templates only: it is never added to.
    adoSetari.onNewRecord = [](db::DataSet&) { db::Abort(); };
}

void Tdm::openPayments(qint64 invoiceId)
{
    adoPlatiIN.close();
    adoPlatiIN.setParam(QStringLiteral("pnf"), invoiceId);
    adoPlatiIN.open();
}

void Tdm::adoClientiAfterScroll()
{
    adoNrFactIN.close();
    adoNrFactIN.setParam(QStringLiteral("pic"), CurrentSupplierId());
    adoNrFactIN.open();
    if (!windows().isOpen(Window::Main))
        return;
    windows().setStatusPanel(2, adoClienti.fieldByName(QStringLiteral("Denumire")).asString());
    if (adoNrFactIN.recordCount() > 0)
        windows().setStatusPanel(3, QStringLiteral("Facturi: ") + QString::number(adoNrFactIN.recordCount()));
    windows().setStatusPanel(1, QStringLiteral("Data: ") + suite::DateToStr(QDate::currentDate(), fs));
    if (adoPlatiIN.recordCount() > 0)
        windows().setStatusPanel(4, QStringLiteral(" Achitari: ") + QString::number(adoPlatiIN.recordCount()));
}

void Tdm::adoNrFactINAfterOpen()
{
    // The invoices' sum is summed by SQL, each amount taken to its ten-thousandths as a
    // Currency holds it. The oldest invoice is left current; its payments are read once,
    // by the scroll that ends the open (none when there is no invoice).
    db::Command total(CNCF, QStringLiteral("SELECT sum(CAST(round(SumaTotala * 10000) AS INTEGER)) "
                                           "FROM FacturiIntrate WHERE id_Cump = ?"));
    total.bind(0, adoNrFactIN.param(QStringLiteral("pic")));
    const suite::Currency sum = suite::Currency::fromCount(total.scalar().toLongLong());
    if (adoNrFactIN.isEmpty()) {
        openPayments(0);
    } else {
        paymentsFollowInvoice_ = false;
        adoNrFactIN.last();
        paymentsFollowInvoice_ = true;
    }
    if (windows().isOpen(Window::Main))
        windows().setFooter(Window::Main, QString::fromUtf8(ctl::InvoicesGrid), QStringLiteral("Data"),
                            suite::FormatThousands(sum.value(), 2, fs));
}

void Tdm::adoNrFactINAfterScroll()
{
    if (paymentsFollowInvoice_)
        openPayments(CurrentInvoiceId());
    if (windows().isOpen(Window::Main) && !adoNrFactIN.isEmpty())
        windows().setText(Window::Main, QString::fromUtf8(ctl::PaymentsCaption),
                          QStringLiteral("Lista de plati pentru factura ") +
                              adoNrFactIN.fieldByName(QStringLiteral("NF")).asString());
}

namespace {

// The amount a stored row holds now (nullopt: the row is not stored).
std::optional<suite::Currency> StoredAmount(db::Connection& c, const QString& sql, qint64 id)
{
    db::Command q(c, sql);
    q.bind(0, id);
    if (!q.step())
        return std::nullopt;
    return db::VariantToCurrency(q.column(0));
}

} // namespace

void Tdm::adoClientiAfterPost()
{
    // The list is ordered by balance: an edited supplier is found again where it now stands.
    reloadKeeping(CurrentSupplierId(), CurrentInvoiceId());
}

void Tdm::adoNrFactINBeforePost()
{
    storedBeforePost_ = StoredAmount(CNCF, QStringLiteral("SELECT SumaTotala FROM FacturiIntrate WHERE id = ?"),
                                     CurrentInvoiceId());
    // A total typed negative turns the supplier's balance to the firm's side: asked first, as
    // in the entry dialog; No keeps the row being edited and writes nothing.
    const suite::Currency total = adoNrFactIN.fieldByName(QStringLiteral("SumaTotala")).asCurrency();
    if (total.count < 0 && (!storedBeforePost_ || storedBeforePost_->count != total.count) &&
        sys::Dialogs().askYesNo(NegativeTotalQuestion(total)) != sys::Answer::Yes)
        db::Abort();
}

void Tdm::adoNrFactINAfterPost()
{
    // A changed total decides the paid mark again from the payments; otherwise the user's own
    // tick stands and only the balance follows.
    const qint64 invoice = CurrentInvoiceId();
    const suite::Currency total = adoNrFactIN.fieldByName(QStringLiteral("SumaTotala")).asCurrency();
    if (storedBeforePost_ && storedBeforePost_->count != total.count) {
        RecomputePaidMark(CNCF, invoice, total.count > storedBeforePost_->count);
        reloadKeeping(CurrentSupplierId(), invoice);
        return;
    }
    btSoldClick();
}

void Tdm::adoClientiBeforeDelete()
{
    const qint64 supplier = CurrentSupplierId();
    if (!SupplierCanBeDeleted(CNCF, supplier))
        db::Abort();
    // Checked again under the write lock (the refusal is shown after it is let go): nothing can
    // take the supplier between the check and the delete. The dataset's own delete then finds
    // the row gone.
    db::Transaction t(CNCF);
    if (!stock::SupplierReferences(CNCF, supplier).isEmpty()) {
        t.rollback();
        SupplierCanBeDeleted(CNCF, supplier);
        db::Abort();
    }
    db::Command d(CNCF, QStringLiteral("DELETE FROM dep_Furn WHERE CODF = ?"));
    d.bind(0, supplier);
    d.execute();
    t.commit();
}

void Tdm::adoClientiAfterDelete()
{
    if (windows().isOpen(Window::Main))
        windows().setStatusPanel(0, QStringLiteral("Clienti: ") + QString::number(adoClienti.recordCount()));
}

void Tdm::adoPlatiINNewRecord()
{
    // The payment dialog stores the payment itself (with the paid mark and the balance), so the
    // grid's own new row is never kept.
    const qint64 invoice = CurrentInvoiceId();
    if (invoice == 0 || !AcceptsPayment(CNCF, invoice)) {
        sys::Dialogs().message(NoPayableInvoice, sys::MessageKind::Warning);
        db::Abort();
    }
    if (showPaymentDialog)
        showPaymentDialog();
    const qint64 supplier = CurrentSupplierId();
    reloadKeeping(supplier, invoice);
    db::Abort();
}

void Tdm::adoPlatiINsumaplatitaChange()
{
    const qint64 invoice = CurrentInvoiceId();
    const qint64 self = adoPlatiIN.fieldByName(QStringLiteral("id")).asInteger();
    suite::Currency others = PaidOnInvoice(CNCF, invoice);
    if (self != 0) {
        // What the row held before this edit is among the stored payments.
        db::Command q(CNCF, QStringLiteral("SELECT sumaplatita FROM Achitari WHERE id = ?"));
        q.bind(0, self);
        others = others - db::VariantToCurrency(q.scalar());
    }
    adoPlatiIN.fieldByName(QStringLiteral("RestPlata"))
        .setAsString(RestPlataText(adoNrFactIN.fieldByName(QStringLiteral("SumaTotala")).asCurrency(), others,
                                   adoPlatiIN.fieldByName(QStringLiteral("sumaplatita")).asCurrency()));
}

void Tdm::adoPlatiINBeforePost()
{
    // A payment edited in the grid: its amount, day, type and document reach its cash operation
    // in the same write, or the edit is refused (the row stays as typed, to correct or cancel).
    if (adoPlatiIN.state() != db::DataSetState::Edit)
        return;
    const PaymentEdit edit{adoPlatiIN.fieldByName(QStringLiteral("sumaplatita")).asCurrency(),
                           adoPlatiIN.fieldByName(QStringLiteral("data")).asDateTime().date(),
                           adoPlatiIN.fieldByName(QStringLiteral("modplata")).asString().trimmed(),
                           adoPlatiIN.fieldByName(QStringLiteral("nrdoc")).asString()};
    QString refusal;
    if (!edit.day.isValid())
        refusal = QStringLiteral("Data platii nu este valida");
    else if (!suite::IsBookDay(edit.day))
        refusal = suite::DayOutsideBookMessage(edit.day.toString(QStringLiteral("dd.MM.yyyy")));
    else
        refusal = SavePaymentEdit(CNCF, cncRC, CurrentPaymentId(), edit);
    if (!refusal.isEmpty()) {
        sys::Dialogs().message(refusal, sys::MessageKind::Warning);
        db::Abort();
    }
}

void Tdm::adoPlatiINAfterPost()
{
    // The edit's write stored the paid mark and the balance: the lists show them.
    const qint64 invoice = adoPlatiIN.fieldByName(QStringLiteral("id_factura")).asInteger();
    reloadKeeping(CurrentSupplierId(), invoice);
}

void Tdm::btSoldClick()
{
    if (const qint64 supplier = CurrentSupplierId())
        InvoiceTicked(supplier);
}

void Tdm::InvoiceTicked(qint64 supplierId)
{
    db::Transaction t(CNCF);
    StoreSupplierBalance(CNCF, supplierId);
    t.commit();
    reloadKeeping(CurrentSupplierId(), CurrentInvoiceId());
}

void Tdm::ShowCurrentRows()
{
    if (!adoClienti.active())
        return;
    adoClientiAfterScroll();
    adoNrFactINAfterScroll();
}

void Tdm::OpenCategoryTotals(const QDate& from, const QDate& to, int paid)
{
    // Whole days: an invoice's date may carry a time of day.
    ADOTotal.close();
    ADOTotal.setParam(QStringLiteral("pd1"), QDateTime(from, QTime(0, 0, 0)));
    ADOTotal.setParam(QStringLiteral("pd2"), QDateTime(to, QTime(23, 59, 59)));
    ADOTotal.setParam(QStringLiteral("pd3"), paid);
    ADOTotal.open();
}

void Tdm::reloadKeeping(qint64 supplierId, qint64 invoiceId)
{
    // The list is ordered by balance: the supplier may have moved.
    adoClienti.requery();
    adoClienti.locate(QStringLiteral("codf"), {supplierId});
    if (invoiceId != 0)
        adoNrFactIN.locate(QStringLiteral("id"), {invoiceId});
}

void Tdm::DeleteCurrentPayment()
{
    const qint64 payment = CurrentPaymentId();
    if (payment == 0 ||
        sys::Dialogs().askYesNo(QStringLiteral("Doriti sa stergeti aceasta incasare?")) != sys::Answer::Yes)
        return;
    const qint64 invoice = CurrentInvoiceId();
    DeletePayment(CNCF, cncRC, payment);
    reloadKeeping(CurrentSupplierId(), invoice);
}

void Tdm::DeleteCurrentInvoice()
{
    const qint64 invoice = CurrentInvoiceId();
    if (invoice == 0)
        return;
    const qint64 supplier = CurrentSupplierId();
    DeleteInvoice(CNCF, cncRC, invoice);
    reloadKeeping(supplier, 0);
}

} // namespace incoming
