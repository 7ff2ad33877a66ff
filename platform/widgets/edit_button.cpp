/*
 * Implements a line edit with a tool button inside its right edge, plus the small painted glyphs
 * it and other controls use. Choosing a button style sets a width and a glyph. applyGlyph turns
 * the glyph into the button's icon. layoutButton places the button inside the frame and reserves
 * its width as the right text margin, so the setters that change width, flatness or size end by
 * calling it. Flat mode replaces the native frame with a hand-painted border that reacts to focus
 * and hover. Password characters come from shared proxy styles, and file-system completion uses a
 * model that loads folders as the user types.
 */
#include "platform/widgets/edit_button.h"

#include <QApplication>
#include <QCompleter>
#include <QPointer>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>
#include <QStyleOption>
#include <QToolButton>
#include <qdrawutil.h>
#include <algorithm>
#include <map>

namespace widgets {

namespace {

// Padding in pixels on each side of the text while the edit is flat. It also widens the right
// margin next to the button.
constexpr int FlatInset = 3;

// Paints the small glyphs the buttons and the calendar title use.
QPixmap paintedBitmap(int w, int h, const std::function<void(QPainter&)>& draw)
{
    // The pixmap starts transparent, so only what the callback draws shows over the button face.
    QPixmap pm(w, h);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::black);
    draw(p);
    return pm;
}

QPixmap arrowBitmap(bool left, int count)
{
    return paintedBitmap(10, 9, [=](QPainter& p) {
        p.setBrush(Qt::black);
        for (int i = 0; i < count; ++i) {
            // One arrow starts at x=3 and spans 3..7 in the 10-pixel bitmap, which centres it. Two
            // arrows start at 1 and 5, spanning 1..5 and 5..9, so they touch.
            const int x0 = (count == 1 ? 3 : 1) + 4 * i;
            QPolygon tri;
            if (left)
                tri << QPoint(x0 + 4, 0) << QPoint(x0, 4) << QPoint(x0 + 4, 8);
            else
                tri << QPoint(x0, 0) << QPoint(x0 + 4, 4) << QPoint(x0, 8);
            p.drawPolygon(tri);
        }
    });
}

QPixmap textBitmap(const QString& text, bool bold = true)
{
    return paintedBitmap(12, 12, [&](QPainter& p) {
        QFont f = QApplication::font();
        f.setPixelSize(11);
        f.setBold(bold);
        p.setFont(f);
        p.drawText(QRect(0, 0, 12, 12), Qt::AlignCenter, text);
    });
}

QPixmap magnifier(bool plus)
{
    return paintedBitmap(12, 12, [=](QPainter& p) {
        p.drawEllipse(1, 1, 6, 6);
        p.drawLine(7, 7, 10, 10);
        p.drawLine(8, 7, 11, 10);
        if (plus) {
            p.drawLine(2, 4, 6, 4);
            p.drawLine(4, 2, 4, 6);
        }
    });
}

// One shared style per password character: QLineEdit takes the character from its style.
class PasswordCharStyle : public QProxyStyle {
public:
    explicit PasswordCharStyle(QChar c) : c_(c) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* ret) const override
    {
        // Returning the Unicode value is how a style tells QLineEdit which mask character to draw.
        if (hint == SH_LineEdit_PasswordCharacter)
            return c_.unicode();
        // A delay of zero masks each typed character at once instead of showing it briefly.
        if (hint == SH_LineEdit_PasswordMaskDelay)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }

private:
    QChar c_;
};

QStyle* passwordStyle(QChar c)
{
    // There is one style per character, created on first use and shared by every edit that masks
    // with it. Parenting it to the application deletes it when the application goes away.
    static std::map<char16_t, PasswordCharStyle*> styles;
    auto& s = styles[c.unicode()];
    if (!s) {
        s = new PasswordCharStyle(c);
        s->setParent(qApp);
    }
    return s;
}

// Inline completion is what SetAutoComplete picks for append-only options. Popups are offered only
// when this returns false.
bool appendOnlyMode(const QCompleter* c)
{
    return c->completionMode() == QCompleter::InlineCompletion;
}

