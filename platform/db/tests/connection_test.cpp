#include "platform/db/command.h"
#include "platform/db/connection.h"
#include "platform/db/create_database.h"
#include "platform/db/db_error.h"
#include "platform/db/startup.h"
#include "platform/db/transaction.h"
#include "platform/db/value.h"
#include "common/suite_paths.h"
#include "platform/testing/damaged_file.h"
#include "platform/testing/read_only_file.h"
#include "platform/testing/time_budget.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

QString writeSchema(const QTemporaryDir& tmp, const QString& sql)
{
    const QString path = tmp.path() + "/schema.sql";
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(sql.toUtf8());
    return path;
}

const char* kSchema = R"(
CREATE TABLE Clienti (id INTEGER PRIMARY KEY AUTOINCREMENT, Cumparator VARCHAR(100), Sold CURRENCY,
                      Data TEXT, Activ INTEGER NOT NULL DEFAULT 0);
)";

// A fresh database of kSchema, open, gone with the object.
struct ScratchDatabase {
    QTemporaryDir tmp;
    db::Connection connection;
    ScratchDatabase()
    {
        const QString path = tmp.path() + "/t.db";
        db::CreateDatabaseIfMissing(writeSchema(tmp, kSchema), path);
        connection.open(path);
    }
};

} // namespace

TEST(Connection, NeverCreatesAMissingFile)
{
    QTemporaryDir tmp;
    const QString missing = tmp.path() + "/db/produse.db";
    db::Connection c("cnc");
    try {
        c.open(missing);
        FAIL() << "a missing database opened";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.text().contains(missing)) << e.text().toStdString();
    }
    EXPECT_FALSE(c.isOpen());
    EXPECT_FALSE(QFileInfo::exists(missing));
}

// SQLite takes an empty file for a new database and writes one into it; a foreign file
// it finds out only when a statement runs. Both are refused by name and stay as they were.
TEST(Connection, RefusesFilesThatAreNotDatabasesAndLeavesThemAlone)
{
    QTemporaryDir tmp;
    QByteArray noise(8192, '\0');
    quint32 seed = 12345;
    for (char& b : noise) {
        seed = seed * 1103515245u + 12345u;
        b = static_cast<char>(seed >> 24);
    }
    const QByteArray sqliteHeader("SQLite format 3\0", 16);
    const struct {
        const char* file;
        QByteArray bytes;
        const char* message;
    } cases[] = {
        {"gol.db", {}, "este gol: nu este o baza de date"},
        {"text.db", "Firma SRL;RO123;Bucuresti\n", "nu este o baza de date"},
        {"aleator.db", noise, "nu este o baza de date"},
        {"antet.db", sqliteHeader + noise, "nu este o baza de date"},
    };
    for (const auto& c : cases) {
        const QString path = tmp.filePath(c.file);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        db::Connection conn("cnc");
        try {
            conn.open(path);
            ADD_FAILURE() << c.file << " opened";
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.engineMessage().contains("Fisierul '" + path + "'")) << e.text().toStdString();
            EXPECT_TRUE(e.engineMessage().contains(c.message)) << e.text().toStdString();
        }
        EXPECT_FALSE(conn.isOpen()) << c.file;
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), c.bytes) << c.file << " was changed";
        f.close();
        for (const char* side : {"-wal", "-shm", "-journal"})
            EXPECT_FALSE(QFileInfo::exists(path + side)) << c.file << side;
    }
}

