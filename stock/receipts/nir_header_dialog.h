#pragma once
// TfrmNIRNOU, "Adauga NIR": the header of a new goods receipt. The receipt's date in a
// month calendar (which proposes the next number of its year and warns about a date
// before the latest movement), the supplier invoice's number, series and date, the
// vehicle. OK passes to the line editor; "!" continues a receipt already issued.
#include <QDate>
#include <QDialog>
#include <QString>
#include <functional>

class QLineEdit;
class QPushButton;

namespace widgets {
class DateTimePicker;
class MonthCalendar;
} // namespace widgets

namespace stock {

class Tdm;

class TfrmNIRNOU : public QDialog {
    Q_OBJECT
public:
    TfrmNIRNOU(Tdm& dm, QWidget* parent = nullptr);

    // Prepares a new receipt: empties the temporary lines, proposes the next number of
    // the calendar's year, warns about a date before the latest movement, clears the
    // vehicle and the invoice's number and series.
    void ResetNewNIR();
    void wwdataChange();
    // The calendar changed or clicked by the user: asks before lines already entered go.
    void calendarTouched();
    // The number ResetNewNIR proposed for a new receipt.
    const QString& proposedNumber() const { return proposed_; }
    void BitBtn1Click(); // OK
    void BitBtn5Click(); // "!"
    // Shows the window modally (the toolbar's road): it then closes after OK.
    int runModal();

    // Set by the wiring: what OK does once the invoice number is there (the line editor),
    // what "!" does after its question, and how the confirmation grid shows the emptied lines.
    std::function<void()> onOk;
    std::function<void()> onContinueIssued;
    std::function<void()> onLinesEmptied;

    QLineEdit* edNR = nullptr;
    widgets::MonthCalendar* wwdata = nullptr;
    QLineEdit* edFactura = nullptr;
    QLineEdit* edSerieFact = nullptr;
    widgets::DateTimePicker* wwdatafact = nullptr;
    QLineEdit* edAuto = nullptr;
    QPushButton* BitBtn1 = nullptr; // OK
    QPushButton* BitBtn2 = nullptr; // "Iesire"
    QPushButton* BitBtn5 = nullptr; // "!"

protected:
    void showEvent(QShowEvent* e) override;

private:
    Tdm& dm_;
    bool changedThisClick_ = false;
    bool modal_ = false;
    QDate lastDate_;
    QString proposed_;
};

} // namespace stock