QPixmap ellipsisBitmap(int buttonWidth)
{
    // Example: a 21-pixel button gives w=15 and gap=clamp(7,1,3)=3. x0 is (15-12)/2=1, so the
    // three 2-pixel dots start at x=1, 6 and 11.
    const int w = std::max(1, buttonWidth - 6);
    const int gap = std::clamp((buttonWidth - 6) / 2, 1, 3);
    QPixmap pm(w, 4);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    const int x0 = (w - (6 + 2 * gap)) / 2;
    for (int i = 0; i < 3; ++i)
        p.fillRect(x0 + i * (2 + gap), 1, 2, 2, Qt::black);
    return pm;
}

QPixmap dropDownBitmap(const QWidget* w, int width)
{
    // The width is that of the drop-down button, so the arrow drawn by the current style fits
    // inside it.
    QPixmap pm(std::max(1, width - 4), 10);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    QStyleOption opt;
    opt.initFrom(w);
    opt.rect = pm.rect();
    w->style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &opt, &p, w);
    return pm;
}

} // namespace

QPixmap ResourceBitmap(const QString& name)
{
    // Name matching ignores case, so "prev1" and "PREV1" give the same bitmap.
    const QString n = name.toUpper();
    if (n == QLatin1String("PREV2")) return arrowBitmap(true, 2);
    if (n == QLatin1String("PREV1")) return arrowBitmap(true, 1);
    if (n == QLatin1String("NEXT1")) return arrowBitmap(false, 1);
    if (n == QLatin1String("NEXT2")) return arrowBitmap(false, 2);
    if (n == QLatin1String("CALENDARBMP"))
        return paintedBitmap(12, 12, [](QPainter& p) {
            p.drawRect(0, 1, 11, 10);
            p.fillRect(1, 2, 10, 2, Qt::darkBlue);
            for (int y = 5; y < 11; y += 2)
                for (int x = 2; x < 11; x += 2)
                    p.drawPoint(x, y);
        });
    if (n == QLatin1String("CALCULATORBMP"))
        return paintedBitmap(12, 12, [](QPainter& p) {
            p.drawRect(1, 0, 9, 11);
            p.drawRect(3, 2, 5, 2);
            for (int y = 6; y < 11; y += 2)
                for (int x = 3; x < 9; x += 2)
                    p.drawPoint(x, y);
        });
    if (n == QLatin1String("FILEBMP"))
        return paintedBitmap(12, 12, [](QPainter& p) {
            p.drawPolygon(QPolygon({QPoint(2, 0), QPoint(7, 0), QPoint(10, 3), QPoint(10, 11), QPoint(2, 11)}));
            p.drawLine(7, 0, 7, 3);
            p.drawLine(7, 3, 10, 3);
        });
    if (n == QLatin1String("DIRECTORYBMP"))
        return paintedBitmap(12, 12, [](QPainter& p) {
            p.setBrush(QColor(255, 220, 120));
            p.drawPolygon(QPolygon({QPoint(0, 2), QPoint(4, 2), QPoint(5, 3), QPoint(11, 3), QPoint(11, 10), QPoint(0, 10)}));
        });
    if (n == QLatin1String("OKBMP"))
        return paintedBitmap(12, 12, [](QPainter& p) {
            p.setPen(QPen(Qt::darkGreen, 2));
            p.drawPolyline(QPolygon({QPoint(1, 6), QPoint(4, 9), QPoint(10, 2)}));
        });
    if (n == QLatin1String("CANCELBMP"))
        return paintedBitmap(12, 12, [](QPainter& p) {
            p.setPen(QPen(Qt::darkRed, 2));
            p.drawLine(2, 2, 9, 9);
            p.drawLine(9, 2, 2, 9);
        });
    if (n == QLatin1String("FINDBMP")) return magnifier(false);
    if (n == QLatin1String("SEARCHBMP")) return magnifier(true);
    if (n == QLatin1String("SUMBMP")) return textBitmap(QString(QChar(0x03A3)));
    return {};
}

TCustomEditButton::TCustomEditButton(QWidget* parent)
    : QLineEdit(parent)
{
    // The button is a child of the edit, so it is drawn over the text area. The right text margin
    // set in layoutButton keeps typed text from running under it.
    button_ = new QToolButton(this);
    // With no focus policy, clicking the button leaves the keyboard focus and the caret in the
    // edit.
    button_->setFocusPolicy(Qt::NoFocus);
    button_->setCursor(Qt::ArrowCursor);
    button_->setAutoRaise(false);
    // The button stays hidden until layoutButton gives it a width greater than zero.
    button_->hide();
    connect(button_, &QToolButton::clicked, this, [this] { ButtonClick(); });
    resize(121, 21);
}