TEST(Connection, BindsValuesAndReadsThemBack)
{
    QTemporaryDir tmp;
    const QString path = tmp.path() + "/t.db";
    ASSERT_TRUE(db::CreateDatabaseIfMissing(writeSchema(tmp, kSchema), path));
    EXPECT_FALSE(db::CreateDatabaseIfMissing(writeSchema(tmp, kSchema), path)) << "existing file kept";
    db::Connection c;
    c.setConnectionString(suite::FullConnectionString(path + ";"));
    c.open();

    db::Command ins(c, "INSERT INTO Clienti (Cumparator, Sold, Data, Activ) VALUES (:nume, :sold, :data, :activ)");
    const QString hostile = "O'Brien'); DROP TABLE Clienti; --";
    ins.bind(":NUME", hostile)
        .bind("sold", db::CurrencyVariant(suite::Currency::fromCount(123456789)))
        .bind("data", QDate(2024, 2, 29))
        .bind("activ", true);
    EXPECT_EQ(ins.execute(), 1);
    EXPECT_EQ(ins.lastInsertId(), 1);

    db::Command q(c, "SELECT Cumparator, Sold, Data, Activ, year(Data), month(Data), day(Data), "
                     "format(Data, 'dd.mm.yyyy') FROM Clienti WHERE id = ?");
    q.bind(0, 1);
    ASSERT_TRUE(q.step());
    EXPECT_EQ(q.column(0).toString(), hostile);
    EXPECT_EQ(db::VariantToCurrency(q.column(1)).count, 123456789);
    EXPECT_EQ(q.column(2).toString(), "2024-02-29 00:00:00");
    EXPECT_EQ(q.column(3).toLongLong(), 1);
    EXPECT_EQ(q.column(4).toInt(), 2024);
    EXPECT_EQ(q.column(5).toInt(), 2);
    EXPECT_EQ(q.column(6).toInt(), 29);
    EXPECT_EQ(q.column(7).toString(), "29.02.2024");
    EXPECT_FALSE(q.step());

    db::Command nul(c, "UPDATE Clienti SET Data = :d");
    nul.bind("d", QVariant());
    nul.execute();
    EXPECT_TRUE(db::Command(c, "SELECT Data FROM Clienti").scalar().isNull());

    db::Command u(c, "SELECT count(*) FROM Clienti WHERE upper(Cumparator) = upper(:n)");
    db::Command(c, "INSERT INTO Clienti (Cumparator) VALUES ('ştefan')").execute();
    u.bind("n", QString("ŞTEFAN"));
    EXPECT_EQ(u.scalar().toInt(), 1);
}

// rocontains, behind the client searches: every letter's case ignored, ş ţ with a cedilla
// the same letters as ș ț with a comma, the part taken literally; fast on a long list.
TEST(Connection, ContainsIgnoresRomanianCaseAndSpellingOnALongList)
{
    ScratchDatabase scratch;
    db::Connection& c = scratch.connection;
    c.executeScript("INSERT INTO Clienti (Cumparator) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                    "WHERE i < 20000) SELECT 'CLIENTUL NR ' || i || ' SRL' FROM n;");
    db::Command(c, "INSERT INTO Clienti (Cumparator) VALUES ('ȘTEFĂNESCU ÎNTÂI'), ('Ştefănescu 100%'), (NULL)")
        .execute();
    db::Command q(c, "SELECT count(*) FROM Clienti WHERE rocontains(Cumparator, :p)");
    const struct {
        const char* part;
        int count;
    } cases[] = {{"ştefănescu", 2}, {"ȘTEFĂNESCU", 2}, {"întâi", 1}, {"intai", 0}, {"0%", 1},
                 {"%", 1},          {"_", 0},          {"nr 19999 ", 1}, {"", 20002}};
    QElapsedTimer clock;
    clock.start();
    for (const auto& k : cases) {
        q.bind("p", QString::fromUtf8(k.part));
        EXPECT_EQ(q.scalar().toInt(), k.count) << k.part;
    }
    EXPECT_LT(clock.elapsed(), sys::TimeBudgetMs(2000)) << "nine searches of 20000 rows";
    q.bind("p", QVariant());
    EXPECT_EQ(q.scalar().toInt(), 0);
}

