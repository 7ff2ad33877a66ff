#pragma once
// TfrmRaportare "Raportare semestriala": the invoices between a start and a stop month of a
// year, with their clients, in one currency, cancelled or not. Made once at start; every
// time it becomes the active window the year box shows the current year again.
#include <QDialog>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace reports {
class Report;
}

namespace invoicing {

struct ReportHost;

class TfrmRaportare : public QDialog {
public:
    explicit TfrmRaportare(ReportHost& host, QWidget* parent = nullptr);
    ~TfrmRaportare() override;

    void FormActivate();
    void BitBtn11Click(); // "Previzualizare"

    QListWidget* CheckListBox1 = nullptr; // the twelve months, checkable
    QLineEdit* Edit1 = nullptr;           // "An"
    QCheckBox* cb1 = nullptr;             // "Facturi anulate"
    QComboBox* wwmoneda = nullptr;
    QPushButton* BitBtn11 = nullptr;
    QPushButton* BitBtn1 = nullptr; // "Iesire"

private:
    ReportHost& host_;
    // One report per preview, kept while its preview may be open.
    std::vector<std::unique_ptr<reports::Report>> reports_;
};

} // namespace invoicing
