// Reports over real datasets: the report walks the dataset itself, so scroll events
// keep detail lists in step, and the user's row comes back afterwards.
#include "report_fixtures.h"

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/reports/report_error.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace reports;
using namespace reports::testing;

namespace {

const char* kSchema = R"(
CREATE TABLE FiseRC (id INTEGER PRIMARY KEY AUTOINCREMENT, Data TEXT, Sold REAL);
CREATE TABLE FISE_OPER (id INTEGER PRIMARY KEY AUTOINCREMENT, idfisa INTEGER, nrcrt INTEGER, explicatii TEXT, plati REAL);
INSERT INTO FiseRC (Data, Sold) VALUES ('2026-12-01 00:00:00', 100), ('2026-12-02 00:00:00', 80), ('2026-12-03 00:00:00', 80);
INSERT INTO FISE_OPER (idfisa, nrcrt, explicatii, plati) VALUES
  (1, 1, 'chirie', 15), (1, 2, 'apa', 5), (2, 1, 'posta', 2.5);
)";

class ReportDataSets : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString path = tmp.path() + "/rc.db";
        sqlite3* h = nullptr;
        ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &h), SQLITE_OK);
        // A database file, not an empty one: connections refuse an empty file.
        ASSERT_EQ(sqlite3_exec(h, "PRAGMA user_version = 0", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(h);
        cnc.open(path);
        cnc.executeScript(QString::fromUtf8(kSchema), "schema");
        fise.setSql("SELECT * FROM FiseRC ORDER BY Data");
        oper.setSql("SELECT * FROM FISE_OPER WHERE idfisa = :idf ORDER BY nrcrt");
        // The data module keeps the operations in step with the sheet in its scroll event.
        fise.afterScroll = [this](db::DataSet& f) {
            oper.close();
            oper.setParam("idf", f.fieldByName("id").value());
            oper.open();
            ++scrolls;
        };
        fise.open();
        registry.add(fise);
        registry.add(oper);
    }

    QTemporaryDir tmp;
    db::Connection cnc{"cncRC"};
    db::DataSet fise{"Fise", &cnc};
    db::DataSet oper{"Oper", &cnc};
    db::DataSetRegistry registry;
    int scrolls = 0;
};

const char* kMasterDetail = R"(
  <band kind='masterData' name='Fisa' height='5' dataset='dm.Fise'>
    <text name='F' width='80' height='5' format='dd.mm.yyyy'>Fisa din [Fise."Data"]</text>
  </band>
  <band kind='detailData' name='Op' height='5' dataset='Oper'>
    <text name='O' width='80' height='5'>[Line]. [dm.Oper.explicatii] [Oper."plati"]</text>
  </band>
  <band kind='groupFooter' name='OpTotal' height='5'><text name='S' width='80' height='5'>Plati: [SUM(Oper."plati")]</text></band>)";

} // namespace

TEST_F(ReportDataSets, DetailFollowsMasterAndThePositionComesBack)
{
    fise.setRecNo(2);
    const int scrollsBefore = scrolls;
    Report r;
    r.setLayout(Xml(kMasterDetail));
    r.bindRegistry(registry);
    EXPECT_EQ(Texts(Prepared(r)).toStdString(),
              "page 1\nF Fisa din 01.12.2026\nO 1. chirie 15\nO 2. apa 5\nS Plati: 20\n"
              "F Fisa din 02.12.2026\nO 1. posta 2,5\nS Plati: 2,5\n"
              "F Fisa din 03.12.2026\n");
    EXPECT_GT(scrolls, scrollsBefore + 3);
    EXPECT_EQ(fise.recNo(), 2);
    EXPECT_EQ(oper.recordCount(), 1); // the detail follows the restored sheet again
    EXPECT_EQ(oper.fieldByName("explicatii").asString(), "posta");
}

