/*
 * Converts values between Qt and SQLite. Dates are written as "YYYY-MM-DD HH:MM:SS" text, and
 * stored date text is read back by one template that takes either UTF-16 or UTF-8 characters.
 * Money goes through suite::Currency, and text is checked for NUL. BindVariant binds a QVariant by
 * its type, formatting dates with ToIsoText. ColumnVariant and SqlValueVariant turn result columns
 * and SQL function arguments into qint64, double, QByteArray or QString by their storage class.
 */
#include "platform/db/value.h"

#include "platform/db/dataset_row.h"
#include "platform/db/db_error.h"
#include "platform/db/stored_date.h"

#include <sqlite3.h>
#include <cmath>

namespace db {

namespace {

// "YYYY-MM-DD HH:MM:SS" written digit by digit (every bound date goes through here).
QString IsoText(const QDate& d, const QTime& t)
{
    // 19 characters plus the final '\0'; each part is written right to left at a fixed width, so
    // 2024-5-1 9:03:07 becomes "2024-05-01 09:03:07".
    char buf[20];
    const int parts[] = {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()};
    const int widths[] = {4, 2, 2, 2, 2, 2};
    const char after[] = {'-', '-', ' ', ':', ':', '\0'};
    char* p = buf;
    for (int i = 0; i < 6; ++i) {
        for (int k = widths[i] - 1, v = parts[i]; k >= 0; --k, v /= 10)
            p[k] = static_cast<char>('0' + v % 10);
        p += widths[i];
        *p++ = after[i];
    }
    return QString::fromLatin1(buf, 19);
}

} // namespace

QString ToIsoText(const QDateTime& dt)
{
    const QDate d = dt.date();
    // Years outside four digits, or an invalid value, fall back to Qt's own formatting, since the
    // fixed widths would cut them.
    if (!dt.isValid() || d.year() < 1000 || d.year() > 9999)
        return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return IsoText(d, dt.time());
}

QString ToIsoText(const QDate& d)
{
    if (!d.isValid() || d.year() < 1000 || d.year() > 9999)
        return d.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
    return IsoText(d, QTime(0, 0));
}

namespace {

// Code lets the same parsing read UTF-8 bytes and UTF-16 units; a signed byte of 0x80 or more
// gives a negative code and fails every digit check.
template <typename Ch>
int Code(Ch c)
{
    return static_cast<int>(c);
}
int Code(QChar c)
{
    return c.unicode();
}

// `n` decimal digits; -1 when any is not one.
template <typename Ch>
int Digits(const Ch* s, int n)
{
    // For example "07" gives 7 and "0a" gives -1.
    int v = 0;
    for (int i = 0; i < n; ++i) {
        const int c = Code(s[i]);
        if (c < '0' || c > '9')
            return -1;
        v = v * 10 + (c - '0');
    }
    return v;
}

template <typename Ch>
bool IsBlank(Ch c)
{
    const int k = Code(c);
    // Space, and tab through carriage return.
    return k == ' ' || (k >= '\t' && k <= '\r');
}

template <typename Ch>
bool ParseParts(const Ch* s, qsizetype n, StoredDate& out)
{
    while (n > 0 && IsBlank(s[0])) {
        ++s;
        --n;
    }
    while (n > 0 && IsBlank(s[n - 1]))
        --n;
    // Needs "YYYY-MM-DD" after trimming; the character between the date and the time is not
    // checked, so both "T" and a space pass.
    if (n < 10 || Code(s[4]) != '-' || Code(s[7]) != '-')
        return false;
    const int y = Digits(s, 4), m = Digits(s + 5, 2), d = Digits(s + 8, 2);
    // QDate::isValid refuses days such as 2023-02-29 and months such as 13.
    if (y < 0 || m < 0 || d < 0 || !QDate::isValid(y, m, d))
        return false;
    out = StoredDate{y, m, d, 0, 0, 0};
    // Below 16 characters there is no full "HH:MM", so the date alone is midnight, as with
    // "2024-02-29".
    if (n < 16)
        return true;
    const Ch* t = s + 11;
    const int hh = Digits(t, 2), mi = Digits(t + 3, 2);
    // Returns true with the date kept at 00:00:00, e.g. for "25:00:00".
    if (hh < 0 || hh > 23 || Code(t[2]) != ':' || mi < 0 || mi > 59)
        return true; // a time that cannot be read is midnight
    int ss = 0;
    // Seconds are read only when present after a colon; an out-of-range value such as 61 leaves 0,
    // and anything after them (a fraction, "Z") is ignored.
    if (n >= 19 && Code(t[5]) == ':') {
        const int v = Digits(t + 6, 2);
        if (v >= 0 && v <= 59)
            ss = v;
    }
    out.hour = hh;
    out.minute = mi;
    out.second = ss;
    return true;
}

} // namespace

bool ParseStoredDate(QStringView text, StoredDate& out)
{
    return ParseParts(text.data(), text.size(), out);
}

bool ParseStoredDate(const char* utf8, std::size_t size, StoredDate& out)
{
    // A blank beyond ASCII around the text is rare enough to go through QString's own trimming.
    if (size > 0 && (static_cast<unsigned char>(utf8[0]) >= 0x80 || static_cast<unsigned char>(utf8[size - 1]) >= 0x80))
        return ParseStoredDate(QString::fromUtf8(utf8, static_cast<qsizetype>(size)).trimmed(), out);
    return ParseParts(utf8, static_cast<qsizetype>(size), out);
}

QDateTime FromIsoText(const QString& text)
{
    StoredDate p;
    if (!ParseStoredDate(text.trimmed(), p))
        return {};
    // Counts the seconds from the Julian day number plus the time of day and hands them to
    // rows::SecondsDate.
    return rows::SecondsDate(p.date().toJulianDay() * 86400 + p.hour * 3600 + p.minute * 60 + p.second);
}

bool IsIntegerType(int metaTypeId)
{
    // Char and UChar are not integers here; BindVariant adds them itself.
    switch (metaTypeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

QVariant CurrencyVariant(suite::Currency c)
{
    return QVariant::fromValue(c);
}

suite::Currency VariantToCurrency(const QVariant& v)
{
    // A null gives the default Currency; an integer counts whole units, times Scale; anything else
    // must read as a double or MoneyError is thrown.
    if (v.metaType() == QMetaType::fromType<suite::Currency>())
        return v.value<suite::Currency>();
    if (!v.isValid() || v.isNull())
        return {};
    if (IsIntegerType(v.metaType().id()))
        return suite::Currency::fromCount(v.toLongLong() * suite::Currency::Scale);
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        throw suite::MoneyError(QStringLiteral("'%1' nu este o suma valida").arg(v.toString()).toStdString());
    return suite::Currency::fromValue(static_cast<long double>(d));
}

void RequirePlainText(const QString& field, const QString& text)
{
    // Only text holding the NUL character (code 0) is refused; the message names the field when
    // one is given.
    if (!text.contains(QChar(0)))
        return;
    if (field.isEmpty())
        throw DbError({}, QStringLiteral("Un text contine caracterul nul (cod 0), care nu este permis."));
    throw DbError({}, QStringLiteral("Textul pentru campul %1 contine caracterul nul (cod 0), care nu este permis.")
                          .arg(field));
}

namespace {

// Text binds with its length: SQLite would otherwise end it at a NUL.
void BindText(sqlite3_stmt* stmt, int index, const QString& text)
{
    const QByteArray utf = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, because utf is destroyed when this returns.
    sqlite3_bind_text(stmt, index, utf.constData(), static_cast<int>(utf.size()), SQLITE_TRANSIENT);
}

} // namespace

void BindVariant(sqlite3_stmt* stmt, int index, const QVariant& value)
{
    if (!value.isValid() || value.isNull()) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    const QMetaType type = value.metaType();
    if (type == QMetaType::fromType<suite::Currency>()) {
        // Currency binds as the double of its value.
        sqlite3_bind_double(stmt, index, static_cast<double>(value.value<suite::Currency>().value()));
        return;
    }
    // A char binds as its code.
    if (IsIntegerType(type.id()) || type.id() == QMetaType::UChar || type.id() == QMetaType::Char) {
        sqlite3_bind_int64(stmt, index, value.toLongLong());
        return;
    }
    switch (type.id()) {
    case QMetaType::Bool:
        sqlite3_bind_int(stmt, index, value.toBool() ? 1 : 0);
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(stmt, index, value.toDouble());
        return;
    case QMetaType::QDate:
        // Dates and date-times bind as text in the stored form above.
        BindText(stmt, index, ToIsoText(value.toDate()));
        return;
    case QMetaType::QDateTime:
        BindText(stmt, index, ToIsoText(value.toDateTime()));
        return;
    case QMetaType::QByteArray: {
        const QByteArray b = value.toByteArray();
        sqlite3_bind_blob(stmt, index, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
        return;
    }
    default:
        // Any other type binds as its toString text.
        BindText(stmt, index, value.toString());
        return;
    }
}

QVariant ColumnVariant(sqlite3_stmt* stmt, int column)
{
    // The default case is SQLITE_TEXT, read with its byte length.
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return QVariant::fromValue<qint64>(sqlite3_column_int64(stmt, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(stmt, column);
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, column)),
                          sqlite3_column_bytes(stmt, column));
    default:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)),
                                 sqlite3_column_bytes(stmt, column));
    }
}

QVariant SqlValueVariant(sqlite3_value* value)
{
    // There is no BLOB case, so a blob argument is read as text.
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return QVariant::fromValue<qint64>(sqlite3_value_int64(value));
    case SQLITE_FLOAT:
        return sqlite3_value_double(value);
    default:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(value)),
                                 sqlite3_value_bytes(value));
    }
}

} // namespace db
