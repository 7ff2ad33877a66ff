// The goods-out picker's list: the current warehouse's stock, a row per product and layer
// code, the same rows as summing every layer of the firm and keeping the warehouse's, read
// in name order through indexes without a sort.
#include "stock_firm.h"

#include "platform/db/command.h"

#include <QSet>
#include <map>
#include <QStringList>

namespace stock::testing {
namespace {

// Two products share a name in warehouse 1, one of them with layers of two codes; the
// other warehouse's product has layers too.
const char* kLayers = R"(
INSERT INTO dep_Mat (CODM, Denumire, COD, UM, CODF, CAPSP, pret, pretiesire) VALUES
  (7, 'Adeziv', 'AD2', 'KG', 4, 1, 10, 12.5),
  (8, 'Zinc', 'ZN', 'KG', 4, 1, 1, 1);
INSERT INTO StareActuala (id_produs_in, keyin, idnir, cod, cantit_in, pret, prettotal) VALUES
  (7, 2, 1, 'AD2', 1.25, 10, 12.5), (7, 3, 1, 'AD2', 2, 10, 20), (7, 4, 1, 'ZZ', 4, 10, 40),
  (8, 5, 1, 'ZN', 3, 1, 3), (2, 6, 1, 'C5', 0.5, 2, 1), (6, 7, 1, 'B1', 9, 1, 9), (6, 8, 1, 'B1', 1, 1, 1);
)";

// Each row of the list as "name|quantity|code|product|warehouse".
QStringList Rows(db::DataSet& ds)
{
    QStringList out;
    for (ds.first(); !ds.eof(); ds.next()) {
        QStringList cells;
        for (const char* f : {"denumire", "Cantit_in", "Cod", "id_produs_in", "capsp"})
            cells << ds.fieldByName(QString::fromUtf8(f)).asString();
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// The statement the picker had before it was filtered by the warehouse in SQL: every layer of
// the firm grouped, the warehouse kept afterwards.
QSet<QString> EveryWarehouseKept(db::Connection& c, int warehouse, const suite::FormatSettings& fs)
{
    db::DataSet all(QStringLiteral("all"), &c);
    all.setFormatSettings(fs);
    all.setSql(QStringLiteral("select dep_mat.denumire, sum(cantit_in) as Cantit_in, dep_mat.Cod, id_produs_in, "
                              "dep_mat.capsp from StareActuala Inner Join dep_mat On StareActuala.id_produs_in = "
                              "dep_mat.codm Group By dep_mat.denumire, StareActuala.Cod, dep_mat.Cod, id_produs_in, "
                              "dep_mat.capsp order by dep_mat.denumire"));
    all.open();
    QSet<QString> kept;
    for (const QString& row : Rows(all))
        if (row.endsWith(QLatin1Char('|') + QString::number(warehouse)))
            kept.insert(row);
    return kept;
}

TEST_F(StockDataModuleTest, ThePickerListsTheWarehousesStockLikeSummingEveryLayerThenKeepingTheWarehouse)
{
    start((std::string(kStockFirm) + kLayers).c_str());
    // By name; a shared name by the product's code, then its layers' code.
    const std::map<int, QStringList> expected = {
        {1, {"Adeziv|7,5|AD|3|1", "Adeziv|3,25|AD2|7|1", "Adeziv|4|AD2|7|1", "Zinc|3|ZN|8|1", "cablu utp|0,5|C5|2|1"}},
        {3, {"Banda|10|B1|6|3"}},
        {2, {}},
    };
    for (const auto& [warehouse, rows] : expected) {
        goToWarehouse(warehouse);
        dm->adoBCPscos.close();
        dm->adoBCPscos.open();
        const QStringList listed = Rows(dm->adoBCPscos);
        EXPECT_EQ(listed, rows) << warehouse;
        EXPECT_EQ(QSet<QString>(listed.begin(), listed.end()), EveryWarehouseKept(dm->cnc, warehouse, dm->fs))
            << warehouse;
    }
    // Open, it follows the warehouse.
    goToWarehouse(3);
    EXPECT_EQ(Rows(dm->adoBCPscos), QStringList{"Banda|10|B1|6|3"});
}

TEST_F(StockDataModuleTest, ThePickersListIsReadThroughIndexesWithoutASort)
{
    QString sql = dm->adoBCPscos.sql();
    db::Command plan(dm->cnc, QStringLiteral("EXPLAIN QUERY PLAN ") + sql.replace(QStringLiteral(":pc"), QStringLiteral("1")));
    QStringList steps;
    while (plan.step())
        steps << plan.column(3).toString();
    const QString text = steps.join(QLatin1Char('\n'));
    EXPECT_FALSE(text.contains(QStringLiteral("TEMP B-TREE"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("COVERING INDEX dep_Mat_capsp_denumire"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("COVERING INDEX StareActuala_produs_cod"))) << text.toStdString();
}

} // namespace
} // namespace stock::testing
