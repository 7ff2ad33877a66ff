#include "platform/widgets/month_calendar.h"

#include "common/format.h"

namespace widgets {

MonthCalendar::MonthCalendar(QWidget* parent) : QCalendarWidget(parent)
{
    setGridVisible(true);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setFirstDayOfWeek(Qt::Monday);
    // Only the days a book holds can be chosen (the last one's next day is still a day).
    setDateRange(suite::FirstBookDay(), suite::LastBookDay());
    connect(this, &QCalendarWidget::selectionChanged, this, [this] { emit changed(selectedDate()); });
    connect(this, &QCalendarWidget::clicked, this, [this](const QDate& d) { emit dayClicked(d); });
}

void MonthCalendar::clickDate(const QDate& d)
{
    setSelectedDate(d);
    emit clicked(d);
}

} // namespace widgets