// "Only the current row": the daily sheet prints the current sheet with its operations.
TEST_F(ReportDataSets, CurrentRowOnlyPrintsTheCurrentSheet)
{
    fise.first();
    Report r;
    r.setLayout(Xml(kMasterDetail));
    r.bindDataSet("Fise", fise, RowScope::CurrentRowOnly);
    r.bindRegistry(registry); // Oper: all rows
    EXPECT_EQ(Texts(Prepared(r)).toStdString(), "page 1\nF Fisa din 01.12.2026\nO 1. chirie 15\nO 2. apa 5\nS Plati: 20\n");
    EXPECT_EQ(fise.recNo(), 1);
}

TEST_F(ReportDataSets, UnknownDatasetsAndFieldsAreNamed)
{
    const struct {
        const char* body;
        const char* message;
    } cases[] = {
        {"<band kind='masterData' name='M' height='5' dataset='adoLipsa'/>", "Setul de date \"adoLipsa\" al benzii \"M\" nu este legat de raport"},
        {"<band kind='masterData' name='M' height='5' dataset='Fise'><text name='X' width='9' height='5'>[Fise.\"Lipsa\"]</text></band>",
         "Campul \"Lipsa\" nu exista in setul de date \"Fise\""},
    };
    for (const auto& c : cases) {
        Report r;
        r.setLayout(Xml(c.body));
        r.bindRegistry(registry);
        try {
            r.prepare();
            ADD_FAILURE() << c.body;
        } catch (const ReportError& e) {
            EXPECT_TRUE(e.text().contains(QString::fromUtf8(c.message))) << e.what();
        }
    }
}

// A failure half-way through still gives the user back the row he was on.
TEST_F(ReportDataSets, FailedPreparationRestoresThePosition)
{
    fise.setRecNo(3);
    Report r;
    r.setLayout(Xml(kMasterDetail));
    r.bindRegistry(registry);
    int rows = 0;
    r.onBandGenerate("Fisa", [&] {
        if (++rows == 2)
            throw ReportError("oprit");
    });
    EXPECT_THROW(Prepared(r), ReportError);
    EXPECT_EQ(fise.recNo(), 3);
    EXPECT_EQ(oper.recordCount(), 0); // the third sheet has no operations
}

// A detail band may run under another detail band it names: categories, their
// assortments, each assortment's products. A name that is no data band above it is refused.
TEST(ReportNestedDetails, DetailOfADetailRunsUnderTheBandItNames)
{
    const auto source = [](const char* field, std::initializer_list<const char*> values) {
        std::vector<QVariantList> rows;
        for (const char* v : values)
            rows.push_back({QString::fromUtf8(v)});
        return std::make_shared<MemorySource>(QStringList{QString::fromUtf8(field)}, rows);
    };
    const QString bands = R"(
  <band kind='masterData' name='Cat' height='5' dataset='C'><text name='C' width='80' height='5'>[C."n"]</text></band>
  <band kind='detailData' name='Sort' height='5' dataset='S'><text name='S' width='80' height='5'>[S."n"]</text></band>
  <band kind='detailData' name='Prod' height='5' dataset='P' master='%1'><text name='P' width='80' height='5'>[P."n"]</text></band>)";
    Report r;
    r.setLayout(Xml(bands.arg("sort")));
    r.bindSource("C", source("n", {"Echipamente", "Servicii"}));
    r.bindSource("S", source("n", {"Routere", "Cabluri"}));
    r.bindSource("P", source("n", {"Router"}));
    EXPECT_EQ(Texts(Prepared(r)).toStdString(),
              "page 1\nC Echipamente\nS Routere\nP Router\nS Cabluri\nP Router\n"
              "C Servicii\nS Routere\nP Router\nS Cabluri\nP Router\n");

    Report wrong;
    wrong.setLayout(Xml(bands.arg("Lipsa")));
    wrong.bindSource("C", source("n", {"Echipamente"}));
    wrong.bindSource("S", source("n", {"Routere"}));
    wrong.bindSource("P", source("n", {"Router"}));
    try {
        wrong.prepare();
        ADD_FAILURE() << "prepared";
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.text().contains("\"Lipsa\"")) << e.text().toStdString();
    }
}
