#pragma once
// TfrmSold "Sold fisa curenta": sets the current sheet's opening balance. The sheet's
// sums are left as they are until the sheet is recalculated or re-chained.
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace cashbook {

class Tdm;

class TfrmSold : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSold(Tdm& dm, QWidget* parent = nullptr);

    void openDialog(); // modeless, the focus on the amount

    QLineEdit* Edit1 = nullptr;
    QPushButton* Button1 = nullptr; // "Salveaza"

private:
    void save();
    Tdm& dm_;
};

} // namespace cashbook
