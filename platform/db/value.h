#pragma once
// How values cross between the programs and SQLite. Values travel as QVariant;
// amounts as suite::Currency, dates as QDate/QDateTime stored as ISO text with time.
#include "common/money.h"

#include <QDateTime>
#include <QMetaType>
#include <QVariant>
#include <cstddef>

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

// A stored date taken apart: "YYYY-MM-DD" (blanks around it allowed), then from its 12th
// character "HH:MM:SS" or "HH:MM" (anything after, a fraction of a second or a zone, is
// ignored; a time that cannot be read is midnight). Read straight from the characters,
// without a format parser, a locale or the time zone: lists and SQL functions read
// thousands of them. False when the text does not start with a real date.
struct StoredDate {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    QDate date() const { return QDate(year, month, day); }
    QTime time() const { return QTime(hour, minute, second); }
};
bool ParseStoredDate(QStringView text, StoredDate& out);
bool ParseStoredDate(const char* utf8, std::size_t size, StoredDate& out);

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
