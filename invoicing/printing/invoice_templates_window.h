#pragma once
// TfrmPreview: the choice of invoice template ("Sabloane facturi") for the current invoice
// of the main window, and the two reports of the not-validated invoices of a day. Created
// with the program and kept until exit: the chosen entry and the day stay as the user
// left them.
#include <QDialog>

class QPushButton;

namespace widgets {
class DateTimePicker;
class RadioGroup;
} // namespace widgets

namespace invoicing {

class ReportPrinting;
class Tdm;

class TfrmPreview : public QDialog {
    Q_OBJECT
public:
    // Entries of rg1, by position.
    enum Entry { A4 = 0, InvoiceAndReceipt = 1, Custom1 = 2, DayProformas = 3, Custom3 = 4, DayEnvelopes = 5 };

    TfrmPreview(Tdm& dm, ReportPrinting& printing, QWidget* parent = nullptr);

    // Shows dt1 while an entry that needs a day is chosen.
    void rg1Click();
    // "P": previews the chosen entry, then closes the window with OK.
    void BitBtn10Click();

    widgets::RadioGroup* rg1 = nullptr;
    widgets::DateTimePicker* dt1 = nullptr;
    QPushButton* BitBtn10 = nullptr; // "P"
    QPushButton* BitBtn1 = nullptr;  // "IESIRE"

private:
    void previewEntry(int entry);
    void previewInvoiceA4();
    void previewInvoiceAndReceipt();
    void previewDayList(const QString& templateName);
    bool invoiceWithoutVat() const;

    Tdm& dm_;
    ReportPrinting& printing_;
};

} // namespace invoicing
