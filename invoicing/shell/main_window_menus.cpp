// The main window's toolbar, main menu and context menus.
#include "invoicing/shell/main_window.h"

#include "invoicing/data/data_module.h"
#include "invoicing/data/windows_port.h"
#include "platform/widgets/access_keys.h"
#include "platform/widgets/date_time_picker.h"
#include "platform/widgets/db_grid.h"
#include "platform/widgets/page_control.h"
#include "platform/widgets/guarded.h"
#include "platform/widgets/guarded_controls.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>

namespace invoicing {

namespace {

// Enter in the search edit runs the search (the edit swallows nothing else).
class SearchKeys : public QObject {
public:
    // Parented to the watched edit, so the filter is deleted together with it. onKey_ receives the
    // key as a character.
    SearchKeys(QObject* parent, std::function<void(QChar)> onKey) : QObject(parent), onKey_(std::move(onKey)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only key presses are inspected. Every other event type goes straight to the base class.
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                // Return and keypad Enter both reach the callback as the same character, '\r'.
                onKey_(QLatin1Char('\r'));
                // Returning true stops the edit from also handling the Enter press.
                return true;
            }
        }
        // Any other key reaches the edit unchanged.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(QChar)> onKey_;
};

// One menu entry for editing a template file.
struct TemplateEntry {
    const char* path; // submenu path below "Editare sabloane"
    // The template file path handed to editTemplate.
    const char* templateName;
    // Passed together with the file so the right editor is chosen.
    TemplateEngine engine;
};

// Each path segment before the last becomes a nested submenu, and the last becomes the entry. Two
// entries may share a template file, as Total Facturi zi and Toate facturile/client do, because
// each one's menu key comes from its path.
const TemplateEntry TemplateEntries[] = {
    {"Lista clienti", "Rapoarte\\CLIENTI\\clienti.prt", TemplateEngine::Graphic},
    {"Plic multi client", "Rapoarte\\clienti\\plicmulticlient.fr3", TemplateEngine::FastReport1},
    {"Plic client", "Rapoarte\\CLIENTI\\plicclienti.prt", TemplateEngine::Graphic},
    {"Lista produse/servicii", "Rapoarte\\Servicii\\meniu.fr3", TemplateEngine::FastReport3},
    {"Sabloane diverse > Total Facturi zi", "Rapoarte\\totalzi\\totfactzi.prt", TemplateEngine::Graphic},
    {"Sabloane diverse > Toate facturile/client", "Rapoarte\\totalzi\\totfactzi.prt", TemplateEngine::Graphic},
    {"Sabloane diverse > Toate facturile neachitate/client", "Rapoarte\\facturi_pe_client\\factneachitate.prt",
     TemplateEngine::Graphic},
    {"Sabloane diverse > Total facturi semestrial", "Rapoarte\\totalsemestru\\totsemestru.prt", TemplateEngine::Graphic},
    {"Sabloane diverse > Facturi neachitate", "Rapoarte\\totalsemestru\\tot_neachitate.prt", TemplateEngine::Graphic},
    {"Sabloane diverse > Zile plata", "Rapoarte\\Servicii\\zileplata.fr3", TemplateEngine::FastReport3},
    {"Sabloane diverse > Interventii service", "Rapoarte\\Servicii\\services.fr3", TemplateEngine::FastReport3},
    {"Modele Facturi si Chitante > Chitante > 2 / A4", "Rapoarte\\TVA\\F5Chit.prt", TemplateEngine::Graphic},
    {"Modele Facturi si Chitante > Facturi > Facturi Custom > Custom1", "Rapoarte\\FACTURICUSTOM\\custom1.prt",
     TemplateEngine::Graphic},
    {"Modele Facturi si Chitante > Facturi > Facturi Custom > Custom2", "Rapoarte\\FACTURICUSTOM\\custom2.prt",
     TemplateEngine::Graphic},
    {"Modele Facturi si Chitante > Facturi > Facturi Custom > F5Com", "Rapoarte\\FACTURICUSTOM\\F5Com.prt",
     TemplateEngine::Graphic},
    {"Modele Facturi si Chitante > Facturi > Facturi Custom > Taxare Inversa (cu si fara garantie)",
     "Rapoarte\\FACTURICUSTOM\\taxareinversa.prt", TemplateEngine::Graphic},
    {"Modele Facturi si Chitante > Facturi > Facturi Custom > TaxareNormalasiGarantie",
     "Rapoarte\\FACTURICUSTOM\\factcugarantiesitaxareinversa.prt", TemplateEngine::Graphic},
    {"Modele Facturi si Chitante > Facturi > Facturi TVA > 1 factura /  A4", "Rapoarte\\TVA\\A4pdf.fr3",
     TemplateEngine::FastReport1},
    {"Modele Facturi si Chitante > Facturi > Facturi TVA > 1 fact+ 1 chit /A4", "Rapoarte\\TVA\\FactsiChit.fr3",
     TemplateEngine::FastReport1},
    {"Modele Facturi si Chitante > Facturi > Facturi TVA > 1 A5 * n facturi", "Rapoarte\\TVA\\multifact.fr3",
     TemplateEngine::FastReport1},
    {"Modele Facturi si Chitante > Facturi > Facturi FTVA > A5 deskjet", "Rapoarte\\FTVA\\factA5grafic.prt",
     TemplateEngine::Graphic},
    {"Modele Facturi si Chitante > Facturi > Facturi FTVA > A4 deskjet", "Rapoarte\\FTVA\\factA4grafic.prt",
     TemplateEngine::Graphic},
    {"Modele Facturi si Chitante > Facturi > Facturi FTVA > A4 matricial", "Rapoarte\\FTVA\\factA4.prt",
     TemplateEngine::TextMode},
    {"Modele Facturi si Chitante > Facturi > Facturi FTVA > A4 pdf", "Rapoarte\\FTVA\\A4pdf.fr3",
     TemplateEngine::FastReport1},
    {"Modele Facturi si Chitante > Facturi > Facturi FTVA > 1 fact+ 1 chit /A4", "Rapoarte\\FTVA\\FactsiChit.fr3",
     TemplateEngine::FastReport1},
    {"Modele Contract > Custom1", "Rapoarte\\CONTRACTE\\CONTRACT.fr3", TemplateEngine::FastReport1},
    {"Modele  Avize > Custom1", "Rapoarte\\Avize\\acustom1.prt", TemplateEngine::Graphic},
    {"Modele  Avize > Custom2", "Rapoarte\\Avize\\acustom2.prt", TemplateEngine::Graphic},
    {"Modele  Avize > Custom3", "Rapoarte\\Avize\\acustom3.prt", TemplateEngine::Graphic},
    {"Modele Proforme > CuTVA", "Rapoarte\\proforme\\A4cuTVA.fr3", TemplateEngine::FastReport1},
    {"Modele Proforme > FTVA", "Rapoarte\\proforme\\A4faraTVA.fr3", TemplateEngine::FastReport1},
    {"Modele Garantii > Custom1", "Rapoarte\\Garantii\\custom1.prt", TemplateEngine::Graphic},
    {"Modele Garantii > Custom2", "Rapoarte\\Garantii\\custom2.prt", TemplateEngine::Graphic},
    {"Modele Garantii > Custom3", "Rapoarte\\Garantii\\custom3.prt", TemplateEngine::Graphic},
    {"Comenzi > Comanda", "Rapoarte\\COMENZI\\c1.fr3", TemplateEngine::FastReport1},
    {"Comenzi > Eticheta", "Rapoarte\\COMENZI\\etichete.fr3", TemplateEngine::FastReport1},
    {"Comenzi > EtichetaB", "Rapoarte\\COMENZI\\eticheteB.fr3", TemplateEngine::FastReport1},
    {"Comenzi > EtichetaC", "Rapoarte\\COMENZI\\eticheteC.fr3", TemplateEngine::FastReport1},
    {"Comenzi > Raport", "Rapoarte\\COMENZI\\raportbucatarie.fr3", TemplateEngine::FastReport1},
};

// Used both to split the template paths and to build the menu keys. A caption that contained " > "
// would therefore be split into submenus.
const QString Sep = QStringLiteral(" > ");

} // namespace

