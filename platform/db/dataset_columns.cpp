// Columns of a dataset: field names and types from the statement, and the table that
// posts write back to.
#include "platform/db/dataset_impl.h"

#include <QRegularExpression>
#include <QSet>
#include <sqlite3.h>

namespace db {

namespace {

// Field type from a declared column type. Date columns are declared "DATETIME TEXT" (text
// affinity, stored "YYYY-MM-DD HH:MM:SS"), so DATE is tested before TEXT: the schema, not a
// look at the data, tells a date from a memo. A Yes/No column is INTEGER NOT NULL DEFAULT 0.
FieldType typeOfDeclared(const QString& declared)
{
    // The declaration is upper-cased so the substring tests below ignore case. An expression
    // column has no declared type, so an empty string gives Unknown, and the type is settled later
    // from defaults or from the rows read.
    const QString t = declared.toUpper();
    if (t.isEmpty())
        return FieldType::Unknown;
    // The tests are substring matches taken in order, and the first hit wins, so the order decides
    // overlaps. "DATETIME TEXT" stops at DATE before TEXT is tried, "BIGINT" reaches INT, and a
    // CURRENCY column never falls through to a numeric test.
    if (t.contains(QLatin1String("BOOL")) || t.contains(QLatin1String("BIT")) || t.contains(QLatin1String("YESNO"))
        || t.contains(QLatin1String("LOGICAL")))
        return FieldType::Boolean;
    if (t.contains(QLatin1String("CURRENCY")) || t.contains(QLatin1String("MONEY")))
        return FieldType::Currency;
    if (t.contains(QLatin1String("DATE")) || t.contains(QLatin1String("TIME")))
        return FieldType::DateTime;
    if (t.contains(QLatin1String("INT")))
        return FieldType::Integer;
    // CHAR is tried before TEXT, so "VARCHAR(40)" or "NCHAR" become String, while TEXT, CLOB and
    // MEMO become Memo.
    if (t.contains(QLatin1String("CHAR")))
        return FieldType::String;
    if (t.contains(QLatin1String("TEXT")) || t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("MEMO")))
        return FieldType::Memo;
    if (t.contains(QLatin1String("BLOB")))
        return FieldType::Blob;
    // NUMERIC and DECIMAL land here as Float because they contain none of the earlier keywords.
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB"))
        || t.contains(QLatin1String("NUM")) || t.contains(QLatin1String("DEC")))
        return FieldType::Float;
    // Any other non-empty declaration, for example "UUID", is read as String.
    return FieldType::String;
}

// Narrow whole-number columns: TINYINT holds what Access's Byte holds.
std::optional<Field::Range> rangeOfDeclared(const QString& declared)
{
    // Only an exact name after trimming matches: "tinyint" gives 0..255, while "TINYINT UNSIGNED"
    // or "INT" give no range. requireInRange in the field code checks typed values against this
    // range.
    const QString t = declared.trimmed().toUpper();
    if (t == QLatin1String("TINYINT"))
        return Field::Range{0, 255};
    if (t == QLatin1String("SMALLINT"))
        return Field::Range{-32768, 32767};
    return std::nullopt;
}

// A name qualifies when it starts with a letter or underscore and holds only letters, digits,
// underscores and spaces. So "Total Net" keeps its name, while "SUM(Amount)" or "a+b" do not.
bool isPlainName(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_ ]*$"));
    return re.match(s).hasMatch();
}

// Column and table names are compared without regard to case throughout, matching how SQLite
// treats identifiers.
bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Keeps the text after the last dot: "Orders.Total" gives "Total", and a name without a dot comes
// back whole.
QString stripTable(const QString& name)
{
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 ? name.mid(dot + 1) : name;
}

} // namespace

// The kept description of a table's column; the table is read again when the column is not
// in it (another workstation added it since).
const TableColumn* DataSet::Impl::tableColumn(const QString& table, const QString& column) const
{
    // The first pass uses the description already held, and the table is read again only when the
    // column is not found. Matching ignores case. Null means the column is absent even after the
    // reread.
    for (bool reread : {false, true}) {
        for (const TableColumn& tc : TableInfo(handle(), table, reread))
            if (sameName(tc.name, column))
                return &tc;
    }
    return nullptr;
}

