#pragma once
// The typed edit control: a masked single-line edit that knows the type of its
// content, filters keys by it, converts its text to a typed value and, when asked,
// refuses to let the focus leave with a value outside MinValue..MaxValue.
#include "platform/widgets/popup_edit.h"
#include "platform/widgets/typed_value.h"

namespace widgets {

class TEditTyped : public TCustomPopupEdit {
    Q_OBJECT
public:
    explicit TEditTyped(QWidget* parent = nullptr);

    TTypeForEdit TypeValue() const { return type_; }
    void SetTypeValue(TTypeForEdit type);

    // Limits of the range check, as texts of the control's type. A text that does not
    // convert raises; an empty one leaves the old limit.
    QString MinValue() const { return minValue_; }
    void SetMinValue(const QString& text);
    QString MaxValue() const { return maxValue_; }
    void SetMaxValue(const QString& text);

    bool EnabledLimit() const { return enabledLimit_; }
    void SetEnabledLimit(bool on) { enabledLimit_ = on; }
    bool EnabledTypedLimit() const { return enabledTypedLimit_; }
    void SetEnabledTypedLimit(bool on) { enabledTypedLimit_ = on; }

    // The typed value of a text as this control's type and mask read it (null when
    // blank). Throws TypedValueError.
    QVariant ConvertValue(const QString& text) const;
    // ConvertValue of the current text.
    QVariant Value() const { return ConvertValue(text()); }

    // The check made when the focus leaves: throws TypedValueError or RangeError.
    void CheckExit() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void applyCase();

    TTypeForEdit type_ = TTypeForEdit::teString;
    QString minValue_;
    QString maxValue_;
    bool enabledLimit_ = false;
    bool enabledTypedLimit_ = true;
    bool refocusing_ = false;
};

} // namespace widgets
