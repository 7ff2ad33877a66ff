/*
 * Checks SylkText and WriteSylkFile on a small QStandardItemModel of two invoices. Invoices builds
 * a text cell holding semicolons and quotes, a digits-only text "0012" and an empty cell, and
 * Lines splits the output on CRLF. The tests look for whole records: "ID" first and "E" last, C
 * records addressed as Y<row>;X<column> counting from 1, F records for widths, shading and
 * formats, and P records that list the formats.
 */
#include "platform/widgets/sylk_writer.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace widgets;

namespace {

QStandardItemModel* Invoices()
{
    // The caller owns the returned model; each test holds it in a unique_ptr.
    auto* m = new QStandardItemModel(2, 3);
    m->setHorizontalHeaderLabels({QStringLiteral("Nr fact"), QStringLiteral("C.Cumparator"), QStringLiteral("Total")});
    m->setData(m->index(0, 0), 12);
    m->setData(m->index(0, 1), QStringLiteral("Alfa; Beta \"SRL\""));
    m->setData(m->index(0, 2), 119.5);
    m->setData(m->index(1, 0), 13);
    m->setData(m->index(1, 1), QStringLiteral("0012"));
    // The empty QVariant makes row 1 column 2 a cell with no value.
    m->setData(m->index(1, 2), QVariant());
    return m;
}

// SkipEmptyParts drops the empty piece after the final CRLF.
QStringList Lines(const QByteArray& b) { return QString::fromUtf8(b).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts); }

} // namespace

TEST(SylkWriter, CellsWithTitleHeaderAndRecordNumbers)
{
    std::unique_ptr<QStandardItemModel> m(Invoices());
    SylkOptions o;
    o.header = true;
    o.headerText = QStringLiteral("raport_facturi");
    o.recordNumbers = true;
    // With a header and record numbers, row 1 holds the header text, row 2 the captions and rows 3
    // and 4 the data. Column 1 holds the record number, which shifts the model's columns to 2
    // through 4.
    const QStringList lines = Lines(SylkText(*m, o));
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines.first(), QStringLiteral("ID;PWXL;N;E"));
    EXPECT_EQ(lines.last(), QStringLiteral("E"));
    const QStringList expected = {
        QStringLiteral("C;Y1;X1;K\"raport_facturi\""),
        QStringLiteral("C;Y2;X2;K\"Nr fact\""),
        QStringLiteral("C;Y2;X3;K\"C.Cumparator\""),
        QStringLiteral("C;Y2;X4;K\"Total\""),
        QStringLiteral("C;Y3;X1;K1"),
        QStringLiteral("C;Y3;X2;K12"),
        QStringLiteral("C;Y3;X3;K\"Alfa;; Beta \"SRL\"\""), // semicolons doubled inside text
        QStringLiteral("C;Y3;X4;K119.5"),                   // numbers with a point, unquoted
        QStringLiteral("C;Y4;X1;K2"),
        QStringLiteral("C;Y4;X3;K\"0012\""),                // quoted text keeps its zeros
    };
    for (const QString& e : expected)
        EXPECT_TRUE(lines.contains(e)) << e.toStdString();
    // An empty cell writes no record.
    EXPECT_FALSE(lines.join(QLatin1Char('|')).contains(QStringLiteral("C;Y4;X4")));
}

TEST(SylkWriter, WidthsFittedOrGivenAndUnquotedNumbers)
{
    std::unique_ptr<QStandardItemModel> m(Invoices());
    SylkOptions o;
    o.fitWidths = true;
    o.quoteText = false;
    QStringList lines = Lines(SylkText(*m, o));
    // Without record numbers, column 2 is the client. Both fitted widths match the longest text
    // plus one: "Alfa; Beta \"SRL\"" is 16 characters, giving 17, and "Nr fact" is 7, giving 8.
    EXPECT_TRUE(lines.contains(QStringLiteral("F;W2 2 17"))) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("F;W1 1 8")));
    EXPECT_TRUE(lines.contains(QStringLiteral("C;Y3;X2;K12"))); // "0012" as a number without the option

    o.alternateShading = true;
    lines = Lines(SylkText(*m, o));
    // With the caption row at Y1, the data sits on Y2 and Y3; only the second data row is shaded,
    // in each of its columns.
    EXPECT_FALSE(lines.contains(QStringLiteral("F;SS;Y2;X1"))); // the first data row stays plain
    EXPECT_TRUE(lines.contains(QStringLiteral("F;SS;Y3;X1")));
    EXPECT_TRUE(lines.contains(QStringLiteral("F;SS;Y3;X3")));

    o.alternateShading = false;
    o.fitWidths = false;
    // With no caption row, the first data row is Y1. The given widths 5, 30 and 9 apply to columns
    // 1 to 3, so column 2 gets 30.
    o.title = false;
    o.widths = {5, 30, 9};
    lines = Lines(SylkText(*m, o));
    EXPECT_TRUE(lines.contains(QStringLiteral("F;W2 2 30")));
    EXPECT_TRUE(lines.contains(QStringLiteral("C;Y1;X1;K12"))); // no title row: data starts at row 1
}

