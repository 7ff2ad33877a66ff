/*
 * Checks that each program, started from its own folder, finds every database it opens, and that
 * the path read back from each connection string equals the path it was built from. The roots hold
 * spaces, ";", "=" and quotes so the round trip is exercised on the hardest cases. It also checks
 * the exact text of both string forms and the lookup of paths in any letter case and with
 * backslashes.
 */
#include "common/path_lookup.h"
#include "common/suite_paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace suite;

TEST(SuitePaths, EveryProgramFindsEachDatabaseFromItsOwnFolder)
{
    // The last two roots hold "Data Source=", ";" and quotes, so a reader that stops at the next
    // ";" would cut the path short.
    for (const QString& root : {QStringLiteral("/srv/S/"), QStringLiteral("/home/ana/alt loc/suita/"),
                               QStringLiteral("/home/a;b/Data Source=x;y;/"),
                               QStringLiteral("/s/\"ghilimele\" 'simple';Mode=ReadWrite;/")}) {
        const auto inv = ConnectionsOf(Program::Invoicing, root + "Belmisk");
        ASSERT_EQ(inv.size(), 3);
        EXPECT_EQ(inv[0].name, "cnc");
        EXPECT_EQ(inv[0].path, root + "Belmisk/db/produse.db");
        EXPECT_EQ(inv[1].name, "cncst");
        EXPECT_EQ(inv[1].path, root + "Kestova/db/baza.db");
        EXPECT_EQ(inv[2].name, "cncRC");
        EXPECT_EQ(inv[2].path, root + "Dum_Trel/db/rc.db");

        // Some executable folders are given with a trailing slash and some without, so both inputs
        // are covered.
        const auto stock = ConnectionsOf(Program::Stock, root + "Kestova/");
        ASSERT_EQ(stock.size(), 2);
        EXPECT_EQ(stock[0].path, root + "Kestova/db/baza.db");
        EXPECT_EQ(stock[1].name, "cncs");
        EXPECT_EQ(stock[1].path, root + "Belmisk/db/produse.db");

        const auto inc = ConnectionsOf(Program::Incoming, root + "Ostrela");
        ASSERT_EQ(inc.size(), 3);
        EXPECT_EQ(inc[0].path, root + "Belmisk/db/produse.db");
        EXPECT_EQ(inc[1].name, "CNCF");
        EXPECT_EQ(inc[1].path, root + "Kestova/db/baza.db");
        EXPECT_EQ(inc[2].path, root + "Dum_Trel/db/rc.db");

        const auto cash = ConnectionsOf(Program::CashBook, root + "Dum_Trel/");
        ASSERT_EQ(cash.size(), 2);
        EXPECT_EQ(cash[0].path, root + "Dum_Trel/db/rc.db");
        EXPECT_EQ(cash[1].name, "cncF");
        EXPECT_EQ(cash[1].path, root + "Kestova/db/baza.db");
        // Every connection string of every program must give back exactly its path.
        for (const auto& list : {inv, stock, inc, cash})
            for (const auto& c : list)
                EXPECT_EQ(DataSourceOf(c.connectionString), c.path) << c.connectionString.toStdString();
    }
}

TEST(SuitePaths, ConnectionStringForms)
{
    // The literal already ends in ";", as fullForm passes it.
    const QString full = FullConnectionString("/s/Belmisk/db/produse.db;");
    EXPECT_TRUE(full.startsWith("Provider=Microsoft.Jet.OLEDB.4.0;User ID=Admin;Data Source=/s/Belmisk/db/produse.db;;Mode=ReadWrite;"));
    EXPECT_TRUE(full.endsWith("Jet OLEDB:SFP=False"));
    EXPECT_TRUE(full.contains("Jet OLEDB:Engine Type=5;"));
    EXPECT_EQ(ShortConnectionString("/s/Dum_Trel/db/rc.db"),
              "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/s/Dum_Trel/db/rc.db;Mode=ReadWrite;Persist Security Info=False");
    EXPECT_EQ(SuiteRootFromExeFolder("/a/b/Belmisk/"), "/a/b/");
    EXPECT_EQ(SuiteRootFromExeFolder("/a/b/Belmisk"), "/a/b/");
}

TEST(PathLookup, IgnoresLetterCaseAndBackslashes)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(QDir(tmp.path()).mkpath("Rapoarte/AVIZE"));
    ASSERT_TRUE(QDir(tmp.path()).mkpath("Rapoarte/Contracte"));
    QFile f(tmp.path() + "/Rapoarte/AVIZE/Aviz.prt");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // Backslashes and any letter case are accepted, and the result is the spelling found on disk.
    EXPECT_EQ(FindPathIgnoringCase(tmp.path(), "Rapoarte\\Avize\\aviz.PRT"), tmp.path() + "/Rapoarte/AVIZE/Aviz.prt");
    EXPECT_EQ(FindPathIgnoringCase(tmp.path(), "rapoarte/COntracte"), tmp.path() + "/Rapoarte/Contracte");
    // A missing file gives an empty string.
    EXPECT_EQ(FindPathIgnoringCase(tmp.path(), "Rapoarte/Avize/missing.prt"), QString());
    // For a path that does not exist yet, the part found on disk keeps its spelling and the rest
    // is kept as given, with backslashes turned into "/".
    EXPECT_EQ(ResolvePathIgnoringCase(tmp.path(), "Rapoarte\\Nou\\x.prt"), tmp.path() + "/Rapoarte/Nou/x.prt");
}
