#pragma once
// TfrmAdOp "Adauga Operatie": adds operations to a sheet one after another; each "+"
// writes the operation, re-sums the sheet and readies the next row number. Opened on the
// current sheet, or on a sheet still to be made (from the new-sheet dialog), which is
// written together with the first operation. "Inchide" closes and recalculates the sheet;
// closing with an operation typed and not added asks first.
#include "cashbook/sheets/sheet_entry.h"

#include <QDialog>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace widgets {
class MoneyEdit;
}

namespace cashbook {

class Tdm;

class TfrmAdOp : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAdOp(Tdm& dm, QWidget* parent = nullptr);

    // Opens (modeless) on the current sheet; nothing when there is none.
    void openOnCurrentSheet();
    // Opens on a sheet still to be made; the first "+" makes it.
    void openOnNewSheet(const PendingSheet& sheet);

    // The main window's sheet recalculation, run when "Inchide" closes the dialog.
    std::function<void()> recalculateSheet;

    QLabel* sheetDay = nullptr; // which sheet the operations go to
    QLineEdit* edNrcrt = nullptr;
    QLineEdit* edNrAct = nullptr;
    QLineEdit* edNrAnexa = nullptr;
    QLineEdit* edExplicatii = nullptr;
    widgets::MoneyEdit* edIncasari = nullptr;
    widgets::MoneyEdit* edPlati = nullptr;
    QComboBox* wwcat = nullptr;
    QPushButton* OK = nullptr;
    QPushButton* Inchide = nullptr;

    // Escape and the window's close button: they too ask before dropping a typed operation.
    void reject() override;

private:
    // Whether the form holds an operation the user typed (something more than the empty
    // form the dialog readies).
    bool holdsOperation() const;
    bool mayClose();
    void fillTypes();
    void showOn(const QDate& day, qint64 nextRow);
    void addOperation();
    std::optional<OperationInput> readInput();
    void written(qint64 sheetId);
    void clearOperation(); // the boxes of one operation emptied, its amounts 0
    void closeDialog();

    Tdm& dm_;
    qint64 sheetId_ = 0;                 // the sheet written to; 0 while it is still to be made
    std::optional<PendingSheet> pending_; // the sheet still to be made
    QString proposedRow_;                 // the row number proposed in edNrcrt
    bool justAdded_ = false;              // an operation was added and nothing typed since
};

} // namespace cashbook
