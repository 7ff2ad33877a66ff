// Reading the end of a list again: what a write changed at the end of a long list (the rows
// from the first one it changed on) replaces the rows read before, the others stay.
#include "platform/db/dataset_impl.h"

#include "platform/db/connection.h"
#include "platform/db/value.h"

#include <sqlite3.h>
#include <limits>

namespace db {

bool DataSet::rereadFrom(int recNo, const QString& tailSql, const QVariantList& values)
{
    Impl& d = *d_;
    d.requireActive(QStringLiteral("Reimprospatarea"));
    const bool filtering = d.filterOn && !d.filterText.trimmed().isEmpty();
    if (d.state != DataSetState::Browse || d.viewOn || !d.sortText.isEmpty() || filtering || d.streamFiltered)
        return false;
    const int from = recNo - 1;
    if (from < 0 || from > static_cast<int>(d.rows.size()))
        return false;

    // Every row from `from` on comes from the tail: the rest of the statement read before
    // (on a list reader it would show the file as it was) is not wanted any more.
    sqlite3* h = d.handle();
    sqlite3_stmt* st = nullptr;
    const QByteArray utf = tailSql.toUtf8();
    if (sqlite3_prepare_v2(h, utf.constData(), static_cast<int>(utf.size()), &st, nullptr) != SQLITE_OK || !st)
        d.fail(QStringLiteral("Reimprospatarea"), EngineMessage(h));
    struct Finalize {
        sqlite3_stmt* st;
        ~Finalize() { sqlite3_finalize(st); }
    } finalize{st};
    if (sqlite3_column_count(st) != static_cast<int>(d.cols.size()))
        d.fail(QStringLiteral("Reimprospatarea"), QStringLiteral("Comanda nu da coloanele listei."));
    for (int i = 0; i < values.size(); ++i)
        BindVariant(st, i + 1, values[i]);
    ValuesSeen seen(d.cols.size());
    std::vector<rows::RowPtr> tail;
    if (StepRows(d, st, seen, tail, std::numeric_limits<std::size_t>::max()) != StepResult::Done)
        d.fail(QStringLiteral("Citirea randurilor"), EngineMessage(h));

    const QVariant key = d.cur >= from ? KeyOf(d, *d.rows[static_cast<std::size_t>(d.cur)]) : QVariant();
    d.stopReading();
    d.readError.reset();
    d.rows.resize(static_cast<std::size_t>(from));
    d.rows.insert(d.rows.end(), tail.begin(), tail.end());
    d.calc.clear();
    d.offRow = nullptr;
    d.lookupIndex.clear();
    ++d.generation;
    ++d.version;
    if (d.cur >= from) {
        int at = -1;
        if (key.isValid())
            for (std::size_t i = static_cast<std::size_t>(from); i < d.rows.size() && at < 0; ++i)
                if (CompareValues(KeyOf(d, *d.rows[i]), key, FieldType::Unknown, false) == 0)
                    at = static_cast<int>(i);
        d.cur = at >= 0 ? at : std::min(d.cur, static_cast<int>(d.rows.size()) - 1);
    }
    if (d.rows.empty())
        d.cur = -1;
    else if (d.cur < 0)
        d.cur = 0;
    d.bof = d.eof = d.rows.empty();
    d.notify(DataEvent::DataChanged);
    d.afterMove(Impl::Scroll::None);
    return true;
}

} // namespace db
