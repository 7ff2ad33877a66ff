#pragma once
// How values cross between the programs and SQLite. Values travel as QVariant;
// amounts as suite::Currency, dates as QDate/QDateTime stored as ISO text with time.
#include "common/money.h"

#include <QDateTime>
#include <QMetaType>
#include <QVariant>

struct sqlite3_stmt;
struct sqlite3_value;
struct sqlite3_context;

Q_DECLARE_METATYPE(suite::Currency)

namespace db {

// "YYYY-MM-DD HH:MM:SS", the stored form of every date.
QString ToIsoText(const QDateTime& dt);
QString ToIsoText(const QDate& d);
// Reads the stored form back (date only or with time; "T" accepted); invalid when it is not a date.
QDateTime FromIsoText(const QString& text);

// The whole-number variant types (int, long, long long, short and their unsigned forms):
// numbers read through toLongLong(), stored and bound as 64-bit integers.
bool IsIntegerType(int metaTypeId);

// A Currency as a QVariant and back (int/double/text/currency variants are accepted).
QVariant CurrencyVariant(suite::Currency c);
suite::Currency VariantToCurrency(const QVariant& v);

// Binds one value at a 1-based index; a null or invalid QVariant binds NULL.
void BindVariant(sqlite3_stmt* stmt, int index, const QVariant& value);
// A column of the current row as a plain variant (null, qint64, double, QString, QByteArray).
QVariant ColumnVariant(sqlite3_stmt* stmt, int column);
QVariant SqlValueVariant(sqlite3_value* value);

} // namespace db
