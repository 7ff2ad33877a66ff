#pragma once
// Type-ahead in the product list: the keys pressed in the list build one search text
// for the program, and the list stands on the first product whose name begins with it.
// Letters and digits extend it, Backspace shortens it without moving, Escape clears it;
// any other key (the space included) changes nothing. The text stays until then: a
// change of warehouse keeps it.
#include <QChar>
#include <QString>

namespace db {
class DataSet;
}

namespace stock {

class ProductTypeAhead {
public:
    // `products` is the list searched, by its field `field`.
    ProductTypeAhead(db::DataSet& products, QString field) : products_(products), field_(std::move(field)) {}

    // One key of the list (Backspace '\b', Escape '\x1b').
    void keyPress(QChar key);
    const QString& searchText() const { return text_; }

private:
    void positionOnText();

    db::DataSet& products_;
    QString field_;
    QString text_;
};

} // namespace stock
