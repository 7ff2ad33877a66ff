#pragma once
// Inside of DataSet, shared by the dataset_*.cpp files (not for data modules or windows).
#include "platform/db/dataset.h"
#include "platform/db/table_info.h"
#include "platform/db/dataset_row.h"

#include <QHash>
#include <map>
#include <optional>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

struct FilterNode;
class PendingRows;
struct PendingRowsDeleter {
    void operator()(PendingRows* p) const;
};

struct ColumnInfo {
    QString name;     // field name (duplicates qualified)
    QString rawName;  // as the statement names it
    QString table;    // table the value comes from (empty for expressions)
    QString origin;   // column of that table
    QString declType;
    FieldType type = FieldType::Unknown;
    FieldType declared = FieldType::Unknown; // what the declared type alone says
    std::optional<Field::Range> range; // of a TINYINT or SMALLINT column
    bool hidden = false;   // the rowid a table dataset reads for its key
    bool moneyStore = false;
    bool dateStore = false;
    bool sniffDates = false; // TEXT columns become dates when every value is a stored date
};

struct ParamSlot {
    QString name; // empty for "?"
    QVariant value;
};

// One bit per event handler, for the guard against re-entering a running handler.
enum EventBit : int {
    EvBeforeOpen, EvAfterOpen, EvBeforeClose, EvAfterClose, EvBeforeScroll, EvAfterScroll,
    EvBeforeInsert, EvNewRecord, EvAfterInsert, EvBeforeEdit, EvAfterEdit, EvBeforePost,
    EvAfterPost, EvBeforeCancel, EvAfterCancel, EvBeforeDelete, EvAfterDelete, EvCalcFields
};

struct SortKey {
    int field = -1;
    bool descending = false;
};

// Compares two typed field values for sort, filter and locate (NULL first).
int CompareValues(const QVariant& a, const QVariant& b, FieldType type, bool caseInsensitive);
// A value converted to a field's type; raises DbError naming the field when it cannot be.
QVariant ConvertForField(const Field& f, const QVariant& v);
// The typed value of a stored cell.
QVariant TypedCell(FieldType type, const rows::Cell& c);
// Stored form of a typed value.
void EncodeValue(rows::Builder& b, FieldType type, const QVariant& v);
// Parameter names of SQL text in order of first appearance ("" for each "?").
QStringList ScanParameters(const QString& sql);
// True for UNION / INTERSECT / EXCEPT statements: their rows come from several tables.
bool IsCompoundSelect(const QString& sql);
// Table aliases of the FROM clauses ("c" -> "Clienti"), keys in lower case.
QHash<QString, QString> ScanAliases(const QString& sql);
std::vector<SortKey> ParseSort(const DataSet& ds, const QString& text);
std::shared_ptr<FilterNode> ParseFilter(const DataSet& ds, const QString& text);
bool EvalFilter(const FilterNode& node, const std::function<QVariant(int)>& valueOf, const DataSet& ds);

// What each column's values looked like, for typing the columns the statement leaves untyped.
struct ValuesSeen {
    explicit ValuesSeen(std::size_t n) : sawDate(n, 0), sawOther(n, 0), firstTag(n, -1) {}
    std::vector<char> sawDate, sawOther;
    std::vector<int> firstTag;
};

// Key of a row for finding it again after the rows are read anew (null without a key).
QVariant KeyOf(const DataSet::Impl& d, const rows::Row& row);

// Steps a statement for up to `limit` more rows appended to `out` (dataset_reading.cpp).
// Under a stream filter only the rows it lets through are appended, and at most
// kFilterLookFactor * limit rows are looked at in one call.
enum class StepResult { More, Done, Failed };
constexpr std::size_t kFilterLookFactor = 32;
StepResult StepRows(DataSet::Impl& d, sqlite3_stmt* st, ValuesSeen& seen, std::vector<rows::RowPtr>& out,
                    std::size_t limit);
