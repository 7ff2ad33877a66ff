#pragma once
// An edit with a button that opens a popup below it (the month calendar for the
// calendar button style). The popup never takes the focus: the edit keeps it and
// closes the popup when the user clicks elsewhere, leaves the control or presses Enter.
#include "common/format.h"
#include "platform/widgets/edit_button.h"
#include "platform/widgets/popup_calendar.h"

#include <QPointer>
#include <QVariant>

namespace widgets {

class TCustomPopupEdit : public TCustomEditButton {
    Q_OBJECT
public:
    explicit TCustomPopupEdit(QWidget* parent = nullptr);
    ~TCustomPopupEdit() override;

    void SetButtonStyle(TButtonStyle style) override;

    // The number and date settings the control reads and writes its text with.
    const suite::FormatSettings& formatSettings() const { return fs_; }
    void setFormatSettings(const suite::FormatSettings& fs) { fs_ = fs; }

    TPopupEditWindow* popup() const { return popup_; }
    TPopupEditCalendar* calendar() const;
    bool PopupVisible() const { return popupVisible_; }

    // Closes an open popup, storing its value when `accept`.
    void PopupCloseUp(bool accept);

protected:
    virtual void PlacePopup(const QPoint& pos);
    virtual void RemovePopup();
    virtual void OpenPopup();
    virtual void PassValueToPopup();
    virtual void TakeValueFromPopup(const QVariant& value);
    virtual bool PopupValueAcceptable() const { return true; }
    virtual void StorePopupValue(const QVariant& value);

    void ButtonClick() override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Lets the popup close on Escape without handing the key on; false when nothing was open.
    bool closePopupOnEscape();

private:
    bool isInsideControlOrPopup(QObject* target) const;
    void closePopup(bool accept, bool takeFocus);

    suite::FormatSettings fs_ = suite::FormatSettings::invoicing();
    QPointer<TPopupEditWindow> popup_;
    bool popupVisible_ = false;
};

} // namespace widgets
