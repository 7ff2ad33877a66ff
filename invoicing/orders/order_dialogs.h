#pragma once
// The orders' dialogs, created at start and kept until the program ends:
//   TfrmComandaNoua "Comanda noua": the date and observations of a new order;
//   TfrmDetaliiCom  "Detalii comanda": the current order, to look at or edit;
//   TfrmComenzi     "Totalizator comenzi": the period of the kitchen report and the labels.
#include "invoicing/orders/order_rules.h"

#include <QDateTime>
#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;

namespace widgets {
class DateTimePicker;
class DBNavigator;
class MonthCalendar;
class RecordViewPanel;
} // namespace widgets

namespace invoicing {

class Tdm;

class TfrmComandaNoua : public QDialog {
    Q_OBJECT
public:
    explicit TfrmComandaNoua(QWidget* parent = nullptr);

    // Clears the observations and proposes `now` as the order's date.
    void prepare(const QDateTime& now);
    // What was typed; an empty date is refused with a message (nullopt).
    std::optional<NewOrder> order() const;

    widgets::DateTimePicker* data = nullptr;
    QLineEdit* Comentariu = nullptr;
    QPushButton* BitBtn1 = nullptr; // OK
    QPushButton* BitBtn2 = nullptr; // "Renunta"

private:
    QTime time_;
};

class TfrmDetaliiCom : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDetaliiCom(Tdm& dm, QWidget* parent = nullptr);

    widgets::RecordViewPanel* details = nullptr;
    widgets::DBNavigator* navigator = nullptr;
    QPushButton* BitBtn1 = nullptr; // OK
};

class TfrmComenzi : public QDialog {
    Q_OBJECT
public:
    explicit TfrmComenzi(QWidget* parent = nullptr);

    std::function<void()> BitBtn12Click; // "Previzualizare raport"
    std::function<void()> BitBtn14Click; // "Etichete A4"

    widgets::MonthCalendar* dt1 = nullptr;
    widgets::MonthCalendar* dt2 = nullptr;
    QPushButton* BitBtn12 = nullptr;
    QPushButton* BitBtn14 = nullptr;
};

} // namespace invoicing