// ROCASE, behind the client list's order, compares like QString::compare ignoring case on
// every pair of tricky texts: Romanian letters with either mark, letters folding to others,
// a long text, a byte-order mark, broken UTF-8. NULL names come first.
TEST(Connection, RocaseOrdersLikeQtsCaseInsensitiveCompare)
{
    const QByteArray longName = QByteArray("Societatea ") + QByteArray("Ştefăneşti ").repeated(40);
    const QByteArray texts[] = {"", "a", "A", "ab", "aB", "Ab", "b", "B", "_", "[", "`", "{", "Client 10",
                                "client 9", "ă", "Ă", "â", "Â", "î", "Î", "ş", "Ş", "ș", "Ș", "ţ", "Ţ", "ț", "Ț",
                                "Ştefan", "ștefan", "Stefan", "STEFAN", "ŞTEFĂNESCU", "ștefănescu", "aă", "Ăa",
                                "ß", "ss", "SS", "ẞ", "K", "k", "ſ", "s", "İ", "ı", "i", "é", "É", "e\xCC\x81",
                                "Σ", "σ", "ς", "\xF0\x9F\x98\x80", "\xEF\xBF\xBF", "a\xFF", "\xC3", "\xC3(",
                                "\xEF\xBB\xBF" "a", "\xEF\xBB\xBF", longName, longName.toUpper(),
                                longName + "b", longName.left(longName.size() - 2)};
    ScratchDatabase scratch;
    sqlite3* h = scratch.connection.handle();
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(h, "SELECT (?1 COLLATE ROCASE) < ?2, (?1 COLLATE ROCASE) = ?2", -1, &st, nullptr),
              SQLITE_OK);
    auto sign = [](int c) { return c < 0 ? -1 : (c > 0 ? 1 : 0); };
    for (const QByteArray& a : texts) {
        for (const QByteArray& b : texts) {
            sqlite3_bind_text(st, 1, a.constData(), static_cast<int>(a.size()), SQLITE_STATIC);
            sqlite3_bind_text(st, 2, b.constData(), static_cast<int>(b.size()), SQLITE_STATIC);
            ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
            const int got = sqlite3_column_int(st, 0) ? -1 : (sqlite3_column_int(st, 1) ? 0 : 1);
            const int want = sign(QString::fromUtf8(a).compare(QString::fromUtf8(b), Qt::CaseInsensitive));
            EXPECT_EQ(got, want) << a.toHex().constData() << " vs " << b.toHex().constData();
            sqlite3_reset(st);
        }
    }
    sqlite3_finalize(st);
    db::Connection& c = scratch.connection;
    c.executeScript("INSERT INTO Clienti (Cumparator) VALUES ('beta'), (NULL), ('Ăla'), ('ALFA'), ('');");
    db::Command order(c, "SELECT group_concat(coalesce(Cumparator, 'NULL'), ',') FROM "
                         "(SELECT Cumparator FROM Clienti ORDER BY Cumparator COLLATE ROCASE)");
    EXPECT_EQ(order.scalar().toString(), QString::fromUtf8("NULL,,ALFA,beta,Ăla"));
}

// Every whole-number width binds as an integer (a char as its code) and counts as whole
// units of money.
TEST(Connection, WholeNumbersOfEveryWidthBindAsIntegers)
{
    QTemporaryDir tmp;
    const QString path = tmp.path() + "/w.db";
    ASSERT_TRUE(db::CreateDatabaseIfMissing(writeSchema(tmp, kSchema), path));
    db::Connection c;
    c.open(path);
    db::Command q(c, "SELECT typeof(:v), :v");
    const QVariant widths[] = {QVariant::fromValue<short>(-7),     QVariant::fromValue<ushort>(7),
                               QVariant::fromValue<int>(-7),       QVariant::fromValue<uint>(7),
                               QVariant::fromValue<long>(-7),      QVariant::fromValue<qlonglong>(-7),
                               QVariant::fromValue<qulonglong>(7), QVariant::fromValue<char>('A')};
    for (const QVariant& v : widths) {
        const char* name = v.typeName();
        q.bind("v", v);
        ASSERT_TRUE(q.step()) << name;
        EXPECT_EQ(q.column(0).toString(), "integer") << name;
        EXPECT_EQ(q.column(1).toLongLong(), v.toLongLong()) << name;
        q.reset();
        if (v.typeId() != QMetaType::Char) {
            EXPECT_EQ(db::VariantToCurrency(v).count, v.toLongLong() * suite::Currency::Scale) << name;
        }
    }
}

