/*
 * Builds the password window and checks what is typed against the stored access password. The
 * constructor lays out the widgets, wires Enter and both buttons, and calls FormCreate last, which
 * empties the edit and loads the password through AccessPassword::ReadOrCreate, reporting any save
 * error. aClick compares the typed text: a mismatch warns and empties the edit, a match shows the
 * selector through sys::Windows and hides this window. Only closing the window, by Iesire or
 * otherwise, calls the end callback; hiding it does not.
 */
#include "launcher/password_window.h"
#include "platform/system/dialogs.h"
#include "platform/system/error_guard.h"
#include "platform/system/window_runner.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace launcher {

namespace {

// The password edit shows "*" for each character typed.
class StarPasswordStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        // Only the password-character hint is replaced; every other hint goes to the base style,
        // so the edit otherwise looks as usual.
        if (hint == SH_LineEdit_PasswordCharacter)
            return '*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

TfrmParola::TfrmParola(QWidget& selector, sys::SettingsStore& settings, std::function<void()> endLauncher,
                       QWidget* parent)
    : QWidget(parent), selector_(selector), settings_(settings), endLauncher_(std::move(endLauncher))
{
    setObjectName(QStringLiteral("frmParola"));
    setWindowTitle(QStringLiteral("Corvane"));

    auto* prompt = new QLabel(QStringLiteral("Introduceti parola de acces"), this);
    QFont bold = prompt->font();
    bold.setBold(true);
    prompt->setFont(bold);

    MaskEdit1 = new QLineEdit(this);
    MaskEdit1->setObjectName(QStringLiteral("MaskEdit1"));
    MaskEdit1->setEchoMode(QLineEdit::Password);
    auto* stars = new StarPasswordStyle;
    // Parenting the style to the edit deletes it with the edit, since QWidget::setStyle does not
    // take ownership of the style.
    stars->setParent(MaskEdit1);
    MaskEdit1->setStyle(stars);
    MaskEdit1->setMinimumWidth(160);
    auto* label = new QLabel(QStringLiteral("&Parola"), this);
    // The buddy lets the label's mnemonic (Alt+P) move the focus into the edit.
    label->setBuddy(MaskEdit1);
    auto* form = new QFormLayout;
    form->addRow(label, MaskEdit1);

    auto* note = new QLabel(QStringLiteral("Setati data astfel: dd.mm.yyyy"), this);

    a = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), this);
    a->setObjectName(QStringLiteral("a"));
    a->setDefault(true);
    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Iesire"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(a);
    buttons->addWidget(BitBtn1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 16);
    layout->setSpacing(12);
    layout->addWidget(prompt);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addStretch();
    layout->addLayout(buttons);

    // Enter in the edit presses OK, as the window's default button.
    connect(MaskEdit1, &QLineEdit::returnPressed, a, &QPushButton::click);
    connect(a, &QPushButton::clicked, this, [this] { sys::RunGuarded([this] { aClick(); }); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    // Every activation puts the focus back in the edit, so typing can start at once after
    // switching back to the window.
    sys::OnActivate(this, [this] { FormActivate(); });

    // Runs only after MaskEdit1 exists, because FormCreate clears it.
    FormCreate();
}

void TfrmParola::FormCreate()
{
    MaskEdit1->clear();
    ParolaSalvata = AccessPassword::ReadOrCreate(settings_);
    // A password that could not be saved still applies for this run; the error is only shown.
    if (ParolaSalvata.saveError())
        sys::Dialogs().message(*ParolaSalvata.saveError(), sys::MessageKind::Error);
}

void TfrmParola::FormActivate()
{
    MaskEdit1->setFocus();
}

void TfrmParola::aClick()
{
    if (!ParolaSalvata.matches(MaskEdit1->text())) {
        sys::Dialogs().message(QStringLiteral("Parola incorecta"), sys::MessageKind::Warning);
        // Retries are unlimited: nothing counts wrong attempts, the edit is just emptied for the
        // next one.
        MaskEdit1->clear();
        return;
    }
    sys::Windows().showModeless(selector_);
    // Hiding rather than closing keeps closeEvent, and so endLauncher_, from running while the
    // selector is open.
    hide();
}

void TfrmParola::BitBtn1Click()
{
    close();
}

// Closing the password window ends the launcher (hiding it after a right password does not).
void TfrmParola::closeEvent(QCloseEvent* event)
{
    // Always accepted, so every close ends the launcher once through the callback, if one was
    // given.
    event->accept();
    if (endLauncher_)
        endLauncher_();
}

} // namespace launcher
