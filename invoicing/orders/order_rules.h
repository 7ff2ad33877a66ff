#pragma once
// Orders of the current client (adoComenzi) and what is made of them: a new order, a
// delivery note or an invoice with the order's lines, an invoice with one summary line,
// the sum of the checked orders and the period of the order reports. Each conversion
// writes the new document with all its lines in one transaction, makes it current by its
// id and leaves the order as it was.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

namespace invoicing {

class LineBuffer;
class Tdm;

// What TfrmComandaNoua asks for.
struct NewOrder {
    QDateTime data;
    QString Comentariu; // observations
};

// Writes the order for the current client with the buyer as it is today, the operator,
// the firm's CNP and VAT rate, `dataExped` (the main window's working date), in lei.
// Returns its id, current in adoComenzi (null when there is no client).
QVariant InsertOrder(Tdm& dm, const NewOrder& order, const QDateTime& dataExped);

// Whether the current order has lines (the conversions do nothing otherwise).
bool OrderHasLines(Tdm& dm);

// "Genereaza aviz": a delivery note in lei with the order's lines and totals. Returns
// whether it was written ("Aviz adaugat." shown).
bool OrderToDeliveryNote(Tdm& dm, LineBuffer& buffer);

// "Genereaza factura": an invoice not yet validated, in lei, with the order's lines and
// totals, the client's delegate. Returns whether it was written.
bool OrderToInvoice(Tdm& dm, LineBuffer& buffer);

// "Genereaza factura cu \"Servicii conform\"": an invoice with one line for the whole
// order (quantity 1, unit price 0, the order's value and VAT), the delegate of the
// delegates list. Returns whether it was written.
bool OrderToSummaryInvoice(Tdm& dm);

// "Suma comenzilor bifate": "Total: ...; TVA=...; Valoare=..." of the client's checked
// orders (nothing after the labels when none is checked).
QString CheckedOrdersSum(Tdm& dm);

// Opens the two period datasets of the order reports for whole days `from` to `to`.
void OpenOrderPeriod(Tdm& dm, const QDate& from, const QDate& to);

} // namespace invoicing
