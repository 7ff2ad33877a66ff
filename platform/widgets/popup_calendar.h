#pragma once
// The borderless popup that a popup edit opens below itself, and its month-calendar
// form: a title bar with year and month buttons and the month grid.
#include "common/format.h"

#include <QCalendarWidget>
#include <QFrame>
#include <QVariant>

class QLabel;
class QToolButton;

namespace widgets {

// Where a popup of `size` goes for a control at `control` (global coordinates) on a
// screen whose usable area is `screen`: below the control, or above it when it would
// pass the bottom; right edges aligned unless that puts it left of the screen, then
// left edges aligned; finally moved back inside the screen horizontally.
QPoint PopupPosition(const QRect& control, const QSize& size, const QRect& screen);

// A popup window that never takes the activation; it tells its edit when it wants to close.
class TPopupEditWindow : public QFrame {
    Q_OBJECT
public:
    explicit TPopupEditWindow(QWidget* owner);

    virtual QVariant PopupValue() const { return {}; }
    virtual void LoadValue(const QVariant& value) {}
    virtual QString PopupText() const { return {}; }
    // Asks the owning edit to close the popup, accepting its value or not.
    virtual void FinishPopup(bool accept);

signals:
    void CloseUp(bool accept);
};

// The month grid: no focus, today's cell framed sunken.
class TLocCalendar : public QCalendarWidget {
    Q_OBJECT
public:
    explicit TLocCalendar(QWidget* parent = nullptr);

protected:
    void paintCell(QPainter* painter, const QRect& rect, QDate date) const override;
};

class TPopupEditCalendar : public TPopupEditWindow {
    Q_OBJECT
public:
    TPopupEditCalendar(QWidget* owner, const suite::FormatSettings& fs);

    QVariant PopupValue() const override;
    void LoadValue(const QVariant& value) override;

    QDate date() const;
    void setDate(const QDate& d);
    QString Caption() const;
    TLocCalendar* grid() const { return calendar_; }
    QToolButton* titleButton(int index) const { return buttons_[index]; } // PREV2, PREV1, NEXT1, NEXT2
    QLabel* captionLabel() const { return caption_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateCaption();

    suite::FormatSettings fs_;
    TLocCalendar* calendar_ = nullptr;
    QLabel* caption_ = nullptr;
    QToolButton* buttons_[4] = {};
};

} // namespace widgets