TEST(CreateDatabase, ReplacesOnlyAnEmptyPlaceholder)
{
    QTemporaryDir tmp;
    const QString schema = writeSchema(tmp, kSchema);
    const QString path = tmp.path() + "/rc.db";
    QFile placeholder(path);
    ASSERT_TRUE(placeholder.open(QIODevice::WriteOnly));
    placeholder.close();
    {
        db::Connection c; // another program may try the placeholder first: refused, left empty
        EXPECT_THROW(c.open(path), db::DbError);
    }
    EXPECT_EQ(QFileInfo(path).size(), 0);
    EXPECT_TRUE(db::CreateDatabaseIfMissing(schema, path));
    db::Connection c;
    c.open(path);
    db::Command(c, "INSERT INTO Clienti (Cumparator) VALUES ('pastrat')").execute();
    c.close();
    EXPECT_FALSE(db::CreateDatabaseIfMissing(schema, path));
    c.open(path);
    EXPECT_EQ(db::Command(c, "SELECT count(*) FROM Clienti").scalar().toInt(), 1);
}

// A firm's database made by an older schema gets the tables and indexes added since at the
// next layout (a stock database made before the incoming invoices' tables existed): its rows
// stay, a table or index it has (under any letter case, whatever its columns) is not made
// again, and a second layout changes nothing.
TEST(CreateDatabase, AddsTheSchemasMissingTablesAndIndexesToAnExistingDatabase)
{
    QTemporaryDir tmp;
    const QString path = tmp.path() + "/t.db";
    ASSERT_TRUE(db::CreateDatabaseIfMissing(
        writeSchema(tmp, QString(kSchema) + "CREATE INDEX ix_sold ON Clienti (Sold);\n"
                                            "CREATE TABLE veche (id INTEGER PRIMARY KEY, a TEXT);"),
        path));
    {
        db::Connection c;
        c.open(path);
        db::Command(c, "INSERT INTO Clienti (Cumparator) VALUES ('pastrat')").execute();
        db::Command(c, "INSERT INTO veche (a) VALUES ('x')").execute();
    }
    const QString newer = QString(kSchema) +
                          "CREATE INDEX IX_SOLD ON Clienti (Sold);\n"
                          "CREATE INDEX ix_nume ON Clienti (Cumparator);\n"
                          "CREATE TABLE Veche (id INTEGER PRIMARY KEY, alta REAL);\n"
                          "CREATE TABLE Noua (id INTEGER PRIMARY KEY AUTOINCREMENT, v TEXT NOT NULL DEFAULT 'n');\n"
                          "CREATE INDEX ix_noua ON Noua (v);\n";
    for (int run = 0; run < 2; ++run)
        EXPECT_FALSE(db::CreateDatabaseIfMissing(writeSchema(tmp, newer), path));
    db::Connection c;
    c.open(path);
    EXPECT_EQ(db::Command(c, "SELECT count(*) FROM Clienti").scalar().toInt(), 1);
    EXPECT_EQ(db::Command(c, "SELECT a FROM veche").scalar().toString(), "x") << "an existing table keeps its columns";
    EXPECT_EQ(db::Command(c, "SELECT group_concat(name, ',') FROM (SELECT name FROM sqlite_master "
                             "WHERE type = 'index' AND sql IS NOT NULL ORDER BY name)")
                  .scalar()
                  .toString(),
              "ix_noua,ix_nume,ix_sold");
    // The new table is the schema's own: its default and its AutoNumber work.
    db::Command(c, "INSERT INTO Noua DEFAULT VALUES").execute();
    EXPECT_EQ(db::Command(c, "SELECT id || v FROM Noua").scalar().toString(), "1n");
}

