#pragma once
// "Sterge baza!": empties the stock's documents (receipts, movements, layers and the work
// tables of receipts, invoices and inventories), and on a second Yes the products too.
// Warehouses, suppliers, recipes, the goods-out work table and the incoming invoices stay.
namespace stock {

class Tdm;

// Asks both questions first, then deletes in one write transaction, so that nothing is
// deleted while a question waits and a failure deletes nothing. Returns whether it deleted.
bool WipeStockDatabase(Tdm& dm);

} // namespace stock
