#pragma once
// How the invoicing program previews its documents. Every printout comes from a template
// below the program's "Rapoarte" folder:
//  - graphic templates (".prt"), through PreviewReportTemplate / PreviewInvoiceTemplate,
//    which hand over the variables by name (prcump, datacr, USA, euro, moneda, cnp, curs)
//    and open a modeless preview with a report object of its own;
//  - the document templates of the main window's report frxReport1 (".fr3"), which bind
//    the main window's data adapters and, for invoices and proformas, get the currency's
//    decimals and the currency by their position in the template's variable list.
// The routines report nothing themselves: a missing file, a missing variable or an
// engine error reaches the caller as reports::ReportError.
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace reports {
class Report;
}

namespace invoicing {

class Tdm;

class ReportPrinting {
public:
    // `programFolder`: the folder of the executable; `owner`: the main window (previews
    // open over it).
    ReportPrinting(Tdm& dm, QString programFolder, QWidget* owner = nullptr);
    ~ReportPrinting();
    ReportPrinting(const ReportPrinting&) = delete;
    ReportPrinting& operator=(const ReportPrinting&) = delete;

    // "<program folder>/Rapoarte/" and a template's file below it; the name is written as
    // the program writes it ("TVA\f5chit") and found ignoring letter case.
    QString TemplateRoot() const;
    QString TemplateFile(const QString& name) const;

    // Graphic templates: name below the template root, without ".prt"; `fileName` is the
    // name the preview's PDF export proposes (the template's title when empty). `extra`:
    // variables of the caller's own, by name, created when the template lacks them.
    using Variables = QList<QPair<QString, QString>>;
    void PreviewReportTemplate(const QString& name, const QString& fileName = {}, const Variables& extra = {});
    void PreviewInvoiceTemplate(const QString& name); // the current invoice; leaves `moneda`

    // Document templates on frxReport1; name below the template root, with ".fr3".
    // Loading raises the file-open error for a missing file and keeps the loaded
    // template in frxReport1 until the next load.
    void LoadDocumentTemplate(const QString& name);
    // The invoice and proforma preview of the loaded template: position 1 := decimals
    // (2 for "RON", 4 otherwise), position 2 := the invoice's currency as a quoted text;
    // then prepares and shows it. A template without those positions fails, unless they
    // are `Optional` (the invoice-and-receipt templates, which used to get no variables).
    enum class CurrencyVariables { Required, Optional };
    void ShowInvoiceDocument(CurrencyVariables variables = CurrencyVariables::Required);
    // Prepares and shows the loaded template on the current invoice, no variables.
    void ShowDocument();
    // Prepares and shows the loaded template on the day list of proformas (opened before
    // with OpenDayList); afterwards the current invoice is current again.
    void ShowDayList();
    // Opens the day list of the not-validated invoices dated `day` (parameters by
    // position); the current invoice's lines, buttons and status stay those of the
    // current invoice.
    void OpenDayList(const QDate& day);
    // LoadDocumentTemplate, then ShowInvoiceDocument (the proforma preview).
    void PreviewFastReportInvoice(const QString& name);

    // The receipt navigator's "Previzualizare": a fiscal receipt through "TVA\f5chit".
    void PreviewReceipt();

    // The names the PDF export proposes for the current invoice ("Factura BLM 00120 din
    // 14.05.2025"; a proforma, still unnumbered, by its buyer: "Factura proforma ALFA SRL din
    // 20.03.2024") and the current receipt ("Chitanta BCH 0012 din 12.03.2024"); numbers as
    // the program shows them.
    QString InvoiceFileName() const;
    QString ReceiptFileName() const;

    // The line-names text last handed to a graphic template.
    const QString& LineNamesText() const { return lineNames_; }
    // Rebuilds it from the current invoice's lines.
    void RebuildLineNames();

    // The main window's document report (keeps the template loaded last).
    reports::Report& frxReport1() { return *frxReport1_; }

    // Shows a prepared report: modeless for graphic templates, modal for frxReport1.
    // Tests replace it (to export a PDF or read the pages).
    std::function<void(reports::Report& report, bool modal)> show;
    // Today's date (tests set a fixed one).
    std::function<QDate()> today = [] { return QDate::currentDate(); };

private:
    void previewGraphic(const QString& name, bool setMoneda, const QString& fileName, const Variables& extra = {});
    void setInvoiceWords(reports::Report& r);
    void restoreCurrentInvoice();
    QString moneyText(const char* field) const;

    Tdm& dm_;
    QString folder_;
    QWidget* owner_;
    QString lineNames_;
    std::unique_ptr<reports::Report> frxReport1_;
    // Graphic previews keep their report until the program ends.
    std::vector<std::unique_ptr<reports::Report>> graphicReports_;
};

// The variable that carries the current invoice's total in words, for templates that
// declare it.
inline constexpr char InvoiceWordsVariable[] = "totallitere";

// The words of an amount in a document's currency ("RON", "EURO", "$"); other currencies
// have no words.
QString AmountInWordsFor(const QString& moneda, double amount);

} // namespace invoicing