QPushButton* TfrmMain::toolButton(const QString& name, const QString& caption, const QString& hint,
                                  std::function<void()> onClick)
{
    // All toolbar buttons run their handler through widgets::RunGuarded, the same way page changes
    // do.
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->setToolTip(hint);
    // Tab focus only: a mouse click does not move keyboard focus away from the grid being worked
    // in.
    b->setFocusPolicy(Qt::TabFocus);
    connect(b, &QPushButton::clicked, this, [handler = std::move(onClick)] { widgets::RunGuarded(handler); });
    return b;
}

void TfrmMain::buildToolbar()
{
    // A name is passed for the bar, which is placed at the top only at the end of this method.
    QToolBar* bar = widgets::MainToolBar(this, QStringLiteral("toolbar"));

    bar->addWidget(new QLabel(QStringLiteral(" Cauta client "), bar));
    edSearch = new QLineEdit(this);
    edSearch->setObjectName(QStringLiteral("edSearch"));
    edSearch->setToolTip(QStringLiteral("Introduce numele aproximativ si apasa ENTER"));
    edSearch->setPlaceholderText(QStringLiteral("nume client + ENTER"));
    edSearch->setClearButtonEnabled(true);
    edSearch->setMinimumWidth(160);
    edSearch->setMaximumWidth(240);
    // Only Enter reaches edSearchKeyPress, as '\r', through RunGuarded. Typed letters stay in the
    // edit.
    edSearch->installEventFilter(new SearchKeys(edSearch, [this](QChar key) {
        widgets::RunGuarded([this, key] { edSearchKeyPress(key); });
    }));
    bar->addWidget(edSearch);

    // Filtering and clearing call members directly. The new client, new receipt and new contract
    // buttons go through runAction, except Button1, which calls Button1Click.
    BitBtn5 = toolButton(QStringLiteral("BitBtn5"), QStringLiteral("Filtrare clienti"),
                         QStringLiteral("Filtrare rapida a listei de clienti"), [this] { BitBtn5Click(); });
    BitBtn6 = toolButton(QStringLiteral("BitBtn6"), QStringLiteral("Anulare  filt."),
                         QStringLiteral("Toti clientii (anuleaza cautarea si filtrarea)"), [this] { BitBtn6Click(); });
    BitBtn1 = toolButton(QStringLiteral("BitBtn1"), QStringLiteral("&Client Nou"), QStringLiteral("Adauga client nou"),
                         [this] { runAction(QStringLiteral("Adaugaclient1Click")); });
    BitBtn9 = toolButton(QStringLiteral("BitBtn9"), QStringLiteral("Chi&tanta Noua"),
                         QStringLiteral("Chitanta noua pe factura curenta"),
                         [this] { runAction(QStringLiteral("BitBtn9Click")); });
    Button1 = toolButton(QStringLiteral("Button1"), QStringLiteral("Contract nou"),
                         QStringLiteral("Contract nou pentru clientul curent"),
                         [this] { Button1Click(); });
    // Filter buttons, a separator, the three new-document buttons, then another separator before
    // the working date.
    for (QPushButton* b : {BitBtn5, BitBtn6})
        bar->addWidget(b);
    bar->addSeparator();
    for (QPushButton* b : {BitBtn1, BitBtn9, Button1})
        bar->addWidget(b);
    bar->addSeparator();

    bar->addWidget(new QLabel(QStringLiteral(" Data de lucru "), bar));
    // The documents made take the working date with the time the window was last activated.
    calendar = new widgets::DateTimePicker(this);
    // The ctl object name lets other code find the working date control by name.
    calendar->setObjectName(QString::fromUtf8(ctl::WorkingDate));
    // Null is not allowed, so the working date always holds a value.
    calendar->setAllowNull(false);
    calendar->setKeepsTime(true);
    // The Romanian locale sets how the picker's day and month names are written.
    calendar->setLocale(QLocale(QLocale::Romanian, QLocale::Romania));
    // Starts at the current date and time when the toolbar is built.
    calendar->setDateTime(now());
    calendar->setToolTip(QStringLiteral("Data de lucru a documentelor noi"));
    bar->addWidget(calendar);

    // Buttons that exist without being shown: code presses the first two.
    BitBtn8 = toolButton(QStringLiteral("BitBtn8"), QStringLiteral("&Factura noua"), {},
                         [this] { runAction(QStringLiteral("BitBtn8Click")); });
    BitBtn11 = toolButton(QString::fromUtf8(ctl::NewDeliveryNote), QStringLiteral("&Aviz nou"), {},
                          [this] { runAction(QStringLiteral("BitBtn11Click")); });
    BitBtn13 = toolButton(QStringLiteral("BitBtn13"), QStringLiteral("Comanda noua"), {},
                          [this] { runAction(QStringLiteral("BitBtn13Click")); });
    BitBtn2 = toolButton(QStringLiteral("BitBtn2"), QStringLiteral("Previzualizare"), {},
                         [this] { runAction(QStringLiteral("BitBtn2Click")); });
    BitBtn4 = toolButton(QStringLiteral("BitBtn4"), QStringLiteral("Sold"),
                         QStringLiteral("Calculeaza sold pentru acest client"), [this] { BitBtn4Click(); });
    // None of these buttons is added to the bar, and all of them are hidden. Any click on them
    // comes from code.
    for (QPushButton* b : {BitBtn8, BitBtn11, BitBtn13, BitBtn2, BitBtn4})
        b->hide();

    // The toolbar is placed only after all its widgets exist.
    addToolBar(Qt::TopToolBarArea, bar);
}

