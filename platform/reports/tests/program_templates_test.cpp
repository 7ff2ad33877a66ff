// The template routines the programs share: a template below the program folder named as
// the program writes it, previewed with its variables, or opened in the designer.
#include "platform/db/dataset.h"
#include "platform/reports/program_templates.h"
#include "platform/reports/report.h"
#include "platform/reports/report_error.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace reports;

namespace {

// Both variables default to an empty expression (''), so each placeholder in the title text prints
// only what the preview passes for it.
const char* kTemplate = R"(<?xml version="1.0" encoding="UTF-8"?>
<report kind="graphic" title="Stocuri">
  <page width="100" height="100" margin-left="10" margin-top="10" margin-right="10" margin-bottom="10"/>
  <variables>
    <variable name="datacr" value="''"/>
    <variable name="prPret" value="''"/>
  </variables>
  <band kind="title" name="Titlu" height="10">
    <text name="Data" left="0" top="0" width="80" height="6">la data de [datacr] [prPret]</text>
  </band>
</report>
)";

// Each test gets a fresh temporary folder holding Kestova/Rapoarte/stocuri.prt, with the program
// folder set to Kestova.
class ProgramTemplatesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir(dir.path()).mkpath("Kestova/Rapoarte");
        QFile f(dir.filePath("Kestova/Rapoarte/stocuri.prt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kTemplate);
        // Declared after dir and registry, templates is destroyed before both of them.
        templates = std::make_unique<ProgramTemplates>(dir.filePath("Kestova"), registry, suite::FormatSettings{});
        // Replacing show and design with recorders turns a preview into a dump of the prepared
        // report and an edit into the file path, with no window opened.
        templates->show = [this](Report& r) { shown << r.prepared().dump(); };
        templates->design = [this](const QString& file) { designed << file; };
    }

    QTemporaryDir dir;
    db::DataSetRegistry registry;
    std::unique_ptr<ProgramTemplates> templates;
    QStringList shown, designed;
};

TEST_F(ProgramTemplatesTest, APathAsTheProgramWritesItIsFoundBelowTheProgramFolder)
{
    // Backslashes become slashes, and a trailing slash on the folder adds no second one.
    EXPECT_EQ(ProgramTemplateFile("/suite/Kestova", "Rapoarte\\stocuri.prt"), "/suite/Kestova/Rapoarte/stocuri.prt");
    EXPECT_EQ(ProgramTemplateFile("/suite/Kestova/", "Rapoarte\\stocuri.prt"), "/suite/Kestova/Rapoarte/stocuri.prt");

    // Letter case of the file name does not matter.
    templates->PreviewReportTemplate("RAPOARTE\\Stocuri.PRT", {{"DATACR", "10.03.2024"}, {"prpret", "10; 12"}});
    ASSERT_EQ(shown.size(), 1);
    // The semicolon in "10; 12" passes through as text.
    EXPECT_TRUE(shown[0].contains("\"la data de 10.03.2024 10; 12\"")) << shown[0].toStdString();

    templates->EditReportTemplate("Rapoarte\\stocuri.prt");
    EXPECT_EQ(designed, QStringList({dir.filePath("Kestova/Rapoarte/stocuri.prt")}));
}

TEST_F(ProgramTemplatesTest, AMissingFileOrAnUndeclaredVariableShowsNothing)
{
    EXPECT_THROW(templates->PreviewReportTemplate("Rapoarte\\nuexista.prt", {}), ReportError);
    // datacr alone would be accepted; prPretftva is not declared in the template, so the whole
    // preview throws.
    EXPECT_THROW(templates->PreviewReportTemplate("Rapoarte\\stocuri.prt", {{"datacr", "x"}, {"prPretftva", "y"}}),
                 ReportError);
    // Neither failure reaches show.
    EXPECT_TRUE(shown.isEmpty());
}

} // namespace
