#include "invoicing/shell/access_code_dialog.h"

#include "invoicing/data/data_module.h"
#include "invoicing/shell/operator_passwords.h"
#include "platform/system/dialogs.h"
#include "platform/system/window_runner.h"
#include "platform/widgets/typed_edit.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace invoicing {

TfrmPswd* frmPswd = nullptr;

namespace {

// The code box is the dialog's only box: Enter there presses OK (the typed edit would only
// move the focus on, to OK itself, and the user would have to press Enter twice).
class EnterPressesOk : public QObject {
public:
    EnterPressesOk(QObject* parent, QPushButton* ok) : QObject(parent), ok_(ok) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
                ok_->click();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPushButton* ok_;
};

} // namespace

TfrmPswd::TfrmPswd(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Parola"));
    auto* prompt = new QLabel(QStringLiteral("Introduceti parola"), this);
    edParola = new widgets::TEditTyped(this);
    edParola->SetTypeValue(widgets::TTypeForEdit::teString);
    edParola->SetPasswordChar(QLatin1Char('*'));
    edParola->SetEnabledTypedLimit(true);
    edParola->SetEnabledLimit(false);
    prompt->setBuddy(edParola);

    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Inchide"), this);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    edParola->installEventFilter(new EnterPressesOk(edParola, BitBtn1));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* column = new QVBoxLayout(this);
    column->addWidget(prompt);
    column->addWidget(edParola);
    column->addLayout(buttons);
    resize(260, 120);

    sys::OnActivate(this, [this] { FormActivate(); });
}

void TfrmPswd::FormActivate()
{
    edParola->clear();
    edParola->setFocus(Qt::OtherFocusReason);
}

bool AskAccessCode(TfrmPswd& dialog, const QString& storedHash)
{
    // Which button closed the dialog does not matter: only the code typed does. A wrong
    // code confirmed with OK is told; a dialog closed is the user giving up.
    const int result = sys::Windows().showModal(dialog);
    const bool granted = AccessCodeAccepted(storedHash, dialog.edParola->text());
    if (!granted && result == QDialog::Accepted)
        sys::Dialogs().message(WrongAccessCodeText, sys::MessageKind::Warning);
    return granted;
}

QString StoredAccessCode(const db::DataSet& adoSetari)
{
    if (!adoSetari.active() || adoSetari.isEmpty())
        return {};
    const db::Field* code = adoSetari.findField(QStringLiteral("CodAcces"));
    return code ? code->asString() : QString();
}

bool AccessCodeGranted()
{
    if (!frmPswd || !dm)
        return false;
    return AskAccessCode(*frmPswd, StoredAccessCode(dm->adoSetari));
}

} // namespace invoicing
