#pragma once
// TfrmFisaNoua "Fisa Noua": the user picks a day on the calendar; the dialog says at once
// whether the day has a sheet, and its button takes the day when it has none. The sheet
// itself is written with its first operation, in the add-operation dialog that opens
// next, so that no sheet is left without operations.
#include "cashbook/sheets/sheet_entry.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

namespace widgets {
class MonthCalendar;
}

namespace cashbook {

class Tdm;

class TfrmFisaNoua : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFisaNoua(Tdm& dm, QWidget* parent = nullptr);

    // Shows the dialog modally on today's date; returns the sheet to make, none when the
    // user closed it or cancelled the opening balance.
    std::optional<PendingSheet> ask();

    // Today's date (tests set a fixed one).
    std::function<QDate()> today = [] { return QDate::currentDate(); };

    widgets::MonthCalendar* wwData = nullptr;
    QLabel* StaticText1 = nullptr;
    QPushButton* Button1 = nullptr;

private:
    void checkDay();
    void takeDay();

    Tdm& dm_;
    std::optional<PendingSheet> chosen_;
};

} // namespace cashbook
