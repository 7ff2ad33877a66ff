#pragma once
// The goods-receipt print: the receipt lines asked for, by number within a year or by the
// receipt date in a period, one row per line with its product, warehouse and supplier,
// through the template "Rapoarte\nir.prt". The rows come grouped by receipt in a stable
// order (receipt, then line), and the template groups them by `id_nir`; each receipt
// numbers its lines from 1 through the report variable "nrcrt".
//
// The print asks the database for whole days bound as dates (a year is the range of its
// days), so the date index finds the receipts; no number separator is changed for it.
#include <QDate>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace reports {
class Report;
}

namespace stock {

class Tdm;

inline constexpr char NoReceiptInInterval[] = "Nici un NIR inregistrat in acest interval!";

// What the print dialog asks for.
struct ReceiptPrintRequest {
    enum class Criterion { ByNumber, ByPeriod };
    Criterion criterion = Criterion::ByNumber;
    qint64 number = 0;
    int year = 0;
    QDate from;
    QDate to;
};

// The number and year boxes of the print dialog read as whole numbers; a message naming
// the box otherwise (nothing is printed then).
struct ParsedNumberAndYear {
    std::optional<qint64> number;
    std::optional<int> year;
    QString error;
};
ParsedNumberAndYear ParseNumberAndYear(const QString& numberText, const QString& yearText);

class ReceiptPrint {
public:
    ReceiptPrint(Tdm& dm, QString programFolder, QWidget* owner = nullptr);
    ~ReceiptPrint();
    ReceiptPrint(const ReceiptPrint&) = delete;
    ReceiptPrint& operator=(const ReceiptPrint&) = delete;

    // The lines of the receipts numbered `nr` in `year`, adjustment products left out.
    void OpenNIRByNumber(qint64 nr, int year);
    // The lines of every receipt dated from `from` to `to`, both days included,
    // adjustment products included.
    void OpenNIRByPeriod(const QDate& from, const QDate& to);

    // Opens the rows asked for and previews them; no row: the message, and nothing else.
    // `workingDate` is the main window's date, printed as "datacr". A missing template,
    // or one that lacks "datacr", "prPret" or "nrcrt", raises reports::ReportError.
    void Print(const ReceiptPrintRequest& request, const QDate& workingDate);

    reports::Report& pr1() { return *pr1_; }
    int lineCounter() const { return lineCounter_; }
    QString TemplateFile() const;

    // Shows the prepared report without waiting; tests replace it to read the pages.
    std::function<void(reports::Report&)> show;

private:
    void pr1FirstPassObject();   // a receipt's heading: its lines start from 1
    void pr1BandGenerateCell();  // one receipt line: the next number

    Tdm& dm_;
    QString folder_;
    QWidget* owner_;
    std::unique_ptr<reports::Report> pr1_;
    int lineCounter_ = 0;
};

} // namespace stock
