#pragma once
// The cash book's data module: its two connections (rc.db, its own, and the stock
// database baza.db for the operation types) and every dataset of the program, with the
// sheet events every window gets: the operations follow the current sheet, a deleted
// sheet takes its operations with it, and the sheet-dependent controls of the main
// window are usable exactly while a sheet exists.
//
// The program makes one instance at start (`dm`) and keeps it until exit. Windows are
// reached only through the WindowsPort, message boxes through sys::Dialogs().
#include "cashbook/data/windows_port.h"
#include "common/format.h"
#include "ledgers/cash/cash_writer.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"

#include <QDate>
#include <QString>
#include <optional>

namespace cashbook {

class Tdm {
public:
    Tdm();
    ~Tdm();
    Tdm(const Tdm&) = delete;
    Tdm& operator=(const Tdm&) = delete;

    // Builds both connection strings (short form) from the folder of the running
    // executable and opens cnc, cncF, then Oper, Fise, setari and Categ. The first failure
    // shows one error box and skips the rest. Returns true when everything opened.
    bool DataModuleCreate(const QString& exeFolder);

    void setWindows(WindowsPort* windows); // nullptr: no window exists
    WindowsPort& windows() const { return *windows_; }

    // The main window's sheet-dependent controls: usable exactly while a sheet exists.
    void SetSheetControls();
    // "Nr total de fise: " + the number of sheets, into the second status panel.
    void ShowSheetCount();

    // The current sheet's id (0 when there is none).
    qint64 CurrentSheetId() const;

    // Shows what this program's writes changed in the book since the sheet list was read:
    // the list is read again from the first day a write changed (the sheets before it are as
    // they were), or whole when another program or workstation wrote the book meanwhile.
    void ShowBookChanges();

    // Reopens the listing of the operations of the sheets dated from `first` to `last`.
    void OpenListing(const QDate& first, const QDate& last);

    // The cash book shows numbers and dates the way the system does.
    suite::FormatSettings fs = suite::FormatSettings::system();

    db::Connection cnc{QStringLiteral("cnc")};   // rc.db
    db::Connection cncF{QStringLiteral("cncF")}; // baza.db (operation types)

    db::DataSet Oper;       // the current sheet's operations
    db::DataSet Fise;       // every sheet, by day
    db::DataSet setari;     // FooterRC: the sheet code
    db::DataSet Categ;      // CatFactIn of baza.db: operation types
    db::DataSet FiseLunare; // the operations of a period's sheets (month and period listings)
    db::DataSet testquery;  // scratch query; its statement is set before each use

    // Every dataset by name, for report templates and tests.
    db::DataSetRegistry registry;

private:
    void declareDataSets();
    void bindEvents();
    void FiseAfterScroll();
    void FiseBeforeDelete();
    void FiseAfterDelete();
    void FiseBeforePost();
    void OperBeforePost();
    void OperBeforeDelete();
    void ShowSheetAgain();
    qint64 BookVersion();
    bool ListInStep();
    bool RereadSheetsFrom(const QDate& day);

    NoWindows noWindows_;
    WindowsPort* windows_ = &noWindows_;
    // The book's version (another connection's commit changes it) when the sheet list was
    // last read whole, and the first place this program's writes changed since.
    qint64 listVersion_ = -1;
    std::optional<cash::SheetPlace> unshown_;
};

} // namespace cashbook
