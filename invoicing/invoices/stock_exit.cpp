/*
 * IssueStockFromInvoice opens a write transaction and checks StockExitDone first; if nothing was
 * written before, it sends each stock line to InvoiceStockExit: issue for a positive quantity
 * (consumed from the product's layers) and giveBack for any other (a return receipt). Counts and
 * notices build up in the InvoiceStockExit outcome, and the notices are shown only after the
 * transaction scope ends. HasInvoiceExit and HasInvoiceReturn detect an earlier run by looking up
 * the product's movements on the invoice day. ConfirmAndIssueStockFromInvoice asks the user first.
 */
#include "invoicing/invoices/stock_exit.h"

#include "common/format.h"
#include "ledgers/stock/layer_walk.h"
#include "ledgers/stock/ledger_math.h"
#include "ledgers/stock/receipt_posting.h"
#include "ledgers/stock/stock_ledger.h"
#include "platform/db/command.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/system/dialogs.h"

namespace invoicing {

namespace {

using stock::Abs;
using stock::Milli;

// Turns thousandths back into a quantity and formats it with the invoicing number settings.
QString quantityText(Milli m)
{
    return suite::FloatToStr(stock::FromMilli(m), suite::FormatSettings::invoicing());
}

// Falls back from the stock product's name to the line's text, then to the code; for example codm
// 17 with both names blank gives "cod 17".
QString productLabel(db::Connection& baza, const StockExitLine& line)
{
    QString name = stock::ReadProductName(baza, line.codm).trimmed();
    if (name.isEmpty())
        name = line.denumire.trimmed();
    if (name.isEmpty())
        name = QStringLiteral("cod %1").arg(line.codm);
    return name;
}

class InvoiceStockExit {
public:
    // Holds references to the connection and the invoice, so both must outlive the object; the
    // exit policy is always the invoice one.
    InvoiceStockExit(db::Connection& baza, const StockExitInvoice& invoice, const QDate& today)
        : baza_(baza), invoice_(invoice), today_(today), policy_(stock::ExitPolicy::invoice())
    {
    }

    void issue(const StockExitLine& line)
    {
        // Quantities are handled in thousandths; one that converts to 0 or less takes nothing.
        const Milli wanted = stock::ToMilli(line.cantitate);
        if (wanted <= 0)
            return; // a quantity below a thousandth takes nothing

        stock::ExitDocument doc;
        doc.act = QLatin1String(stock::ActInvoice);
        doc.number = invoice_.nf;
        doc.date = QDateTime(invoice_.data, QTime(0, 0));
        doc.client = invoice_.cumparator;
        doc.movementExitPrice = line.valoare;
        // The line's unit price is passed without its sign.
        const suite::Currency exitPrice = stock::ReadProductExitPrice(baza_, line.codm, Abs(line.pretUnitar));

        // Each piece is one layer touched, so exitMovements counts movements; notices from the
        // walk are kept in order.
        const stock::WalkResult r = stock::IssueFromLayers(baza_, line.codm, wanted, doc, policy_, exitPrice);
        outcome.exitMovements += static_cast<int>(r.pieces.size());
        outcome.notices << r.notices;
        // An uncovered quantity is not an error: it is noted and the other lines still go out.
        if (r.shortfall > 0)
            outcome.notices << QStringLiteral("Stoc insuficient pentru produsul \"%1\": cantitatea de %2 nu a fost "
                                              "scazuta din stoc.")
                                   .arg(productLabel(baza_, line), quantityText(r.shortfall));
    }

