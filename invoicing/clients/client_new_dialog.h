#pragma once
// TfrmClientNou "Client nou": a new client of the firm, as a natural person (name and
// CNP, identity card, the client is its own delegate) or as a legal person (firm, CIF,
// trade register, account and bank, a delegate of its own). Made for one use by
// Adaugaclient1Click and freed afterwards.
//
// Every input is checked before anything is written; the client row and its paid-until
// date are written together, once: after a save the dialog closes and a second OK
// cannot add the client again.
#include <QDateTime>
#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace widgets {
class DataSource;
class DateTimePicker;
class DBNavigator;
class PageControl;
} // namespace widgets

namespace invoicing {

class Tdm;
class ClientRegisterHost;

// "A platit pana pe" of a client whose last paid month is `month` (1 to 12) of `year`:
// the last second of that month.
QDateTime PaidUntil(int month, int year);

class TfrmClientNou : public QDialog {
    Q_OBJECT
public:
    TfrmClientNou(Tdm& dm, ClientRegisterHost& host, QWidget* parent = nullptr);
    ~TfrmClientNou() override;

    // Whether a client was saved, and its id.
    bool saved() const { return newClientId_ > 0; }
    qint64 newClientId() const { return newClientId_; }

    // ---- Handlers ----------------------------------------------------------------------
    void BitBtn1Click(); // "OK": saves the new client
    void cb1Click();     // "Pers juridica": the legal-person or natural-person layout
    void edCumparatorChange();
    void edCUIChange();
    void edSerieCChange();
    void edNrCICChange();
    void edSectiaCChange();
    void ComboBox1Change();
    void FormShow();

    bool legalPerson() const;

    // ---- Controls (designer names) -------------------------------------------------------
    widgets::PageControl* pages = nullptr; // "Date care apar pe factura", "Alte date"
    QCheckBox* cb1 = nullptr;              // "Pers juridica"
    QLineEdit* edCumparator = nullptr;
    QLineEdit* edRC = nullptr;
    QLineEdit* edCUI = nullptr;
    QLineEdit* edSediu = nullptr;
    QComboBox* ComboBox1 = nullptr; // county
    QLineEdit* edJudet = nullptr;   // hidden copy of the county
    QLineEdit* edCont = nullptr;
    QLineEdit* edBanca = nullptr;
    QLineEdit* edDelegat = nullptr;
    QLineEdit* edSerie = nullptr;
    QLineEdit* edNrCi = nullptr;
    QLineEdit* edSectia = nullptr;
    QLineEdit* edDelegatCNP = nullptr;
    QLineEdit* edSerieC = nullptr; // the client's own identity card
    QLineEdit* edNrCIC = nullptr;
    QLineEdit* edSectiaC = nullptr;
    widgets::DateTimePicker* wwDataElib = nullptr;
    widgets::DBNavigator* employees = nullptr; // moves the current employee (delegate)
    QComboBox* edZona = nullptr;
    QLineEdit* edMobil = nullptr;
    QLineEdit* edTel = nullptr;
    QLineEdit* edContact = nullptr;
    QLineEdit* edComentarii = nullptr; // hidden "Nr contract"
    QLineEdit* edTipAbon = nullptr;    // hidden "Abonament"
    QLineEdit* edIP = nullptr;
    QComboBox* wwDBComboBox2 = nullptr; // "Stare abonat"
    QLineEdit* edMAC = nullptr;
    QComboBox* cbLastMonth = nullptr; // "Ultima luna platita" (first item: none)
    QLineEdit* edAnul = nullptr;
    widgets::DateTimePicker* wwDataIn = nullptr;
    QComboBox* cbTip = nullptr;   // "Program"
    QComboBox* wwEchip = nullptr; // "Echipament"
    QComboBox* wwPropr = nullptr; // "Forma proprietate"
    QPushButton* Button2 = nullptr; // "OK"
    QPushButton* BitBtn2 = nullptr; // "Iesire"

    // Captions that change with the layout, and the inputs each layout shows.
    QLabel* lbCumparator = nullptr;
    QLabel* lbCUI = nullptr;
    QLabel* lbNote = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    QWidget* buildInvoicePage();
    QWidget* buildOtherPage();
    QLineEdit* edit(const char* name, int maxLength);
    QComboBox* combo(const char* name, const QStringList& items, bool editable);
    QLabel* caption(const QString& text, QWidget* buddy);
    // The first refusal of the typed values ("" when they may be saved).
    QString refusal() const;
    qint64 insertClient();
    void showSavedClient(qint64 id);

    Tdm& dm_;
    ClientRegisterHost& host_;
    widgets::DataSource* employeesSource_ = nullptr;
    QList<QWidget*> legalOnly_;   // "Reg. Com.", "Cont", "Banca" and their edits
    QList<QWidget*> naturalOnly_; // the note and the client's identity card
    qint64 newClientId_ = 0;
};

// "&Client Nou" / "Adauga client nou": the dialog, then, for a client actually saved and
// with `Setari.ContractNou` set, the new-contract step.
void Adaugaclient1Click(Tdm& dm, ClientRegisterHost& host, QWidget* parent = nullptr);

// The new-contract step for the client just saved (`clientId`), which the dialog made
// current: "Contract nou", the page "Contracte", and the contract's service as the
// client's subscription. When another client is current the step is skipped with a message.
void NewContractForNewClient(Tdm& dm, ClientRegisterHost& host, qint64 clientId);

} // namespace invoicing
