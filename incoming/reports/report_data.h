#pragma once
// The datasets the reports and the due list fill, on the data module's stock connection,
// and what a tick in the due list does to its invoice.
#include "platform/db/dataset.h"

namespace incoming {

class Tdm;

class ReportData {
public:
    explicit ReportData(Tdm& dm);
    ~ReportData();
    ReportData(const ReportData&) = delete;
    ReportData& operator=(const ReportData&) = delete;

    Tdm& dm;
    db::DataSet adoRaportare;         // invoices with their supplier: the report dialog, then the due list
    db::DataSet adoREGBANCA;          // the bank register
    db::DataSet adoAchitariRaportare; // the current supplier's payments, for its history

private:
    // A row posted with "Achitata" ticked or unticked: its invoice (by id) takes the mark and
    // its supplier's balance is stored again, in one write transaction.
    void adoRaportareBeforePost();
};

inline constexpr char InvoiceGoneMessage[] = "Factura nu mai exista in baza de date.";

} // namespace incoming
