#include "platform/db/value.h"

#include "platform/db/db_error.h"

#include <sqlite3.h>
#include <cmath>

namespace db {

QString ToIsoText(const QDateTime& dt)
{
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString ToIsoText(const QDate& d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
}

QDateTime FromIsoText(const QString& text)
{
    const QString t = text.trimmed();
    if (t.size() < 10)
        return {};
    const QDate d = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        return {};
    QTime time(0, 0);
    if (t.size() >= 16) {
        const QString rest = t.mid(11);
        QTime parsed = QTime::fromString(rest.left(8), QStringLiteral("HH:mm:ss"));
        if (!parsed.isValid())
            parsed = QTime::fromString(rest.left(5), QStringLiteral("HH:mm"));
        if (parsed.isValid())
            time = parsed;
    }
    return QDateTime(d, time);
}

bool IsIntegerType(int metaTypeId)
{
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
        BindText(stmt, index, value.toString());
        return;
    }
}

QVariant ColumnVariant(sqlite3_stmt* stmt, int column)
{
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
