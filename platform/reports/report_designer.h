#pragma once
// The template designer: page setup, bands, objects placed with the mouse or the arrow
// keys on a grid, a property panel, the ordered variable list, open/save and a preview
// with the data the program bound to the report.
//
// It edits its own copy of the template: the program's report changes only when the user
// saves the template it came from, so refused edits never reach a later print or save.
// Every edit is one step of an undo stack whose clean state is "as saved".
#include "platform/reports/report.h"

#include <QDialog>
#include <functional>
#include <memory>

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
class QUndoStack;

namespace reports {

class DesignCanvas;

class ReportDesigner : public QDialog {
    Q_OBJECT
public:
    explicit ReportDesigner(Report& report, QWidget* parent = nullptr);
    ~ReportDesigner() override;

    Report& report() { return report_; }
    // The design being edited (a copy until saved).
    ReportTemplate& layout() { return edit_; }
    const QString& fileName() const { return fileName_; }
    QUndoStack& undoStack() { return *undo_; }

    // The folder the Open and Save dialogs start in when the design has no file yet (the
    // program's "Rapoarte" folder).
    void setTemplateFolder(const QString& folder) { templateFolder_ = folder; }

    // Where the Save and Open commands take their file name from, when the program
    // keeps one (an empty answer, or a file of another kind, makes them ask the user).
    void setFileNameHandler(std::function<QString()> handler) { fileNameHandler_ = std::move(handler); }
    // The file name the Open dialog proposes when no handler names a file to open.
    void setOpenProposal(std::function<QString()> proposal) { openProposal_ = std::move(proposal); }

    // Binds a report to the program's data as its print commands do; a template opened in
    // the designer, other than the report's own, previews and lists fields through it.
    void setDataBinder(std::function<void(Report&)> binder);
    // The dataset names the design can bind, the ones it uses first.
    QStringList dataSetNames();

    // Selection: a band, and an object inside it (-1: the band itself).
    int selectedBand() const { return band_; }
    int selectedObject() const { return object_; }
    void select(int band, int object = -1);
    // Ctrl+click: adds an object of the selected band to the selection, or takes it out.
    void toggleSelected(int band, int object);
    bool isSelected(int band, int object) const;
    // The selected objects of the selected band, the current one included.
    std::vector<int> selectedObjects() const;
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
    bool isModified() const;
    // Records the edits made since the last step as one undo step; steps with the same
    // merge key in a row (typing in one field) make one.
    void commitEdit(const QString& text, int mergeKey = -1);
    // Puts a state of the design back (undo and redo).
    void restore(const ReportTemplate& t, int band, int object);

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
    void applyObjectPanel(QObject* source);
    void applyBandPanel(QObject* source);
    int mergeKeyOf(QObject* source) const;
    void applyVariable(int row);
    void updateTitle();
    void save();
    void saveAs(const QString& proposed = {});
    void open();
    void pageSetup();
    void preview();
    void insertIntoText(const QString& s);
    void reject() override;
    // Asks about unsaved work: true when it was saved or may be dropped.
    bool keepOrDropWork();
    bool kindMatches(const QString& path) const;
    QString dialogFolder() const;
    Report& dataReport();

    Report& report_;
    ReportTemplate edit_;
    ReportTemplate committed_; // the design after the last undo step
    QString fileName_;
    bool editsReport_ = true;  // the design is the report's own template
    QString templateFolder_;
    QUndoStack* undo_ = nullptr;
    std::function<QString()> fileNameHandler_;
    std::function<QString()> openProposal_;
    int band_ = -1;
    int object_ = -1;
    std::vector<int> others_;  // further selected objects of band_
    bool updating_ = false;
    std::function<void(Report&)> binder_;
    std::unique_ptr<Report> bound_; // the binder's report, made on first use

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
