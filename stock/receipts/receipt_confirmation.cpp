#include "stock/receipts/receipt_confirmation.h"

#include "common/money.h"
#include "ledgers/stock/ledger_math.h"
#include "ledgers/stock/quantity.h"
#include "ledgers/stock/receipt_posting.h"
#include "ledgers/stock/stock_ledger.h"
#include "platform/db/command.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/db/value.h"
#include "platform/system/dialogs.h"

#include <QRegularExpression>
#include <vector>

namespace stock {

QString ProposedReceiptNumber(db::Connection& baza, const QDate& day)
{
    return QString::number(NextReceiptNumber(baza, day.year()));
}

bool HasTemporaryLines(db::Connection& baza)
{
    return db::Command(baza, QStringLiteral("SELECT 1 FROM TMPTable LIMIT 1")).scalar().isValid();
}

QString EarlierDateWarning(db::Connection& baza, const QDate& day)
{
    // Exits carry a time of day: the warning is about days, so a receipt dated the day of
    // the latest voucher is not earlier than it.
    db::Command q(baza, QStringLiteral("select max(data) from testproduse"));
    const QVariant latest = q.scalar();
    if (latest.isNull() || !day.isValid())
        return {};
    const QDate latestDay = db::FromIsoText(latest.toString()).date();
    if (!latestDay.isValid() || day >= latestDay)
        return {};
    const QString d = latestDay.toString(QStringLiteral("dd.MM.yyyy"));
    return QStringLiteral("Nu puteti face operatiuni la data aceasta pt ca ati emis acte pe ") + d +
           QStringLiteral(" . Selectati o alta data, mai mare sau egala decat") + d + QStringLiteral("!");
}

std::optional<qint64> ParseReceiptNumber(const QString& text)
{
    // Digits only, blanks around them allowed: "1\0 5" or "1 5" is no number.
    static const QRegularExpression digits(QStringLiteral("^[ \t]*([0-9]{1,10})[ \t]*$"));
    const QRegularExpressionMatch m = digits.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const qint64 n = m.captured(1).toLongLong();
    if (n < 1 || n > MaxReceiptNumber)
        return std::nullopt;
    return n;
}

bool IsSupplierInvoiceNumber(const QString& text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    return digits.match(text.trimmed()).hasMatch();
}

QString LowerReceiptNumber(const QString& text)
{
    const std::optional<qint64> n = ParseReceiptNumber(text);
    return n && *n > 1 ? QString::number(*n - 1) : text;
}

QString RaiseReceiptNumber(const QString& text)
{
    const std::optional<qint64> n = ParseReceiptNumber(text);
    return n ? QString::number(*n + 1) : text;
}

namespace {

// One row of TMPTable; empty amounts count as 0.
struct TempLine {
    qint64 product = 0;
    QString name;
    QString cod;
    long double cantit = 0;
    long double pretUn = 0;
    long double valoareFtva = 0;
    long double tva = 0;
    long double total = 0;
    long double pretUnTva = 0;
    int cotatva = 0;
    long double pretiesire = 0;
    QVariant dataExp;
    qint64 supplier = 0;
    qint64 warehouse = 0;
};

std::vector<TempLine> ReadTempLines(db::Connection& baza)
{
    db::Command q(baza, QStringLiteral("SELECT codProdus, Denumire, Cod, Cantit, PretUn, ValoareFTVA, TVA, Total, "
                                       "PretUnTVA, cotatva, pretiesire, DataExp, id_furn, id_magazie "
                                       "FROM TMPTable ORDER BY id"));
    std::vector<TempLine> lines;
    while (q.step()) {
        const auto num = [&](int i) -> long double { return q.column(i).toDouble(); };
        TempLine l;
        l.product = q.column(0).toLongLong();
        l.name = q.column(1).toString();
        l.cod = q.column(2).toString();
        l.cantit = num(3);
        l.pretUn = num(4);
        l.valoareFtva = num(5);
        l.tva = num(6);
        l.total = num(7);
        l.pretUnTva = num(8);
        l.cotatva = q.column(9).toInt();
        l.pretiesire = num(10);
        l.dataExp = q.column(11);
        l.supplier = q.column(12).toLongLong();
        l.warehouse = q.column(13).toLongLong();
        lines.push_back(l);
    }
    return lines;
}

// PostNIRLine's values: values rounded to cents as the receipt shows them, the unit price
// with the four decimals money keeps (a price below a cent is still a price, and the
// exits of the layer add up to its value), the layer's unit price with VAT the line's
// total over its quantity. The movement carries that same unit price with VAT (four
// decimals), as every exit of the layer does: the card shows one price per layer, and the
// quantity times it gives the value with VAT beside it.
ReceiptLine LedgerLine(const TempLine& t)
{
    ReceiptLine line;
    StockMovement& m = line.movement;
    m.productId = t.product;
    m.cod = t.cod;
    m.cantitIn = static_cast<double>(t.cantit);
    m.pret = ToCurrency(t.pretUn);
    m.prettotal = ToCurrency(R2(t.valoareFtva));
    m.tva = ToCurrency(t.tva);
    m.cotatva = t.cotatva;
    m.valoareCuTva = ToCurrency(R2(t.total));
    m.pretIesire = ToCurrency(t.pretiesire);
    m.dataExp = t.dataExp;
    line.cameIn = {t.cantit, t.valoareFtva, t.total, t.tva};

    StockLayer& l = line.layer;
    l.productId = t.product;
    l.cod = t.cod;
    l.cantitIn = static_cast<double>(t.cantit);
    l.pret = m.pret;
    l.prettotal = m.prettotal;
    l.tva = m.tva;
    l.cotatva = t.cotatva;
    l.prettotaltva = m.valoareCuTva;
    l.prettva = ToCurrency(t.cantit != 0 ? R2(t.total) / t.cantit : 0);
    m.pretUtva = l.prettva;
    l.pretiesire = ToCurrency(R2(t.pretiesire));
    l.dataexp = t.dataExp;
    return line;
}

} // namespace

QString SupplierInvoiceNumberText()
{
    return QStringLiteral("Numarul facturii trebuie sa contina doar cifre.");
}

namespace {

void Refuse(const QString& text)
{
    sys::Dialogs().message(text, sys::MessageKind::Warning);
}

// What the user typed, checked before anything is written.
QString CheckBoxes(const ReceiptHeaderBoxes& b)
{
    if (!ParseReceiptNumber(b.number))
        return QStringLiteral("Numarul NIR-ului trebuie sa fie un numar intreg mai mare decat 0.");
    if (!b.date.isValid())
        return QStringLiteral("Verificati data NIR-ului.");
    if (b.factNr.trimmed().isEmpty())
        return QStringLiteral("Verificati Nr facturii");
    if (!IsSupplierInvoiceNumber(b.factNr))
        return SupplierInvoiceNumberText();
    for (const auto& [text, caption] : {std::pair{b.factSerie, "Serie factura"}, std::pair{b.autoText, "Auto"}})
        if (const QString refusal = NulTextRefusal(text, QString::fromUtf8(caption)); !refusal.isEmpty())
            return refusal;
    return {};
}

// A line that cannot be posted as it stands (the grid or another desk left it so).
QString CheckLine(const TempLine& t)
{
    if (const QString refusal = QuantityRefusal(t.cantit, QStringLiteral("Cantit")); !refusal.isEmpty())
        return QStringLiteral("%1: %2").arg(t.name, refusal);
    const struct {
        long double value;
        const char* caption;
    } amounts[] = {{t.pretUn, "P.U"}, {t.valoareFtva, "Valoare"}, {t.tva, "TVA"}, {t.total, "Total"},
                   {t.pretUnTva, "Pret unitar cu TVA"}, {t.pretiesire, "Pretiesire"}};
    for (const auto& a : amounts)
        if (!IsAmountInRange(a.value))
            return QStringLiteral("%1: %2").arg(t.name, OutOfRangeText(QString::fromUtf8(a.caption)));
    if (t.cotatva < 0 || t.cotatva > 99)
        return QStringLiteral("%1: Cota de TVA trebuie sa fie un numar intreg intre 0 si 99.").arg(t.name);
    return {};
}

} // namespace

std::optional<ConfirmedReceipt> ConfirmReceipt(db::Connection& baza, const ReceiptHeaderBoxes& boxes)
{
    if (const QString refusal = CheckBoxes(boxes); !refusal.isEmpty()) {
        Refuse(refusal);
        return std::nullopt;
    }
    ConfirmedReceipt done;
    done.nr = *ParseReceiptNumber(boxes.number);
    done.year = boxes.date.year();

    QString refusal;
    {
        db::Transaction tx(baza);
        const std::vector<TempLine> lines = ReadTempLines(baza);
        if (lines.empty())
            refusal = QStringLiteral("Nici un produs de introdus");
        for (const TempLine& t : lines) {
            if (refusal.isEmpty() && !FindProductName(baza, t.product))
                refusal = QStringLiteral("Produsul \"%1\" nu mai exista in nomenclator. NIR-ul nu a fost salvat.")
                              .arg(t.name);
            if (refusal.isEmpty())
                refusal = CheckLine(t);
        }
        if (refusal.isEmpty()) {
            std::optional<qint64> existing = FindReceiptHeader(baza, done.nr, done.year);
            // The number proposed for a new receipt, taken meanwhile by another desk: the
            // receipt takes the next free one (it does not join the other desk's receipt).
            if (existing && boxes.proposedNumber && ParseReceiptNumber(*boxes.proposedNumber) == done.nr) {
                done.proposedTaken = done.nr;
                done.nr = NextReceiptNumber(baza, done.year);
                existing.reset();
            }
            // Lines confirmed under the number of an existing receipt of the year join it.
            if (existing) {
                done.receiptId = *existing;
            } else {
                ReceiptHeader h;
                h.nr = done.nr;
                h.data = boxes.date;
                h.idFurn = lines.front().supplier;
                h.idMagazie = lines.front().warehouse;
                h.factNr = boxes.factNr;
                h.factSerie = boxes.factSerie.toUpper();
                h.autoText = boxes.autoText.toUpper();
                h.dataFact = boxes.dataFact;
                done.receiptId = InsertReceiptHeader(baza, h);
                done.headerWritten = true;
            }
            const ReceiptRef ref{done.receiptId, done.nr, boxes.date};
            for (const TempLine& t : lines)
                PostReceiptLine(baza, ref, LedgerLine(t), ReceiptPolicy::stockReceipt());
            db::Command(baza, QStringLiteral("DELETE FROM TMPTable")).execute();
            done.lines = static_cast<int>(lines.size());
            done.lastProduct = lines.back().product;
            tx.commit();
        }
    }
    // Shown once the transaction is over, so that no box waits while the file is locked.
    if (!refusal.isEmpty()) {
        Refuse(refusal);
        return std::nullopt;
    }
    if (done.proposedTaken)
        sys::Dialogs().message(QStringLiteral("Numarul %1 a fost folosit intre timp de alt post de lucru. NIR-ul a fost "
                                              "salvat cu numarul %2.")
                                   .arg(*done.proposedTaken)
                                   .arg(done.nr));
    return done;
}

} // namespace stock
