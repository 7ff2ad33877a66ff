/*
 * Tests how report templates are loaded from files. Paths are found without regard to case and
 * with backslash separators, and both file extensions hold the same format. A missing file raises
 * a ReportError naming the path, while loadOrEmpty gives an empty report that still prepares one
 * page. Malformed content raises an error whose text starts with a fixed phrase and the path.
 * Randomly damaged copies of one valid template either load and prepare or raise a ReportError
 * naming the file.
 */
#include "report_fixtures.h"

#include "platform/reports/report_error.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace reports;
using namespace reports::testing;

namespace {

// A template with a title band that uses the datacr variable, a stretching master band over
// dataset "ds" with a formatted right-aligned value, a line and a rectangle, and a summary that
// sums Val; the expectations below are derived from this text.
const char* kValid = R"(<?xml version="1.0" encoding="UTF-8"?>
<report kind="graphic">
  <page width="210" height="297" margin-left="10" margin-top="10" margin-right="10" margin-bottom="10"/>
  <variables><category name="Generale"/><variable name="datacr" value="''"/></variables>
  <band kind="title" name="Titlu" height="12"><text name="T" width="190" height="8" font-size="14" bold="true" align="center">Factură fiscală – [datacr]</text></band>
  <band kind="masterData" name="Linii" height="6" dataset="ds" stretch="true">
    <text name="D" width="100" height="6" stretch="true">[ds."Den"]</text>
    <text name="V" left="100" width="40" height="6" format="0.00" align="right" border="all">[ds."Val"]</text>
    <line name="L" top="6" width="190" height="0"/>
    <rect name="R" left="150" width="40" height="6" fill="#eeeeee"/>
  </band>
  <band kind="summary" name="Total" height="6"><text name="S" width="190" height="6">Total: [SUM(ds."Val")]</text></band>
</report>
)";

// Creates the parent folders first, so paths several folders deep can be written; an ASSERT inside
// this void helper returns only from Write, so the calling test goes on after a failed open.
void Write(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

} // namespace

// Programs spell template folders in several cases; both kinds of file name hold the
// same format, recognised by content.
TEST(ReportLoading, FindsFilesIgnoringCaseAndReadsBothKinds)
{
    QTemporaryDir dir;
    Write(dir.path() + "/Rapoarte/TVA/F5Chit.prt", kValid);
    Write(dir.path() + "/Rapoarte/PROFORME/A4cuTVA.fr3", kValid);
    // Each path differs from a written one only in letter case and, in the third, backslash
    // separators; each must still reach its file.
    for (const char* rel : {"/rapoarte/tva/f5chit.PRT", "/RAPOARTE/proforme/a4cutva.fr3", "/Rapoarte\\tva\\F5Chit.prt"}) {
        Report r;
        r.load(dir.path() + rel);
        // The variable is declared as "datacr", so this expects variable names to match without
        // regard to case.
        EXPECT_TRUE(r.hasVariable("DATACR")) << rel;
        r.setVariable("datacr", "13.12.2026");
        r.bindSource("ds", Rows({"Den", "Val"}, {{"Servicii ăîșțâ", 12.5}}));
        // V formats 12.5 with "0.00" and a decimal comma as "12,50", while the summary prints the
        // unformatted SUM as "12,5".
        EXPECT_EQ(Texts(Prepared(r)).toStdString(),
                  "page 1\nT Factură fiscală – 13.12.2026\nD Servicii ăîșțâ\nV 12,50\nS Total: 12,5\n") << rel;
    }
}

TEST(ReportLoading, MissingFileRaisesOrGivesAnEmptyReport)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/Rapoarte/FACTURI_PE_FURN/test.fr3";
    Report r;
    try {
        r.load(path);
        ADD_FAILURE() << "loaded a missing file";
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.text().contains(path)) << e.what();
    }
    // After the failed load, loadOrEmpty keeps the path as the file name and leaves the layout
    // with no bands.
    r.loadOrEmpty(path);
    EXPECT_EQ(r.fileName(), path);
    EXPECT_TRUE(r.layout().bands.empty());
    // Preparing a report with no bands still gives one page.
    EXPECT_EQ(Prepared(r).pageCount(), 1); // an empty page, no error
}

TEST(ReportLoading, MalformedTemplatesNameTheFile)
{
    // Each case breaks a different rule, for example a wrong root element, an unknown band kind or
    // alignment, a non-numeric or overflowing number, margins wider than the page (60 + 60 > 100),
    // a negative height, nested markup inside text, a nameless variable or an unclosed element.
    const char* cases[] = {
        "",
        "not a template at all",
        "<?xml version='1.0'?><other/>",
        "<report><band kind='weird'/></report>",
        "<report><page width='abc'/></report>",
        "<report><page width='100' height='100' margin-left='60' margin-right='60'/></report>",
        "<report><band kind='masterData' height='-5'/></report>",
        "<report><band kind='title'><text left='1e999'>x</text></band></report>",
        "<report><band kind='title'><circle/></band></report>",
        "<report><band kind='title'><text align='sideways'>x</text></band></report>",
        "<report><band kind='title'><text>a<b/>c</text></band></report>",
        "<report><variables><variable value='1'/></variables></report>",
        "<report><band kind='title'>",
        "<report kind='matrix'/>",
        "\xff\xfe<\x00r\x00",
    };
    QTemporaryDir dir;
    const QString path = dir.path() + "/Stocuri.prt";
    // Every case is written to the same path, overwriting the previous one.
    for (const char* c : cases) {
        Write(path, QByteArray(c));
        Report r;
        try {
            r.load(path);
            ADD_FAILURE() << "loaded: " << c;
        } catch (const ReportError& e) {
            // The message must begin with "Sablonul de raport " followed directly by the path.
            EXPECT_TRUE(e.text().startsWith("Sablonul de raport " + path)) << e.what();
        }
    }
}

// Random damage to a valid file: loading and preparing either work or raise a
// ReportError naming the file; nothing else may happen.
TEST(ReportLoading, DamagedFilesNeverCrash)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/fuzz.prt";
    const QByteArray valid(kValid);
    // A fixed seed makes the 1000 rounds apply the same damage on every run.
    QRandomGenerator rng(20261213);
    int loaded = 0;
    for (int round = 0; round < 1000; ++round) {
        QByteArray bytes = valid;
        // One to four edits a round; the loop ends early once truncation has emptied the bytes.
        const int edits = 1 + int(rng.bounded(4));
        for (int e = 0; e < edits && !bytes.isEmpty(); ++e) {
            const int at = int(rng.bounded(bytes.size()));
            // Four kinds of edit: overwrite a byte with any value, delete 1 to 20 bytes, insert
            // one of eight punctuation characters, or cut off the rest of the file.
            switch (rng.bounded(4)) {
            case 0: bytes[at] = char(rng.bounded(256)); break;
            case 1: bytes.remove(at, 1 + int(rng.bounded(20))); break;
            case 2: bytes.insert(at, "<>[]'\"&;"[rng.bounded(8)]); break;
            default: bytes.truncate(at); break;
            }
        }
        Write(path, bytes);
        Report r;
        try {
            r.load(path);
            ++loaded;
            r.bindSource("ds", Rows({"Den", "Val"}, {{"a", 1}, {"b", 2}}));
            r.createVariable("datacr");
            r.prepare();
        } catch (const ReportError& e) {
            EXPECT_TRUE(e.text().contains(path)) << e.what();
        }
    }
    // At least one damaged file must load, so the test cannot pass by rejecting every input.
    EXPECT_GT(loaded, 0);
}