// Whether the rows read so far settle the type of every column typed from its values:
// an expression whose first value is whole may turn fractional further down, and a TEXT
// column of nothing but dates so far may still hold other text.
bool TypesSettled(const std::vector<ColumnInfo>& cols, const ValuesSeen& seen);

struct DataSet::Impl {
    // Rows an open reads at once: a screenful with room to spare. The rest is read on demand
    // in parts of MoreRows (ReadAllRows when everything is wanted) or in the background.
    static constexpr int FirstRows = 256;
    static constexpr int MoreRows = 1000;
    static constexpr int ReadAllRows = 4096;

    explicit Impl(DataSet& s);

    DataSet& self;

    // What is read.
    QString tableName;
    QString sql;
    bool isTable = false;
    std::vector<ParamSlot> params;

    // Where posts go (declared, or detected on open).
    QString declUpdateTable, declKeyField;
    QStringList declWritable;
    QString updateTable;       // effective
    int keyColumn = -1;        // storage column of the key
    QString keyColumnName;     // column name in the update table
    std::vector<QString> target; // per storage column: column name in the update table, or empty
    QString readOnlyReason;
    QHash<QString, QString> aliases;

    // Columns and fields.
    std::vector<ColumnInfo> cols;
    std::vector<std::unique_ptr<Field>> fields;  // data fields, then calculated and lookup
    std::vector<int> fieldColumn;                // storage column per field, -1 for others
    std::vector<int> calcSlot;                   // slot of a calculated field, -1 for others
    QHash<QString, int> byName;                  // lower-case name -> field index
    std::map<QString, std::unique_ptr<Field>> defaults;
    std::vector<std::unique_ptr<Field>> retired;     // fields of an earlier open no longer produced

    // Rows: `rows` is what navigation sees; `base` holds every row while a sort or filter is on.
    std::vector<rows::RowPtr> rows;
    std::vector<rows::RowPtr> base;
    bool viewOn = false;
    int cur = -1;
    bool bof = true;
    bool eof = true;
    DataSetState state = DataSetState::Inactive;
    quint64 generation = 0; // bumps whenever the rows are read again or dropped
    quint64 version = 0;    // bumps on every change of row content
    // The statement of rows not read yet (rows holds the first ones, in statement order or
    // in the order of the sort put into SQL, those the filter lets through when streamFilter
    // is set); a background read that failed keeps its error here.
    std::unique_ptr<PendingRows, PendingRowsDeleter> pending;
    std::optional<DbError> readError;
    // The rows came from the statement ordered by the sort (see sqlOrderBy): they are in
    // the sort's order, not in the statement's own.
    bool sqlSorted = false;
    // The filter of a list not read whole, applied to the rows as they are read: rows holds
    // only those it lets through (the others were never kept), so taking the filter off or
    // changing it reads the statement again.
    std::shared_ptr<FilterNode> streamFilter;
    bool streamFiltered = false;

    // Cell offsets of one row, cached while it is current.
    const rows::Row* offRow = nullptr;
    std::vector<std::uint32_t> offsets;

    // Edit buffer (one value per storage column) while in Edit or Insert.
    std::vector<QVariant> buf;
    std::vector<char> changed;
    bool modified = false;
    int readRow = -1; // a row read without moving the cursor (index into rows)
    int validatingField = -1;
    QVariant validatingValue;
    std::vector<char> fieldBusy;  // OnValidate/OnChange running per field
    std::vector<char> fieldNested; // the field was assigned again by its own OnValidate

    // Calculated fields.
    std::unordered_map<const rows::Row*, std::vector<QVariant>> calc;
    std::vector<QVariant> editCalc;
    bool editCalcValid = false;
    bool calculating = false;
    std::vector<QVariant>* calcTarget = nullptr;

    // Sort and filter.
    QString sortText, filterText;
    bool filterOn = false;
    std::vector<SortKey> sortKeys;
    std::shared_ptr<FilterNode> filterTree;

