/*
 * Builds the drop-down calendar for date edits. PopupPosition places a popup below or above its
 * control, within the screen. TPopupEditWindow is the frameless top-level window that never takes
 * the focus, TLocCalendar paints the month grid, and TPopupEditCalendar adds a title row with year
 * and month buttons. LoadValue opens the popup on the control's value, PopupValue reads the chosen
 * date, and a click on a day with no modifier key emits CloseUp(true).
 */
#include "platform/widgets/popup_calendar.h"

#include "platform/widgets/edit_button.h"

#include <QApplication>
#include <algorithm>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QHeaderView>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <qdrawutil.h>

namespace widgets {

namespace {
// The smallest popup size; the constructor grows it when the font's size hint needs more room.
constexpr int PopupWidth = 187;
constexpr int PopupHeight = 124;
constexpr int TitleHeight = 18;
constexpr int TitleButtonSize = 14;
} // namespace

QPoint PopupPosition(const QRect& control, const QSize& size, const QRect& screen)
{
    // Below the control first: with the control's bottom at 1000, a height of 124 and a screen
    // ending at 1079, the popup would reach 1125, past 1080, so it opens above at top - 124.
    int y = control.bottom() + 1;
    if (y + size.height() > screen.bottom() + 1)
        y = control.top() - size.height();
    // The right edges line up: a control spanning x 100..199 and a popup 187 wide give x 13. The
    // checks that follow pull the popup back inside the screen, and the left edge wins when both
    // sides overflow.
    int x = control.right() + 1 - size.width();
    if (x < screen.left())
        x = control.left();
    if (x + size.width() > screen.right() + 1)
        x = screen.right() + 1 - size.width();
    if (x < screen.left())
        x = screen.left();
    return {x, y};
}

// Parented to the owner's top-level window as a frameless, on-top tool window that does not
// activate, so the keyboard focus stays in the control that opened it.
TPopupEditWindow::TPopupEditWindow(QWidget* owner)
    : QFrame(owner ? owner->window() : nullptr,
             Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus | Qt::WindowStaysOnTopHint)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_X11DoNotAcceptFocus);
    setFocusPolicy(Qt::NoFocus);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    // Button-face background.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    setPalette(pal);
    setAutoFillBackground(true);
}

void TPopupEditWindow::FinishPopup(bool accept)
{
    // Only emits the signal; this window neither hides nor reads the value itself.
    emit CloseUp(accept);
}

TLocCalendar::TLocCalendar(QWidget* parent)
    : QCalendarWidget(parent)
{
    setLocale(QLocale(QLocale::Romanian, QLocale::Romania));
    setFirstDayOfWeek(Qt::Monday);
    setNavigationBarVisible(false);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    setGridVisible(false);
    setSelectedDate(QDate::currentDate());
    setFocusPolicy(Qt::NoFocus);
    // Every child also gets NoFocus, so a click on a day or a header never pulls the focus out of
    // the owner's control.
    for (QWidget* w : findChildren<QWidget*>())
        w->setFocusPolicy(Qt::NoFocus);
    if (auto* view = findChild<QTableView*>())
        view->setFrameShape(QFrame::NoFrame);
}

void TLocCalendar::paintCell(QPainter* painter, const QRect& rect, QDate date) const
{
    QCalendarWidget::paintCell(painter, rect, date);
    // Today's cell gets a sunken one-pixel panel drawn over its normal painting.
    if (date == QDate::currentDate())
        qDrawShadePanel(painter, rect, palette(), true, 1);
}

