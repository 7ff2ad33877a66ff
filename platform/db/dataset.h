#pragma once
// Datasets: a table or a query held in memory as rows, with a current row, edit states,
// typed fields, events that carry the business rules, and write-back by key.
// Data modules build their datasets from these classes almost line by line; windows
// observe them through DataSetObserver (see platform/widgets).
//
// This header is the contract between the data modules, the windows and the reports.
//
// Order of events (handlers that are not set are skipped; "notify" is what observers get):
//   open      BeforeOpen, [read rows], notify Opened, details follow, AfterOpen,
//             AfterScroll (only when there is a row)
//   close     [pending change posted], BeforeClose, notify Closed, details follow (empty),
//             AfterClose
//   move      [pending change posted], BeforeScroll, [move], notify Scrolled, details follow,
//             AfterScroll. first, last, locate and gotoBookmark fire even onto the row the
//             cursor stands on; next, prior, moveBy and setRecNo fire nothing when it cannot move.
//   edit      BeforeEdit, [state Edit], AfterEdit (edit on an empty dataset inserts)
//   insert    [pending change posted], BeforeInsert, BeforeScroll, [new row, state Insert,
//             master link filled], OnNewRecord, AfterInsert, notify Scrolled, AfterScroll
//   assign    [converted to the field's type; text checked against the field's range],
//             OnValidate (reads the new value; raising rejects it), [stored], notify
//             RowChanged, OnChange
//   post      notify UpdateRecord, BeforePost, [required fields checked, row written, new id
//             read back], [state Browse], details follow, AfterPost. Posting an unchanged row
//             fires the same events and writes nothing.
//   cancel    BeforeCancel, [changes dropped, state Browse], AfterCancel, then AfterScroll
//             when an insert was cancelled
//   delete    BeforeDelete, BeforeScroll, [row deleted], AfterDelete, details follow,
//             AfterScroll (deleting an unposted insert cancels it)
//   requery   [pending change posted], [rows read again, same row by key], notify DataChanged,
//             details follow, AfterScroll; refresh is the same without AfterScroll
//   read on   [more rows of the statement read], notify RowsAppended; nothing else fires
//
// "[read rows]": an open (a requery, a detail following) reads the first rows and keeps
// the statement for the rest, which comes when something needs it: a move past the rows
// read, recordCount, last, locate or lookup not found among them, a sort SQL cannot give,
// an append, and before anything writes on the connection (see Connection). Between the
// user's actions the rest is read in the background. The rows keep the statement's order
// and what is read is never read again, so a caller sees the same rows as if they had all
// been read at the open. A sort SQL can give is read from the statement in that order; a
// filter on a list not read whole is applied as the rows are read (taking it off or
// changing it reads the statement again). Columns whose type the first rows leave open,
// and a sort SQL cannot give, make the open read every row.
// "[pending change posted]": leaving Edit or Insert for another action posts a changed
// row (BeforePost, AfterPost) and cancels an unchanged one (BeforeCancel, AfterCancel).
// A delete, a cancelled insert and a requery fire AfterScroll even when they leave the
// dataset empty (the handler closes what it opened for the row that went); an open, a
// detail following its master and a new sort or filter fire it only onto a row.
// OnCalcFields runs when a row's calculated fields are first read and again after the row
// changes. A handler already running on a dataset is not started again by a nested action
// of the same dataset (an AfterScroll that requeries its own dataset does not loop), and
// a field's OnValidate/OnChange do not re-enter for the same field.
// AbortSilently raised by a Before* handler or OnNewRecord stops that action quietly: the
// action returns and the dataset stays as it was (the caller checks state() when it cares).
// Any other exception stops the action and reaches the caller.
#include "common/format.h"
#include "common/money.h"
#include "platform/db/db_error.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace db {

class Connection;
class DataSet;

enum class FieldType { Unknown, Integer, Float, Currency, DateTime, Boolean, String, Memo, Blob };
enum class FieldKind { Data, Calculated, Lookup };
enum class DataSetState { Inactive, Browse, Edit, Insert };

// Raised by an event handler to stop the action that fired it without any message
// (an OnNewRecord that refuses the insert, a BeforeDelete that refuses the delete).
class AbortSilently {};
[[noreturn]] void Abort();

class Field {
public:
    Field(DataSet& owner, QString name, FieldType type, FieldKind kind = FieldKind::Data);

    DataSet& dataSet() const { return *owner_; }
    const QString& fieldName() const { return name_; }
    FieldType dataType() const { return type_; }
    FieldKind kind() const { return kind_; }
    int index() const { return index_; }
    // Changes how the stored value is read: a data module marks a Yes/No column Boolean
    // with fieldDefaults("Achitata").setDataType(FieldType::Boolean).
    void setDataType(FieldType t) { type_ = t; }

    // Reading the current row (while OnValidate runs, the value being assigned). NULL on
    // an empty dataset; DbError on a closed one.
    QVariant value() const;
    bool isNull() const;
    QString asString() const;          // plain text; dates in the program's short format
    qint64 asInteger() const;          // 0 for NULL
    double asFloat() const;            // 0 for NULL
    suite::Currency asCurrency() const;
    QDateTime asDateTime() const;      // invalid for NULL
    bool asBoolean() const;

