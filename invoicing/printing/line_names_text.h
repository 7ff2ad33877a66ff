#pragma once
// The graphic templates' variable `prcump`: the names of the current invoice's lines,
// each one after a carriage return (so the text begins with one).
#include <QString>

namespace db {
class DataSet;
}

namespace invoicing {

// Walks the invoice lines from the first row to the last, appending "\r" + Denumire for
// each, then puts the lines back on their first row. A closed or empty list gives "".
QString BuildLineNamesText(db::DataSet& lines);

} // namespace invoicing
