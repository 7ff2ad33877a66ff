#include "stock/receipts/receipt_line_rules.h"

#include "common/money.h"
#include "common/money_text.h"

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

} // namespace

std::optional<NirLineAmounts> RecalcNIRLine(const QString& quantity, const QString& unitPrice, const QString& rate,
                                            const suite::FormatSettings& fs)
{
    if (quantity.trimmed().isEmpty() || unitPrice.trimmed().isEmpty())
        return std::nullopt;
    const auto q = Number(quantity, fs);
    const auto p = Number(unitPrice, fs);
    const auto r = Number(rate, fs);
    if (!q || !p || !r)
        return std::nullopt;
    // Each box is read back from the text the step before wrote, as the user sees it.
    NirLineAmounts a;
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
    if (!q || !r)
        return {{}, QStringLiteral("Verificati cantitatea si cota de TVA.")};
    const long double divisor = (*r / 100 + 1) * *q;
    if (divisor == 0)
        return {{}, QStringLiteral("Pretul unitar nu se poate calcula din valoare cand cantitatea este 0.")};
    return {suite::MoneyText(R2(*v / divisor), fs), {}};
}

QString SignedQuantityText(const QString& quantity, bool negative)
{
    QString text = quantity.trimmed();
    while (text.startsWith(QLatin1Char('-')))
        text.remove(0, 1);
    return negative ? QLatin1Char('-') + text : text;
}

QString CheckNewLine(const NewLineBoxes& b, const suite::FormatSettings& fs)
{
    if (b.productName.trimmed().isEmpty())
        return QStringLiteral("Nu ati selectat produsul");
    const auto q = Number(b.quantity, fs);
    const auto p = Number(b.unitPrice, fs);
    if (!q || !p || *q == 0 || *p == 0)
        return QStringLiteral("Verificati: cantitatea, pretul sau codul!");
    const struct {
        const QString& text;
        const char* caption;
    } amounts[] = {{b.valoareFtva, "Val. FTVA"}, {b.tva, "Total 4426"}, {b.total, "Total 401"}};
    for (const auto& a : amounts)
        if (!Number(a.text, fs))
            return QStringLiteral("Campul \"%1\" trebuie sa contina un numar.").arg(QString::fromUtf8(a.caption));
    if (!suite::TryStrToInt(b.rate.trimmed()))
        return QStringLiteral("Cota de TVA trebuie sa fie un numar intreg.");
    if (!b.exitPrice.trimmed().isEmpty() && !Number(b.exitPrice, fs))
        return QStringLiteral("Campul \"Pret iesire ftva\" trebuie sa contina un numar.");
    return {};
}

} // namespace stock
