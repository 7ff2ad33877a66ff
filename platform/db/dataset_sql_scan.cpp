// What the dataset reads from its SQL text without running it: the parameter names
// and the table aliases of its FROM clauses.
#include "platform/db/dataset_impl.h"

#include <QSet>

namespace db {

namespace {

// Walks SQL text, skipping literals, quoted names and comments.
template <typename Fn>
void scanCode(const QString& sql, Fn onCode)
{
    // Calls onCode at each position outside a quoted string, quoted name or comment, and goes on
    // from the index it returns, so onCode must return more than i. A doubled closing quote is an
    // escaped quote: in 'it''s' the scan stays inside until the last quote.
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            const QChar close = c;
            ++i;
            while (i < n) {
                if (sql[i] == close) {
                    if (i + 1 < n && sql[i + 1] == close) {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            // Steps past the closing quote; an unclosed quote runs to the end of the text and ends
            // the scan.
            ++i;
        } else if (c == QLatin1Char('[')) {
            const qsizetype end = sql.indexOf(QLatin1Char(']'), i);
            i = end < 0 ? n : end + 1;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            // A line comment runs to the end of its line; without a newline it takes the rest of
            // the text.
            const qsizetype end = sql.indexOf(QLatin1Char('\n'), i);
            i = end < 0 ? n : end + 1;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else {
            i = onCode(i);
        }
    }
}

bool identStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool identChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

} // namespace

// Each named parameter appears once, compared without case and kept in the first spelling met,
// while each '?' (with any digits after it) adds an empty name every time. For "a=:Id AND b=:id
// AND c=?" the result is Id followed by an empty name.
QStringList ScanParameters(const QString& sql)
{
    QStringList names;
    QSet<QString> seen;
    scanCode(sql, [&](qsizetype i) -> qsizetype {
        const QChar c = sql[i];
        if (c == QLatin1Char('?')) {
            qsizetype j = i + 1;
            while (j < sql.size() && sql[j].isDigit())
                ++j;
            names << QString();
            return j;
        }
        // A ':' right after another ':' does not start a parameter, so a cast such as x::int adds
        // nothing.
        if ((c == QLatin1Char(':') || c == QLatin1Char('@') || c == QLatin1Char('$')) && i + 1 < sql.size()
            && identStart(sql[i + 1]) && !(i > 0 && sql[i - 1] == QLatin1Char(':'))) {
            qsizetype j = i + 1;
            while (j < sql.size() && identChar(sql[j]))
                ++j;
            const QString name = sql.mid(i + 1, j - i - 1);
            if (!seen.contains(name.toLower())) {
                seen.insert(name.toLower());
                names << name;
            }
            return j;
        }
        if (identChar(c)) {
            qsizetype j = i;
            while (j < sql.size() && identChar(sql[j]))
                ++j;
            return j;
        }
        return i + 1;
    });
    return names;
}

QHash<QString, QString> ScanAliases(const QString& sql)
{
    // Words in code order, with "," and "(" / ")" kept as tokens.
    QStringList tokens;
    // Dotted names stay one token, so "main.clients" is a single table name.
    scanCode(sql, [&](qsizetype i) -> qsizetype {
        const QChar c = sql[i];
        if (identChar(c)) {
            qsizetype j = i;
            while (j < sql.size() && (identChar(sql[j]) || sql[j] == QLatin1Char('.')))
                ++j;
            tokens << sql.mid(i, j - i);
            return j;
        }
        if (c == QLatin1Char(',') || c == QLatin1Char('(') || c == QLatin1Char(')'))
            tokens << QString(c);
        return i + 1;
    });
    static const QSet<QString> keywords = {
        QStringLiteral("where"), QStringLiteral("inner"), QStringLiteral("left"), QStringLiteral("right"),
        QStringLiteral("outer"), QStringLiteral("join"), QStringLiteral("on"), QStringLiteral("order"),
        QStringLiteral("group"), QStringLiteral("having"), QStringLiteral("union"), QStringLiteral("limit"),
        QStringLiteral("cross"), QStringLiteral("natural"), QStringLiteral("full"), QStringLiteral("using"),
        QStringLiteral("select"), QStringLiteral("from"), QStringLiteral("as")};
    QHash<QString, QString> aliases;
    // inFrom holds from FROM or JOIN until a clause keyword such as WHERE or ON. The join words
    // LEFT, INNER, OUTER, CROSS, NATURAL, FULL and RIGHT leave it unchanged.
    bool inFrom = false;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const QString t = tokens[i].toLower();
        if (t == QLatin1String("from") || t == QLatin1String("join")) {
            inFrom = true;
        } else if ((t == QLatin1String(",") || t == QLatin1String("(")) && inFrom) {
            // next table of a FROM list, or a nested join
        } else if (keywords.contains(t) && t != QLatin1String("as")) {
            if (t != QLatin1String("inner") && t != QLatin1String("left") && t != QLatin1String("outer")
                && t != QLatin1String("cross") && t != QLatin1String("natural") && t != QLatin1String("full")
                && t != QLatin1String("right"))
                inFrom = false;
            continue;
        } else {
            continue;
        }
        // Reached only at FROM, at JOIN, or at a ',' or '(' inside a FROM. The next word is taken
        // as the table, and the word after it, past an optional AS, as its alias, keyed in lower
        // case, unless that word is a keyword. "FROM clients c JOIN orders AS o ON" maps c to
        // clients and o to orders.
        if (!inFrom || i + 1 >= tokens.size() || !identStart(tokens[i + 1][0]))
            continue;
        const QString table = tokens[i + 1];
        qsizetype k = i + 2;
        if (k < tokens.size() && tokens[k].toLower() == QLatin1String("as"))
            ++k;
        if (k < tokens.size() && identStart(tokens[k][0]) && !keywords.contains(tokens[k].toLower()))
            aliases.insert(tokens[k].toLower(), table);
    }
    return aliases;
}

// True when union, intersect or except appears as a word anywhere in code, in a subquery as well
// as at the top level, but not inside literals, quoted names or comments.
bool IsCompoundSelect(const QString& sql)
{
    bool found = false;
    scanCode(sql, [&](qsizetype i) -> qsizetype {
        if (!identChar(sql[i]))
            return i + 1;
        qsizetype j = i;
        while (j < sql.size() && identChar(sql[j]))
            ++j;
        const QString word = sql.mid(i, j - i).toLower();
        if (word == QLatin1String("union") || word == QLatin1String("intersect") || word == QLatin1String("except"))
            found = true;
        return j;
    });
    return found;
}

} // namespace db
