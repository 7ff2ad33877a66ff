#pragma once
// A report: a template, the variables and datasets a program hands it, and the pages it
// prepares. Programs load a template file, set variables, bind datasets, then preview,
// print or export:
//
//   reports::Report r;
//   r.load(folder + "/Rapoarte/stocuri.prt");
//   r.setVariable("datacr", "13.12.2026");
//   r.bindRegistry(dm.registry());
//   r.preview(window);
#include "common/format.h"
#include "platform/reports/data_source.h"
#include "platform/reports/prepared_report.h"
#include "platform/reports/preparation.h"
#include "platform/reports/report_template.h"

#include <QHash>
#include <functional>
#include <map>
#include <memory>

class QWidget;

namespace db {
class DataSet;
class DataSetRegistry;
} // namespace db

namespace reports {

enum class RowScope { AllRows, CurrentRowOnly };

class Report {
public:
    Report();
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    // Loading. The path is found ignoring letter case; a missing file raises ReportError,
    // or with loadOrEmpty gives an empty report that keeps the path (for a new design).
    void load(const QString& path);
    void loadOrEmpty(const QString& path);
    void setLayout(ReportTemplate t, const QString& fileName = {});
    ReportTemplate& layout() { return tpl_; }
    const ReportTemplate& layout() const { return tpl_; }
    const QString& fileName() const { return fileName_; }

    // Variables. By name (ignoring case): the value is a text; a name the template lacks
    // raises "variable not found" unless createVariable added it first. By position in the
    // list (categories count): the value is an expression ("2", "'RON'").
    bool hasVariable(const QString& name) const;
    void createVariable(const QString& name, const QString& text = {});
    void setVariable(const QString& name, const QString& text);
    void setVariableByPosition(int position, const QString& expression);
    QVariant variableValue(const QString& name); // evaluated

    // Data. Names are those the template uses ("adoOper", "dm.adoOper", "frxDBDataset1").
    void bindSource(const QString& name, std::shared_ptr<DataSource> source);
    void bindDataSet(const QString& name, db::DataSet& ds, RowScope scope = RowScope::AllRows);
    // Every name the template uses and nothing bound explicitly is found in the registry.
    void bindRegistry(const db::DataSetRegistry& registry, RowScope scope = RowScope::AllRows);

    // What the designer offers to insert: the dataset names bound or registered, and the
    // fields of one of them (empty when it is unknown).
    QStringList dataSetNames() const;
    // The names bound by bindSource or bindDataSet, as the program spelled them.
    const QStringList& boundDataSetNames() const { return boundNames_; }
    QStringList fieldsOf(const QString& dataSetName);

    void setFormatSettings(const suite::FormatSettings& fs) { fs_ = fs; }
    const suite::FormatSettings& formatSettings() const { return fs_; }

    // Called while pages are generated: each row of the named band, before its objects are
    // evaluated; each time the named object is generated (before its text is evaluated).
    using Callback = std::function<void()>;
    void onBandGenerate(const QString& bandName, Callback cb);
    void onObjectGenerate(const QString& objectName, Callback cb);

    // The name the PDF export proposes for one document (its kind, series, number, date);
    // reports that are not one document leave it empty and the title is proposed.
    // Loading another template clears it.
    void setSuggestedFileName(const QString& name);

    // Generates the pages: the first before it returns (raises ReportError), the rest
    // between the user's actions when the program runs an event loop, or at once when
    // something needs the whole report (see Preparation). The result stays until the next
    // prepare, a new template, or a preview closed before the report was complete.
    void prepare();
    // The whole report: what is left is prepared first (raises ReportError, also for an
    // error found while the rest was prepared); empty when nothing was prepared.
    const PreparedReport& prepared();
    // The pages being prepared, for a preview to follow (prepared first when nothing is).
    std::shared_ptr<Preparation> preparation();

    // Output of the whole report (prepared first when nothing is prepared yet).
    void exportPdf(const QString& path);
    void printToDefaultPrinter();
    // Opens the preview window: modal (returns when it closes) or modeless (the window
    // deletes itself when closed). It opens over `parent`, or over the window that waits
    // for the user when one does (it would be blocked behind it), and a modeless one is
    // handed to `parent` when that window closes. It shows the first page at once and the
    // others as they are prepared. onClick receives an object's user data.
    using ClickHandler = std::function<void(const QString& userData)>;
    void preview(QWidget* parent, bool modal, ClickHandler onClick = {});

    struct Impl;

private:
    friend struct Impl;
    std::shared_ptr<DataSource> findSource(const QString& name);
    void dropPreparation();

    ReportTemplate tpl_;
    QString fileName_;
    QString suggestedFileName_;
    suite::FormatSettings fs_ = suite::FormatSettings::system();
    std::map<QString, std::shared_ptr<DataSource>> sources_; // key: lower-case name
    std::function<std::shared_ptr<DataSource>(const QString&)> resolver_;
    const db::DataSetRegistry* registry_ = nullptr;
    QStringList boundNames_; // as the program spelled them
    QHash<QString, Callback> bandCallbacks_, objectCallbacks_; // keys: lower-case names
    std::shared_ptr<Preparation> prep_;
};

} // namespace reports
