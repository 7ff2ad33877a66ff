// The main window's toolbar, main menu and stock card popup menu. Entries that open the
// windows of the receipts, goods out, reports and nomenclatures run plugged actions by
// their handler names.
#include "stock/shell/main_window.h"

#include "platform/widgets/date_time_picker.h"
#include "platform/widgets/db_grid.h"
#include "platform/widgets/guarded.h"
#include "platform/widgets/guarded_controls.h"

#include <QAction>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

namespace stock {

QToolButton* TfrmStocuri::addToolButton(const QString& name, const QString& caption, const QString& hint,
                                        std::function<void()> onClick)
{
    auto* b = widgets::GuardedToolButton(this, name, caption, hint, std::move(onClick));
    toolButtons_.insert(name, b);
    return b;
}

void TfrmStocuri::buildToolbar()
{
    // The toolbar is created under the designer name ToolBar1 and only added to the window at the
    // end of this method, after the date picker, the totals label and the hidden wipe button
    // exist.
    QToolBar* bar = widgets::MainToolBar(this, QStringLiteral("ToolBar1"));

    // plug() ties the button to a handler name, not to a function. Handler names are shared with
    // the main menu: BitBtn3Click is both the "Fisa" button and "Listare > Fisa magazie". So one
    // setAction() call serves both entries.
    bar->addWidget(addToolButton(QStringLiteral("ToolButton1"), QStringLiteral("Produs nou"),
                                 QStringLiteral("Introduce produs nou"), plug("Produsnou1Click")));
    bar->addSeparator();
    bar->addWidget(addToolButton(QStringLiteral("BitBtn3"), QStringLiteral("Fisa"),
                                 QStringLiteral("Imprima fisa produsului curent"), plug("BitBtn3Click")));
    bar->addWidget(addToolButton(QStringLiteral("BitBtn6"), QStringLiteral("Stoc"),
                                 QStringLiteral("Imprima stocurile actuale"), plug("BitBtn6Click")));
    bar->addWidget(addToolButton(QStringLiteral("BitBtn5"), QStringLiteral("NIR"), QStringLiteral("Imprima NIR-uri"),
                                 plug("BitBtn5Click")));
    bar->addWidget(addToolButton(QStringLiteral("BitBtn4"), QStringLiteral("BC"), QStringLiteral("Imprima BC-uri"),
                                 plug("BitBtn4Click")));
    bar->addSeparator();
    bar->addWidget(addToolButton(QStringLiteral("ToolButton6"), QStringLiteral("Intrare marfa"),
                                 QStringLiteral("Intrare marfa.NIR nou"), plug("ToolButton6Click")));
    bar->addWidget(addToolButton(QStringLiteral("BitBtn1"), QStringLiteral("Iesire marfa"),
                                 QStringLiteral("Iesire de marfa BC"), plug("BitBtn1Click")));
    bar->addSeparator();

    // The working date starts at the date of now() when the toolbar is built and can never be
    // empty. A clock replaced later does not move it.
    datacal = new widgets::DateTimePicker(this);
    datacal->setObjectName(QStringLiteral("datacal"));
    datacal->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    datacal->setAllowNull(false);
    datacal->setLocale(QLocale(QLocale::Romanian, QLocale::Romania));
    QFont bold = datacal->font();
    bold.setBold(true);
    datacal->setFont(bold);
    datacal->setToolTip(QStringLiteral("Data de lucru a rapoartelor"));
    datacal->setDate(now().date());
    // The connection is made after setDate(). The first date set above therefore does not run
    // datacalChange(); the month totals come from setDataModule() instead.
    connect(datacal, &widgets::DateTimePicker::dateChanged, this, [this] { widgets::RunGuarded([this] { datacalChange(); }); });
    bar->addWidget(datacal);
    // Label2 stays empty until the month totals are written into it.
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    bar->addWidget(Label2);

    // The wipe's button exists without being shown; the menu reaches it.
    Button2 = new QPushButton(QStringLiteral("X"), this);
    // The hidden button is still a child of the window with a designer name, so it can be found
    // and clicked. "Operatii > Sterge baza!" clicks it, so the wipe always runs through
    // Button2Click().
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->hide();
    connect(Button2, &QPushButton::clicked, this, [this] { widgets::RunGuarded([this] { Button2Click(); }); });
    addToolBar(bar);
}

// The entry is stored under its full path, the key menuAction() looks up. A second entry with the
// same path replaces the first in the map.
QAction* TfrmStocuri::addEntry(QMenu* menu, const QString& path, const QString& caption, std::function<void()> onClick)
{
    QAction* a = widgets::GuardedMenuEntry(menu, path, caption, std::move(onClick));
    menuEntries_.insert(path, a);
    return a;
}

void TfrmStocuri::buildMainMenu()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    // Each entry's key is the prefix plus the trimmed caption, while the menu shows the caption as
    // given. For example, " NIR-uri si BC-uri emise" is shown with its leading space but stored as
    // "Operatii > NIR-uri si BC-uri emise".
    const auto entries = [this](QMenu* menu, const QString& prefix,
                                std::initializer_list<std::pair<const char*, const char*>> list) {
        for (const auto& [caption, handler] : list) {
            const QString name = QString::fromUtf8(caption);
            addEntry(menu, prefix + name.trimmed(), name, plug(handler));
        }
    };