    void giveBack(const StockExitLine& line)
    {
        // Storno quantities are negative, so negating gives the amount to return; for example -2.5
        // becomes 2500 thousandths, and a quantity of 0 stops here.
        const Milli returned = -stock::ToMilli(line.cantitate);
        if (returned <= 0)
            return; // a line of quantity 0 has nothing to give back

        // idActin names the receipt movement the goods left from; if it is gone, no receipt is
        // written and only a notice records it.
        const std::optional<stock::StockMovement> receipt = stock::ReadStockMovement(baza_, line.idActin);
        if (!receipt) {
            outcome.notices << QStringLiteral("Produsul \"%1\" nu a putut fi readus in stoc: intrarea din care a "
                                              "fost scos nu mai exista (cantitatea de %2).")
                                   .arg(productLabel(baza_, line), quantityText(returned));
            return;
        }
        const suite::Currency exitPrice = stock::ReadProductExitPrice(baza_, line.codm, Abs(line.pretUnitar));

        stock::ReceiptRef header;
        // The header must be inserted first: insertReturnReceipt sets returnNumber_, which the
        // next line reads.
        header.id = insertReturnReceipt(*receipt);
        header.nr = returnNumber_;
        header.date = invoice_.data;

        stock::GoodsReturn back;
        back.productId = line.codm;
        back.receipt = *receipt;
        back.quantity = stock::FromMilli(returned);
        back.client = invoice_.cumparator;
        back.exitPrice = exitPrice;
        const stock::ReceiptLine in = stock::ReturnLine(baza_, back);
        // Each returned line gets its own receipt, posted with the goods-return policy.
        stock::PostReceiptLine(baza_, header, in, stock::ReceiptPolicy::goodsReturn());
        ++outcome.returnReceipts;
    }

    StockExitOutcome outcome;

private:
    // The return receipt: numbered in the year of the invoice, with the supplier and
    // warehouse of the receipt the goods first came in with.
    qint64 insertReturnReceipt(const stock::StockMovement& receipt)
    {
        // The receipt number is allocated in the year of the invoice date, under the write
        // transaction opened by IssueStockFromInvoice.
        const int year = invoice_.data.year();
        stock::ReceiptHeader h;
        h.nr = stock::NextReceiptNumber(baza_, year);
        // Dated today; when today falls in another year than the invoice, the invoice
        // date keeps the number unique within the year of the receipt's date.
        h.data = today_.year() == year ? today_ : invoice_.data;
        // If the first receipt's header is gone, supplier and warehouse keep their defaults.
        if (const std::optional<stock::ReceiptHeader> original = stock::ReadReceiptHeader(baza_, receipt.idNir)) {
            h.idFurn = original->idFurn;
            h.idMagazie = original->idMagazie;
        }
        h.factNr = QString::number(invoice_.nf);
        h.factSerie = invoice_.seriaF;
        h.dataFact = invoice_.data;
        // Kept so giveBack can put the same number into the ReceiptRef.
        returnNumber_ = h.nr;
        return stock::InsertReceiptHeader(baza_, h);
    }

