#pragma once
// SQL functions the programs' statements use on top of SQLite's own:
//   month(d), year(d), day(d)   parts of a stored date (NULL for NULL or non-dates)
//   format(d, mask)             a date written with a date mask ("dd.mm.yyyy")
//   upper(t), lower(t)          letter case for all of Unicode (ă, ş, ţ, â, î)
//   rocontains(t, part)         1 when `part` occurs anywhere in t, taken literally (no
//                               wildcards), letter case ignored for every letter and
//                               ş ţ with a cedilla taken as ș ț with a comma; NULL for NULL
//   rowildcard(t, pattern)      1 when the whole of t matches `pattern`, where '%' and '*'
//                               stand for any run of characters, letter case ignored (the
//                               test a dataset's filter makes in memory); NULL for NULL
// and the collation ROCASE, which compares text ignoring letter case.
#include <QString>
#include <QStringList>
#include <QStringView>

struct sqlite3;

namespace db {

void RegisterSqlFunctions(sqlite3* handle);

// The whole-text match of a filter's wildcard pattern: '%' and '*' stand for any run of
// characters, and after `escape` (when given) a character stands for itself; letter case
// is ignored. Matched piece by piece, without a regular expression: a pattern as long as
// a pasted page costs no more than reading it, and none is ever refused.
class WildcardPattern {
public:
    explicit WildcardPattern(const QString& pattern = {}, QChar escape = QChar());
    bool matches(QStringView text) const;

private:
    QStringList pieces_;    // the literal runs between wildcards
    bool wildcards_ = false;
    bool leading_ = false;  // a wildcard before the first piece
    bool trailing_ = false; // a wildcard after the last piece
};

} // namespace db
