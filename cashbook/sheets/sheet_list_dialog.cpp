/*
 * Builds the modeless "Nomenclator Fise" window: a grid of seven sheet columns and a navigator
 * that deletes, edits, posts, cancels, refreshes and filters sheet rows. Both are bound to one
 * data source over the data module's Fise dataset. The dialog is made once and shown again on each
 * open. Closing it with Inchide refreshes the sheet count before hiding, so deletions made here
 * show in the count.
 */
#include "cashbook/sheets/sheet_list_dialog.h"

#include "cashbook/data/data_module.h"
#include "platform/system/window_runner.h"
#include "platform/widgets/data_source.h"
#include "platform/widgets/db_grid.h"
#include "platform/widgets/db_navigator.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace cashbook {

TfrmTabFise::TfrmTabFise(Tdm& dm, QWidget* parent) : QDialog(parent), dm_(dm)
{
    setObjectName(QStringLiteral("frmTabFise"));
    setWindowTitle(QStringLiteral("Nomenclator Fise"));
    dsFise_ = new widgets::DataSource(&dm.Fise, this);
    auto* layout = new QVBoxLayout(this);

    wwDBGrid1 = new widgets::DBGrid(this);
    wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
    // Pressing Enter posts the row being edited, so a change is not left pending when the user
    // moves on.
    wwDBGrid1->postOnEnter = true;
    // Builds one grid column from its field name, title and width.
    auto column = [](const char* field, const char* title, int width) {
        widgets::GridColumn c;
        c.fieldName = QString::fromUtf8(field);
        c.title = QString::fromUtf8(title);
        c.width = width;
        return c;
    };
    wwDBGrid1->setColumns({column("Data", "Data", 12), column("nrpoz", "Nr poz", 7),
                           column("Incasari", "Incasari", 14), column("PLati", "Plati", 14),
                           column("Total", "Total", 14), column("Sold", "Sold", 14),
                           column("idFisa", "id Fisa", 7)});
    wwDBGrid1->setDataSource(dsFise_);
    layout->addWidget(wwDBGrid1, 1);

    auto* row = new QHBoxLayout;
    wwDBNavigator1 = new widgets::DBNavigator(this);
    wwDBNavigator1->setObjectName(QStringLiteral("wwDBNavigator1"));
    using widgets::NavButton;
    // This navigator has no insert or moving buttons, so rows are not added here, and the grid is
    // used to move between sheets.
    wwDBNavigator1->setButtons({NavButton::Delete, NavButton::Edit, NavButton::Post, NavButton::Cancel,
                                NavButton::Refresh, NavButton::FilterDialog});
    wwDBNavigator1->setHint(NavButton::Delete, QStringLiteral("Sterge fisa curenta"));
    wwDBNavigator1->setHint(NavButton::Edit, QStringLiteral("Modifica in fisa curenta"));
    wwDBNavigator1->setHint(NavButton::Post, QStringLiteral("Confirma modificarile facute"));
    wwDBNavigator1->setHint(NavButton::Cancel, QStringLiteral("Anuleaza inregistrarile facute"));
    wwDBNavigator1->setHint(NavButton::FilterDialog, QStringLiteral("Filtreaza fisele"));
    wwDBNavigator1->setDataSource(dsFise_);
    row->addWidget(wwDBNavigator1);
    row->addStretch(1);
    Button1 = new QPushButton(QStringLiteral("Inchide"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    row->addWidget(Button1);
    layout->addLayout(row);

    connect(Button1, &QPushButton::clicked, this, [this] {
        // Only the Inchide button runs this; closing the window another way hides it without
        // refreshing the count.
        dm_.ShowSheetCount();
        hide();
    });
    resize(860, 420); // every column without scrolling
}

void TfrmTabFise::openDialog()
{
    sys::Windows().showModeless(*this);
}

} // namespace cashbook
