/*
 * Holds the consumption voucher's rules, with its lines kept in the desk's BC_TMP. AddVoucherLine
 * checks one typed quantity against the picked row's stock and inserts a line. ConfirmVoucher
 * checks the header, then, inside one transaction, re-reads the lines, checks each product's total
 * against its layers, settles the number for the date's year and issues each line from the layers.
 * The quantities are handled in thousandths (Milli), so sums and comparisons are exact to the
 * third decimal. The refusals and notices are returned as text, and the caller decides how to show
 * them.
 */
#include "stock/goods_out/voucher.h"

#include "common/format.h"
#include "ledgers/stock/layer_walk.h"
#include "ledgers/stock/stock_ledger.h"
#include "platform/db/command.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"

#include <map>

namespace stock {

namespace {

const QString kAct = QString::fromLatin1(ActVoucher);

// A line with a blank name takes the product's name from the database, so a refusal always names a
// product.
QString lineName(db::Connection& baza, const VoucherLine& line)
{
    const QString name = line.name.trimmed();
    return name.isEmpty() ? ReadProductName(baza, line.productId) : name;
}

// The line's quantity in thousandths, or nothing when it is not a number above 0 that the
// ledger can hold to the thousandth.
std::optional<Milli> lineQuantity(const VoucherLine& line)
{
    // For example, 1.5 gives 1500. A value of 1.2345, 0, a negative value, null or text gives
    // nothing. The result is checked again after conversion, so no line goes on with 0.
    if (line.quantity.isNull())
        return std::nullopt;
    bool ok = false;
    const double q = line.quantity.toDouble(&ok);
    if (!ok || !(q > 0) || !HasAtMostThreeDecimals(q))
        return std::nullopt;
    const Milli m = ToMilli(q);
    return m > 0 ? std::optional<Milli>(m) : std::nullopt;
}

// Why a line's quantity cannot be taken out: empty when it can.
QString lineRefusal(db::Connection& baza, const VoucherLine& line)
{
    // There are two kinds of refusal. A positive number that the ledger cannot hold gets
    // QuantityRefusal's reason after the product name. Anything else gets the "must be a number
    // above 0" text.
    if (lineQuantity(line))
        return {};
    bool ok = false;
    const double q = line.quantity.toDouble(&ok);
    if (!line.quantity.isNull() && ok && q > 0)
        return QStringLiteral("%1: %2").arg(lineName(baza, line), QuantityRefusal(q, QStringLiteral("Cant")));
    return QStringLiteral("Cantitatea produsului %1 trebuie sa fie un numar mai mare decat 0.").arg(lineName(baza, line));
}

// Whether a consumption voucher numbered `number` was issued in `year`.
bool voucherNumberUsed(db::Connection& baza, qint64 number, int year)
{
    // The year is matched as a half-open range, from that year's January 1 up to but not including
    // the next year's. The bounds are text, with the years padded to four digits.
    db::Command q(baza, QStringLiteral("SELECT 1 FROM TestProduse WHERE ACT = :act AND NR_NBC = :nr "
                                       "AND Data >= :from AND Data < :to LIMIT 1"));
    q.bind(QStringLiteral("act"), kAct)
        .bind(QStringLiteral("nr"), number)
        .bind(QStringLiteral("from"), QStringLiteral("%1-01-01").arg(year, 4, 10, QLatin1Char('0')))
        .bind(QStringLiteral("to"), QStringLiteral("%1-01-01").arg(year + 1, 4, 10, QLatin1Char('0')));
    // A row exists only when the number is in use, and the query then returns a valid value.
    return q.scalar().isValid();
}

// The product's stock as the exit walk would see it, summed layer by layer in thousandths.
Milli layersHold(db::Connection& baza, qint64 productId)
{
    Milli sum = 0;
    for (const StockLayer& l : ReadLayersForExit(baza, productId))
        sum += ToMilli(l.cantitIn);
    return sum;
}

QString quantityText(Milli m)
{
    // Without trailing zeros, with the program's decimal comma.
    return QString::number(FromMilli(m), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

// Why the lines cannot be taken out as they stand, or nothing. Each product's lines
// together are held against what its layers hold.
std::optional<QString> refusalOf(db::Connection& baza, const std::vector<VoucherLine>& lines)
{
    // An empty voucher is refused with the same text as the picker's confirm button uses.
    if (lines.empty())
        return NoVoucherLinesText();
    std::map<qint64, Milli> wanted;
    std::map<qint64, QString> names;
    for (const VoucherLine& line : lines) {
        const auto q = lineQuantity(line);
        if (!q)
            return lineRefusal(baza, line);
        // Lines of the same product are summed. Two lines of 3 for a product whose layers hold 5
        // give 6000 against 5000 and are refused, though each line alone fits.
        wanted[line.productId] += *q;
        // emplace keeps the first line's name for the product.
        names.emplace(line.productId, lineName(baza, line));
    }
    for (const auto& [productId, quantity] : wanted) {
        const Milli held = layersHold(baza, productId);
        if (quantity > held)
            return QStringLiteral("Stoc insuficient pentru produsul %1: se scot %2, in stoc sunt %3.")
                .arg(names[productId], quantityText(quantity), quantityText(held));
    }
    return std::nullopt;
}

} // namespace

QString VoucherDoneText()
{
    return QStringLiteral("Produse scoase cu succes.");
}

QString NoVoucherLinesText()
{
    return QStringLiteral("Nu ati adaugat nici un produs in BC-ul temporar");
}

QString QuantityCorrectedText()
{
    return QStringLiteral("Cantitatea de scos > StocExistent.Cantitatea a fost recorectata");
}

QString QuantityNotPositiveText()
{
    return QStringLiteral("Cantitatea de scos trebuie sa fie mai mare decat 0. Cantitatea a fost recorectata la "
                          "stocul existent.");
}

QString LineQuantityText()
{
    return QStringLiteral("Cantitatea trebuie sa fie un numar mai mare decat 0.");
}

QString RenumberedText(qint64 proposed, qint64 number)
{
    return QStringLiteral("Numarul %1 a fost folosit intre timp de alt post de lucru. BC-ul a fost salvat cu "
                          "numarul %2.")
        .arg(proposed)
        .arg(number);
}

// Numbers run per year, so the proposal depends only on the date's year.
qint64 ProposedVoucherNumber(db::Connection& baza, const QDate& date)
{
    return NextVoucherNumber(baza, kAct, date.year());
}

void ClearVoucherLines(db::Connection& baza)
{
    db::Transaction tx(baza);
    db::Command(baza, QStringLiteral("DELETE FROM BC_TMP")).execute();
    tx.commit();
}

// The checks run in this order: not a number, more than three decimals (even when negative), not
// above 0, more than the picked row's stock. Only a quantity that passes them all is inserted. The
// stored value is the thousandths converted back, so it holds at most three decimals.
AddLineOutcome AddVoucherLine(db::Connection& baza, const PickedProduct& product, const QString& quantityText,
                              const suite::FormatSettings& fs)
{
    const std::optional<long double> q = suite::TryStrToFloat(quantityText, fs);
    if (!q)
        return AddLineOutcome::NotANumber;
    if (!HasAtMostThreeDecimals(*q))
        return AddLineOutcome::BadQuantity;
    const Milli wanted = ToMilli(*q);
    if (wanted <= 0)
        return AddLineOutcome::NotPositive;
    if (wanted > ToMilli(product.available))
        return AddLineOutcome::Corrected;
    db::Transaction tx(baza);
    db::Command c(baza, QStringLiteral("INSERT INTO BC_TMP (codmat, cant_sc, cod, Denumire) "
                                       "VALUES (:idmat, :idcant, :cod, :denumire)"));
    c.bind(QStringLiteral("idmat"), product.productId)
        .bind(QStringLiteral("idcant"), FromMilli(wanted))
        .bind(QStringLiteral("cod"), product.cod)
        .bind(QStringLiteral("denumire"), product.name);
    c.execute();
    tx.commit();
    return AddLineOutcome::Added;
}

// The lines come back in entry order. The quantity stays a raw QVariant, so a null or text set in
// the grid still reaches lineQuantity's checks.
std::vector<VoucherLine> ReadVoucherLines(db::Connection& baza)
{
    db::Command q(baza, QStringLiteral("SELECT id, codmat, cod, Denumire, cant_sc FROM BC_TMP ORDER BY id"));
    std::vector<VoucherLine> lines;
    while (q.step())
        lines.push_back({q.column(0).toLongLong(), q.column(1).toLongLong(), q.column(2).toString(),
                         q.column(3).toString(), q.column(4)});
    return lines;
}

VoucherOutcome ConfirmVoucher(db::Connection& baza, const VoucherHeader& header)
{
    VoucherOutcome out;
    // The header is checked before any transaction is opened, and the first failing check returns
    // its refusal with done left false.
    const std::optional<std::int64_t> number = suite::TryStrToInt(header.numberText.trimmed());
    if (!number) {
        out.refusal = QStringLiteral("Numarul BC-ului trebuie sa fie un numar intreg.");
        return out;
    }
    // Numbers are whole numbers from 1 up, as the receipts' (a voucher -4 could be neither
    // printed nor listed); NR_NBC holds 32 bits.
    if (*number < 1 || *number > 2147483647) {
        out.refusal = QStringLiteral("Numarul BC-ului trebuie sa fie un numar intreg mai mare decat 0.");
        return out;
    }
    if (!header.date.isValid()) {
        out.refusal = QStringLiteral("Data BC-ului nu este valida.");
        return out;
    }
    if (const QString refusal = NulTextRefusal(header.client, QStringLiteral("Client asociat BC")); !refusal.isEmpty()) {
        out.refusal = refusal;
        return out;
    }

    // The lines and the stock are read again under the write lock: another workstation
    // may have taken the same goods out since the picker showed them.
    db::Transaction tx(baza);
    const std::vector<VoucherLine> lines = ReadVoucherLines(baza);
    if (const auto refusal = refusalOf(baza, lines)) {
        out.refusal = *refusal;
        return out;
    }
    out.number = *number;
    // For example, with 12 proposed, if another desk wrote voucher 12 meanwhile and the box still
    // says 12, the voucher is written as the next free number and proposedTaken holds 12. If 15
    // was typed and is in use, the voucher is refused. An empty proposal never equals the number,
    // so it is refused too.
    if (voucherNumberUsed(baza, out.number, header.date.date().year())) {
        // The proposal taken by another desk since it was made: the next free number.
        // A number the user typed that is in use is refused: no number serves twice.
        if (header.proposedNumber != out.number) {
            out.refusal = QStringLiteral("Numarul %1 este deja folosit de un BC din anul %2.")
                              .arg(out.number)
                              .arg(header.date.date().year());
            return out;
        }
        out.proposedTaken = out.number;
        out.number = NextVoucherNumber(baza, kAct, header.date.date().year());
    }
    ExitDocument doc;
    doc.act = kAct;
    doc.number = out.number;
    doc.date = header.date;
    doc.client = header.client;
    const ExitPolicy policy = ExitPolicy::voucher();
    for (const VoucherLine& line : lines) {
        // refusalOf has already accepted every line, so lineQuantity has a value here. Each line
        // is issued on its own, in entry order.
        const WalkResult r = IssueFromLayers(baza, line.productId, *lineQuantity(line), doc, policy);
        for (const ExitPiece& piece : r.pieces)
            out.movements += piece.quantity != 0 ? 1 : 0;
        out.notices << r.notices;
        // The last line's product is kept, and the window moves the main window's card to it.
        out.lastProductId = line.productId;
    }
    tx.commit();
    out.done = true;
    return out;
}

} // namespace stock
