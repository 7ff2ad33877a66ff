#pragma once
// "-" of the nomenclatures' product page: deletes the current product after a question.
// Its movements, stock layers, receipt lines and recipe ingredients stay in their tables.
namespace stock {

class Tdm;

// Returns whether the product was deleted; the product list is read again then.
bool DeleteCurrentProduct(Tdm& dm);

} // namespace stock
