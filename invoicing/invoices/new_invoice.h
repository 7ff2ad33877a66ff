#pragma once
// The new-invoice road of the main window and the buttons of a not yet validated
// invoice: "Factura noua" (free invoices through the header dialog, or contract
// billing), adding lines later, deleting a line, the invoice details with the delegate;
// and the main window's line buffer. (The invoice preview is the printing's.)
//
// Windows that other parts of the program own are reached through `connections`;
// while one is not connected its action tells the user it is not available yet.
#include "invoicing/lines/line_buffer.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>

namespace invoicing {

class Tdm;
class TfrmMain;
class TForm3;
class TfrmPF;
struct NewInvoiceDefaults;

struct NewInvoiceConnections {
    // The line-entry window: sets the line-entry mode (0 invoice lines), captions the
    // window and shows it modally.
    std::function<void(int lineEntryMode, const QString& caption)> ShowLineEntry;
};

class NewInvoiceFlow {
public:
    // `main` may be null (tests of the rules).
    NewInvoiceFlow(Tdm& dm, TfrmMain* main);
    ~NewInvoiceFlow();
    NewInvoiceFlow(const NewInvoiceFlow&) = delete;
    NewInvoiceFlow& operator=(const NewInvoiceFlow&) = delete;

    // Plugs the handlers below into the main window's buttons.
    void install(TfrmMain& main);

    NewInvoiceConnections connections;
    LineBuffer lineBuffer; // the main window's buffer, kept until the program ends
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

    void BitBtn8Click();                 // "Factura noua"
    void wwDBNavigator2Button3Click();   // "Adauga produse pe factura"
    void wwDBNavigator2Button2Click();   // "-": deletes the current line
    void wwDBNavigator3Button2Click();   // "Detalii": TForm3
    void ClearLineBuffer() { lineBuffer.ClearLineBuffer(); }

    // The header's "Da": inserts the invoice with the header's values, saves it, makes
    // it current again by its new id and opens the line entry on it.
    void InsertNewInvoice(const NewInvoiceDefaults& defaults);

    TForm3& form3();
    TfrmPF& frmPF();

private:
    void freeInvoice();
    void contractInvoice();
    void showLineEntry(const QString& caption);
    void notAvailable();

    Tdm& dm_;
    TfrmMain* main_;
    std::unique_ptr<TForm3> form3_;
    std::unique_ptr<TfrmPF> frmPF_;
};

} // namespace invoicing
