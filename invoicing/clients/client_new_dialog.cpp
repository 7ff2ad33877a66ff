/*
 * The "Client nou" dialog. It collects one client on two pages and saves the row together with its
 * paid-until date. The checkbox cb1 switches between the legal-person and natural-person layouts
 * through the legalOnly_ and naturalOnly_ lists. Several client fields copy themselves into the
 * delegate fields as they are typed. OK runs BitBtn1Click: it syncs those copies, checks the input
 * with refusal, writes through insertClient in one transaction, makes the new row current with
 * showSavedClient, and closes. Adaugaclient1Click shows the dialog modally and then reads
 * newClientId. If the ContractNou setting is on and the host's cancelled flag is clear, it
 * continues with NewContractForNewClient for that id.
 */
#include "invoicing/clients/client_new_dialog.h"

#include "invoicing/clients/client_list.h"
#include "invoicing/clients/client_register_host.h"
#include "invoicing/clients/client_states.h"
#include "invoicing/data/month_names.h"
#include "invoicing/data/data_module.h"
#include "invoicing/data/widget_windows.h"
#include "platform/db/command.h"
#include "platform/db/dataset_helpers.h"
#include "platform/db/transaction.h"
#include "platform/system/dialogs.h"
#include "platform/system/window_runner.h"
#include "platform/widgets/data_source.h"
#include "platform/widgets/date_time_picker.h"
#include "platform/widgets/db_navigator.h"
#include "platform/widgets/guarded.h"
#include "platform/widgets/page_control.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QVBoxLayout>
#include <exception>

