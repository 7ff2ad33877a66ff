// Which journal a database gets: WAL on this computer's own disk, the rollback journal on
// a network share, where WAL's shared-memory index would be each computer's own.
#include "platform/db/command.h"
#include "platform/db/connection.h"
#include "platform/db/create_database.h"
#include "platform/db/db_error.h"
#include "platform/db/file_system.h"
#include "platform/db/journal_mode.h"
#include "platform/testing/network_share.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <linux/magic.h>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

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

// Another program in a process of its own (another computer, as far as the locks go): it
// opens `path`, on a share when `onShare`, answers its journal mode, then writes a row for
// every "w" it is told and closes the file at "q".
class OtherProcess {
public:
    OtherProcess(const QString& path, bool onShare)
    {
        if (pipe(toChild_) != 0 || pipe(fromChild_) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0)
            run(path, onShare);
        ::close(toChild_[0]);
        ::close(fromChild_[1]);
    }
    ~OtherProcess() { stop(); }
    OtherProcess(const OtherProcess&) = delete;
    OtherProcess& operator=(const OtherProcess&) = delete;

    // Its next line of answer.
    std::string reply()
    {
        std::string line;
        char c = 0;
        while (::read(fromChild_[0], &c, 1) == 1 && c != '\n')
            line += c;
        return line;
    }
    std::string write()
    {
        tell('w');
        return reply();
    }
    void stop()
    {
        if (pid_ <= 0)
            return;
        tell('q');
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = 0;
        ::close(toChild_[1]);
        ::close(fromChild_[0]);
    }

private:
    void tell(char c) { [[maybe_unused]] const auto n = ::write(toChild_[1], &c, 1); }
    void answer(const std::string& line)
    {
        const std::string out = line + '\n';
        [[maybe_unused]] const auto n = ::write(fromChild_[1], out.data(), out.size());
    }
    [[noreturn]] void run(const QString& path, bool onShare)
    {
        ::close(toChild_[1]);
        ::close(fromChild_[0]);
        {
            std::optional<sys::TestNetworkShare> share;
            if (onShare)
                share.emplace(QFileInfo(path).absolutePath());
            try {
                db::Connection c("other");
                c.open(path);
                answer(JournalMode(c).toStdString());
                char command = 0;
                while (::read(toChild_[0], &command, 1) == 1 && command == 'w') {
                    db::Command(c, "INSERT INTO Clienti (Cumparator) VALUES ('DIN ALT PROCES')").execute();
                    answer("scris");
                }
            } catch (const std::exception& e) {
                answer(std::string("eroare: ") + e.what());
            }
        }
        _exit(0); // the test's own objects (its temporary folders) belong to the parent
    }

    pid_t pid_ = -1;
    int toChild_[2] = {-1, -1};
    int fromChild_[2] = {-1, -1};
};

} // namespace

// Only a file system known to be a local disk is local: every share, cluster and guest
// folder, and any type this code has never heard of, gets the rollback journal.
TEST(FileSystemKind, OnlyKnownLocalDisksAreLocal)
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
        {0x01021997ul, "9p", db::FileSystemKind::Network},
        {0x00C36400ul, "ceph", db::FileSystemKind::Network},
        {0x5346414Ful, "afs", db::FileSystemKind::Network},
        {0x6B414653ul, "afs (kAFS)", db::FileSystemKind::Network},
        {0x564Cul, "ncpfs", db::FileSystemKind::Network},
        {0x786F4256ul, "vboxsf", db::FileSystemKind::Network},
        {0x0BD00BD0ul, "lustre", db::FileSystemKind::Network},
        {0x73757245ul, "coda", db::FileSystemKind::Network},
        {0x7461636Ful, "ocfs2", db::FileSystemKind::Network},
        {0x01161970ul, "gfs2", db::FileSystemKind::Network},
        {0xF15Ful, "ecryptfs (over any folder)", db::FileSystemKind::Network},
        {0x12345678ul, "never heard of", db::FileSystemKind::Network},
        {0ul, "", db::FileSystemKind::Network},
        {FUSE_SUPER_MAGIC, "fuse.sshfs", db::FileSystemKind::Network},
        {FUSE_SUPER_MAGIC, "fuse.smbnetfs", db::FileSystemKind::Network},
        {FUSE_SUPER_MAGIC, "fuse.gvfsd-fuse", db::FileSystemKind::Network},
        {FUSE_SUPER_MAGIC, "", db::FileSystemKind::Network},
        {FUSE_SUPER_MAGIC, "fuseblk", db::FileSystemKind::Local},
        {0xEF53ul, "ext4", db::FileSystemKind::Local},
        {0x9123683Eul, "btrfs", db::FileSystemKind::Local},
        {0x58465342ul, "xfs", db::FileSystemKind::Local},
        {0x2FC12FC1ul, "zfs", db::FileSystemKind::Local},
        {0xF2F52010ul, "f2fs", db::FileSystemKind::Local},
        {0x4D44ul, "vfat", db::FileSystemKind::Local},
        {0x2011BAB0ul, "exfat", db::FileSystemKind::Local},
        {0x5346544Eul, "ntfs3", db::FileSystemKind::Local},
        {0x01021994ul, "tmpfs", db::FileSystemKind::Local},
        {0x794C7630ul, "overlay", db::FileSystemKind::Local},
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

