#pragma once
// The data of a busy firm, written into the programs' own databases: the invoicing
// database (produse.db) and the stock database (baza.db) as their schemas create them.
// The benchmarks measure on it and `suite-demo-firm` fills a suite folder with it, so
// that the costs they show are the ones a firm of that size meets: real time stamps
// over ten years, one client holding thousands of invoices, products with many layers.
// Deterministic: the same sizes always give the same rows.
#include <QDate>
#include <QString>

namespace bench {

struct FirmSize {
    int clients = 20000;
    int invoices = 100000;      // 2017 to the generation's "now", to the second
    int busiestInvoices = 3272; // of them, the busiest client's
    int lines = 300000;         // invoice lines, one to five an invoice
    int receipts = 50000;       // each pays one invoice in full
    int products = 5000;
    int layers = 50000;         // stock layers still holding goods
    int movements = 150000;     // receipts and exits of the stock cards
    int deepProducts = 200;     // products with `deepLayers` layers each (the rest share the others)
    int deepLayers = 25;

    // The same firm `divisor` times smaller (for tests), at least a few of everything.
    FirmSize scaledDown(int divisor) const;
    // The same firm `factor` times bigger (a product keeps its layers; the busiest client
    // and the deep products are as many times more).
    FirmSize scaledUp(int factor) const;
};

// What a benchmark needs to find its way in the firm.
struct FirmFacts {
    qint64 busiestClientId = 0;
    QString busiestClientName;
    qint64 nextInvoiceNumber = 0;
    int warehouse = 1;      // the warehouse of the deep products
    qint64 firstDeepProduct = 0; // CODM of the first product with `deepLayers` layers
};

// Creates the databases of a suite folder under `root` from the schema scripts of the
// source tree `sourceDir` (Belmisk/db/produse.db, Kestova/db/baza.db and Dum_Trel/db/rc.db).
// Existing files are kept (an empty placeholder rc.db gets the cash book's tables).
void CreateSuiteDatabases(const QString& sourceDir, const QString& root);

// Writes the firm into a suite's invoicing and stock databases, which must hold no
// client, invoice or stock product yet; throws std::runtime_error otherwise (a firm's
// real data is never mixed with the generated one). One transaction per database.
FirmFacts FillBusyFirm(const QString& produsePath, const QString& bazaPath, const FirmSize& size = {});

// The same for a laid-out suite folder.
FirmFacts FillSuiteFolder(const QString& root, const FirmSize& size = {});

// Writes the supplier invoices of the incoming-invoices program into a filled stock database
// (its 40 suppliers): categories, `invoices` invoices over the ten years, the older ones paid
// by bank order or card, and each supplier's balance. Does nothing when the database has no
// such tables or already holds supplier invoices. One transaction.
void FillIncomingInvoices(const QString& bazaPath, int invoices = 4000);

// Writes a cash book into an rc.db without sheets: `sheets` days in a row from `first`,
// each with `operationsPerSheet` operations (receipts and payments), the first sheet
// opening with 5000. One transaction. The sheets' balances are left unchained (as typed
// in before a re-chaining).
void FillCashBook(const QString& rcPath, int sheets = 3650, int operationsPerSheet = 30,
                  const QDate& first = QDate(2016, 1, 4));

// The first day of a cash book of `sheets` daily sheets that ends where the default one
// (3,650 sheets from 4 January 2016) ends: a bigger book is an older one.
QDate CashBookStart(int sheets);

} // namespace bench
