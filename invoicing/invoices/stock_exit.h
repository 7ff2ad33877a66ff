#pragma once
// Taking the goods of a validated invoice out of the stock database, and putting the
// goods of a storno invoice back. Each stock line (codm above 0) is handled by itself,
// in line order: a positive quantity consumes the product's stock layers and writes
// one "FF" movement per layer it touches; a negative quantity writes a return goods
// receipt with one "NIR" movement and puts the quantity back into the layer it came
// from. The whole invoice runs in one transaction: an error leaves stock as it was.
#include "common/money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

namespace invoicing {

// What the exit needs of the invoice header and its client.
struct StockExitInvoice {
    qint64 nf = 0;      // invoice number, already allocated
    QDate data;         // invoice date
    QString seriaF;     // invoice series
    QString cumparator; // the client, written into the movements
};

// One invoice line, as the invoice's lines dataset holds it.
struct StockExitLine {
    qint64 codm = 0;       // stock product; 0 for a price-list line
    double cantitate = 0;  // negative on a storno invoice
    suite::Currency valoare;
    suite::Currency pretUnitar;
    qint64 idActin = 0;    // the receipt movement of the layer the line was taken from
    QString denumire;      // the line's text, to name the product in a message
};

struct StockExitOutcome {
    bool alreadyDone = false; // the stock database held the invoice's exit already: nothing written
    int exitMovements = 0;
    int returnReceipts = 0;
    QStringList notices; // shown to the user after the exit was saved
};

// Whether the stock database holds the exit of this invoice already. The stock file has no
// column for it, so it is read from what the exit writes: an "FF" movement of one of the
// lines' products with the invoice's number and date, or a return receipt naming the
// invoice's number, series and date with a movement of one of those products. The exit
// runs in one transaction, so one such row means all of it was written.
bool StockExitDone(db::Connection& baza, const StockExitInvoice& invoice, const std::vector<StockExitLine>& lines);

// Runs the exit and return of every stock line of the invoice in one transaction, then
// shows the notices (a quantity the layers could not cover, a layer of quantity 0, goods
// that could not be put back) through the dialog service. A database error rolls
// everything back and propagates. `today` dates the return receipts. An invoice whose exit
// is done already (StockExitDone, checked under the stock database's write lock, so two
// workstations never both take it out) writes nothing and is told so with a message.
StockExitOutcome IssueStockFromInvoice(db::Connection& baza, const StockExitInvoice& invoice,
                                       const std::vector<StockExitLine>& lines,
                                       const QDate& today = QDate::currentDate());

// The question the validation asks first ("Doriti sa scadeti  marfa din stoc?"); No
// writes nothing and returns nullopt.
std::optional<StockExitOutcome> ConfirmAndIssueStockFromInvoice(db::Connection& baza,
                                                                const StockExitInvoice& invoice,
                                                                const std::vector<StockExitLine>& lines,
                                                                const QDate& today = QDate::currentDate());

} // namespace invoicing
