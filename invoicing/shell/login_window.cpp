/*
 * Login window: a read-only operator grid bound through its own data source, a masked password box
 * and a Confirma button. Enter in the grid, or any Enter that reaches the window, presses
 * Confirma. BitBtn1Click checks the typed text against the current row's Parola with
 * OperatorPasswordAccepted. On a match it shows the window that mainWindow_ returns, modeless, and
 * hides itself. Until setOperators has been given an open, non-empty dataset, the check gets no
 * stored password.
 */
#include "invoicing/shell/login_window.h"

#include "platform/widgets/edit_button.h"
#include "invoicing/shell/operator_passwords.h"
#include "platform/db/dataset.h"
#include "platform/system/dialogs.h"
#include "platform/system/window_runner.h"
#include "platform/widgets/data_source.h"
#include "platform/widgets/db_grid.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace invoicing {

TForm8::TForm8(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Fereastra de securitate"));
    resize(420, 320);

    auto* intro = new QLabel(QStringLiteral("Selectati  operatorul si parola de acces"), this);

    dsAngajati_ = new widgets::DataSource(this);
    wwDBGrid1 = new widgets::DBGrid(this);
    wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
    wwDBGrid1->addColumn(QStringLiteral("Nume"), QStringLiteral("Nume"), 24);
    wwDBGrid1->addColumn(QStringLiteral("Prenume"), QStringLiteral("Prenume"), 24);
    wwDBGrid1->setReadOnly(true);
    wwDBGrid1->setRowSelect(true);
    wwDBGrid1->setDataSource(dsAngajati_);
    // Enter in the grid goes to the default button, as in the rest of the window.
    wwDBGrid1->onKeyPress = [this](QChar& key) {
        if (key == QLatin1Char('\r')) {
            key = QChar();
            BitBtn1->click();
        }
    };

    auto* parolaLabel = new QLabel(QStringLiteral("Parola"), this);
    MaskEdit1 = new QLineEdit(this);
    widgets::ShowPasswordChar(MaskEdit1, QLatin1Char('*'));
    MaskEdit1->setToolTip(QStringLiteral("Parola operatorilor se poate schimba din Nomenclatoare-->. Angajati"));
    parolaLabel->setBuddy(MaskEdit1);
    BitBtn1 = new QPushButton(QStringLiteral("Confirma"), this);
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm8::BitBtn1Click);

    auto* row = new QHBoxLayout;
    row->addWidget(parolaLabel);
    row->addWidget(MaskEdit1, 1);
    row->addWidget(BitBtn1);
    auto* column = new QVBoxLayout(this);
    column->addWidget(intro);
    column->addWidget(wwDBGrid1, 1);
    column->addLayout(row);
}

void TForm8::setOperators(db::DataSet* angajati)
{
    angajati_ = angajati;
    // The grid follows this dataset's current row, and that row is the one BitBtn1Click reads
    // Parola from.
    dsAngajati_->setDataSet(angajati);
}

void TForm8::FormShow()
{
    MaskEdit1->setFocus(Qt::OtherFocusReason);
}

void TForm8::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Every show puts the focus back in the password box.
    FormShow();
}

void TForm8::keyPressEvent(QKeyEvent* e)
{
    // "Confirma" is the window's default button: Enter anywhere in the window presses it.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        BitBtn1->click();
        return;
    }
    QWidget::keyPressEvent(e);
}

void TForm8::BitBtn1Click()
{
    // The current operator's stored password; none when the table is empty or closed.
    std::optional<QString> stored;
    if (angajati_ && angajati_->active() && !angajati_->isEmpty())
        stored = angajati_->fieldByName(QStringLiteral("Parola")).asString();
    if (!OperatorPasswordAccepted(stored, MaskEdit1->text())) {
        sys::Dialogs().message(QStringLiteral("Parola gresita. Nu sunteti autorizat sa lucrati in program"));
        // The box is emptied for another try, and the window stays open.
        MaskEdit1->clear();
        return;
    }
    // mainWindow_ may be unset or may return null. In that case nothing new is shown, but the
    // login window still hides.
    if (QWidget* main = mainWindow_ ? mainWindow_() : nullptr)
        sys::Windows().showModeless(*main);
    hide();
}

} // namespace invoicing
