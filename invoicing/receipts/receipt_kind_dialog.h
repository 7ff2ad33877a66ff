#pragma once
// TfrmChitanta, "Tip incasare": the receipt dialog. Made for one use by the new-receipt
// actions (and by the invoice validation and the contract billing, which set its title
// themselves). When it opens it prepares a new receipt for the current invoice; the
// user checks or changes it and saves it with number 0. The number of a fiscal receipt
// is given later by "Valideaza" on the main window's receipts page.
//
// The dialog edits the data module's receipts (`adoIncasari`, here `dsChitante`); its
// rules are those of receipt_actions.h.
#include <QDateTime>
#include <QDialog>
#include <QList>
#include <functional>

class QLabel;
class QPushButton;

namespace widgets {
class DataSource;
class DBComboBox;
class DBDateTimePicker;
class DBEdit;
class DBNavigator;
class FieldLink;
} // namespace widgets

namespace invoicing {

class Tdm;

class TfrmChitanta : public QDialog {
    Q_OBJECT
public:
    explicit TfrmChitanta(Tdm& dm, QWidget* parent = nullptr);
    ~TfrmChitanta() override;

    // The moment a receipt is prepared (tests set a fixed one).
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

    // Handlers.
    void FormActivate();               // prepares the receipt when the dialog first becomes active
    void wwDBNavigator1ButtonClick();  // "Salveaza"
    void BitBtn1Click();               // "Iesire": drops the unsaved receipt and closes

    // Controls (designer names).
    QLabel* Label1 = nullptr; // the title, set by the caller
    widgets::DataSource* dsChitante = nullptr;
    widgets::DBComboBox* wwDBComboBox1 = nullptr; // ModPlata
    widgets::DBDateTimePicker* edData = nullptr;  // Datachitantei
    widgets::DBEdit* edNr = nullptr;              // NrChit, given by "Valideaza"
    widgets::DBEdit* edAmPrimitDeLa = nullptr;
    widgets::DBEdit* edAdresa = nullptr;
    widgets::DBEdit* edSuma = nullptr;
    widgets::DBEdit* edSumaliteral = nullptr;
    widgets::DBEdit* edReprezentand = nullptr;
    widgets::DBEdit* edComentariu = nullptr;
    widgets::DBNavigator* wwDBNavigator1 = nullptr; // its button "Salveaza"
    QPushButton* BitBtn1 = nullptr;                 // "Iesire"
    QLabel* StatusBar1 = nullptr;

private:
    // Writes what is still typed in an editor into the receipt; false when a value is refused.
    bool commitEditors();

    Tdm& dm_;
    QList<widgets::FieldLink*> links_;
    bool prepared_ = false;
};

// Creates the dialog with this title, shows it modally and frees it; returns its result.
int ShowReceiptDialog(Tdm& dm, QWidget* parent, const QString& title);

} // namespace invoicing
