/*
 * Writes a new password for the current row of an operator dataset. It refuses when that dataset
 * is closed or empty, or when the trimmed text is longer than MaxOperatorPasswordLength. Otherwise
 * it stores OperatorPasswordHash of the trimmed text in Parola inside an edit and post. Parola is
 * unlocked only around this write and is locked again whether the post succeeds or throws. A
 * thrown post cancels any open edit and returns Failed without a message.
 */
#include "invoicing/settings/operator_password_change.h"

#include "invoicing/shell/operator_passwords.h"
#include "platform/db/dataset.h"
#include "platform/system/dialogs.h"

namespace invoicing {

PasswordChange ChangeOperatorPassword(db::DataSet& angajati, const QString& typed)
{
    if (!angajati.active() || angajati.isEmpty())
        return PasswordChange::NoOperator;
    const QString password = typed.trimmed();
    if (password.size() > MaxOperatorPasswordLength) {
        sys::Dialogs().message(
            QStringLiteral("Parola este prea lunga: cel mult %1 caractere.").arg(MaxOperatorPasswordLength),
            sys::MessageKind::Warning);
        return PasswordChange::TooLong;
    }

    db::Field& parola = angajati.fieldByName(QStringLiteral("Parola"));
    try {
        if (angajati.state() == db::DataSetState::Browse)
            angajati.edit();
        parola.readOnly = false;
        parola.setValue(OperatorPasswordHash(password));
        angajati.post();
    } catch (...) {
        // A refused save is silent: the operator stays as it was and the box is empty
        // again for another try.
        if (angajati.state() != db::DataSetState::Browse)
            angajati.cancel();
        parola.readOnly = true;
        return PasswordChange::Failed;
    }
    parola.readOnly = true;
    sys::Dialogs().message(QStringLiteral("parola schimbata"));
    return PasswordChange::Changed;
}

} // namespace invoicing
