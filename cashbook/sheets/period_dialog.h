#pragma once
// TfrmPerioada "Listare fise cuprinse in perioada": the operations of the sheets between
// two days, through the month listing's template. Each activation of the window starts
// the period one month before today.
#include <QDate>
#include <QDialog>
#include <functional>

class QPushButton;

namespace widgets {
class DateTimePicker;
}

namespace cashbook {

class SheetPrinting;
class Tdm;

class TfrmPerioada : public QDialog {
    Q_OBJECT
public:
    TfrmPerioada(Tdm& dm, SheetPrinting& printing, QWidget* parent = nullptr);

    void openDialog(); // modeless

    // Today's date (tests set a fixed one).
    std::function<QDate()> today = [] { return QDate::currentDate(); };

    widgets::DateTimePicker* wwDataS = nullptr; // "De la:"
    widgets::DateTimePicker* wwDataE = nullptr; // "Pana la"
    QPushButton* BitBtn1 = nullptr;

private:
    void startPeriod();
    void list();
    Tdm& dm_;
    SheetPrinting& printing_;
};

} // namespace cashbook