namespace invoicing {

using db::EnsureEditing;
using db::HasRows;
using db::ValueOf;

namespace {

// Shown only in the natural-person layout, since it is part of naturalOnly_.
const QString NaturalPersonNote = QStringLiteral(
    "Pentru persoanele fizice, campul delegat se completeaza automat din Cumparator iar CNPDelegat din CNPCumparator");

// Every one of the 34 named placeholders is bound by name from the values array in insertClient. A
// column added here needs its own entry there. Aplatitpanape is not part of this statement; it is
// set by a second statement.
const QString InsertClient = QStringLiteral(
    "INSERT INTO Clienti (Cumparator,regCom ,cui, sediul, judet, cont, banca, zona, mobil,telefon, contact,comentariu, "
    "tipabon, Delegat, SerieBuletin, NrBuletin, Sectia, CNPDelegat, sold, ip, stare, mac, "
    "ultimaluna,AnulUltimeiLuni,SerieBuletinC,NrBuletinC,SectiaC, AdresaCorespondenta, AdresaEchipament, datain, "
    "dataelib,programfacturare, echipament, formaproprietate ) VALUES (:Cumparator, :regCom, :cui, :sediul, :judet, "
    ":cont, :banca, :zona, :mobil, :telefon, :contact, :comentariu, :tipabon,:Delegat, :SerieBuletin, :NrBuletin, "
    ":Sectia, :CNPDelegat, :sold, :ip, :stare, :mac, :ultimaluna, :AnulUltimeiLuni, "
    ":SerieBuletinC,:NrBuletinC,:SectiaC,:AdresaCorespondenta, :AdresaEchipament, :datain,  "
    ":dataelib,:programfacturare,:echipament, :formaproprietate)");

// A date picker's day as the stored date (NULL when the picker is empty).
QVariant DayValue(const widgets::DateTimePicker* picker)
{
    // A chosen day is stored at 00:00 of that day.
    return picker->isNull() ? QVariant() : QVariant(QDateTime(picker->date(), QTime(0, 0)));
}

// The error text of a failed save: the error's kind, then its message.
QString SaveErrorText(const char* kind, const QString& message)
{
    // For example, SaveErrorText("DbError", "x") gives "DbError error raised, with message : x".
    return QString::fromUtf8(kind) + QStringLiteral(" error raised, with message : ") + message;
}

} // namespace

// The last second of the given month. The first of the month is used only to get the month's
// length. For example, month 2 and year 2024 give 29 Feb 2024 23:59:59, and month 4 gives 30 April
// 23:59:59.
QDateTime PaidUntil(int month, int year)
{
    const QDate first(year, month, 1);
    return QDateTime(QDate(year, month, first.daysInMonth()), QTime(23, 59, 59));
}

// ---- Building ---------------------------------------------------------------------------

TfrmClientNou::TfrmClientNou(Tdm& dm, ClientRegisterHost& host, QWidget* parent)
    : QDialog(parent), dm_(dm), host_(host)
{
    setObjectName(QStringLiteral("frmClientNou"));
    setWindowTitle(QStringLiteral("Client nou"));

    auto* column = new QVBoxLayout(this);
    pages = new widgets::PageControl(this);
    pages->setObjectName(QStringLiteral("PageControl1"));
    // Building the pages creates cb1, the edits and the combos, so the connections below have to
    // come after this loop.
    for (auto [caption, page] : {std::pair{QStringLiteral("Date care apar pe factura"), buildInvoicePage()},
                                 std::pair{QStringLiteral("Alte date"), buildOtherPage()}}) {
        auto* layout = new QVBoxLayout(pages->addPage(caption));
        layout->addWidget(page);
    }
    column->addWidget(pages, 1);

    Button2 = new QPushButton(QStringLiteral("OK"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Iesire"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    connect(Button2, &QPushButton::clicked, this, [this] { widgets::RunGuarded([this] { BitBtn1Click(); }); });
    // "Iesire" rejects without running BitBtn1Click, so nothing is saved and the cancelled flag is
    // not touched.
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button2);
    buttons->addWidget(BitBtn2);
    column->addLayout(buttons);

    connect(cb1, &QCheckBox::toggled, this, [this] { cb1Click(); });
    connect(edCumparator, &QLineEdit::textChanged, this, [this] { edCumparatorChange(); });
    connect(edCUI, &QLineEdit::textChanged, this, [this] { edCUIChange(); });
    connect(edSerieC, &QLineEdit::textChanged, this, [this] { edSerieCChange(); });
    connect(edNrCIC, &QLineEdit::textChanged, this, [this] { edNrCICChange(); });
    connect(edSectiaC, &QLineEdit::textChanged, this, [this] { edSectiaCChange(); });
    connect(ComboBox1, &QComboBox::currentTextChanged, this, [this] { ComboBox1Change(); });

    // The operators list fills the delegate when the user moves in it (the data module's
    // rule, which acts on this dialog while it is the active window).
    if (auto* port = dynamic_cast<WidgetWindows*>(&dm_.windows()))
        port->setWindow(Window::NewClient, this);

    // These two calls set the starting natural-person layout and copy the combo's default county
    // into edJudet.
    cb1Click();
    ComboBox1Change();
    resize(720, 440);
}

TfrmClientNou::~TfrmClientNou() = default;

// Each edit is parented to the dialog and limited to maxLength characters.
QLineEdit* TfrmClientNou::edit(const char* name, int maxLength)
{
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromUtf8(name));
    e->setMaxLength(maxLength);
    return e;
}

QComboBox* TfrmClientNou::combo(const char* name, const QStringList& items, bool editable)
{
    auto* c = new QComboBox(this);
    c->setObjectName(QString::fromUtf8(name));
    c->setEditable(editable);
    c->addItems(items);
    return c;
}

QLabel* TfrmClientNou::caption(const QString& text, QWidget* buddy)
{
    auto* l = new QLabel(text, this);
    l->setBuddy(buddy);
    return l;
}

QWidget* TfrmClientNou::buildInvoicePage()
{
    auto* page = new QWidget(this);
    auto* columns = new QHBoxLayout(page);

    // The client as the invoice shows it.
    auto* client = new QGroupBox(QStringLiteral("Cumparator"), page);
    auto* grid = new QGridLayout(client);
    cb1 = new QCheckBox(QStringLiteral("Pers juridica"), client);
    cb1->setObjectName(QStringLiteral("cb1"));
    grid->addWidget(cb1, 0, 1);
    edCumparator = edit("edCumparator", 80);
    lbCumparator = caption(QStringLiteral("Nume *"), edCumparator);
    edRC = edit("edRC", 50);
    QLabel* lbRC = caption(QStringLiteral("Reg. Com."), edRC);
    edCUI = edit("edCUI", 50);
    lbCUI = caption(QStringLiteral("CNP"), edCUI);
    edSediu = edit("edSediu", 99); // also stored after a blank in the 100-character addresses
    // If DefaultCounty() is not in the list, findText returns -1 and the combo starts empty.
    ComboBox1 = combo("ComboBox1", Counties(), true);
    ComboBox1->setMaxVisibleItems(20);
    ComboBox1->lineEdit()->setMaxLength(50);
    ComboBox1->setCurrentIndex(ComboBox1->findText(DefaultCounty()));
    // This hidden edit holds the county text that is saved as judet. ComboBox1Change keeps it
    // equal to the combo's text.
    edJudet = edit("edJudet", 50);
    edJudet->hide();
    edCont = edit("edCont", 50);
    QLabel* lbCont = caption(QStringLiteral("Cont"), edCont);
    edBanca = edit("edBanca", 50);
    QLabel* lbBanca = caption(QStringLiteral("Banca"), edBanca);
    edSerieC = edit("edSerieC", 10);
    QLabel* lbSerieC = caption(QStringLiteral("Serie C.I"), edSerieC);
    edNrCIC = edit("edNrCIC", 20);
    QLabel* lbNrCIC = caption(QStringLiteral("Nr C.I."), edNrCIC);
    edSectiaC = edit("edSectiaC", 25);
    QLabel* lbSectiaC = caption(QStringLiteral("Eliberat"), edSectiaC);
    wwDataElib = new widgets::DateTimePicker(client);
    wwDataElib->setObjectName(QStringLiteral("wwDataElib"));
    wwDataElib->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    wwDataElib->setCalendarPopup(true);
    wwDataElib->clear();
    QLabel* lbDataElib = caption(QStringLiteral("Data eliberarii"), wwDataElib);
    int row = 1;
    for (auto [label, input] : std::initializer_list<std::pair<QLabel*, QWidget*>>{
             {lbCumparator, edCumparator},
             {lbRC, edRC},
             {lbCUI, edCUI},
             {caption(QStringLiteral("Sediul/Domiciliu"), edSediu), edSediu},
             {caption(QStringLiteral("Judet"), ComboBox1), ComboBox1},
             {lbCont, edCont},
             {lbBanca, edBanca},
             {lbSerieC, edSerieC},
             {lbNrCIC, edNrCIC},
             {lbSectiaC, edSectiaC},
             {lbDataElib, wwDataElib}}) {
        grid->addWidget(label, row, 0);
        grid->addWidget(input, row, 1);
        ++row;
    }
    grid->addWidget(edJudet, row, 1);
    grid->setRowStretch(row + 1, 1);
    grid->setColumnStretch(1, 1);
    // These widgets are shown only for a legal person. cb1Click toggles them together with
    // naturalOnly_.
    legalOnly_ = {lbRC, edRC, lbCont, edCont, lbBanca, edBanca};
    columns->addWidget(client, 3);

    // The delegate who receives the invoice.
    auto* delegate = new QGroupBox(QStringLiteral("Delegat"), page);
    auto* dgrid = new QGridLayout(delegate);
    // The navigator has move buttons only and moves through dm_.Angajati.
    employeesSource_ = new widgets::DataSource(&dm_.Angajati, this);
    employees = new widgets::DBNavigator(delegate);
    employees->setObjectName(QStringLiteral("wwDBNavigator1"));
    employees->setButtons(widgets::DBNavigator::MoveButtons());
    employees->setDataSource(employeesSource_);
    employees->setToolTip(QStringLiteral("Alege delegat din tabelul de angajati"));
    dgrid->addWidget(employees, 0, 1, Qt::AlignLeft);
    // The delegate edits are named by ctl:: constants rather than by literals.
    edDelegat = edit(ctl::Delegate, 50);
    edSerie = edit(ctl::DelegateIdSeries, 10);
    edNrCi = edit(ctl::DelegateIdNumber, 20);
    edSectia = edit(ctl::DelegateIdIssuer, 25);
    edDelegatCNP = edit(ctl::DelegateCnp, 50);
    row = 1;
    for (auto [text, input] : std::initializer_list<std::pair<const char*, QWidget*>>{{"Delegat", edDelegat},
                                                                                       {"Serie C.I", edSerie},
                                                                                       {"Nr C.I.", edNrCi},
                                                                                       {"Sectie", edSectia},
                                                                                       {"Delegat CNP", edDelegatCNP}}) {
        dgrid->addWidget(caption(QString::fromUtf8(text), input), row, 0);
        dgrid->addWidget(input, row, 1);
        ++row;
    }
    lbNote = new QLabel(NaturalPersonNote, delegate);
    lbNote->setObjectName(QStringLiteral("lbNote"));
    lbNote->setWordWrap(true);
    dgrid->addWidget(lbNote, row, 0, 1, 2);
    dgrid->setRowStretch(row + 1, 1);
    dgrid->setColumnStretch(1, 1);
    // For a natural person, the note and the client's own ID-card fields are shown, and these copy
    // themselves into the delegate's ID-card fields.
    naturalOnly_ = {lbNote, lbSerieC, edSerieC, lbNrCIC, edNrCIC, lbSectiaC, edSectiaC, lbDataElib, wwDataElib};
    columns->addWidget(delegate, 2);
    return page;
}

QWidget* TfrmClientNou::buildOtherPage()
{
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);

