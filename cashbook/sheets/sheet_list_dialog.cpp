#include "cashbook/sheets/sheet_list_dialog.h"

#include "cashbook/data/data_module.h"
#include "platform/system/window_runner.h"
#include "platform/widgets/data_source.h"
#include "platform/widgets/db_grid.h"
#include "platform/widgets/db_navigator.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <tuple>

namespace cashbook {

TfrmTabFise::TfrmTabFise(Tdm& dm, QWidget* parent) : QDialog(parent), dm_(dm)
{
    setObjectName(QStringLiteral("frmTabFise"));
    setWindowTitle(QStringLiteral("Nomenclator Fise"));
    dsFise_ = new widgets::DataSource(&dm.Fise, this);
    auto* layout = new QVBoxLayout(this);

    wwDBGrid1 = new widgets::DBGrid(this);
    wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
    wwDBGrid1->postOnEnter = true;
    QList<widgets::GridColumn> columns;
    const std::tuple<const char*, const char*, int> layoutOf[] = {
        {"Data", "Data", 12},   {"nrpoz", "Nr poz", 7}, {"Incasari", "Incasari", 14}, {"PLati", "Plati", 14},
        {"Total", "Total", 14}, {"Sold", "Sold", 14},   {"idFisa", "id Fisa", 7},
    };
    for (const auto& [field, title, width] : layoutOf) {
        widgets::GridColumn c;
        c.fieldName = QString::fromUtf8(field);
        c.title = QString::fromUtf8(title);
        c.width = width;
        columns << c;
    }
    wwDBGrid1->setColumns(columns);
    wwDBGrid1->setDataSource(dsFise_);
    layout->addWidget(wwDBGrid1, 1);

    auto* row = new QHBoxLayout;
    wwDBNavigator1 = new widgets::DBNavigator(this);
    wwDBNavigator1->setObjectName(QStringLiteral("wwDBNavigator1"));
    using widgets::NavButton;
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
        dm_.ShowSheetCount();
        hide();
    });
    resize(720, 420);
}

void TfrmTabFise::openDialog()
{
    sys::Windows().showModeless(*this);
}

} // namespace cashbook
