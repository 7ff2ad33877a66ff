#pragma once
// TfrmDatori "Raportare": the supplier invoices of the ticked months of a year, paid or
// unpaid, by invoice date or (with "Scadente") by due date, previewed through
// "FACTURI_PE_FURN\test.fr3". Its report and its year also serve the due list's print.
#include <QDate>
#include <QDialog>
#include <functional>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace widgets {
class UpDown;
}

namespace incoming {

class ReportData;
class ReportPrinting;

class TfrmDatori : public QDialog {
    Q_OBJECT
public:
    TfrmDatori(ReportData& data, ReportPrinting& printing, QWidget* parent = nullptr);

    QListWidget* tabel = nullptr;   // "Bifati lunile de raportare", "Ian" .. "Dec"
    QLineEdit* Edit1 = nullptr;     // the year
    widgets::UpDown* UpDown1 = nullptr;
    QCheckBox* cb1 = nullptr;       // "Facturi intrate neachitate"
    QCheckBox* cbS = nullptr;       // "Scadente"
    QPushButton* BitBtn1 = nullptr; // "Vizualizare"

    // Ticks (or unticks) a month, 1 for "Ian".
    void setMonthTicked(int month, bool ticked);
    QList<int> tickedMonths() const;

    // Today's date (tests set a fixed one).
    std::function<QDate()> today = [] { return QDate::currentDate(); };

    void FormActivate();
    void Button1Click();
    void cbSClick();

private:
    void setControlsEnabled(bool on);
    ReportData& data_;
    ReportPrinting& printing_;
};

} // namespace incoming
