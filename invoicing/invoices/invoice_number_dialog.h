#pragma once
// TfrmNr "Alocare numar": shows the next invoice number (Setari.NrdeFactura) in an edit
// the user may raise or lower before the validation takes it. The dialog has no rule of
// its own: however it closes, the validation uses what the settings row then holds.
#include <QDialog>

class QPushButton;

namespace widgets {
class DataSource;
class DBEdit;
class DBNavigator;
} // namespace widgets

namespace invoicing {

class Tdm;

class TfrmNr : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNr(Tdm& dm, QWidget* parent = nullptr);

    widgets::DBEdit* edNr = nullptr;             // Setari.NrdeFactura
    widgets::DBNavigator* navigator = nullptr;   // post, cancel
    QPushButton* BitBtn1 = nullptr;              // OK

private:
    widgets::DataSource* source_ = nullptr;
};

} // namespace invoicing
