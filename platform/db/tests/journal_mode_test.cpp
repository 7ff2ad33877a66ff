// Which journal a database gets: WAL on this computer's own disk, the rollback journal on
// a network share, where WAL's shared-memory index would be each computer's own.
#include "platform/db/command.h"
#include "platform/db/connection.h"
#include "platform/db/create_database.h"
#include "platform/db/db_error.h"
#include "platform/db/file_system.h"
#include "platform/testing/network_share.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <linux/magic.h>
#include <memory>
#include <optional>
#include <sqlite3.h>

namespace {

const char* kSchema = "CREATE TABLE Clienti (id INTEGER PRIMARY KEY, Cumparator TEXT);";

// A database of kSchema at `path`, made without any of our connections.
void MakeDatabase(const QTemporaryDir& tmp, const QString& path)
{
    const QString schema = tmp.filePath("schema.sql");
    QFile f(schema);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(kSchema);
    f.close();
    ASSERT_TRUE(db::CreateDatabaseIfMissing(schema, path));
}

// The file's own record of its mode: header bytes 18 and 19 are 2 in WAL mode, 1 otherwise.
int HeaderWriteVersion(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    return static_cast<unsigned char>(f.read(20).at(18));
}

QString JournalMode(db::Connection& c)
{
    return db::Command(c, "PRAGMA journal_mode").scalar().toString();
}

int Clients(db::Connection& c)
{
    return db::Command(c, "SELECT count(*) FROM Clienti").scalar().toInt();
}

// Another program's connection, in WAL mode, straight through SQLite.
struct WalHolder {
    sqlite3* h = nullptr;
    explicit WalHolder(const QString& path)
    {
        sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
        exec("PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;");
    }
    ~WalHolder() { sqlite3_close_v2(h); }
    WalHolder(const WalHolder&) = delete;
    WalHolder& operator=(const WalHolder&) = delete;
    int exec(const char* sql) { return sqlite3_exec(h, sql, nullptr, nullptr, nullptr); }
};

} // namespace

TEST(FileSystemKind, NetworkFileSystemsAndFuseMountsOfThem)
{
    const struct {
        unsigned long magic;
        const char* mountType;
        db::FileSystemKind kind;
    } cases[] = {
        {NFS_SUPER_MAGIC, "nfs4", db::FileSystemKind::Network},
        {SMB_SUPER_MAGIC, "smbfs", db::FileSystemKind::Network},
        {0xFF534D42ul, "cifs", db::FileSystemKind::Network},
        {0xFE534D42ul, "smb3", db::FileSystemKind::Network},
        {FUSE_SUPER_MAGIC, "fuse.sshfs", db::FileSystemKind::Network},
        {FUSE_SUPER_MAGIC, "fuse.smbnetfs", db::FileSystemKind::Network},
        {FUSE_SUPER_MAGIC, "fuse.gvfsd-fuse", db::FileSystemKind::Network},
        {FUSE_SUPER_MAGIC, "", db::FileSystemKind::Network},
        {FUSE_SUPER_MAGIC, "fuseblk", db::FileSystemKind::Local},
        {EXT4_SUPER_MAGIC, "ext4", db::FileSystemKind::Local},
        {BTRFS_SUPER_MAGIC, "btrfs", db::FileSystemKind::Local},
        {TMPFS_MAGIC, "tmpfs", db::FileSystemKind::Local},
        {OVERLAYFS_SUPER_MAGIC, "overlay", db::FileSystemKind::Local},
        {0x58465342ul, "xfs", db::FileSystemKind::Local},
    };
    for (const auto& c : cases)
        EXPECT_EQ(db::FileSystemKindOf(c.magic, QString::fromUtf8(c.mountType)), c.kind) << c.mountType;

    QTemporaryDir tmp; // the tests' own temporary folder is on this computer's disk
    const QString file = tmp.filePath("t.db");
    MakeDatabase(tmp, file);
    EXPECT_EQ(db::SystemFileSystemProbe().kindOf(file), db::FileSystemKind::Local);
    EXPECT_EQ(&db::CurrentFileSystemProbe(), &db::SystemFileSystemProbe());
}

