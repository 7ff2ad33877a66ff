// A grid's SYLK export as the desktop's spreadsheet (LibreOffice Calc) reads it: every
// Romanian letter right, amounts as numbers that can be summed, with all their decimals.
// The file is converted by LibreOffice headless into a flat spreadsheet and read back.
#include "widget_fixture.h"

#include "platform/widgets/db_grid.h"

#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>

using namespace widgets;
using widgets::testing::ClientTable;

namespace {

// Exports a grid to SYLK and reads the file back through LibreOffice to see how a spreadsheet
// takes it. SheetCell and ReadFlatSheet turn a flat ODF (.fods) file into rows of cells. The
// SylkInSpreadsheet fixture skips when soffice is not found, and openInSpreadsheet converts a file
// in a private profile and parses the result. The test replaces the client rows with three that
// hold diacritics, quotes and semicolons, exports them with a header, record numbers and shading,
// and checks each name's text and each amount's type, value and shown text.
struct SheetCell {
    QString type;  // office:value-type: "float", "string", ...
    QString value; // office:value of a number
    QString text;  // what the sheet shows
};
using Sheet = QList<QList<SheetCell>>;

// The first table of a flat ODF spreadsheet, repeated cells and rows spelled out.
Sheet ReadFlatSheet(const QString& path)
{
    // An unreadable or missing file gives an empty sheet, which the caller's size check then
    // reports.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    Sheet sheet;
    QXmlStreamReader xml(&f);
    SheetCell cell;
    // The repeat and inText values carry state across XML tokens: the repeat count of the open
    // cell, and how deep the reader is in its text paragraphs.
    int repeat = 1;
    int inText = 0; // inside a paragraph of a cell
    while (!xml.atEnd()) {
        xml.readNext();
        // xml.name() is the local name, so "table:table-row" matches "table-row".
        const QStringView name = xml.name();
        if (xml.isStartElement() && name == u"table-row") {
            sheet.append(QList<SheetCell>());
        } else if (xml.isStartElement() && name == u"table-cell") {
            const QXmlStreamAttributes a = xml.attributes();
            cell = {a.value(QStringLiteral("office:value-type")).toString(),
                    a.value(QStringLiteral("office:value")).toString(), {}};
            // A missing attribute reads as 0 and is raised to 1. Long runs, such as the trailing
            // empty cells of a row, are cut to 50 copies.
            repeat = std::clamp(a.value(QStringLiteral("table:number-columns-repeated")).toInt(), 1, 50);
        } else if (xml.isStartElement() && name == u"p") {
            ++inText;
        } else if (xml.isEndElement() && name == u"p") {
            --inText;
        } else if (xml.isEndElement() && name == u"table-cell") {
            // A cell that appears before any row has nowhere to go and is dropped.
            for (int i = 0; i < repeat && !sheet.isEmpty(); ++i)
                sheet.last().append(cell);
        } else if (xml.isCharacters() && inText > 0) {
            // Text is gathered only inside p elements, so the cell's shown text joins all its
            // paragraphs.
            cell.text += xml.text();
        } else if (xml.isEndElement() && name == u"table") {
            // Reading stops at the end of the first table.
            break;
        }
    }
    return sheet;
}

class SylkInSpreadsheet : public ClientTable {
protected:
    void SetUp() override
    {
        // The check runs before ClientTable::SetUp, so a skipped test never builds the fixture
        // table.
        soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        if (soffice.isEmpty())
            GTEST_SKIP() << "LibreOffice (soffice) is not installed: the SYLK export is not checked in a spreadsheet";
        ClientTable::SetUp();
    }

