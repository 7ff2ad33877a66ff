#include "platform/widgets/month_calendar.h"

namespace widgets {

MonthCalendar::MonthCalendar(QWidget* parent) : QCalendarWidget(parent)
{
    setGridVisible(true);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setFirstDayOfWeek(Qt::Monday);
    connect(this, &QCalendarWidget::selectionChanged, this, [this] { emit changed(selectedDate()); });
    connect(this, &QCalendarWidget::clicked, this, [this](const QDate& d) { emit dayClicked(d); });
}

void MonthCalendar::clickDate(const QDate& d)
{
    setSelectedDate(d);
    emit clicked(d);
}

} // namespace widgets
