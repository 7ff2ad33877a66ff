/*
 * Builds and runs the login window: a read-only table of operator names, a masked password field
 * and the Confirma button. The table mirrors the OperatorList passed to setOperators. Picking a
 * row moves that list's current operator, so the password checked is the one of the highlighted
 * person. Confirma passes the stored and typed passwords to OperatorPasswordAccepted. If they
 * match, it shows the main window, when one is set, and hides itself. If not, it clears the field
 * for another try.
 */
#include "invoicing/login_window.h"

#include "invoicing/edit_button.h"
#include "invoicing/operator_list.h"
#include "invoicing/operator_passwords.h"
#include "platform/system/dialogs.h"
#include "platform/system/window_runner.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace invoicing {

TForm8::TForm8(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Fereastra de securitate"));
    resize(420, 320);

    auto* intro = new QLabel(QStringLiteral("Selectati  operatorul si parola de acces"), this);

    model_ = new QStandardItemModel(0, 2, this);
    model_->setHorizontalHeaderLabels({QStringLiteral("Nume"), QStringLiteral("Prenume")});
    wwDBGrid1 = new QTableView(this);
    wwDBGrid1->setModel(model_);
    wwDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    wwDBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    wwDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    wwDBGrid1->verticalHeader()->hide();
    wwDBGrid1->verticalHeader()->setDefaultSectionSize(wwDBGrid1->fontMetrics().height() + 6);
    wwDBGrid1->horizontalHeader()->setStretchLastSection(true);
    wwDBGrid1->setColumnWidth(0, 180);
    // Keeps the list's current operator in step with the grid; before setOperators is called there
    // is no list and the change is ignored.
    connect(wwDBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (operators_ && current.isValid())
                    operators_->setCurrentRow(current.row());
            });

    auto* parolaLabel = new QLabel(QStringLiteral("Parola"), this);
    MaskEdit1 = new QLineEdit(this);
    ShowPasswordChar(MaskEdit1, QLatin1Char('*'));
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

void TForm8::setOperators(OperatorList* operators)
{
    operators_ = operators;
    fillGrid();
}

void TForm8::fillGrid()
{
    // Empties the model first so repeated calls don't stack rows; with no list the grid stays
    // empty.
    model_->removeRows(0, model_->rowCount());
    if (!operators_)
        return;
    for (const OperatorName& op : operators_->names())
        model_->appendRow({new QStandardItem(op.nume), new QStandardItem(op.prenume)});
    // Highlights the list's current operator when it fits the grid; -1 leaves nothing selected.
    // Setting the index fires the row-change handler above, which writes back the same row.
    const int current = operators_->currentRow();
    if (current >= 0 && current < model_->rowCount())
        wwDBGrid1->setCurrentIndex(model_->index(current, 0));
}

void TForm8::FormShow()
{
    MaskEdit1->setFocus(Qt::OtherFocusReason);
}

void TForm8::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Every time the window appears, the cursor goes to the password field.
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
    // With no list, or no current operator, stored is nullopt and OperatorPasswordAccepted alone
    // decides.
    const std::optional<QString> stored = operators_ ? operators_->currentParola() : std::nullopt;
    if (!OperatorPasswordAccepted(stored, MaskEdit1->text())) {
        sys::Dialogs().message(QStringLiteral("Parola gresita. Nu sunteti autorizat sa lucrati in program"));
        MaskEdit1->clear();
        return;
    }
    // If no main window was set, a correct password only hides this window.
    if (mainWindow_)
        sys::Windows().showModeless(*mainWindow_);
    hide();
}

} // namespace invoicing
