#pragma once
// A new product of a warehouse and a supplier: the rule behind "Adauga" of the
// new-product window, and the window's modal entry point for the goods-receipt line
// editor, which takes the new product's prices into its line.
#include "common/money.h"

#include <QString>
#include <optional>

class QWidget;

namespace stock {

class Tdm;

// What the user typed into the new-product window.
struct NewProductEntry {
    QString name;
    QString unit;
    QString code;
    QString purchasePrice;
    QString exitPrice;
};

// A product just stored.
struct NewProduct {
    qint64 id = 0;
    QString name;
    suite::Currency purchasePrice;
    suite::Currency exitPrice; // 0 when left empty
};

// Stores the product in the warehouse current in dm.adoSort with the supplier current in
// dm.ADODepFurn, then makes it the current row of the line editor's product list
// (dm.adoToateMat). Every box is checked first: a refusal shows its message, stores
// nothing and returns nullopt. The id is taken in the insert's write transaction.
std::optional<NewProduct> AddProduct(Tdm& dm, const NewProductEntry& entry);

// The new-product window, modal: the product added, or nullopt when it was closed
// without adding one.
std::optional<NewProduct> AddProductModal(Tdm& dm, QWidget* parent);

} // namespace stock
