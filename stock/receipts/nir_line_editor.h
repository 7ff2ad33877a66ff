#pragma once
// TfrmNomAllProd, "Nomenclator produse": the line editor of a goods receipt. The
// warehouses and their products (the data module fills the boxes from the product the
// list stands on), the line's quantity, prices, VAT rate and expiry; "Adauga prod in NIR
// temporar" writes the line into the temporary lines, "OK" passes to the confirmation.
#include "common/format.h"

#include <QDialog>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace widgets {
class DataSource;
class DateTimePicker;
class DBGrid;
class IncrementalSearch;
class MoneyEdit;
} // namespace widgets

namespace stock {

class ProductTypeAhead;
class Tdm;

class TfrmNomAllProd : public QDialog {
    Q_OBJECT
public:
    TfrmNomAllProd(Tdm& dm, QWidget* parent = nullptr);
    ~TfrmNomAllProd() override;

    void RecalcNIRLine();
    void Edit1Change();         // "Valoare"
    void cbClick();             // "NIR pe minus"
    void btInsertClick();       // adds the line
    void BitBtn1Click();        // OK
    void wwDBGrid6KeyPress(QChar key);

    // Set by the wiring: the confirmation after OK, the new-product window, and what the
    // footers of the confirmation grid do after a line was added.
    std::function<void()> onOk;
    std::function<void()> onNewProduct;
    std::function<void()> onLineAdded;

    const ProductTypeAhead& typeAhead() const { return *typeAhead_; }

    widgets::DBGrid* wwDBGrid1 = nullptr; // warehouses
    widgets::DBGrid* wwDBGrid6 = nullptr; // products
    widgets::IncrementalSearch* numePR = nullptr;
    QLineEdit* edUM = nullptr;
    QLineEdit* edCODPR = nullptr;
    QLineEdit* edCantit = nullptr;
    widgets::MoneyEdit* edPretU = nullptr;
    QLineEdit* Edit1 = nullptr; // "Valoare"
    QComboBox* cotatva = nullptr;
    QLineEdit* edValFTVA = nullptr;
    QLineEdit* edTotal4426 = nullptr;
    QLineEdit* edTotal401 = nullptr;
    widgets::MoneyEdit* edPretIesire = nullptr;
    widgets::DateTimePicker* dtDataExp = nullptr;
    QCheckBox* cb = nullptr;
    QPushButton* btInsert = nullptr;
    QPushButton* BitBtn2 = nullptr; // "Produs nou"
    QPushButton* BitBtn1 = nullptr; // OK

private:
    QWidget* buildLists();
    QWidget* buildBoxes();
    const suite::FormatSettings& fs() const;

    Tdm& dm_;
    widgets::DataSource* dsSort_ = nullptr;
    widgets::DataSource* dsToateMat_ = nullptr;
    std::unique_ptr<ProductTypeAhead> typeAhead_;
    bool hintShown_ = false; // the hint after the first line shows once a program run
};

} // namespace stock