QAction* TfrmMain::addEntry(QMenu* menu, const QString& path, const QString& caption, std::function<void()> onClick)
{
    // The entry is made by widgets::GuardedMenuEntry, which receives the path along with the
    // caption and handler.
    QAction* a = widgets::GuardedMenuEntry(menu, path, caption, std::move(onClick));
    // Main menu, template menu and context menus all store their actions here under their full
    // path. The "Clienti > ", "Facturi > " and "Produse > " prefixes keep their three Modifica
    // entries under different keys.
    menuEntries_.insert(path, a);
    return a;
}

void TfrmMain::buildMainMenu()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));

    // Program holds Iesire and, after a separator, the template submenu tree.
    QMenu* program = bar->addMenu(QStringLiteral("Program"));
    addEntry(program, QStringLiteral("Program > Iesire"), QStringLiteral("Iesire"), [this] { Iesire1Click(); });
    program->addSeparator();
    buildTemplateMenu(program->addMenu(QStringLiteral("Editare sabloane")));

    // Setari and Despre are actions placed directly on the menu bar, not submenus, so they are
    // connected by hand and stored under their bare captions.
    QAction* settings = bar->addAction(QStringLiteral("Setari"));
    settings->setObjectName(QStringLiteral("Setari"));
    connect(settings, &QAction::triggered, this, [this] { widgets::RunGuarded([this] { Nomenclatoare1Click(); }); });
    menuEntries_.insert(QStringLiteral("Setari"), settings);

    QMenu* tools = bar->addMenu(QStringLiteral("Utile"));
    addEntry(tools, QStringLiteral("Utile > Totalul facturilor/perioada"), QStringLiteral("Totalul facturilor/perioada"),
             [this] { otalzi1Click(); });
    // Each caption is also the tail of the entry's path. The second string is the action name
    // given to runAction.
    const std::pair<const char*, const char*> reports[] = {
        {"Total facturi semestru cu clienti (pt admin fin.)", "Totalsemestru1Click"},
        {"Raport facturi neachitate", "Raportfacturineachitate1Click"},
        {"Proforme neachitate", "Proformeneachitate1Click"},
        {"Lista clienti (cei filtrati)", "Listaclienti1Click"},
        {"Lista tarife", "Listatarife1Click"},
        {"Printeaza proformele emise  lunar", "Printeazaproformele1Click"},
    };
    for (const auto& [caption, handler] : reports) {
        const QString name = QString::fromUtf8(caption);
        const QString h = QString::fromUtf8(handler);
        // The handler name is captured as a QString by value, so the lambda does not depend on the
        // table after the loop ends.
        addEntry(tools, QStringLiteral("Utile > ") + name, name, [this, h] { runAction(h); });
    }

    QAction* about = bar->addAction(QStringLiteral("Despre"));
    about->setObjectName(QStringLiteral("Despre"));
    connect(about, &QAction::triggered, this, [this] { widgets::RunGuarded([this] { Despre1Click(); }); });
    menuEntries_.insert(QStringLiteral("Despre"), about);
}

