#pragma once
// TfrmClientNou "Client nou": a supplier added to the stock program's supplier table, then
// made the program's current supplier. Made once at start; every opening starts empty.
#include "platform/widgets/plain_text.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace incoming {

class Tdm;

class TfrmClientNou : public QDialog {
    Q_OBJECT
public:
    explicit TfrmClientNou(Tdm& dm, QWidget* parent = nullptr);

    // Empties every edit and shows the dialog modally.
    void openDialog();
    void ClearNewClientForm();

    QLineEdit* edCumparator = nullptr;
    QLineEdit* edSediu = nullptr;
    QLineEdit* edCUI = nullptr;
    QLineEdit* edRC = nullptr;
    QLineEdit* edJudet = nullptr;
    QLineEdit* edZona = nullptr; // the address
    QLineEdit* edCont = nullptr;
    QLineEdit* edBanca = nullptr;
    QLineEdit* edTel = nullptr;
    QLineEdit* edMobil = nullptr;
    QLineEdit* edContact = nullptr;
    QLineEdit* edFax = nullptr;
    QLineEdit* edEmail = nullptr;
    QPushButton* BitBtn1 = nullptr; // OK

private:
    void BitBtn1Click();

    Tdm& dm_;
    QList<widgets::NamedTextBox> edits_; // each with the label it is shown with
};

} // namespace incoming