// Builds one ColumnInfo per result column from the statement's metadata into a local vector and
// swaps it into cols only at the end, so a throw partway leaves the previous description in place.
// The types chosen here may still change in typeFromValues once rows are read.
void DataSet::Impl::describe(sqlite3_stmt* st)
{
    const int n = sqlite3_column_count(st);
    std::vector<ColumnInfo> out(static_cast<std::size_t>(n));
    QSet<QString> used;
    // The SQLite metadata calls may return null, for example for the table and origin of a
    // computed column. These become empty strings, which the rest of the code reads as "not from a
    // table".
    auto str = [](const char* p) { return p ? QString::fromUtf8(p) : QString(); };
    for (int i = 0; i < n; ++i) {
        ColumnInfo& c = out[static_cast<std::size_t>(i)];
        c.rawName = str(sqlite3_column_name(st, i));
        c.table = str(sqlite3_column_table_name(st, i));
        c.origin = str(sqlite3_column_origin_name(st, i));
        c.declType = str(sqlite3_column_decltype(st, i));
        c.type = typeOfDeclared(c.declType);
        // declared keeps the schema's type apart from type, which data sniffing and defaults may
        // later replace.
        c.declared = c.type;
        c.range = rangeOfDeclared(c.declType);
        // An integer column from a table is shown as Yes/No when the table says it is NOT NULL,
        // its default is exactly "0" and it is not part of the primary key. "Paid INTEGER NOT NULL
        // DEFAULT 0" is one example.
        if (c.type == FieldType::Integer && !c.table.isEmpty()) {
            const TableColumn* tc = tableColumn(c.table, c.origin);
            if (tc && tc->notNull && tc->defaultValue.trimmed() == QLatin1String("0") && tc->pk == 0)
                c.type = c.declared = FieldType::Boolean;
        }
        // These flags follow the type after the Yes/No promotion. sniffDates lets typeFromValues
        // turn a Memo or Unknown column into a date when every value read is a date.
        c.moneyStore = c.type == FieldType::Currency;
        c.dateStore = c.type == FieldType::DateTime;
        c.sniffDates = c.type == FieldType::Memo || c.type == FieldType::Unknown;

        // Names: unnamed expressions get Jet's stable names, duplicates "Table.Field".
        QString name = c.rawName;
        // The number comes from the column's position, so the third column (i = 2) is named
        // "Expr1002" on every open as long as the column order holds.
        if (c.table.isEmpty() && !isPlainName(name))
            name = QStringLiteral("Expr%1").arg(1000 + i);
        // Duplicate names are found in lower case. A second "Id" read from Customers becomes
        // "Customers.Id", and if that is also taken, "_1", "_2" and so on are appended until the
        // name is free. An expression without a table is qualified with "Expr".
        if (used.contains(name.toLower())) {
            const QString qualified = (c.table.isEmpty() ? QStringLiteral("Expr") : c.table) + QLatin1Char('.') + stripTable(name);
            name = qualified;
            for (int k = 1; used.contains(name.toLower()); ++k)
                name = qualified + QLatin1Char('_') + QString::number(k);
        }
        // The name is stored lower-cased, so later columns clash with it regardless of case.
        used.insert(name.toLower());
        c.name = name;
        // An expression's type as the data module declares it (fieldDefaults): the first
        // rows need not settle it, so a list read in parts is not read whole for it.
        if (c.type == FieldType::Unknown)
            if (auto def = defaults.find(name.toLower()); def != defaults.end() && def->second->dataType() != FieldType::Unknown) {
                // The lookup uses the final name, after any renaming. Turning off sniffDates keeps
                // the rows from overriding the declared type.
                c.type = def->second->dataType();
                c.dateStore = c.type == FieldType::DateTime;
                c.sniffDates = false;
            }
    }
    cols.swap(out);
}

