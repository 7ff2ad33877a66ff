#pragma once
// TfrmPrNou "Produs nou": one new product of the chosen warehouse with the chosen
// supplier. The warehouse and supplier lists are the data module's own (a click here
// changes the current warehouse of every window), and a warehouse or a supplier can be
// added in them through their navigators.
//
// The program keeps one for the main window's "Produs nou", shown without waiting; the
// receipt line editor opens one of its own modally (AddProductModal). "Adauga" closes
// the window once the product is stored.
#include "stock/nomenclatures/new_product.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace db {
class DataSet;
}

namespace widgets {
class DBGrid;
class DBNavigator;
class IncrementalSearch;
} // namespace widgets

namespace stock {

class TfrmPrNou : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPrNou(Tdm& dm, QWidget* parent = nullptr);
    ~TfrmPrNou() override;

    // The product stored by the last "Adauga", if any.
    const std::optional<NewProduct>& added() const { return added_; }

    void BitBtn1Click(); // "Adauga"

    // Controls (designer names).
    QLineEdit* edDen = nullptr;
    QLineEdit* edUM = nullptr;
    QLineEdit* edCOD = nullptr;
    QLineEdit* edPret = nullptr;
    QLineEdit* edpret_iesire = nullptr;
    widgets::IncrementalSearch* searchWarehouse = nullptr;
    widgets::DBGrid* wwDBGrid1 = nullptr; // warehouses
    widgets::DBNavigator* navWarehouse = nullptr;
    widgets::IncrementalSearch* searchSupplier = nullptr;
    widgets::DBGrid* wwDBGrid2 = nullptr; // suppliers
    widgets::DBNavigator* navSupplier = nullptr;
    QPushButton* BitBtn1 = nullptr; // "Adauga"
    QPushButton* BitBtn2 = nullptr; // close

protected:
    void showEvent(QShowEvent* e) override;

private:
    QWidget* buildBoxes();
    QWidget* buildList(const QString& caption, db::DataSet& ds, const QString& searchField, const QString& title,
                       widgets::IncrementalSearch*& search, widgets::DBGrid*& grid, widgets::DBNavigator*& nav);

    Tdm& dm_;
    std::optional<NewProduct> added_;
};

} // namespace stock