// A schema whose additions cannot all be made leaves the existing database as it was: no
// table is added without the rest.
TEST(CreateDatabase, AddsAllMissingObjectsOrNone)
{
    QTemporaryDir tmp;
    const QString path = tmp.path() + "/t.db";
    ASSERT_TRUE(db::CreateDatabaseIfMissing(writeSchema(tmp, kSchema), path));
    // The older file's Clienti lacks the column the newer index needs.
    const QString newer = "CREATE TABLE Clienti (id INTEGER PRIMARY KEY, Cumparator TEXT, Oras TEXT);\n"
                          "CREATE TABLE Noua (id INTEGER PRIMARY KEY, v TEXT);\n"
                          "CREATE INDEX ix_oras ON Clienti (Oras);\n";
    EXPECT_THROW(db::CreateDatabaseIfMissing(writeSchema(tmp, newer), path), db::DbError);
    db::Connection c;
    c.open(path);
    EXPECT_EQ(db::Command(c, "SELECT count(*) FROM sqlite_master WHERE name IN ('Noua', 'ix_oras')").scalar().toInt(), 0);
}

TEST(Connection, ErrorsNameWhatFailed)
{
    QTemporaryDir tmp;
    const QString path = tmp.path() + "/t.db";
    db::CreateDatabaseIfMissing(writeSchema(tmp, kSchema), path);
    db::Connection c;
    c.open(path);
    db::Command bad(c, "SELECT nimic FROM Lipsa", "Citirea listei");
    try {
        bad.execute();
        FAIL();
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.purpose(), "Citirea listei");
        EXPECT_TRUE(e.engineMessage().contains("Lipsa"));
    }
    db::Command ok(c, "SELECT 1 WHERE 1 = :a");
    EXPECT_THROW(ok.bind("b", 1), db::DbError);
    EXPECT_THROW(ok.bind(3, 1), db::DbError);
    EXPECT_THROW(db::Command(c, "SELECT 1; DROP TABLE Clienti").execute(), db::DbError);
}

TEST(Transaction, RollsBackUnlessCommitted)
{
    QTemporaryDir tmp;
    const QString path = tmp.path() + "/t.db";
    db::CreateDatabaseIfMissing(writeSchema(tmp, kSchema), path);
    db::Connection c;
    c.open(path);
    auto count = [&] { return db::Command(c, "SELECT count(*) FROM Clienti").scalar().toInt(); };
    try {
        db::Transaction t(c);
        db::Command(c, "INSERT INTO Clienti (Cumparator) VALUES ('a')").execute();
        db::Command(c, "INSERT INTO Lipsa VALUES (1)").execute();
        t.commit();
    } catch (const db::DbError&) {
    }
    EXPECT_EQ(count(), 0);
    {
        db::Transaction outer(c);
        db::Command(c, "INSERT INTO Clienti (Cumparator) VALUES ('b')").execute();
        {
            db::Transaction inner(c);
            db::Command(c, "INSERT INTO Clienti (Cumparator) VALUES ('c')").execute();
        } // inner rolled back
        outer.commit();
    }
    EXPECT_EQ(count(), 1);
}

