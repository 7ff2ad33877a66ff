#pragma once
// The consumption voucher ("BC") of the stock program, without its windows: the number
// proposed for a date, the temporary lines kept in BC_TMP while the voucher is entered,
// and the confirmation that takes every line out of its product's stock layers.
//
// The confirmation checks everything before it writes: the number is an integer, every
// line's quantity is above 0, and each product's layers hold the sum of its lines (the
// review grid lets the user raise a quantity after it was picked). It then runs in one
// write transaction, so a failure half way leaves the layers and the card as they were.
#include "ledgers/stock/quantity.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

namespace db {
class Connection;
}
namespace suite {
struct FormatSettings;
}

namespace stock {

// The number proposed for a voucher dated `date`: the largest "BC" number of its year
// plus one, 1 when the year has none.
qint64 ProposedVoucherNumber(db::Connection& baza, const QDate& date);

// Empties BC_TMP (a new voucher, or the review window left with "Iesire").
void ClearVoucherLines(db::Connection& baza);

// A product of the picker with what its layers hold.
struct PickedProduct {
    qint64 productId = 0;
    QString cod;
    QString name;
    long double available = 0;
};

enum class AddLineOutcome {
    Added,       // the line is in BC_TMP
    Corrected,   // above the stock: nothing added, the stock is proposed
    NotPositive, // 0 or below: nothing added, the stock is proposed
    NotANumber,  // nothing added
    BadQuantity, // out of range or more than three decimals: nothing added
};

// Adds one line to BC_TMP with the quantity typed in `quantityText` (read with the
// program's decimal separator) when it is above 0, not above what is available and has
// at most three decimals.
AddLineOutcome AddVoucherLine(db::Connection& baza, const PickedProduct& product, const QString& quantityText,
                              const suite::FormatSettings& fs);

struct VoucherLine {
    qint64 id = 0;
    qint64 productId = 0;
    QString cod;
    QString name;
    QVariant quantity; // as stored; the grid can leave anything in it
};
std::vector<VoucherLine> ReadVoucherLines(db::Connection& baza);

struct VoucherHeader {
    QString numberText; // as typed in the number box
    QDateTime date;
    QString client;
    // The number proposed for the voucher; when the number box still holds it and another
    // desk has used it meanwhile, the voucher takes the next free number.
    std::optional<qint64> proposedNumber;
};

struct VoucherOutcome {
    bool done = false;
    QString refusal;        // why nothing was written
    QStringList notices;    // layer messages of the walk, shown after the exit
    qint64 lastProductId = 0;
    int movements = 0;
    qint64 number = 0;                   // the voucher's number
    std::optional<qint64> proposedTaken; // the proposed number another desk used meanwhile
};

// Texts shown by the road.
QString VoucherDoneText();        // "Produse scoase cu succes."
QString NoVoucherLinesText();     // "Nu ati adaugat nici un produs in BC-ul temporar"
QString QuantityCorrectedText();  // "Cantitatea de scos > StocExistent.Cantitatea a fost recorectata"
QString QuantityNotPositiveText(); // a quantity of 0 or below, corrected the same way
QString LineQuantityText();       // a line's quantity not above 0
// What the user is told when the proposed number was used meanwhile by another desk.
QString RenumberedText(qint64 proposed, qint64 number);

// Checks the voucher and, when it is sound, takes every line out of stock in one write
// transaction (lines in id order; a product on two lines: the second starts where the
// first left). The number is a whole number from 1 up not yet used in its year (checked
// under the write lock). Refused: nothing written and `refusal` says why.
VoucherOutcome ConfirmVoucher(db::Connection& baza, const VoucherHeader& header);

} // namespace stock
