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
#include <QRegularExpression>

struct sqlite3;

namespace db {

void RegisterSqlFunctions(sqlite3* handle);

// The whole-text match of a filter's wildcard pattern ('%' or '*' for any run).
QRegularExpression WildcardRegex(const QString& pattern);

} // namespace db