    QMenu* program = bar->addMenu(QStringLiteral("Program"));
    QMenu* templates = program->addMenu(QStringLiteral("Editare"));
    entries(templates, QStringLiteral("Program > Editare > "),
            {{"Raport Stocuri", "RaportStocuri1Click"},
             {"Raport Fisa Magazie", "RaportFisaMagazie1Click"},
             {"Raport NIR", "RaportNIR1Click"},
             {"Raport BC", "RaportBC1Click"},
             {"Raport Facturi", "RaportFacturi1Click"}});
    program->addSeparator();
    // Iesire runs its own handler directly instead of a plugged one, so setAction() cannot replace
    // it. The same holds for the wipe, Despre and the popup entries.
    addEntry(program, QStringLiteral("Program > Iesire"), QStringLiteral("Iesire"), [this] { Iesire1Click(); });

    QMenu* operations = bar->addMenu(QStringLiteral("Operatii"));
    entries(operations, QStringLiteral("Operatii > "),
            {{"Adauga NIR", "AdaugaNIR1Click"},
             {"Adauga BC", "BitBtn1Click"},
             {"Produs nou", "Produsnou1Click"},
             {"Nomenclatoare", "Nomenclatoare1Click"},
             {" NIR-uri si BC-uri emise", "NIRurisiBCuriemise1Click"}});
    operations->addSeparator();
    addEntry(operations, QStringLiteral("Operatii > Sterge baza!"), QStringLiteral("Sterge baza!"),
             [this] { Button2->click(); });

    QMenu* listing = bar->addMenu(QStringLiteral("Listare"));
    entries(listing, QStringLiteral("Listare > "),
            {{"Fisa magazie", "BitBtn3Click"},
             {"Inventar stocuri", "BitBtn6Click"},
             {"NIR-uri", "BitBtn5Click"},
             {"BC-uri", "BitBtn4Click"},
             {"Inventar stocuri cu data expirarii", "Inventarstocuricudataexpirarii1Click"},
             {"Facturi", "Facturi1Click"}});

    QMenu* settings = bar->addMenu(QStringLiteral("Setari"));
    entries(settings, QStringLiteral("Setari > "), {{"Stoc actual", "Aratastocactual1Click"}});

    // Despre is an action directly on the menu bar, not a submenu. Its key has no " > " path, and
    // it is wired here with RunGuarded rather than through addEntry().
    QAction* about = bar->addAction(QStringLiteral("Despre"));
    about->setObjectName(QStringLiteral("Despre"));
    connect(about, &QAction::triggered, this, [this] { widgets::RunGuarded([this] { Despre1Click(); }); });
    menuEntries_.insert(QStringLiteral("Despre"), about);
}

void TfrmStocuri::buildPopupMenu()
{
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    // The popup's keys start with "Fisa > ", which no main menu uses, so they cannot collide with
    // main menu paths.
    addEntry(PopupMenu2, QStringLiteral("Fisa > Modifica"), QStringLiteral("Modifica"), [this] { Modifica1Click(); });
    addEntry(PopupMenu2, QStringLiteral("Fisa > Arata stoc actual"), QStringLiteral("Arata stoc actual"),
             [this] { Aratastocactual1Click(); });
    // wwDBGrid3 must already exist when this runs, since it is dereferenced to attach the popup.
    wwDBGrid3->setPopupMenu(PopupMenu2);
}

} // namespace stock