    edZona = combo("edZona", Zones(), true);
    // An index of -1 leaves the editable combo empty until the user picks or types a value.
    edZona->setCurrentIndex(-1);
    edZona->lineEdit()->setMaxLength(20);
    edMobil = edit("edMobil", 15);
    edTel = edit("edTel", 15);
    edContact = edit("edContact", 50);
    edComentarii = edit("edComentarii", 50);
    edTipAbon = edit("edTipAbon", 100);
    edIP = edit("edIP", 50);
    edMAC = edit("edMAC", 50);
    wwDBComboBox2 = combo("wwDBComboBox2", NewClientStateLabels(), false);
    // Index 0 is the blank entry and means no paid month. An index k greater than 0 is passed as
    // the month number to PaidUntil.
    cbLastMonth = combo("cbLastMonth", QStringList{QString()} + MonthNames(), false);
    edAnul = edit("edAnul", 4);
    // The validator allows zero to four digits, so the year text is either empty or digits. A
    // value of "0" gets through here and is refused later by refusal.
    edAnul->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), edAnul));
    edAnul->setMaximumWidth(60);
    edAnul->setToolTip(QStringLiteral("Anul ultimei luni platite"));
    wwDataIn = new widgets::DateTimePicker(page);
    wwDataIn->setObjectName(QStringLiteral("wwDataIn"));
    wwDataIn->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    wwDataIn->setCalendarPopup(true);
    cbTip = combo("cbTip", BillingPrograms(), true);
    cbTip->setCurrentIndex(-1);
    cbTip->lineEdit()->setMaxLength(50);
    wwEchip = combo("wwEchip", EquipmentKinds(), true);
    wwEchip->setCurrentIndex(-1);
    wwEchip->lineEdit()->setMaxLength(49);
    wwPropr = combo("wwPropr", OwnershipForms(), true);
    wwPropr->setCurrentIndex(-1);
    wwPropr->lineEdit()->setMaxLength(49);

    auto* paid = new QHBoxLayout;
    paid->addWidget(cbLastMonth, 1);
    paid->addWidget(edAnul);

    // Two columns of label and input; the contract number and subscription stay hidden.
    const std::pair<const char*, QWidget*> left[] = {
        {"Zona", edZona}, {"Mobil", edMobil}, {"Tel", edTel}, {"Contact", edContact}, {"IP", edIP}, {"MAC", edMAC}};
    int row = 0;
    for (auto [text, input] : left) {
        grid->addWidget(caption(QString::fromUtf8(text), input), row, 0);
        grid->addWidget(input, row, 1);
        ++row;
    }
    QLabel* lbComentarii = caption(QStringLiteral("Nr contract"), edComentarii);
    QLabel* lbTipAbon = caption(QStringLiteral("Abonament"), edTipAbon);
    // These two fields are hidden but are still saved as comentariu and tipabon.
    for (QWidget* hidden : std::initializer_list<QWidget*>{lbComentarii, edComentarii, lbTipAbon, edTipAbon})
        hidden->hide();
    grid->addWidget(lbComentarii, row, 0);
    grid->addWidget(edComentarii, row, 1);
    grid->addWidget(lbTipAbon, row + 1, 0);
    grid->addWidget(edTipAbon, row + 1, 1);

    row = 0;
    grid->addWidget(caption(QStringLiteral("Stare abonat"), wwDBComboBox2), row, 2);
    grid->addWidget(wwDBComboBox2, row++, 3);
    grid->addWidget(caption(QStringLiteral("Ultima luna platita"), cbLastMonth), row, 2);
    grid->addLayout(paid, row++, 3);
    const std::pair<const char*, QWidget*> right[] = {
        {"Data intrarii", wwDataIn}, {"Program", cbTip}, {"Echipament", wwEchip}, {"Forma proprietate", wwPropr}};
    for (auto [text, input] : right) {
        grid->addWidget(caption(QString::fromUtf8(text), input), row, 2);
        grid->addWidget(input, row++, 3);
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(8, 1);
    return page;
}