void TfrmMain::buildTemplateMenu(QMenu* root)
{
    const QString rootPath = QStringLiteral("Program > Editare sabloane");
    // Maps each submenu's full path to its menu, so entries that share a prefix also share their
    // submenus.
    QMap<QString, QMenu*> submenus{{rootPath, root}};
    for (const TemplateEntry& e : TemplateEntries) {
        const QStringList parts = QString::fromUtf8(e.path).split(Sep);
        QString path = rootPath;
        QMenu* menu = root;
        // Every part except the last is a submenu level. A one-part path, such as Lista clienti,
        // goes straight into root.
        for (int i = 0; i + 1 < parts.size(); ++i) {
            path += Sep + parts[i];
            // operator[] inserts a null pointer for a path seen for the first time. The reference
            // lets the new submenu be stored back into the map. For Sabloane diverse > Total
            // Facturi zi, the key is Program > Editare sabloane > Sabloane diverse, created once
            // and reused by the next eight entries.
            QMenu*& sub = submenus[path];
            if (!sub)
                sub = menu->addMenu(parts[i]);
            menu = sub;
        }
        const QString templateName = QString::fromUtf8(e.templateName);
        const TemplateEngine engine = e.engine;
        // The entry key is the submenu path plus the last part, so the template path itself never
        // serves as a key.
        addEntry(menu, path + Sep + parts.last(), parts.last(), [this, templateName, engine] {
            // editTemplate is checked when the entry is clicked, not when the menu is built. While
            // it is unset, the click runs EditareSabloane instead.
            if (editTemplate)
                editTemplate(templateName, engine);
            else
                runAction(QStringLiteral("EditareSabloane"));
        });
    }
}