    // Writing: the dataset must be in Edit or Insert (an assignment in Browse raises).
    // Every assignment runs OnValidate (which may raise to refuse it), then OnChange.
    void setValue(const QVariant& v);
    void clear();
    void setAsString(const QString& s); // parsed by type with the program's separators
    void setAsInteger(qint64 v);
    void setAsFloat(double v);
    void setAsCurrency(suite::Currency v);
    void setAsDateTime(const QDateTime& v);
    void setAsBoolean(bool v);

    // Text as grids and edits show it, through DisplayFormat / EditFormat masks
    // ("0.00", "dd.mm.yyyy", "0000000", "0.00 lei").
    QString displayText() const;
    QString editText() const;
    // Any value of this field as grids show it (e.g. to size a column for its format).
    QString displayTextOf(const QVariant& value) const;
    QString displayFormat;
    QString editFormat;
    QString displayLabel; // grid title; the field name when empty
    int displayWidth = 0;
    bool visible = true;
    bool readOnly = false;
    bool required = false;
    // The whole numbers a narrow column holds, from its declared type (TINYINT, Access's
    // Byte: 0 to 255; SMALLINT, 16-bit: -32768 to 32767); none for other columns. Text
    // assigned outside it (what a user types into a grid cell or an edit) raises DbError
    // naming the field and stores nothing; numbers the program assigns are not checked.
    struct Range {
        qint64 low;
        qint64 high;
    };
    std::optional<Range> range;

    // Lookup fields: value shown from lookupDataSet where lookupKeyField equals keyField.
    DataSet* lookupDataSet = nullptr;
    QString keyFields;
    QString lookupKeyFields;
    QString lookupResultField;

    std::function<void(Field&)> onValidate;
    std::function<void(Field&)> onChange;

private:
    friend class DataSet;
    DataSet* owner_;
    QString name_;
    FieldType type_;
    FieldKind kind_;
    int index_ = -1;
};

// What an observer is told. Windows repaint, follow the cursor or refresh editors.
enum class DataEvent {
    Opened,        // fields and rows are new
    Closed,
    Scrolled,      // current row moved
    RowChanged,    // the current row's values changed (an assignment, cancel, refresh)
    DataChanged,   // rows added, removed, re-read, sorted or filtered
    StateChanged,  // Browse/Edit/Insert/Inactive
    UpdateRecord,  // before post: editors write their pending text into the fields
    RowsAppended,  // more rows of the statement were read, after those read before
};

class DataSetObserver {
public:
    virtual ~DataSetObserver() = default;
    virtual void dataSetEvent(DataSet& ds, DataEvent event, Field* field) = 0;
};

enum LocateOption { LocateCaseInsensitive = 1, LocatePartialKey = 2 };

// A position that survives scrolling, sorting and filtering (not a delete of its row).
struct Bookmark {
    std::shared_ptr<void> row;
    bool isValid() const { return row != nullptr; }
};

class DataSet {
public:
    using Handler = std::function<void(DataSet&)>;

    explicit DataSet(QString name = {}, Connection* connection = nullptr);
    virtual ~DataSet();
    DataSet(const DataSet&) = delete;
    DataSet& operator=(const DataSet&) = delete;

    const QString& name() const { return name_; }
    void setName(const QString& n) { name_ = n; }
    Connection* connection() const { return connection_; }
    void setConnection(Connection* c);

    // What the dataset reads: a table by name, or SQL text (replaceable while closed,
    // or by close/setSql/open). Parameters of the SQL keep their values across a change
    // of text when their names are kept.
    void setTableName(const QString& table);
    const QString& tableName() const;
    void setSql(const QString& sql);
    const QString& sql() const;
    bool isTable() const;

    // Parameters by name (":pic" or "pic", ignoring case) or by position (0-based).
    void setParam(const QString& name, const QVariant& value);
    void setParam(int position, const QVariant& value);
    QVariant param(const QString& name) const;
    int paramCount() const;
    QStringList paramNames() const;

    // Where posts write: detected for a single-table SELECT or a table dataset;
    // declared for a join or UNION (only the writable columns are written).
    void setUpdateTable(const QString& table, const QString& keyField, const QStringList& writableColumns = {});

    void open();
    void close();
    bool active() const;
    void setActive(bool a);
    void requery();  // runs the statement again; tries to keep the current row by key
    void refresh();  // same as requery, keeping the current row
    // Reads the rows from the `recNo`-th on (1-based; one past the last appends) again from
    // `tailSql` with `values` bound by position: a statement giving the dataset's columns,
    // in its order, from that row on. A write that changed the end of a long list shows it
    // as stored without the rows before it read again: they stay as they were read. The
    // cursor keeps its row (by key) or its position; notifies as refresh does. Returns false,
    // changing nothing, when the list is sorted or filtered in memory, editing, or not read
    // as far as `recNo`: the caller refreshes then.
    bool rereadFrom(int recNo, const QString& tailSql, const QVariantList& values = {});

