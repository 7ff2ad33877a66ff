// A stock database laid out before this program's tables existed gets them at the next layout,
// as the suite's layout script builds it (the stock schema followed by this program's).
#include "platform/db/command.h"
#include "platform/db/connection.h"
#include "platform/db/create_database.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace incoming {
namespace {

// Joins the given schema files, in order, into one file under tmp and returns its path. A newline
// after each part keeps a part's last statement from running into the next part's first.
QString Schema(const QTemporaryDir& tmp, const QString& name, std::initializer_list<const char*> parts)
{
    const QString path = tmp.path() + QLatin1Char('/') + name;
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    for (const char* part : parts) {
        QFile in(QString::fromUtf8(part));
        in.open(QIODevice::ReadOnly);
        out.write(in.readAll() + "\n");
    }
    return path;
}

TEST(Layout, AnOlderStockDatabaseGetsTheIncomingTablesAndKeepsItsRows)
{
    QTemporaryDir tmp;
    const QString baza = tmp.path() + QStringLiteral("/Kestova/db/baza.db");
    // The first layout builds the database from the stock schema alone, before the incoming tables
    // exist.
    ASSERT_TRUE(db::CreateDatabaseIfMissing(Schema(tmp, QStringLiteral("old.sql"), {SUITE_SOURCE_DIR "/stock/schema/baza.sql"}),
                                            baza));
    {
        db::Connection c;
        c.open(baza);
        // The row is written inside a scope, so this connection is closed before the second layout
        // runs.
        db::Command(c, QStringLiteral("INSERT INTO dep_Furn (Denumire, Sold) VALUES ('Alfa', -5)")).execute();
    }
    const QString both = Schema(tmp, QStringLiteral("new.sql"),
                                {SUITE_SOURCE_DIR "/stock/schema/baza.sql", SUITE_SOURCE_DIR "/incoming/schema/baza.sql"});
    // The database file already exists, so the call returns false, yet the incoming tables must
    // still be added.
    EXPECT_FALSE(db::CreateDatabaseIfMissing(both, baza));
    db::Connection c;
    c.open(baza);
    // Concatenating 'Alfa' with -5 yields "Alfa-5", which checks both the name and the balance in
    // one value.
    EXPECT_EQ(db::Command(c, QStringLiteral("SELECT Denumire || Sold FROM dep_Furn")).scalar().toString(),
              QStringLiteral("Alfa-5"));
    for (const char* name : {"FacturiIntrate", "Achitari", "CatFactIn", "FacturiIntrate_furn", "Achitari_factura",
                             "Achitari_client"})
        EXPECT_EQ(db::Command(c, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = '%1'")
                                     .arg(QString::fromUtf8(name)))
                      .scalar()
                      .toInt(),
                  1)
            << name;
    // The tables work as the program writes them.
    db::Command(c, QStringLiteral("INSERT INTO CatFactIn (CategorieFacturi) VALUES ('Marfa')")).execute();
    // Bifat is not given, so the next check confirms that the table's default marks a new invoice
    // unpaid (0).
    db::Command(c, QStringLiteral("INSERT INTO FacturiIntrate (id_cump, NF, SumaTotala) VALUES (1, 7, 10)")).execute();
    EXPECT_EQ(db::Command(c, QStringLiteral("SELECT Bifat FROM FacturiIntrate")).scalar().toInt(), 0);
}

} // namespace
} // namespace incoming
