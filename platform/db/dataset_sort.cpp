// Client-side sort ("[f] ASC, [g] DESC") and the visible row list that sort and filter make.
#include "platform/db/dataset_impl.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace db {

std::vector<SortKey> ParseSort(const DataSet& ds, const QString& text)
{
    std::vector<SortKey> keys;
    const QString purpose = QStringLiteral("Sortarea (%1)").arg(ds.name());
    for (QString part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        part = part.trimmed();
        if (part.isEmpty())
            continue;
        QString name, rest;
        if (part.startsWith(QLatin1Char('['))) {
            const int close = part.indexOf(QLatin1Char(']'));
            if (close < 0)
                throw DbError(purpose, QStringLiteral("Lipseste ']' in '%1'.").arg(part));
            name = part.mid(1, close - 1);
            rest = part.mid(close + 1).trimmed();
        } else {
            const int space = part.indexOf(QLatin1Char(' '));
            name = space < 0 ? part : part.left(space);
            rest = space < 0 ? QString() : part.mid(space + 1).trimmed();
        }
        SortKey key;
        if (rest.compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0)
            key.descending = true;
        else if (!rest.isEmpty() && rest.compare(QLatin1String("ASC"), Qt::CaseInsensitive) != 0)
            throw DbError(purpose, QStringLiteral("'%1' nu este ASC sau DESC.").arg(rest));
        const Field* f = ds.findField(name);
        if (!f || f->kind() != FieldKind::Data || f->dataType() == FieldType::Blob)
            throw DbError(purpose, QStringLiteral("Nu se poate sorta dupa campul '%1'.").arg(name));
        key.field = f->index();
        keys.push_back(key);
    }
    return keys;
}

namespace {

// One row's value for a sort, in a form that compares without conversions.
struct SortValue {
    bool null = true;
    std::int64_t i = 0;
    double d = 0;
    QString s;
};

// Cells whose stored form does not sort as it is (numbers of several kinds, rare mixes).
void ReadConvertedValue(SortValue& key, FieldType type, const QVariant& v)
{
    switch (type) {
    case FieldType::Integer:
    case FieldType::Boolean:
        key.i = v.toLongLong();
        break;
    case FieldType::Currency:
        key.i = v.metaType() == QMetaType::fromType<suite::Currency>() ? v.value<suite::Currency>().count
                                                                     : std::llround(v.toDouble() * 10000);
        break;
    case FieldType::Float:
        key.d = v.toDouble();
        break;
    default:
        key.s = v.toString().toCaseFolded();
        break;
    }
}

// Dates keep the seconds they are stored as (or parse from their ISO text) instead of
// becoming local date-times; texts are folded once per row, not per comparison.
void ReadSortValue(SortValue& key, FieldType type, const rows::Cell& c)
{
    if (c.isNull())
        return;
    key.null = false;
    if (type == FieldType::DateTime) {
        if (c.tag == rows::Date) {
            key.i = c.integer();
            return;
        }
        if (c.tag == rows::Text && rows::ParseIsoDate(reinterpret_cast<const char*>(c.p), c.len, key.i))
            return;
    }
    const bool text = type == FieldType::String || type == FieldType::Memo || type == FieldType::DateTime;
    if (text && c.tag == rows::Text)
        key.s = QString::fromUtf8(reinterpret_cast<const char*>(c.p), static_cast<qsizetype>(c.len)).toCaseFolded();
    else
        ReadConvertedValue(key, type, TypedCell(type, c));
}

// NULL first; amounts, whole numbers, dates and yes/no by value, text by its folded form.
int CompareSortValues(const SortValue& a, const SortValue& b, FieldType t)
{
    if (a.null || b.null)
        return a.null == b.null ? 0 : (a.null ? -1 : 1);
    if (t == FieldType::Float)
        return a.d < b.d ? -1 : (a.d > b.d ? 1 : 0);
    if (!a.s.isEmpty() || !b.s.isEmpty() || t == FieldType::String || t == FieldType::Memo) {
        const int c = a.s.compare(b.s);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    return a.i < b.i ? -1 : (a.i > b.i ? 1 : 0);
}

// The rows in the order of the sort keys. Rows equal in every key follow the dataset's
// key (the record's id) in the direction of the last sort key, so that a descending
// order is the ascending one turned round and the order is the one SQL gives for the
// same sort (sqlOrderBy); without a key they keep the statement's order. Keys are read
// once per row straight from the stored cells, then the rows are sorted stably.
void SortRows(const DataSet::Impl& d, std::vector<rows::RowPtr>& out)
{
    std::vector<FieldType> types;
    std::vector<int> columns;
    std::vector<char> descending;
    for (const SortKey& sk : d.sortKeys) {
        types.push_back(d.fields[static_cast<std::size_t>(sk.field)]->dataType());
        columns.push_back(d.fieldColumn[static_cast<std::size_t>(sk.field)]);
        descending.push_back(sk.descending ? 1 : 0);
    }
    if (d.keyColumn >= 0) {
        types.push_back(d.cols[static_cast<std::size_t>(d.keyColumn)].type);
        columns.push_back(d.keyColumn);
        descending.push_back(descending.back());
    }
    const std::size_t n = out.size(), k = types.size();
    std::vector<SortValue> keys(n * k);
    for (std::size_t r = 0; r < n; ++r) {
        for (std::size_t j = 0; j < k; ++j) {
            if (columns[j] >= 0)
                ReadSortValue(keys[r * k + j], types[j], rows::CellOf(*out[r], columns[j]));
        }
    }
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        for (std::size_t j = 0; j < k; ++j) {
            int c = CompareSortValues(keys[a * k + j], keys[b * k + j], types[j]);
            if (descending[j])
                c = -c;
            if (c != 0)
                return c < 0;
        }
        return false;
    });
    std::vector<rows::RowPtr> sorted;
    sorted.reserve(n);
    for (std::size_t i : order)
        sorted.push_back(std::move(out[i]));
    out.swap(sorted);
}