// The three vectors are indexed by result column and must be at least as long as cols. Only
// Unknown columns take a type from firstTag, a SQLite storage class. A text, null or other tag
// gives DateTime when every value seen was a date and String otherwise, so an expression with no
// value seen becomes String.
void DataSet::Impl::typeFromValues(const std::vector<char>& sawDate, const std::vector<char>& sawOther,
                                   const std::vector<int>& firstTag)
{
    for (std::size_t i = 0; i < cols.size(); ++i) {
        ColumnInfo& c = cols[i];
        const bool allDates = sawDate[i] && !sawOther[i];
        if (c.type == FieldType::Unknown) {
            switch (firstTag[i]) {
            case SQLITE_INTEGER:
                c.type = FieldType::Integer;
                break;
            case SQLITE_FLOAT:
                c.type = FieldType::Float;
                break;
            case SQLITE_BLOB:
                c.type = FieldType::Blob;
                break;
            default:
                c.type = allDates ? FieldType::DateTime : FieldType::String;
                break;
            }
        } else if (c.sniffDates && allDates) {
            c.type = FieldType::DateTime;
        }
    }
}

// Rebuilds the field list for the current cols. Data fields come first in column order, then
// calculated and lookup fields in their previous order. A data field whose lower-cased name
// appears again is the same object as before, so pointers callers hold to it stay valid across a
// reopen.
void DataSet::Impl::buildFields()
{
    std::map<QString, std::unique_ptr<Field>> old;
    std::vector<std::unique_ptr<Field>> extras;
    // Each pointer is moved out, leaving fields full of nulls until the clear below.
    for (auto& f : fields) {
        if (f->kind() == FieldKind::Data)
            old[f->fieldName().toLower()] = std::move(f);
        else
            extras.push_back(std::move(f));
    }
    fields.clear();
    fieldColumn.clear();
    calcSlot.clear();
    for (std::size_t i = 0; i < cols.size(); ++i) {
        const ColumnInfo& c = cols[i];
        // Hidden columns, which detectUpdateTarget takes as the rowid key, get no Field.
        if (c.hidden)
            continue;
        const QString key = c.name.toLower();
        std::unique_ptr<Field> f;
        auto it = old.find(key);
        auto def = defaults.find(key);
        // A reused field takes the new column's type but keeps the formats, labels and handlers
        // set on it at run time.
        if (it != old.end()) {
            f = std::move(it->second);
            old.erase(it);
            f->type_ = c.type;
        } else {
            f = std::make_unique<Field>(self, c.name, c.type, FieldKind::Data);
        }
        // The range is always replaced, so a field whose column is no longer TINYINT or SMALLINT
        // loses its limit.
        f->range = c.range;
        // Defaults given by the data module win on every open; what they leave unset keeps
        // the value a handler gave the field at run time.
        if (def != defaults.end()) {
            const Field& d = *def->second;
            if (!d.displayFormat.isEmpty())
                f->displayFormat = d.displayFormat;
            if (!d.editFormat.isEmpty())
                f->editFormat = d.editFormat;
            if (!d.displayLabel.isEmpty())
                f->displayLabel = d.displayLabel;
            if (d.displayWidth)
                f->displayWidth = d.displayWidth;
            // These three settings only ever tighten: defaults can hide, lock or require a field,
            // but never undo such a setting made at run time.
            if (!d.visible)
                f->visible = false;
            if (d.readOnly)
                f->readOnly = true;
            if (d.required)
                f->required = true;
            if (d.onValidate)
                f->onValidate = d.onValidate;
            if (d.onChange)
                f->onChange = d.onChange;
            // A typed default overrides the column's type, even for a reused field.
            if (d.dataType() != FieldType::Unknown)
                f->type_ = d.dataType();
        }
        fields.push_back(std::move(f));
        // fieldColumn and calcSlot stay parallel to fields. For a data field they hold its column
        // and -1.
        fieldColumn.push_back(static_cast<int>(i));
        calcSlot.push_back(-1);
    }
    // A field the new statement no longer reads stays alive for whoever still holds it,
    // but reading it raises; the oldest go once many statements have come and gone.
    for (auto& [k, f] : old) {
        // An index of -1 is what fieldValue and assign check to refuse a field that has left the
        // list.
        f->index_ = -1;
        retired.push_back(std::move(f));
    }
    // Only the newest 1024 retired fields are kept; with 1030, the first six pushed are destroyed.
    if (retired.size() > 1024)
        retired.erase(retired.begin(), retired.begin() + static_cast<std::ptrdiff_t>(retired.size() - 1024));
    // Calculated fields are renumbered into dense slots 0, 1, 2 and so on in list order, and
    // lookup fields get -1. runCalc sizes its vector from the largest slot.
    int slot = 0;
    for (auto& f : extras) {
        fields.push_back(std::move(f));
        fieldColumn.push_back(-1);
        calcSlot.push_back(fields.back()->kind() == FieldKind::Calculated ? slot++ : -1);
    }
    byName.clear();
    // Every index is renumbered and byName rebuilt. insert replaces an existing entry, so when a
    // data field and an extra share a name, the extra one is the one found by name.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        fields[i]->index_ = static_cast<int>(i);
        byName.insert(fields[i]->fieldName().toLower(), static_cast<int>(i));
    }
    // The reentrancy flags used by assign are reset to one entry per field.
    fieldBusy.assign(fields.size(), 0);
    fieldNested.assign(fields.size(), 0);
}

