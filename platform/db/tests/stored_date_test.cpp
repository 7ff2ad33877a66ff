// Stored dates read back: every form the programs write (date alone, with a time, with
// "T" or a space, with a fraction of a second) gives the same day and time through
// FromIsoText and the SQL functions year, month, day and format.
#include "platform/db/command.h"
#include "platform/db/connection.h"
#include "platform/db/create_database.h"
#include "platform/db/value.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// An open scratch database with one table T (d TEXT), gone with the object.
struct Scratch {
    QTemporaryDir tmp;
    db::Connection c;
    Scratch()
    {
        const QString schema = tmp.filePath(QStringLiteral("s.sql"));
        QFile f(schema);
        f.open(QIODevice::WriteOnly);
        f.write("CREATE TABLE T (d TEXT);");
        f.close();
        db::CreateDatabaseIfMissing(schema, tmp.filePath(QStringLiteral("t.db")));
        c.open(tmp.filePath(QStringLiteral("t.db")));
    }
};

// The reading the programs had before dates were read straight from their characters
// (Qt's format parser); the fast reading must agree with it on every stored form.
QDateTime ReadThroughQtParser(const QString& text)
{
    const QString t = text.trimmed();
    if (t.size() < 10)
        return {};
    const QDate d = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        return {};
    QTime time(0, 0);
    if (t.size() >= 16) {
        const QString rest = t.mid(11);
        QTime parsed = QTime::fromString(rest.left(8), QStringLiteral("HH:mm:ss"));
        if (!parsed.isValid())
            parsed = QTime::fromString(rest.left(5), QStringLiteral("HH:mm"));
        if (parsed.isValid())
            time = parsed;
    }
    return QDateTime(d, time);
}

struct Form {
    const char* text;
    bool valid;
    int y, mo, d, h, mi, s;
    const char* formatted; // format(text, 'dd.mm.yyyy hh:nn:ss')
};

// Written by hand from the text.
const Form kForms[] = {
    {"2024-02-29 00:00:00", true, 2024, 2, 29, 0, 0, 0, "29.02.2024 00:00:00"},
    {"2024-02-29", true, 2024, 2, 29, 0, 0, 0, "29.02.2024 00:00:00"},
    {"2017-01-01 23:59:59", true, 2017, 1, 1, 23, 59, 59, "01.01.2017 23:59:59"},
    {"2017-01-01T08:05:09", true, 2017, 1, 1, 8, 5, 9, "01.01.2017 08:05:09"},
    {"2026-12-31 14:30", true, 2026, 12, 31, 14, 30, 0, "31.12.2026 14:30:00"},
    {"2026-12-31T14:30", true, 2026, 12, 31, 14, 30, 0, "31.12.2026 14:30:00"},
    {"2025-06-15 10:20:30.123", true, 2025, 6, 15, 10, 20, 30, "15.06.2025 10:20:30"},
    {"2025-06-15T10:20:30.5Z", true, 2025, 6, 15, 10, 20, 30, "15.06.2025 10:20:30"},
    {"  2025-06-15 10:20:30  ", true, 2025, 6, 15, 10, 20, 30, "15.06.2025 10:20:30"},
    // A time that cannot be read leaves the day at midnight.
    {"2025-06-15 25:00:00", true, 2025, 6, 15, 0, 0, 0, "15.06.2025 00:00:00"},
    {"2025-06-15 10:20:61", true, 2025, 6, 15, 10, 20, 0, "15.06.2025 10:20:00"},
    {"2025-06-15 xx:yy:zz", true, 2025, 6, 15, 0, 0, 0, "15.06.2025 00:00:00"},
    // Not dates: the text stays as it is.
    {"2023-02-29", false, 0, 0, 0, 0, 0, 0, "2023-02-29"},
    {"2025-13-01 10:00:00", false, 0, 0, 0, 0, 0, 0, "2025-13-01 10:00:00"},
    {"2025/06/15", false, 0, 0, 0, 0, 0, 0, "2025/06/15"},
    {"15.06.2025", false, 0, 0, 0, 0, 0, 0, "15.06.2025"},
    {"2025-06-1", false, 0, 0, 0, 0, 0, 0, "2025-06-1"},
    {"", false, 0, 0, 0, 0, 0, 0, ""},
};

