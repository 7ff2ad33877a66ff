#pragma once
// TForm4: the invoices of a period, for all clients or for the current client, in one
// currency, the cancelled ones on request. Made once at start; keeps its choices.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace reports {
class Report;
}

namespace widgets {
class MonthCalendar;
}

namespace invoicing {

struct ReportHost;

class TForm4 : public QDialog {
public:
    // `prReport1`: the settings window's report, shared with the client list.
    TForm4(ReportHost& host, reports::Report& prReport1, QWidget* parent = nullptr);

    // The caller's choice: the current client's invoices or every client's.
    void setClientMode(bool forClient) { forClient_ = forClient; }
    bool clientMode() const { return forClient_; }

    void FormShow();
    void BitBtn1Click(); // "Vizualizare"
    void FormClose();

    widgets::MonthCalendar* dt1 = nullptr; // "De la"
    widgets::MonthCalendar* dt2 = nullptr; // "Pana la"
    QCheckBox* cb1 = nullptr;              // "Raport Facturi Anulate"
    QComboBox* wwmoneda = nullptr;
    QPushButton* BitBtn1 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    ReportHost& host_;
    reports::Report& prReport1_;
    bool forClient_ = false;
};

// The currencies the report windows offer ("RON" chosen); the user may type another.
QComboBox* CurrencyBox(QWidget* parent);

} // namespace invoicing