// ---- Showing and the layouts --------------------------------------------------------------

void TfrmClientNou::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Only a show made by code resets the form; a spontaneous show, such as restoring from
    // minimized, does not.
    if (!e->spontaneous())
        FormShow();
}

void TfrmClientNou::FormShow()
{
    pages->setActivePageIndex(0);
    // Unchecking sends toggled, which runs cb1Click. When the box is already unchecked no signal
    // is sent, and the layout already matches.
    if (cb1->isChecked())
        cb1->setChecked(false); // the natural-person layout
    wwDataIn->setDate(QDate::currentDate());
    cbLastMonth->setCurrentIndex(0);
    edAnul->clear();
    // The combo's index is the stored stare value, because insertClient saves currentIndex().
    wwDBComboBox2->setCurrentIndex(StareActiv);
    edCumparator->setFocus(Qt::OtherFocusReason);
}

bool TfrmClientNou::legalPerson() const
{
    return cb1->isChecked();
}

void TfrmClientNou::cb1Click()
{
    const bool legal = legalPerson();
    lbCumparator->setText(legal ? QStringLiteral("Firma *") : QStringLiteral("Nume *"));
    lbCUI->setText(legal ? QStringLiteral("CIF") : QStringLiteral("CNP"));
    for (QWidget* w : legalOnly_)
        w->setVisible(legal);
    for (QWidget* w : naturalOnly_)
        w->setVisible(!legal);
    // edJudet is part of neither list, so it is hidden again on every switch.
    edJudet->hide();
}

