// DataSet: opening, navigation, edit states and events. Fields, columns, sort, filter,
// locate and write-back live in the other dataset_*.cpp files.
#include "platform/db/dataset_impl.h"

#include "platform/db/connection.h"
#include "platform/db/value.h"

#include <QLocale>
#include <sqlite3.h>
#include <utility>
#include <algorithm>
#include <climits>
#include <limits>
#include <optional>

namespace db {

using Scroll = DataSet::Impl::Scroll;

// Throws AbortSilently, which fire() catches and turns into a false result, so the operation whose
// Before handler called this returns without an error.
void Abort()
{
    throw AbortSilently{};
}

namespace {

// Amount fields hand out suite::Currency; QVariant::toDouble()/toString() on such a value
// then give the amount instead of 0 and "".
const bool currencyConversions = [] {
    // Runs once, while this file's statics are initialized, because the lambda's result
    // initializes currencyConversions; the double is the amount c.value() cast to double.
    QMetaType::registerConverter<suite::Currency, double>([](suite::Currency c) { return static_cast<double>(c.value()); });
    // The text uses the shortest round-trip form, so an amount of 12.5 becomes "12.5" rather than
    // a fixed number of decimals.
    QMetaType::registerConverter<suite::Currency, QString>(
        [](suite::Currency c) { return QString::number(static_cast<double>(c.value()), 'g', QLocale::FloatingPointShortest); });
    return true;
}();

suite::FormatSettings& defaultSettings()
{
    // One shared instance, built from invoicing() on first use; setDefaultFormatSettings
    // overwrites it, and each Impl takes it in its constructor.
    static suite::FormatSettings fs = suite::FormatSettings::invoicing();
    return fs;
}

// Sets a bool to true for a scope and restores its earlier value on exit, also when an exception
// leaves the scope; post uses it so that a throwing write clears posting again.
class Flag {
public:
    explicit Flag(bool& f) : f_(f), old_(f) { f_ = true; }
    ~Flag() { f_ = old_; }

private:
    bool& f_;
    bool old_;
};

} // namespace

DataSet::Impl::Impl(DataSet& s) : self(s), fs(defaultSettings()) {}


// Throws DbError when no connection is set, before the connection pointer is dereferenced.
sqlite3* DataSet::Impl::handle() const
{
    if (!self.connection())
        fail(QStringLiteral("Deschiderea"), QStringLiteral("Setul de date nu are conexiune."));
    return self.connection()->handle();
}

// For an unnamed dataset on table "t" and what "Deschiderea", this gives "Deschiderea (t)"; an
// unnamed query uses "interogare" instead.
QString DataSet::Impl::purpose(const QString& what) const
{
    const QString n = self.name().isEmpty() ? (isTable ? tableName : QStringLiteral("interogare")) : self.name();
    return QStringLiteral("%1 (%2)").arg(what, n);
}

void DataSet::Impl::fail(const QString& what, const QString& message) const
{
    throw DbError(purpose(what), message);
}

void DataSet::Impl::requireActive(const QString& what) const
{
    if (state == DataSetState::Inactive)
        fail(what, QStringLiteral("Setul de date este inchis."));
}

void DataSet::Impl::requireBrowseRow(const QString& what) const
{
    requireActive(what);
    if (rows.empty())
        fail(what, QStringLiteral("Setul de date este gol."));
}

// A missing handler counts as consent. The running bit keeps a handler from re-entering its own
// event: a nested fire of the same bit skips the handler and returns true. AbortSilently gives
// false; any other exception clears the bit and propagates. bit must stay below 32 because the
// mask is 32 bits wide.
bool DataSet::Impl::fire(int bit, const DataSet::Handler& h)
{
    if (!h)
        return true;
    const std::uint32_t mask = 1u << bit;
    if (running & mask)
        return true;
    running |= mask;
    try {
        h(self);
    } catch (const AbortSilently&) {
        running &= ~mask;
        return false;
    } catch (...) {
        running &= ~mask;
        throw;
    }
    running &= ~mask;
    return true;
}

// While controls are disabled, every event collapses into pendingChange, and enableControls later
// sends DataChanged and Scrolled. The loop runs on a copy because an observer may remove itself or
// others; the find skips those already removed. Observers added during the loop miss this event.
void DataSet::Impl::notify(DataEvent e, Field* f)
{
    if (disableCount > 0) {
        pendingChange = true;
        return;
    }
    const std::vector<DataSetObserver*> snapshot = observers;
    for (DataSetObserver* o : snapshot) {
        if (std::find(observers.begin(), observers.end(), o) != observers.end())
            o->dataSetEvent(self, e, f);
    }
}

// Named parameters (the first character, such as ':', is dropped) match slots by case-insensitive
// name. Parameters with no name or a '?' name take the unnamed slots in order. For "a = ? AND b =
// :x AND c = ?", the third parameter gets the second unnamed slot. A parameter with no slot is
// bound with an empty QVariant.
void DataSet::Impl::bindParams(sqlite3_stmt* st) const
{
    const int n = sqlite3_bind_parameter_count(st);
    int unnamedSeen = 0;
    for (int i = 1; i <= n; ++i) {
        const char* raw = sqlite3_bind_parameter_name(st, i);
        const ParamSlot* slot = nullptr;
        if (raw && raw[0] != '?') {
            const QString name = QString::fromUtf8(raw + 1);
            for (const ParamSlot& p : params) {
                if (p.name.compare(name, Qt::CaseInsensitive) == 0) {
                    slot = &p;
                    break;
                }
            }
        } else {
            int k = 0;
            for (const ParamSlot& p : params) {
                if (p.name.isEmpty() && k++ == unnamedSeen) {
                    slot = &p;
                    break;
                }
            }
            ++unnamedSeen;
        }
        BindVariant(st, i, slot ? slot->value : QVariant());
    }
}

// Statements are cached by SQL text for one connection handle. When the handle changes, every
// cached statement is finalized, because a statement belongs to the handle it was prepared on. At
// 16 entries the whole cache is dropped rather than one entry. Callers must reset a statement
// after stepping it, as deleteRecord does.
sqlite3_stmt* DataSet::Impl::cached(const QString& text)
{
    if (stmtCacheHandle != handle()) {
        finalizeCache();
        stmtCacheHandle = handle();
    }
    auto it = stmtCache.find(text);
    if (it != stmtCache.end())
        return it->second;
    if (stmtCache.size() >= 16)
        finalizeCache();
    sqlite3_stmt* st = nullptr;
    const QByteArray utf = text.toUtf8();
    const int rc = sqlite3_prepare_v3(handle(), utf.constData(), static_cast<int>(utf.size()), SQLITE_PREPARE_PERSISTENT,
                                      &st, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = EngineMessage(handle());
        // Finalizing before fail() throws keeps a partly prepared statement from leaking;
        // finalizing a null statement is harmless.
        sqlite3_finalize(st);
        fail(QStringLiteral("Pregatirea comenzii"), msg);
    }
    stmtCache[text] = st;
    return st;
}

void DataSet::Impl::finalizeCache()
{
    for (auto& [k, st] : stmtCache)
        sqlite3_finalize(st);
    stmtCache.clear();
}

// Key of a row for finding it again after the rows are read anew.
QVariant KeyOf(const DataSet::Impl& d, const rows::Row& row)
{
    // Without a key column this returns an invalid QVariant, so callers fall back to the row's
    // position.
    if (d.keyColumn < 0)
        return {};
    return TypedCell(FieldType::Unknown, rows::CellOf(row, d.keyColumn));
}

namespace {

// Finalizes on every exit from scope, including exceptions. load nulls st once keepReading owns
// the statement, so the statement is not finalized here.
struct Stmt {
    sqlite3_stmt* st = nullptr;
    ~Stmt() { sqlite3_finalize(st); }
};

// The list reader a statement is read on, given back unless the rows still being read keep it.
class ReaderLease {
public:
    // takeListReader may give no reader; load then runs the statement on the dataset's own
    // connection handle. release() hands the reader over to the rows still being read, so it is
    // not given back here.
    ReaderLease(Connection& c, const QString& sql) : connection_(c), reader_(c.takeListReader(sql)) {}
    ~ReaderLease()
    {
        if (reader_)
            connection_.giveBackListReader(reader_);
    }
    ReaderLease(const ReaderLease&) = delete;
    ReaderLease& operator=(const ReaderLease&) = delete;
    sqlite3* handle() const { return reader_; }
    sqlite3* release() { return std::exchange(reader_, nullptr); }

private:
    Connection& connection_;
    sqlite3* reader_;
};


// A detail query follows its master through the parameter named after the detail field.
void linkDetailParam(DataSet::Impl& d)
{
    // Reset on every load. Every parameter named like detailField gets the master's value. A query
    // without such a parameter is refused, while a table detail filters through tableSelect's
    // WHERE instead.
    d.linkByParam = false;
    if (!d.master)
        return;
    const auto isLink = [&](const ParamSlot& p) { return p.name.compare(d.detailField, Qt::CaseInsensitive) == 0; };
    if (std::any_of(d.params.begin(), d.params.end(), isLink)) {
        d.linkByParam = true;
        for (ParamSlot& p : d.params)
            if (isLink(p))
                p.value = d.linkValue;
    } else if (!d.isTable) {
        d.fail(QStringLiteral("Legatura cu setul principal"),
               QStringLiteral("Comanda nu are parametrul '%1'.").arg(d.detailField));
    }
}

// A whole table (a detail: its master's rows), keyed by its INTEGER primary key, else by its rowid.
QString tableSelect(const DataSet::Impl& d)
{
    // Only a single primary-key column declared exactly INTEGER serves as the rowid, so any other
    // key gets the rowid as an extra, hidden column. A key on (a INTEGER, b TEXT) gives pkCount 2,
    // and so does "INT".
    int pkCount = 0;
    bool integerPk = false;
    for (const TableColumn& c : TableInfo(d.handle(), d.tableName)) {
        if (c.pk > 0) {
            ++pkCount;
            integerPk = c.type.compare(QStringLiteral("INTEGER"), Qt::CaseInsensitive) == 0;
        }
    }
    const bool hiddenRowid = !(pkCount == 1 && integerPk);
    QString text = hiddenRowid ? QStringLiteral("SELECT rowid AS \"__rowid__\", * FROM \"%1\"").arg(d.tableName)
                               : QStringLiteral("SELECT * FROM \"%1\"").arg(d.tableName);
    if (d.master)
        text += QStringLiteral(" WHERE \"%1\" = ?").arg(QString(d.detailField).remove(QLatin1Char('"')));
    return text;
}

void bindRead(DataSet::Impl& d, sqlite3_stmt* st)
{
    if (d.isTable && d.master)
        BindVariant(st, 1, d.linkValue);
    else
        d.bindParams(st);
}

// One statement with its values bound; a second one in the text is refused, as it would never run.
void prepareRead(DataSet::Impl& d, sqlite3* h, const QString& text, Stmt& q)
{
    // A text holding only comments prepares with SQLITE_OK but no statement, which is reported as
    // an empty command. After the first statement, only whitespace and a lone ';' may follow, so
    // "SELECT 1; SELECT 2" is refused.
    if (text.trimmed().isEmpty())
        d.fail(QStringLiteral("Deschiderea"), QStringLiteral("Setul de date nu are o comanda SQL."));
    const QByteArray utf = text.toUtf8();
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(h, utf.constData(), static_cast<int>(utf.size()), &q.st, &tail);
    if (rc != SQLITE_OK || !q.st)
        d.fail(QStringLiteral("Deschiderea"), rc != SQLITE_OK ? EngineMessage(h)
                                                              : QStringLiteral("Comanda SQL este goala."));
    if (tail && QByteArray(tail).trimmed().size() > 0 && QByteArray(tail).trimmed() != ";")
        d.fail(QStringLiteral("Deschiderea"), QStringLiteral("O comanda poate contine o singura instructiune SQL."));
    bindRead(d, q.st);
}

// The statement ordered by the dataset's sort, or false when SQL does not take it that
// way: the rows are then sorted in memory.
bool prepareSorted(DataSet::Impl& d, sqlite3* h, QString text, const QString& orderBy, Stmt& q)
{
    // The statement is wrapped as a subquery, so trailing semicolons must go or they would sit
    // inside the parentheses.
    text = text.trimmed();
    while (text.endsWith(QLatin1Char(';')))
        text = text.chopped(1).trimmed();
    // On lines of their own: the statement may end with a comment.
    const QByteArray utf = QStringLiteral("SELECT * FROM (\n%1\n) ORDER BY %2").arg(text, orderBy).toUtf8();
    sqlite3_stmt* st = nullptr;
    // On any failure q keeps its statement untouched and the caller sorts in memory.
    if (sqlite3_prepare_v2(h, utf.constData(), static_cast<int>(utf.size()), &st, nullptr) != SQLITE_OK || !st) {
        sqlite3_finalize(st);
        return false;
    }
    // The wrapped statement must give exactly the columns already described, or the rows would not
    // fit the fields.
    if (sqlite3_column_count(st) != static_cast<int>(d.cols.size())) {
        sqlite3_finalize(st);
        return false;
    }
    sqlite3_finalize(q.st);
    q.st = st;
    // The new statement is fresh, so its values are bound again.
    bindRead(d, q.st);
    return true;
}

// A filtered list not read whole: the filter is applied to the rows as they are read, so
// that the first rows it lets through show without reading the whole statement. A filter
// that does not parse has every row read (its error is reported once the rows are in).
StepResult filterWhileReading(DataSet::Impl& d, sqlite3_stmt* st, std::vector<rows::RowPtr>& loaded,
                              ValuesSeen& seen)
{
    // A filter parse error is swallowed here: tree stays null and every row is read.
    std::shared_ptr<FilterNode> tree;
    try {
        tree = ParseFilter(d.self, d.filterText);
    } catch (const DbError&) {
    }
    StepResult more;
    if (tree) {
        d.streamFilter = tree;
        // streamFilter is set first, so the rows read from here on are filtered as they come.
        // Already-read rows are filtered in place, and only enough rows to reach FirstRows are
        // asked for: with 3 passing rows, FirstRows - 3 more.
        std::erase_if(loaded, [&](const rows::RowPtr& r) { return !d.passesStreamFilter(*r); });
        const std::size_t first = DataSet::Impl::FirstRows;
        more = loaded.size() < first ? StepRows(d, st, seen, loaded, first - loaded.size()) : StepResult::More;
    } else {
        more = StepRows(d, st, seen, loaded, std::numeric_limits<std::size_t>::max());
    }
    if (more == StepResult::Failed)
        d.fail(QStringLiteral("Citirea randurilor"), EngineMessage(sqlite3_db_handle(st)));
    return more;
}

// A sorted list not read whole: its first rows are read again from the statement ordered
// by the sort when SQL gives that order, else the rest is read for the sort in memory.
// Returns whether the rows now come in the sort's order.
bool readSortedOrAll(DataSet::Impl& d, const QString& text, Stmt& q, std::vector<rows::RowPtr>& loaded,
                     StepResult& more, ValuesSeen& seen)
{
    // A sort that does not parse returns false at once, with more unchanged: the rows keep coming
    // in statement order, and reapplySortAndFilter later drops the sort text.
    try {
        d.sortKeys = ParseSort(d.self, d.sortText);
    } catch (const DbError&) {
        d.sortKeys.clear(); // the sort goes with the rows in (reapplySortAndFilter)
        return false;
    }
    const QString orderBy = d.sqlOrderBy();
    const bool inSql = !orderBy.isEmpty() && prepareSorted(d, sqlite3_db_handle(q.st), text, orderBy, q);
    // The sorted statement starts over from its first row, so the rows read in the old order are
    // discarded and only FirstRows are read.
    if (inSql)
        loaded.clear();
    more = StepRows(d, q.st, seen, loaded, inSql ? std::size_t(DataSet::Impl::FirstRows)
                                                 : std::numeric_limits<std::size_t>::max());
    if (more == StepResult::Failed)
        d.fail(QStringLiteral("Citirea randurilor"), EngineMessage(sqlite3_db_handle(q.st)));
    return inSql;
}

// The statement's columns in; the previous ones are returned for a failing read to put back.
std::vector<ColumnInfo> describeColumns(DataSet::Impl& d, sqlite3_stmt* st)
{
    // Swapping keeps the old columns. A throwing describe restores them, and load restores them
    // itself when reading the rows fails.
    std::vector<ColumnInfo> oldCols;
    oldCols.swap(d.cols);
    try {
        d.describe(st);
        // Hides the rowid column that tableSelect adds to tables without an INTEGER key.
        if (d.isTable && !d.cols.empty() && d.cols[0].rawName == QLatin1String("__rowid__"))
            d.cols[0].hidden = true;
    } catch (...) {
        d.cols.swap(oldCols);
        throw;
    }
    return oldCols;
}

// The row to stand on: the kept key's, else the kept index (or the last), else the first;
// -1 for none. Rows not read yet are read until the kept row is among them.
int keptPosition(DataSet::Impl& d, std::vector<rows::RowPtr>& loaded, StepResult& more, sqlite3_stmt* st,
                 ValuesSeen& seen, int keepPosition, const QVariant& keepKey)
{
    // readOn reads MoreRows more rows while the statement has any left, and throws on a read
    // error.
    auto readOn = [&] {
        if (more != StepResult::More)
            return false;
        more = StepRows(d, st, seen, loaded, DataSet::Impl::MoreRows);
        if (more == StepResult::Failed)
            d.fail(QStringLiteral("Citirea randurilor"), EngineMessage(sqlite3_db_handle(st)));
        return true;
    };
    if (keepPosition < 0)
        return loaded.empty() ? -1 : 0;
    if (keepKey.isValid() && d.keyColumn >= 0) {
        std::size_t i = 0;
        // The key search continues from index i after each batch instead of rescanning the rows
        // already checked.
        do {
            for (; i < loaded.size(); ++i)
                if (CompareValues(KeyOf(d, *loaded[i]), keepKey, FieldType::Unknown, false) == 0)
                    return static_cast<int>(i);
        } while (readOn());
    }
    // Once the key search has exhausted the statement, readOn reads nothing more. A position past
    // the end clamps to the last row: keepPosition 10 with 7 rows gives 6.
    while (static_cast<int>(loaded.size()) <= keepPosition && readOn()) {
    }
    return loaded.empty() ? -1 : std::min<int>(keepPosition, static_cast<int>(loaded.size()) - 1);
}

// The old rows come back in `loaded`; everything cached about them goes.
void replaceRows(DataSet::Impl& d, std::vector<rows::RowPtr>& loaded)
{
    // Ends any statement still stepping for the old rows. The generation bump tells callers that
    // compare generation around handlers that the rows were replaced.
    d.stopReading();
    d.readError.reset();
    d.rows.swap(loaded);
    d.base.clear();
    d.viewOn = false;
    d.sqlSorted = false;
    d.streamFiltered = false;
    d.calc.clear();
    d.offRow = nullptr;
    d.lookupIndex.clear();
    ++d.generation;
    ++d.version;
}

// A sort that no longer fits the columns is dropped; a filter error is returned, to report once the rows are in.
std::optional<DbError> reapplySortAndFilter(DataSet::Impl& d)
{
    // A sort that no longer parses is dropped for good by clearing sortText. A filter error leaves
    // filterTree null, so every row shows, and the error is returned for load to throw later.
    std::optional<DbError> filterError;
    if (!d.sortText.isEmpty() || (d.filterOn && !d.filterText.trimmed().isEmpty())) {
        try {
            d.sortKeys = ParseSort(d.self, d.sortText);
        } catch (const DbError&) {
            d.sortKeys.clear();
            d.sortText.clear();
        }
        d.filterTree.reset();
        try {
            if (d.filterOn)
                d.filterTree = ParseFilter(d.self, d.filterText);
        } catch (const DbError& e) {
            filterError = e;
        }
        // Rows read in the sort's order and through the filter are the view already.
        const bool sortInMemory = !d.sortKeys.empty() && !d.sqlSorted;
        const bool filterInMemory = d.filterTree && !d.streamFiltered;
        if (sortInMemory || filterInMemory)
            d.rebuildView();
    }
    return filterError;
}

// The cursor goes back to the kept row when the view still shows it, else to the first row.
void placeCursor(DataSet::Impl& d, const rows::RowPtr& keep, int keepPosition)
{
    // The kept row is found by pointer in the current view. If the filter hides it, the cursor
    // goes to the first row. bof is true on a fresh open or with no rows.
    d.cur = -1;
    if (keep) {
        auto it = std::find(d.rows.begin(), d.rows.end(), keep);
        d.cur = it != d.rows.end() ? static_cast<int>(it - d.rows.begin()) : 0;
    }
    if (d.rows.empty())
        d.cur = -1;
    else if (d.cur < 0)
        d.cur = 0;
    d.bof = keepPosition < 0 || d.rows.empty();
    d.eof = d.rows.empty();
}

} // namespace

// Reads the statement's first rows and keeps it for the rest, or reads every row when a
// filter is on or the first rows leave a column's type open. A sort is put into the
// statement when SQL gives its order (sqlOrderBy), else every row is read to sort them in
// memory. On failure the dataset keeps the rows it had read (the rest of an earlier
// statement is not read).
// keepPosition: -1 go to the first row, otherwise the index to return to when keepKey
// is not found.
void DataSet::Impl::load(int keepPosition, const QVariant& keepKey)
{
    // A statement still stepping holds its connection's read snapshot: the new one must
    // see what was written since.
    stopReading();
    // May throw before any state changes, for a query lacking the link parameter.
    linkDetailParam(*this);
    const QString text = isTable ? tableSelect(*this) : sql;
    ReaderLease reader(*self.connection(), text); // outlives the statement
    // The list reader is used when the connection gives one, else the dataset's own handle.
    sqlite3* h = reader.handle() ? reader.handle() : handle();
    Stmt q;
    prepareRead(*this, h, text, q);
    std::vector<ColumnInfo> oldCols = describeColumns(*this, q.st);
    ValuesSeen seen(cols.size());
    std::vector<rows::RowPtr> loaded;
    const bool filtering = filterOn && !filterText.trimmed().isEmpty();
    streamFilter.reset(); // the fields it was parsed against may change with the statement
    // Only the first batch is read unless TypesSettled says the columns' types are still open, in
    // which case every row is read.
    StepResult more = StepRows(*this, q.st, seen, loaded, FirstRows);
    if (more == StepResult::More && !TypesSettled(cols, seen))
        more = StepRows(*this, q.st, seen, loaded, std::numeric_limits<std::size_t>::max());
    // The old columns go back, so the rows still held keep matching them.
    if (more == StepResult::Failed) {
        const QString msg = EngineMessage(h);
        cols.swap(oldCols);
        fail(QStringLiteral("Citirea randurilor"), msg);
    }
    // Field types are decided from the values seen, then fields and the update target are rebuilt
    // for the new columns.
    typeFromValues(seen.sawDate, seen.sawOther, seen.firstTag);
    buildFields();
    detectUpdateTarget();

    int pos = -1;
    bool sorted = false;
    try {
        // Order matters: the filter applies first, then the sort may restart the statement, and
        // keptPosition reads on until the kept row appears.
        if (more == StepResult::More && filtering)
            more = filterWhileReading(*this, q.st, loaded, seen);
        if (more == StepResult::More && !sortText.isEmpty())
            sorted = readSortedOrAll(*this, text, q, loaded, more, seen);
        pos = keptPosition(*this, loaded, more, q.st, seen, keepPosition, keepKey);
    } catch (...) {
        // Columns are already replaced at this point, so the old rows are dropped rather than
        // kept.
        dropRows(); // the old rows no longer fit the new columns
        throw;
    }
    // An open stands on the first row of the view, which a sort in memory may make another
    // than the statement's first.
    const rows::RowPtr keep = keepPosition >= 0 && pos >= 0 ? loaded[static_cast<std::size_t>(pos)] : nullptr;
    // The old rows come back in loaded and are freed when loaded goes out of scope.
    replaceRows(*this, loaded);
    sqlSorted = sorted;
    streamFiltered = streamFilter != nullptr;
    if (more == StepResult::More) {
        // The statement and its reader go to keepReading. Nulling q.st and releasing the lease
        // keep both from being finalized or given back here.
        keepReading(q.st, std::move(seen), reader.release());
        q.st = nullptr;
    }
    // The filter error is thrown only after the cursor is placed, so the dataset stays usable with
    // all rows showing.
    const std::optional<DbError> filterError = reapplySortAndFilter(*this);
    placeCursor(*this, keep, keepPosition);
    if (filterError)
        throw *filterError;
}

// Like replaceRows, but also clears the edit buffer and the cursor; the caller sets state.
void DataSet::Impl::dropRows()
{
    stopReading();
    readError.reset();
    rows.clear();
    base.clear();
    viewOn = false;
    sqlSorted = false;
    streamFilter.reset();
    streamFiltered = false;
    calc.clear();
    offRow = nullptr;
    lookupIndex.clear();
    buf.clear();
    changed.clear();
    modified = false;
    cur = -1;
    bof = eof = true;
    ++generation;
    ++version;
}

// Leaves Edit/Insert the way scrolling does: a changed row is posted, an unchanged one
// dropped. Returns false when the dataset is still editing (a BeforePost refused quietly).
bool DataSet::Impl::checkBrowseMode()
{
    // posting is set while post writes, so a handler that scrolls during the write gets an error
    // here instead of a nested post. post may throw, for example on an empty required field.
    if (state != DataSetState::Edit && state != DataSetState::Insert)
        return true;
    if (posting)
        fail(QStringLiteral("Salvarea"), QStringLiteral("Randul curent se salveaza chiar acum."));
    if (modified)
        self.post();
    else
        self.cancel();
    return state == DataSetState::Browse;
}

// Order: observers, then details, then the handler. Scroll::None never fires AfterScroll, and
// OntoRow fires it only when there are rows.
void DataSet::Impl::afterMove(Scroll scroll)
{
    notify(DataEvent::Scrolled);
    syncDetails();
    const bool fires = scroll == Scroll::Always || (scroll == Scroll::OntoRow && !rows.empty());
    if (fires && state != DataSetState::Inactive)
        fire(EvAfterScroll, self.afterScroll);
}

// Iterates over a copy because a detail's reload may change the list. While controls are disabled,
// the update waits for enableControls.
void DataSet::Impl::syncDetails()
{
    if (disableCount > 0) {
        pendingChange = true;
        return;
    }
    const std::vector<DataSet*> list = details;
    for (DataSet* d : list)
        d->impl().followMaster();
}

// A detail takes its master's current key and re-reads its rows when the key changed.
void DataSet::Impl::followMaster()
{
    // An empty QVariant stands for no current master row.
    if (!master)
        return;
    QVariant v;
    Impl& m = master->impl();
    if (m.state != DataSetState::Inactive && m.cur >= 0) {
        if (Field* f = master->findField(masterField))
            v = f->value();
    }
    // Null-ness is compared apart from CompareValues, so a change between null and a value counts
    // as a change.
    if (linkValueSet && state != DataSetState::Inactive
        && CompareValues(v, linkValue, FieldType::Unknown, false) == 0 && v.isNull() == linkValue.isNull())
        return;
    linkValue = v;
    linkValueSet = true;
    // An inactive detail only records the value, and open uses it because linkValueSet is now
    // true.
    if (state == DataSetState::Inactive)
        return;
    if (!checkBrowseMode())
        return;
    load(-1, {});
    notify(DataEvent::DataChanged);
    afterMove(Scroll::OntoRow);
}

// index must be valid. The row leaves both the view and base, and its calc entry, keyed by raw
// pointer, is erased while the row is still held.
void DataSet::Impl::removeRow(int index)
{
    const rows::RowPtr r = rows[static_cast<std::size_t>(index)];
    rows.erase(rows.begin() + index);
    if (viewOn) {
        auto it = std::find(base.begin(), base.end(), r);
        if (it != base.end())
            base.erase(it);
    }
    calc.erase(r.get());
    if (offRow == r.get())
        offRow = nullptr;
    ++version;
}

// ---------------------------------------------------------------------------------------

DataSet::DataSet(QString name, Connection* connection)
    : name_(std::move(name)), connection_(connection), d_(std::make_unique<Impl>(*this))
{
}

// Unlinks this dataset from its master, and leaves each detail with no master, so neither side
// keeps a dangling pointer.
DataSet::~DataSet()
{
    Impl& d = *d_;
    if (d.master) {
        auto& ds = d.master->impl().details;
        ds.erase(std::remove(ds.begin(), ds.end(), this), ds.end());
    }
    for (DataSet* det : d.details)
        det->impl().master = nullptr;
}

// The statement cache is finalized because its statements belong to the old handle.
void DataSet::setConnection(Connection* c)
{
    if (c == connection_)
        return;
    close();
    d_->finalizeCache();
    connection_ = c;
}

// Only letters, digits, '_' and spaces are accepted, since the name goes into double-quoted SQL:
// "Clienti 2" passes, a name holding '"' is refused.
void DataSet::setTableName(const QString& table)
{
    for (QChar ch : table) {
        if (!(ch.isLetterOrNumber() || ch == QLatin1Char('_') || ch == QLatin1Char(' ')))
            throw DbError(d_->purpose(QStringLiteral("Numele tabelei")),
                          QStringLiteral("'%1' nu este un nume de tabela valid.").arg(table));
    }
    close();
    d_->tableName = table;
    d_->isTable = true;
    d_->sql.clear();
    d_->params.clear();
    d_->aliases.clear();
}

const QString& DataSet::tableName() const
{
    return d_->tableName;
}

bool DataSet::isTable() const
{
    return d_->isTable;
}

// Values carry over from the old parameters: named ones by case-insensitive name, unnamed ones by
// their order among unnamed ones. Old "a=? AND b=?" with values 1 and 2, followed by new "x=? AND
// y=:n AND z=?", gives x 1, z 2, and n the old :n value if there was one.
void DataSet::setSql(const QString& sql)
{
    Impl& d = *d_;
    close();
    const QStringList names = ScanParameters(sql);
    std::vector<ParamSlot> next;
    int unnamedOld = 0;
    for (const QString& n : names) {
        ParamSlot slot{n, {}};
        if (n.isEmpty()) {
            int k = 0;
            for (const ParamSlot& p : d.params)
                if (p.name.isEmpty() && k++ == unnamedOld) {
                    slot.value = p.value;
                    break;
                }
            ++unnamedOld;
        } else {
            for (const ParamSlot& p : d.params)
                if (p.name.compare(n, Qt::CaseInsensitive) == 0) {
                    slot.value = p.value;
                    break;
                }
        }
        next.push_back(slot);
    }
    d.params.swap(next);
    d.sql = sql;
    d.isTable = false;
    d.tableName.clear();
    d.aliases = ScanAliases(sql);
}

const QString& DataSet::sql() const
{
    return d_->sql;
}

// A leading ':' is ignored. Every slot with that name is set, so a name used twice gets the value
// everywhere; unnamed slots are reached only by position.
void DataSet::setParam(const QString& name, const QVariant& value)
{
    QString wanted = name;
    if (wanted.startsWith(QLatin1Char(':')))
        wanted.remove(0, 1);
    bool found = false;
    for (ParamSlot& p : d_->params) {
        if (!p.name.isEmpty() && p.name.compare(wanted, Qt::CaseInsensitive) == 0) {
            p.value = value;
            found = true;
        }
    }
    if (!found)
        d_->fail(QStringLiteral("Parametrii"), QStringLiteral("Parametrul '%1' nu exista.").arg(name));
}

// position indexes all slots in the order they appear in the SQL, named and unnamed alike.
void DataSet::setParam(int position, const QVariant& value)
{
    if (position < 0 || position >= static_cast<int>(d_->params.size()))
        d_->fail(QStringLiteral("Parametrii"), QStringLiteral("Parametrul %1 nu exista.").arg(position));
    d_->params[static_cast<std::size_t>(position)].value = value;
}

QVariant DataSet::param(const QString& name) const
{
    QString wanted = name;
    if (wanted.startsWith(QLatin1Char(':')))
        wanted.remove(0, 1);
    for (const ParamSlot& p : d_->params)
        if (p.name.compare(wanted, Qt::CaseInsensitive) == 0)
            return p.value;
    return {};
}

int DataSet::paramCount() const
{
    return static_cast<int>(d_->params.size());
}

QStringList DataSet::paramNames() const
{
    QStringList out;
    for (const ParamSlot& p : d_->params)
        out << p.name;
    return out;
}

// Takes effect at once on an open dataset; otherwise the next load's detectUpdateTarget picks it
// up.
void DataSet::setUpdateTable(const QString& table, const QString& keyField, const QStringList& writableColumns)
{
    d_->declUpdateTable = table;
    d_->declKeyField = keyField;
    d_->declWritable = writableColumns;
    if (active())
        d_->detectUpdateTarget();
}

void DataSet::open()
{
    Impl& d = *d_;
    if (d.state != DataSetState::Inactive)
        return;
    // BeforeOpen may refuse quietly, or may itself open the dataset, and either ends this call.
    if (!d.fire(EvBeforeOpen, beforeOpen) || d.state != DataSetState::Inactive)
        return;
    // A value already set by followMaster is kept; otherwise the master's current key is read
    // here.
    if (d.master && !d.linkValueSet) {
        Impl& m = d.master->impl();
        QVariant v;
        if (m.state != DataSetState::Inactive && m.cur >= 0)
            if (Field* f = d.master->findField(d.masterField))
                v = f->value();
        d.linkValue = v;
    }
    d.linkValueSet = true;
    try {
        d.load(-1, {});
    } catch (...) {
        d.dropRows();
        throw;
    }
    d.state = DataSetState::Browse;
    const quint64 gen = d.generation;
    d.notify(DataEvent::Opened);
    d.syncDetails();
    d.fire(EvAfterOpen, afterOpen);
    // If an AfterOpen handler reloaded the rows, its own move already fired the scroll events;
    // AfterScroll fires only when there are rows.
    if (d.state != DataSetState::Inactive && d.generation == gen && !d.rows.empty())
        d.fire(EvAfterScroll, afterScroll);
}

void DataSet::close()
{
    Impl& d = *d_;
    if (d.state == DataSetState::Inactive)
        return;
    // An edit in progress is posted or dropped first, and a refused post keeps the dataset open.
    if (!d.checkBrowseMode())
        return;
    if (!d.fire(EvBeforeClose, beforeClose) || d.state == DataSetState::Inactive)
        return;
    d.dropRows();
    d.state = DataSetState::Inactive;
    // Cleared so the next open reads the master's key afresh.
    d.linkValueSet = false;
    d.notify(DataEvent::Closed);
    d.syncDetails();
    d.fire(EvAfterClose, afterClose);
}

bool DataSet::active() const
{
    return d_->state != DataSetState::Inactive;
}

void DataSet::setActive(bool a)
{
    a ? open() : close();
}

// Re-reads the rows and returns to the current row by key, else by position, then fires
// AfterScroll.
void DataSet::requery()
{
    Impl& d = *d_;
    d.requireActive(QStringLiteral("Reincarcarea"));
    if (!d.checkBrowseMode())
        return;
    const QVariant key = d.cur >= 0 ? KeyOf(d, *d.rows[static_cast<std::size_t>(d.cur)]) : QVariant();
    d.load(std::max(d.cur, 0), key);
    d.notify(DataEvent::DataChanged);
    d.afterMove(Scroll::Always);
}

// Same as requery, but bof/eof only reflect emptiness and no AfterScroll fires.
void DataSet::refresh()
{
    Impl& d = *d_;
    d.requireActive(QStringLiteral("Reimprospatarea"));
    if (!d.checkBrowseMode())
        return;
    const QVariant key = d.cur >= 0 ? KeyOf(d, *d.rows[static_cast<std::size_t>(d.cur)]) : QVariant();
    d.load(std::max(d.cur, 0), key);
    d.bof = d.eof = d.rows.empty();
    d.notify(DataEvent::DataChanged);
    d.afterMove(Scroll::None);
}

namespace {

// Moves the cursor to `target` with the scroll events. `always` fires them even when
// the cursor cannot move (first and last).
void moveTo(DataSet& ds, int target, bool always, bool atStart, bool atEnd)
{
    // target is clamped once before BeforeScroll and again after it, since the handler may change
    // the rows. A generation change means the handler reloaded, which cancels the move. When
    // staying put without always, the edge flags are only added: next on the last row sets eof.
    DataSet::Impl& d = ds.impl();
    d.requireActive(QStringLiteral("Navigarea"));
    if (!d.checkBrowseMode())
        return;
    const int count = static_cast<int>(d.rows.size());
    if (count == 0) {
        d.bof = d.eof = true;
        return;
    }
    target = std::clamp(target, 0, count - 1);
    if (target == d.cur && !always) {
        d.bof = d.bof || atStart;
        d.eof = d.eof || atEnd;
        return;
    }
    const quint64 gen = d.generation;
    if (!d.fire(EvBeforeScroll, ds.beforeScroll))
        return;
    if (d.state == DataSetState::Inactive || d.generation != gen || d.rows.empty())
        return;
    target = std::clamp(target, 0, static_cast<int>(d.rows.size()) - 1);
    d.cur = target;
    d.bof = atStart;
    d.eof = atEnd;
    d.afterMove(Scroll::Always);
}

} // namespace

void DataSet::Impl::moveCursor(int target)
{
    moveTo(self, target, true, false, false);
}

void DataSet::first()
{
    // always is true, so the scroll events fire even when the cursor is already on the first row.
    moveTo(*this, 0, true, true, false);
}

void DataSet::last()
{
    // recordCount reads every row, so this is the true last row and not the last one read so far.
    moveTo(*this, recordCount() - 1, true, false, true);
}

void DataSet::next()
{
    moveBy(1);
}

void DataSet::prior()
{
    moveBy(-1);
}

int DataSet::moveBy(int distance)
{
    Impl& d = *d_;
    d.requireActive(QStringLiteral("Navigarea"));
    if (distance == 0)
        return 0;
    if (!d.checkBrowseMode())
        return 0;
    // The count is computed in long and capped at INT_MAX to avoid overflow; cur 4 and distance 3
    // ask for 8 rows, enough to hold index 7.
    if (distance > 0)
        d.ensureRows(static_cast<int>(std::min<long>(static_cast<long>(d.cur) + distance + 1, INT_MAX)));
    const int count = static_cast<int>(d.rows.size());
    if (count == 0) {
        d.bof = d.eof = true;
        return 0;
    }
    const int from = d.cur;
    // With 10 rows, cur 8 and distance 5: wanted is 13, target is 9 and atEnd is set. From row 9,
    // distance 1 stays put, only sets eof and returns 0.
    const long wanted = static_cast<long>(from) + distance;
    const int target = static_cast<int>(std::clamp<long>(wanted, 0, count - 1));
    const bool atEnd = wanted > count - 1;
    const bool atStart = wanted < 0;
    if (target == from) {
        if (atEnd)
            d.eof = true;
        if (atStart)
            d.bof = true;
        return 0;
    }
    moveTo(*this, target, false, atStart, atEnd);
    // Returns how far the cursor actually moved, which handlers or clamping may make less than
    // distance.
    return d.cur - from;
}

bool DataSet::eof() const
{
    return d_->state == DataSetState::Inactive || d_->eof;
}

bool DataSet::bof() const
{
    return d_->state == DataSetState::Inactive || d_->bof;
}

int DataSet::recNo() const
{
    // 1-based; 0 when there is no current row.
    return d_->cur + 1;
}

void DataSet::setRecNo(int recNo)
{
    // One row past the wanted one tells whether it is the last.
    d_->ensureRows(recNo < INT_MAX ? recNo + 1 : recNo);
    const int count = static_cast<int>(d_->rows.size());
    // With exactly 5 rows, recNo 5 reads 5 rows, so count is 5 and atEnd is true.
    moveTo(*this, recNo - 1, false, recNo <= 1, recNo >= count);
}

int DataSet::recordCount() const
{
    // Reads all remaining rows of the statement first, so this can be slow on long lists.
    d_->readAll();
    return static_cast<int>(d_->rows.size());
}

bool DataSet::isEmpty() const
{
    // Looks only at the rows read so far and reads no more.
    return d_->rows.empty();
}

DataSetState DataSet::state() const
{
    return d_->state;
}

void DataSet::setFormatSettings(const suite::FormatSettings& fs)
{
    d_->fs = fs;
    // Sends DataChanged so observers redraw with the new formats.
    d_->notify(DataEvent::DataChanged);
}

const suite::FormatSettings& DataSet::formatSettings() const
{
    return d_->fs;
}

void DataSet::setDefaultFormatSettings(const suite::FormatSettings& fs)
{
    // Datasets constructed after this call start from these settings.
    defaultSettings() = fs;
}

suite::FormatSettings DataSet::defaultFormatSettings()
{
    return defaultSettings();
}

QVariant DataSet::valueAt(int recNo, int fieldIndex) const
{
    // recNo is 1-based; out of range, this returns an empty value. ReadRowScope on row recNo-1
    // lets the field read that row without moving the cursor.
    d_->ensureRows(recNo);
    if (recNo < 1 || recNo > static_cast<int>(d_->rows.size()))
        return {};
    ReadRowScope scope(*d_, recNo - 1);
    return field(fieldIndex).value();
}

QString DataSet::displayTextAt(int recNo, int fieldIndex) const
{
    d_->ensureRows(recNo);
    if (recNo < 1 || recNo > static_cast<int>(d_->rows.size()))
        return {};
    ReadRowScope scope(*d_, recNo - 1);
    return field(fieldIndex).displayText();
}

// ---------------------------------------------------------------------------------------
// Edit states

void DataSet::edit()
{
    Impl& d = *d_;
    d.requireActive(QStringLiteral("Modificarea"));
    if (d.state == DataSetState::Edit || d.state == DataSetState::Insert)
        return;
    // Editing an empty dataset starts an insert instead.
    if (d.rows.empty()) {
        insert();
        return;
    }
    if (d.updateTable.isEmpty())
        d.fail(QStringLiteral("Modificarea"), d.readOnlyReason);
    const quint64 gen = d.generation;
    if (!d.fire(EvBeforeEdit, beforeEdit))
        return;
    // BeforeEdit may have closed, reloaded or emptied the dataset, and then there is nothing to
    // edit.
    if (d.state != DataSetState::Browse || d.generation != gen || d.rows.empty())
        return;
    d.startEdit(d.rows[static_cast<std::size_t>(d.cur)].get());
    d.state = DataSetState::Edit;
    d.notify(DataEvent::StateChanged);
    d.fire(EvAfterEdit, afterEdit);
}

// The edit buffer holds only what is assigned; the other columns are read from the row.
void DataSet::Impl::startEdit(const rows::Row*)
{
    // The row argument is unused. The buffer starts empty and changed marks the columns assigned,
    // and fieldBusy and fieldNested reset for each field.
    const std::size_t n = cols.size();
    buf.assign(n, QVariant());
    changed.assign(n, 0);
    modified = false;
    editCalcValid = false;
    fieldBusy.assign(fields.size(), 0);
    fieldNested.assign(fields.size(), 0);
}

namespace {

void beginInsert(DataSet& ds, bool append)
{
    DataSet::Impl& d = ds.impl();
    d.requireActive(QStringLiteral("Adaugarea"));
    if (!d.checkBrowseMode())
        return;
    if (d.updateTable.isEmpty())
        d.fail(QStringLiteral("Adaugarea"), d.readOnlyReason);
    const quint64 gen = d.generation;
    // BeforeInsert and then BeforeScroll may each refuse or change the state, which ends the
    // insert.
    if (!d.fire(EvBeforeInsert, ds.beforeInsert) || d.state != DataSetState::Browse || d.generation != gen)
        return;
    if (!d.fire(EvBeforeScroll, ds.beforeScroll) || d.state != DataSetState::Browse || d.generation != gen)
        return;

    if (append)
        d.readAll(); // the new row goes after every row, not before the ones still unread
    auto row = std::make_shared<rows::Row>();
    // Insert puts the new row before the current one; append, or a dataset with no current row,
    // puts it at the end.
    int pos = append || d.cur < 0 ? static_cast<int>(d.rows.size()) : d.cur;
    d.rows.insert(d.rows.begin() + pos, row);
    // base gets the row too, so a rebuilt view keeps it.
    if (d.viewOn)
        d.base.push_back(row);
    ++d.version;
    d.cur = pos;
    d.bof = d.eof = false;
    d.startEdit(nullptr);
    d.state = DataSetState::Insert;
    // The master's key goes into the link field before OnNewRecord sees the row.
    if (d.master && !d.linkByParam) {
        const int f = d.findFieldIndex(d.detailField);
        if (f >= 0 && d.fieldColumn[static_cast<std::size_t>(f)] >= 0) {
            const auto col = static_cast<std::size_t>(d.fieldColumn[static_cast<std::size_t>(f)]);
            // The column is marked changed, so the link value is written with the row.
            d.buf[col] = ConvertForField(*d.fields[static_cast<std::size_t>(f)], d.linkValue);
            d.changed[col] = 1;
        }
    }
    d.notify(DataEvent::StateChanged);
    d.notify(DataEvent::DataChanged);

    // Takes back the new row when OnNewRecord refuses or throws, unless the handler already left
    // Insert or reloaded.
    auto undo = [&] {
        if (d.state == DataSetState::Insert && d.generation == gen) {
            auto it = std::find(d.rows.begin(), d.rows.end(), row);
            if (it != d.rows.end())
                d.removeRow(static_cast<int>(it - d.rows.begin()));
            d.cur = d.rows.empty() ? -1 : std::min<int>(pos, static_cast<int>(d.rows.size()) - 1);
            d.buf.clear();
            d.modified = false;
            d.state = DataSetState::Browse;
            d.notify(DataEvent::StateChanged);
            d.notify(DataEvent::DataChanged);
        }
    };
    try {
        if (!d.fire(EvNewRecord, ds.onNewRecord)) {
            undo();
            return;
        }
    } catch (...) {
        undo();
        throw;
    }
    if (d.generation != gen || d.state == DataSetState::Inactive)
        return;
    if (d.state == DataSetState::Insert) {
        // The row starts unmodified, so a scroll away with only defaults filled drops it instead
        // of posting it.
        d.modified = false; // defaults alone do not make the row worth keeping on a scroll
        d.fire(EvAfterInsert, ds.afterInsert);
    }
    if (d.state != DataSetState::Inactive && d.generation == gen)
        d.afterMove(Scroll::Always);
}

} // namespace

void DataSet::insert()
{
    beginInsert(*this, false);
}

void DataSet::append()
{
    beginInsert(*this, true);
}

void DataSet::post()
{
    Impl& d = *d_;
    d.requireActive(QStringLiteral("Salvarea"));
    if (d.state != DataSetState::Edit && d.state != DataSetState::Insert)
        return;
    if (d.posting)
        return;
    // Lets observers put pending edits into the buffer first; an observer may also end the edit.
    d.notify(DataEvent::UpdateRecord);
    if (d.state != DataSetState::Edit && d.state != DataSetState::Insert)
        return;
    const quint64 gen = d.generation;
    if (!d.fire(EvBeforePost, beforePost))
        return;
    if ((d.state != DataSetState::Edit && d.state != DataSetState::Insert) || d.generation != gen)
        return;
    for (std::size_t f = 0; f < d.fields.size(); ++f) {
        const Field& fld = *d.fields[f];
        const int col = d.fieldColumn[f];
        // A required field that is empty throws and leaves the dataset in its edit state.
        if (fld.required && col >= 0 && fld.isNull())
            d.fail(QStringLiteral("Salvarea"),
                   QStringLiteral("Campul '%1' trebuie completat.")
                       .arg(fld.displayLabel.isEmpty() ? fld.fieldName() : fld.displayLabel));
    }
    {
        Flag posting(d.posting);
        const bool isInsert = d.state == DataSetState::Insert;
        // An unmodified edit is not written and only returns to Browse. If write throws, the state
        // stays Edit or Insert and posting is restored.
        if (isInsert || d.modified)
            d.write();
    }
    d.state = DataSetState::Browse;
    d.modified = false;
    d.buf.clear();
    d.editCalcValid = false;
    d.notify(DataEvent::StateChanged);
    d.notify(DataEvent::RowChanged);
    d.syncDetails();
    if (d.state != DataSetState::Inactive)
        d.fire(EvAfterPost, afterPost);
}

void DataSet::cancel()
{
    Impl& d = *d_;
    if (d.state != DataSetState::Edit && d.state != DataSetState::Insert)
        return;
    // Ignored during a post, so the row being written is not dropped.
    if (d.posting)
        return;
    const quint64 gen = d.generation;
    if (!d.fire(EvBeforeCancel, beforeCancel))
        return;
    if ((d.state != DataSetState::Edit && d.state != DataSetState::Insert) || d.generation != gen)
        return;
    const bool wasInsert = d.state == DataSetState::Insert;
    // The inserted row goes; the cursor stays at its index, or moves to the new last row.
    if (wasInsert && d.cur >= 0) {
        d.removeRow(d.cur);
        if (d.cur >= static_cast<int>(d.rows.size()))
            d.cur = static_cast<int>(d.rows.size()) - 1;
    }
    d.state = DataSetState::Browse;
    d.modified = false;
    d.buf.clear();
    d.editCalcValid = false;
    d.notify(DataEvent::StateChanged);
    d.notify(wasInsert ? DataEvent::DataChanged : DataEvent::RowChanged);
    d.fire(EvAfterCancel, afterCancel);
    // Only a dropped insert moves the cursor onto another row, so only that case fires the scroll
    // events.
    if (wasInsert && d.state != DataSetState::Inactive && d.generation == gen)
        d.afterMove(Scroll::Always);
}

void DataSet::deleteRecord()
{
    Impl& d = *d_;
    d.requireActive(QStringLiteral("Stergerea"));
    if (d.state == DataSetState::Insert) {
        cancel();
        return;
    }
    // A pending edit is dropped without the cancel events before the row is deleted.
    if (d.state == DataSetState::Edit) {
        d.state = DataSetState::Browse;
        d.buf.clear();
        d.modified = false;
        d.notify(DataEvent::StateChanged);
    }
    d.requireBrowseRow(QStringLiteral("Stergerea"));
    if (d.updateTable.isEmpty())
        d.fail(QStringLiteral("Stergerea"), d.readOnlyReason);
    rows::RowPtr target = d.rows[static_cast<std::size_t>(d.cur)];
    if (!d.fire(EvBeforeDelete, beforeDelete))
        return;
    if (!d.fire(EvBeforeScroll, beforeScroll))
        return;
    if (d.state != DataSetState::Browse)
        return;
    // A handler may have read the rows again: delete the same row, found by its key.
    auto it = std::find(d.rows.begin(), d.rows.end(), target);
    if (it == d.rows.end()) {
        const QVariant key = KeyOf(d, *target);
        it = std::find_if(d.rows.begin(), d.rows.end(), [&](const rows::RowPtr& r) {
            return CompareValues(KeyOf(d, *r), key, FieldType::Unknown, false) == 0;
        });
        if (it == d.rows.end())
            return;
        target = *it;
    }
    const QVariant key = KeyOf(d, *target);
    connection()->awaitIntactCheck();
    connection()->finishPendingReads();
    sqlite3_stmt* st = d.cached(QStringLiteral("DELETE FROM \"%1\" WHERE \"%2\" = ?").arg(d.updateTable, d.keyColumnName));
    BindVariant(st, 1, key);
    // The statement is reset and its bindings cleared, so the cached statement can be reused; on
    // failure the row stays in the list.
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (rc != SQLITE_DONE)
        d.fail(QStringLiteral("Stergerea din %1").arg(d.updateTable), EngineMessage(d.handle()));
    // The index is looked up again because handlers may have changed the rows; afterwards the
    // cursor stays at that index, which is now the next row, or the last row.
    const int index = static_cast<int>(std::find(d.rows.begin(), d.rows.end(), target) - d.rows.begin());
    d.removeRow(index);
    if (d.rows.empty()) {
        d.cur = -1;
        d.bof = d.eof = true;
    } else {
        d.cur = std::min(index, static_cast<int>(d.rows.size()) - 1);
        d.bof = false;
        d.eof = false;
    }
    const quint64 gen = d.generation;
    d.notify(DataEvent::DataChanged);
    d.fire(EvAfterDelete, afterDelete);
    if (d.state != DataSetState::Inactive && d.generation == gen)
        d.afterMove(Scroll::Always);
}

bool DataSet::modified() const
{
    return d_->modified;
}

// ---------------------------------------------------------------------------------------

void DataSet::setMaster(DataSet* master, const QString& masterField, const QString& detailField)
{
    // Leaves the old master's details list first. With master nullptr the dataset is detached.
    // Nothing is reloaded here: linkValueSet false makes the next open or followMaster read the
    // key.
    Impl& d = *d_;
    if (d.master) {
        auto& ds = d.master->impl().details;
        ds.erase(std::remove(ds.begin(), ds.end(), this), ds.end());
    }
    d.master = master;
    d.masterField = masterField;
    d.detailField = detailField;
    d.linkValueSet = false;
    if (master)
        master->impl().details.push_back(this);
}

void DataSet::disableControls()
{
    // Calls nest; each must be matched by enableControls.
    ++d_->disableCount;
}

void DataSet::enableControls()
{
    Impl& d = *d_;
    // Extra enables are ignored. Only the last matching enable replays a pending change, and it
    // does so once.
    if (d.disableCount == 0)
        return;
    if (--d.disableCount == 0 && d.pendingChange) {
        d.pendingChange = false;
        d.notify(DataEvent::DataChanged);
        d.notify(DataEvent::Scrolled);
        d.syncDetails();
    }
}

bool DataSet::controlsDisabled() const
{
    return d_->disableCount > 0;
}

void DataSet::addObserver(DataSetObserver* o)
{
    // Duplicates are ignored. Observers are held as plain pointers and must be removed before they
    // are destroyed.
    if (std::find(d_->observers.begin(), d_->observers.end(), o) == d_->observers.end())
        d_->observers.push_back(o);
}

void DataSet::removeObserver(DataSetObserver* o)
{
    auto& v = d_->observers;
    v.erase(std::remove(v.begin(), v.end(), o), v.end());
}

} // namespace db