TPopupEditCalendar::TPopupEditCalendar(QWidget* owner, const suite::FormatSettings& fs)
    : TPopupEditWindow(owner)
    , fs_(fs)
{
    // The message font at the classic 8 points, so that six weeks fit the usual size.
    QFont f = QApplication::font("QMessageBox");
    // Falls back to a fixed font when the message-box font has no family, and caps the size at 8
    // points.
    if (f.family().isEmpty())
        f = QFont(QStringLiteral("MS Sans Serif"), 8);
    if (f.pointSizeF() > 8)
        f.setPointSizeF(8);
    setFont(f);
    setMinimumSize(180, 120);

    auto* title = new QWidget(this);
    title->setFixedHeight(TitleHeight);
    auto* row = new QHBoxLayout(title);
    row->setContentsMargins(1, 2, 1, 2);
    row->setSpacing(0);
    const char* names[4] = {"PREV2", "PREV1", "NEXT1", "NEXT2"};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QToolButton(title);
        b->setFixedSize(TitleButtonSize, TitleButtonSize);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRaise(true);
        // A missing bitmap leaves the button without an icon, but the button can still be clicked.
        const QPixmap pm = ResourceBitmap(QString::fromLatin1(names[i]));
        if (!pm.isNull()) {
            b->setIcon(pm);
            b->setIconSize(pm.size());
        }
        buttons_[i] = b;
    }
    caption_ = new QLabel(title);
    caption_->setAlignment(Qt::AlignCenter);
    caption_->installEventFilter(this);
    row->addWidget(buttons_[0]);
    row->addWidget(buttons_[1]);
    row->addWidget(caption_, 1);
    row->addWidget(buttons_[2]);
    row->addWidget(buttons_[3]);

    calendar_ = new TLocCalendar(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    column->addWidget(title);
    column->addWidget(calendar_, 1);
    if (auto* view = calendar_->findChild<QTableView*>())
        view->verticalHeader()->setMinimumSectionSize(QFontMetrics(f).height() + 4);
    // The usual size, grown when this system's font needs more room for six weeks.
    const QSize needed = sizeHint();
    resize(std::max(PopupWidth, needed.width()), std::max(PopupHeight, needed.height()));

    // The outer buttons step a year and the inner ones a month; QDate clamps the day, so 31 March
    // minus one month gives the last day of February.
    connect(buttons_[0], &QToolButton::clicked, this, [this] { setDate(date().addYears(-1)); });
    connect(buttons_[1], &QToolButton::clicked, this, [this] { setDate(date().addMonths(-1)); });
    connect(buttons_[2], &QToolButton::clicked, this, [this] { setDate(date().addMonths(1)); });
    connect(buttons_[3], &QToolButton::clicked, this, [this] { setDate(date().addYears(1)); });
    connect(calendar_, &QCalendarWidget::selectionChanged, this, [this] { updateCaption(); });
    connect(calendar_, &QCalendarWidget::currentPageChanged, this, [this] { updateCaption(); });
    // A left click without shift keys on a day accepts it.
    connect(calendar_, &QCalendarWidget::clicked, this, [this](QDate) {
        // Holding Shift, Ctrl or Alt keeps the popup open, so the click only moves the selection.
        if ((QGuiApplication::keyboardModifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0)
            FinishPopup(true);
    });
    updateCaption();
}

QVariant TPopupEditCalendar::PopupValue() const
{
    return date();
}

void TPopupEditCalendar::LoadValue(const QVariant& value)
{
    // Opens on the date the control holds when it reads as one; otherwise stays where it was.
    if (value.typeId() == QMetaType::QDate && value.toDate().isValid())
        setDate(value.toDate());
    else if (value.typeId() == QMetaType::QString) {
        // A string is parsed with the popup's format settings; a string that does not parse leaves
        // the shown date unchanged.
        if (const auto d = suite::TryStrToDate(value.toString(), fs_))
            setDate(*d);
    }
    updateCaption();
}

QDate TPopupEditCalendar::date() const
{
    return calendar_->selectedDate();
}

void TPopupEditCalendar::setDate(const QDate& d)
{
    // An invalid date is ignored, which keeps the current selection and caption.
    if (!d.isValid())
        return;
    calendar_->setSelectedDate(d);
    // The shown page moves too, so the chosen month is on screen.
    calendar_->setCurrentPage(d.year(), d.month());
    updateCaption();
}

QString TPopupEditCalendar::Caption() const
{
    return caption_->text();
}

bool TPopupEditCalendar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == caption_ && event->type() == QEvent::MouseButtonDblClick) {
        setDate(QDate::currentDate());
        // A double-click on the caption jumps to today, and the event is consumed.
        return true;
    }
    return TPopupEditWindow::eventFilter(watched, event);
}

void TPopupEditCalendar::updateCaption()
{
    // Uses today when the selection is not a valid date.
    const QDate d = date().isValid() ? date() : QDate::currentDate();
    caption_->setText(suite::FormatDateTime(QStringLiteral("mmmm, yyyy"), QDateTime(d, QTime(0, 0)), fs_));
}

} // namespace widgets
