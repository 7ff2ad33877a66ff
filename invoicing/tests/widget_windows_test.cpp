// The data module's view of real windows: controls found by their names.
#include "invoicing/widget_windows.h"

#include "platform/widgets/date_time_picker.h"
#include "platform/widgets/month_calendar.h"
#include "platform/widgets/status_bar.h"

#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

using namespace invoicing;

namespace {

template <class W>
W* Named(QWidget* parent, const char* name)
{
    auto* w = new W(parent);
    w->setObjectName(QString::fromUtf8(name));
    return w;
}

} // namespace

TEST(WidgetWindowsTest, ControlsAreReachedByNameInTheirOwnWindowOnly)
{
    auto main = std::make_unique<QMainWindow>();
    auto* body = new QWidget(main.get());
    main->setCentralWidget(body);
    auto* edit = Named<QLineEdit>(body, "edit3");
    auto* label = Named<QLabel>(body, "Label1");
    auto* button = Named<QPushButton>(body, "BitBtn11");
    auto* working = Named<QDateTimeEdit>(body, "calendar");
    auto* picker = Named<widgets::DateTimePicker>(body, "wwdata");
    auto* month = Named<widgets::MonthCalendar>(body, "wwCalendar");
    auto* pages = Named<QTabWidget>(body, "AdvPageControl1");
    pages->addTab(new QWidget, "a");
    pages->addTab(new QWidget, "b");
    auto* bar = new widgets::StatusBar(main.get());
    bar->setPanelWidths({100, 100});
    main->setStatusBar(bar);

    auto other = std::make_unique<QWidget>();
    Named<QLineEdit>(other.get(), "edCantitS");

    WidgetWindows port;
    port.registerWindow(Window::Main, main.get());
    port.registerWindow(Window::LineEntry, other.get());
    EXPECT_TRUE(port.isOpen(Window::Main));
    EXPECT_FALSE(port.isOpen(Window::Settings));

    port.setText(Window::Main, "edit3", "238,00");
    port.setText(Window::Main, "Label1", "Chitanta");
    port.setText(Window::Main, "edCantitS", "5"); // another window's control: ignored
    EXPECT_EQ(edit->text(), "238,00");
    EXPECT_EQ(port.text(Window::Main, "Label1"), "Chitanta");
    EXPECT_EQ(port.text(Window::LineEntry, "edCantitS"), "");
    EXPECT_EQ(label->text(), "Chitanta");

    port.setEnabled(Window::Main, "BitBtn11", false);
    port.setEnabled(Window::Main, "NoSuchButton", false);
    EXPECT_FALSE(button->isEnabled());
    port.setReadOnly(Window::Main, "edit3", true);
    EXPECT_TRUE(edit->isReadOnly());

    // Dates: the working date keeps its time; a picker and a calendar give midnight; an
    // empty picker gives no date.
    const QDateTime now(QDate(2024, 5, 1), QTime(9, 15, 30));
    working->setDateTime(now);
    picker->setDate(QDate(2024, 2, 29));
    month->setDate(QDate(2024, 3, 31));
    EXPECT_EQ(port.dateTime(Window::Main, "calendar"), now);
    EXPECT_EQ(port.dateTime(Window::Main, "wwdata"), QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
    EXPECT_EQ(port.dateTime(Window::Main, "wwCalendar"), QDateTime(QDate(2024, 3, 31), QTime(0, 0)));
    picker->clear();
    EXPECT_FALSE(port.dateTime(Window::Main, "wwdata").isValid());
    EXPECT_FALSE(port.dateTime(Window::Main, "edit3").isValid());

    pages->setCurrentIndex(1);
    EXPECT_EQ(port.currentPage(Window::Main, "AdvPageControl1"), 1);
    EXPECT_EQ(port.currentPage(Window::Main, "edit3"), -1);

    port.setStatusPanel(1, "Data curenta: 01.05.2024");
    EXPECT_EQ(bar->panelText(1), "Data curenta: 01.05.2024");
    port.setCaption(Window::LineEntry, "Adauga produse pe factura 0");
    EXPECT_EQ(other->windowTitle(), "Adauga produse pe factura 0");

    // A window that is gone is no longer open, and writes to it go nowhere.
    other.reset();
    EXPECT_FALSE(port.isOpen(Window::LineEntry));
    port.setText(Window::LineEntry, "edCantitS", "1");
}