TEST(Startup, FirstFailureStopsTheRestWithOneError)
{
    // The invoicing layout with the stock database missing.
    QTemporaryDir tmp;
    const QString root = tmp.path() + "/S/";
    const QString schema = writeSchema(tmp, kSchema);
    db::CreateDatabaseIfMissing(schema, root + "Belmisk/db/produse.db");
    db::CreateDatabaseIfMissing(schema, root + "Dum_Trel/db/rc.db");
    const auto targets = suite::ConnectionsOf(suite::Program::Invoicing, root + "Belmisk/");
    db::Connection cnc("cnc"), cncst("cncst"), cncRC("cncRC");
    QStringList errors;
    const bool ok = db::OpenConnectionsInOrder(
        {{&cnc, targets[0].connectionString}, {&cncst, targets[1].connectionString}, {&cncRC, targets[2].connectionString}},
        [&](const QString& e) { errors << e; });
    EXPECT_FALSE(ok);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("Kestova/db/baza.db"));
    EXPECT_TRUE(cnc.isOpen());
    EXPECT_FALSE(cncst.isOpen());
    EXPECT_FALSE(cncRC.isOpen()) << "connections after the failed one are not opened";
    EXPECT_FALSE(QFileInfo::exists(root + "Kestova/db/baza.db"));
    EXPECT_FALSE(QDir(root + "Kestova").exists());
}

// A file with a damaged page: a program's start refuses it in the user's words, naming it,
// before anything works on it; met later (in a file too big to be read whole at start),
// the damage is named with the same words, never SQLite's English.
TEST(Startup, ADamagedDatabaseIsRefusedInTheUsersWords)
{
    QTemporaryDir tmp;
    const QString root = tmp.path() + "/S/";
    const QString path = root + "Dum_Trel/db/rc.db";
    db::CreateDatabaseIfMissing(writeSchema(tmp, kSchema), path);
    {
        db::Connection c;
        c.open(path);
        db::Transaction t(c);
        db::Command insert(c, "INSERT INTO Clienti (Cumparator, Sold) VALUES (?, 1)");
        for (int i = 0; i < 3000; ++i) {
            insert.reset();
            insert.bind(0, QStringLiteral("Clientul %1 ").arg(i) + QString(60, QLatin1Char('x')));
            insert.execute();
        }
        t.commit();
    }
    const int pages = sys::PageCount(path);
    ASSERT_GT(pages, 20);
    ASSERT_TRUE(sys::DamagePage(path, pages / 2));

    const auto targets = suite::ConnectionsOf(suite::Program::CashBook, root + "Dum_Trel/");
    db::Connection cnc("cnc"), cncF("cncF");
    QStringList errors;
    EXPECT_FALSE(db::OpenConnectionsInOrder({{&cnc, targets[0].connectionString}, {&cncF, targets[1].connectionString}},
                                            [&](const QString& e) { errors << e; }));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("Dum_Trel/db/rc.db' este deteriorat")) << errors[0].toStdString();
    EXPECT_TRUE(errors[0].contains("copie de siguranta")) << errors[0].toStdString();
    EXPECT_FALSE(errors[0].contains("malformed")) << errors[0].toStdString();
    EXPECT_FALSE(cncF.isOpen()) << "nothing after the damaged file is opened";

    // Not read whole at its opening: the damage is met where the rows are read.
    db::Connection later;
    later.open(path);
    EXPECT_NO_THROW(later.requireIntact(1024)) << "a file above the limit is not read";
    try {
        db::Command all(later, "SELECT sum(length(Cumparator)) FROM Clienti", "Lista clientilor");
        all.scalar();
        ADD_FAILURE() << "the damaged page was read without an error";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.text().startsWith("Lista clientilor: Fisierul bazei de date")) << e.what();
        EXPECT_TRUE(e.text().contains("este deteriorat")) << e.what();
        EXPECT_FALSE(e.text().contains("malformed")) << e.what();
    }
}

