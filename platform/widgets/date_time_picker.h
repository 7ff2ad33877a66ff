#pragma once
// Date picker that can hold no date: an empty box means NULL (Delete or Backspace
// clears it, typing or the calendar drop-down sets it again).
#include <QDate>
#include <QDateEdit>

namespace widgets {

class DateBoxTyping;

class DateTimePicker : public QDateEdit {
    Q_OBJECT
public:
    explicit DateTimePicker(QWidget* parent = nullptr);

    // An invalid QDate clears the box.
    void setDate(const QDate& d);
    QDate date() const; // invalid while the box is empty
    bool isNull() const;
    void clear() override;
    // The date alone at midnight, unless the box keeps a time of day.
    void setDateTime(const QDateTime& dt);
    QDateTime dateTime() const;

    // A box that keeps a time of day (a working date whose documents carry the time they
    // were made) shows only the date; the time set with setDateTime stays with every date
    // typed or picked.
    void setKeepsTime(bool keep) { keepsTime_ = keep; }

    // Whether the user may empty the box.
    void setAllowNull(bool allow) { allowNull_ = allow; }
    bool allowNull() const { return allowNull_; }

signals:
    // Every change of the shown date, NULL included (an invalid date).
    void changed(const QDate& date);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    friend DateBoxTyping& TypingOf(const DateTimePicker& box);
    static QDate nullDate();
    bool allowNull_ = true;
    bool keepsTime_ = false;
    DateBoxTyping* typing_ = nullptr; // a child of the box
    QDate last_;
};

} // namespace widgets
