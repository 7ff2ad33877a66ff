#pragma once
// TfrmINOUT "Date intrare": a supplier's invoice typed in and stored for the supplier chosen
// in its list (the program's current supplier), under the category chosen in its category
// list. Made once at start and shown modally from the main window.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace widgets {
class DBGrid;
class DateTimePicker;
} // namespace widgets

namespace incoming {

class Tdm;

class TfrmINOUT : public QDialog {
    Q_OBJECT
public:
    explicit TfrmINOUT(Tdm& dm, QWidget* parent = nullptr);

    // Empties the values and shows the dialog modally.
    void openDialog();

    widgets::DBGrid* wwDBGrid1 = nullptr; // suppliers
    widgets::DateTimePicker* dtFact = nullptr;
    QLineEdit* edNrF = nullptr;
    QLineEdit* edSerieF = nullptr;
    QLineEdit* edBrut = nullptr;
    QLineEdit* edComentariu = nullptr;
    widgets::DateTimePicker* dtScad = nullptr;
    widgets::DBGrid* wwDBGrid2 = nullptr; // categories
    QPushButton* BitBtn1 = nullptr;       // OK
    QPushButton* BitBtn2 = nullptr;       // Cancel

private:
    void FormShow();
    void BitBtn1Click();

    Tdm& dm_;
};

} // namespace incoming
