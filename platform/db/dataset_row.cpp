/*
 * Encodes and decodes the byte form of a row: a Builder appends tagged cells to a buffer and
 * copies it into a Row, and the readers walk that buffer, since only each cell's tag and length
 * prefix tell where the next cell starts. Integers, amounts and dates are stored zig-zag then as
 * base-128 varints, so small values of either sign take one byte. Dates count seconds on the
 * Julian day scale.
 */
#include "platform/db/dataset_row.h"

#include <unordered_map>

namespace db::rows {

namespace {

// Little-endian base-128: the low seven bits come first, and a set high bit means another byte
// follows, so the bytes 0xAC 0x02 give 0x2C + (2 << 7) = 300. Leaves p just past the last byte
// read.
std::uint64_t readVarint(const std::uint8_t*& p)
{
    std::uint64_t v = 0;
    int shift = 0;
    while (true) {
        const std::uint8_t b = *p++;
        v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
        if (!(b & 0x80))
            return v;
        shift += 7;
    }
}

// Undoes zig-zag: 3 gives (3 >> 1) ^ -1 = -2, and 4 gives 2.
std::int64_t unzigzag(std::uint64_t v)
{
    return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
}

// Gives -1 as soon as any of the n characters is not a decimal digit.
int digits(const char* s, int n)
{
    int v = 0;
    for (int i = 0; i < n; ++i) {
        if (s[i] < '0' || s[i] > '9')
            return -1;
        v = v * 10 + (s[i] - '0');
    }
    return v;
}

// Days from the civil date to the Julian day number (proleptic Gregorian).
std::int64_t julianDay(int y, int m, int d)
{
    // Traced for 2000-01-01: a = 1, yy = 6799, mm = 10, which gives 2451545, the day number
    // QDate::toJulianDay gives, so parsed text and converted date-times store equal seconds.
    const int a = (14 - m) / 12;
    const std::int64_t yy = y + 4800 - a;
    const int mm = m + 12 * a - 3;
    return d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
}

} // namespace

std::int64_t Cell::integer() const
{
    const std::uint8_t* q = p;
    return unzigzag(readVarint(q));
}

double Cell::real() const
{
    double v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

std::int64_t DateSeconds(const QDateTime& dt)
{
    const QTime t = dt.time();
    return dt.date().toJulianDay() * 86400 + t.hour() * 3600 + t.minute() * 60 + t.second();
}

QDateTime SecondsDate(std::int64_t s)
{
    // Building a local time asks the C library to re-check the zone file on every call,
    // which costs more than reading the row; a firm's rows share few distinct dates.
    thread_local std::unordered_map<std::int64_t, QDateTime> cache;
    auto it = cache.find(s);
    if (it != cache.end())
        return it->second;
    // The cache is emptied whole once it holds 16384 dates, which bounds its memory per thread.
    if (cache.size() >= 16384)
        cache.clear();
    std::int64_t day = s / 86400;
    std::int64_t rest = s % 86400;
    // Division truncates toward zero, so a negative count leaves a negative remainder; -1 becomes
    // day -1 at 23:59:59.
    if (rest < 0) {
        rest += 86400;
        --day;
    }
    QDateTime dt(QDate::fromJulianDay(day),
                 QTime(static_cast<int>(rest / 3600), static_cast<int>(rest / 60 % 60), static_cast<int>(rest % 60)));
    cache.emplace(s, dt);
    return dt;
}

bool ParseIsoDate(const char* s, std::size_t n, std::int64_t& seconds)
{
    // Only the lengths of the three accepted forms pass, which also keeps every index read below
    // inside the string.
    if (n != 10 && n != 16 && n != 19)
        return false;
    if (s[4] != '-' || s[7] != '-')
        return false;
    const int y = digits(s, 4), m = digits(s + 5, 2), d = digits(s + 8, 2);
    if (y < 0 || m < 1 || m > 12 || d < 1 || !QDate::isValid(y, m, d))
        return false;
    int hh = 0, mi = 0, ss = 0;
    if (n >= 16) {
        if ((s[10] != ' ' && s[10] != 'T') || s[13] != ':')
            return false;
        hh = digits(s + 11, 2);
        mi = digits(s + 14, 2);
        if (n == 19) {
            if (s[16] != ':')
                return false;
            ss = digits(s + 17, 2);
        }
        if (hh < 0 || hh > 23 || mi < 0 || mi > 59 || ss < 0 || ss > 59)
            return false;
    }
    seconds = julianDay(y, m, d) * 86400 + hh * 3600 + mi * 60 + ss;
    return true;
}

void Builder::real(double v)
{
    buf_.push_back(Double);
    const auto* b = reinterpret_cast<const std::uint8_t*>(&v);
    buf_.insert(buf_.end(), b, b + sizeof v);
}

void Builder::varint(std::uint64_t v)
{
    while (v >= 0x80) {
        buf_.push_back(static_cast<std::uint8_t>(v | 0x80));
        v >>= 7;
    }
    buf_.push_back(static_cast<std::uint8_t>(v));
}

void Builder::bytes(Tag t, const void* s, std::size_t n)
{
    buf_.push_back(t);
    varint(n);
    const auto* b = static_cast<const std::uint8_t*>(s);
    buf_.insert(buf_.end(), b, b + n);
}

// Replaces the bytes of an existing Row in place, so every holder of that Row sees the new cells.
void Builder::finishInto(Row& row) const
{
    row.size = static_cast<std::uint32_t>(buf_.size());
    row.bytes.reset(new std::uint8_t[buf_.size()]);
    std::memcpy(row.bytes.get(), buf_.data(), buf_.size());
}

RowPtr Builder::finish() const
{
    auto row = std::make_shared<Row>();
    finishInto(*row);
    return row;
}

namespace {

// Length of the cell at p (tag included).
std::uint32_t cellLength(const std::uint8_t* p)
{
    const std::uint8_t* q = p + 1;
    // An unknown tag counts as one byte, like Null.
    switch (static_cast<Tag>(*p)) {
    case Null:
        return 1;
    case Int:
    case Money:
    case Date:
        readVarint(q);
        return static_cast<std::uint32_t>(q - p);
    case Double:
        return 1 + sizeof(double);
    case Text:
    case Blob: {
        const std::uint64_t n = readVarint(q);
        return static_cast<std::uint32_t>(q - p + n);
    }
    }
    return 1;
}

} // namespace

void CellOffsets(const Row& row, int columns, std::vector<std::uint32_t>& out)
{
    out.resize(static_cast<std::size_t>(columns));
    std::uint32_t off = 0;
    for (int i = 0; i < columns; ++i) {
        out[static_cast<std::size_t>(i)] = off;
        // Once the offset reaches the row's end, every remaining column gets row.size, which
        // CellAt reads as Null.
        if (off < row.size)
            off += cellLength(row.bytes.get() + off);
    }
}

Cell CellAt(const Row& row, std::uint32_t offset)
{
    Cell c;
    if (!row.bytes || offset >= row.size)
        return c;
    const std::uint8_t* p = row.bytes.get() + offset;
    c.tag = static_cast<Tag>(*p);
    const std::uint8_t* q = p + 1;
    // Text and Blob payloads start after their length varint; for the other tags p points at the
    // varint or at the eight bytes of the double.
    if (c.tag == Text || c.tag == Blob) {
        c.len = static_cast<std::uint32_t>(readVarint(q));
    }
    c.p = q;
    return c;
}

Cell CellOf(const Row& row, int column)
{
    std::uint32_t off = 0;
    for (int i = 0; i < column && off < row.size; ++i)
        off += cellLength(row.bytes.get() + off);
    return CellAt(row, off);
}

} // namespace db::rows
