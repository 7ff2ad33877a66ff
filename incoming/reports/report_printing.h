#pragma once
// How the incoming-invoices program previews its reports. Every report comes from a
// template below the program's "Rapoarte" folder (names found ignoring letter case):
//  - "FACTURI_PE_FURN\test.fr3": the report dialog's invoices and the due list, on the
//    report dialog's report; a missing file previews an empty report;
//  - "Reg_Banca\regbanca.fr3": the bank register;
//  - "Furnizori\istoric.fr3": the current supplier's history, on the main window's report;
//  - "Furnizori\Furnizori.prt": the supplier list, a report of its own for each preview.
// The FastReport-style templates get their data as frxDBDataset1..3 and their texts by
// position; every template also finds the data module's datasets by name (adoSetari).
// Errors (a missing template other than test.fr3, an engine error) reach the caller.
#include <QDate>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace reports {
class Report;
}

namespace incoming {

class ReportData;
class Tdm;

class ReportPrinting {
public:
    // `programFolder`: the folder of the executable; `owner`: the main window (the supplier
    // list's previews open over it).
    ReportPrinting(ReportData& data, QString programFolder, QWidget* owner = nullptr);
    ~ReportPrinting();
    ReportPrinting(const ReportPrinting&) = delete;
    ReportPrinting& operator=(const ReportPrinting&) = delete;

    // "<program folder>/" + the name as the program writes it ("Rapoarte\Reg_Banca\regbanca.fr3").
    QString TemplateFile(const QString& name) const;

    // test.fr3 on adoRaportare as it stands; position 0 := `period`, position 1 := `kind`
    // (texts, quoted here). Modal preview.
    void PreviewInvoices(const QString& period, const QString& kind);
    // regbanca.fr3 on adoREGBANCA; position 1 := "start - end".
    void PreviewBankRegister(const QDate& start, const QDate& end);
    // Furnizori.prt on the suppliers, modeless.
    void PreviewSupplierList();
    // istoric.fr3: the current supplier, its invoices and its payments.
    void PreviewSupplierHistory();

    // The report dialog's, the bank register's and the main window's reports.
    reports::Report& frxDatori() { return *frxDatori_; }
    reports::Report& frxRegBanca() { return *frxRegBanca_; }
    reports::Report& frxMain() { return *frxMain_; }

    // Shows a prepared report (modal or not). Tests replace it to read the pages or export a PDF.
    std::function<void(reports::Report& report, bool modal)> show;

private:
    void prepareAndShow(reports::Report& r, bool modal);
    ReportData& data_;
    Tdm& dm_;
    QString folder_;
    QWidget* owner_;
    std::unique_ptr<reports::Report> frxDatori_, frxRegBanca_, frxMain_;
    // The supplier list's reports live as long as the main window.
    std::vector<std::unique_ptr<reports::Report>> graphicReports_;
};

} // namespace incoming
