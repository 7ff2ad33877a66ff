#include "platform/db/journal_mode.h"

#include "common/suite_paths.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/file_system.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <cerrno>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace db {

namespace {

const char* const kNoteText =
    "Acest dosar al programelor a fost folosit de pe un disc din retea.\n"
    "De aceea toate programele, de pe toate calculatoarele, tin bazele de date in modul\n"
    "cu jurnal (fara WAL), singurul care poate fi folosit de mai multe calculatoare deodata.\n"
    "Stergeti acest fisier numai daca dosarul nu mai este folosit din retea.\n";

QString NotePath(const QString& folder)
{
    return QDir(folder).filePath(QString::fromLatin1(NetworkUseNoteName));
}

bool WriteNote(const QString& folder)
{
    QFile note(NotePath(folder));
    if (note.exists())
        return true;
    if (!note.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return note.exists(); // another program wrote it first
    const bool written = note.write(kNoteText) > 0;
    note.close();
    return written;
}

// One lock request on the lock file's first byte. Open-file-description locks: they
// conflict between two connections of one process too, and closing the file drops only
// this connection's lock.
bool Lock(int fd, short type)
{
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 1;
    return fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

bool HeldElsewhere()
{
    return errno == EAGAIN || errno == EACCES;
}

// The mode as the file has it now: a read takes up a change another connection made
// before this one took its lock.
QByteArray CurrentJournalMode(sqlite3* h)
{
    sqlite3_exec(h, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    QByteArray mode;
    if (sqlite3_prepare_v2(h, "PRAGMA journal_mode;", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        mode = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return mode;
}

[[noreturn]] void RefuseWalHeldElsewhere(const QString& path, const QString& purpose)
{
    throw DbError(purpose, QStringLiteral("Fisierul '%1' se afla pe un disc din retea si este deschis in modul WAL "
                                          "de alt program. Nu poate fi folosit in siguranta pana cand toate "
                                          "programele care il folosesc, de pe toate calculatoarele, sunt inchise.")
                               .arg(path));
}

// Back to the rollback journal, which SQLite itself does only when no other connection has
// the file open in WAL mode (one of a program that holds no lock file, too); while one has,
// the file is not used at all rather than written beside that connection.
void UseRollbackJournal(sqlite3* h, const QString& path, const QString& purpose)
{
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(h, "PRAGMA journal_mode=DELETE;", -1, &st, nullptr);
    QByteArray mode;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            mode = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            rc = SQLITE_OK;
        }
    }
    const QString engine = QString::fromUtf8(sqlite3_errmsg(h));
    sqlite3_finalize(st);
    const int primary = rc & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED || (rc == SQLITE_OK && mode != "delete"))
        RefuseWalHeldElsewhere(path, purpose);
    if (rc != SQLITE_OK)
        throw DbError(purpose, engine);
}

} // namespace

QString SuiteFolderOf(const QString& databasePath)
{
    const QString own = QFileInfo(databasePath).absolutePath();
    const QFileInfo dbFolder(own);
    if (dbFolder.fileName().compare(QLatin1String("db"), Qt::CaseInsensitive) != 0)
        return own;
    const QFileInfo programFolder(dbFolder.absolutePath());
    for (suite::Program p : {suite::Program::Invoicing, suite::Program::Stock, suite::Program::Incoming,
                             suite::Program::CashBook})
        if (programFolder.fileName().compare(suite::ProgramFolderName(p), Qt::CaseInsensitive) == 0)
            return programFolder.absolutePath();
    return own;
}

bool UsedFromNetwork(const QString& databasePath)
{
    return QFileInfo::exists(NotePath(SuiteFolderOf(databasePath)))
        || QFileInfo::exists(NotePath(QFileInfo(databasePath).absolutePath()));
}

bool RememberNetworkUse(const QString& databasePath)
{
    return WriteNote(SuiteFolderOf(databasePath)) || WriteNote(QFileInfo(databasePath).absolutePath());
}

OpenDatabaseLock::OpenDatabaseLock(const QString& databasePath)
{
    const QByteArray name = QFile::encodeName(databasePath + QStringLiteral("-lock"));
    fd_ = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0) // made by another user: it still takes a shared lock
        fd_ = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0)
        return;
    // An exclusive holder is changing the mode: that takes one statement, waited for here as
    // a write lock is.
    const QDeadlineTimer deadline(Connection::BusyTimeoutMs);
    while (!(held_ = Lock(fd_, F_RDLCK)) && HeldElsewhere() && !deadline.hasExpired())
        QThread::msleep(10);
}

OpenDatabaseLock::~OpenDatabaseLock()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool OpenDatabaseLock::tryAlone()
{
    return held_ && Lock(fd_, F_WRLCK);
}

void OpenDatabaseLock::share()
{
    if (held_)
        held_ = Lock(fd_, F_RDLCK);
}

void ChooseJournalMode(sqlite3* h, const QString& path, const QString& purpose, OpenDatabaseLock& lock)
{
    bool rollback = CurrentFileSystemProbe().kindOf(path) == FileSystemKind::Network;
    if (rollback)
        RememberNetworkUse(path);
    else
        rollback = UsedFromNetwork(path);
    const bool wal = CurrentJournalMode(h) == "wal";
    if (rollback) {
        if (!wal)
            return;
        // Without a usable lock file, SQLite's own check below is all there is.
        if (lock.usable() && !lock.tryAlone())
            RefuseWalHeldElsewhere(path, purpose);
        UseRollbackJournal(h, path, purpose);
        lock.share();
        return;
    }
    if (wal || !lock.tryAlone())
        return; // another connection has it open: it stays in the rollback journal, which is safe
    // A mode SQLite cannot switch to (a file system without shared memory) leaves the
    // rollback journal in place as well.
    sqlite3_exec(h, "PRAGMA journal_mode=WAL;", nullptr, nullptr, nullptr);
    lock.share();
}

} // namespace db
