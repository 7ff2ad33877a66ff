#pragma once
// A stored date taken apart: "YYYY-MM-DD" (blanks around it allowed), then from its 12th
// character "HH:MM:SS" or "HH:MM" (anything after, a fraction of a second or a zone, is
// ignored; a time that cannot be read is midnight). Read straight from the characters,
// without a format parser, a locale or the time zone: lists and SQL functions read
// thousands of them.
#include <QDate>
#include <QStringView>
#include <QTime>
#include <cstddef>

namespace db {

struct StoredDate {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    QDate date() const { return QDate(year, month, day); }
    QTime time() const { return QTime(hour, minute, second); }
};

// False when the text does not start with a real date.
bool ParseStoredDate(QStringView text, StoredDate& out);
bool ParseStoredDate(const char* utf8, std::size_t size, StoredDate& out);

} // namespace db
