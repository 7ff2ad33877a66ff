/*
 * Command wraps one SQLite prepared statement. It prepares the statement on first use, binds
 * values by name or position, and runs it either whole (execute, scalar) or row by row (step,
 * column). Before a statement that writes or ends a transaction first steps, the connection waits
 * for a due intact check and reads pending dataset statements to their end. Each bind resets the
 * statement, so the next run starts over; setSql finalizes it and forgets the cached parameter
 * names. Failures throw DbError labelled with the purpose, or with the first 120 characters of the
 * simplified SQL when no purpose was set.
 */
#include "platform/db/command.h"

#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/value.h"

#include <QRegularExpression>

#include <sqlite3.h>

namespace db {

namespace {

// A statement that must not run while a dataset's statement is still stepping: a write,
// or a transaction's begin or end (SQLite counts these read-only, yet a rollback aborts
// every reader of the connection).
bool endsReaders(sqlite3_stmt* st)
{
    // A statement SQLite counts as writing ends readers without its text being looked at.
    if (!sqlite3_stmt_readonly(st))
        return true;
    const QString text = QString::fromUtf8(sqlite3_sql(st)).trimmed();
    // A case-insensitive prefix test on the trimmed text, so "begin immediate" matches BEGIN.
    for (const char* word : {"BEGIN", "COMMIT", "END", "ROLLBACK", "SAVEPOINT", "RELEASE"})
        if (text.startsWith(QLatin1String(word), Qt::CaseInsensitive))
            return true;
    return false;
}

// A desk's own work table, made in the connection's temporary schema, writes nothing
// into the file.
bool MakesTemporaryTable(sqlite3_stmt* st)
{
    const QString text = QString::fromUtf8(sqlite3_sql(st)).trimmed();
    // Compiled once for all calls. It needs whitespace after the keyword, so "create temp table
    // t(x)" and "CREATE TEMPORARY VIEW v" both match.
    static const QRegularExpression temporary(QStringLiteral("^CREATE\\s+TEMP(ORARY)?\\s"),
                                              QRegularExpression::CaseInsensitiveOption);
    return temporary.match(text).hasMatch();
}

} // namespace

void Command::beforeWrite()
{
    // Temporary tables skip the wait for the intact check, but pending reads are still finished.
    if (!MakesTemporaryTable(stmt_))
        connection_->awaitIntactCheck();
    connection_->finishPendingReads();
}

Command::Command(Connection& connection, QString sql, QString purpose)
    : connection_(&connection), sql_(std::move(sql)), purpose_(std::move(purpose))
{
}

Command::~Command()
{
    sqlite3_finalize(stmt_);
}

void Command::setSql(const QString& sql)
{
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    namesRead_ = false;
    names_.clear();
    foldedNames_.clear();
    sql_ = sql;
}

void Command::fail(int rc) const
{
    const QString msg = EngineMessage(connection_->handle(), rc);
    throw DbError(purpose_.isEmpty() ? sql_.simplified().left(120) : purpose_, msg);
}

void Command::prepare()
{
    if (stmt_)
        return;
    const QByteArray text = sql_.toUtf8();
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(connection_->handle(), text.constData(), static_cast<int>(text.size()), &stmt_,
                                      &tail);
    if (rc != SQLITE_OK) {
        stmt_ = nullptr;
        fail(rc);
    }
    // SQLite reports success and leaves no statement when the text is empty or only a comment.
    if (!stmt_)
        throw DbError(purpose_, QStringLiteral("Comanda SQL este goala."));
    // The tail is the text after the first statement. Only whitespace or one ";" may follow, so
    // "SELECT 1; SELECT 2" is refused and nothing stays prepared.
    if (tail && QByteArray(tail).trimmed().size() > 0 && QByteArray(tail).trimmed() != ";") {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        throw DbError(purpose_, QStringLiteral("O comanda poate contine o singura instructiune SQL."));
    }
}

sqlite3_stmt* Command::statement()
{
    prepare();
    return stmt_;
}

QStringList Command::parameterNames()
{
    prepare();
    // Cached until setSql replaces the text.
    if (namesRead_)
        return names_;
    QStringList names;
    const int n = sqlite3_bind_parameter_count(stmt_);
    for (int i = 1; i <= n; ++i) {
        const char* raw = sqlite3_bind_parameter_name(stmt_, i);
        QString name = raw ? QString::fromUtf8(raw) : QString();
        // An anonymous "?" keeps an empty name, so entry i still matches SQLite's index i+1.
        if (!name.isEmpty() && (name[0] == QLatin1Char(':') || name[0] == QLatin1Char('@') || name[0] == QLatin1Char('$')))
            name.remove(0, 1);
        names << name;
    }
    names_ = names;
    foldedNames_.clear();
    for (const QString& n : names)
        foldedNames_ << n.toCaseFolded();
    namesRead_ = true;
    return names;
}

Command& Command::bind(const QString& name, const QVariant& value)
{
    // Compared in place, without a copy of the name: a rule that writes many rows binds
    // a score of parameters per row.
    const QStringView wanted = name.startsWith(QLatin1Char(':')) ? QStringView(name).mid(1) : QStringView(name);
    // A statement's named parameter is the field the text goes to.
    if (value.metaType().id() == QMetaType::QString)
        RequirePlainText(wanted.toString(), value.toString());
    parameterNames();
    bool found = false;
    // The loop does not stop at the first match: every slot with this name gets the value.
    for (int i = 0; i < foldedNames_.size(); ++i) {
        // The size test skips names of another length before the case-insensitive comparison.
        if (foldedNames_[i].size() == wanted.size() && wanted.compare(foldedNames_[i], Qt::CaseInsensitive) == 0) {
            // A statement that has stepped must be reset before it is bound. Clearing stepped_
            // makes the next step check again for a write.
            sqlite3_reset(stmt_);
            stepped_ = false;
            BindVariant(stmt_, i + 1, value);
            found = true;
        }
    }
    if (!found)
        throw DbError(purpose_, QStringLiteral("Parametrul '%1' nu exista.").arg(name));
    return *this;
}

Command& Command::bind(int position, const QVariant& value)
{
    prepare();
    // Positions count from 0: with three parameters, 0 to 2 are valid and go to SQLite's indexes 1
    // to 3.
    if (position < 0 || position >= sqlite3_bind_parameter_count(stmt_))
        throw DbError(purpose_, QStringLiteral("Parametrul %1 nu exista.").arg(position));
    if (value.metaType().id() == QMetaType::QString)
        RequirePlainText({}, value.toString());
    sqlite3_reset(stmt_);
    stepped_ = false;
    BindVariant(stmt_, position + 1, value);
    return *this;
}

void Command::clearBindings()
{
    if (stmt_)
        sqlite3_clear_bindings(stmt_);
}

int Command::execute()
{
    prepare();
    // endsReaders is asked only when a pending read or a due check could be affected.
    if ((connection_->hasPendingReads() || connection_->writesWaitForCheck()) && endsReaders(stmt_))
        beforeWrite();
    // This reset restarts a statement that step left half-read.
    sqlite3_reset(stmt_);
    int rc;
    while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        sqlite3_reset(stmt_);
        fail(rc);
    }
    sqlite3_reset(stmt_);
    stepped_ = false;
    // The count is the connection's, for the statement that finished last, which is this one.
    return sqlite3_changes(connection_->handle());
}