void TfrmClientNou::edCumparatorChange()
{
    // Only a natural person's name doubles as the delegate's name; a legal person keeps whatever
    // delegate was typed.
    if (!legalPerson())
        edDelegat->setText(edCumparator->text());
}

void TfrmClientNou::edCUIChange()
{
    if (!legalPerson())
        edDelegatCNP->setText(edCUI->text());
}

void TfrmClientNou::edSerieCChange()
{
    // The ID-card fields are copied in both layouts, even though the client's fields are hidden
    // for a legal person.
    edSerie->setText(edSerieC->text());
}

void TfrmClientNou::edNrCICChange()
{
    edNrCi->setText(edNrCIC->text());
}

void TfrmClientNou::edSectiaCChange()
{
    edSectia->setText(edSectiaC->text());
}

void TfrmClientNou::ComboBox1Change()
{
    edJudet->setText(ComboBox1->currentText());
}

// ---- Saving --------------------------------------------------------------------------------

QString TfrmClientNou::refusal() const
{
    // The checks run in order, and the first one that fails gives the message; an empty result
    // means the input is accepted. For example, year "0" is invalid, and March with no year is
    // missing its year. A year with no month is accepted and is saved with ultimaluna " ".
    if (edCumparator->text().trimmed().isEmpty())
        return QStringLiteral("Nu ati completat CUMPARATOR!");
    // A paid month needs its year; the year is a year of the calendar.
    const QString year = edAnul->text().trimmed();
    if (!year.isEmpty() && year.toInt() < 1)
        return QStringLiteral("Anul ultimei luni platite nu este valid!");
    if (cbLastMonth->currentIndex() > 0 && year.isEmpty())
        return QStringLiteral("Nu ati completat anul ultimei luni platite!");
    // A natural person's name is also its delegate's, whose column is shorter.
    if (!legalPerson() && edCumparator->text().size() > edDelegat->maxLength())
        return QStringLiteral("Numele unei persoane fizice poate avea cel mult %1 caractere (este si numele delegatului)!")
            .arg(edDelegat->maxLength());
    return {};
}

