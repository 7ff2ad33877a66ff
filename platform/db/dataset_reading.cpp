// Reading a statement's rows: the first part when a dataset opens, the rest on demand
// (a move past the rows read, a count, a search, a sort) or in the background between
// the user's actions, so that a big list shows before it is read whole.
#include "platform/db/dataset_impl.h"

#include "platform/db/connection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <sqlite3.h>
#include <cmath>
#include <cstdint>

namespace db {

namespace {

// A stored amount as a count of ten-thousandths, rounded as Currency::fromValue rounds
// (to nearest, ties to even) without its slower library call; false when out of range.
bool moneyCount(double v, std::int64_t& count)
{
    const long double scaled = static_cast<long double>(v) * suite::Currency::Scale;
    if (!(scaled > -9.2e18L && scaled < 9.2e18L))
        return false;
    count = std::llrint(scaled);
    return true;
}

// One value in its stored form (amounts as counts, stored dates as dates), noted for typing the column.
void appendCell(rows::Builder& b, sqlite3_stmt* st, int i, const ColumnInfo& c, ValuesSeen& seen)
{
    const int t = sqlite3_column_type(st, i);
    // An untyped column (an aggregate) takes the type of its values; a whole number
    // in the first row must not make later fractional rows whole.
    if (t != SQLITE_NULL && (seen.firstTag[i] < 0 || (seen.firstTag[i] == SQLITE_INTEGER && t == SQLITE_FLOAT)))
        seen.firstTag[i] = t;
    switch (t) {
    case SQLITE_NULL:
        b.null();
        break;
    case SQLITE_INTEGER: {
        const sqlite3_int64 v = sqlite3_column_int64(st, i);
        if (c.moneyStore)
            b.money(v * suite::Currency::Scale);
        else
            b.integer(v);
        seen.sawOther[i] = 1;
        break;
    }
    case SQLITE_FLOAT: {
        const double v = sqlite3_column_double(st, i);
        std::int64_t count = 0;
        if (c.moneyStore && moneyCount(v, count))
            b.money(count);
        else
            b.real(v);
        seen.sawOther[i] = 1;
        break;
    }
    case SQLITE_BLOB:
        b.blob(sqlite3_column_blob(st, i), static_cast<std::size_t>(sqlite3_column_bytes(st, i)));
        seen.sawOther[i] = 1;
        break;
    default: {
        const char* s = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        const auto len = static_cast<std::size_t>(sqlite3_column_bytes(st, i));
        std::int64_t secs = 0;
        if ((c.dateStore || c.sniffDates) && !seen.sawOther[i] && rows::ParseIsoDate(s, len, secs)) {
            seen.sawDate[i] = 1;
            if (c.dateStore) {
                b.date(secs);
                break;
            }
        } else {
            seen.sawOther[i] = 1;
        }
        b.text(s, len);
        break;
    }
    }
}

} // namespace

StepResult StepRows(DataSet::Impl& d, sqlite3_stmt* st, ValuesSeen& seen, std::vector<rows::RowPtr>& out,
                    std::size_t limit)
{
    const int n = static_cast<int>(d.cols.size());
    rows::Builder b;
    const std::size_t stop = limit > SIZE_MAX - out.size() ? SIZE_MAX : out.size() + limit;
    // A filter that lets few rows through must not turn a slice of reading into a walk of
    // the whole statement: the rows looked at are bounded too.
    const bool filtering = d.streamFilter != nullptr;
    const std::size_t lookCap = filtering && limit <= SIZE_MAX / kFilterLookFactor ? limit * kFilterLookFactor : SIZE_MAX;
    std::size_t looked = 0;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        b.clear();
        for (int i = 0; i < n; ++i)
            appendCell(b, st, i, d.cols[static_cast<std::size_t>(i)], seen);
        rows::RowPtr row = b.finish();
        if (!filtering || d.passesStreamFilter(*row))
            out.push_back(std::move(row));
        if (out.size() >= stop || ++looked >= lookCap)
            return StepResult::More;
    }
    return rc == SQLITE_DONE ? StepResult::Done : StepResult::Failed;
}

bool TypesSettled(const std::vector<ColumnInfo>& cols, const ValuesSeen& seen)
{
    for (std::size_t i = 0; i < cols.size(); ++i) {
        const ColumnInfo& c = cols[i];
        if (c.type == FieldType::Unknown) {
            const int tag = seen.firstTag[i];
            if (tag < 0 || tag == SQLITE_INTEGER || (tag == SQLITE_TEXT && !seen.sawOther[i]))
                return false;
        } else if (c.sniffDates && seen.sawDate[i] && !seen.sawOther[i]) {
            return false;
        }
    }
    return true;
}

