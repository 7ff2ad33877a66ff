#pragma once
// The access-code dialog `TfrmPswd`, asked before a few destructive or bulk actions.
// A caller shows it and goes on only when the code typed matches the access code kept
// in the settings (`Setari.CodAcces`); any other code ends the action without a word.
#include <QDialog>

class QPushButton;

namespace db {
class DataSet;
}
namespace widgets {
class TEditTyped;
}

namespace invoicing {

class TfrmPswd : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPswd(QWidget* parent = nullptr);

    widgets::TEditTyped* edParola = nullptr;
    QPushButton* BitBtn1 = nullptr; // OK
    QPushButton* BitBtn2 = nullptr; // close

private:
    void FormActivate();
};

// The program's dialog, created once at start.
extern TfrmPswd* frmPswd;

// Shows the dialog modally and, whichever button closed it, compares the code typed
// with the stored access code (`storedHash`, the setting's hash). A wrong code confirmed
// with OK (or Enter) shows WrongAccessCodeText.
bool AskAccessCode(TfrmPswd& dialog, const QString& storedHash);
inline const QString WrongAccessCodeText =
    QStringLiteral("Codul de acces nu este corect. Operatia nu a fost efectuata.");

// The access code's hash kept in the settings row `CodAcces` (empty when the row or
// the dataset is missing, which stands for the default code).
QString StoredAccessCode(const db::DataSet& adoSetari);

// What a protected action calls first: the program's dialog `frmPswd` against the
// settings of the data module `dm`. False: end the action without a message.
bool AccessCodeGranted();

} // namespace invoicing
