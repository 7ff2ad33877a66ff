// Filter texts come from users (the grid's filter dialog) and are parsed and evaluated in
// memory: whatever the text, setting it ends with the rows it selects or a DbError.
#include "dataset_fixture.h"

#include "platform/db/db_error.h"
#include "platform/testing/time_budget.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <algorithm>

using dstest::DbFixture;

namespace {

class DataSetFilterFuzz : public DbFixture {
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        clients = table("Clienti", "Clienti");
        clients->open();
        clients->setFiltered(true);
    }

    // The ids the filter keeps, or "error" when it is refused.
    QString apply(const QString& filter)
    {
        try {
            clients->setFilter(filter);
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.purpose().contains("Filtrul")) << e.what();
            return QStringLiteral("error");
        }
        QStringList out;
        for (int r = 1; r <= clients->recordCount(); ++r)
            out << clients->valueAt(r, clients->fieldByName("id").index()).toString();
        return out.join(',');
    }

    std::unique_ptr<db::DataSet> clients;
};

// A random filter from the grammar users and the dialog write: comparisons of the table's
// fields with literals, joined by and/or/not and parentheses.
QString RandomCondition(QRandomGenerator& rng, int depth)
{
    static const char* fields[] = {"Cumparator", "CUI", "Sold", "DataIn", "Activ", "Stare", "Nota", "Zona", "[id]"};
    static const char* ops[] = {"=", "<>", "<", ">", "<=", ">=", "like", "!="};
    static const char* values[] = {"'Nord'", "'a%'", "'%SRL'", "'*'", "''", "0", "1", "-35.25", "120,5", "null",
                                   "true", "#2024-01-15#", "'01.01.2024'", "'O''Brien'", "4"};
    switch (depth <= 0 ? 0 : rng.bounded(5)) {
    case 1:
        return "not " + RandomCondition(rng, depth - 1);
    case 2:
        return "(" + RandomCondition(rng, depth - 1) + ")";
    case 3:
    case 4: {
        QString s = RandomCondition(rng, depth - 1);
        for (int n = 1 + int(rng.bounded(3)); n > 0; --n)
            s += (rng.bounded(2) ? " and " : " or ") + RandomCondition(rng, depth - 1);
        return s;
    }
    default:
        if (rng.bounded(6) == 0)
            return QString(fields[rng.bounded(9)]) + (rng.bounded(2) ? " is null" : " is not null");
        return QString(fields[rng.bounded(9)]) + " " + ops[rng.bounded(8)] + " " + values[rng.bounded(15)];
    }
}

// Damage of the kind a typing user or a cut text leaves.
QString Damaged(QString s, QRandomGenerator& rng)
{
    static const char* pieces[] = {"(", ")", "'", "\"", "#", "[", "]", " and ", " or ", " not ", "=", "%", "*", "!"};
    for (int n = int(rng.bounded(4)); n > 0 && !s.isEmpty(); --n) {
        const int at = int(rng.bounded(s.size()));
        switch (rng.bounded(3)) {
        case 0: s.insert(at, pieces[rng.bounded(14)]); break;
        case 1: s.remove(at, 1 + int(rng.bounded(6))); break;
        default: s.truncate(at); break;
        }
    }
    return s;
}

} // namespace

// A filter is two-valued: every row passes it or its negation, never both. Random filters,
// whole or damaged, end with rows or a DbError.
TEST_F(DataSetFilterFuzz, RandomFiltersSelectRowsOrAreRefused)
{
    QRandomGenerator rng(20250425);
    int accepted = 0;
    for (int round = 0; round < 3000; ++round) {
        const QString whole = RandomCondition(rng, 4);
        const QString filter = round % 2 ? Damaged(whole, rng) : whole;
        const QString kept = apply(filter);
        if (kept == QLatin1String("error") || filter.trimmed().isEmpty())
            continue;
        ++accepted;
        const QString negated = apply("not (" + filter + ")");
        QStringList all = kept.split(',', Qt::SkipEmptyParts) + negated.split(',', Qt::SkipEmptyParts);
        std::sort(all.begin(), all.end());
        EXPECT_EQ(all.join(',').toStdString(), "1,2,3,4") << filter.toStdString();
    }
    EXPECT_GT(accepted, 500);
}

// Texts far beyond anything a user types: nesting is refused, a flat chain is evaluated.
TEST_F(DataSetFilterFuzz, HugeFiltersEndWithRowsOrAnError)
{
    const QString term = QStringLiteral("Stare = 1");
    const struct {
        const char* name;
        QString filter;
        const char* ids;
    } cases[] = {
        {"100,000 parentheses", QString(100000, '(') + term + QString(100000, ')'), "error"},
        {"100,000 nots", QStringLiteral("not ").repeated(100000) + term, "error"},
        {"an unclosed run of parentheses", QString(100000, '('), "error"},
        {"100,000 terms joined by or", (term + " or ").repeated(99999) + term, "4"},
        {"100,000 terms joined by and", (QStringLiteral("Stare >= 0 and ")).repeated(99999) + "Zona = 'Nord'", "1,3"},
        {"nesting within the limit", QString(60, '(') + term + QString(60, ')'), "4"},
        {"a run of wildcards", "Nota = '" + QString(5000, '%') + "x'", ""},
    };
    for (const auto& c : cases) {
        QElapsedTimer t;
        t.start();
        EXPECT_EQ(apply(c.filter).toStdString(), c.ids) << c.name;
        EXPECT_LT(t.elapsed(), sys::TimeBudgetMs(5000)) << c.name;
    }
}
