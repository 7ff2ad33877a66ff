// The main window's tool buttons, main menu and the popup menus of the suppliers and
// invoices grids. Entries that open the supplier, invoice and report windows run plugged
// actions by their handler names.
#include "incoming/shell/main_window.h"

#include "incoming/data/data_module.h"
#include "platform/widgets/db_grid.h"
#include "platform/widgets/guarded.h"
#include "platform/widgets/guarded_controls.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

namespace incoming {

// Builds a guarded tool button and records it in toolButtons_ under `name`, which is the key
// toolbarButton() looks it up by; QMap::insert replaces an earlier entry, so a name used twice
// would leave only the later button reachable.
QToolButton* TfrmMain::addToolButton(const QString& name, const QString& caption, const QString& hint,
                                     std::function<void()> onClick)
{
    auto* b = widgets::GuardedToolButton(this, name, caption, hint, std::move(onClick));
    toolButtons_.insert(name, b);
    return b;
}

void TfrmMain::buildToolbar()
{
    // The toolbar carries the designer name "AdvToolPanel1"; buttons and the reading-mode box are
    // added left to right in the order below, with separators splitting them into groups.
    QToolBar* bar = widgets::MainToolBar(this, QStringLiteral("AdvToolPanel1"));

    // This button and the suppliers popup's "Adauga client nou" entry plug the same handler name
    // "Adaugaclient1Click", so one plugged action serves both.
    bar->addWidget(addToolButton(QStringLiteral("AdvToolButton1"), QStringLiteral("Furnizor nou"),
                                 QStringLiteral("Adauga furnizor"), plug("Adaugaclient1Click")));
    bar->addWidget(addToolButton(QStringLiteral("AdvToolButton2"), QStringLiteral("Factura noua"),
                                 QStringLiteral("Adauga factura"), plug("AdvToolButton2Click")));
    bar->addSeparator();
    // This button and the next share the hint "Scadenta" but run different handlers
    // ("AdvToolButton4Click" and "AdvToolButton3Click").
    bar->addWidget(addToolButton(QStringLiteral("AdvToolButton4"), QStringLiteral("Raportare"),
                                 QStringLiteral("Scadenta"), plug("AdvToolButton4Click")));
    bar->addWidget(addToolButton(QStringLiteral("AdvToolButton3"), QStringLiteral("Scadente"),
                                 QStringLiteral("Scadenta"), plug("AdvToolButton3Click")));
    bar->addWidget(addToolButton(QStringLiteral("AdvToolButton5"), QStringLiteral("Reg de Banca"),
                                 QStringLiteral("Reg de Banca"), plug("AdvToolButton5Click")));
    bar->addSeparator();

    // The reading-mode box lives on the toolbar; QCheckBox::clicked fires on a user click or
    // click(), not on setChecked(), so code that sets the mode directly does not run
    // CheckBox1Click.
    CheckBox1 = new QCheckBox(QStringLiteral("Citire"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setToolTip(QStringLiteral("Bifat: listele se pot doar citi; debifat: se pot modifica"));
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { widgets::RunGuarded([this] { CheckBox1Click(); }); });
    bar->addWidget(CheckBox1);

    // The balance button exists without being shown; code clicks it.
    btSold = new QPushButton(QStringLiteral("Sold"), this);
    btSold->setObjectName(QStringLiteral("btSold"));
    btSold->hide();
    // The hidden button forwards to the data module only once setDataModule has linked one; before
    // that, a click does nothing.
    connect(btSold, &QPushButton::clicked, this, [this] {
        widgets::RunGuarded([this] {
            if (dataModule())
                dataModule()->btSoldClick();
        });
    });
    addToolBar(bar);
}

// Menu entries are keyed by their full path ("Utile > Raportare"), not by caption, so menuAction()
// tells apart entries with the same caption in different menus; a repeated path replaces the
// earlier entry in menuEntries_.
QAction* TfrmMain::addEntry(QMenu* menu, const QString& path, const QString& caption, std::function<void()> onClick)
{
    QAction* a = widgets::GuardedMenuEntry(menu, path, caption, std::move(onClick));
    menuEntries_.insert(path, a);
    return a;
}

void TfrmMain::buildMainMenu()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));

    QMenu* program = bar->addMenu(QStringLiteral("Program"));
    addEntry(program, QStringLiteral("Program > Iesire"), QStringLiteral("Iesire"), [this] { Iesire1Click(); });
    program->addSeparator();
    QMenu* templates = program->addMenu(QStringLiteral("Editare rapoarte"));
    // Each template pairs its menu caption with its path below the program folder; EditTemplate
    // gets the relative path, e.g. "Rapoarte\\Reg_Banca\\regbanca.fr3".
    const struct {
        const char* caption;
        const char* path;
    } designs[] = {
        {"FURNIZORI", "Rapoarte\\FURNIZORI\\furnizori.prt"},
        {"Raport facturi per FURNIZOR", "Rapoarte\\facturi_pe_FURN\\factFURN.prt"},
        {"Registru de banca", "Rapoarte\\Reg_Banca\\regbanca.fr3"},
        {"Situatie furnizor", "Rapoarte\\Furnizori\\istoric.fr3"},
    };
    // Each entry's key is the submenu path plus its caption, e.g. "Program > Editare rapoarte >
    // FURNIZORI"; the lambda captures the path as its own QString.
    for (const auto& d : designs) {
        const QString caption = QString::fromUtf8(d.caption);
        addEntry(templates, QStringLiteral("Program > Editare rapoarte > ") + caption, caption,
                 [this, path = QString::fromUtf8(d.path)] { EditTemplate(path); });
    }

    QMenu* tools = bar->addMenu(QStringLiteral("Utile"));
    addEntry(tools, QStringLiteral("Utile > Lista furnizori"), QStringLiteral("Lista furnizori"),
             plug("Listaservicii1Click"));
    addEntry(tools, QStringLiteral("Utile > Raportare"), QStringLiteral("Raportare"), plug("Datori1Click"));

    // "Despre" is an action on the menu bar itself rather than in a menu, so addEntry (which needs
    // a QMenu) is bypassed: the handler is wrapped in RunGuarded by hand and the key is the bare
    // "Despre" with no " > ".
    QAction* about = bar->addAction(QStringLiteral("Despre"));
    about->setObjectName(QStringLiteral("Despre"));
    connect(about, &QAction::triggered, this, [this] { widgets::RunGuarded([this] { Despre1Click(); }); });
    menuEntries_.insert(QStringLiteral("Despre"), about);
}

