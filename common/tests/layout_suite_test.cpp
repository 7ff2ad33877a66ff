// The suite folder a build lays out: programs in their folders, fresh databases the
// first time only, templates copied without replacing the user's edits.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int runLayout(const QString& source, const QString& build, const QString& suite)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("SUITE_SOURCE_DIR", source);
    p.setProcessEnvironment(env);
    p.start("bash", {QStringLiteral(SUITE_SOURCE_DIR) + "/scripts/layout-suite.sh", build, suite});
    p.waitForFinished(60000);
    return p.exitCode();
}

} // namespace

TEST(SuiteLayout, LaysOutProgramsDatabasesAndTemplatesWithoutOverwriting)
{
    QTemporaryDir tmp;
    const QString src = tmp.path() + "/src", build = tmp.path() + "/build", suite = tmp.path() + "/suite";
    writeFile(src + "/invoicing/schema/produse.sql", "CREATE TABLE Setari (id INTEGER PRIMARY KEY);");
    writeFile(src + "/stock/schema/baza.sql", "CREATE TABLE CPS (id INTEGER PRIMARY KEY);");
    writeFile(src + "/incoming/schema/baza.sql", "CREATE TABLE FacturiIntrate (id INTEGER PRIMARY KEY);");
    writeFile(src + "/invoicing/templates/TVA/factura.prt", "original");
    writeFile(src + "/cashbook/templates/fisa.prt", "fisa");
    writeFile(build + "/bin/belmisk", "#!/bin/sh\n");
    QFile(build + "/bin/belmisk").setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(QFile::link(QStringLiteral(SUITE_BINARY_DIR) + "/bin/suite-createdb", build + "/bin/suite-createdb"));

    ASSERT_EQ(runLayout(src, build, suite), 0);
    EXPECT_TRUE(QFileInfo(suite + "/Belmisk/facturi").isExecutable());
    EXPECT_FALSE(QFileInfo::exists(suite + "/Corvane")) << "programs not built yet are absent";
    EXPECT_TRUE(QFileInfo::exists(suite + "/Belmisk/db/produse.db"));
    EXPECT_TRUE(QFileInfo::exists(suite + "/Kestova/db/baza.db"));
    // No schema yet: a database without tables stands in, since the others open it at start.
    const QByteArray standIn = readFile(suite + "/Dum_Trel/db/rc.db");
    EXPECT_TRUE(standIn.startsWith(QByteArray("SQLite format 3\0", 16)));
    EXPECT_EQ(readFile(suite + "/Belmisk/Rapoarte/TVA/factura.prt"), "original");
    EXPECT_EQ(readFile(suite + "/Dum_Trel/raport/fisa.prt"), "fisa");

    // The user's data and edits survive a second layout.
    writeFile(suite + "/Belmisk/Rapoarte/TVA/factura.prt", "edited");
    const QByteArray db = readFile(suite + "/Kestova/db/baza.db");
    EXPECT_TRUE(db.startsWith("SQLite format 3"));
    writeFile(suite + "/Belmisk/db/produse.db", "user data");
    ASSERT_EQ(runLayout(src, build, suite), 0);
    EXPECT_EQ(readFile(suite + "/Belmisk/Rapoarte/TVA/factura.prt"), "edited");
    EXPECT_EQ(readFile(suite + "/Belmisk/db/produse.db"), "user data");
    EXPECT_EQ(readFile(suite + "/Kestova/db/baza.db"), db);
    EXPECT_EQ(readFile(suite + "/Dum_Trel/db/rc.db"), standIn);

    // An empty file an earlier layout left there would stop the others at start.
    writeFile(suite + "/Dum_Trel/db/rc.db", {});
    ASSERT_EQ(runLayout(src, build, suite), 0);
    EXPECT_TRUE(readFile(suite + "/Dum_Trel/db/rc.db").startsWith("SQLite format 3"));

    // Once its schema exists, the placeholder becomes the real database.
    writeFile(src + "/cashbook/schema/rc.sql", "CREATE TABLE FiseRC (id INTEGER PRIMARY KEY);");
    ASSERT_EQ(runLayout(src, build, suite), 0);
    EXPECT_TRUE(readFile(suite + "/Dum_Trel/db/rc.db").startsWith("SQLite format 3"));
}
