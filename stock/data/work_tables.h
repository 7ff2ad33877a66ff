#pragma once
// The lines of a goods receipt (TMPTable) and of a voucher (BC_TMP) being entered belong
// to the desk that types them. Each connection of the stock program gets its own copy of
// the two work tables, with the same columns, as temporary tables: the program's
// statements name the tables as before and reach the desk's own copy, so two desks never
// see, take or wipe each other's lines, and entering a line takes no lock on the shared
// file. The tables of the file itself stay as they are for whatever else reads them.
namespace db {
class Connection;
}

namespace stock {

void KeepWorkTablesPerDesk(db::Connection& baza);

} // namespace stock