    void first();
    void next();
    void prior();
    void last();
    int moveBy(int distance); // returns how far it moved
    bool eof() const;
    bool bof() const;
    int recNo() const;            // 1-based; 0 when empty
    void setRecNo(int recNo);
    int recordCount() const;      // reads every row first
    // The rows read so far (all of them once moreToRead() is false); readMore reads up to
    // `count` more. Grids show what is read and ask for more as the user scrolls.
    int rowsRead() const;
    bool moreToRead() const;
    void readMore(int count);
    bool isEmpty() const;
    DataSetState state() const;

    // Number and date text of this dataset's fields; new datasets take the default.
    void setFormatSettings(const suite::FormatSettings& fs);
    const suite::FormatSettings& formatSettings() const;
    static void setDefaultFormatSettings(const suite::FormatSettings& fs);
    static suite::FormatSettings defaultFormatSettings();

    // Reading another row without moving the cursor or firing events (grids paint every
    // visible row this way); recNo is 1-based as in recNo().
    QVariant valueAt(int recNo, int fieldIndex) const;
    QString displayTextAt(int recNo, int fieldIndex) const;

    // Fields: data fields come from the statement's columns (duplicate names of a join
    // become "Table.Field", and "Alias.Field" finds them too; unnamed expressions are named
    // "Expr1000" + their column index); calculated and lookup fields are added before open.
    // Types from the declared column types: INTEGER Integer, but INTEGER NOT NULL DEFAULT 0
    // (Yes/No) Boolean; CURRENCY Currency; REAL Float; DATE/DATETIME DateTime; VARCHAR
    // String; TEXT Memo, or DateTime when it holds stored dates; an expression takes the
    // type of its values. fieldDefaults(name).setDataType(...) overrides. TINYINT and
    // SMALLINT are Integer with a range (Field::range).
    int fieldCount() const;
    Field& field(int index) const;
    Field& fieldByName(const QString& name) const; // raises DbError naming the field
    Field* findField(const QString& name) const;
    QList<Field*> fields() const;
    Field& addCalculatedField(const QString& name, FieldType type);
    Field& addLookupField(const QString& name, FieldType type, DataSet* lookup, const QString& keyFields,
                          const QString& lookupKeyFields, const QString& resultField);
    // Settings applied to a data field whenever the dataset opens (formats, read-only,
    // labels, handlers, a type such as Boolean), so that they survive a reopen. Only what
    // is set here is applied: a field keeps the other settings a handler gave it, since
    // a reopen keeps the Field objects of the names it reads again.
    Field& fieldDefaults(const QString& name);

    void edit();
    void insert();
    void append();
    void post();
    void cancel();
    void deleteRecord();
    bool modified() const;

    // Master-detail: this dataset follows `master`: its parameter or field `detailField`
    // takes the master's `masterField` on every scroll of the master; an insert fills it.
    void setMaster(DataSet* master, const QString& masterField, const QString& detailField);

    bool locate(const QString& fields, const QVariantList& values, int options = 0); // fields "a;b"
    QVariant lookup(const QString& keyFields, const QVariantList& values, const QString& resultField);
    Bookmark bookmark() const;
    void gotoBookmark(const Bookmark& b);
    bool bookmarkValid(const Bookmark& b) const;

    void disableControls();
    void enableControls();
    bool controlsDisabled() const;

    // Client-side sort "[f] ASC, [g] DESC"; an unknown field raises DbError. Sort and filter
    // set while closed are checked and applied when the dataset opens (a filter that does
    // not fit the columns then makes open raise; a sort that does not fit is dropped).
    void setSort(const QString& sort);
    const QString& sort() const;
    // Client-side filter: = <> < > <= >= and or not ( ) null, '%'/'*' wildcards with =.
    void setFilter(const QString& expression);
    const QString& filter() const;
    void setFiltered(bool on);
    bool filtered() const;

    Handler beforeOpen, afterOpen, beforeClose, afterClose;
    Handler beforeScroll, afterScroll;
    Handler beforeInsert, onNewRecord, afterInsert;
    Handler beforeEdit, afterEdit;
    Handler beforePost, afterPost;
    Handler beforeCancel, afterCancel;
    Handler beforeDelete, afterDelete;
    Handler onCalcFields;

    void addObserver(DataSetObserver* o);
    void removeObserver(DataSetObserver* o);

    struct Impl;
    Impl& impl() const { return *d_; }

private:
    QString name_;
    Connection* connection_ = nullptr;
    std::unique_ptr<Impl> d_;
};

// Each data module registers its datasets by name so that report templates and tests
// can find them ("adoClienti" or "dm.adoClienti").
class DataSetRegistry {
public:
    void add(DataSet& ds, const QString& module = QStringLiteral("dm"));
    // A data module's dataset: named, put on its connection (with the module's formats
    // when it has its own) and added.
    void declare(DataSet& ds, const char* name, Connection& connection,
                 const suite::FormatSettings* formats = nullptr);
    // Every dataset closed, as a data module ends: before their connections go.
    void closeAll() const;
    DataSet* find(const QString& name) const;
    QList<DataSet*> all() const;

private:
    QList<QPair<QString, DataSet*>> entries_;
};

} // namespace db
