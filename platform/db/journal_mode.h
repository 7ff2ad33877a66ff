#pragma once
// Which journal a database keeps, and when a program may change it.
//
// On this computer's own disk a database is kept in WAL mode; on a network share in the
// rollback journal, where the share's file locks serialise the computers (WAL's index is
// shared memory that each computer keeps for itself). Two rules keep the computers in step:
// - the suite folder remembers that it has been used from a share (a note file written by
//   the first program that finds itself there), and from then on every program, also one
//   started from the disk of the computer that holds the share, keeps the rollback journal;
// - every connection holds, for as long as it is open, a shared lock on the database's
//   lock file ("<database>-lock"), and the mode is changed only under that lock taken
//   exclusively: never while another connection, of any program on any computer that
//   reaches the file, has the database open.
#include <QString>

struct sqlite3;

namespace db {

// The note a suite folder keeps once it has been used from a network share.
inline constexpr const char* NetworkUseNoteName = "folosit-din-retea.txt";

// The suite folder of a database: the root above "<program folder>/db/" when the database
// lies in a program's db folder, else the database's own folder.
QString SuiteFolderOf(const QString& databasePath);

// Whether the database's suite folder (or its own folder) holds the note.
bool UsedFromNetwork(const QString& databasePath);
// Writes the note into the suite folder (into the database's folder when the suite folder
// cannot be written); false when neither can be written.
bool RememberNetworkUse(const QString& databasePath);

// The lock that tells the connections of one database of each other. Taken shared when the
// connection opens (waiting out a mode change under way); released when it closes.
class OpenDatabaseLock {
public:
    explicit OpenDatabaseLock(const QString& databasePath);
    ~OpenDatabaseLock();
    OpenDatabaseLock(const OpenDatabaseLock&) = delete;
    OpenDatabaseLock& operator=(const OpenDatabaseLock&) = delete;

    // False when the lock file cannot be made or locked here (a folder that cannot be
    // written, a share without locks): nobody can then be known to be alone.
    bool usable() const { return held_; }
    // Takes the lock exclusively when no other connection holds it; true when taken.
    bool tryAlone();
    // Back to shared after tryAlone.
    void share();

private:
    int fd_ = -1;
    bool held_ = false;
};

// Sets the journal mode of a connection just opened on `path`: the rollback journal on a
// share or in a suite folder used from one, WAL otherwise; a change of mode only when
// `lock` shows no other connection. A WAL database that must go back to the rollback
// journal while another connection holds it is refused by name (DbError); one that would go
// to WAL while another holds it stays in the rollback journal.
void ChooseJournalMode(sqlite3* h, const QString& path, const QString& purpose, OpenDatabaseLock& lock);

} // namespace db
