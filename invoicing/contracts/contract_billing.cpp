/*
 * Turns a contract's services into one stored document, runs the mass billing and disconnects
 * non-payers. ContractBiller prepares its statements once in Statements and reuses them on each
 * bill call. Inside a write transaction, bill reads the client and contract again and stops when
 * either is gone, the client is inactive or the contract has no services. It then takes an invoice
 * number for a Factura and inserts the header and one line per service. Finally it grants the free
 * month and writes the rounded line sums back into the header. RunMassBilling filters clients
 * through MassRunBills, finds each one's newest contract with currentContractOf, and wraps each
 * bill in a transaction of its own.
 */
#include "invoicing/contracts/contract_billing.h"

#include "common/format.h"
#include "invoicing/arithmetic/document_arithmetic.h"
#include "invoicing/contracts/contract_amounts.h"
#include "invoicing/data/data_module.h"
#include "invoicing/invoices/invoice_validation.h"
#include "platform/db/command.h"
#include "platform/db/dataset_helpers.h"
#include "platform/db/numbering.h"
#include "platform/db/transaction.h"
#include "platform/db/value.h"

#include <exception>

namespace invoicing {

using db::ValueOf;
using suite::Currency;

namespace {

const QString kPurpose = QStringLiteral("Facturarea din contract");

// A null value becomes an empty QString, the form that names, currency codes and contract numbers
// are built from below.
QString Text(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

} // namespace

QString KindText(BilledKind kind)
{
    return kind == BilledKind::Factura ? QStringLiteral("Factura") : QStringLiteral("Proforma");
}

QString OneClientPeriod(const PaidUntilChoice& choice)
{
    return QStringLiteral(" pe ") + choice.monthName + QLatin1Char(' ') + QString::number(choice.year);
}

QString MassRunPeriod(const PaidUntilChoice& choice)
{
    return QStringLiteral(" pe ") + choice.monthName + QLatin1Char('/') + QString::number(choice.year);
}

BillingOperator LoggedInOperator(const Tdm& dm)
{
    // Reads the current row of the Angajati dataset, so the document names whichever employee that
    // dataset is positioned on.
    return {OperatorText(dm.Angajati), ValueOf(dm.Angajati, QStringLiteral("CNP")).toString()};
}

QString NoServicesText(qint64 clientId, BilledKind kind)
{
    return QStringLiteral("Acest client cu id-ul= ") + QString::number(clientId) +
           QStringLiteral(" nu are servicii contractate! Nu i se adauga ") + KindText(kind) +
           QStringLiteral(" cu serviciile contractate.");
}

QString NoServicesMassRunText(qint64 clientId)
{
    return QStringLiteral("Acest client cu id-ul=") + QString::number(clientId) +
           QStringLiteral(" nu are servicii pe contract!. Nu i se adauga factura cu serviciile contractate.");
}

// ---- One document ----------------------------------------------------------------------

struct ContractBiller::Statements {
    // The header insert fixes Termenplata at '30' and uses :data for both data and DataExped. Each
    // line gets an empty serie and codm 0.
    explicit Statements(db::Connection& cnc)
        : client(cnc,
                 QStringLiteral("Select Cumparator, CUI, RegCom, Sediul, Judet, Cont, Banca, Delegat, CNPDelegat, "
                                "SerieBuletin, NrBuletin, Sectia, Stare from Clienti where id = :id"),
                 kPurpose),
          contract(cnc, QStringLiteral("Select Nr, data, moneda from Contracte where id = :id and id_cump = :idc"),
                   kPurpose),
          currentContract(cnc,
                          QStringLiteral("Select id from Contracte where id_cump = :idc order by data desc, id LIMIT 1"),
                          kPurpose),
          services(cnc,
                   QStringLiteral("Select Servicii, UM, Cantitate, PretUnitarLei, CotaTVA from ServiciipeContract "
                                  "where id_contract = :id order by ID"),
                   kPurpose),
          settings(cnc,
                   QStringLiteral("Select ID, PlatitorTVA, cotaTVA, SeriaFact, Mijl from Setari order by ID LIMIT 1"),
                   kPurpose),
          header(cnc,
                 QStringLiteral(
                     "Insert into Facturi (id_cump, Cumparator, CUI_Cumparator, RegCom_Cumparator, SediulCumparator, "
                     "judetulCumparator, ContulCumparator, BancaCumparator, NumeDelegat, DelegatCNP, SeriaBuletin, "
                     "NrBuletin, Sectia, Operator, CNP, Transport, TipFact, cotaTVA, Termenplata, data, DataExped, "
                     "SeriaF, moneda, nf, Luna, contract) values (:idc, :Cumparator, :CUI, :RegCom, :Sediul, "
                     ":Judet, :Cont, :Banca, :Delegat, :CNPDelegat, :SerieBuletin, :NrBuletin, :Sectia, :Operator, "
                     ":CNP, :Transport, :TipFact, :cotaTVA, '30', :data, :data, :SeriaF, :moneda, :nf, :Luna, "
                     ":contract)"),
                 kPurpose),
          line(cnc,
               QStringLiteral("INSERT INTO servcumparate (Denumire, UM, Cantitate, PretUnitar, Valoare, ValoareTVA, "
                              "id_fact, NC, categorie, serie, codm) VALUES (:Denumire, :UM, :Cantitate, "
                              ":PretUnitar, :Valoare, :ValoareTVA, :id_fact, :NC, :categorie, '', 0)"),
               kPurpose),
          grant(cnc, QStringLiteral("Update LuniGratuite set Acordata = 1 where id = :id"), kPurpose),
          sums(cnc,
               QStringLiteral("Select Sum(ValoareTVA), Sum(Valoare), Sum(Valoare+ValoareTVA) from ServCumparate "
                              "where id_fact = :id"),
               kPurpose),
          totals(cnc,
                 QStringLiteral("Update Facturi set Valoare = :v, ValoareTVA = :t, Total = :tot where id = :id"),
                 kPurpose),
          lastInvoice(cnc, QStringLiteral("Update Clienti set UltimaFactura = :d where id = :id"), kPurpose)
    {
    }
    db::Command client, contract, currentContract, services, settings, header, line, grant, sums,
        totals, lastInvoice;
};

ContractBiller::ContractBiller(db::Connection& cnc) : cnc_(cnc), s_(std::make_unique<Statements>(cnc)) {}

ContractBiller::~ContractBiller() = default;

QVariant ContractBiller::currentContractOf(qint64 clientId)
{
    // Takes the contract with the latest data. Among contracts of the same date the lowest id
    // wins, because id sorts ascending.
    db::Command& q = s_->currentContract;
    q.bind(QStringLiteral("idc"), clientId);
    const QVariant id = q.scalar();
    // When the client has no contract the result is a null QVariant, which RunMassBilling tests
    // with isNull to skip bill.
    return id.isValid() ? id : QVariant();
}

namespace {

// Fields follow the column order of the services query: Servicii, UM, Cantitate, PretUnitarLei,
// CotaTVA.
struct Service {
    QString servicii;
    QVariant um;
    double cantitate = 0;
    Currency pretUnitarLei;
    Currency cotaTva;
};

// Reads the rows of a query with its bindings, then lets the statement go.
template <typename Row>
QList<Row> ReadAll(db::Command& q, Row (*read)(const db::Command&))
{
    QList<Row> rows;
    q.reset();
    while (q.step())
        rows.append(read(q));
    q.reset();
    return rows;
}

Service ReadService(const db::Command& q)
{
    return {Text(q.column(0)), q.column(1), q.column(2).toDouble(), db::VariantToCurrency(q.column(3)),
            db::VariantToCurrency(q.column(4))};
}

QVariantList ReadRow(const db::Command& q)
{
    QVariantList row;
    for (int i = 0; i < const_cast<db::Command&>(q).columnCount(); ++i)
        row.append(q.column(i));
    return row;
}

} // namespace

BillingResult ContractBiller::bill(const BillingRequest& r)
{
    Statements& s = *s_;
    BillingResult result;
    // Every early return below comes before the header insert, so no row of the document exists
    // yet when it is taken.
    db::Transaction t(cnc_, db::Transaction::Mode::Write);

    // What the user saw, read again under the write lock.
    s.client.bind(QStringLiteral("id"), r.clientId);
    const QList<QVariantList> clients = ReadAll<QVariantList>(s.client, &ReadRow);
    s.contract.bind(QStringLiteral("id"), r.contractId);
    s.contract.bind(QStringLiteral("idc"), r.clientId);
    const QList<QVariantList> contracts = ReadAll<QVariantList>(s.contract, &ReadRow);
    if (clients.isEmpty() || contracts.isEmpty()) {
        result.outcome = BillingResult::Outcome::Gone;
        return result;
    }
    const QVariantList& client = clients.first();
    // Column 12 is Stare, the last column of the client query. A null state counts as active here,
    // while MassRunBills skips it.
    const QVariant stare = client.at(12);
    if (!stare.isNull() && (stare.toInt() == 2 || stare.toInt() == 3)) {
        result.outcome = BillingResult::Outcome::Inactive;
        return result;
    }
    s.services.bind(QStringLiteral("id"), r.contractId);
    const QList<Service> services = ReadAll<Service>(s.services, &ReadService);
    if (services.isEmpty()) {
        result.outcome = BillingResult::Outcome::NoServices;
        return result;
    }
    const QVariantList& contract = contracts.first();
    const QString moneda = Text(contract.at(2));
    // The decimals of the contract's currency round every line and the header totals of this
    // document.
    const int decimals = MoneyDecimals(moneda);
    const QString yearText = QString::number(r.choice.year);
    // The row found here is the one granted below, whatever the case its month was typed in.
    const std::optional<FreeMonth> freeMonth = FreeMonthOf(cnc_, r.contractId, r.choice.monthName, yearText);
    result.freeMonth = freeMonth.has_value();
    const QString suffix = result.freeMonth ? kFreeMonthSuffix : QString();

    const QList<QVariantList> settingsRows = ReadAll<QVariantList>(s.settings, &ReadRow);
    // With no Setari row, five null values are used. The document is then not a VAT payer, and it
    // gets no series and no transport.
    const QVariantList settings = settingsRows.isEmpty() ? QVariantList(5) : settingsRows.first();
    // Both the flag and a nonzero rate are needed. For example, PlatitorTVA 1 with cotaTVA 0 gives
    // TipFact 4 and "Fara TVA".
    const bool vatPayer = settings.at(1).toLongLong() != 0 && db::VariantToCurrency(settings.at(2)).count != 0;

    if (r.kind == BilledKind::Factura) {
        // The number is taken, checked free and the counter moved on with the document.
        const db::CounterColumn counter = InvoiceCounter(settings.at(0));
        // A proforma never reaches this block, so it keeps nf 0 from BillingResult's default.
        result.nf = db::CounterValue(cnc_, counter);
        // When the counter's number is not given, the call returns NumberTaken before anything of
        // the document is inserted.
        if (db::TakeChosenNumber(cnc_, counter, result.nf, InvoiceNumbers()) != db::ChosenNumber::Given) {
            result.outcome = BillingResult::Outcome::NumberTaken;
            return result;
        }
    }

    const QDateTime contractDate = db::FromIsoText(Text(contract.at(1)));
    // For example, Nr 12 with a valid date gives "12/" followed by the formatted date. An
    // unreadable date leaves just "12/".
    const QString contractText =
        Text(contract.at(0)) + QLatin1Char('/') +
        (contractDate.isValid() ? suite::DateToStr(contractDate.date(), suite::FormatSettings::invoicing()) : QString());

    db::Command& h = s.header;
    // These names follow the first twelve columns of the client query in order, since column i is
    // bound to clientParams[i]. Reordering either list binds the wrong values.
    const char* const clientParams[] = {"Cumparator", "CUI",        "RegCom",       "Sediul",    "Judet", "Cont",
                                        "Banca",      "Delegat",    "CNPDelegat",   "SerieBuletin", "NrBuletin",
                                        "Sectia"};
    for (int i = 0; i < 12; ++i)
        h.bind(QString::fromUtf8(clientParams[i]), client.at(i));
    h.bind(QStringLiteral("idc"), r.clientId);
    h.bind(QStringLiteral("Operator"), r.op.text);
    h.bind(QStringLiteral("CNP"), r.op.cnp);
    // Only the one-client path names the firm's transport, taken from Setari's Mijl. The mass run
    // binds null.
    h.bind(QStringLiteral("Transport"), r.oneClient ? settings.at(4) : QVariant());
    // A VAT payer gets TipFact 0; otherwise TipFact is 4 and the rate text is "Fara TVA".
    h.bind(QStringLiteral("TipFact"), vatPayer ? 0 : 4);
    h.bind(QStringLiteral("cotaTVA"), vatPayer ? suite::CurrToStr(db::VariantToCurrency(settings.at(2)).count,
                                                                  suite::FormatSettings::invoicing())
                                               : QStringLiteral("Fara TVA"));
    h.bind(QStringLiteral("data"), r.now);
    h.bind(QStringLiteral("SeriaF"), settings.at(3));
    h.bind(QStringLiteral("moneda"), moneda);
    h.bind(QStringLiteral("nf"), result.nf);
    // For example, " pe Martie 2024" plus " GRATUITA" in a free month.
    h.bind(QStringLiteral("Luna"), r.period + suffix);
    h.bind(QStringLiteral("contract"), contractText);
    h.execute();
    result.invoiceId = h.lastInsertId();

    bool grant = false;
    int nc = 0;
    for (const Service& service : services) {
        // For example, "Internet pe Martie/2024 GRATUITA". A service whose own name contains
        // GRATUITA is billed at zero even outside a free month.
        const QString denumire = service.servicii + r.period + suffix;
        const bool free = IsFreeLine(denumire);
        // grant becomes true once any line is free. The update below also needs a free-month row.
        grant = grant || free;
        const BilledLineAmounts a = BilledLine(service.pretUnitarLei, service.cantitate, service.cotaTva,
                                               r.choice.discount, decimals, free);
        db::Command& l = s.line;
        l.bind(QStringLiteral("Denumire"), denumire);
        l.bind(QStringLiteral("UM"), service.um);
        l.bind(QStringLiteral("Cantitate"), service.cantitate);
        l.bind(QStringLiteral("PretUnitar"), db::CurrencyVariant(a.pretUnitar));
        l.bind(QStringLiteral("Valoare"), db::CurrencyVariant(a.valoare));
        l.bind(QStringLiteral("ValoareTVA"), db::CurrencyVariant(a.valoareTva));
        l.bind(QStringLiteral("id_fact"), result.invoiceId);
        // Lines are numbered 1, 2, 3 and so on, in the ID order of the contract's services.
        l.bind(QStringLiteral("NC"), ++nc);
        l.bind(QStringLiteral("categorie"), r.categorie);
        l.execute();
    }
    // A service named free grants the month's row found above (under this write), if any.
    if (grant && freeMonth) {
        s.grant.bind(QStringLiteral("id"), freeMonth->id);
        s.grant.execute();
    }

    s.sums.bind(QStringLiteral("id"), result.invoiceId);
    const QList<QVariantList> sums = ReadAll<QVariantList>(s.sums, &ReadRow);
    LineSums lineSums;
    // An aggregate without GROUP BY always returns one row, so first() exists. Sum(Valoare) is
    // null only when no line matched the invoice id.
    lineSums.anyLine = !sums.first().at(1).isNull();
    lineSums.vat = db::VariantToCurrency(sums.first().at(0));
    lineSums.value = db::VariantToCurrency(sums.first().at(1));
    lineSums.total = db::VariantToCurrency(sums.first().at(2));
    // The header's totals are the summed line amounts rounded to the currency's decimals, not
    // amounts computed again from the services.
    const DocumentTotals totals = RoundTotals(lineSums, decimals);
    s.totals.bind(QStringLiteral("v"), db::CurrencyVariant(totals.valoare));
    s.totals.bind(QStringLiteral("t"), db::CurrencyVariant(totals.valoareTva));
    s.totals.bind(QStringLiteral("tot"), db::CurrencyVariant(totals.total));
    s.totals.bind(QStringLiteral("id"), result.invoiceId);
    s.totals.execute();

    // Only an invoice moves the client's UltimaFactura; a proforma leaves it alone.
    // DisconnectNonPayers therefore measures from the last invoice only.
    if (r.kind == BilledKind::Factura) {
        s.lastInvoice.bind(QStringLiteral("d"), r.now);
        s.lastInvoice.bind(QStringLiteral("id"), r.clientId);
        s.lastInvoice.execute();
    }
    t.commit();
    return result;
}

// ---- The mass run ------------------------------------------------------------------

bool MassRunBills(const MassRunClient& c, const QDateTime& endOfMonth)
{
    // A null state is never billed here, although bill itself would accept it.
    if (!c.ticked || c.stare.isNull())
        return false;
    const int stare = c.stare.toInt();
    // These states match kMassRunFilter: 0, 1 and 4 through 8.
    if (!(stare == 0 || stare == 1 || (stare >= 4 && stare <= 8)))
        return false;
    // An empty date counts as the earliest one.
    return !c.paidUntil.isValid() || c.paidUntil < endOfMonth;
}

namespace {

QString Listed(const QString& title, const QStringList& names)
{
    // For example, 25 names give the title, "25: ", the first 20 names joined by commas, then " si
    // inca 5".
    constexpr int kShown = 20;
    QString text = title + QString::number(names.size());
    if (names.isEmpty())
        return text;
    text += QStringLiteral(": ") + QStringList(names.mid(0, kShown)).join(QStringLiteral(", "));
    if (names.size() > kShown)
        text += QStringLiteral(" si inca ") + QString::number(names.size() - kShown);
    return text;
}

} // namespace

QString MassRunReport::text() const
{
    QStringList parts{QStringLiteral("Emiterea din contract s-a terminat."),
                      Listed(QStringLiteral("Clienti facturati: "), billed),
                      Listed(QStringLiteral("Clienti sariti (nebifati, inactivi sau platiti in avans): "), skipped)};
    // Each entry is already a full NoServicesMassRunText sentence, and Listed joins those
    // sentences with commas.
    if (!noServices.isEmpty())
        parts << Listed(QStringLiteral("Clienti fara servicii pe contract: "), noServices);
    // Failures are not capped at twenty. Each one is listed in full on its own line, after the
    // count.
    if (!failed.isEmpty())
        parts << QStringLiteral("Clienti la care emiterea a esuat (nu s-a scris nimic pentru ei): ") +
                     QString::number(failed.size()) + QLatin1Char('\n') + failed.join(QLatin1Char('\n'));
    return parts.join(QLatin1Char('\n'));
}

MassRunReport RunMassBilling(Tdm& dm, const QList<MassRunClient>& clients, const BillingRequest& request)
{
    MassRunReport report;
    // One biller serves the whole run, so its statements are prepared once for all clients.
    ContractBiller biller(dm.cnc);
    const QDateTime end = EndOfMonth(request.choice.year, request.choice.month);
    for (const MassRunClient& c : clients) {
        if (!MassRunBills(c, end)) {
            report.skipped << c.name;
            continue;
        }
        const QString name = c.name + QStringLiteral(" (id ") + QString::number(c.id) + QLatin1Char(')');
        try {
            // When bill or anything else here throws, commit is skipped, so only this client's
            // writes are dropped before the catch reports it and the loop moves on.
            db::Transaction t(dm.cnc, db::Transaction::Mode::Write);
            BillingRequest r = request;
            r.oneClient = false;
            r.clientId = c.id;
            r.contractId = biller.currentContractOf(c.id);
            // A client without any contract is reported like a contract without services, and bill
            // is not called.
            const BillingResult result = r.contractId.isNull()
                                             ? BillingResult{BillingResult::Outcome::NoServices}
                                             : biller.bill(r);
            switch (result.outcome) {
            case BillingResult::Outcome::Billed:
                // The balance is recalculated now, while the client list's refresh is put off with
                // Later.
                dm.RecalcClientBalance(c.id, Tdm::ClientListRefresh::Later);
                report.billed << c.name;
                break;
            case BillingResult::Outcome::NoServices:
                report.noServices << NoServicesMassRunText(c.id);
                break;
            case BillingResult::Outcome::Inactive:
            case BillingResult::Outcome::Gone:
                report.skipped << c.name;
                break;
            // Reported as a failure with its reason, and the run goes on with the next client.
            case BillingResult::Outcome::NumberTaken:
                report.failed << name + QStringLiteral(": numarul facturii a mai fost alocat");
                break;
            }
            t.commit();
        } catch (const std::exception& e) {
            report.failed << name + QStringLiteral(": ") + QString::fromUtf8(e.what());
        }
    }
    return report;
}

// ---- "Decablari" ---------------------------------------------------------------------

int DisconnectNonPayers(db::Connection& cnc, const QDateTime& today)
{
    // Whole days between the dates, whatever their hours.
    db::Transaction t(cnc, db::Transaction::Mode::Write);
    // Compares dates only. For example, last receipt on 1 March and last invoice on 2 April is 32
    // days, more than 31, so Stare becomes 0.
    db::Command afterReceipt(
        cnc,
        QStringLiteral("Update Clienti Set Stare=0 Where julianday(date(UltimaFactura)) - "
                       "julianday(date(UltimaIncasare)) > 31 and UltimaIncasare is not null"),
        QStringLiteral("Decablari"));
    // For clients that never paid, the age of the last invoice is measured against the given
    // today. For example, an invoice on 3 April is 32 days old on 5 May.
    db::Command neverPaid(cnc,
                          QStringLiteral("Update Clienti Set Stare=0 Where julianday(date(:today)) - "
                                         "julianday(date(UltimaFactura)) > 31 and UltimaIncasare is null"),
                          QStringLiteral("Decablari"));
    // Bound as ISO text so that SQLite's date() can parse it.
    neverPaid.bind(QStringLiteral("today"), db::ToIsoText(today));
    // A client matches at most one update, since one needs UltimaIncasare null and the other not
    // null. Adding the two counts therefore counts no row twice.
    const int changed = afterReceipt.execute() + neverPaid.execute();
    t.commit();
    return changed;
}

} // namespace invoicing
