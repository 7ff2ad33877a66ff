#pragma once
// TfrmProdFactura "Produse pe factura": the lines of the guarantee's invoice, from which
// "Adauga" puts the selected product on the current guarantee with the months typed.
// Created at start; the products' new-record rule shows it without waiting. Closing it
// removes the product rows left with neither name nor code.
#include <QDialog>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace widgets {
class DBGrid;
}

namespace invoicing {

class Tdm;

// The products of every guarantee that have neither name nor code (rows started and
// never filled) are deleted; the products list is read again.
void RemoveEmptyGuaranteeProducts(Tdm& dm);

// The invoice line selected in `lines` onto the current guarantee: a new product row with
// its name, `months` (a whole number, else the conversion message and nothing written)
// and `code`. Returns whether it was saved.
bool AddGuaranteeProduct(Tdm& dm, const QString& months, const QString& code);

class TfrmProdFactura : public QDialog {
    Q_OBJECT
public:
    explicit TfrmProdFactura(Tdm& dm, QWidget* parent = nullptr);

    void FormCreate();
    void BitBtn2Click(); // "Adauga"
    void FormClose();

    widgets::DBGrid* wwDBGrid1 = nullptr; // the invoice's lines
    QLineEdit* edG = nullptr;            // months
    QLineEdit* edC = nullptr;            // hidden code
    QLabel* codeLabel = nullptr;         // hidden
    QPushButton* BitBtn2 = nullptr;      // "Adauga"
    QPushButton* BitBtn1 = nullptr;      // close

protected:
    void done(int r) override;
    // Enter adds the line selected, once: after a product was added it waits for another
    // line or other months (a click on "Adauga" still adds the same line again).
    void keyPressEvent(QKeyEvent* e) override;

private:
    Tdm& dm_;
    bool closing_ = false;
    bool justAdded_ = false; // a product was added and neither the line nor the months changed
};

} // namespace invoicing
