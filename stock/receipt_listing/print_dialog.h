#pragma once
// TfrmFilt, "Tiparire NIR-uri": prints the receipts with a number in a year ("Dupa nr")
// or every receipt dated in a period ("Dupa perioada"). Created once; it keeps its
// criterion, number, year and dates between uses.
#include "stock/receipt_listing/receipt_print.h"

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace widgets {
class DateTimePicker;
class RadioGroup;
class UpDown;
} // namespace widgets

namespace stock {

class TfrmFilt : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFilt(QWidget* parent = nullptr);

    // The main window's road: the criterion controls reset, the period start on `now`,
    // then the dialog shown modally (showing it selects "Dupa nr" and the current year).
    void ShowFromMainWindow(const QDate& now);
    void rgClick();
    void BitBtn1Click(); // print
    // The print of one receipt by number and year, whatever the criterion shown (the
    // confirmation window's "Preview"); the boxes take the number and the year.
    void PrintReceipt(qint64 nr, int year);

    // What the boxes ask for; nullopt after a message naming the box that is no number.
    std::optional<ReceiptPrintRequest> Request() const;

    // Set by the wiring: prints what was asked for.
    std::function<void(const ReceiptPrintRequest&)> onPrint;
    // The clock (tests set a fixed one).
    std::function<QDate()> today = [] { return QDate::currentDate(); };

    widgets::RadioGroup* rg = nullptr; // "Criteriu"
    QLabel* lbNR = nullptr; // goes with the number box
    QLineEdit* edNR = nullptr;
    widgets::UpDown* UpDown1 = nullptr;
    QLineEdit* edYear = nullptr;
    widgets::UpDown* UpDown3 = nullptr;
    widgets::DateTimePicker* wwData = nullptr; // period start
    widgets::DateTimePicker* wwPer = nullptr;  // period end
    QPushButton* BitBtn1 = nullptr;            // print
    QPushButton* BitBtn2 = nullptr;            // "&Iesire"

protected:
    void showEvent(QShowEvent* e) override;

private:
    void HideCriterionControls();
};

} // namespace stock