// Alt and a letter for every caption: the menu's titles and entries, the toolbar's
// buttons, and the buttons of each page (a page's letters are unique among what is on
// screen with it: the menu, the toolbar and the client pages).
void TfrmMain::giveAccessKeys()
{
    // The menu bar's letters are assigned first, and those letters form the starting set for
    // everything else.
    widgets::AssignAccessKeys(menuBar());
    QSet<QChar> taken = widgets::AccessKeysOf(menuBar());
    widgets::AssignAccessKeys({BitBtn5, BitBtn6, BitBtn1, BitBtn9, Button1}, taken); // the others are never shown
    auto buttonsOf = [](QWidget* page) {
        QList<QAbstractButton*> buttons;
        // findChildren searches the page recursively, so navigator buttons and the radio buttons
        // are included as well as push buttons.
        for (QAbstractButton* b : page->findChildren<QAbstractButton*>())
            buttons << b;
        return buttons;
    };
    // All client pages share the same taken set.
    for (int i = 0; i < AdvPageControl2->count(); ++i)
        widgets::AssignAccessKeys(buttonsOf(AdvPageControl2->page(i)), taken);
    for (int i = 0; i < AdvPageControl1->count(); ++i) {
        // Each document page starts from its own copy of taken, so the letters used on one
        // document page do not limit the next.
        QSet<QChar> onPage = taken;
        widgets::AssignAccessKeys(buttonsOf(AdvPageControl1->page(i)), onPage);
    }
}