TCustomEditButton::~TCustomEditButton() = default;

void TCustomEditButton::SetButtonStyle(TButtonStyle style)
{
    buttonStyle_ = style;
    // Ellipsis, file, directory, OK, cancel, find, search, sum and custom buttons keep 21 pixels.
    // bsNone gets 0, which hides the button and disables ButtonClick.
    int width = 21;
    switch (style) {
    case TButtonStyle::bsNone: width = 0; break;
    case TButtonStyle::bsDropDown: width = this->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this); break;
    case TButtonStyle::bsCalculator:
    case TButtonStyle::bsCalendar: width = 17; break;
    default: break;
    }
    buttonWidth_ = width;
    // Built-in glyphs are single images, so only a custom glyph keeps a multi-image count.
    if (style != TButtonStyle::bsCustom)
        numGlyphs_ = 1;
    applyGlyph();
    layoutButton();
}

void TCustomEditButton::SetButtonWidth(int width)
{
    // A width equal to the current one, a negative width, or one that would leave no room for text
    // is ignored.
    if (width == buttonWidth_ || width < 0 || width >= contentsRect().width())
        return;
    buttonWidth_ = width;
    // Only the ellipsis glyph is drawn to the button width, so only it needs repainting.
    if (buttonStyle_ == TButtonStyle::bsEllipsis)
        applyGlyph();
    layoutButton();
}

void TCustomEditButton::SetGlyph(const QPixmap& glyph)
{
    glyph_ = glyph;
    if (buttonStyle_ == TButtonStyle::bsCustom)
        applyGlyph();
}

void TCustomEditButton::SetNumGlyphs(int count)
{
    const int style = static_cast<int>(buttonStyle_);
    // Counts below 1 are ignored. So are the styles from bsDropDown through bsDirectory, because
    // their glyphs are single images.
    if (count < 1 || (style >= 2 && style <= 7))
        return;
    numGlyphs_ = count;
    applyGlyph();
}

QString TCustomEditButton::ButtonHint() const
{
    return button_->toolTip();
}

void TCustomEditButton::SetButtonHint(const QString& hint)
{
    button_->setToolTip(hint);
}

bool TCustomEditButton::ButtonFlat() const
{
    return button_->autoRaise();
}

void TCustomEditButton::SetButtonFlat(bool flat)
{
    button_->setAutoRaise(flat);
}

void ShowPasswordChar(QLineEdit* edit, QChar c)
{
    if (c.isNull()) {
        edit->setEchoMode(QLineEdit::Normal);
        // Clearing the widget's own style drops the shared password style along with the masking.
        edit->setStyle(nullptr);
    } else {
        edit->setStyle(passwordStyle(c));
        edit->setEchoMode(QLineEdit::Password);
    }
}

void TCustomEditButton::SetPasswordChar(QChar c)
{
    passwordChar_ = c;
    ShowPasswordChar(this, c);
}

void TCustomEditButton::SetFlat(bool flat)
{
    flat_ = flat;
    setFrame(!flat);
    // The right margin set here is replaced by layoutButton below, which adds the inset to the
    // button width.
    setTextMargins(flat ? FlatInset : 0, flat ? FlatInset : 0, buttonWidth_, flat ? FlatInset : 0);
    applyFlatColours();
    if (flat)
        resize(width(), fontMetrics().height() + 6);
    layoutButton();
    update();
}

void TCustomEditButton::SetTransparent(bool transparent)
{
    transparent_ = transparent;
    QPalette pal = palette();
    if (transparent) {
        pal.setColor(QPalette::Base, Qt::transparent);
        setAutoFillBackground(false);
    } else {
        // Turning transparency off restores the application's base colour for this widget.
        pal.setColor(QPalette::Base, QApplication::palette(this).color(QPalette::Base));
    }
    setPalette(pal);
    // applyFlatColours returns at once while the edit is transparent, so the transparent base is
    // kept.
    applyFlatColours();
    update();
}

