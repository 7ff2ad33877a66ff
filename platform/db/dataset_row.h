#pragma once
// Compact row storage of a dataset: each row is one byte block of tagged cells.
// Integers and amounts are zig-zag varints, dates a varint of seconds, text UTF-8 with
// its length. A row costs little more than the data it holds.
#include "common/money.h"

#include <QDateTime>
#include <QVariant>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

struct sqlite3_stmt;

namespace db::rows {

enum Tag : std::uint8_t { Null = 0, Int = 1, Double = 2, Text = 3, Blob = 4, Money = 5, Date = 6 };

struct Row {
    std::unique_ptr<std::uint8_t[]> bytes;
    std::uint32_t size = 0;
};
using RowPtr = std::shared_ptr<Row>;

// One cell as it sits in a row.
struct Cell {
    Tag tag = Null;
    const std::uint8_t* p = nullptr; // payload
    std::uint32_t len = 0;           // payload length for Text/Blob

    bool isNull() const { return tag == Null; }
    std::int64_t integer() const; // Int, Money, Date
    double real() const;          // Double
};

// Date values are kept as seconds from the start of the Julian day count.
std::int64_t DateSeconds(const QDateTime& dt);
QDateTime SecondsDate(std::int64_t s);
// Parses "YYYY-MM-DD[ HH:MM[:SS]]" (also with "T"); false when it is not that form.
bool ParseIsoDate(const char* s, std::size_t n, std::int64_t& seconds);

class Builder {
public:
    void clear() { buf_.clear(); }
    void null() { buf_.push_back(Null); }
    void integer(std::int64_t v) { buf_.push_back(Int); varint(zigzag(v)); }
    void money(std::int64_t count) { buf_.push_back(Money); varint(zigzag(count)); }
    void date(std::int64_t seconds) { buf_.push_back(Date); varint(zigzag(seconds)); }
    void real(double v);
    void text(const char* s, std::size_t n) { bytes(Text, s, n); }
    void blob(const void* s, std::size_t n) { bytes(Blob, s, n); }
    void raw(const std::uint8_t* cell, std::size_t n) { buf_.insert(buf_.end(), cell, cell + n); }
    RowPtr finish() const;
    void finishInto(Row& row) const;

private:
    static std::uint64_t zigzag(std::int64_t v) { return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63); }
    void varint(std::uint64_t v);
    void bytes(Tag t, const void* s, std::size_t n);
    std::vector<std::uint8_t> buf_;
};

// Offsets of each cell of a row (computed once per row while it is current).
void CellOffsets(const Row& row, int columns, std::vector<std::uint32_t>& out);
Cell CellAt(const Row& row, std::uint32_t offset);
Cell CellOf(const Row& row, int column); // scans; fine for occasional reads

} // namespace db::rows