// Lookup order is the name as given, then lower-cased, then as "prefix.column".
int DataSet::Impl::findFieldIndex(const QString& name) const
{
    // The names are kept in lower case; a name asked in lower case (as reports and rules
    // mostly ask, for every row) is found without a lowered copy.
    auto it = byName.constFind(name);
    if (it == byName.constEnd())
        it = byName.constFind(name.toLower());
    if (it != byName.constEnd())
        return it.value();
    // A name without a dot, or with the dot first, is not found. Otherwise "o.Total" splits into
    // prefix "o" and column "Total". aliases maps a lower-cased alias to its table, and the prefix
    // itself is used when it is not an alias.
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0)
        return -1;
    const QString prefix = name.left(dot);
    const QString column = name.mid(dot + 1);
    const QString table = aliases.value(prefix.toLower(), prefix);
    // Only data fields are searched, in field order. The first one wins whose table matches the
    // resolved table or the prefix, and whose origin or unqualified name matches the column.
    for (std::size_t f = 0; f < fields.size(); ++f) {
        const int col = fieldColumn[f];
        if (col < 0)
            continue;
        const ColumnInfo& c = cols[static_cast<std::size_t>(col)];
        if ((sameName(c.table, table) || sameName(c.table, prefix))
            && (sameName(c.origin, column) || sameName(stripTable(c.name), column)))
            return static_cast<int>(f);
    }
    return -1;
}

