#pragma once
// The edit with an embedded button inside its right edge: button styles and glyphs,
// flat and transparent painting, alignment, password character and file-system
// auto-completion. Base of the popup edit and of the typed edit control.
#include <QFlags>
#include <QKeySequence>
#include <QLineEdit>
#include <QPixmap>

class QToolButton;

namespace widgets {

enum class TButtonStyle {
    bsNone = 0,
    bsCustom,
    bsDropDown,
    bsEllipsis,
    bsCalculator,
    bsCalendar,
    bsFile,
    bsDirectory,
    bsOk,
    bsCancel,
    bsFind,
    bsSearch,
    bsSum,
};

enum class TAutoCompleteOption {
    mcAutoSuggest = 0x01,
    mcAutoAppend = 0x02,
    mcFileSystem = 0x04,
    mcUrlHistory = 0x08,
    mcUrlMRU = 0x10,
};
Q_DECLARE_FLAGS(TAutoComplete, TAutoCompleteOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TAutoComplete)

// The program's small bitmaps by resource name ("CALENDARBMP", "PREV1", ...); a null
// pixmap for an unknown name.
QPixmap ResourceBitmap(const QString& name);

// Makes `edit` show `c` for every character (a null character shows the text).
void ShowPasswordChar(QLineEdit* edit, QChar c);

class TCustomEditButton : public QLineEdit {
    Q_OBJECT
public:
    explicit TCustomEditButton(QWidget* parent = nullptr);
    ~TCustomEditButton() override;

    TButtonStyle ButtonStyle() const { return buttonStyle_; }
    virtual void SetButtonStyle(TButtonStyle style);
    int ButtonWidth() const { return buttonWidth_; }
    void SetButtonWidth(int width);
    QPixmap Glyph() const { return glyph_; }
    void SetGlyph(const QPixmap& glyph);
    int NumGlyphs() const { return numGlyphs_; }
    void SetNumGlyphs(int count);
    QString ButtonHint() const;
    void SetButtonHint(const QString& hint);
    QKeySequence ButtonKey() const { return buttonKey_; }
    void SetButtonKey(const QKeySequence& key) { buttonKey_ = key; }
    bool ButtonFlat() const;
    void SetButtonFlat(bool flat);

    Qt::Alignment Alignment() const { return alignment(); }
    void SetAlignment(Qt::Alignment a) { setAlignment(a); }
    // A null character shows the text; any other shows that character for each one typed.
    QChar PasswordChar() const { return passwordChar_; }
    void SetPasswordChar(QChar c);
    bool Flat() const { return flat_; }
    void SetFlat(bool flat);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool transparent);
    TAutoComplete AutoComplete() const { return autoComplete_; }
    void SetAutoComplete(TAutoComplete options);
    bool AutoSelect() const { return autoSelect_; }
    void SetAutoSelect(bool on) { autoSelect_ = on; }

    // The lowest height the control accepts for its fonts.
    int MinimumControlHeight() const;
    QToolButton* button() const { return button_; }

signals:
    void OnButtonClick();

protected:
    // A click on the button or its shortcut; only while the button has a width.
    virtual void ButtonClick();

    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void layoutButton();
    void applyGlyph();
    void applyFlatColours();

    QToolButton* button_ = nullptr;
    TButtonStyle buttonStyle_ = TButtonStyle::bsNone;
    int buttonWidth_ = 0;
    QPixmap glyph_;
    int numGlyphs_ = 1;
    QKeySequence buttonKey_{Qt::ALT | Qt::Key_Down};
    QChar passwordChar_;
    bool flat_ = false;
    bool transparent_ = false;
    bool mouseInControl_ = false;
    bool autoSelect_ = true;
    TAutoComplete autoComplete_;
};

} // namespace widgets