qint64 TfrmClientNou::insertClient()
{
    const int month = cbLastMonth->currentIndex(); // 0: none
    const QString year = edAnul->text().trimmed();
    // This puts one blank in front of the text: "Str X" becomes " Str X". Because the address edit
    // takes at most 99 characters, the result fits in 100.
    const auto blankThen = [](const QString& text) { return QLatin1Char(' ') + text; };

    // The insert and the paid-until update reach commit together or not at all.
    db::Transaction transaction(dm_.cnc);
    db::Command insert(dm_.cnc, InsertClient, QStringLiteral("Adaugarea clientului"));
    const std::pair<const char*, QVariant> values[] = {
        {"Cumparator", edCumparator->text().toUpper()},
        {"regCom", edRC->text()},
        {"cui", edCUI->text()},
        {"sediul", edSediu->text()},
        {"judet", edJudet->text()},
        {"cont", edCont->text()},
        {"banca", edBanca->text().toUpper()},
        {"zona", edZona->currentText()},
        {"mobil", edMobil->text()},
        {"telefon", edTel->text()},
        {"contact", edContact->text()},
        {"comentariu", edComentarii->text()},
        {"tipabon", edTipAbon->text()},
        {"Delegat", edDelegat->text()},
        {"SerieBuletin", edSerie->text()},
        {"NrBuletin", edNrCi->text()},
        {"Sectia", edSectia->text()},
        {"CNPDelegat", edDelegatCNP->text()},
        {"sold", 0},
        {"ip", edIP->text()},
        {"stare", wwDBComboBox2->currentIndex()},
        {"mac", edMAC->text()},
        {"ultimaluna", month > 0 ? cbLastMonth->currentText() : QStringLiteral(" ")},
        {"AnulUltimeiLuni", year.isEmpty() ? QVariant() : QVariant(year.toInt())},
        {"SerieBuletinC", edSerieC->text()},
        {"NrBuletinC", edNrCIC->text()},
        {"SectiaC", edSectiaC->text()},
        {"AdresaCorespondenta", blankThen(edSediu->text())},
        {"AdresaEchipament", blankThen(edSediu->text())},
        {"datain", DayValue(wwDataIn)},
        {"dataelib", DayValue(wwDataElib)},
        {"programfacturare", cbTip->currentText()},
        {"echipament", blankThen(wwEchip->currentText())},
        {"formaproprietate", blankThen(wwPropr->currentText())},
    };
    for (const auto& [name, value] : values)
        insert.bind(QString::fromUtf8(name), value);
    insert.execute();
    // The new row's id is used both for the paid-until update and to find the row in the list.
    const qint64 id = insert.lastInsertId();

    // Paid-until is written only when a month was chosen. refusal has already made sure a year
    // came with it, so year.toInt() is at least 1.
    if (month > 0) {
        db::Command paid(dm_.cnc, QStringLiteral("UPDATE Clienti SET Aplatitpanape = :pana WHERE id = :id"),
                         QStringLiteral("Data pana la care a platit clientul"));
        paid.bind(QStringLiteral("pana"), PaidUntil(month, year.toInt())).bind(QStringLiteral("id"), id);
        paid.execute();
    }
    transaction.commit();
    return id;
}

void TfrmClientNou::showSavedClient(qint64 id)
{
    db::DataSet& clients = dm_.adoClienti;
    // The dataset is opened if it was closed and requeried either way, so the new row is part of
    // the list before locate runs.
    if (!clients.active())
        clients.open();
    clients.requery();
    WindowsPort& w = dm_.windows();
    // A search or a quick filter that the new client does not match gives way to the full
    // list: what follows (the new contract) acts on the current client, the new one.
    if (!clients.locate(QStringLiteral("id"), {id})) {
        ShowAllClients(dm_);
        clients.locate(QStringLiteral("id"), {id});
        w.setText(Window::Main, QStringLiteral("edSearch"), QString());
        w.setStatusPanel(0, QStringLiteral("Clienti: ") + QString::number(clients.recordCount()));
    }

    // The client list is no longer empty: the document actions come back.
    for (const char* c : {"BitBtn5", "BitBtn6", "BitBtn2", "BitBtn8", "BitBtn11", "BitBtn9", "wwDBNavigator3",
                          "wwDBNavigator2", "wwDBNavigator6", "wwDBNavigator4", "wwDBNavigator3Button5"})
        w.setEnabled(Window::Main, QString::fromUtf8(c), true);
    // These document-step controls are turned off while the others come back on.
    for (const char* c : {ctl::ValidateReceipt, ctl::PreviewReceipt, ctl::PreviewDeliveryNote,
                          ctl::ValidateDeliveryNote, ctl::ValidateInvoice, ctl::PreviewInvoice,
                          ctl::DeleteInvoiceLine, ctl::AddInvoiceLines, ctl::AddDeliveryNoteLines})
        w.setEnabled(Window::Main, QString::fromUtf8(c), false);
}

