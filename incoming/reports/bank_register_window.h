#pragma once
// TfrmRegBanca "Registrul de Banca": the bank-order ("OP") payments made between two days,
// newest first, with their supplier and invoice; previewed through "Reg_Banca\regbanca.fr3".
#include <QDialog>

class QPushButton;

namespace widgets {
class DataSource;
class DBGrid;
class MonthCalendar;
} // namespace widgets

namespace incoming {

class ReportData;
class ReportPrinting;

class TfrmRegBanca : public QDialog {
    Q_OBJECT
public:
    TfrmRegBanca(ReportData& data, ReportPrinting& printing, QWidget* parent = nullptr);

    widgets::MonthCalendar* dt1 = nullptr;
    widgets::MonthCalendar* dt2 = nullptr;
    widgets::DataSource* dsRegBanca = nullptr;
    widgets::DBGrid* wwDBGrid1 = nullptr;
    QPushButton* BitBtn1 = nullptr; // "Preview Registru de Banca"

    void dt1Change();
    void BitBtn1Click();

private:
    ReportData& data_;
    ReportPrinting& printing_;
};

} // namespace incoming