TEST(SylkWriter, FileReplacedAndUnwritablePathReported)
{
    std::unique_ptr<QStandardItemModel> m(Invoices());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("raport_facturi.slk"));
    QString error;
    ASSERT_TRUE(WriteSylkFile(path, *m, {}, &error)) << error.toStdString();
    m->setData(m->index(0, 0), 99);
    // The second write replaces the file, so it now holds the changed first value at Y2;X1.
    ASSERT_TRUE(WriteSylkFile(path, *m, {}, &error));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("C;Y2;X1;K99"));

    // Romanian letters go out whole, in the desktop's encoding.
    m->setData(m->index(1, 1), QStringLiteral("Tesătorie Șțâ MÜLLER"));
    // The check looks for the name as UTF-8 bytes inside the quoted K value.
    EXPECT_TRUE(SylkText(*m, {}).contains(QStringLiteral("K\"Tesătorie Șțâ MÜLLER\"").toUtf8()));

    QDir(dir.path()).mkdir(QStringLiteral("blocat.slk")); // a folder stands where the file should go
    EXPECT_FALSE(WriteSylkFile(dir.filePath(QStringLiteral("blocat.slk")), *m, {}, &error));
    // The error text names the path that could not be written.
    EXPECT_TRUE(error.contains(QStringLiteral("blocat.slk")));
}

// A number carries its display format: one "P" record per distinct format, named by the
// cells that use it; text and empty cells get none.
TEST(SylkWriter, NumbersNameTheirFormats)
{
    std::unique_ptr<QStandardItemModel> m(Invoices());
    // ExportFormatRole attaches a display format to one cell. Two cells sharing "#,##0.00##" must
    // yield a single P record.
    m->setData(m->index(0, 2), QStringLiteral("#,##0.00##"), ExportFormatRole);
    m->setData(m->index(1, 2), 50.1235);
    m->setData(m->index(1, 2), QStringLiteral("#,##0.00##"), ExportFormatRole);
    m->setData(m->index(0, 0), QStringLiteral("0;;-0"), ExportFormatRole);
    m->setData(m->index(0, 1), QStringLiteral("0.00"), ExportFormatRole); // a text cell
    const QStringList lines = Lines(SylkText(*m, {}));
    const QStringList formats = lines.filter(QRegularExpression(QStringLiteral("^P;P")));
    ASSERT_EQ(formats.size(), 2) << lines.join(QLatin1Char('\n')).toStdString();
    // A format's position among the P records is the number that F;P<n> uses to refer to it.
    const int money = int(formats.indexOf(QStringLiteral("P;P#,##0.00##")));
    const int whole = int(formats.indexOf(QStringLiteral("P;P0;;;;-0"))); // semicolons doubled
    ASSERT_GE(money, 0);
    ASSERT_GE(whole, 0);
    for (const QString& e : {QStringLiteral("F;P%1;Y2;X3").arg(money), QStringLiteral("F;P%1;Y3;X3").arg(money),
                             QStringLiteral("F;P%1;Y2;X1").arg(whole), QStringLiteral("C;Y3;X3;K50.1235")})
        EXPECT_TRUE(lines.contains(e)) << e.toStdString() << "\n" << lines.join(QLatin1Char('\n')).toStdString();
    // The text cell at Y2;X2 carries a format role, but it must get no F;P record.
    EXPECT_TRUE(lines.filter(QRegularExpression(QStringLiteral("^F;P\\d+;Y2;X2$"))).isEmpty());
    // The formats come before the cells that name them.
    EXPECT_LT(lines.indexOf(formats.first()), lines.indexOf(QStringLiteral("F;P%1;Y2;X3").arg(money)));
}
