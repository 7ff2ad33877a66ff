/*
 * Builds document-number SQL from table and column names that are checked before being pasted in,
 * with every value bound as a parameter. CounterRow checks a counter's names once and keeps the
 * WHERE clause that picks its row, while PrepareSeriesQuery builds the filtered SELECT behind
 * every max + 1 lookup. Each routine that hands out a number opens its Write transaction before
 * reading, so the read sees a table no other connection can change until commit.
 */
#include "platform/db/numbering.h"

#include "platform/db/command.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"

#include <QRegularExpression>
#include <algorithm>
#include <QStringList>

namespace db {

namespace {

// Names are pasted into the statement, so only plain identifiers pass.
const QString& Identifier(const QString& name, const QString& purpose)
{
    // A letter or underscore, then letters, digits or underscores: "Setari" passes, while
    // "Setari.Nr" or anything holding a space or quote throws DbError.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!plain.match(name).hasMatch())
        throw DbError(purpose, QStringLiteral("Numele '%1' nu este un nume de tabel sau de coloana.").arg(name));
    return name;
}

// An empty purpose falls back to a general numbering label, so every error still names what
// failed.
QString PurposeOf(const QString& purpose)
{
    return purpose.isEmpty() ? QStringLiteral("Numerotarea documentelor") : purpose;
}

// The counter's row, checked; the key is bound as :key.
class CounterRow {
public:
    explicit CounterRow(const CounterColumn& c)
        : purpose_(PurposeOf(c.purpose)), table_(Identifier(c.table, purpose_)),
          column_(Identifier(c.column, purpose_)), key_(c.key)
    {
        const QString& keyColumn = Identifier(c.keyColumn, purpose_);
        // With a null key the row is the one with the smallest key, found by subquery; on an empty
        // table min() is NULL, "= NULL" matches nothing, and set changes no row.
        where_ = key_.isNull() ? QStringLiteral(" WHERE %1 = (SELECT min(%1) FROM %2)").arg(keyColumn, table_)
                               : QStringLiteral(" WHERE %1 = :key").arg(keyColumn);
    }

    // Runs `UPDATE table SET column = <value>` on the row; returns the rows changed.
    int set(Connection& cnc, const QString& value, const QVariant& next = {}) const
    {
        // `value` is pasted as SQL, so callers pass only expressions over the checked column or
        // the :next placeholder.
        Command up(cnc, QStringLiteral("UPDATE %1 SET %2 = %3").arg(table_, column_, value) + where_, purpose_);
        bindKey(up);
        if (next.isValid())
            up.bind(QStringLiteral("next"), next);
        return up.execute();
    }

    QVariant read(Connection& cnc, const QString& expression) const
    {
        Command q(cnc, QStringLiteral("SELECT %1 FROM %2").arg(expression, table_) + where_, purpose_);
        bindKey(q);
        return q.scalar();
    }

    const QString& column() const { return column_; }

private:
    void bindKey(Command& c) const
    {
        if (!key_.isNull())
            c.bind(QStringLiteral("key"), key_);
    }

