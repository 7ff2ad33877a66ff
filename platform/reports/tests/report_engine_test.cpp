#include "report_fixtures.h"

#include "platform/reports/report_error.h"

#include <gtest/gtest.h>

using namespace reports;
using namespace reports::testing;

TEST(ReportEngine, ListsRowsWithTitleHeaderAndSummary)
{
    Report r;
    r.setLayout(Xml(R"(
      <band kind='title' name='Title' height='10'><text name='T' width='80' height='5'>Lista clienti</text></band>
      <band kind='pageHeader' name='PH' height='5'><text name='H' width='80' height='5'>Nume</text></band>
      <band kind='masterData' name='Data' height='5' dataset='adoClienti'>
        <text name='N' width='40' height='5'>[Line]. [adoClienti."Nume"]</text>
        <text name='S' left='40' width='40' height='5' format='0.00' align='right'>[dm.adoClienti.Sold]</text>
      </band>
      <band kind='summary' name='Sum' height='5'><text name='Tot' width='80' height='5'>Total [SUM(adoClienti."Sold")] lei</text></band>)"));
    r.bindSource("adoClienti", Rows({"Nume", "Sold"}, {{"Ana", 10.5}, {"Bogdan", 2}}));
    const PreparedReport& p = r.prepare();
    EXPECT_EQ(Texts(p).toStdString(), "page 1\nT Lista clienti\nH Nume\nN 1. Ana\nS 10,50\nN 2. Bogdan\nS 2,00\nTot Total 12,5 lei\n");
    EXPECT_EQ(p.dump().section('\n', 3, 3).toStdString(), "  text N 10.0,25.0 40.0x5.0 \"1. Ana\"");
}