    // Master-detail.
    DataSet* master = nullptr;
    QString masterField, detailField;
    bool linkByParam = false;
    QVariant linkValue;
    bool linkValueSet = false;
    std::vector<DataSet*> details;

    // Observers and controls.
    std::vector<DataSetObserver*> observers;
    int disableCount = 0;
    bool pendingChange = false;

    // Events already running (bit per event) and the post in progress.
    std::uint32_t running = 0;
    bool posting = false;

    suite::FormatSettings fs;

    // Prepared write statements by text.
    std::map<QString, sqlite3_stmt*> stmtCache;
    sqlite3* stmtCacheHandle = nullptr; // a reopened connection gets new statements

    // Lookup index: key text -> row, rebuilt when `version` moves.
    struct LookupIndex {
        quint64 version = ~0ull;
        QHash<QString, rows::Row*> map;
    };
    std::map<QString, LookupIndex> lookupIndex;

    ~Impl();

    // dataset.cpp
    sqlite3* handle() const;
    QString purpose(const QString& what) const;
    [[noreturn]] void fail(const QString& what, const QString& message) const;
    void requireActive(const QString& what) const;
    void requireBrowseRow(const QString& what) const;
    bool fire(int bit, const DataSet::Handler& h);
    void notify(DataEvent e, Field* f = nullptr);
    void load(int keepPosition, const QVariant& keepKey);
    void dropRows();
    bool checkBrowseMode();
    // Which moves end with AfterScroll: OntoRow fires only when a row is current (like
    // an open: a detail following its master, a new sort or filter); Always fires even
    // when the move left no row (a delete, a cancelled insert, a requery), so that what
    // the handler opened for the row that went is closed again.
    enum class Scroll { None, OntoRow, Always };
    void afterMove(Scroll scroll);
    void moveCursor(int target); // with the scroll events, even onto the current row
    void syncDetails();
    void followMaster();
    void bindParams(sqlite3_stmt* st) const;
    sqlite3_stmt* cached(const QString& sql);
    void finalizeCache();
    void startEdit(const rows::Row* row);
    void write();
    void removeRow(int index);
    void rebuildView();
    void applyView(const rows::RowPtr& keep);

    // dataset_sort.cpp
    QString sqlOrderBy() const;
    bool sortNeedsRereading() const;
    bool filterNeedsRereading() const { return streamFiltered || pending; }
    bool passesStreamFilter(const rows::Row& row);

    // dataset_reading.cpp
    // `reader`: the list reader the statement steps on (given back when it ends); null for the connection's own.
    void keepReading(sqlite3_stmt* st, ValuesSeen seen, sqlite3* reader);
    void stopReading();
    bool readMore(int count, bool announce); // false once every row is read
    void readAll();
    void ensureRows(int count); // at least `count` rows read, or every row there is

    // dataset_columns.cpp
    void describe(sqlite3_stmt* st);
    const TableColumn* tableColumn(const QString& table, const QString& column) const;
    void buildFields();
    void detectUpdateTarget();
    void typeFromValues(const std::vector<char>& sawDate, const std::vector<char>& sawOther,
                        const std::vector<int>& firstTag);
    int findFieldIndex(const QString& name) const;

    // dataset_field.cpp
    QVariant fieldValue(const Field& f);
    QVariant storedValue(int field, const rows::Row& row);
    const rows::Row* rowForRead(bool& editing) const;
    std::vector<QVariant>& calcValues(bool& fresh);
    void runCalc(std::vector<QVariant>& target);
    QVariant lookupValue(const Field& f);
    void assign(Field& f, const QVariant& v);
    const rows::Cell currentCell(const rows::Row& row, int column);
};

// Runs a reading of another row with the cursor left where it is.
class ReadRowScope {
public:
    ReadRowScope(DataSet::Impl& d, int row) : d_(d), old_(d.readRow) { d_.readRow = row; }
    ~ReadRowScope() { d_.readRow = old_; }

private:
    DataSet::Impl& d_;
    int old_;
};

} // namespace db
