#pragma once
// TfrmFooter "Footer Fisa": the sheet code printed bottom right on the daily sheet (the
// first row of FooterRC, at most 10 characters).
#include <QDialog>

class QPushButton;

namespace widgets {
class DataSource;
class DBEdit;
} // namespace widgets

namespace cashbook {

class Tdm;

class TfrmFooter : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFooter(Tdm& dm, QWidget* parent = nullptr);

    void openDialog(); // modeless

    widgets::DBEdit* wwDBEdit1 = nullptr;
    QPushButton* Button1 = nullptr; // "Salveaza"

private:
    void save();
    Tdm& dm_;
    widgets::DataSource* dsSetari_ = nullptr;
};

} // namespace cashbook
