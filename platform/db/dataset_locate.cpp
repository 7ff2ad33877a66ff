// Finding rows: Locate (moves the cursor), Lookup (does not), and bookmarks.
#include "platform/db/dataset_impl.h"

#include <QRegularExpression>
#include <algorithm>

namespace db {

namespace {

// Counts an invalid QVariant and a null one alike, so a search value or stored cell of either kind
// means "no value".
bool nullValue(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

// Field lists may use ";" or "," as separators; blanks around names are trimmed and empty entries
// dropped, so "nf; ;data" gives two names.
QStringList splitFields(const QString& fields)
{
    QStringList out;
    for (const QString& f : fields.split(QRegularExpression(QStringLiteral("[;,]")), Qt::SkipEmptyParts))
        if (!f.trimmed().isEmpty())
            out << f.trimmed();
    return out;
}

// One search term. `text` keeps the raw string for String and Memo fields, which compare as text
// and may match a prefix; other types compare through `value` converted to the field's type.
struct Criterion {
    Field* field = nullptr;
    QVariant value;
    QString text;
    bool textual = false;
};

// The search values in each field's type; false when one cannot be (nothing can match).
bool prepare(DataSet& ds, const QString& fields, const QVariantList& values, std::vector<Criterion>& out)
{
    // An unknown field name raises DbError from fieldByName before any row is read.
    const QStringList names = splitFields(fields);
    if (names.size() != values.size())
        throw DbError(QStringLiteral("Cautarea (%1)").arg(ds.name()),
                      QStringLiteral("Numarul de valori nu se potriveste cu numarul de campuri (%1).").arg(fields));
    for (int i = 0; i < names.size(); ++i) {
        Criterion c;
        c.field = &ds.fieldByName(names[i]);
        const FieldType t = c.field->dataType();
        c.textual = t == FieldType::String || t == FieldType::Memo;
        if (nullValue(values[i])) {
            c.value = QVariant();
        } else if (c.textual) {
            c.text = values[i].toString();
            c.value = c.text;
        } else {
            // A value the field's type cannot take matches no row, so the search ends quietly:
            // locate returns false and lookup returns null, instead of raising.
            try {
                c.value = ConvertForField(*c.field, values[i]);
            } catch (const DbError&) {
                return false;
            }
        }
        out.push_back(c);
    }
    return true;
}

// A null search value matches only null cells, and a non-null one never matches a null cell.
// LocatePartialKey only affects textual fields; other types need exact equality through
// CompareValues.
bool matches(const Criterion& c, const QVariant& v, int options)
{
    if (nullValue(c.value))
        return nullValue(v);
    if (nullValue(v))
        return false;
    const Qt::CaseSensitivity cs = (options & LocateCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    if (c.textual) {
        const QString s = v.toString();
        if (options & LocatePartialKey)
            return s.startsWith(c.text, cs);
        return s.compare(c.text, cs) == 0;
    }
    return CompareValues(v, c.value, c.field->dataType(), cs == Qt::CaseInsensitive) == 0;
}

// Builds the index key of one value so that equal numbers of different integer, bool or double
// types give the same text. For example, Int 5, LongLong 5 and Double 5.0 all become "5". Null
// gets its own marker, apart from the empty string.
QString keyText(const QVariant& v)
{
    if (nullValue(v))
        return QStringLiteral("\x01");
    if (v.metaType() == QMetaType::fromType<suite::Currency>())
        return QString::number(static_cast<double>(v.value<suite::Currency>().value()), 'g', 17);
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Bool:
        return QString::number(static_cast<double>(v.toLongLong()), 'g', 17);
    case QMetaType::Double:
        return QString::number(v.toDouble(), 'g', 17);
    case QMetaType::QDateTime:
        return v.toDateTime().toString(Qt::ISODate);
    default:
        return v.toString();
    }
}

} // namespace

bool DataSet::locate(const QString& fields, const QVariantList& values, int options)
{
    Impl& d = *d_;
    d.requireActive(QStringLiteral("Cautarea"));
    // When the pending edit or insert cannot be left for browse, the search does not run.
    if (!d.checkBrowseMode())
        return false;
    std::vector<Criterion> crit;
    if (!prepare(*this, fields, values, crit))
        return false;
    // The rows read so far first; the rest only when they hold no match.
    for (int r = 0;; ++r) {
        if (r >= static_cast<int>(d.rows.size())) {
            d.readMore(Impl::MoreRows, true);
            if (r >= static_cast<int>(d.rows.size()))
                break;
        }
        bool ok = true;
        for (const Criterion& c : crit) {
            QVariant v;
            // Data fields are read straight from the stored row. Calculated and lookup fields need
            // ReadRowScope so that value() sees row r while the cursor stays put.
            if (c.field->kind() == FieldKind::Data) {
                v = d.storedValue(c.field->index(), *d.rows[static_cast<std::size_t>(r)]);
            } else {
                ReadRowScope scope(d, r);
                v = c.field->value();
            }
            if (!matches(c, v, options)) {
                ok = false;
                break;
            }
        }
        if (ok) {
            // Moving fires the scroll events even when r is already the current row.
            d.moveCursor(r);
            return true;
        }
    }
    return false;
}

QVariant DataSet::lookup(const QString& keyFields, const QVariantList& values, const QString& resultField)
{
    Impl& d = *d_;
    // Unlike locate, lookup on a closed dataset returns null without raising.
    if (!active())
        return {};
    std::vector<Criterion> crit;
    if (!prepare(*this, keyFields, values, crit))
        return {};
    Field& result = fieldByName(resultField);
    // The result field is resolved before every remaining row is read, so a bad name raises
    // without starting that read.
    d.readAll();
    const bool indexable = std::all_of(crit.begin(), crit.end(), [](const Criterion& c) { return c.field->kind() == FieldKind::Data; });
    int found = -1;
    if (indexable) {
        // An index of the rows by key, rebuilt after any change of the rows.
        Impl::LookupIndex& index = d.lookupIndex[keyFields.toLower()];
        if (index.version != d.version) {
            index.map.clear();
            for (const rows::RowPtr& r : d.rows) {
                QString k;
                for (const Criterion& c : crit)
                    k += keyText(d.storedValue(c.field->index(), *r)) + QChar(0x1f);
                if (!index.map.contains(k))
                    index.map.insert(k, r.get());
            }
            index.version = d.version;
        }
        QString k;
        for (const Criterion& c : crit)
            k += keyText(c.value) + QChar(0x1f);
        // The index holds row pointers. The row's position is found by a scan, because
        // ReadRowScope needs an index into `rows`.
        const rows::Row* row = index.map.value(k, nullptr);
        if (row) {
            for (int i = 0; i < static_cast<int>(d.rows.size()); ++i)
                if (d.rows[static_cast<std::size_t>(i)].get() == row) {
                    found = i;
                    break;
                }
        }
    } else {
        // A calculated or lookup key field cannot be indexed: each row is checked in turn, exact
        // and case-sensitive, until the first match.
        for (int r = 0; r < static_cast<int>(d.rows.size()) && found < 0; ++r) {
            ReadRowScope scope(d, r);
            if (std::all_of(crit.begin(), crit.end(), [](const Criterion& c) { return matches(c, c.field->value(), 0); }))
                found = r;
        }
    }
    if (found < 0)
        return {};
    // The result is read at the found row without moving the cursor or firing scroll events.
    ReadRowScope scope(d, found);
    return result.value();
}

// A bookmark holds a shared pointer to the current row. It is empty when no row is current.
Bookmark DataSet::bookmark() const
{
    if (d_->cur < 0 || d_->cur >= static_cast<int>(d_->rows.size()))
        return {};
    return Bookmark{std::static_pointer_cast<void>(d_->rows[static_cast<std::size_t>(d_->cur)])};
}

// Valid only while the row is still in `rows`, so a row the current filter hides counts as
// invalid.
bool DataSet::bookmarkValid(const Bookmark& b) const
{
    if (!b.isValid())
        return false;
    return std::any_of(d_->rows.begin(), d_->rows.end(), [&](const rows::RowPtr& r) { return r.get() == b.row.get(); });
}

void DataSet::gotoBookmark(const Bookmark& b)
{
    Impl& d = *d_;
    // Finding the row is a linear scan. A row that is gone raises DbError instead of leaving the
    // cursor where it was.
    d.requireActive(QStringLiteral("Semnul de carte"));
    for (std::size_t i = 0; i < d.rows.size(); ++i) {
        if (b.isValid() && d.rows[i].get() == b.row.get()) {
            d.moveCursor(static_cast<int>(i));
            return;
        }
    }
    d.fail(QStringLiteral("Semnul de carte"), QStringLiteral("Randul nu mai exista in setul de date."));
}

// ---------------------------------------------------------------------------------------

void DataSetRegistry::add(DataSet& ds, const QString& module)
{
    // Entries are named "module.name", or just the dataset's name when no module is given.
    entries_.append({module.isEmpty() ? ds.name() : module + QLatin1Char('.') + ds.name(), &ds});
}

void DataSetRegistry::declare(DataSet& ds, const char* name, Connection& connection,
                              const suite::FormatSettings* formats)
{
    ds.setName(QString::fromUtf8(name));
    ds.setConnection(&connection);
    if (formats)
        ds.setFormatSettings(*formats);
    add(ds);
}

void DataSetRegistry::closeAll() const
{
    for (const auto& e : entries_)
        e.second->close();
}

// An exact full name, ignoring case, is tried first. An unqualified name then matches the part
// after the last dot, so "inv" finds "Vanzari.inv". On several matches, the entry registered first
// wins.
DataSet* DataSetRegistry::find(const QString& name) const
{
    for (const auto& e : entries_)
        if (e.first.compare(name, Qt::CaseInsensitive) == 0)
            return e.second;
    if (!name.contains(QLatin1Char('.'))) {
        for (const auto& e : entries_) {
            const QString shortName = e.first.mid(e.first.lastIndexOf(QLatin1Char('.')) + 1);
            if (shortName.compare(name, Qt::CaseInsensitive) == 0)
                return e.second;
        }
    }
    return nullptr;
}

QList<DataSet*> DataSetRegistry::all() const
{
    QList<DataSet*> out;
    for (const auto& e : entries_)
        out << e.second;
    return out;
}

} // namespace db