// How a column is ordered in SQL exactly as CompareSortValues orders its values: text
// with the collation that compares like the case-folded texts, yes/no as 0 and 1, dates
// by their stored text (the form every write stores, "YYYY-MM-DD HH:MM:SS", sorts in
// time order), numbers and amounts by value; NULL first. Empty for other types.
QString SqlOrderTerm(const ColumnInfo& c, FieldType type)
{
    const QString name = QLatin1Char('"') + QString(c.rawName).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
                         QLatin1Char('"');
    switch (type) {
    case FieldType::String:
    case FieldType::Memo:
        return name + QLatin1String(" COLLATE ROCASE");
    case FieldType::Boolean:
        return QLatin1Char('(') + name + QLatin1String(" <> 0)");
    case FieldType::DateTime:
    case FieldType::Integer:
    case FieldType::Currency:
    case FieldType::Float:
        return name;
    default:
        return {};
    }
}

// A column the outer statement can name without doubt.
bool UniquelyNamed(const std::vector<ColumnInfo>& cols, int column)
{
    const QString& name = cols[static_cast<std::size_t>(column)].rawName;
    return std::count_if(cols.begin(), cols.end(), [&](const ColumnInfo& c) {
               return c.rawName.compare(name, Qt::CaseInsensitive) == 0;
           }) == 1;
}

} // namespace