// Decides which table edits are written to and which result column is the key. Through target, it
// also decides the table column each result column writes; an empty entry means that column is not
// written. On any refusal readOnlyReason is set and updateTable stays empty.
void DataSet::Impl::detectUpdateTarget()
{
    // Everything is reset first, so nothing from the previous statement carries over.
    target.assign(cols.size(), QString());
    updateTable.clear();
    keyColumn = -1;
    keyColumnName.clear();
    readOnlyReason.clear();
    // Resolves a field name to its result column, giving -1 when the field is missing or is a
    // calculated or lookup field.
    auto colOfField = [&](const QString& name) {
        const int f = findFieldIndex(name);
        return f >= 0 ? fieldColumn[static_cast<std::size_t>(f)] : -1;
    };
    // Gives the table's own column name when the result column is read from that table. Otherwise
    // it gives the field's name after its last dot, so "Customers.Id" from another table gives
    // "Id".
    auto columnIn = [&](int col, const QString& table) {
        const ColumnInfo& c = cols[static_cast<std::size_t>(col)];
        return sameName(c.table, table) && !c.origin.isEmpty() ? c.origin : stripTable(c.name);
    };

    // A declared update table skips inference, and the key must be a field of the result. Without
    // a declared list, every column read from that table with a known origin is writable.
    if (!declUpdateTable.isEmpty()) {
        const int key = colOfField(declKeyField);
        if (key < 0) {
            readOnlyReason = QStringLiteral("Campul cheie '%1' nu este printre coloane.").arg(declKeyField);
            return;
        }
        if (declWritable.isEmpty()) {
            for (std::size_t i = 0; i < cols.size(); ++i)
                if (sameName(cols[i].table, declUpdateTable) && !cols[i].origin.isEmpty())
                    target[i] = cols[i].origin;
        } else {
            for (const QString& w : declWritable) {
                const int col = colOfField(w);
                // One unknown writable name makes the whole result read-only, clearing the targets
                // already filled.
                if (col < 0) {
                    readOnlyReason = QStringLiteral("Coloana '%1' nu este printre coloane.").arg(w);
                    target.assign(cols.size(), QString());
                    return;
                }
                target[static_cast<std::size_t>(col)] = columnIn(col, declUpdateTable);
            }
        }
        // The key column is not added to target here; it only identifies rows.
        keyColumn = key;
        keyColumnName = columnIn(key, declUpdateTable);
        updateTable = declUpdateTable;
        return;
    }

    QString table;
    // A dataset opened on a table writes back to that table.
    if (isTable) {
        table = tableName;
    } else if (IsCompoundSelect(sql)) {
        readOnlyReason = QStringLiteral("Interogarea uneste randuri din mai multe instructiuni si nu are o tabela de "
                                        "actualizare declarata.");
        return;
    } else {
        // Exactly one distinct table, by lower-cased name, is accepted. A join of two tables
        // counts 2 and is read-only; expression columns do not count.
        QSet<QString> tables;
        for (const ColumnInfo& c : cols)
            if (!c.table.isEmpty())
                tables.insert(c.table.toLower());
        if (tables.size() != 1) {
            readOnlyReason = tables.isEmpty()
                                 ? QStringLiteral("Interogarea nu citeste coloane dintr-o tabela.")
                                 : QStringLiteral("Interogarea citeste din mai multe tabele si nu are o tabela de "
                                                  "actualizare declarata.");
            return;
        }
        // The table's spelling is taken from the first column read from it.
        for (const ColumnInfo& c : cols)
            if (!c.table.isEmpty()) {
                table = c.table;
                break;
            }
    }
    for (std::size_t i = 0; i < cols.size(); ++i) {
        // A hidden column is taken as the rowid key. Any column of the table with a known origin
        // becomes writable.
        if (cols[i].hidden) {
            keyColumn = static_cast<int>(i);
            keyColumnName = QStringLiteral("rowid");
        } else if (sameName(cols[i].table, table) && !cols[i].origin.isEmpty()) {
            target[i] = cols[i].origin;
        }
    }
    // Without a hidden rowid, the table needs exactly one primary-key column. No key, or a
    // composite key of two columns, leaves the result read-only.
    if (keyColumn < 0) {
        QString pk;
        int pkCount = 0;
        for (const TableColumn& tc : TableInfo(handle(), table))
            if (tc.pk > 0) {
                pk = tc.name;
                ++pkCount;
            }
        if (pkCount != 1) {
            readOnlyReason = QStringLiteral("Tabela %1 nu are o cheie simpla.").arg(table);
            target.assign(cols.size(), QString());
            return;
        }
        // The first result column read from the table whose origin is the key column becomes the
        // key.
        for (std::size_t i = 0; i < cols.size(); ++i)
            if (sameName(cols[i].table, table) && sameName(cols[i].origin, pk)) {
                keyColumn = static_cast<int>(i);
                break;
            }
        if (keyColumn < 0) {
            readOnlyReason = QStringLiteral("Cheia %1 a tabelei %2 nu este printre coloane.").arg(pk, table);
            target.assign(cols.size(), QString());
            return;
        }
        keyColumnName = pk;
    }
    // updateTable is set only here or in the declared path, after every check has passed.
    updateTable = table;
}

} // namespace db