TEST(StoredDate, EveryStoredFormReadsItsDayAndTime)
{
    Scratch s;
    db::Connection& c = s.c;
    db::Command q(c, QStringLiteral("SELECT year(?1), month(?1), day(?1), format(?1, 'dd.mm.yyyy hh:nn:ss')"));
    for (const Form& f : kForms) {
        const QString text = QString::fromUtf8(f.text);
        SCOPED_TRACE(f.text);
        const QDateTime dt = db::FromIsoText(text);
        ASSERT_EQ(dt.isValid(), f.valid);
        q.bind(0, text);
        ASSERT_TRUE(q.step());
        EXPECT_EQ(q.column(3).toString(), QString::fromUtf8(f.formatted));
        if (!f.valid) {
            EXPECT_TRUE(q.column(0).isNull() && q.column(1).isNull() && q.column(2).isNull());
            q.reset();
            continue;
        }
        EXPECT_EQ(dt.date(), QDate(f.y, f.mo, f.d));
        EXPECT_EQ(q.column(0).toInt(), f.y);
        EXPECT_EQ(q.column(1).toInt(), f.mo);
        EXPECT_EQ(q.column(2).toInt(), f.d);
        q.reset();
        // The day and time as the local clock reads them, like the parser before.
        EXPECT_EQ(dt, ReadThroughQtParser(text));
    }
    // A time the clocks skip in spring in Romania is the stored day and time to SQL (a local
    // date-time of that hour does not exist, whatever the zone the program runs in).
    q.bind(0, QStringLiteral("2024-03-31 03:30:00"));
    ASSERT_TRUE(q.step());
    EXPECT_EQ(q.column(2).toInt(), 31);
    EXPECT_EQ(q.column(3).toString(), QStringLiteral("31.03.2024 03:30:00"));
    q.reset();
    // NULL and numbers are not dates.
    db::Command n(c, QStringLiteral("SELECT year(NULL), day(20240105), format(NULL, 'yyyy'), format(20240105, '0')"));
    ASSERT_TRUE(n.step());
    EXPECT_TRUE(n.column(0).isNull());
    EXPECT_TRUE(n.column(1).isNull());
    EXPECT_TRUE(n.column(2).isNull());
    EXPECT_EQ(n.column(3).toString(), QStringLiteral("20240105"));
}

// Every day of eleven years, at a time of day that moves through the hours, minutes and
// seconds, read the same way as the parser before read it, in each stored form, and written back.
TEST(StoredDate, AgreesWithTheFormatParserOnElevenYearsOfDays)
{
    Scratch s;
    db::Connection& c = s.c;
    db::Command q(c, QStringLiteral("SELECT year(?1), month(?1), day(?1), format(?1, 'yyyy-mm-dd hh:nn:ss')"));
    int k = 0;
    for (QDate d(2016, 1, 1); d <= QDate(2026, 12, 31); d = d.addDays(1), ++k) {
        const QTime t(k % 24, (k * 7) % 60, (k * 13) % 60);
        const QString date = d.toString(Qt::ISODate), time = t.toString(QStringLiteral("HH:mm:ss"));
        const QString hm = time.left(5) + QStringLiteral(":00"), midnight = QStringLiteral("00:00:00");
        const std::pair<QString, QString> forms[] = {
            {date, midnight},
            {date + QLatin1Char(' ') + time, time},
            {date + QLatin1Char('T') + time, time},
            {date + QLatin1Char(' ') + time.left(5), hm},
            {date + QLatin1Char(' ') + time + QStringLiteral(".250"), time},
        };
        for (const auto& [text, shown] : forms) {
            ASSERT_EQ(db::FromIsoText(text), ReadThroughQtParser(text)) << text.toStdString();
            q.bind(0, text);
            ASSERT_TRUE(q.step());
            ASSERT_EQ(q.column(0).toInt(), d.year());
            ASSERT_EQ(q.column(1).toInt(), d.month());
            ASSERT_EQ(q.column(2).toInt(), d.day());
            ASSERT_EQ(q.column(3).toString(), date + QLatin1Char(' ') + shown) << text.toStdString();
            q.reset();
        }
        // And written back in the stored form.
        ASSERT_EQ(db::ToIsoText(QDateTime(d, t)), date + QLatin1Char(' ') + time);
        ASSERT_EQ(db::ToIsoText(d), date + QStringLiteral(" 00:00:00"));
    }
}

} // namespace