void TfrmClientNou::BitBtn1Click()
{
    if (saved())
        return; // the client is in the register already

    // 1, 2. The natural person is its own delegate; the county from the combo.
    if (!legalPerson()) {
        // This repeats the live copies so that the saved delegate matches the name and CNP even if
        // the signals were missed.
        edDelegat->setText(edCumparator->text());
        edDelegatCNP->setText(edCUI->text());
    }
    // edJudet is synced from the combo's current text before saving.
    ComboBox1Change();

    if (const QString refused = refusal(); !refused.isEmpty()) {
        sys::Dialogs().message(refused, sys::MessageKind::Warning);
        // The dialog stays open for a correction, and the flag stops Adaugaclient1Click from
        // starting a contract.
        host_.setNewClientCancelled(true);
        return;
    }

    // 3. The row and its paid-until date, together.
    try {
        // newClientId_ is set only when the insert transaction has committed.
        newClientId_ = insertClient();
    } catch (const db::DbError& e) {
        sys::Dialogs().error(SaveErrorText("DbError", e.text()));
        host_.setNewClientCancelled(true);
        return;
    } catch (const std::exception& e) {
        sys::Dialogs().error(SaveErrorText("Exception", QString::fromUtf8(e.what())));
        host_.setNewClientCancelled(true);
        return;
    }
    // A successful save clears the flag that an earlier refused OK may have set.
    host_.setNewClientCancelled(false);

    // 4, 6. The new client becomes the current one. The client is saved whatever happens
    // here, so the dialog closes even when the list cannot show it.
    widgets::RunGuarded([&] { showSavedClient(newClientId_); });
    accept();
}

// ---- The main window's action ----------------------------------------------------------------

void NewContractForNewClient(Tdm& dm, ClientRegisterHost& host, qint64 clientId)
{
    // The contract and the subscription belong to the new client and to no other.
    if (ValueOf(dm.adoClienti, QStringLiteral("id")).toLongLong() != clientId) {
        sys::Dialogs().message(QStringLiteral("Clientul nou nu este clientul curent: contractul nu a fost adaugat."),
                               sys::MessageKind::Warning);
        return;
    }
    host.pressNewContract();
    host.showDocumentPage(2); // "Contracte"
    // The contract's Servicii is copied into the client's TipAbon only when both datasets have a
    // current row; the client row is put into edit first.
    if (HasRows(dm.adoContract) && HasRows(dm.adoClienti)) {
        EnsureEditing(dm.adoClienti);
        dm.adoClienti.fieldByName(QStringLiteral("TipAbon")).setValue(ValueOf(dm.adoContract, QStringLiteral("Servicii")));
        dm.adoClienti.post();
    }
}

void Adaugaclient1Click(Tdm& dm, ClientRegisterHost& host, QWidget* parent)
{
    // The flag is reset before the dialog opens, because the dialog writes it only when OK is
    // pressed.
    host.setNewClientCancelled(false);
    qint64 newClient = 0;
    {
        // The dialog lives in its own scope: its id is read before it is destroyed, and the
        // contract step runs after it is gone.
        TfrmClientNou dialog(dm, host, parent);
        sys::Windows().showModal(dialog);
        newClient = dialog.newClientId();
    }
    // The new contract follows a client actually saved, never a dialog left with "Iesire".
    const bool contractAfterClient = ValueOf(dm.adoSetari, QStringLiteral("ContractNou")).toInt() != 0;
    // All three conditions are needed: a saved id, no refusal left set, and the ContractNou
    // setting turned on.
    if (newClient > 0 && !host.newClientCancelled() && contractAfterClient)
        NewContractForNewClient(dm, host, newClient);
}

} // namespace invoicing
