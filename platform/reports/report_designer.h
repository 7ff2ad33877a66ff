#pragma once
// The template designer: page setup, bands, objects placed with the mouse or the arrow
// keys on a grid, a property panel, the ordered variable list, open/save and a preview
// with the data the program bound to the report.
#include "platform/reports/report.h"

#include <QDialog>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QScrollArea;
class QStackedWidget;
class QTableWidget;

namespace reports {

class DesignCanvas;

class ReportDesigner : public QDialog {
    Q_OBJECT
public:
    explicit ReportDesigner(Report& report, QWidget* parent = nullptr);
    ~ReportDesigner() override;

    Report& report() { return report_; }
    ReportTemplate& layout() { return report_.layout(); }

    // Where the Save and Open commands take their file name from, when the program
    // keeps one (an empty answer, or a file of another kind, makes them ask the user).
    void setFileNameHandler(std::function<QString()> handler) { fileNameHandler_ = std::move(handler); }

    // Selection: a band, and an object inside it (-1: the band itself).
    int selectedBand() const { return band_; }
    int selectedObject() const { return object_; }
    void select(int band, int object = -1);
    ReportObject* currentObject();
    Band* currentBand();

    // The commands behind the menus (the file dialogs are only in front of them).
    void addBand(BandKind kind);
    void addObject(ObjectType type);
    void deleteSelection();
    void moveBand(int delta);
    bool saveTo(const QString& path);
    bool openFile(const QString& path);
    void nudge(double dx, double dy, bool resize);
    bool isModified() const { return modified_; }

    // The designer's grid step in template units.
    double gridStep() const { return 1.0; }

signals:
    void layoutChanged();

private:
    void buildMenus();
    QWidget* buildObjectPanel();
    QWidget* buildBandPanel();
    QWidget* buildVariablesPanel();
    void refreshPanel();
    void refreshVariables();
    void refreshFieldList();
    void applyObjectPanel();
    void applyBandPanel();
    void applyVariable(int row);
    void markModified();
    void updateTitle();
    void save();
    void saveAs(const QString& proposed = {});
    void open();
    void pageSetup();
    void preview();
    void insertIntoText(const QString& s);
    void closeEvent(QCloseEvent* e) override;
    bool kindMatches(const QString& path) const;

    Report& report_;
    std::function<QString()> fileNameHandler_;
    int band_ = -1;
    int object_ = -1;
    bool modified_ = false;
    bool updating_ = false;

    DesignCanvas* canvas_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QStackedWidget* panel_ = nullptr;
    // Object properties.
    QLineEdit* objName_ = nullptr;
    QPlainTextEdit* objText_ = nullptr;
    QComboBox* fieldList_ = nullptr;
    QComboBox* variableList_ = nullptr;
    QFontComboBox* fontFamily_ = nullptr;
    QDoubleSpinBox* fontSize_ = nullptr;
    QCheckBox *bold_ = nullptr, *italic_ = nullptr, *underline_ = nullptr;
    QComboBox* align_ = nullptr;
    QComboBox* valign_ = nullptr;
    QCheckBox* border_[4] = {};
    QComboBox* format_ = nullptr;
    QCheckBox* wrap_ = nullptr;
    QCheckBox* objStretch_ = nullptr;
    QLineEdit* userData_ = nullptr;
    QLineEdit* imageFile_ = nullptr;
    QComboBox* barcodeKind_ = nullptr;
    QCheckBox* barcodeText_ = nullptr;
    QDoubleSpinBox *left_ = nullptr, *top_ = nullptr, *width_ = nullptr, *height_ = nullptr;
    // Band properties.
    QLabel* bandKind_ = nullptr;
    QLineEdit* bandName_ = nullptr;
    QComboBox* bandDataSet_ = nullptr;
    QDoubleSpinBox* bandHeight_ = nullptr;
    QCheckBox* bandStretch_ = nullptr;
    QLineEdit* bandCondition_ = nullptr;
    QCheckBox* bandNewPage_ = nullptr;
    // Variables.
    QTableWidget* variables_ = nullptr;
};

// Opens the designer modally on a template file. A missing file raises ReportError and
// nothing opens, or, with EmptyDesign, opens an empty design that is saved where the user
// chooses. An unreadable file always raises. Whatever the user saves is written by the
// designer itself.
enum class MissingTemplate { Raise, EmptyDesign };
void EditReportTemplate(const QString& path, QWidget* parent = nullptr, const db::DataSetRegistry* registry = nullptr,
                        MissingTemplate missing = MissingTemplate::Raise);

} // namespace reports