void TfrmMain::buildPopupMenus()
{
    // Turns an action name into a click handler that calls runAction with that name when clicked.
    const auto plug = [this](const char* handler) {
        const QString h = QString::fromUtf8(handler);
        return [this, h] { runAction(h); };
    };

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // The prefix sets only the key in menuEntries_. The menu shows the caption alone.
    const QString c = QStringLiteral("Clienti > ");
    addEntry(PopupMenu1, c + QStringLiteral("Adauga client nou"), QStringLiteral("Adauga client nou"),
             plug("Adaugaclient1Click"));
    addEntry(PopupMenu1, c + QStringLiteral("Sterge clientul curent"), QStringLiteral("Sterge clientul curent"),
             plug("Stergeclient1Click"));
    PopupMenu1->addSeparator();
    addEntry(PopupMenu1, c + QStringLiteral("Filtrare clienti"), QStringLiteral("Filtrare clienti"),
             [this] { Filtrare1Click(); });
    addEntry(PopupMenu1, c + QStringLiteral("Detalii clienti"), QStringLiteral("Detalii clienti"),
             [this] { Detalii1Click(); });
    addEntry(PopupMenu1, c + QStringLiteral("Cautare client"), QStringLiteral("Cautare client"),
             [this] { Cautare1Click(); });
    addEntry(PopupMenu1, c + QStringLiteral("Arata lista facturilor emise acestui client"),
             QStringLiteral("Arata lista facturilor emise acestui client"), [this] { asads1Click(); });
    // The action is kept in Modifica1 so other code can reach it, for example to change its
    // caption.
    Modifica1 = addEntry(PopupMenu1, c + QStringLiteral("Modifica"), QStringLiteral("Vreau sa modific in tabel-On"),
                         [this] { Modifica1Click(); });
    addEntry(PopupMenu1, c + QStringLiteral("Genereaza plic client"), QStringLiteral("Genereaza plic client"),
             plug("Genereazaplicclient1Click"));
    PopupMenu1->addSeparator();
    addEntry(PopupMenu1, c + QStringLiteral("Adauga proforma din contract tuturor clientilor nedecablati"),
             QStringLiteral("Adauga proforma din contract tuturor clientilor nedecablati"),
             plug("Adaugaproformadincontracttuturoractivilorlazi1Click"));
    addEntry(PopupMenu1, c + QStringLiteral("Decablari"), QStringLiteral("Decablari"),
             plug("rececainactivtoticlientiicarenuauplatit1Click"));
    // wwDBGrid3 is bound to adoClienti in bindSources, so this menu acts on the client list.
    wwDBGrid3->setPopupMenu(PopupMenu1);

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    const QString f = QStringLiteral("Facturi > ");
    addEntry(PopupMenu2, f + QStringLiteral("Detalii"), QStringLiteral("Detalii"), [this] { Detalii2Click(); });
    // Kept in abeledoarincitire1 like Modifica1, for the invoice list's edit switch.
    abeledoarincitire1 = addEntry(PopupMenu2, f + QStringLiteral("Modifica"),
                                  QStringLiteral("Vreau sa modific in tabel - On"), [this] { abeledoarincitire1Click(); });
    addEntry(PopupMenu2, f + QStringLiteral("Genereaza aviz din aceasta factura"),
             QStringLiteral("Genereaza aviz din aceasta factura"), plug("Genereazaaviz1Click"));
    PopupMenu2->addSeparator();
    addEntry(PopupMenu2, f + QStringLiteral("Storneaza aceasta factura"), QStringLiteral("Storneaza aceasta factura"),
             plug("Storneazaaceastafactura1Click"));
    addEntry(PopupMenu2, f + QStringLiteral("Anuleaza aceasta factura"), QStringLiteral("Anuleaza aceasta factura"),
             plug("Anuleazaaceastafactura1Click"));
    addEntry(PopupMenu2, f + QStringLiteral("Scade din stoc marfa acestei facturi"),
             QStringLiteral("Scade din stoc marfa acestei facturi"), plug("Scadedinstoc1Click"));
    wwDBGrid1->setPopupMenu(PopupMenu2);
    wwDBGrid13->setPopupMenu(PopupMenu2); // the contracts list shares the invoice list's menu

    PopupMenu5 = new QMenu(this);
    PopupMenu5->setObjectName(QStringLiteral("PopupMenu5"));
    // The invoice lines grid's menu has this one entry, kept in abeledoarinCitireFals1.
    abeledoarinCitireFals1 =
        addEntry(PopupMenu5, QStringLiteral("Produse > Modifica"), QStringLiteral("Vreau sa modific in tabel - On"),
                 [this] { abeledoarinCitireFals1Click(); });
    wwDBGrid4->setPopupMenu(PopupMenu5);

    PopupMenu6 = new QMenu(this);
    PopupMenu6->setObjectName(QStringLiteral("PopupMenu6"));
    // Captions and action names for the orders menu. Each entry is keyed under "Comenzi > " plus
    // its caption.
    const std::pair<const char*, const char*> orders[] = {
        {"Previzualizeaza toate comenzile acestui client", "Previzualizeazatoatecomenzile1Click"},
        {"Genereaza factura", "Genereazafactura1Click"},
        {"Genereaza aviz", "Genereazaaviz2Click"},
        {"Suma comenzilor bifate", "Sumacomenzilorbifate1Click"},
        {"Genereaza factura cu \"Servicii conform\"", "Genereazafacturacuservicii1Click"},
    };
    for (const auto& [caption, handler] : orders) {
        const QString name = QString::fromUtf8(caption);
        addEntry(PopupMenu6, QStringLiteral("Comenzi > ") + name, name, plug(handler));
    }
    // Only the orders list uses this menu.
    wwDBGrid11->setPopupMenu(PopupMenu6);
}

} // namespace invoicing
