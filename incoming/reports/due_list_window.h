#pragma once
// TfrmScadenta "Scadenta facturi": the unpaid invoices due between two days, then those
// already overdue, with their total. A tick in "Achitata" marks the invoice paid (or
// unpaid) when the row is posted; a double click enters a payment on the row's invoice.
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace widgets {
class DataSource;
class DBGrid;
class DBNavigator;
class MonthCalendar;
} // namespace widgets

namespace incoming {

class ReportData;
class ReportPrinting;
class TfrmDatori;

inline constexpr char PayThisInvoiceQuestion[] = "Doriti sa introduceti datele pentru achitarea acestei facturi?";
inline constexpr char SupplierNotListedMessage[] = "Furnizorul acestei facturi nu se afla in lista de furnizori.";

class TfrmScadenta : public QDialog {
    Q_OBJECT
public:
    TfrmScadenta(ReportData& data, ReportPrinting& printing, TfrmDatori& datori, QWidget* parent = nullptr);

    widgets::MonthCalendar* dt1 = nullptr; // start
    widgets::MonthCalendar* dt2 = nullptr; // end
    widgets::DataSource* dsRaportare = nullptr;
    widgets::DBGrid* wwDBGrid1 = nullptr;
    widgets::DBNavigator* navigator = nullptr;
    QLineEdit* Edit1 = nullptr; // "Total"
    QPushButton* BitBtn2 = nullptr; // "Print"
    QPushButton* closeButton = nullptr;

    void dt1Change();
    void wwDBGrid1DblClick();
    void BitBtn2Click();

private:
    ReportData& data_;
    ReportPrinting& printing_;
    TfrmDatori& datori_;
    bool listed_ = false; // the grid holds the due list (not what the report dialog left)
};

} // namespace incoming
