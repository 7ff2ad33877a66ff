#pragma once
// The login window `TForm8`, the program's main window: the operator picks his name
// in the grid, types his password and confirms; on a match the working main window
// opens and this one hides for the rest of the run. Closing it before that ends the
// program.
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace invoicing {

class OperatorList;

class TForm8 : public QWidget {
    Q_OBJECT
public:
    explicit TForm8(QWidget* parent = nullptr);

    // The operators shown in the grid (the table `Angajati`); refreshed on every show.
    void setOperators(OperatorList* operators);
    // The window opened after a correct password.
    void setMainWindow(QWidget* mainWindow) { mainWindow_ = mainWindow; }

    // "Confirma": admits the current operator or refuses with a message.
    void BitBtn1Click();

    QTableView* wwDBGrid1 = nullptr;
    QLineEdit* MaskEdit1 = nullptr;
    QPushButton* BitBtn1 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void FormShow();
    void fillGrid();

    QStandardItemModel* model_ = nullptr;
    OperatorList* operators_ = nullptr;
    QWidget* mainWindow_ = nullptr;
};

} // namespace invoicing
