/*
 * Builds the modeless "Footer Fisa" dialog, whose one edit is bound to the footer field of the
 * data module's settings dataset. The user types the sheet code there, and "Salveaza" posts the
 * pending edit and hides the window. The dialog is created once and then only shown and hidden, so
 * its data source and edit live as long as it does.
 */
#include "cashbook/sheets/sheet_code_dialog.h"

#include "cashbook/data/data_module.h"
#include "platform/system/window_runner.h"
#include "platform/widgets/data_source.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/guarded.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace cashbook {

namespace {
constexpr int CodeLength = 10; // FooterRC.footer
}

TfrmFooter::TfrmFooter(Tdm& dm, QWidget* parent) : QDialog(parent), dm_(dm)
{
    setObjectName(QStringLiteral("frmFooter"));
    setWindowTitle(QStringLiteral("Footer Fisa"));
    dsSetari_ = new widgets::DataSource(&dm.setari, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Editarea codului de fisa. Apare pe fisa jos in dreapta"), this));
    layout->addWidget(new QLabel(QStringLiteral("Setari footer"), this));
    wwDBEdit1 = new widgets::DBEdit(this);
    wwDBEdit1->setObjectName(QStringLiteral("wwDBEdit1"));
    wwDBEdit1->setDataSource(dsSetari_);
    wwDBEdit1->setDataField(QStringLiteral("footer"));
    wwDBEdit1->setMaxLength(CodeLength);
    layout->addWidget(wwDBEdit1);
    Button1 = new QPushButton(QStringLiteral("Salveaza"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    layout->addWidget(Button1, 0, Qt::AlignRight);
    // The save runs inside RunGuarded, so an error raised while posting is handled there and does
    // not leave the slot.
    connect(Button1, &QPushButton::clicked, this, [this] { widgets::RunGuarded([this] { save(); }); });
    setMinimumWidth(360);
}

void TfrmFooter::openDialog()
{
    sys::Windows().showModeless(*this);
    // Focus is set after the window is shown, so typing goes straight into the code.
    wwDBEdit1->setFocus();
}

void TfrmFooter::save()
{
    // It posts only when the settings dataset is open and in edit state; otherwise there is
    // nothing pending, and hiding alone closes the window. If post() raises, hide() is not reached
    // and the dialog stays open.
    if (dm_.setari.active() && dm_.setari.state() == db::DataSetState::Edit)
        dm_.setari.post();
    hide();
}

} // namespace cashbook
