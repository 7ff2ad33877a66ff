/*
 * Builds a repeatable, made-up business (clients, a price list, invoices, payments, stock receipts
 * and exits, supplier invoices, a cash book) and writes it into empty SQLite databases for timing
 * runs. FillBusyFirm drives it: one fixed-seed generator feeds MakeClients, MakePriceList,
 * MakeInvoices and MakeStock in that order, so changing any draw shifts all later data. The
 * writers then run in two transactions, stock first because WriteStock sets each product's first
 * receipt movement, which WriteInvoices stores on stock lines. WriteReceipts lowers client
 * balances and marks invoices paid before SettleClients adds invoice totals and WriteClients
 * writes the rows. Small RAII statements bind placeholders left to right by chained calls.
 */
#include "busy_firm.h"

#include "platform/db/connection.h"
#include "platform/db/create_database.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <array>
#include <cstdio>
#include <numeric>
#include <random>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {

namespace {

using Rng = std::mt19937_64;
using Seconds = long long; // since 1970-01-01 00:00:00, local time of the firm

// The firm's ten years: from its first working day to a fixed "now", so every run
// writes the same rows.
constexpr Seconds kDay = 86400;

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
long long DaysFromCivil(int y, int m, int d)
{
    // Counts the year from March, so January and February become months 10 and 11 of the previous
    // year and the leap day falls at the end of the counted year.
    y -= m <= 2;
    // A 400-year cycle; for negative years the 399 shift makes the division round down instead of
    // toward zero.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the March-based year: (153 * month + 2) / 5 sums the repeating 31/30 month lengths,
    // so 1 March gives 0 and 1 January gives 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    // Day of the 400-year cycle: 365 a year plus one leap day every fourth year, minus one every
    // hundredth.
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 days make a 400-year cycle; 719468 shifts the origin so that 1970-01-01 gives 0
    // (y=1969, era 4, yoe 369, doy 306, doe 135080, 584388 + 135080 - 719468 = 0).
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

// Inverse of DaysFromCivil: 0 traces back to era 4, doe 135080, yoe 369, doy 306, month index 10,
// giving 1970-01-01.
void CivilFromDays(long long z, int& y, int& m, int& d)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Subtracts the cycle's leap days before dividing by 365, so the last day of a leap year still
    // lands in that year and not the next.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Month counted from March (0 = March, 10 = January, 11 = February).
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the civil year after the March-based one.
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// Fixed ends of the timeline stand in for "now", so the same seed always writes the same rows.
const Seconds kStart = DaysFromCivil(2017, 1, 3) * kDay;
const Seconds kEnd = DaysFromCivil(2026, 12, 11) * kDay;

// "YYYY-MM-DD HH:MM:SS", as the programs store a date.
std::string Stamp(Seconds s)
{
    int y, m, d;
    CivilFromDays(s / kDay, y, m, d);
    const long long t = s % kDay;
    // Nineteen characters plus the terminator fit in 24.
    char buf[24];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02lld:%02lld:%02lld", y, m, d, t / 3600, t / 60 % 60, t % 60);
    return buf;
}

// Calendar year of a moment, used to number goods-receipt documents per year and to date
// contracts.
int YearOf(Seconds s)
{
    int y, m, d;
    CivilFromDays(s / kDay, y, m, d);
    return y;
}

// A moment of a working day between 08:00 and 18:00, Monday to Saturday.
Seconds WorkingMoment(Rng& rng, Seconds from, Seconds to)
{
    std::uniform_int_distribution<Seconds> day(from / kDay, std::max(from / kDay, to / kDay - 1));
    long long dd = day(rng);
    // Day 0 was a Thursday, so day 3 is the first Sunday: (3 + 4) % 7 == 0. A Sunday is moved to
    // Monday, unless Sunday is the last day of the range, in which case it stays.
    if ((dd + 4) % 7 == 0) // Sunday (1970-01-01 was a Thursday)
        dd = std::min(dd + 1, std::max(from / kDay, to / kDay - 1));
    // 36000 seconds span the ten working hours.
    return dd * kDay + 8 * 3600 + static_cast<Seconds>(rng() % (10 * 3600));
}

// VAT rate of a date: 19 % until the end of July 2025, 21 % since.
int VatRate(Seconds s)
{
    static const Seconds change = DaysFromCivil(2025, 8, 1) * kDay;
    return s < change ? 19 : 21;
}

long long VatOf(long long netCents, int rate)
{
    // VAT in cents rounded half up for non-negative amounts: 1234 cents at 19 % gives (23446 + 50)
    // / 100 = 234.
    return (netCents * rate + 50) / 100;
}

double Money(long long cents)
{
    return static_cast<double>(cents) / 100.0;
}

int Pick(Rng& rng, int n)
{
    // Uniform enough index in [0, n); n must be positive, since a modulo by zero is undefined.
    return static_cast<int>(rng() % static_cast<unsigned long long>(n));
}

template <class T, std::size_t N>
const T& PickOf(Rng& rng, const std::array<T, N>& a)
{
    // Random element of a fixed-size table, drawing from the shared generator.
    return a[static_cast<std::size_t>(Pick(rng, static_cast<int>(N)))];
}

// ---- Statements ------------------------------------------------------------------------

class Stmt {
public:
    // Prepares one statement; each call operator binds the next placeholder, so s(a)(b)(c).run()
    // fills ?1, ?2, ?3 in order and a binding may be split over several chained expressions before
    // run.
    Stmt(sqlite3* h, const char* sql) : h_(h)
    {
        if (sqlite3_prepare_v2(h, sql, -1, &st_, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("generator: ") + sqlite3_errmsg(h));
    }
    // Finalizing releases the prepared statement with the object, including after a thrown error
    // in a writer.
    ~Stmt() { sqlite3_finalize(st_); }
    // Copies are forbidden because two copies would finalize the same statement handle.
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;

    // int and long long are both bound as 64-bit integers.
    Stmt& operator()(long long v) { sqlite3_bind_int64(st_, ++i_, v); return *this; }
    Stmt& operator()(int v) { sqlite3_bind_int64(st_, ++i_, v); return *this; }
    Stmt& operator()(double v) { sqlite3_bind_double(st_, ++i_, v); return *this; }
    Stmt& operator()(const std::string& v)
    {
        // SQLITE_TRANSIENT makes SQLite copy the text, so temporaries such as Stamp(...) results
        // may die before run().
        sqlite3_bind_text(st_, ++i_, v.c_str(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Stmt& operator()(const char* v)
    {
        // SQLITE_STATIC keeps only the pointer, so the text must outlive the step; the callers
        // here pass literals and entries of static tables.
        sqlite3_bind_text(st_, ++i_, v, -1, SQLITE_STATIC);
        return *this;
    }
    // Binds SQL NULL to the next placeholder and advances the index like the other binders.
    Stmt& null() { sqlite3_bind_null(st_, ++i_); return *this; }
    // Expects the statement to finish with no rows (INSERT or UPDATE); then resets it, clears the
    // bindings and restarts the index so the next row binds from placeholder 1 with nothing left
    // over.
    void run()
    {
        if (sqlite3_step(st_) != SQLITE_DONE)
            throw std::runtime_error(std::string("generator: ") + sqlite3_errmsg(h_));
        sqlite3_reset(st_);
        sqlite3_clear_bindings(st_);
        i_ = 0;
    }

private:
    // Kept for error messages from sqlite3_errmsg.
    sqlite3* h_;
    sqlite3_stmt* st_ = nullptr;
    // Number of placeholders bound so far for the current row.
    int i_ = 0;
};

// Runs SQL that returns no rows; SQLite's error text is copied into the exception before it is
// freed.
void Exec(sqlite3* h, const char* sql)
{
    char* err = nullptr;
    if (sqlite3_exec(h, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        const std::string text = err ? err : "error";
        sqlite3_free(err);
        throw std::runtime_error("generator: " + text);
    }
}

// Row count of a table; the name is pasted into the SQL, so it is called only with fixed table
// names here.
long long Count(sqlite3* h, const char* table)
{
    sqlite3_stmt* st = nullptr;
    const std::string sql = std::string("select count(*) from ") + table;
    if (sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("generator: ") + sqlite3_errmsg(h));
    sqlite3_step(st);
    const long long n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return n;
}

// ---- Names -----------------------------------------------------------------------------

const std::array<const char*, 40> kSurnames = {
    "Popescu", "Ionescu", "Popa", "Pop", "Constantin", "Stan", "Dumitru", "Stoica", "Gheorghe", "Matei",
    "Ciobanu", "Rusu", "Munteanu", "Moldovan", "Lungu", "Florea", "Oprea", "Dinu", "Tudor", "Ene",
    "Șerban", "Țurcanu", "Bălan", "Sârbu", "Mărginean", "Roșca", "Lăzărescu", "Vlădescu", "Neagu", "Iordache",
    "Cristea", "Toma", "Barbu", "Nistor", "Ardeleanu", "Avram", "Coman", "Voicu", "Mocanu", "Ştefănescu"};
// First names, also used for delegates and supplier-free person clients.
const std::array<const char*, 24> kFirstNames = {
    "Ion", "Maria", "Andrei", "Elena", "Mihai", "Ioana", "Alexandru", "Ana", "Gheorghe", "Cristina",
    "Vasile", "Mihaela", "Ștefan", "Daniela", "Radu", "Gabriela", "Florin", "Alina", "Dan", "Raluca",
    "Bogdan", "Simona", "Cătălin", "Loredana"};
const std::array<const char*, 16> kTrades = {
    "Construct", "Impex", "Com", "Trans", "Agro", "Serv", "Tehnic", "Prod", "Distribuție", "Med",
    "Net", "Design", "Logistic", "Consult", "Market", "Instal"};
// "SRL" appears twice, so half of the firm-form picks are "SRL".
const std::array<const char*, 4> kForms = {"SRL", "SRL", "SA", "PFA"};
// A town with its county and trade-register county code; two towns share one county and code.
struct Place {
    const char* town;
    const char* county;
    const char* code; // of the trade register
};
const std::array<Place, 12> kPlaces = {{{"Iași", "Iași", "J22"},
                                         {"Cluj-Napoca", "Cluj", "J12"},
                                         {"Timișoara", "Timiș", "J35"},
                                         {"Brașov", "Brașov", "J08"},
                                         {"Constanța", "Constanța", "J13"},
                                         {"Oradea", "Bihor", "J05"},
                                         {"Suceava", "Suceava", "J33"},
                                         {"Bacău", "Bacău", "J04"},
                                         {"Vaslui", "Vaslui", "J37"},
                                         {"Pașcani", "Iași", "J22"},
                                         {"Botoșani", "Botoșani", "J07"},
                                         {"Piatra Neamț", "Neamț", "J27"}}};
const std::array<const char*, 12> kStreets = {"Ștefan cel Mare", "Unirii", "Independenței", "Libertății",
                                              "Republicii", "Mihai Eminescu", "Florilor", "Păcurari",
                                              "Nicolina", "Arcu", "Primăverii", "Gării"};
const std::array<const char*, 6> kBanks = {"Banca Transilvania", "BCR", "BRD", "ING Bank", "Raiffeisen Bank",
                                           "CEC Bank"};
const std::array<const char*, 5> kZones = {"Nord", "Sud", "Est", "Vest", "Centru"};

// Street picked from the table, number 1..150, then the town.
std::string Address(Rng& rng, const Place& p)
{
    return std::string("Str. ") + PickOf(rng, kStreets) + " nr. " + std::to_string(1 + Pick(rng, 150)) + ", " + p.town;
}

// "RO", two digits drawn in 10..98, fixed letters and sixteen zero-padded digits: 24 characters,
// within the 40-byte buffer.
std::string Iban(Rng& rng)
{
    char buf[40];
    std::snprintf(buf, sizeof buf, "RO%02dBTRL%016llu", 10 + Pick(rng, 89),
                  static_cast<unsigned long long>(rng() % 10000000000000000ULL));
    return buf;
}

// ---- The firm in memory ----------------------------------------------------------------

struct Client {
    // Identity and contact fields, written into Clienti and copied onto each invoice.
    std::string name, reg, cui, address, county, account, bank, email, phone;
    // Date the client joined; drawn up to three years before the timeline starts.
    Seconds since = 0;
    // Balance in cents: WriteReceipts subtracts payments, SettleClients then adds totals of
    // invoices in force.
    long long soldCents = 0;
    // Zero means none and is written as NULL.
    Seconds lastInvoice = 0, lastReceipt = 0;
};

// sort is a 1-based subcategory id counted across categories in their listed order, as
// CategoryOfSort walks them.
struct PriceItem {
    int id, sort;
    std::string name, um;
    long long priceCents;
};
// A price-list category with its subcategory names.
struct Category {
    const char* name;
    std::vector<const char*> sorts;
};

// nf 0 marks a proforma; lines starts at 3 before MakeInvoices spreads it; the cent totals are
// filled by WriteInvoices.
struct Invoice {
    Seconds at = 0;
    int client = 0;
    long long nf = 0;
    bool cancelled = false, paid = false, fiscalReceipt = false;
    int lines = 3;
    long long netCents = 0, vatCents = 0;
};

// firstReceipt is the stock-card id of the product's earliest receipt, set by WriteStock.
struct Product {
    int id = 0, warehouse = 1, supplier = 1, vat = 19;
    std::string name, cod, um;
    long long priceCents = 0, exitCents = 0;
    long long firstReceipt = 0; // movement id
};

struct Receipt { // one receipt line of a product: a stock layer while it holds goods
    int product = 0;
    Seconds at = 0;
    // qty received, left still in stock after the exits, priceCents the purchase price of this
    // layer.
    long long qty = 0, left = 0, priceCents = 0;
    // 1-based position of its goods-receipt document in Firm::nirs after the documents are sorted.
    int nir = 0;
    // Stock-card id of the receipt's own row, set by WriteStock and used to order the remaining
    // layers.
    long long movement = 0;
};

// One stock-card row: a receipt when qtyOut is 0, otherwise an exit taken from the receipt it
// points to.
struct Movement {
    Seconds at = 0;
    int product = 0;
    int receipt = -1; // index into receipts
    long long qtyOut = 0; // 0: the receipt itself
};

// The whole firm in memory; indices into these vectors become ids by adding 1 when written.
struct Firm {
    std::vector<Client> clients;
    std::vector<Category> categories;
    std::vector<PriceItem> priceList;
    std::vector<Invoice> invoices;
    std::vector<Product> products;
    std::vector<Receipt> receipts;
    std::vector<Movement> movements;
    // A goods-receipt document: date, number within its year, warehouse and supplier.
    struct Nir {
        Seconds at;
        int nr, warehouse, supplier;
    };
    std::vector<Nir> nirs;
};

// Client 0 has a fixed name and receives the busiest client's invoices; the others get random
// names and data, every draw taken from the shared generator.
void MakeClients(Firm& f, Rng& rng, int n)
{
    f.clients.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        Client& c = f.clients[static_cast<std::size_t>(i)];
        const Place& p = PickOf(rng, kPlaces);
        // Index 0 is written as id 1, which FirmFacts reports as the busiest client.
        if (i == 0)
            c.name = "CARPAT NET DISTRIBUȚIE SRL"; // the busiest client
        else if (Pick(rng, 10) < 7)
            c.name = std::string(PickOf(rng, kSurnames)) + " " + PickOf(rng, kTrades) + " " +
                     std::to_string(1 + Pick(rng, 99)) + " " + PickOf(rng, kForms);
        else
            c.name = std::string(PickOf(rng, kSurnames)) + " " + PickOf(rng, kFirstNames);
        // County code, a number 1..3000 and a year 1995..2024.
        c.reg = std::string(p.code) + "/" + std::to_string(1 + Pick(rng, 3000)) + "/" + std::to_string(1995 + Pick(rng, 30));
        // Pick(rng, 39999999) gives numbers from 10000000 to 49999998.
        c.cui = "RO" + std::to_string(10000000 + Pick(rng, 39999999));
        c.address = Address(rng, p);
        c.county = p.county;
        c.account = Iban(rng);
        c.bank = PickOf(rng, kBanks);
        // Unique per client, as it is derived from the index.
        c.email = "office" + std::to_string(i + 1) + "@client.ro";
        c.phone = "07" + std::to_string(20000000 + Pick(rng, 79999999));
        // Join date can fall after the first invoices, since the range runs to kEnd.
        c.since = WorkingMoment(rng, kStart - 3 * 365 * kDay, kEnd);
    }
}

// Four categories with 3, 3, 3 and 2 subcategories give sort ids 1..11; each of the 26 items gets
// its base price plus 0, 100 or 200 cents.
void MakePriceList(Firm& f, Rng& rng)
{
    f.categories = {{"Abonamente", {"Internet", "Televiziune", "Telefonie"}},
                    {"Servicii", {"Instalare", "Mentenanță", "Intervenții"}},
                    {"Echipamente", {"Routere", "Switch-uri", "Camere"}},
                    {"Materiale", {"Cabluri", "Conectori"}}};
    const char* items[][3] = {
        {"Abonament internet 100 Mbps", "luna", "4900"},  {"Abonament internet 300 Mbps", "luna", "5900"},
        {"Abonament internet 1 Gbps", "luna", "7900"},    {"Abonament televiziune digitală", "luna", "3500"},
        {"Abonament televiziune HD", "luna", "4500"},     {"Pachet TV + internet", "luna", "8900"},
        {"Abonament telefonie fixă", "luna", "1500"},     {"Convorbiri naționale", "min", "9"},
        {"Instalare abonat nou", "buc", "15000"},         {"Mutare punct de acces", "buc", "8000"},
        {"Mentenanță rețea", "ora", "12000"},             {"Configurare echipament", "buc", "5000"},
        {"Intervenție la domiciliu", "buc", "10000"},     {"Deplasare tehnician", "km", "250"},
        {"Router wireless dual band", "buc", "23000"},    {"Router fibră optică", "buc", "39000"},
        {"Switch 8 porturi", "buc", "16000"},             {"Switch 24 porturi administrabil", "buc", "89000"},
        {"Cameră IP exterior", "buc", "32000"},           {"Cameră IP interior", "buc", "21000"},
        {"Cablu UTP cat. 6", "m", "350"},                 {"Cablu coaxial RG6", "m", "280"},
        {"Cablu fibră optică", "m", "190"},               {"Conector RJ45", "buc", "150"},
        {"Conector F", "buc", "120"},                     {"Patch cord 2 m", "buc", "1200"}};
    // One subcategory id per item, in the order of items; it must stay as long as items, since it
    // is read at id - 1.
    const int sortOf[] = {1, 1, 1, 2, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 10, 11, 11, 11};
    int id = 0;
    for (const auto& it : items) {
        ++id;
        // "4900" becomes 4900, 5000 or 5100 cents.
        f.priceList.push_back({id, sortOf[id - 1], it[0], it[1], std::stoll(it[2]) + Pick(rng, 3) * 100});
    }
}

// Draws n moments and sorts them, so invoice index, number and date all grow together;
// WriteStock's binary search over invoice dates relies on this order.
void MakeInvoices(Firm& f, Rng& rng, const FirmSize& size)
{
    const int n = size.invoices;
    std::vector<Seconds> at(static_cast<std::size_t>(n));
    for (Seconds& s : at)
        s = WorkingMoment(rng, kStart, kEnd);
    std::sort(at.begin(), at.end());
    f.invoices.resize(static_cast<std::size_t>(n));
    // The busiest client's invoices fall on evenly spread places of the timeline.
    const int busiest = std::min(size.busiestInvoices, n);
    std::vector<char> isBusiest(static_cast<std::size_t>(n), 0);
    for (int k = 0; k < busiest; ++k)
        isBusiest[static_cast<std::size_t>(static_cast<long long>(k) * n / busiest)] = 1;
    long long nf = 0;
    for (int i = 0; i < n; ++i) {
        Invoice& inv = f.invoices[static_cast<std::size_t>(i)];
        inv.at = at[static_cast<std::size_t>(i)];
        // With a single client every invoice goes to client 0; otherwise the rest go to clients
        // 1..size-1.
        inv.client = isBusiest[static_cast<std::size_t>(i)] || f.clients.size() == 1
                         ? 0
                         : 1 + Pick(rng, static_cast<int>(f.clients.size()) - 1);
        // Every 250th is a proforma, never numbered; one validated invoice in a hundred was cancelled.
        inv.nf = i % 250 == 249 ? 0 : ++nf;
        // Only numbered invoices can be cancelled, so a proforma is never cancelled.
        inv.cancelled = inv.nf && Pick(rng, 100) == 0;
        // Two invoices in three are paid by fiscal receipt, the rest by bank order.
        inv.fiscalReceipt = Pick(rng, 3) != 0;
    }
    // One to five lines each, `size.lines` in all.
    long long total = 3LL * n;
    // Tries up to 100 random invoices to shift one invoice's line count by delta while keeping it
    // within 1..5; returns false when none of the tries fits, which ends the loops below.
    auto adjust = [&](int delta) {
        for (int tries = 0; tries < 100; ++tries) {
            Invoice& inv = f.invoices[static_cast<std::size_t>(Pick(rng, n))];
            if (inv.lines + delta >= 1 && inv.lines + delta <= 5) {
                inv.lines += delta;
                total += delta;
                return true;
            }
        }
        return false;
    };
    // Paired moves keep the total while spreading counts away from three; a -1 that fails leaves
    // the total one higher.
    for (int k = 0; k < n / 2; ++k) // spread them from three to one..five
        if (adjust(+1))
            adjust(-1);
    // Moves toward the requested total; it stops short if the target lies outside n..5n or the
    // tries run out. E.g. 1000 invoices and 3500 lines need 500 successful +1 steps.
    while (total < size.lines && adjust(+1)) {
    }
    while (total > size.lines && adjust(-1)) {
    }
}

// Products, their receipts (the oldest ones already used up, the others still stock
// layers) and the exits that used them, first in first out, dated between receipts.
void MakeStock(Firm& f, Rng& rng, const FirmSize& size)
{
    const int np = size.products;
    const std::array<const char*, 10> kinds = {"Router", "Switch", "Cablu UTP", "Conector RJ45", "Cameră IP",
                                               "Sursă alimentare", "Modul SFP", "Antenă", "Splitter", "Media converter"};
    const std::array<const char*, 8> makers = {"TP-Link", "Mikrotik", "Ubiquiti", "Cisco", "Huawei", "ZTE",
                                               "D-Link", "Netis"};
    f.products.resize(static_cast<std::size_t>(np));
    const int deep = std::min(size.deepProducts, np);
    for (int i = 0; i < np; ++i) {
        Product& p = f.products[static_cast<std::size_t>(i)];
        p.id = i + 1;
        // The deep products all sit in warehouse 1; the others cycle through warehouses 1, 2 and 3
        // by index.
        p.warehouse = i < deep ? 1 : 1 + i % 3;
        // Supplier ids 1..40 match the 40 suppliers WriteStock inserts.
        p.supplier = 1 + Pick(rng, 40);
        p.name = std::string(PickOf(rng, kinds)) + " " + PickOf(rng, makers) + " " + std::to_string(100 + i);
        char cod[16];
        // E.g. index 0 gives code "P00001".
        std::snprintf(cod, sizeof cod, "P%05d", i + 1);
        p.cod = cod;
        // Starts-with test: cables are measured in metres, everything else in pieces.
        p.um = p.name.rfind("Cablu", 0) == 0 ? "m" : "buc";
        p.priceCents = 500 + Pick(rng, 50000);
        // Sale price is 120 % to 159 % of the list price.
        p.exitCents = p.priceCents * (120 + Pick(rng, 40)) / 100;
    }

    // Layers still holding goods: `deepLayers` for the deep products, the rest shared out.
    std::vector<int> layers(static_cast<std::size_t>(np), 0);
    // Deep products take deepLayers each while layers remain; the rest go round-robin to the other
    // products, or to all of them when every product is deep. Example: 5 products, 2 deep,
    // deepLayers 10, layers 25: 10, 10, 2, 2, 1.
    int rest = size.layers;
    for (int i = 0; i < deep && rest > 0; ++i)
        rest -= (layers[static_cast<std::size_t>(i)] = std::min(size.deepLayers, rest));
    for (int i = 0; rest > 0; i = (i + 1) % np)
        if (i >= deep || deep == np)
            ++layers[static_cast<std::size_t>(i)], --rest;
    // Used-up receipts: two a product, fewer when the movements would not allow it.
    const int used = std::max(0, std::min(2 * np, (size.movements - size.layers) / 10));
    const int exits = std::max(0, size.movements - size.layers - used);
    // About four fifths of the exits use up the used receipts; the remainder become partial exits
    // from live layers.
    const int exitsPerUsed = used ? exits * 4 / 5 / used : 0;
    const int partials = exits - exitsPerUsed * used;

    // Receipt dates per product, oldest first; then the receipts grouped ten to a
    // goods-receipt document of one warehouse, each line taking its document's date.
    std::vector<int> usedOf(static_cast<std::size_t>(np), 0);
    // Used-up receipts handed round-robin: 60 over 30 products gives two each.
    for (int k = 0; k < used; ++k)
        ++usedOf[static_cast<std::size_t>(k % np)];
    for (int i = 0; i < np; ++i)
        for (int k = 0; k < usedOf[static_cast<std::size_t>(i)] + layers[static_cast<std::size_t>(i)]; ++k)
            f.receipts.push_back({i, WorkingMoment(rng, kStart, kEnd - 30 * kDay), 0, 0, 0, 0, 0});
    std::vector<int> order(f.receipts.size());
    std::iota(order.begin(), order.end(), 0);
    // Grouped by warehouse, then by date, so each document holds one warehouse's lines.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const Receipt &x = f.receipts[static_cast<std::size_t>(a)], &y = f.receipts[static_cast<std::size_t>(b)];
        const int wx = f.products[static_cast<std::size_t>(x.product)].warehouse;
        const int wy = f.products[static_cast<std::size_t>(y.product)].warehouse;
        return wx != wy ? wx < wy : x.at < y.at;
    });
    for (std::size_t k = 0; k < order.size(); ++k) {
        Receipt& r = f.receipts[static_cast<std::size_t>(order[k])];
        const int w = f.products[static_cast<std::size_t>(r.product)].warehouse;
        // A new document starts on a change of warehouse or at every tenth position of the whole
        // order, so a document after a warehouse change may hold fewer than ten lines.
        if (f.nirs.empty() || f.nirs.back().warehouse != w || k % 10 == 0)
            f.nirs.push_back({r.at, 0, w, 1 + Pick(rng, 40)});
        // A line takes its document's date, the date of its first line; this can reorder a
        // product's receipts, which is why they are sorted again below.
        r.at = f.nirs.back().at;
        r.nir = static_cast<int>(f.nirs.size()); // 1-based until the documents are sorted
    }
    // Documents in date order, numbered from 1 in each year.
    std::vector<int> nirOrder(f.nirs.size());
    std::iota(nirOrder.begin(), nirOrder.end(), 0);
    std::stable_sort(nirOrder.begin(), nirOrder.end(),
                     [&](int a, int b) { return f.nirs[static_cast<std::size_t>(a)].at < f.nirs[static_cast<std::size_t>(b)].at; });
    // Old position to new 1-based id, used to remap every receipt's document.
    std::vector<int> newId(f.nirs.size());
    std::vector<Firm::Nir> sorted;
    int year = 0, nr = 0;
    for (int k : nirOrder) {
        Firm::Nir n = f.nirs[static_cast<std::size_t>(k)];
        if (YearOf(n.at) != year)
            year = YearOf(n.at), nr = 0;
        n.nr = ++nr;
        sorted.push_back(n);
        newId[static_cast<std::size_t>(k)] = static_cast<int>(sorted.size());
    }
    f.nirs = std::move(sorted);
    for (Receipt& r : f.receipts)
        r.nir = newId[static_cast<std::size_t>(r.nir - 1)];
    // Each product's receipts become one contiguous, date-ordered run, in product order, which the
    // loop below walks with first and end.
    std::stable_sort(f.receipts.begin(), f.receipts.end(),
                     [](const Receipt& a, const Receipt& b) { return a.product != b.product ? a.product < b.product : a.at < b.at; });

    // Quantities and exits: a used-up receipt went out in `exitsPerUsed` pieces before the
    // product's next receipt came; the first layer still holding goods has given part of
    // its goods in the partial exits.
    std::vector<int> partialOf(static_cast<std::size_t>(np), 0);
    for (int k = 0; k < partials; ++k)
        ++partialOf[static_cast<std::size_t>(k % np)];
    std::size_t first = 0;
    for (int i = 0; i < np; ++i) {
        std::size_t end = first;
        while (end < f.receipts.size() && f.receipts[end].product == i)
            ++end;
        const Product& p = f.products[static_cast<std::size_t>(i)];
        for (std::size_t k = first; k < end; ++k) {
            Receipt& r = f.receipts[k];
            // Exits of a receipt fall before the day of the product's next receipt, or before kEnd
            // for the last one, so older layers empty first.
            const Seconds next = k + 1 < end ? f.receipts[k + 1].at : kEnd;
            // The first usedOf receipts in date order are used up; the one right after is the
            // first live layer and takes the partial exits.
            const bool usedUp = static_cast<int>(k - first) < usedOf[static_cast<std::size_t>(i)];
            const bool firstLayer = static_cast<int>(k - first) == usedOf[static_cast<std::size_t>(i)];
            const int pieces = usedUp ? exitsPerUsed : firstLayer ? partialOf[static_cast<std::size_t>(i)] : 0;
            // Purchase price is 90 % to 109 % of the list price.
            r.priceCents = p.priceCents * (90 + Pick(rng, 20)) / 100;
            // At least 2 * pieces + 1 keeps a remainder: pieces of 1 or 2 each use at most 2 *
            // pieces, so a live layer keeps at least 1 and a used-up one leaves at least 3 for its
            // last piece. E.g. 11 pieces need 23 or more.
            r.qty = std::max<long long>(2 * pieces + 1, 5 + Pick(rng, 60));
            long long out = 0;
            for (int e = 0; e < pieces; ++e) {
                // The last piece of a used-up receipt takes what remains, so its left becomes 0.
                const long long q = usedUp && e == pieces - 1 ? r.qty - out : 1 + Pick(rng, 2);
                out += q;
                // An exit drawn on the receipt's own day may come out earlier than the receipt; it
                // is then moved to one minute after it.
                f.movements.push_back({WorkingMoment(rng, r.at, std::max(r.at + kDay, next)), i,
                                       static_cast<int>(k), q});
                if (f.movements.back().at <= r.at)
                    f.movements.back().at = r.at + 60;
            }
            // A used-up receipt with no exits keeps its whole quantity as stock.
            if (usedUp && pieces == 0) // no exits to use it up: it holds goods after all
                out = 0;
            r.left = r.qty - out;
            // The receipt's own stock-card row, dated at the receipt.
            f.movements.push_back({r.at, i, static_cast<int>(k), 0});
        }
        first = end;
    }
    // The stock cards in time order, each receipt before the exits of its moment.
    std::stable_sort(f.movements.begin(), f.movements.end(), [](const Movement& a, const Movement& b) {
        // Ties in time put the receipt first (true > false), so its exits never precede it; the
        // stable sort keeps creation order otherwise.
        return a.at != b.at ? a.at < b.at : (a.qtyOut == 0) > (b.qtyOut == 0);
    });
}

// ---- Writing ---------------------------------------------------------------------------

void WriteSettings(sqlite3* h, const Firm& f)
{
    // Highest invoice number issued; the next number is stored as one above it.
    long long lastNf = 0;
    for (const Invoice& i : f.invoices)
        lastNf = std::max(lastNf, i.nf);
    // Updates every row of Setari; with no row the UPDATE changes nothing and raises no error.
    Stmt s(h, "UPDATE Setari SET NumeFirma = ?, Adresa = ?, RegCom = ?, CUI = ?, Banca = ?, Cont = ?, Tel = ?, "
              "Email = ?, Judet = ?, Delegat = ?, SerieBI = ?, NrBul = ?, Sectia = ?, Mijl = ?, Nr = ?, cotaTVA = 21, "
              "PlatitorTVA = 1, CapitalSoc = 200, NrdeFactura = ?, SeriaFact = 'BLM', SeriaChit = 'BLC', "
              "FormatNF = '00000', FormatNC = '00000', CursEuro = 4.9750, CursDolar = 4.3120, "
              "Program = 'Belmisk', www = 'www.belmisk.ro'");
    // Bound in placeholder order, ending with the next invoice number.
    s("BELMISK NET SRL")("Str. Păcurari nr. 12, Iași")("J22/1843/2009")("RO26123456")("Banca Transilvania")(
        "RO71BTRL02301202K01234XX")("0232 210 455")("office@belmisk.ro")("Iași")("Pavel Sorin")("MX")("482913")(
        "SPCLEP Iași")("Auto")("IS-22-BLM")(lastNf + 1)
        .run();
}

void WriteClients(sqlite3* h, const Firm& f)
{
    // Stare and Activ are fixed as 0 and 1; the rest come from the client and its generated
    // history.
    Stmt s(h, "INSERT INTO Clienti (id, Cumparator, RegCom, CUI, Sediul, Judet, Cont, Banca, DataIn, email, Zona, "
              "Telefon, Sold, Stare, Activ, TipAbon, AdresaCorespondenta, Delegat, UltimaFactura, UltimaIncasare, "
              "Ultimaplata, FormaProprietate) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,0,1,?,?,?,?,?,?,?)");
    // A separate generator, so zones and delegates do not shift the main generator's draws.
    Rng rng(11);
    for (std::size_t i = 0; i < f.clients.size(); ++i) {
        const Client& c = f.clients[i];
        s(static_cast<long long>(i + 1))(c.name)(c.reg)(c.cui)(c.address)(c.county)(c.account)(c.bank)(Stamp(c.since))(
            c.email)(PickOf(rng, kZones))(c.phone)(Money(c.soldCents))("Internet")(c.address)(
            std::string(PickOf(rng, kSurnames)) + " " + PickOf(rng, kFirstNames));
        // No numbered invoice leaves the date NULL.
        if (c.lastInvoice)
            s(Stamp(c.lastInvoice));
        else
            s.null();
        // The last receipt date fills both UltimaIncasare and Ultimaplata.
        if (c.lastReceipt)
            s(Stamp(c.lastReceipt))(Stamp(c.lastReceipt));
        else
            s.null().null();
        // Any name containing " SRL" is written as "SRL"; names ending in "SA" or "PFA" and person
        // names are written as "PF".
        s(c.name.find(" SRL") != std::string::npos ? "SRL" : "PF").run();
    }
}

void WritePriceList(sqlite3* h, const Firm& f)
{
    // Category ids are 1-based by position; subcategory ids run across categories in the same
    // order as CategoryOfSort counts them.
    Stmt cat(h, "INSERT INTO Categorii (id, Categorie) VALUES (?, ?)");
    Stmt sort(h, "INSERT INTO Sortimente (id, id_categorie, Categorie) VALUES (?, ?, ?)");
    int sid = 0;
    for (std::size_t c = 0; c < f.categories.size(); ++c) {
        cat(static_cast<long long>(c + 1))(f.categories[c].name).run();
        for (const char* s : f.categories[c].sorts)
            sort(++sid)(static_cast<long long>(c + 1))(s).run();
    }
    // Price-list rows carry a fixed 21 % rate and quantity 1, whatever the date.
    Stmt item(h, "INSERT INTO ListaProduse (id, id_sort, DenPr, UM, Cantit, Pret, PretUTVA, ValoareLei, TVA, TotalLei, "
                 "cotaTVA, moneda) VALUES (?,?,?,?,1,?,?,?,?,?,21,'RON')");
    for (const PriceItem& p : f.priceList) {
        // 4900 cents give VAT (102900 + 50) / 100 = 1029, so PretUTVA is 59.29.
        const long long vat = VatOf(p.priceCents, 21);
        item(p.id)(p.sort)(p.name)(p.um)(Money(p.priceCents))(Money(p.priceCents + vat))(Money(p.priceCents))(
            Money(vat))(Money(p.priceCents + vat))
            .run();
    }
    // Five delegates; their surnames are entries 0, 3, 6, 9 and 12, the same WriteInvoices picks
    // with client % 5 * 3.
    Stmt del(h, "INSERT INTO Delegati (Nume, Prenume, CNP, SerieCI, NrCI, Sectia) VALUES (?, ?, ?, 'MX', ?, 'SPCLEP Iași')");
    for (int i = 0; i < 5; ++i)
        del(kSurnames[static_cast<std::size_t>(i * 3)])(kFirstNames[static_cast<std::size_t>(i * 2)])(
            "17" + std::to_string(80101223344LL + i))(std::to_string(400100 + i))
            .run();
}

// Walks the subcategories in the order WritePriceList numbered them; an unknown id gives an empty
// name.
const char* CategoryOfSort(const Firm& f, int sort)
{
    int sid = 0;
    for (const Category& c : f.categories)
        for (std::size_t k = 0; k < c.sorts.size(); ++k)
            if (++sid == sort)
                return c.name;
    return "";
}

// Invoices with their lines; the amounts are the sums of the lines.
void WriteInvoices(sqlite3* h, Firm& f)
{
    // Facturi row per invoice; its amounts are summed from the lines written before it.
    Stmt inv(h, "INSERT INTO Facturi (id, nf, data, id_cump, contract, NumeDelegat, DataExped, TipFact, cotaTVA, "
                "Termenplata, Valoare, ValoareTVA, Total, bifat, Comentariu, SeriaF, Operator, Achitata, Cumparator, "
                "RegCom_Cumparator, CUI_Cumparator, SediulCumparator, judetulCumparator, ContulCumparator, "
                "BancaCumparator, moneda, Curs, ModPlata) "
                "VALUES (?,?,?,?,?,?,?,0,?,'30 zile',?,?,?,?,?,'BLM','Administrator',?,?,?,?,?,?,?,?,'RON','-',?)");
    Stmt line(h, "INSERT INTO ServCumparate (id_fact, NC, Denumire, UM, Cantitate, PretUnitar, Valoare, ValoareTVA, "
                 "cotaTVA, categorie, codm, id_magazie, id_actin, id_produs_lista, pretin) "
                 "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    // Own generator for the lines, so they do not disturb the shared draws.
    Rng rng(7);
    for (std::size_t i = 0; i < f.invoices.size(); ++i) {
        Invoice& v = f.invoices[i];
        const int rate = VatRate(v.at);
        // Totals are rebuilt from the lines, so a second call would not double them.
        v.netCents = v.vatCents = 0;
        const long long id = static_cast<long long>(i + 1);
        for (int k = 1; k <= v.lines; ++k) {
            // A third of the lines are goods from stock, the rest from the price list.
            if (!f.products.empty() && Pick(rng, 3) == 0) {
                const Product& p = f.products[static_cast<std::size_t>(Pick(rng, static_cast<int>(f.products.size())))];
                const long long qty = 1 + Pick(rng, 4);
                const long long net = qty * p.exitCents, vat = VatOf(net, rate);
                // Stock line: product id, warehouse, the product's first receipt movement (0 when
                // it has none) and purchase price; the price-list id is NULL.
                line(id)(k)(p.name)(p.um)(static_cast<double>(qty))(Money(p.exitCents))(Money(net))(Money(vat))(rate)(
                    "Echipamente")(p.id)(static_cast<double>(p.warehouse))(p.firstReceipt).null()(Money(p.priceCents))
                    .run();
                v.netCents += net, v.vatCents += vat;
            } else {
                const PriceItem& p = f.priceList[static_cast<std::size_t>(Pick(rng, static_cast<int>(f.priceList.size())))];
                // Measured units (metres, kilometres, minutes) sell 5..64; everything else sells
                // one.
                const long long qty = p.um == "m" || p.um == "km" || p.um == "min" ? 5 + Pick(rng, 60) : 1;
                const long long net = qty * p.priceCents, vat = VatOf(net, rate);
                // Price-list line: no product, warehouse or receipt (all 0), the price-list id set
                // and no purchase price.
                line(id)(k)(p.name)(p.um)(static_cast<double>(qty))(Money(p.priceCents))(Money(net))(Money(vat))(rate)(
                    CategoryOfSort(f, p.sort))(0)(0.0)(0)(p.id).null()
                    .run();
                v.netCents += net, v.vatCents += vat;
            }
        }
        const Client& c = f.clients[static_cast<std::size_t>(v.client)];
        // Contract "C<client id>/<year the client joined>"; Achitata is written from paid, still
        // false here, and set by WriteReceipts afterwards.
        inv(id)(v.nf)(Stamp(v.at))(static_cast<long long>(v.client + 1))(
            "C" + std::to_string(v.client + 1) + "/" + std::to_string(YearOf(c.since)))(
            kSurnames[static_cast<std::size_t>(v.client % 5 * 3)])(Stamp(v.at))(
            std::to_string(rate))(Money(v.netCents))(Money(v.vatCents))(Money(v.netCents + v.vatCents))(
            v.cancelled ? 1 : 0)(v.fiscalReceipt ? "Chitanta FISCALA" : "OP")(v.paid ? 1 : 0)(c.name)(c.reg)(c.cui)(
            c.address)(c.county)(c.account)(c.bank)(v.fiscalReceipt ? "Chitanta FISCALA" : "OP")
            .run();
    }
}

// Receipts paying whole invoices, a few days after them, numbered in date order.
void WriteReceipts(sqlite3* h, Firm& f, int count)
{
    // Only numbered, uncancelled invoices can be paid.
    std::vector<int> eligible;
    for (std::size_t i = 0; i < f.invoices.size(); ++i)
        if (f.invoices[i].nf && !f.invoices[i].cancelled)
            eligible.push_back(static_cast<int>(i));
    Rng rng(5);
    // Never more receipts than eligible invoices, and a negative count gives none.
    const std::size_t n = std::min(eligible.size(), static_cast<std::size_t>(std::max(0, count)));
    // Partial shuffle: the first n entries become a random sample of the eligible invoices; with
    // none eligible the loop does not run, so no modulo by zero.
    for (std::size_t k = 0; k < n; ++k)
        std::swap(eligible[k], eligible[k + static_cast<std::size_t>(rng() % (eligible.size() - k))]);
    struct Paid {
        Seconds at;
        int invoice;
    };
    std::vector<Paid> paid;
    for (std::size_t k = 0; k < n; ++k) {
        const Invoice& v = f.invoices[static_cast<std::size_t>(eligible[k])];
        // Paid up to 20 days after the invoice, never after kEnd.
        paid.push_back({std::min(kEnd, v.at + static_cast<Seconds>(rng() % (20 * kDay))), eligible[k]});
    }
    // Sorted by payment date, so fiscal-receipt numbers grow with the dates.
    std::sort(paid.begin(), paid.end(), [](const Paid& a, const Paid& b) { return a.at < b.at; });
    Stmt s(h, "INSERT INTO Incasari (id_act, ModPlata, NrChit, Seria, Datachitantei, AmPrimitDeLa, Adresa, Suma, "
              "Reprezentand, moneda) VALUES (?,?,?,?,?,?,?,?,?,'RON')");
    long long nrChit = 0;
    for (const Paid& p : paid) {
        Invoice& v = f.invoices[static_cast<std::size_t>(p.invoice)];
        v.paid = true;
        Client& c = f.clients[static_cast<std::size_t>(v.client)];
        const long long total = v.netCents + v.vatCents;
        // Payments come off the balance here; SettleClients adds invoice totals later, leaving
        // what is still owed.
        c.soldCents -= total;
        c.lastReceipt = std::max(c.lastReceipt, p.at);
        // Only fiscal receipts get a number and series; bank orders get 0 and an empty series.
        s(static_cast<long long>(p.invoice + 1))(v.fiscalReceipt ? "CHITANTA FISCALA" : "OP")(
            v.fiscalReceipt ? ++nrChit : 0LL)(v.fiscalReceipt ? "BLC" : "")(Stamp(p.at))(c.name)(c.address)(
            Money(total))("Contravaloare factura nr " + std::to_string(v.nf))
            .run();
    }
    // Next fiscal-receipt number in the settings.
    Stmt counter(h, "UPDATE Setari SET Nrdechitanta = ?");
    counter(nrChit + 1).run();
    // Marks paid invoices in the table, since their rows were written before any payment existed.
    Exec(h, "UPDATE Facturi SET Achitata = 1 WHERE id IN (SELECT id_act FROM Incasari)");
}

void WriteStock(sqlite3* h, Firm& f, const std::vector<long long>& nfAt)
{
    // Warehouses 1..3, matching Product::warehouse.
    Exec(h, "INSERT INTO CPS (cod, Denumire) VALUES (1, 'Magazie centrală'), (2, 'Depozit Pașcani'), "
            "(3, 'Magazin Iași')");
    // Forty suppliers, matching the 1..40 ids given to products and documents.
    Stmt furn(h, "INSERT INTO dep_Furn (CODF, Denumire, Localitate, Judet, RegCom, CIF, Sediul, ContLei, Banca1) "
                 "VALUES (?,?,?,?,?,?,?,?,?)");
    Rng rng(3);
    for (int i = 1; i <= 40; ++i) {
        const Place& p = PickOf(rng, kPlaces);
        // Fiscal codes grow by 977 per supplier, so they stay distinct.
        furn(i)(std::string(PickOf(rng, kSurnames)) + " " + PickOf(rng, kTrades) + " Distribuție SRL")(p.town)(
            p.county)(std::string(p.code) + "/" + std::to_string(100 + i) + "/2005")(
            "RO" + std::to_string(14000000 + i * 977))(Address(rng, p))(Iban(rng))(PickOf(rng, kBanks))
            .run();
    }
    // Document ids follow their sorted position, matching Receipt::nir.
    Stmt nir(h, "INSERT INTO NIR (id, nr, data, id_furn, factNr, factSerie, id_magazie, datafact) "
                "VALUES (?,?,?,?,?,'FZ',?,?)");
    for (std::size_t i = 0; i < f.nirs.size(); ++i) {
        const Firm::Nir& n = f.nirs[i];
        nir(static_cast<long long>(i + 1))(n.nr)(Stamp(n.at))(n.supplier)(std::to_string(1000 + i * 7))(n.warehouse)(
            Stamp(n.at))
            .run();
    }

    // The stock cards: running totals per product, carried from movement to movement.
    struct Totals {
        // Running stock of one product in cents, carried across its rows in time order.
        long long qty = 0, value = 0, valueVat = 0, vat = 0;
    };
    std::vector<Totals> totals(f.products.size());
    // One stock-card row per movement, in the time order MakeStock sorted them; the id is the
    // row's position from 1.
    Stmt mv(h, "INSERT INTO TestProduse (id, id_Produs_in, ACT, NR_NBC, Data, id_nir, cod, Cantit_in, Cantit_out, "
               "Pret, PretTotal, tva, cotatva, PretUTVA, ValoarecuTVA, PretIesire, IesiriValorice, IesiriValoriceTVA, "
               "StocCant, StocValoric, StocValoricTVAi, Tvacumulat, Pacient, id_factura) "
               "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    long long id = 0;
    for (const Movement& m : f.movements) {
        Receipt& r = f.receipts[static_cast<std::size_t>(m.receipt)];
        Product& p = f.products[static_cast<std::size_t>(m.product)];
        Totals& t = totals[static_cast<std::size_t>(m.product)];
        // The rate is taken from the receipt's date, so exits from a layer carry the VAT of its
        // receipt.
        const int rate = VatRate(r.at);
        const long long q = m.qtyOut ? m.qtyOut : r.qty;
        const long long net = q * r.priceCents, vat = VatOf(net, rate);
        const long long unitVat = r.priceCents + VatOf(r.priceCents, rate);
        ++id;
        if (m.qtyOut == 0) {
            // Rows are in time order with receipts before their exits, so a receipt's id is known
            // before any exit refers to it; the first receipt met is the product's earliest.
            r.movement = id;
            if (!p.firstReceipt)
                p.firstReceipt = id;
            t.qty += q, t.value += net, t.valueVat += net + vat, t.vat += vat;
            // A receipt row: NIR type, the document's number within its year and its id; the
            // binding continues in the next statement because the index persists until run().
            mv(id)(p.id)("NIR")(f.nirs[static_cast<std::size_t>(r.nir - 1)].nr)(Stamp(m.at))(static_cast<double>(r.nir))(
                p.cod)(static_cast<double>(q))(0.0)(Money(r.priceCents))(Money(net))(Money(vat))(rate)(Money(unitVat))(
                Money(net + vat))(Money(p.exitCents))(0.0)(0.0);
            // Closing balances, then NULL for the client and invoice of a receipt.
            mv(static_cast<double>(t.qty))(Money(t.value))(Money(t.valueVat))(Money(t.vat)).null().null().run();
        } else {
            // The invoice of the exit: the last one issued at or before its moment.
            const auto at = std::upper_bound(f.invoices.begin(), f.invoices.end(), m.at,
                                             [](Seconds s, const Invoice& v) { return s < v.at; });
            const std::size_t k = at == f.invoices.begin() ? 0 : static_cast<std::size_t>(at - f.invoices.begin() - 1);
            t.qty -= q, t.value -= net, t.valueVat -= net + vat, t.vat -= vat;
            // An exit row carries the matched invoice's number, which is 0 when that invoice is a
            // proforma.
            mv(id)(p.id)("FF")(nfAt.empty() ? 0LL : nfAt[k])(Stamp(m.at))(static_cast<double>(r.nir))(p.cod)(0.0)(
                static_cast<double>(q))(Money(r.priceCents))(Money(net))(Money(vat))(rate)(Money(unitVat))(
                Money(net + vat))(Money(p.exitCents))(Money(net))(Money(net + vat));
            mv(static_cast<double>(t.qty))(Money(t.value))(Money(t.valueVat))(Money(t.vat));
            // With no invoices the client and invoice stay NULL.
            if (f.invoices.empty())
                mv.null().null().run();
            else
                mv(f.clients[static_cast<std::size_t>(f.invoices[k].client)].name)(static_cast<long long>(k + 1)).run();
        }
    }

    // Product cards; CAPSP holds the warehouse and the opening stock is 0.
    Stmt prod(h, "INSERT INTO dep_Mat (CODM, Denumire, COD, UM, CODF, CAPSP, pret, pretiesire, stocinit, stocvalinit) "
                 "VALUES (?,?,?,?,?,?,?,?,0,0)");
    for (const Product& p : f.products)
        prod(p.id)(p.name)(p.cod)(p.um)(p.supplier)(p.warehouse)(Money(p.priceCents))(Money(p.exitCents)).run();

    // What is left of each receipt, in the order the receipts came.
    std::vector<const Receipt*> left;
    for (const Receipt& r : f.receipts)
        if (r.left > 0)
            left.push_back(&r);
    // Ordered by their stock-card id, that is, in the order the receipts came.
    std::sort(left.begin(), left.end(), [](const Receipt* a, const Receipt* b) { return a->movement < b->movement; });
    Stmt layer(h, "INSERT INTO StareActuala (id_produs_in, keyin, idnir, cod, cantit_in, pret, prettotal, tva, cotatva, "
                  "prettva, prettotaltva, pretiesire) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)");
    for (const Receipt* r : left) {
        const Product& p = f.products[static_cast<std::size_t>(r->product)];
        const int rate = VatRate(r->at);
        // Value of what remains of the layer at its own price and rate.
        const long long net = r->left * r->priceCents, vat = VatOf(net, rate);
        layer(p.id)(r->movement)(r->nir)(p.cod)(static_cast<double>(r->left))(Money(r->priceCents))(Money(net))(
            Money(vat))(rate)(Money(r->priceCents + VatOf(r->priceCents, rate)))(Money(net + vat))(Money(p.exitCents))
            .run();
    }
}

// Client balances and last invoice dates, from the invoices in force.
void SettleClients(Firm& f)
{
    // Proformas are never cancelled, so their totals count in the balance too; only numbered
    // invoices move the last invoice date.
    for (const Invoice& v : f.invoices) {
        Client& c = f.clients[static_cast<std::size_t>(v.client)];
        if (!v.cancelled)
            c.soldCents += v.netCents + v.vatCents;
        if (v.nf)
            c.lastInvoice = std::max(c.lastInvoice, v.at);
    }
}

// Stops the run when a table already has rows, so repeated runs cannot pile data onto old data.
void RequireEmpty(sqlite3* h, const char* table, const QString& path)
{
    if (Count(h, table) != 0)
        throw std::runtime_error("generator: " + path.toStdString() + " already holds rows in " + table +
                                 "; a firm is only generated into fresh databases");
}

} // namespace

// Divides each listed count, keeping at least 2; a divisor below 1 counts as 1. E.g. 500 clients
// over 10 give 50, and 15 over 10 give 2. Fields not listed, such as deepLayers, stay as they are.
FirmSize FirmSize::scaledDown(int divisor) const
{
    FirmSize s = *this;
    const int d = std::max(1, divisor);
    for (int* v : {&s.clients, &s.invoices, &s.busiestInvoices, &s.lines, &s.receipts, &s.products, &s.layers,
                   &s.movements, &s.deepProducts})
        *v = std::max(2, *v / d);
    return s;
}

// Multiplies each listed count; a factor below 1 counts as 1 and fields not listed stay unchanged.
FirmSize FirmSize::scaledUp(int factor) const
{
    FirmSize s = *this;
    const int f = std::max(1, factor);
    for (int* v : {&s.clients, &s.invoices, &s.busiestInvoices, &s.lines, &s.receipts, &s.products, &s.layers,
                   &s.movements, &s.deepProducts})
        *v *= f;
    return s;
}

void CreateSuiteDatabases(const QString& sourceDir, const QString& root)
{
    const QDir r(root);
    // Creates the three database folders under the root; mkpath does nothing for folders that
    // exist.
    for (const char* folder : {"Belmisk/db", "Kestova/db", "Dum_Trel/db"})
        r.mkpath(QString::fromUtf8(folder));
    db::CreateDatabaseIfMissing(sourceDir + QStringLiteral("/invoicing/schema/produse.sql"),
                                r.filePath(QStringLiteral("Belmisk/db/produse.db")));
    db::CreateDatabaseIfMissing(sourceDir + QStringLiteral("/stock/schema/baza.sql"),
                                r.filePath(QStringLiteral("Kestova/db/baza.db")));
    // The cash book's own schema when the source tree has it; otherwise a database with no
    // tables stands in for it, as the suite's layout leaves one.
    const QString rc = r.filePath(QStringLiteral("Dum_Trel/db/rc.db"));
    const QString rcSchema = sourceDir + QStringLiteral("/cashbook/schema/rc.sql");
    // Opening creates the file when it does not exist; closing a null handle after a failed open
    // does nothing.
    if (QFile::exists(rcSchema)) {
        db::CreateDatabaseIfMissing(rcSchema, rc);
    } else if (!QFile::exists(rc)) {
        sqlite3* h = nullptr;
        if (sqlite3_open(rc.toUtf8().constData(), &h) == SQLITE_OK)
            sqlite3_exec(h, "PRAGMA user_version = 0;", nullptr, nullptr, nullptr);
        sqlite3_close(h);
    }
}

// Returns facts about the generated firm for benchmarks to query; throws before writing anything
// when any of the four tables is not empty.
FirmFacts FillBusyFirm(const QString& produsePath, const QString& bazaPath, const FirmSize& size)
{
    db::Connection produse, baza;
    produse.open(produsePath);
    baza.open(bazaPath);
    sqlite3* hp = produse.handle();
    sqlite3* hb = baza.handle();
    RequireEmpty(hp, "Clienti", produsePath);
    RequireEmpty(hp, "Facturi", produsePath);
    RequireEmpty(hb, "dep_Mat", bazaPath);
    RequireEmpty(hb, "TestProduse", bazaPath);

    Firm f;
    // Fixed seed: every run with the same size writes the same data.
    Rng rng(20170103);
    // At least one client, because invoices default to client 0.
    MakeClients(f, rng, std::max(1, size.clients));
    MakePriceList(f, rng);
    MakeInvoices(f, rng, size);
    MakeStock(f, rng, size);
    // Invoice numbers by index, for WriteStock to label each exit with its invoice.
    std::vector<long long> nfAt;
    for (const Invoice& v : f.invoices)
        nfAt.push_back(v.nf);

    // Stock is written first because it sets Product::firstReceipt for the invoice lines. Each
    // database has its own transaction, so a failure in the second leaves the first committed.
    Exec(hb, "BEGIN IMMEDIATE");
    try {
        WriteStock(hb, f, nfAt);
        Exec(hb, "COMMIT");
    } catch (...) {
        Exec(hb, "ROLLBACK");
        throw;
    }
    Exec(hp, "BEGIN IMMEDIATE");
    try {
        WritePriceList(hp, f);
        WriteInvoices(hp, f);
        WriteReceipts(hp, f, size.receipts);
        // After WriteReceipts has subtracted payments and before WriteClients writes the balances.
        SettleClients(f);
        WriteClients(hp, f);
        WriteSettings(hp, f);
        Exec(hp, "COMMIT");
    } catch (...) {
        Exec(hp, "ROLLBACK");
        throw;
    }

    // As after the program's first close on this data.
    produse.refreshPlannerStatistics();
    baza.refreshPlannerStatistics();

    FirmFacts facts;
    // Client index 0 is written as id 1.
    facts.busiestClientId = 1;
    facts.busiestClientName = QString::fromStdString(f.clients[0].name);
    // One above the highest number issued, as in the settings.
    for (const Invoice& v : f.invoices)
        facts.nextInvoiceNumber = std::max(facts.nextInvoiceNumber, v.nf + 1);
    facts.warehouse = 1;
    // Product id 1 is index 0, which is deep and in warehouse 1 whenever deepProducts is at least
    // 1.
    facts.firstDeepProduct = 1;
    return facts;
}

// Fills the two databases at their places in a suite folder laid out by CreateSuiteDatabases.
FirmFacts FillSuiteFolder(const QString& root, const FirmSize& size)
{
    const QDir r(root);
    return FillBusyFirm(r.filePath(QStringLiteral("Belmisk/db/produse.db")),
                        r.filePath(QStringLiteral("Kestova/db/baza.db")), size);
}

// Adds supplier invoices and their payments to a stock database; returns without writing when the
// table is missing, already has rows, or there are no suppliers yet.
void FillIncomingInvoices(const QString& bazaPath, int invoices)
{
    db::Connection baza;
    baza.open(bazaPath);
    sqlite3* h = baza.handle();
    sqlite3_stmt* probe = nullptr;
    // Preparing fails when the table does not exist, which serves as the existence test.
    const bool hasTables = sqlite3_prepare_v2(h, "select 1 from FacturiIntrate", -1, &probe, nullptr) == SQLITE_OK;
    sqlite3_finalize(probe);
    if (!hasTables || Count(h, "FacturiIntrate") > 0 || Count(h, "dep_Furn") == 0)
        return;
    const int suppliers = static_cast<int>(Count(h, "dep_Furn"));
    const std::array<const char*, 5> categories = {"Marfa", "Utilitati", "Chirie", "Servicii", "Transport"};
    const std::array<const char*, 5> texts = {"marfa", "energie electrica", "chirie spatiu", "mentenanta",
                                              "transport marfa"};
    Rng rng(3101);
    Exec(h, "BEGIN IMMEDIATE");
    try {
        Stmt cat(h, "INSERT INTO CatFactIn (CategorieFacturi) VALUES (?)");
        for (const char* c : categories)
            cat(c).run();
        Stmt inv(h, "INSERT INTO FacturiIntrate (id, id_cump, NF, SerieFact, Data, DataScad, SumaTotala, Bifat, "
                    "tipFact, Comentariu) VALUES (?,?,?,?,?,?,?,?,?,?)");
        Stmt pay(h, "INSERT INTO Achitari (id_factura, id_client, sumaplatita, data, modplata, nrdoc, RestPlata, "
                    "Coments, tipfact) VALUES (?,?,?,?,?,?,?,?,?)");
        // Invoices are spaced evenly over the timeline; with zero invoices the loop does not run,
        // so nothing divides by zero.
        const Seconds span = kEnd - kStart;
        for (int i = 0; i < invoices; ++i) {
            // In date order, so that the ids follow the dates as the users enter them.
            const Seconds at = kStart + span / invoices * i;
            // Dated at midnight of its day.
            const Seconds day = at - at % kDay;
            const int supplier = 1 + Pick(rng, suppliers);
            const int category = 1 + Pick(rng, static_cast<int>(categories.size()));
            // 50.00 to 15049.99 in cents.
            const long long cents = 5000 + static_cast<long long>(rng() % 1500000);
            const Seconds due = day + (15 + Pick(rng, 45)) * kDay;
            // What came in the last two months is still (partly) to pay.
            const bool recent = kEnd - day < 60 * kDay;
            // Invoices of the last 60 days are half paid one time in three and unpaid otherwise;
            // older ones are paid in full.
            const long long paidCents = recent ? (Pick(rng, 3) == 0 ? cents / 2 : 0) : cents;
            const std::string series = std::string("F") + std::to_string(supplier);
            const long long nf = 1000 + i;
            // Bifat is 1 exactly when fully paid.
            inv(static_cast<long long>(i + 1))(static_cast<long long>(supplier))(static_cast<double>(nf))(series)(
                Stamp(day))(Stamp(due))(Money(cents))(paidCents == cents ? 1 : 0)(category)(
                texts[static_cast<std::size_t>(category - 1)])
                .run();
            if (paidCents == 0)
                continue;
            // Paid 5..34 days after the invoice, never after kEnd's midnight.
            const Seconds paidAt = std::min(kEnd - kEnd % kDay, day + (5 + Pick(rng, 30)) * kDay);
            char rest[32];
            // The rest is written with a decimal comma: 123.45 becomes "123,45", a full payment
            // "0,00".
            std::snprintf(rest, sizeof rest, "%.2f", Money(cents - paidCents));
            std::string restText = rest;
            std::replace(restText.begin(), restText.end(), '.', ',');
            pay(static_cast<long long>(i + 1))(static_cast<long long>(supplier))(Money(paidCents))(Stamp(paidAt))(
                Pick(rng, 5) == 0 ? "Chitanta Card" : "OP")(std::to_string(200 + i))(restText)(
                "contraval factura " + series + " " + std::to_string(nf))(std::to_string(category))
                .run();
        }
        // Each supplier's balance: payments on its unpaid invoices minus their totals.
        Exec(h, "UPDATE dep_Furn SET Sold = "
                "(SELECT COALESCE(SUM(a.sumaplatita), 0) FROM FacturiIntrate f JOIN Achitari a ON a.id_factura = f.id "
                " WHERE f.id_cump = dep_Furn.CODF AND f.Bifat = 0) - "
                "(SELECT COALESCE(SUM(SumaTotala), 0) FROM FacturiIntrate WHERE id_cump = dep_Furn.CODF AND Bifat = 0)");
        Exec(h, "COMMIT");
    } catch (...) {
        Exec(h, "ROLLBACK");
        throw;
    }
    baza.refreshPlannerStatistics();
}

// The first sheet's date, chosen so that sheets days end on the same day: 3650 sheets start on
// 2016-01-04.
QDate CashBookStart(int sheets)
{
    return QDate(2016, 1, 4).addDays(3650 - sheets);
}

void FillCashBook(const QString& rcPath, int sheets, int operationsPerSheet, const QDate& first)
{
    // Direct inserts in one transaction: the sheets' figures are left as a re-chaining
    // would find them after the opening balance was typed (stale past the first sheet).
    sqlite3* h = nullptr;
    // Opens an existing file read-write only; a missing file fails instead of being created.
    if (sqlite3_open_v2(rcPath.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        throw std::runtime_error("rc.db cannot be opened");
    sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt* sheet = nullptr;
    sqlite3_stmt* op = nullptr;
    sqlite3_prepare_v2(h, "INSERT INTO FiseRC (Data, Sold, nrpoz) VALUES (?, ?, ?)", -1, &sheet, nullptr);
    sqlite3_prepare_v2(h,
                       "INSERT INTO FISE_OPER (fidfisa, nrcrt, nractcasa, explicatii, incasari, plati, datacrt) "
                       "VALUES (?, ?, ?, 'Operatie de casa', ?, ?, ?)",
                       -1, &op, nullptr);
    // One sheet a day; the first carries an opening balance of 5000, the others 0, and nrpoz
    // counts from 1.
    for (int s = 0; s < sheets; ++s) {
        const QByteArray day = first.addDays(s).toString(QStringLiteral("yyyy-MM-dd 00:00:00")).toUtf8();
        sqlite3_bind_text(sheet, 1, day.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(sheet, 2, s == 0 ? 5000.0 : 0.0);
        sqlite3_bind_int(sheet, 3, s + 1);
        sqlite3_step(sheet);
        sqlite3_reset(sheet);
        // The new sheet's rowid, which each of its operations refers to.
        const sqlite3_int64 id = sqlite3_last_insert_rowid(h);
        for (int o = 1; o <= operationsPerSheet; ++o) {
            // Two operations in three are receipts, the rest payments.
            const bool receipt = (s + o) % 3 != 0;
            // Repeatable amounts from the sheet and position: sheet 0, operation 1 gives 10 + 17 +
            // 0.01 = 27.01.
            const double amount = 10 + (s * 31 + o * 17) % 900 + ((s + o) % 100) / 100.0;
            sqlite3_bind_int64(op, 1, id);
            sqlite3_bind_int(op, 2, o);
            // Document numbers run on across sheets: with 5 operations a sheet, sheet 2 starts at
            // 11.
            const QByteArray doc = QByteArray::number(s * operationsPerSheet + o);
            sqlite3_bind_text(op, 3, doc.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(op, 4, receipt ? amount : 0.0);
            sqlite3_bind_double(op, 5, receipt ? 0.0 : amount);
            sqlite3_bind_text(op, 6, day.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(op);
            sqlite3_reset(op);
        }
    }
    sqlite3_finalize(sheet);
    sqlite3_finalize(op);
    // The handle is closed before the commit result is reported.
    const int rc = sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(h);
    if (rc != SQLITE_OK)
        throw std::runtime_error("the cash book could not be written");
}

} // namespace bench
