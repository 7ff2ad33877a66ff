#pragma once
// TfrmTabFise "Nomenclator Fise": every sheet in a grid, edited and deleted through its
// navigator. A sheet goes with its operations (the data module's sheet events).
#include <QDialog>

class QPushButton;

namespace widgets {
class DataSource;
class DBGrid;
class DBNavigator;
} // namespace widgets

namespace cashbook {

class Tdm;

class TfrmTabFise : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTabFise(Tdm& dm, QWidget* parent = nullptr);

    void openDialog(); // modeless

    widgets::DBGrid* wwDBGrid1 = nullptr;
    widgets::DBNavigator* wwDBNavigator1 = nullptr;
    QPushButton* Button1 = nullptr; // "Inchide"

private:
    Tdm& dm_;
    widgets::DataSource* dsFise_ = nullptr;
};

} // namespace cashbook
