#pragma once
// The login window `TForm8`, the program's main window: the operator picks his name
// in the grid, types his password and confirms; on a match the working main window
// opens and this one hides for the rest of the run. Closing it before that ends the
// program.
#include <QWidget>
#include <functional>

class QLineEdit;
class QPushButton;

namespace db {
class DataSet;
}
namespace widgets {
class DBGrid;
class DataSource;
} // namespace widgets

namespace invoicing {

class TForm8 : public QWidget {
    Q_OBJECT
public:
    explicit TForm8(QWidget* parent = nullptr);

    // The operators (the data module's `Angajati`): the grid's current row is the
    // operator who logs in and then issues documents.
    void setOperators(db::DataSet* angajati);
    // The window opened after a correct password; a source makes it when first asked.
    void setMainWindow(QWidget* mainWindow)
    {
        mainWindow_ = [mainWindow] { return mainWindow; };
    }
    void setMainWindowSource(std::function<QWidget*()> source) { mainWindow_ = std::move(source); }

    // "Confirma": admits the current operator or refuses with a message.
    void BitBtn1Click();

    widgets::DBGrid* wwDBGrid1 = nullptr;
    QLineEdit* MaskEdit1 = nullptr;
    QPushButton* BitBtn1 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void FormShow();

    widgets::DataSource* dsAngajati_ = nullptr;
    db::DataSet* angajati_ = nullptr;
    std::function<QWidget*()> mainWindow_;
};

} // namespace invoicing
