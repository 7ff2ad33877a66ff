#pragma once
// The template routines the stock, incoming-invoice and cash-book programs share: a
// template named by its path below the program folder as the program writes it
// ("Rapoarte\stocuri.prt", "raport\fisa.prt"), previewed with a few variables by name or
// opened in the designer.
//
//   reports::ProgramTemplates templates(exeFolder, dm.registry, dm.fs, mainWindow);
//   templates.PreviewReportTemplate("Rapoarte\\stocuri.prt", {{"datacr", "13.12.2026"}});
//   templates.EditReportTemplate("Rapoarte\\stocuri.prt");
//
// Nothing is reported here: a missing file, a variable the template does not declare or
// an engine error reaches the caller as ReportError, and nothing is shown.
#include "common/format.h"

#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace db {
class DataSetRegistry;
}

namespace reports {

class Report;

// The program folder followed by a relative path, its backslashes made slashes; the file
// itself is found ignoring letter case when it is loaded.
QString ProgramTemplateFile(const QString& programFolder, const QString& relative);

class ProgramTemplates {
public:
    using Variables = QList<QPair<QString, QString>>;

    // `registry`: the datasets templates name, found by those names; `owner`: the window
    // previews and the designer open over (a preview asked from a window that waits for
    // the user opens over that one). Both must outlive this object.
    ProgramTemplates(QString programFolder, const db::DataSetRegistry& registry, suite::FormatSettings fs,
                     QWidget* owner = nullptr);
    ~ProgramTemplates();
    ProgramTemplates(const ProgramTemplates&) = delete;
    ProgramTemplates& operator=(const ProgramTemplates&) = delete;

    QString TemplateFile(const QString& relative) const;

    // Loads the template, sets each variable by name (the template must declare it),
    // binds the program's datasets, prepares the pages and shows them without waiting.
    // Each preview keeps its report until this object goes.
    Report& PreviewReportTemplate(const QString& relative, const Variables& variables);

    // Opens the designer modally on the template; what the user saves there the designer
    // writes itself. A missing file raises ReportError.
    void EditReportTemplate(const QString& relative);

    // What shows a prepared report, and what opens the designer on a file. Tests replace
    // them (to read the pages or export a PDF).
    std::function<void(Report&)> show;
    std::function<void(const QString& file)> design;

private:
    QString folder_;
    const db::DataSetRegistry& registry_;
    suite::FormatSettings fs_;
    QWidget* owner_;
    std::vector<std::unique_ptr<Report>> previews_;
};

} // namespace reports