// A file too big to be read whole before the first window shows (a busy firm's books):
// it opens without being read, its check runs once the window shows, in a thread of its
// own, and a damaged one is then reported once in the user's words. Every write into it
// waits for the check (running it at once when it has not started) and is refused while
// the file stays as it was; reads go on. An intact file takes the writes as before.
TEST(Startup, ABigFileIsCheckedAfterTheWindowShowsAndItsWritesWaitForTheCheck)
{
    int argc = 1;
    char name[] = "connection_test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv); // the damage is reported from the event loop

    enum class Start { AfterTheWindow, NotStarted };
    const struct {
        const char* name;
        bool damaged;
        Start start;
    } cases[] = {
        {"damaged, checked after the window shows", true, Start::AfterTheWindow},
        {"damaged, written before any check started", true, Start::NotStarted},
        {"intact, checked after the window shows", false, Start::AfterTheWindow},
        {"intact, written before any check started", false, Start::NotStarted},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        QTemporaryDir tmp;
        const QString root = tmp.path() + "/S/";
        const QString path = root + "Dum_Trel/db/rc.db";
        db::CreateDatabaseIfMissing(writeSchema(tmp, kSchema), path);
        const int rows = 30000; // about 3 MB, above what is read whole at once
        {
            db::Connection c;
            c.open(path);
            db::Transaction t(c);
            db::Command insert(c, "INSERT INTO Clienti (Cumparator, Sold) VALUES (?, 1)");
            for (int i = 0; i < rows; ++i) {
                insert.reset();
                insert.bind(0, QStringLiteral("Clientul %1 ").arg(i) + QString(60, QLatin1Char('x')));
                insert.execute();
            }
            t.commit();
        }
        ASSERT_GT(QFileInfo(path).size(), db::Connection::CheckedAtOnceLimit);
        if (k.damaged)
            ASSERT_TRUE(sys::DamagePage(path, sys::PageCount(path) / 2)); // rows start-up never reads

        const auto targets = suite::ConnectionsOf(suite::Program::CashBook, root + "Dum_Trel/");
        db::CreateDatabaseIfMissing(writeSchema(tmp, kSchema), root + "Kestova/db/baza.db");
        db::Connection cnc("cnc"), cncF("cncF");
        QStringList errors;
        ASSERT_TRUE(db::OpenConnectionsInOrder({{&cnc, targets[0].connectionString}, {&cncF, targets[1].connectionString}},
                                               [&](const QString& e) { errors << e; }))
            << errors.join('\n').toStdString();
        EXPECT_TRUE(errors.isEmpty()) << "nothing is read whole before the first window";
        EXPECT_TRUE(cncF.isOpen());
        // Reads go on whatever the check finds.
        EXPECT_EQ(db::Command(cnc, "SELECT Cumparator FROM Clienti WHERE id = 1").scalar().toString().left(11),
                  "Clientul 0 ");

        if (k.start == Start::AfterTheWindow) {
            db::StartIntactChecks({&cnc, &cncF});
            if (k.damaged) {
                QElapsedTimer waited;
                waited.start();
                while (errors.isEmpty() && waited.elapsed() < 20000)
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                ASSERT_EQ(errors.size(), 1);
                EXPECT_TRUE(errors[0].contains("Dum_Trel/db/rc.db' este deteriorat")) << errors[0].toStdString();
                EXPECT_TRUE(errors[0].contains("copie de siguranta")) << errors[0].toStdString();
            }
        }

        // A new client (appended, far from the damaged page) and a transaction.
        const auto write = [&] {
            db::Command insert(cnc, "INSERT INTO Clienti (Cumparator) VALUES ('Nou')", "Adaugarea clientului");
            insert.execute();
        };
        if (k.damaged) {
            for (const auto& attempt : {std::function<void()>(write), std::function<void()>([&] { db::Transaction t(cnc); })}) {
                try {
                    attempt();
                    ADD_FAILURE() << "a write went into the damaged file";
                } catch (const db::DbError& e) {
                    EXPECT_TRUE(e.text().contains("Dum_Trel/db/rc.db' este deteriorat")) << e.what();
                }
            }
        } else {
            EXPECT_NO_THROW(write());
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(errors.size(), k.damaged && k.start == Start::AfterTheWindow ? 1 : 0)
            << "reported once, by the check; a write's refusal is its own error";
        cnc.close();

        db::Connection after;
        after.open(path);
        EXPECT_EQ(db::Command(after, QStringLiteral("SELECT count(*) FROM Clienti WHERE id > %1").arg(rows)).scalar().toInt(),
                  k.damaged ? 0 : 1);
    }
}

// A text holding a NUL is refused where it is bound, naming the field (the statement's
// parameter) when it has a name; nothing is written. Bound below the statements (a row a
// dataset writes), text goes whole into the file, never cut at the NUL.
TEST(Connection, TextWithANulIsRefusedByNameOrStoredWhole)
{
    ScratchDatabase s;
    db::Connection& c = s.connection;
    const QString nul = QString("Alfa") + QChar(0) + "Beta";
    const struct {
        const char* sql;
        std::function<void(db::Command&)> bind;
        const char* refusal;
    } cases[] = {
        {"INSERT INTO Clienti (Cumparator) VALUES (:Cumparator)", [&](db::Command& i) { i.bind("Cumparator", nul); },
         "Textul pentru campul Cumparator contine caracterul nul (cod 0), care nu este permis."},
        {"INSERT INTO Clienti (Cumparator) VALUES (?)", [&](db::Command& i) { i.bind(0, nul); },
         "Un text contine caracterul nul (cod 0), care nu este permis."},
    };
    for (const auto& k : cases) {
        db::Command insert(c, k.sql);
        try {
            k.bind(insert);
            insert.execute();
            ADD_FAILURE() << k.sql << " took the text";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.text().toStdString(), k.refusal);
        }
    }
    EXPECT_EQ(db::Command(c, "SELECT count(*) FROM Clienti").scalar().toInt(), 0);

    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(c.handle(), "SELECT length(CAST(?1 AS BLOB)), ?1", -1, &st, nullptr), SQLITE_OK);
    db::BindVariant(st, 1, nul);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 9);
    EXPECT_EQ(db::ColumnVariant(st, 1).toString(), nul);
    sqlite3_finalize(st);
}

