#pragma once
// TfrmPrintProformaNoua "Print Aviz": previews the current delivery note through one of the
// three delivery-note models ("AVIZE\acustom1..3"). Made once at start; keeps the model
// last chosen.
#include <QDialog>
#include <memory>
#include <vector>

class QPushButton;

namespace reports {
class Report;
}

namespace widgets {
class RadioGroup;
}

namespace invoicing {

struct ReportHost;

class TfrmPrintProformaNoua : public QDialog {
public:
    explicit TfrmPrintProformaNoua(ReportHost& host, QWidget* parent = nullptr);
    ~TfrmPrintProformaNoua() override;

    void BitBtn10Click(); // "P"

    widgets::RadioGroup* rg1 = nullptr; // "Model Aviz"
    QPushButton* BitBtn10 = nullptr;
    QPushButton* BitBtn1 = nullptr; // "IESIRE"

private:
    void preview(int model);

    ReportHost& host_;
    std::vector<std::unique_ptr<reports::Report>> reports_;
};

} // namespace invoicing
