#pragma once
// Paper, orientation and margins of a page: the designer's page setup of a template, and
// the preview's choice of the paper a prepared report prints on.
#include "platform/reports/report_template.h"

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;
class QSpinBox;

namespace reports {

class PageSetupDialog : public QDialog {
    Q_OBJECT
public:
    // `characterGrid`: a text-kind page, which also has its columns and rows.
    PageSetupDialog(const PageSetup& current, bool characterGrid, QWidget* parent = nullptr);

    PageSetup result() const;
    // Accepts when the margins leave room on the paper; else says so and stays open.
    void accept() override;

private:
    PageSetup current_;
    QComboBox* paper_ = nullptr;
    QDoubleSpinBox* width_ = nullptr;
    QDoubleSpinBox* height_ = nullptr;
    QComboBox* orientation_ = nullptr;
    QDoubleSpinBox* margins_[4] = {};
    QSpinBox* columns_ = nullptr;
    QSpinBox* rows_ = nullptr;
};

} // namespace reports
