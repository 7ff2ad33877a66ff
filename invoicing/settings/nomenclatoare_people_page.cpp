// Page "Operatori factura (angajati)": the operators (the current row is the operator
// of every document issued afterwards), the delegates and drivers, and the change of
// the current operator's password.
#include "invoicing/settings/nomenclatoare.h"

#include "invoicing/data/data_module.h"
#include "invoicing/settings/operator_password_change.h"
#include "platform/widgets/db_grid.h"
#include "platform/widgets/db_navigator.h"
#include "platform/widgets/edit_button.h"
#include "platform/widgets/guarded.h"
#include "platform/widgets/record_view_panel.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace invoicing {

using widgets::NavButton;

// Builds two equal-width columns (stretch 1 at both addLayout and addWidget): operators on the
// left, delegates and drivers on the right. In each column the navigator, grid and record panel
// share one data source, so a click on a grid row moves the record that the panel shows and the
// navigator acts on.
void TNomenclatoare::buildOperatorsPage(QWidget* page)
{
    auto* layout = new QHBoxLayout(page);

    // Operators.
    auto* operators = new QVBoxLayout;
    auto* note = new QLabel(
        QStringLiteral("Alegeti operatorul curent care va emite facturi  prin  simpla selectare a acestuia"), page);
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: #800000; font-weight: bold;"));
    operators->addWidget(note);
    // Besides the four standard buttons, this navigator carries two extra buttons: one previews
    // the envelope report (wwDBNavigator10ButtonClick) and one opens the envelope layout designer
    // (wwDBNavigator10Button1Click).
    wwDBNavigator10 = new widgets::DBNavigator(page);
    wwDBNavigator10->setObjectName(QStringLiteral("wwDBNavigator10"));
    wwDBNavigator10->setDataSource(source(dm_.Angajati));
    wwDBNavigator10->setButtons({NavButton::Insert, NavButton::Post, NavButton::Delete, NavButton::Cancel});
    wwDBNavigator10->setHint(NavButton::Delete, QStringLiteral("Sterge angajatul curent"));
    wwDBNavigator10->addButton(QStringLiteral("PrintListaAngajati"), QStringLiteral("Print lista angajati"), {},
                               [this] { wwDBNavigator10ButtonClick(); });
    wwDBNavigator10->addButton(QStringLiteral("DesignPlic"), QStringLiteral("Design plic"), {},
                               [this] { wwDBNavigator10Button1Click(); });
    operators->addWidget(wwDBNavigator10);
    // The column specs are the same three tab-separated entries used for the delegates grid below,
    // so a change to one list usually belongs in both.
    wwDBGrid8 = makeGrid(page, dm_.Angajati,
                         {QStringLiteral("Nume\t16\tNume"), QStringLiteral("Prenume\t16\tPrenume"),
                          QStringLiteral("Telefon\t12\tTelefon")});
    wwDBGrid8->setObjectName(QStringLiteral("wwDBGrid8"));
    // The grid is editable from the start, so names and phones can be typed straight into the
    // rows. The price-list grids are different: they wait for "Modifica in tabel".
    wwDBGrid8->setReadOnly(false);
    wwDBGrid8->setToolTip(QStringLiteral("Selectati printr-un simplu click operatorul curent."));
    // Stretch 2 here and 2 for the record panel split the column's spare height evenly between the
    // grid and the details.
    operators->addWidget(wwDBGrid8, 2);
    // The stored password is a hash: it is neither shown nor edited here.
    wwRecordViewPanel3 = new widgets::RecordViewPanel(page);
    wwRecordViewPanel3->setObjectName(QStringLiteral("wwRecordViewPanel3"));
    wwRecordViewPanel3->setDataSource(source(dm_.Angajati));
    // This is the same field list as the delegates panel, and it leaves out the password field.
    wwRecordViewPanel3->setFields({QStringLiteral("Adresa"), QStringLiteral("Email"), QStringLiteral("CNP"),
                                   QStringLiteral("SerieCI"), QStringLiteral("NrCI"), QStringLiteral("Sectia"),
                                   QStringLiteral("DataNasterii"), QStringLiteral("DataAngajarii")});
    operators->addWidget(wwRecordViewPanel3, 2);

    auto* passwordBox = new QGroupBox(QStringLiteral("Schimba parola angajatului curent"), page);
    auto* passwordRow = new QHBoxLayout(passwordBox);
    wwDBEdit7 = new QLineEdit(passwordBox);
    wwDBEdit7->setObjectName(QStringLiteral("wwDBEdit7"));
    widgets::ShowPasswordChar(wwDBEdit7, QLatin1Char('*')); // a plain password box would show dots
    // At most 64 characters reach ChangeOperatorPassword.
    wwDBEdit7->setMaxLength(64);
    wwDBEdit7->setToolTip(QStringLiteral("Scrieti parola noua si apasati Enter"));
    passwordRow->addWidget(wwDBEdit7);
    passwordRow->addWidget(new QLabel(QStringLiteral("(Enter)"), passwordBox));
    // Enter is the only trigger for the password change; the box has no button. The handler runs
    // inside widgets::RunGuarded.
    connect(wwDBEdit7, &QLineEdit::returnPressed, this, [this] { widgets::RunGuarded([&] { wwDBEdit7KeyPress(); }); });
    operators->addWidget(passwordBox);
    layout->addLayout(operators, 1);

    // Delegates and drivers.
    auto* delegates = new QGroupBox(QStringLiteral("Lista delegati/soferi"), page);
    auto* dl = new QVBoxLayout(delegates);
    // The delegates navigator has the same four buttons as the operators one, but no hints and no
    // extra buttons.
    wwDBNavigator16 = new widgets::DBNavigator(delegates);
    wwDBNavigator16->setObjectName(QStringLiteral("wwDBNavigator16"));
    wwDBNavigator16->setDataSource(source(dm_.Delegati));
    wwDBNavigator16->setButtons({NavButton::Insert, NavButton::Post, NavButton::Delete, NavButton::Cancel});
    dl->addWidget(wwDBNavigator16);
    wwDBGrid14 = makeGrid(delegates, dm_.Delegati,
                          {QStringLiteral("Nume\t16\tNume"), QStringLiteral("Prenume\t16\tPrenume"),
                           QStringLiteral("Telefon\t12\tTelefon")});
    wwDBGrid14->setObjectName(QStringLiteral("wwDBGrid14"));
    wwDBGrid14->setReadOnly(false);
    dl->addWidget(wwDBGrid14, 2);
    wwRecordViewPanel5 = new widgets::RecordViewPanel(delegates);
    wwRecordViewPanel5->setObjectName(QStringLiteral("wwRecordViewPanel5"));
    wwRecordViewPanel5->setDataSource(source(dm_.Delegati));
    wwRecordViewPanel5->setFields({QStringLiteral("Adresa"), QStringLiteral("Email"), QStringLiteral("CNP"),
                                   QStringLiteral("SerieCI"), QStringLiteral("NrCI"), QStringLiteral("Sectia"),
                                   QStringLiteral("DataNasterii"), QStringLiteral("DataAngajarii")});
    dl->addWidget(wwRecordViewPanel5, 2);
    layout->addWidget(delegates, 1);
}

// Runs on Enter in wwDBEdit7. The text is copied out first, then the box is cleared, and only then
// is the change requested. Because of that order, nothing typed stays visible even when
// ChangeOperatorPassword fails.
void TNomenclatoare::wwDBEdit7KeyPress()
{
    // The typed password leaves the box whatever the outcome.
    const QString typed = wwDBEdit7->text();
    wwDBEdit7->clear();
    // The dataset is passed, not a chosen employee, so the password changed is that of the
    // Angajati current row, i.e. the operator last selected in wwDBGrid8. The text is passed on
    // unchecked, even when it is empty.
    ChangeOperatorPassword(dm_.Angajati, typed);
}

} // namespace invoicing
