#pragma once
// The delivery notes behind the main window's page "Avize de insotire" and the invoice
// list's "Genereaza aviz din aceasta factura": a new note, its lines, "Valideaza", the
// details with the driver, the copy of an invoice. Created once at start.
#include <QString>
#include <functional>
#include <memory>

namespace invoicing {

class LineBuffer;
class Tdm;
class TfrmDetaliiAviz;
class TfrmMain;
class TfrmProfNoua;

class DeliveryNotes {
public:
    // `buffer` is the main window's line buffer; `main` may be null (tests of the rules).
    DeliveryNotes(Tdm& dm, LineBuffer& buffer, TfrmMain* main);
    ~DeliveryNotes();

    void install(TfrmMain& main);

    // The line entry on the note just made (mode and caption).
    std::function<void(int lineEntryMode, const QString& caption)> showLineEntry;

    void wwNavButton3Click();         // "Aviz nou"
    void wwNavButton13Click();        // "-": the current line
    void wwDBNavigator5ButtonClick(); // "Valideaza"
    void wwDBNavigator4Button2Click(); // "D"
    void Copy1Click();                // "Genereaza aviz din aceasta factura"

    TfrmProfNoua& frmProfNoua() { return *frmProfNoua_; }
    TfrmDetaliiAviz& frmDetaliiAviz() { return *frmDetaliiAviz_; }

private:
    Tdm& dm_;
    LineBuffer& buffer_;
    TfrmMain* main_ = nullptr; // the window installed on
    std::unique_ptr<TfrmProfNoua> frmProfNoua_;
    std::unique_ptr<TfrmDetaliiAviz> frmDetaliiAviz_;
};

} // namespace invoicing
