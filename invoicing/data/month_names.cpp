#include "invoicing/data/month_names.h"

namespace invoicing {

const QStringList& MonthNames()
{
    static const QStringList months = {
        QStringLiteral("Ianuarie"), QStringLiteral("Februarie"), QStringLiteral("Martie"),
        QStringLiteral("Aprilie"),  QStringLiteral("Mai"),       QStringLiteral("Iunie"),
        QStringLiteral("Iulie"),    QStringLiteral("August"),    QStringLiteral("Septembrie"),
        QStringLiteral("Octombrie"), QStringLiteral("Noiembrie"), QStringLiteral("Decembrie"),
    };
    return months;
}

const QStringList& FreeMonthChoices()
{
    static const QStringList choices = MonthNames() + QStringList{QStringLiteral("Fara gratuitati")};
    return choices;
}

QString CanonicalMonthName(const QString& typed)
{
    const QString trimmed = typed.trimmed();
    for (const QString& name : FreeMonthChoices())
        if (name.compare(trimmed, Qt::CaseInsensitive) == 0)
            return name;
    // When nothing matches, the untrimmed original comes back rather than the trimmed text, so "
    // xyz " keeps its spaces.
    return typed;
}

} // namespace invoicing
