// Client-side sort ("[f] ASC, [g] DESC") and the visible row list that sort and filter make.
#include "platform/db/dataset_impl.h"

#include <algorithm>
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

void DataSet::Impl::rebuildView()
{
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
    if (!sortKeys.empty()) {
        // Keys are read once per row, then the row order is sorted stably.
        const std::size_t n = out.size();
        std::vector<std::vector<QVariant>> keys(n);
        for (std::size_t i = 0; i < n; ++i)
            for (const SortKey& k : sortKeys)
                keys[i].push_back(storedValue(k.field, *out[i]));
        std::vector<std::size_t> order(n);
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            for (std::size_t k = 0; k < sortKeys.size(); ++k) {
                const FieldType t = fields[static_cast<std::size_t>(sortKeys[k].field)]->dataType();
                int c = CompareValues(keys[a][k], keys[b][k], t, true);
                if (sortKeys[k].descending)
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
    afterMove(!same);
}

void DataSet::setSort(const QString& sort)
{
    Impl& d = *d_;
    std::vector<SortKey> keys;
    if (active())
        keys = ParseSort(*this, sort); // before open, the columns are not known yet
    if (active() && !d.checkBrowseMode())
        return;
    d.sortText = sort.trimmed();
    d.sortKeys = keys;
    if (active()) {
        const rows::RowPtr keep = d.cur >= 0 ? d.rows[static_cast<std::size_t>(d.cur)] : nullptr;
        d.rebuildView();
        d.applyView(keep);
    }
}

const QString& DataSet::sort() const
{
    return d_->sortText;
}

} // namespace db
