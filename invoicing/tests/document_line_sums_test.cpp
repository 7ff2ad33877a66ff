// The line sums that document totals are built from, read from a real invoicing database.
#include "invoicing/document_arithmetic.h"
#include "platform/db/command.h"
#include "platform/db/connection.h"
#include "platform/db/create_database.h"
#include "platform/db/db_error.h"
#include "platform/db/value.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace invoicing;
using suite::Currency;

namespace {

Currency Amount(const char* text)
{
    return Currency::fromValue(std::stold(text));
}

class LineSumsTest : public ::testing::Test {
protected:
    // Builds a fresh invoicing database in the temporary folder from the schema script; the ASSERT
    // stops the test if that fails.
    void SetUp() override
    {
        const QString path = tmp.path() + "/db/produse.db";
        ASSERT_TRUE(db::CreateDatabaseIfMissing(QStringLiteral(SUITE_SOURCE_DIR "/invoicing/schema/produse.sql"), path));
        cnc.open(path);
    }

    // um may be a null QVariant, which stores a line with no unit; the amounts are bound as
    // currency values.
    void AddLine(const QString& table, int document, const QVariant& um, const char* valoare, const char* tva)
    {
        db::Command ins(cnc, QStringLiteral("insert into %1 (id_fact, UM, Valoare, ValoareTVA) values (:f, :um, :v, :t)")
                                 .arg(table));
        ins.bind("f", document).bind("um", um);
        ins.bind("v", db::CurrencyVariant(Amount(valoare))).bind("t", db::CurrencyVariant(Amount(tva)));
        ins.execute();
    }

    QTemporaryDir tmp;
    // Declared after tmp, so it is destroyed before the temporary folder is removed.
    db::Connection cnc{"cnc"};
};

} // namespace

TEST_F(LineSumsTest, PercentageLinesLeftOutOnlyWhenAskedAndUnitlessLinesAlwaysCount)
{
    // Traced for document 7: all lines give 100 + 10 + 0.1 = 110.1 and VAT 19 + 1.9 + 0.02 =
    // 20.92, for a total of 131.02. Leaving out the % line gives 100.1, 19.02 and 119.12. The
    // unitless line counts both times, and document 8 never does.
    for (const QString table : {"ServCumparate", "ServiciiComandate", "ProdusePeProforma"}) {
        AddLine(table, 7, "buc", "100", "19");
        AddLine(table, 7, "%", "10", "1.9");
        AddLine(table, 7, QVariant(), "0.1", "0.02"); // no unit
        AddLine(table, 8, "buc", "555", "55");        // another document

        const LineSums all = SumDocumentLines(cnc, table, 7, true);
        EXPECT_TRUE(all.anyLine) << table.toStdString();
        EXPECT_EQ(all.value, Amount("110.1")) << table.toStdString();
        EXPECT_EQ(all.vat, Amount("20.92")) << table.toStdString();
        EXPECT_EQ(all.total, Amount("131.02")) << table.toStdString();

        const LineSums counted = SumDocumentLines(cnc, table, 7, false);
        EXPECT_EQ(counted.value, Amount("100.1")) << table.toStdString();
        EXPECT_EQ(counted.vat, Amount("19.02")) << table.toStdString();
        EXPECT_EQ(counted.total, Amount("119.12")) << table.toStdString();
    }
}

TEST_F(LineSumsTest, NoCountingLineIsNoSum)
{
    AddLine("ServCumparate", 3, "%", "10", "1.9");
    // A document whose only line is a percentage line has no counting line when such lines are
    // left out.
    EXPECT_FALSE(SumDocumentLines(cnc, "ServCumparate", 3, false).anyLine);
    EXPECT_TRUE(SumDocumentLines(cnc, "ServCumparate", 3, true).anyLine);
    // An unknown document gives anyLine false and zero sums, which round to zero totals.
    const LineSums none = SumDocumentLines(cnc, "ServCumparate", 99, true);
    EXPECT_FALSE(none.anyLine);
    EXPECT_EQ(none.total, Currency{});
    EXPECT_EQ(RoundTotals(none, 2), DocumentTotals{});
}

TEST_F(LineSumsTest, OnlyDocumentLineTablesAreSummed)
{
    // A table that is not a document line table throws, as does a name with SQL appended.
    EXPECT_THROW(SumDocumentLines(cnc, "Incasari", 1, true), db::DbError);
    EXPECT_THROW(SumDocumentLines(cnc, "ServCumparate; drop table Facturi", 1, true), db::DbError);
}