    // Converts `slk` with LibreOffice headless; the sheet it read.
    Sheet openInSpreadsheet(const QString& slk)
    {
        const QString out = dir.filePath(QStringLiteral("calc"));
        QProcess p;
        p.setProgram(soffice);
        // The UserInstallation setting points LibreOffice at a profile inside dir instead of the
        // user's own.
        p.setArguments({QStringLiteral("--headless"), QStringLiteral("--norestore"),
                        QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("lo-profile")),
                        QStringLiteral("--convert-to"), QStringLiteral("fods"), QStringLiteral("--outdir"), out, slk});
        p.start();
        // The wait is capped at 120000 ms, two minutes. On timeout the process is killed and the
        // test gets an empty sheet plus a recorded failure.
        if (!p.waitForFinished(120000)) {
            p.kill();
            ADD_FAILURE() << "LibreOffice did not finish";
            return {};
        }
        // The converter names its output after the input, so raport_incasari.slk becomes
        // calc/raport_incasari.fods.
        return ReadFlatSheet(out + QLatin1Char('/') + QFileInfo(slk).completeBaseName() + QStringLiteral(".fods"));
    }

    QString soffice;
};

TEST_F(SylkInSpreadsheet, LettersAndAmountsReadAsTheGridShowsThem)
{
    const struct {
        const char* name;
        const char* sold;
    } rows[] = {{"MÜLLER lână", "325.53"}, {"Șțară Ăîâ ș ț ă", "50.1235"}, {"Ionescu; \"Țesătorie\"", "-4.5"}};
    // The fixture's rows are removed so that only the three below are exported.
    ASSERT_EQ(sqlite3_exec(conn.handle(), "DELETE FROM Clienti", nullptr, nullptr, nullptr), SQLITE_OK);
    for (const auto& r : rows)
        ASSERT_EQ(sqlite3_exec(conn.handle(),
                               QStringLiteral("INSERT INTO Clienti (Cumparator, Sold) VALUES ('%1', %2)")
                                   .arg(QString::fromUtf8(r.name).replace('\'', "''"), QString::fromUtf8(r.sold))
                                   .toUtf8()
                                   .constData(),
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
    // The data set is requeried so the grid sees the new rows.
    clients.requery();
    DBGrid grid;
    grid.setDataSource(&dsClienti);
    grid.addColumn(QStringLiteral("Cumparator"), QStringLiteral("Client"), 20);
    grid.addColumn(QStringLiteral("Sold"), QStringLiteral("Sold"), 10).displayFormat = QStringLiteral("0.00");
    ASSERT_EQ(grid.model()->rowCount(), 3);

    const QString file = dir.filePath(QStringLiteral("raport_incasari.slk"));
    SylkOptions o; // as the receipts' export writes them
    o.header = o.recordNumbers = o.alternateShading = true;
    ASSERT_TRUE(grid.exportToSylk(file, o));
    const Sheet sheet = openInSpreadsheet(file);
    // Row 0 holds the header, row 1 the column titles, and rows 2 to 4 the clients.
    ASSERT_GE(sheet.size(), 5) << "header, titles, three clients";

    // Sorted by name as the list is: Ionescu, MÜLLER, Șțară.
    const struct {
        int row;
        const char* name;
        double value;
        const char* shown;
    } expected[] = {{2, "Ionescu; \"Țesătorie\"", -4.5, "-4.50"},
                    {3, "MÜLLER lână", 325.53, "325.53"},
                    {4, "Șțară Ăîâ ș ț ă", 50.1235, "50.1235"}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.name);
        // Column 0 holds the record number, column 1 the name and column 2 Sold.
        ASSERT_GE(sheet[e.row].size(), 3);
        EXPECT_EQ(sheet[e.row][1].text, QString::fromUtf8(e.name));
        const SheetCell& sold = sheet[e.row][2];
        EXPECT_EQ(sold.type, QStringLiteral("float")) << sold.text.toStdString();
        // The stored number is compared as a double, apart from the text the sheet shows.
        EXPECT_DOUBLE_EQ(sold.value.toDouble(), e.value);
        EXPECT_EQ(sold.text, QString::fromUtf8(e.shown)); // the sheet's own (en-US) separators
    }
    EXPECT_EQ(sheet[1][1].text, QStringLiteral("Client"));
    // No headerText was set, and the header row's first cell shows the file's base name.
    EXPECT_EQ(sheet[0][0].text, QStringLiteral("raport_incasari"));
}

} // namespace
