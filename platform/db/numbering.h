#pragma once
// Document numbers, for every program of the suite. A kind of document is numbered in one
// of two ways:
//   counter  the program's settings row keeps the next number in a column (invoices:
//            Setari.NrdeFactura, receipts: Setari.Nrdechitanta). The counter's row is
//            written first, so the transaction holds the write lock before it reads.
//   max + 1  the next number follows the largest already given, counted per year and/or
//            per series (goods receipts per year, vouchers per type and year, guarantees
//            over all of them).
// The routines that take a number run in a Write transaction, a savepoint when the caller
// already has one. The caller takes the number and writes the numbered row inside its own
// Write transaction (db::Transaction::Mode::Write): a second connection numbering at the
// same time waits for it and then gets the next number, never the same one.
// Table and column names are the programs' own constants, refused unless they are plain
// identifiers; every value is a bound parameter.
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace db {

class Connection;

// The column and row a counter lives in. A null key stands for the row with the lowest
// key (a settings table has a single row).
struct CounterColumn {
    QString table;
    QString column;
    QString keyColumn;
    QVariant key = {};
    QString purpose = {}; // names the counter in errors
};

// Where the numbers already given are kept, and what sets one series of them apart:
// the year of `dateColumn` (numbers start again every year) and the value of
// `seriesColumn` (a type of document, a series of invoices). Either may stay empty;
// rows without a series value form a series of their own.
struct NumberedColumn {
    QString table;
    QString column;
    QString dateColumn = {};
    QString seriesColumn = {};
    QString purpose = {}; // names the numbers in errors
};

// One series of a NumberedColumn: the year and the series value its filters compare with.
struct NumberSeries {
    int year = 0;
    QVariant series = {};
};

// Counter: takes the counter's number and moves the counter on by one (an empty counter
// gives 0). nullopt, with nothing written, when the counter's row is missing.
std::optional<qint64> TakeCounterNumber(Connection& connection, const CounterColumn& counter);

// Counter: the number it holds now, without taking it (0 when empty or when the row is
// missing). Read inside the caller's Write transaction, no other connection can take it
// before that transaction ends.
qint64 CounterValue(Connection& connection, const CounterColumn& counter);

enum class ChosenNumber { Given, Taken, NotPositive };

// Counter whose next number the user may raise or lower before it is taken (the invoice
// number dialog): `chosen` is refused when `numbers` already holds it in `series` (Taken),
// then when it is below 1 (NotPositive); given, the counter moves past it.
ChosenNumber TakeChosenNumber(Connection& connection, const CounterColumn& counter, qint64 chosen,
                              const NumberedColumn& numbers, const NumberSeries& series = {});

// max + 1: the number after the largest of `series`, 1 when the series has none.
qint64 NextNumberAfterLargest(Connection& connection, const NumberedColumn& numbers,
                              const NumberSeries& series = {});

// max + 1 over several columns that hold numbers of one kind (an id kept in its own table
// and in the rows of other tables that still point to ids deleted since): the number after
// the largest of all of them, 1 when all are empty. Their date and series are not used.
qint64 NextNumberAfterLargestOfAll(Connection& connection, const QList<NumberedColumn>& columns);

// Whether `number` is already given in `series`.
bool NumberIsGiven(Connection& connection, const NumberedColumn& numbers, qint64 number,
                   const NumberSeries& series = {});

} // namespace db