// A new database takes WAL on a local disk and keeps the rollback journal on a share; both
// write and read, and on the share no WAL file is left beside the database.
TEST(JournalMode, WalOnALocalDiskRollbackJournalOnAShare)
{
    const struct {
        bool share;
        const char* mode;
        int header;
    } cases[] = {{false, "wal", 2}, {true, "delete", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        QTemporaryDir tmp;
        const QString path = tmp.filePath("produse.db");
        MakeDatabase(tmp, path);
        std::optional<sys::TestNetworkShare> share;
        if (c.share)
            share.emplace(tmp.path());
        db::Connection cnc("cnc");
        cnc.open(path);
        EXPECT_EQ(JournalMode(cnc), c.mode);
        EXPECT_EQ(HeaderWriteVersion(path), c.header);
        db::Command(cnc, "INSERT INTO Clienti (Cumparator) VALUES ('ALFA SRL')").execute();
        EXPECT_EQ(Clients(cnc), 1);
        EXPECT_EQ(QFileInfo::exists(path + "-wal"), !c.share);
        // The rest of the settings is the same on both: another workstation is waited for.
        EXPECT_EQ(db::Command(cnc, "PRAGMA busy_timeout").scalar().toInt(), db::Connection::BusyTimeoutMs);
        EXPECT_EQ(db::Command(cnc, "PRAGMA cache_size").scalar().toInt(), -16000);
        EXPECT_EQ(db::Command(cnc, "PRAGMA foreign_keys").scalar().toInt(), 0);
    }
}

// A database that a program on the computer holding the share left in WAL mode, with
// committed invoices still only in its WAL (that computer stopped before a checkpoint):
// opened from the share it goes back to the rollback journal with every row in the file.
TEST(JournalMode, AWalDatabaseFoundOnAShareIsSwitchedBackWithItsRows)
{
    QTemporaryDir local;
    const QString original = local.filePath("baza.db");
    MakeDatabase(local, original);
    QTemporaryDir shared;
    const QString path = shared.filePath("baza.db");
    {
        WalHolder other(original);
        ASSERT_EQ(other.exec("INSERT INTO Clienti (Cumparator) VALUES ('ALFA SRL'), ('BETA SRL');"), SQLITE_OK);
        // The files as a stopped computer leaves them: the rows are in the WAL alone.
        for (const char* side : {"", "-wal"})
            ASSERT_TRUE(QFile::copy(original + side, path + side)) << side;
    }
    ASSERT_EQ(HeaderWriteVersion(path), 2);
    ASSERT_GT(QFileInfo(path + "-wal").size(), 0);

    sys::TestNetworkShare share(shared.path());
    db::Connection cncst("cncst");
    cncst.open(path);
    EXPECT_EQ(JournalMode(cncst), "delete");
    EXPECT_EQ(Clients(cncst), 2);
    cncst.close();
    EXPECT_EQ(HeaderWriteVersion(path), 1);
    EXPECT_FALSE(QFileInfo::exists(path + "-wal"));
    EXPECT_FALSE(QFileInfo::exists(path + "-shm"));

    // Read with no WAL at all, as a computer of the share would: the rows are in the file.
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(h, "SELECT count(*) FROM Clienti", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 2);
    sqlite3_finalize(st);
    sqlite3_close_v2(h);
}

// While another program has the WAL database open the switch cannot be made: the open is
// refused at once, naming the file, and nothing is written; the other program goes on.
// Once it closes, the file opens and is switched. Two connections in rollback mode then
// share the file as two computers do.
TEST(JournalMode, AWalDatabaseHeldOpenElsewhereIsRefusedOnAShare)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath("rc.db");
    MakeDatabase(tmp, path);
    sys::TestNetworkShare share(tmp.path());
    auto other = std::make_unique<WalHolder>(path);
    ASSERT_EQ(other->exec("INSERT INTO Clienti (Cumparator) VALUES ('ALFA SRL');"), SQLITE_OK);
    const QByteArray walBefore = [&] {
        QFile f(path + "-wal");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    db::Connection cncRC("cncRC");
    QElapsedTimer clock;
    clock.start();
    try {
        cncRC.open(path);
        FAIL() << "a WAL database held by another program opened on a share";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.engineMessage().contains("Fisierul '" + path + "'")) << e.text().toStdString();
        EXPECT_TRUE(e.engineMessage().contains("modul WAL")) << e.text().toStdString();
    }
    EXPECT_LT(clock.elapsed(), db::Connection::BusyTimeoutMs / 2) << "refused without waiting out the timeout";
    EXPECT_FALSE(cncRC.isOpen());
    EXPECT_EQ(HeaderWriteVersion(path), 2);
    QFile wal(path + "-wal");
    ASSERT_TRUE(wal.open(QIODevice::ReadOnly));
    EXPECT_EQ(wal.readAll(), walBefore) << "the refused open wrote into the WAL";
    wal.close();
    EXPECT_EQ(other->exec("INSERT INTO Clienti (Cumparator) VALUES ('BETA SRL');"), SQLITE_OK);

    other.reset();
    cncRC.open(path);
    EXPECT_EQ(JournalMode(cncRC), "delete");
    EXPECT_EQ(Clients(cncRC), 2);
    db::Connection second("cncRC");
    second.open(path);
    db::Command(second, "INSERT INTO Clienti (Cumparator) VALUES ('GAMA SRL')").execute();
    EXPECT_EQ(Clients(cncRC), 3);
    EXPECT_EQ(JournalMode(second), "delete");
}