void TCustomEditButton::SetAutoComplete(TAutoComplete options)
{
    autoComplete_ = options;
    if (completer()) {
        // The line edit deletes a completer it owns when it lets it go: delete the old
        // one here only when it is still alive.
        const QPointer<QCompleter> old(completer());
        setCompleter(nullptr);
        if (old)
            old->deleteLater();
    }
    // Only the file system is a source here; there is no URL history on this system.
    if (!options.testFlag(TAutoCompleteOption::mcFileSystem))
        return;
    auto* c = new QCompleter(this);
    auto* model = new QFileSystemModel(c); // goes with its completer
    // An empty root path lets the model serve any folder the typed path names.
    model->setRootPath(QString());
    c->setModel(model);
    // Append without suggest uses inline completion. For example, mcAutoAppend|mcFileSystem
    // completes inline, while adding mcAutoSuggest gives a popup.
    const bool appendOnly = options.testFlag(TAutoCompleteOption::mcAutoAppend)
                            && !options.testFlag(TAutoCompleteOption::mcAutoSuggest);
    c->setCompletionMode(appendOnly ? QCompleter::InlineCompletion : QCompleter::PopupCompletion);
    setCompleter(c);
    // Folders are read in the background: ask for the folder being typed, and offer the
    // suggestions once it has been read, not only at the next key.
    connect(this, &QLineEdit::textEdited, model, [model](const QString& typed) {
        // Example: "/home/us" has its last slash at 5, so "/home" is requested. "/x" has it at 0,
        // so the root is requested.
        const qsizetype slash = typed.lastIndexOf(QLatin1Char('/'));
        if (slash >= 0)
            model->index(slash == 0 ? QStringLiteral("/") : typed.left(slash));
    });
    connect(model, &QFileSystemModel::directoryLoaded, this, [this, c](const QString& folder) {
        // The popup is reopened only if this completer is still installed, the edit has focus,
        // popups are in use and the loaded folder is a prefix of the current text.
        if (completer() == c && hasFocus() && !appendOnlyMode(c) && text().startsWith(folder)) {
            c->setCompletionPrefix(text());
            c->complete();
        }
    });
}

int TCustomEditButton::MinimumControlHeight() const
{
    const int systemHeight = QFontMetrics(QApplication::font()).height();
    const int ownHeight = fontMetrics().height();
    // The smaller of the two font heights is used. Example: h=13 gives 13+3+4+1=21 pixels.
    const int h = std::min(systemHeight, ownHeight);
    constexpr int borderWidth = 1;
    return h + h / 4 + 4 * borderWidth + 1;
}

void TCustomEditButton::ButtonClick()
{
    // With no width the button is hidden, so neither a click nor the shortcut emits the signal.
    if (buttonWidth_ > 0)
        emit OnButtonClick();
}

void TCustomEditButton::resizeEvent(QResizeEvent* e)
{
    QLineEdit::resizeEvent(e);
    const int minHeight = MinimumControlHeight();
    // The minimum height is set only when it differs, so a resize does not set it again each time.
    if (minimumHeight() != minHeight)
        setMinimumHeight(minHeight);
    layoutButton();
}

