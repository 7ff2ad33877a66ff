/*
 * Turns the texts of a receipt line's boxes into its amounts and its refusals. Every number is
 * read and written with the same FormatSettings, so each result reads back as the user sees it.
 * Amounts are rounded to two decimals and unit prices to four. RecalcNIRLine and
 * UnitPriceFromValue fill boxes while the user types, CheckNewLine returns the first refusal
 * before a line is added, and ParseVatRate and VatRates fix which rates are accepted and offered.
 */
#include "stock/receipts/receipt_line_rules.h"

#include "common/money.h"
#include "common/format.h"
#include "common/money_text.h"
#include "ledgers/stock/quantity.h"

namespace stock {

namespace {

long double R2(long double x)
{
    return suite::RoundToDecimals(x, 2);
}

std::optional<long double> Number(const QString& text, const suite::FormatSettings& fs)
{
    return suite::TryStrToFloat(text, fs);
}

QString OutOfRange(const char* caption)
{
    return OutOfRangeText(QString::fromUtf8(caption));
}

} // namespace

std::optional<NirLineAmounts> RecalcNIRLine(const QString& quantity, const QString& unitPrice, const QString& rate,
                                            const suite::FormatSettings& fs)
{
    // A blank quantity or price leaves the computed boxes as they are.
    if (quantity.trimmed().isEmpty() || unitPrice.trimmed().isEmpty())
        return std::nullopt;
    const auto q = Number(quantity, fs);
    const auto p = Number(unitPrice, fs);
    const auto r = Number(rate, fs);
    if (!q || !p || !r)
        return std::nullopt;
    // Out of range the boxes keep what they show; the line is refused when it is added.
    if (!IsQuantityInRange(*q) || !IsAmountInRange(*p) || !IsAmountInRange(*r) || !IsAmountInRange(*p * *q))
        return std::nullopt;
    // Each box is read back from the text the step before wrote, as the user sees it.
    NirLineAmounts a;
    // Example: quantity 2, price 10.5 and rate 19 give a value of 21.00, a VAT of 19 x 21 / 100 =
    // 3.99 and a total of 24.99. VAT and total are built from the rounded value read back from its
    // text, so they match the boxes shown.
    a.valoareFtva = suite::MoneyText(R2(*p * *q), fs);
    const long double value = *Number(a.valoareFtva, fs);
    a.tva = suite::MoneyText(R2(*r * value / 100), fs);
    a.total = suite::MoneyText(R2(*Number(a.tva, fs) + value), fs);
    return a;
}

DerivedUnitPrice UnitPriceFromValue(const QString& value, const QString& quantity, const QString& rate,
                                    const suite::FormatSettings& fs)
{
    const auto v = Number(value, fs);
    const auto q = Number(quantity, fs);
    const auto r = Number(rate, fs);
    if (!v)
        return {{}, QStringLiteral("Valoarea trebuie sa fie un numar.")};
    if (!IsAmountInRange(*v))
        return {{}, OutOfRange("Valoare")};
    if (!q || !r || !IsQuantityInRange(*q) || !IsAmountInRange(*r))
        return {{}, QStringLiteral("Verificati cantitatea si cota de TVA.")};
    // Example: a value of 119 with VAT, quantity 10 and rate 19 give a divisor of 1.19 x 10 = 11.9
    // and a price of 10, shown as 10.00. A zero divisor, as with quantity 0, is refused before the
    // division.
    const long double divisor = (*r / 100 + 1) * *q;
    if (divisor == 0)
        return {{}, QStringLiteral("Pretul unitar nu se poate calcula din valoare cand cantitatea este 0.")};
    // A large value over a tiny quantity gives a price no amount can hold.
    const long double price = *v / divisor;
    if (!IsAmountInRange(price))
        return {{}, OutOfRange("Pret unitar")};
    // Prices keep four decimals: a price below a cent is still a price.
    return {suite::FormatFloat(QStringLiteral("0.00##"), suite::RoundToDecimals(price, 4), fs), {}};
}

TempLineAmounts RecalcTempLine(long double quantity, long double unitPrice, int rate)
{
    TempLineAmounts a;
    // Example: quantity 4, price 2.5 and rate 9 give a value of 10, a VAT of 0.9, a total of 10.9
    // and a unit price with VAT of 2.725. That unit price is left unrounded.
    a.valoareFtva = R2(unitPrice * quantity);
    a.tva = R2(rate * a.valoareFtva / 100);
    a.total = R2(a.tva + a.valoareFtva);
    a.pretUnTva = quantity != 0 ? a.total / quantity : 0;
    return a;
}

QString SignedQuantityText(const QString& quantity, bool negative)
{
    QString text = quantity.trimmed();
    // Every leading minus sign is removed after trimming, so "--5" becomes "5" or "-5" and the
    // sign is never doubled.
    while (text.startsWith(QLatin1Char('-')))
        text.remove(0, 1);
    return negative ? QLatin1Char('-') + text : text;
}

QString NegativeLineQuestion(const QString& quantity)
{
    // The first number is the quantity as typed and the second is its unsigned form, so "-4" is
    // described as taking 4 out of stock.
    return QStringLiteral("Cantitatea %1 este negativa, dar \"NIR pe minus\" nu este bifat: linia va scadea stocul "
                          "produsului cu %2 in loc sa il creasca. Adaugati linia asa?")
        .arg(quantity.trimmed(), SignedQuantityText(quantity, false));
}

QString CheckNewLine(const NewLineBoxes& b, const suite::FormatSettings& fs)
{
    // The checks run in order and the first refusal is returned. Negative quantities and prices
    // pass, but zero ones do not.
    if (b.productName.trimmed().isEmpty())
        return QStringLiteral("Nu ati selectat produsul");
    const auto q = Number(b.quantity, fs);
    const auto p = Number(b.unitPrice, fs);
    if (!q || !p || *q == 0 || *p == 0)
        return QStringLiteral("Verificati: cantitatea, pretul sau codul!");
    if (const QString refusal = QuantityRefusal(*q, QStringLiteral("Cantit")); !refusal.isEmpty())
        return refusal;
    if (!IsAmountInRange(*p))
        return OutOfRange("Pret unitar");
    const struct {
        const QString& text;
        const char* caption;
    } amounts[] = {{b.valoareFtva, "Val. FTVA"}, {b.tva, "Total 4426"}, {b.total, "Total 401"}};
    for (const auto& a : amounts) {
        const auto v = Number(a.text, fs);
        if (!v)
            return QStringLiteral("Campul \"%1\" trebuie sa contina un numar.").arg(QString::fromUtf8(a.caption));
        if (!IsAmountInRange(*v))
            return OutOfRange(a.caption);
    }
    if (!IsAmountInRange(*p * *q))
        return QStringLiteral("Valoarea liniei (Cantit x Pret unitar) este in afara domeniului permis.");
    if (!ParseVatRate(b.rate))
        return VatRateText();
    // An empty exit price is allowed; only a typed one is checked.
    if (!b.exitPrice.trimmed().isEmpty()) {
        const auto e = Number(b.exitPrice, fs);
        if (!e)
            return QStringLiteral("Campul \"Pret iesire ftva\" trebuie sa contina un numar.");
        if (!IsAmountInRange(*e))
            return OutOfRange("Pret iesire ftva");
    }
    return {};
}

std::optional<int> ParseVatRate(const QString& text)
{
    const std::optional<std::int64_t> rate = suite::TryStrToInt(text.trimmed());
    // The text is trimmed first. Anything TryStrToInt rejects, or anything outside 0 to 99, is
    // refused.
    if (!rate || *rate < 0 || *rate > 99)
        return std::nullopt;
    return static_cast<int>(*rate);
}

QString VatRateText()
{
    return QStringLiteral("Cota de TVA trebuie sa fie un numar intreg intre 0 si 99.");
}

QStringList VatRates(const QVariant& settingsRate)
{
    QStringList rates;
    // Example: a settings rate of 19 gives 19, 21, 11, 9, 5, 0, because the fixed 19 is skipped as
    // a duplicate. A settings rate that does not parse gives the six fixed rates.
    if (const std::optional<int> own = ParseVatRate(settingsRate.toString()))
        rates << QString::number(*own);
    for (const char* r : {"21", "19", "11", "9", "5", "0"})
        if (!rates.contains(QLatin1String(r)))
            rates << QString::fromLatin1(r);
    return rates;
}

} // namespace stock
