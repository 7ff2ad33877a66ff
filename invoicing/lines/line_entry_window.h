#pragma once
// TfrmAdauga, "Adauga produs": adds lines to the invoice, delivery note or order the
// operator works on, from the firm's price list (page "Servicii") or from the stock
// layers of a warehouse of the stock database (page "Stocuri"). The caller sets
// LineEntryMode and the caption, then shows the window. The rules that write the lines
// are in line_entry_append.h; the window reads what was typed and hands it over.
//
// The data module reaches the controls by their designer names (objectName): the
// product grid wwDBGrid2, the quantity edCantitS, btAdaugaStoc, pret and edAdaos.
#include "invoicing/lines/line_entry_append.h"
#include "platform/widgets/title_sort.h"

#include <QDateTime>
#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace widgets {
class DataSource;
class DBGrid;
class DBNavigator;
class MoneyEdit;
class PageControl;
} // namespace widgets

namespace invoicing {

class Tdm;

class TfrmAdauga : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAdauga(Tdm& dm, QWidget* parent = nullptr);
    ~TfrmAdauga() override;

    // The document that receives the lines (set by the caller before showing).
    invoicing::LineEntryMode LineEntryMode = invoicing::LineEntryMode::Invoice;
    // Set when the window stays open beside the main window for a new order: the order
    // its lines go to (invalid: the current document).
    QVariant OrderId;
    // The clock (tests set a fixed one).
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

    // ---- Handlers -----------------------------------------------------------------
    void FormShow();
    void FormActivate();
    void btAdaugaClick();
    void btAdaugaStocClick();
    void BitBtn2Click(); // "Iesire"
    void edAdaosChange();
    void edCantitChange();
    void wwDBGrid2TitleButtonClick(const QString& fieldName);
    void wwDBGrid4TitleButtonClick(const QString& fieldName);

    // The two sortable grids share the field of the last sort and one direction.
    widgets::TitleSort sorting;

    // ---- Controls (designer names) -----------------------------------------------------
    widgets::PageControl* pages = nullptr;
    // Page "Servicii".
    widgets::DBGrid* wwDBGrid5 = nullptr; // categories
    widgets::DBGrid* wwDBGrid1 = nullptr; // sub-categories
    widgets::DBGrid* wwDBGrid2 = nullptr; // products
    widgets::DBNavigator* wwDBNavigator1 = nullptr;
    QLineEdit* edCantitS = nullptr;
    QComboBox* rgDisc = nullptr;
    QComboBox* wwLuna = nullptr;
    QComboBox* wwAn = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* btAdauga = nullptr;
    QPushButton* BitBtn2 = nullptr;
    // Page "Stocuri".
    widgets::DBGrid* wwDBGrid3 = nullptr; // warehouses
    widgets::DBGrid* wwDBGrid4 = nullptr; // stock layers
    QLineEdit* edCantit = nullptr;
    QLineEdit* edAdaos = nullptr;
    widgets::MoneyEdit* pret = nullptr;
    QPushButton* btAdaugaStoc = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    QWidget* buildPriceListPage();
    QWidget* buildStockPage();
    widgets::DBGrid* grid(const QString& name, widgets::DataSource* source);
    void proposeSalePrice();
    void enableStockButton();

    Tdm& dm_;
    widgets::DataSource* dsCategorii_ = nullptr;
    widgets::DataSource* dsSortm_ = nullptr;
    widgets::DataSource* dsProdSort_ = nullptr;
    widgets::DataSource* dsAdoSort_ = nullptr;
    widgets::DataSource* dsadoMat_ = nullptr;
};

} // namespace invoicing