void TCustomEditButton::keyPressEvent(QKeyEvent* e)
{
    // By default the shortcut is Alt+Down. An empty key sequence turns the shortcut off, and every
    // key then goes to the line edit.
    if (!buttonKey_.isEmpty() && QKeySequence(e->keyCombination()) == buttonKey_) {
        ButtonClick();
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void TCustomEditButton::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    // A mouse click keeps the caret where the user clicked. Tab and other focus reasons select the
    // whole text.
    if (autoSelect_ && e->reason() != Qt::MouseFocusReason)
        selectAll();
    // The flat border depends on focus, so it is repainted when focus arrives.
    if (flat_)
        update();
}

void TCustomEditButton::paintEvent(QPaintEvent* e)
{
    QLineEdit::paintEvent(e);
    if (!flat_)
        return;
    QPainter p(this);
    const QRect r = rect();
    // Focus or hover draws a sunken one-pixel panel. Otherwise two plain outlines are drawn in the
    // button and window colours.
    const bool active = hasFocus() || mouseInControl_;
    if (active) {
        qDrawShadePanel(&p, r, palette(), true, 1);
    } else {
        p.setPen(palette().color(QPalette::Button));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.setPen(palette().color(QPalette::Window));
        p.drawRect(r.adjusted(1, 1, -2, -2));
    }
}

void TCustomEditButton::enterEvent(QEnterEvent* e)
{
    QLineEdit::enterEvent(e);
    // Hover state is tracked here because the flat border looks sunken while the mouse is over the
    // edit.
    mouseInControl_ = true;
    if (flat_)
        update();
}

void TCustomEditButton::leaveEvent(QEvent* e)
{
    QLineEdit::leaveEvent(e);
    mouseInControl_ = false;
    if (flat_)
        update();
}

void TCustomEditButton::changeEvent(QEvent* e)
{
    QLineEdit::changeEvent(e);
    // Enabling or disabling switches a flat edit's base between the application's base and button
    // colours.
    if (e->type() == QEvent::EnabledChange)
        applyFlatColours();
    if (e->type() == QEvent::FontChange) {
        // A new font changes the minimum height and, for a flat edit, the fixed height.
        setMinimumHeight(MinimumControlHeight());
        if (flat_)
            resize(width(), fontMetrics().height() + 6);
    }
}

void TCustomEditButton::layoutButton()
{
    if (buttonWidth_ <= 0) {
        button_->hide();
        // Without a button, the right margin keeps only the flat inset.
        setTextMargins(flat_ ? FlatInset : 0, flat_ ? FlatInset : 0, flat_ ? FlatInset : 0, flat_ ? FlatInset : 0);
        return;
    }
    // Over the full client height for a 3D or flat edit.
    const int frame = hasFrame() ? style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this) : 0;
    const QRect client = rect().adjusted(frame, frame, -frame, -frame);
    // The button's right edge is the client's right edge, and the button spans the full client
    // height inside any frame.
    button_->setGeometry(client.right() + 1 - buttonWidth_, client.top(), buttonWidth_, client.height());
    button_->show();
    setTextMargins(flat_ ? FlatInset : 0, flat_ ? FlatInset : 0, buttonWidth_ + (flat_ ? FlatInset : 0),
                   flat_ ? FlatInset : 0);
}

void TCustomEditButton::applyGlyph()
{
    QPixmap pm;
    switch (buttonStyle_) {
    case TButtonStyle::bsNone: break;
    case TButtonStyle::bsCustom: pm = glyph_; break;
    case TButtonStyle::bsDropDown: pm = dropDownBitmap(this, buttonWidth_); break;
    case TButtonStyle::bsEllipsis: pm = ellipsisBitmap(buttonWidth_); break;
    case TButtonStyle::bsCalculator: pm = ResourceBitmap(QStringLiteral("CALCULATORBMP")); break;
    case TButtonStyle::bsCalendar: pm = ResourceBitmap(QStringLiteral("CALENDARBMP")); break;
    case TButtonStyle::bsFile: pm = ResourceBitmap(QStringLiteral("FILEBMP")); break;
    case TButtonStyle::bsDirectory: pm = ResourceBitmap(QStringLiteral("DIRECTORYBMP")); break;
    case TButtonStyle::bsOk: pm = ResourceBitmap(QStringLiteral("OKBMP")); break;
    case TButtonStyle::bsCancel: pm = ResourceBitmap(QStringLiteral("CANCELBMP")); break;
    case TButtonStyle::bsFind: pm = ResourceBitmap(QStringLiteral("FINDBMP")); break;
    case TButtonStyle::bsSearch: pm = ResourceBitmap(QStringLiteral("SEARCHBMP")); break;
    case TButtonStyle::bsSum: pm = ResourceBitmap(QStringLiteral("SUMBMP")); break;
    }
    QIcon icon;
    if (!pm.isNull()) {
        // A glyph of n images side by side: the first is the normal one, the second the disabled one.
        const int n = std::max(1, numGlyphs_);
        // Example: a 32×16 custom glyph with two images gives w=16. The normal icon comes from x=0
        // and the disabled one from x=16.
        const int w = pm.width() / n;
        icon.addPixmap(pm.copy(0, 0, w, pm.height()), QIcon::Normal);
        if (n >= 2)
            icon.addPixmap(pm.copy(w, 0, w, pm.height()), QIcon::Disabled);
        button_->setIconSize(QSize(w, pm.height()));
    }
    // If no pixmap was made, an empty icon clears the previous glyph.
    button_->setIcon(icon);
}

void TCustomEditButton::applyFlatColours()
{
    if (!flat_ || transparent_)
        return;
    QPalette pal = palette();
    const QPalette app = QApplication::palette(this);
    // A disabled flat edit takes the button colour as its base, so it looks different from an
    // enabled one.
    pal.setColor(QPalette::Base, isEnabled() ? app.color(QPalette::Base) : app.color(QPalette::Button));
    setPalette(pal);
}

} // namespace widgets
