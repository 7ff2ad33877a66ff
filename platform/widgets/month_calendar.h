#pragma once
// Month calendar: `changed` follows every change of the selected date (by code or by
// the user), `clicked` only a user's click on a day.
#include <QCalendarWidget>

namespace widgets {

class MonthCalendar : public QCalendarWidget {
    Q_OBJECT
public:
    explicit MonthCalendar(QWidget* parent = nullptr);

    QDate date() const { return selectedDate(); }
    void setDate(const QDate& d) { setSelectedDate(d); }
    // Simulates the user clicking a day: selects it, then reports the click.
    void clickDate(const QDate& d);

signals:
    void changed(const QDate& date);
    void dayClicked(const QDate& date);
};

} // namespace widgets
