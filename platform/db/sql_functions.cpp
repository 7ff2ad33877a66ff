#include "platform/db/sql_functions.h"

#include "common/format.h"
#include "platform/db/value.h"

#include <sqlite3.h>

namespace db {

namespace {

QString argText(sqlite3_value* v)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

template <int Part>
void datePart(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QDateTime dt = FromIsoText(argText(argv[0]));
    if (!dt.isValid()) {
        sqlite3_result_null(ctx);
        return;
    }
    const QDate d = dt.date();
    sqlite3_result_int(ctx, Part == 0 ? d.year() : Part == 1 ? d.month() : d.day());
}

void formatFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString mask = argText(argv[1]);
    const QDateTime dt = FromIsoText(argText(argv[0]));
    QString out;
    if (dt.isValid()) {
        out = suite::FormatDateTime(mask, dt, suite::FormatSettings::invoicing());
    } else if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER || sqlite3_value_type(argv[0]) == SQLITE_FLOAT) {
        out = suite::FormatFloat(mask, sqlite3_value_double(argv[0]), suite::FormatSettings::invoicing());
    } else {
        out = argText(argv[0]);
    }
    const QByteArray b = out.toUtf8();
    sqlite3_result_text(ctx, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
}

template <bool Upper>
void caseFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString t = argText(argv[0]);
    const QByteArray b = (Upper ? t.toUpper() : t.toLower()).toUtf8();
    sqlite3_result_text(ctx, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
}

// ş ţ Ş Ţ written with a cedilla, as older keyboards and files have them, become the
// comma-below ș ț Ș Ț: both spellings are one letter.
QString UnifiedCedillas(QString s)
{
    for (QChar& c : s) {
        switch (c.unicode()) {
        case 0x015E: c = QChar(0x0218); break; // Ş
        case 0x015F: c = QChar(0x0219); break; // ş
        case 0x0162: c = QChar(0x021A); break; // Ţ
        case 0x0163: c = QChar(0x021B); break; // ţ
        default: break;
        }
    }
    return s;
}

void deleteText(void* p)
{
    delete static_cast<QString*>(p);
}

// The searched part is the same on every row of a statement: it is prepared once and
// kept with the statement, so a search over a long list only reads each row's text.
void rocontainsFn(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString* part = static_cast<const QString*>(sqlite3_get_auxdata(ctx, 1));
    QString fresh;
    if (!part) {
        fresh = UnifiedCedillas(argText(argv[1]));
        sqlite3_set_auxdata(ctx, 1, new QString(fresh), deleteText);
        part = &fresh;
    }
    sqlite3_result_int(ctx, UnifiedCedillas(argText(argv[0])).contains(*part, Qt::CaseInsensitive) ? 1 : 0);
}

int rocase(void*, int n1, const void* s1, int n2, const void* s2)
{
    const QString a = QString::fromUtf8(static_cast<const char*>(s1), n1);
    const QString b = QString::fromUtf8(static_cast<const char*>(s2), n2);
    return a.compare(b, Qt::CaseInsensitive);
}

} // namespace

void RegisterSqlFunctions(sqlite3* h)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function_v2(h, "year", 1, flags, nullptr, datePart<0>, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "month", 1, flags, nullptr, datePart<1>, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "day", 1, flags, nullptr, datePart<2>, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "format", 2, flags, nullptr, formatFn, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "upper", 1, flags, nullptr, caseFn<true>, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "lower", 1, flags, nullptr, caseFn<false>, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "rocontains", 2, flags, nullptr, rocontainsFn, nullptr, nullptr, nullptr);
    sqlite3_create_collation_v2(h, "ROCASE", SQLITE_UTF8, nullptr, rocase, nullptr);
}

} // namespace db