// The ORDER BY that reads the rows in the sort's order (ties by the key, as SortRows
// puts them), for a list too long to read whole before it shows. Empty when SQL cannot
// give exactly the order of the sort in memory: no integer key, a column typed from its
// values rather than declared (an expression, a text column of dates), a name the
// statement uses twice.
QString DataSet::Impl::sqlOrderBy() const
{
    if (sortKeys.empty() || keyColumn < 0 || cols[static_cast<std::size_t>(keyColumn)].type != FieldType::Integer
        || !UniquelyNamed(cols, keyColumn))
        return {};
    QStringList terms;
    for (const SortKey& k : sortKeys) {
        const int column = fieldColumn[static_cast<std::size_t>(k.field)];
        if (column < 0)
            return {};
        const ColumnInfo& c = cols[static_cast<std::size_t>(column)];
        const FieldType type = fields[static_cast<std::size_t>(k.field)]->dataType();
        const QString term = SqlOrderTerm(c, type);
        if (term.isEmpty() || c.declared != type || !UniquelyNamed(cols, column))
            return {};
        terms << term + (k.descending ? QLatin1String(" DESC") : QLatin1String(" ASC"));
    }
    terms << SqlOrderTerm(cols[static_cast<std::size_t>(keyColumn)], FieldType::Integer) +
                 (sortKeys.back().descending ? QLatin1String(" DESC") : QLatin1String(" ASC"));
    return terms.join(QLatin1String(", "));
}

// Whether a new sort is had by reading the statement again rather than by sorting the
// rows in memory: a list not read whole takes the order from SQL (reading the rest
// first would make a click on a title wait for the whole list), and rows read in an
// earlier sort's order must be read again to get the statement's own order back.
bool DataSet::Impl::sortNeedsRereading() const
{
    if (sortKeys.empty())
        return sqlSorted;
    return pending && !sqlOrderBy().isEmpty();
}

void DataSet::Impl::rebuildView()
{
    readAll(); // a sort or filter is over every row
    if (!viewOn)
        base = rows;
    std::vector<rows::RowPtr> out;
    const bool filtering = filterOn && filterTree;
    if (filtering) {
        out.reserve(base.size());
        for (const rows::RowPtr& r : base) {
            const rows::Row& row = *r;
            if (EvalFilter(*filterTree, [&](int f) { return storedValue(f, row); }, self))
                out.push_back(r);
        }
    } else {
        out = base;
    }
    if (!sortKeys.empty())
        SortRows(*this, out);
    rows.swap(out);
    viewOn = filtering || !sortKeys.empty();
    if (!viewOn)
        base.clear();
    offRow = nullptr;
    ++version;
}

// After the visible rows changed: the same row stays current when it is still visible.
void DataSet::Impl::applyView(const rows::RowPtr& keep)
{
    auto it = keep ? std::find(rows.begin(), rows.end(), keep) : rows.end();
    const bool same = it != rows.end();
    cur = same ? static_cast<int>(it - rows.begin()) : (rows.empty() ? -1 : 0);
    bof = !same;
    eof = rows.empty();
    notify(DataEvent::DataChanged);
    afterMove(same ? Scroll::None : Scroll::OntoRow);
}

void DataSet::setSort(const QString& sort)
{
    Impl& d = *d_;
    std::vector<SortKey> keys;
    if (active())
        keys = ParseSort(*this, sort); // before open, the columns are not known yet
    if (active() && !d.checkBrowseMode())
        return;
    const QString oldText = d.sortText;
    const std::vector<SortKey> oldKeys = d.sortKeys;
    d.sortText = sort.trimmed();
    d.sortKeys = keys;
    if (!active())
        return;
    if (d.sortNeedsRereading()) {
        // Read anew in the new order, from its first row: the row that was current may
        // be anywhere in it, and finding it could mean reading the whole list.
        try {
            d.load(-1, {});
        } catch (...) {
            d.sortText = oldText;
            d.sortKeys = oldKeys;
            throw;
        }
        d.notify(DataEvent::DataChanged);
        d.afterMove(Impl::Scroll::OntoRow);
        return;
    }
    const rows::RowPtr keep = d.cur >= 0 ? d.rows[static_cast<std::size_t>(d.cur)] : nullptr;
    d.rebuildView();
    d.applyView(keep);
}

const QString& DataSet::sort() const
{
    return d_->sortText;
}

} // namespace db