// The suite folder is the root above a program's db folder (letter case aside); a database
// anywhere else is its own folder's.
TEST(JournalMode, TheSuiteFolderOfADatabase)
{
    const struct {
        const char* database;
        const char* folder;
    } cases[] = {
        {"/firma/Belmisk/db/produse.db", "/firma"},
        {"/firma/Kestova/db/baza.db", "/firma"},
        {"/firma/kestova/DB/baza.db", "/firma"},
        {"/firma/Dum_Trel/db/rc.db", "/firma"},
        {"/firma/Arhiva/db/baza.db", "/firma/Arhiva/db"},
        {"/firma/Kestova/baze/baza.db", "/firma/Kestova/baze"},
        {"/tmp/t/baza.db", "/tmp/t"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(db::SuiteFolderOf(QString::fromUtf8(c.database)), QString::fromUtf8(c.folder)) << c.database;
}

// Once a program has found the suite folder on a share, the folder says so, and every
// program keeps every database of it in the rollback journal, also one started from the
// disk of the computer that holds the folder and a database never opened from the share;
// one left in WAL there goes back when nobody else has it open.
TEST(JournalMode, ASuiteFolderUsedFromAShareKeepsTheRollbackJournalEverywhere)
{
    QTemporaryDir root;
    const QString produse = root.filePath("Belmisk/db/produse.db");
    const QString baza = root.filePath("Kestova/db/baza.db");
    const QString rc = root.filePath("Dum_Trel/db/rc.db");
    for (const QString& path : {produse, baza, rc}) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        MakeDatabase(root, path);
    }
    const QString note = root.filePath(db::NetworkUseNoteName);
    {
        db::Connection own("cnc"); // the invoicing program of the computer holding the folder
        own.open(produse);
        ASSERT_EQ(JournalMode(own), "wal");
    }
    EXPECT_FALSE(QFileInfo::exists(note));
    {
        sys::TestNetworkShare share(root.path());
        db::Connection cncs("cncs");
        cncs.open(baza);
        EXPECT_EQ(JournalMode(cncs), "delete");
    }
    ASSERT_TRUE(QFileInfo::exists(note)) << "the share's first program leaves the note";
    for (const QString& path : {produse, baza, rc}) {
        SCOPED_TRACE(path.toStdString());
        db::Connection local("cnc"); // back on the computer that holds the folder
        local.open(path);
        EXPECT_EQ(JournalMode(local), "delete");
        db::Command(local, "INSERT INTO Clienti (Cumparator) VALUES ('ALFA SRL')").execute();
        local.close();
        EXPECT_EQ(HeaderWriteVersion(path), 1);
        EXPECT_FALSE(QFileInfo::exists(path + "-wal"));
    }
    // A folder that no longer says so is a local one again.
    ASSERT_TRUE(QFile::remove(note));
    db::Connection local("cnc");
    local.open(rc);
    EXPECT_EQ(JournalMode(local), "wal");
}

// No program changes the journal mode of a database another connection has open, whatever
// process or computer it is in. A program on the computer holding the folder, finding the
// database on its own disk (and no note: a folder the programs of an older version shared),
// leaves it in the journal the share's program has it open in, and both go on writing; once
// alone, it takes WAL. A database held open in WAL is refused from the share.
TEST(JournalMode, NoModeChangeWhileAnotherProcessHasTheFileOpen)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath("baza.db");
    MakeDatabase(tmp, path);
    {
        OtherProcess share(path, true);
        ASSERT_EQ(share.reply(), "delete");
        ASSERT_TRUE(QFile::remove(tmp.filePath(db::NetworkUseNoteName)));

        db::Connection local("cnc");
        local.open(path);
        EXPECT_EQ(JournalMode(local), "delete");
        EXPECT_EQ(HeaderWriteVersion(path), 1);
        db::Command(local, "INSERT INTO Clienti (Cumparator) VALUES ('ALFA SRL')").execute();
        EXPECT_EQ(share.write(), "scris");
        EXPECT_EQ(Clients(local), 2);
        EXPECT_FALSE(QFileInfo::exists(path + "-wal"));
        share.stop();
        local.close();
    }
    db::Connection alone("cnc");
    alone.open(path);
    EXPECT_EQ(JournalMode(alone), "wal");
    alone.close();

    OtherProcess own(path, false);
    ASSERT_EQ(own.reply(), "wal");
    {
        sys::TestNetworkShare share(tmp.path());
        db::Connection remote("cncst");
        try {
            remote.open(path);
            ADD_FAILURE() << "a WAL database held open in another process was opened from a share";
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.engineMessage().contains("modul WAL")) << e.text().toStdString();
        }
    }
    EXPECT_EQ(HeaderWriteVersion(path), 2);
    EXPECT_EQ(own.write(), "scris");
}
