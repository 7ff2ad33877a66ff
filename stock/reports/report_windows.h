#pragma once
// The windows of the stock reports, created once and kept until the program ends: the
// voucher print (TfrmBC), the exits on invoice of a period (TfrmRapFact), the stock card
// print (TfrmFisaMag) and the stock layers of the current product (TfrmSetari). The
// reports they start are in stock_reports.h; the windows only read their boxes.
#include <QDialog>

class QLabel;
class QPushButton;

namespace widgets {
class DataSource;
class DateTimePicker;
class DBGrid;
class DBNavigator;
class MonthCalendar;
class RadioGroup;
class SpinEdit;
} // namespace widgets

namespace stock {

class StockReports;
class Tdm;

// "Print BC": a voucher by its number and year.
class TfrmBC : public QDialog {
    Q_OBJECT
public:
    TfrmBC(StockReports& reports, QWidget* parent = nullptr);
    void FormShow(int currentYear); // the criterion and the year, before it is shown
    void BitBtn2Click();            // print

    widgets::RadioGroup* rg1 = nullptr;
    widgets::SpinEdit* edStart = nullptr;
    widgets::SpinEdit* edYear = nullptr;
    QPushButton* BitBtn2 = nullptr; // print
    QPushButton* BitBtn1 = nullptr; // "Iesire"

private:
    StockReports& reports_;
};

// "Raportare iesiri pe factura".
class TfrmRapFact : public QDialog {
    Q_OBJECT
public:
    TfrmRapFact(StockReports& reports, QWidget* parent = nullptr);
    widgets::MonthCalendar* dt1 = nullptr;
    widgets::MonthCalendar* dt2 = nullptr;
    QPushButton* BitBtn1 = nullptr; // "Previzualizare"
    QPushButton* BitBtn2 = nullptr; // "Iesire"

private:
    StockReports& reports_;
};

// "Fisa magazie": the current product's card, its whole history or a period.
class TfrmFisaMag : public QDialog {
    Q_OBJECT
public:
    TfrmFisaMag(StockReports& reports, QWidget* parent = nullptr);
    void BitBtn1Click(); // OK

    widgets::RadioGroup* rg1 = nullptr; // "Tot istoricul", "Istoricul pe perioada"
    widgets::DateTimePicker* dt1 = nullptr;
    widgets::DateTimePicker* dt2 = nullptr;
    QPushButton* BitBtn1 = nullptr; // OK
    QPushButton* BitBtn2 = nullptr; // Cancel

private:
    StockReports& reports_;
};

// "Stoc actual": the current product's stock layers, edited in place.
class TfrmSetari : public QDialog {
    Q_OBJECT
public:
    TfrmSetari(Tdm& dm, QWidget* parent = nullptr);
    // Opens the current product's layers and names the product in the label.
    void ShowCurrentProduct();

    QLabel* Label1 = nullptr;
    widgets::DBGrid* wwDBGrid1 = nullptr;
    widgets::DBNavigator* wwDBNavigator1 = nullptr;
    QPushButton* BitBtn1 = nullptr; // close

private:
    Tdm& dm_;
    widgets::DataSource* dsStoca_ = nullptr;
};

} // namespace stock