// A database file this computer may not write is refused at the open, by name and in
// Romanian, and stays exactly as it was: no journal mode changed, no WAL, index, journal or
// lock file beside it, in WAL mode as in the rollback journal. (The tests run as root, which
// writes any file: sys::ReadOnlyFile takes that power away from the test's thread.)
TEST(Connection, AReadOnlyDatabaseIsRefusedByNameAndLeftAsItWas)
{
    for (const bool wal : {true, false}) {
        SCOPED_TRACE(wal ? "WAL" : "rollback journal");
        QTemporaryDir tmp;
        const QString path = tmp.path() + "/baza.db";
        ASSERT_TRUE(db::CreateDatabaseIfMissing(writeSchema(tmp, kSchema), path));
        if (wal) {
            db::Connection c;
            c.open(path);
            db::Command(c, "INSERT INTO Clienti (Cumparator) VALUES ('ALFA SRL')").execute();
        }
        QFile::remove(path + "-lock"); // as the file came from a copy
        sys::ReadOnlyFile readOnly(path);
        ASSERT_FALSE(sys::ReadOnlyFile::Writable(path));
        db::Connection c("cnc");
        try {
            c.open(path);
            ADD_FAILURE() << "a read-only database opened";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.engineMessage(),
                      "Fisierul '" + path + "' nu poate fi scris (este numai pentru citire). Programul nu il "
                      "foloseste, ca sa nu schimbe nimic in el. Dati drept de scriere asupra fisierului si porniti "
                      "din nou programul.");
        }
        EXPECT_FALSE(c.isOpen());
        EXPECT_TRUE(readOnly.unchanged()) << readOnly.neighbours().join(' ').toStdString();
    }
}
