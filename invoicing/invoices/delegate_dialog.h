#pragma once
// TForm3 "Detalii factura": the current invoice's short details, with the delegates list
// from which "<--" puts a delegate on the invoice. Lives until the program ends.
#include <QDialog>

class QPushButton;

namespace widgets {
class DBEdit;
class DBGrid;
class DBNavigator;
class DataSource;
} // namespace widgets

namespace invoicing {

class Tdm;

// Puts the current delegate (Delegati) on the current invoice (adoNrFAct): name and
// surname, identity card, issuer and CNP; saves the invoice. Nothing without an invoice
// or a delegate.
void PutDelegateOnInvoice(Tdm& dm);

class TForm3 : public QDialog {
    Q_OBJECT
public:
    explicit TForm3(Tdm& dm, QWidget* parent = nullptr);

    void BitBtn2Click(); // "<--"

    widgets::DBNavigator* navigator = nullptr;
    widgets::DBGrid* delegates = nullptr;
    QPushButton* BitBtn2 = nullptr; // "<--"
    QPushButton* BitBtn1 = nullptr; // "Iesire"

private:
    widgets::DBEdit* field(const QString& name, int maxWidthChars = 0);
    Tdm& dm_;
    widgets::DataSource* invoice_ = nullptr;
    widgets::DataSource* delegateSource_ = nullptr;
};

} // namespace invoicing