QVariant Command::scalar()
{
    prepare();
    if ((connection_->hasPendingReads() || connection_->writesWaitForCheck()) && endsReaders(stmt_))
        beforeWrite();
    sqlite3_reset(stmt_);
    // Only the first row is read; the reset below releases the rest of the result.
    const int rc = sqlite3_step(stmt_);
    QVariant v;
    if (rc == SQLITE_ROW)
        v = ColumnVariant(stmt_, 0);
    else if (rc != SQLITE_DONE) {
        sqlite3_reset(stmt_);
        fail(rc);
    }
    sqlite3_reset(stmt_);
    return v;
}

qint64 Command::lastInsertId() const
{
    return connection_->lastInsertId();
}

bool Command::step()
{
    prepare();
    // Only the first step of a run checks: later steps continue a statement already cleared to
    // run.
    if (!stepped_ && (connection_->hasPendingReads() || connection_->writesWaitForCheck()) && endsReaders(stmt_))
        beforeWrite();
    const int rc = sqlite3_step(stmt_);
    stepped_ = true;
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    sqlite3_reset(stmt_);
    fail(rc);
    // fail always throws, so this return is never reached.
    return false;
}

void Command::reset()
{
    if (stmt_)
        sqlite3_reset(stmt_);
    stepped_ = false;
}

int Command::columnCount()
{
    prepare();
    return sqlite3_column_count(stmt_);
}

QString Command::columnName(int i)
{
    prepare();
    return QString::fromUtf8(sqlite3_column_name(stmt_, i));
}

QString Command::columnDeclaredType(int i)
{
    prepare();
    const char* t = sqlite3_column_decltype(stmt_, i);
    return t ? QString::fromUtf8(t) : QString();
}

QString Command::columnTable(int i)
{
    prepare();
    const char* t = sqlite3_column_table_name(stmt_, i);
    return t ? QString::fromUtf8(t) : QString();
}

QString Command::columnOrigin(int i)
{
    prepare();
    const char* t = sqlite3_column_origin_name(stmt_, i);
    return t ? QString::fromUtf8(t) : QString();
}

QVariant Command::column(int i) const
{
    // There is no prepare here. The value is meaningful only after step has returned true.
    return ColumnVariant(stmt_, i);
}

} // namespace db