// The suppliers, invoices and payments grids must already exist, since each popup is attached to
// its grid at the end of its block.
void TfrmMain::buildPopupMenus()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // The "Furnizori > ", "Facturi > " and "Plati > " prefixes exist only in the menuEntries_
    // keys; the popup shows just the caption.
    addEntry(PopupMenu1, QStringLiteral("Furnizori > Adauga client nou"), QStringLiteral("Adauga client nou"),
             plug("Adaugaclient1Click"));
    addEntry(PopupMenu1, QStringLiteral("Furnizori > Sterge clientul selectat"),
             QStringLiteral("Sterge clientul selectat"), [this] { Stergeclient1Click(); });
    addEntry(PopupMenu1, QStringLiteral("Furnizori > Listare istoric"), QStringLiteral("Listare istoric"),
             plug("Listareistoric1Click"));
    wwDBGrid3->setPopupMenu(PopupMenu1);

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    addEntry(PopupMenu2, QStringLiteral("Facturi > Bifeaza aceasta factura ca achitata"),
             QStringLiteral("Bifeaza aceasta factura ca achitata"), [this] { Bifeazaaceastafacturacaachitata1Click(); });
    addEntry(PopupMenu2, QStringLiteral("Facturi > Modifica in tabel"), QStringLiteral("Modifica in tabel"), [] {});
    wwDBGrid15->setPopupMenu(PopupMenu2);

    // Cash payments whose booking in the cash book was left half done are finished from here.
    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    // Does nothing when no data module is linked yet.
    addEntry(PopupMenu3, QStringLiteral("Plati > Finalizeaza Registrul de casa"),
             QStringLiteral("Finalizeaza Registrul de casa"), [this] {
                 if (dm_)
                     dm_->FinishCashBook();
             });
    wwDBGrid16->setPopupMenu(PopupMenu3);
}

} // namespace incoming
