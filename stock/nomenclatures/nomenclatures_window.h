#pragma once
// TfrmNom "Nomenclatoare": the warehouses, the products of a warehouse and the suppliers,
// edited in their grids (products are added only through the new-product window). The
// lists are the data module's own, so a change here shows in every window at once.
//
// The program makes it once and keeps it until exit; the main window's "Nomenclatoare"
// shows it without waiting, on the page "Produse".
#include <QDialog>

class QLabel;

namespace db {
class DataSet;
}

namespace widgets {
class DataSource;
class DBGrid;
class DBNavigator;
class PageControl;
class RecordViewPanel;
} // namespace widgets

namespace stock {

class Tdm;

class TfrmNom : public QDialog {
    Q_OBJECT
public:
    enum Page { PageWarehouses = 0, PageProducts, PageSuppliers, PageRecipes };

    explicit TfrmNom(Tdm& dm, QWidget* parent = nullptr);
    ~TfrmNom() override;

    // The main window's "Nomenclatoare": the warehouse list open, the window shown on
    // the page "Produse", without waiting.
    void ShowFromMenu();

    // Handlers.
    void wwDBNavigator2DeleteClick(); // "-": the current product
    void productEditing(bool on);     // "edit" frees the product cells; post or cancel ends it

    // Controls (designer names).
    widgets::PageControl* PageControl1 = nullptr;
    widgets::DBGrid* wwDBGrid1 = nullptr; // warehouses
    widgets::DBNavigator* wwDBNavigator1 = nullptr;
    widgets::DBGrid* wwDBGrid2 = nullptr; // products of the warehouse
    widgets::DBGrid* wwDBGrid8 = nullptr; // warehouses beside them
    widgets::DBNavigator* wwDBNavigator2 = nullptr;
    widgets::DBGrid* wwDBGrid3 = nullptr; // suppliers
    widgets::RecordViewPanel* wwRecordViewPanel1 = nullptr;
    widgets::DBNavigator* wwDBNavigator3 = nullptr;

private:
    widgets::DataSource* source(db::DataSet& ds);
    void buildWarehousesPage(QWidget* page);
    void buildProductsPage(QWidget* page);
    void buildSuppliersPage(QWidget* page);
    void buildRecipesPage(QWidget* page);

    Tdm& dm_;
    bool placed_ = false;
};

} // namespace stock