    db::Connection& baza_;
    const StockExitInvoice& invoice_;
    QDate today_;
    stock::ExitPolicy policy_;
    qint64 returnNumber_ = 0;
};

// Gives the day as yyyy-MM-dd text for the day bounds in the queries below.
QString DayText(const QDate& day)
{
    return day.toString(Qt::ISODate);
}

// The movements of an invoice's exit and return are dated with the invoice's day: the
// checks read the product's movements of that day through (product, date), not the
// product's whole card.
bool HasInvoiceExit(db::Connection& baza, const StockExitInvoice& invoice, qint64 productId)
{
    // Asked once per stock line, under the write lock: compiled once per connection.
    db::Command& q = baza.reused(
        QStringLiteral("Select 1 from TestProduse where id_Produs_in = :p and Data >= :day and Data < :next "
                       "and date(Data) = :day and ACT = :act and NR_NBC = :nf limit 1"),
        QStringLiteral("Iesirea din stoc a facturii"));
    // The day bounds form a half-open text range from the invoice day to the next day, and
    // date(Data) = :day confirms the day itself.
    q.bind(QStringLiteral("p"), productId)
        .bind(QStringLiteral("act"), QString::fromLatin1(stock::ActInvoice))
        .bind(QStringLiteral("nf"), invoice.nf)
        .bind(QStringLiteral("day"), DayText(invoice.data))
        .bind(QStringLiteral("next"), DayText(invoice.data.addDays(1)));
    // Any matching row gives a valid scalar; no row gives an invalid QVariant.
    return q.scalar().isValid();
}

bool HasInvoiceReturn(db::Connection& baza, const StockExitInvoice& invoice, qint64 productId)
{
    // A return is recognised by a receipt movement of the product on the invoice day whose NIR
    // names the invoice's number, series (null read as empty) and date.
    db::Command& q = baza.reused(
        QStringLiteral("Select 1 from TestProduse t inner join NIR n on n.id = t.id_nir "
                       "where t.id_Produs_in = :p and t.Data >= :day and t.Data < :next and t.ACT = :act "
                       "and n.factNr = :nf "
                       "and IFNULL(n.factSerie, '') = :serie and date(n.datafact) = :day limit 1"),
        QStringLiteral("Iesirea din stoc a facturii"));
    q.bind(QStringLiteral("p"), productId)
        .bind(QStringLiteral("act"), QString::fromLatin1(stock::ActReceipt))
        .bind(QStringLiteral("nf"), QString::number(invoice.nf))
        .bind(QStringLiteral("serie"), invoice.seriaF)
        .bind(QStringLiteral("day"), DayText(invoice.data))
        .bind(QStringLiteral("next"), DayText(invoice.data.addDays(1)));
    return q.scalar().isValid();
}

} // namespace

bool StockExitDone(db::Connection& baza, const StockExitInvoice& invoice, const std::vector<StockExitLine>& lines)
{
    for (const StockExitLine& line : lines) {
        // Price-list lines (codm 0 or below) have no stock.
        if (line.codm <= 0)
            continue;
        // Each line is checked in its own direction; the first match returns true, and an invoice
        // with no stock lines returns false.
        if (line.cantitate > 0 ? HasInvoiceExit(baza, invoice, line.codm) : HasInvoiceReturn(baza, invoice, line.codm))
            return true;
    }
    return false;
}

StockExitOutcome IssueStockFromInvoice(db::Connection& baza, const StockExitInvoice& invoice,
                                       const std::vector<StockExitLine>& lines, const QDate& today)
{
    // Declared outside the transaction scope so its outcome can still be read after the
    // transaction ends.
    InvoiceStockExit exit(baza, invoice, today);
    {
        // Write: running totals are read and carried on, and a return receipt takes a number.
        db::Transaction tx(baza, db::Transaction::Mode::Write);
        // The check runs inside the same write transaction as the writes, so nothing can write the
        // same exit between the check and the writes.
        if (StockExitDone(baza, invoice, lines)) {
            exit.outcome.alreadyDone = true;
            exit.outcome.notices << QStringLiteral("Marfa acestei facturi a fost deja scazuta din stoc.");
        } else {
            for (const StockExitLine& line : lines) {
                if (line.codm <= 0)
                    continue;
                if (line.cantitate > 0)
                    exit.issue(line);
                else
                    exit.giveBack(line);
            }
            // Only the else branch commits; the already-done branch has written nothing and leaves
            // the scope without a commit.
            tx.commit();
        }
    }
    // Shown once the stock is saved, so that no box waits while the database is locked.
    for (const QString& notice : exit.outcome.notices)
        sys::Dialogs().message(notice, sys::MessageKind::Warning);
    // Returned after every notice has been shown.
    return exit.outcome;
}

std::optional<StockExitOutcome> ConfirmAndIssueStockFromInvoice(db::Connection& baza,
                                                                const StockExitInvoice& invoice,
                                                                const std::vector<StockExitLine>& lines,
                                                                const QDate& today)
{
    // Any answer other than Yes returns nullopt without touching the transaction.
    if (sys::Dialogs().askYesNo(QStringLiteral("Doriti sa scadeti  marfa din stoc?")) != sys::Answer::Yes)
        return std::nullopt;
    return IssueStockFromInvoice(baza, invoice, lines, today);
}

} // namespace invoicing