    QString purpose_;
    QString table_;
    QString column_;
    QVariant key_;
    QString where_;
};

// `SELECT <expression> FROM table [WHERE <the series> [AND <term>]]` with the series bound;
// %1 in `expression` and `term` stands for the number column.
void PrepareSeriesQuery(Command& q, const NumberedColumn& n, const NumberSeries& series, const QString& expression,
                        const QString& term = {})
{
    const QString purpose = PurposeOf(n.purpose);
    const QString& column = Identifier(n.column, purpose);
    QStringList terms;
    // The year as a range of the stored ISO dates, so that an index on the date column
    // finds the year's rows instead of the whole table being read.
    if (!n.dateColumn.isEmpty())
        terms << QStringLiteral("%1 >= :yearStart AND %1 < :nextYearStart").arg(Identifier(n.dateColumn, purpose));
    if (!n.seriesColumn.isEmpty())
        terms << QStringLiteral("%1 IS :series").arg(Identifier(n.seriesColumn, purpose));
    if (!term.isEmpty())
        terms << term.arg(column);
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(expression.arg(column), Identifier(n.table, purpose));
    if (!terms.isEmpty())
        sql += QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND "));
    q.setSql(sql);
    q.setPurpose(purpose);
    if (!n.dateColumn.isEmpty()) {
        // Years are padded to four digits, so year 2024 gives the text range '2024-01-01' up to
        // '2025-01-01'; ISO dates sort as text, which makes the range exact.
        q.bind(QStringLiteral("yearStart"), QStringLiteral("%1-01-01").arg(series.year, 4, 10, QLatin1Char('0')));
        q.bind(QStringLiteral("nextYearStart"), QStringLiteral("%1-01-01").arg(series.year + 1, 4, 10, QLatin1Char('0')));
    }
    if (!n.seriesColumn.isEmpty())
        q.bind(QStringLiteral("series"), series.series);
}

qint64 WholeNumber(const QVariant& v)
{
    bool ok = false;
    const qint64 i = v.toLongLong(&ok);
    return ok ? i : static_cast<qint64>(v.toDouble());
}

} // namespace

std::optional<qint64> TakeCounterNumber(Connection& connection, const CounterColumn& counter)
{
    const CounterRow row(counter);
    Transaction t(connection, Transaction::Mode::Write);
    // IFNULL makes a null counter act as 0: null becomes 1 and the read gives 0, while 41 becomes
    // 42 and 41 is returned. A missing row changes 0 rows and gives nullopt before commit.
    if (row.set(connection, QStringLiteral("IFNULL(%1, 0) + 1").arg(row.column())) != 1)
        return std::nullopt;
    const qint64 number = row.read(connection, row.column() + QStringLiteral(" - 1")).toLongLong();
    t.commit();
    return number;
}

qint64 CounterValue(Connection& connection, const CounterColumn& counter)
{
    const CounterRow row(counter);
    return row.read(connection, QStringLiteral("IFNULL(%1, 0)").arg(row.column())).toLongLong();
}

ChosenNumber TakeChosenNumber(Connection& connection, const CounterColumn& counter, qint64 chosen,
                              const NumberedColumn& numbers, const NumberSeries& series)
{
    const CounterRow row(counter);
    Transaction t(connection, Transaction::Mode::Write);
    // Writing the row unchanged holds the lock even inside a caller's plain transaction.
    row.set(connection, row.column());
    // Taken is tested before NotPositive, and neither result commits.
    if (NumberIsGiven(connection, numbers, chosen, series))
        return ChosenNumber::Taken;
    if (chosen < 1)
        return ChosenNumber::NotPositive;
    // Chosen 100 leaves the counter at 101.
    row.set(connection, QStringLiteral(":next"), chosen + 1);
    t.commit();
    return ChosenNumber::Given;
}

qint64 NextNumberAfterLargest(Connection& connection, const NumberedColumn& numbers, const NumberSeries& series)
{
    Command q(connection);
    // An empty series makes max(...) + 1 NULL, which becomes 1 below.
    PrepareSeriesQuery(q, numbers, series, QStringLiteral("max(%1) + 1"));
    Transaction t(connection, Transaction::Mode::Write);
    const QVariant next = q.scalar();
    t.commit();
    return next.isNull() ? 1 : WholeNumber(next);
}

qint64 NextNumberAfterLargestOfAll(Connection& connection, const QList<NumberedColumn>& columns)
{
    Transaction t(connection, Transaction::Mode::Write);
    std::optional<qint64> largest;
    for (const NumberedColumn& n : columns) {
        Command q(connection);
        // The date and series columns are cleared, so the whole column is searched and the empty
        // NumberSeries binds nothing.
        PrepareSeriesQuery(q, NumberedColumn{n.table, n.column, {}, {}, n.purpose}, {}, QStringLiteral("max(%1)"));
        const QVariant v = q.scalar();
        if (!v.isNull())
            largest = std::max(largest.value_or(WholeNumber(v)), WholeNumber(v));
    }
    t.commit();
    return largest ? *largest + 1 : 1;
}

bool NumberIsGiven(Connection& connection, const NumberedColumn& numbers, qint64 number, const NumberSeries& series)
{
    Command q(connection);
    // The count of rows in the series holding exactly `number`; any count above zero means it is
    // given.
    PrepareSeriesQuery(q, numbers, series, QStringLiteral("count(%1)"), QStringLiteral("%1 = :number"));
    q.bind(QStringLiteral("number"), number);
    return q.scalar().toLongLong() > 0;
}

} // namespace db