// The statement of a dataset whose rows are not all read yet. It is registered with the
// connection (which has it read to the end before a write when it steps on the connection
// itself) and, when the program runs an event loop, reads the rest in slices short enough
// to keep the window responsive.
class PendingRows final : public PendingRead {
public:
    PendingRows(DataSet::Impl& d, Connection& c, sqlite3_stmt* st, ValuesSeen seen, sqlite3* reader)
        : d_(d), connection_(c), st_(st), seen_(std::move(seen)), reader_(reader)
    {
        connection_.addPendingRead(this);
        if (QCoreApplication::instance()) {
            timer_ = new QTimer;
            timer_->setInterval(0);
            QObject::connect(timer_, &QTimer::timeout, [this] { slice(); });
            timer_->start();
        }
    }
    ~PendingRows() override
    {
        connection_.removePendingRead(this);
        sqlite3_finalize(st_);
        if (reader_)
            connection_.giveBackListReader(reader_);
        if (timer_) {
            // The last slice ends the reading from inside the timer's own signal.
            timer_->stop();
            timer_->disconnect();
            timer_->deleteLater();
        }
    }
    PendingRows(const PendingRows&) = delete;
    PendingRows& operator=(const PendingRows&) = delete;

    void finish() override { d_.readAll(); }
    void drop() override { d_.stopReading(); } // deletes this
    bool holdsWrites() const override { return reader_ == nullptr; }

    sqlite3_stmt* statement() const { return st_; }
    ValuesSeen& seen() { return seen_; }

private:
    void slice()
    {
        // An error cannot travel through the event loop: it is kept and raised by the
        // next action that needs the rows.
        DataSet::Impl& d = d_;
        try {
            QElapsedTimer clock;
            clock.start();
            const std::size_t before = d.rows.size();
            bool more = true;
            while (more && clock.elapsed() < SliceMs)
                more = d.readMore(SliceRows, false); // may delete this
            if (d.rows.size() > before)
                d.notify(DataEvent::RowsAppended);
        } catch (const DbError& e) {
            d.readError = e;
        }
    }

    static constexpr int SliceMs = 6;
    static constexpr int SliceRows = 200;

    DataSet::Impl& d_;
    Connection& connection_;
    sqlite3_stmt* st_;
    ValuesSeen seen_;
    sqlite3* reader_;
    QTimer* timer_ = nullptr;
};

void PendingRowsDeleter::operator()(PendingRows* p) const
{
    delete p;
}

DataSet::Impl::~Impl()
{
    stopReading();
    finalizeCache();
}

void DataSet::Impl::keepReading(sqlite3_stmt* st, ValuesSeen seen, sqlite3* reader)
{
    pending.reset(new PendingRows(*this, *self.connection(), st, std::move(seen), reader));
}

void DataSet::Impl::stopReading()
{
    pending.reset();
}

bool DataSet::Impl::readMore(int count, bool announce)
{
    if (readError) {
        const DbError e = *readError;
        readError.reset();
        throw e;
    }
    if (!pending)
        return false;
    const std::size_t before = rows.size();
    const StepResult r = StepRows(*this, pending->statement(), pending->seen(), rows, static_cast<std::size_t>(count));
    if (rows.size() > before)
        ++version;
    if (r != StepResult::More) {
        const QString msg =
            r == StepResult::Failed ? EngineMessage(sqlite3_db_handle(pending->statement())) : QString();
        stopReading();
        if (r == StepResult::Failed)
            fail(QStringLiteral("Citirea randurilor"), msg);
    }
    if (announce && rows.size() > before)
        notify(DataEvent::RowsAppended);
    return pending != nullptr;
}

void DataSet::Impl::readAll()
{
    if (!pending && !readError)
        return;
    const std::size_t before = rows.size();
    try {
        while (readMore(ReadAllRows, false)) {
        }
    } catch (...) {
        if (rows.size() > before)
            notify(DataEvent::RowsAppended);
        throw;
    }
    if (rows.size() > before)
        notify(DataEvent::RowsAppended);
}

void DataSet::Impl::ensureRows(int count)
{
    if (static_cast<int>(rows.size()) >= count || (!pending && !readError))
        return;
    const std::size_t before = rows.size();
    while (static_cast<int>(rows.size()) < count && readMore(std::max(count - static_cast<int>(rows.size()), MoreRows), false)) {
    }
    if (rows.size() > before)
        notify(DataEvent::RowsAppended);
}

// ---------------------------------------------------------------------------------------

int DataSet::rowsRead() const
{
    return static_cast<int>(d_->rows.size());
}

bool DataSet::moreToRead() const
{
    return d_->pending != nullptr;
}

void DataSet::readMore(int count)
{
    d_->readMore(std::max(count, 1), true);
}

} // namespace db
