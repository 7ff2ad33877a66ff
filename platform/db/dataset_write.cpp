// Write-back of a posted row to the update table, by its key. An insert reads the new
// row back, so the AutoNumber id and the column defaults are in the dataset afterwards.
#include "platform/db/dataset_impl.h"

#include "platform/db/connection.h"
#include "platform/db/value.h"

#include <sqlite3.h>

namespace db {

namespace {

// Removes every double quote from the name before wrapping it in double quotes.
QString quoted(const QString& name)
{
    return QLatin1Char('"') + QString(name).remove(QLatin1Char('"')) + QLatin1Char('"');
}

bool isNull(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

// A column of a statement's row typed the way the dataset reads it.
QVariant storedColumn(FieldType t, sqlite3_stmt* st, int c)
{
    // Turns an engine value into the type the dataset keeps for the field; a NULL or missing value
    // gives an empty QVariant.
    const QVariant raw = ColumnVariant(st, c);
    if (isNull(raw))
        return {};
    switch (t) {
    case FieldType::Currency:
        // An integer column holds whole amounts, so it is scaled to the Currency count; any other
        // storage goes through its double value.
        if (sqlite3_column_type(st, c) == SQLITE_INTEGER)
            return CurrencyVariant(suite::Currency::fromCount(raw.toLongLong() * suite::Currency::Scale));
        return CurrencyVariant(suite::Currency::fromValue(static_cast<long double>(raw.toDouble())));
    case FieldType::DateTime: {
        std::int64_t secs = 0;
        const QByteArray utf = raw.toString().toUtf8();
        // ISO text becomes the same local date-time the rows hold; text in any other form is
        // passed on unchanged.
        if (rows::ParseIsoDate(utf.constData(), static_cast<std::size_t>(utf.size()), secs))
            return rows::SecondsDate(secs);
        return raw;
    }
    case FieldType::Boolean:
        return raw.toLongLong() != 0;
    case FieldType::Float:
        return raw.toDouble();
    case FieldType::String:
    case FieldType::Memo:
        return raw.toString();
    default:
        return raw;
    }
}

} // namespace

// Writes the current row (cur must index rows) from buf to updateTable. target names each column's
// table column, where empty means the column is not written, and changed marks the edited columns.
// Afterwards the same Row object holds the posted values and version has moved on.
void DataSet::Impl::write()
{
    if (updateTable.isEmpty())
        fail(QStringLiteral("Salvarea"), readOnlyReason);
    sqlite3* h = handle();
    self.connection()->awaitIntactCheck();
    self.connection()->finishPendingReads();
    const QString what = QStringLiteral("Salvarea in %1").arg(updateTable);
    const bool inserting = state == DataSetState::Insert;
    rows::Row& row = *rows[static_cast<std::size_t>(cur)];

    std::vector<std::size_t> columns;
    for (std::size_t i = 0; i < cols.size(); ++i) {
        if (target[i].isEmpty())
            continue;
        // An insert leaves out changed columns that are null, so the table's defaults fill them.
        if (changed[i] && (!inserting || !isNull(buf[i])))
            columns.push_back(i);
    }

    qint64 rowid = 0;
    if (inserting) {
        QString text;
        // With no column to give, DEFAULT VALUES still inserts one row.
        if (columns.empty()) {
            text = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted(updateTable));
        } else {
            QStringList names, marks;
            for (std::size_t i : columns) {
                names << quoted(target[i]);
                marks << QStringLiteral("?");
            }
            text = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(quoted(updateTable), names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
        }
        sqlite3_stmt* st = cached(text);
        int k = 1;
        for (std::size_t i : columns)
            BindVariant(st, k++, buf[i]);
        const int rc = sqlite3_step(st);
        // Resets and unbinds before looking at rc, so the cached statement is ready for its next
        // use on the failing path too.
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        if (rc != SQLITE_DONE)
            fail(what, EngineMessage(h));
        rowid = sqlite3_last_insert_rowid(h);
    } else if (!columns.empty()) {
        QStringList sets;
        for (std::size_t i : columns)
            sets << quoted(target[i]) + QStringLiteral("=?");
        const QString text = QStringLiteral("UPDATE %1 SET %2 WHERE %3=?")
                                 .arg(quoted(updateTable), sets.join(QLatin1Char(',')), quoted(keyColumnName));
        sqlite3_stmt* st = cached(text);
        int k = 1;
        for (std::size_t i : columns)
            BindVariant(st, k++, buf[i]);
        // The key as the row was read: a changed key still finds its row.
        BindVariant(st, k, TypedCell(FieldType::Unknown, rows::CellOf(row, keyColumn)));
        const int rc = sqlite3_step(st);
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        if (rc != SQLITE_DONE)
            fail(what, EngineMessage(h));
        // No row matched the key as it was read, so nothing was written and the write fails.
        if (sqlite3_changes(h) == 0)
            fail(what, QStringLiteral("Randul nu mai exista in baza de date (a fost sters sau modificat de altcineva)."));
    }

    if (inserting) {
        // Read the new row back for its id and the defaults the database filled in.
        sqlite3_stmt* st = cached(QStringLiteral("SELECT * FROM %1 WHERE rowid=?").arg(quoted(updateTable)));
        sqlite3_bind_int64(st, 1, rowid);
        if (sqlite3_step(st) == SQLITE_ROW) {
            const int n = sqlite3_column_count(st);
            for (std::size_t i = 0; i < cols.size(); ++i) {
                const bool isKey = static_cast<int>(i) == keyColumn;
                // A hidden key column takes the rowid itself rather than being looked up by name.
                if (cols[i].hidden && isKey) {
                    buf[i] = QVariant::fromValue<qint64>(rowid);
                    changed[i] = 1;
                    continue;
                }
                const QString& name = isKey ? keyColumnName : target[i];
                if (name.isEmpty())
                    continue;
                for (int c = 0; c < n; ++c) {
                    // Columns are matched by name without case; a column the table does not return
                    // keeps its posted value.
                    if (QString::fromUtf8(sqlite3_column_name(st, c)).compare(name, Qt::CaseInsensitive) == 0) {
                        FieldType t = FieldType::Unknown;
                        // The type comes from the field shown on this column; with several such
                        // fields the last one wins, and with none it stays Unknown.
                        for (std::size_t f = 0; f < fieldColumn.size(); ++f)
                            if (fieldColumn[f] == static_cast<int>(i))
                                t = fields[f]->dataType();
                        buf[i] = storedColumn(t, st, c);
                        changed[i] = 1;
                        break;
                    }
                }
            }
        }
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    }

    // The row in memory takes the posted values (the same Row object: bookmarks hold).
    std::vector<FieldType> types(cols.size(), FieldType::Unknown);
    for (std::size_t f = 0; f < fieldColumn.size(); ++f)
        if (fieldColumn[f] >= 0)
            types[static_cast<std::size_t>(fieldColumn[f])] = fields[f]->dataType();
    std::vector<std::uint32_t> off;
    rows::CellOffsets(row, static_cast<int>(cols.size()), off);
    rows::Builder b;
    // Changed columns are encoded from buf, and the others copy their bytes unchanged. With
    // offsets 0, 3 and 12, an unchanged second column copies bytes 3 to 12; a column past the end
    // of a short row comes out as null.
    for (std::size_t i = 0; i < cols.size(); ++i) {
        if (changed[i]) {
            EncodeValue(b, types[i], buf[i]);
        } else {
            const std::uint32_t from = std::min(off[i], row.size);
            const std::uint32_t to = i + 1 < cols.size() ? std::min(off[i + 1], row.size) : row.size;
            if (to > from)
                b.raw(row.bytes.get() + from, to - from);
            else
                b.null();
        }
    }
    // Drops the calc entry keyed by this row before the row's cells are replaced.
    calc.erase(&row);
    b.finishInto(row);
    if (offRow == &row)
        offRow = nullptr;
    ++version;
}

} // namespace db
