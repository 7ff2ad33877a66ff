/*
 * Builds a template's full path from the program folder and passes previews and the designer
 * through the replaceable show and design callbacks. Each previewed Report stays in previews_
 * until this object is destroyed, because the preview does not wait and goes on drawing it.
 */
#include "platform/reports/program_templates.h"

#include "platform/reports/report.h"
#include "platform/reports/report_designer.h"

namespace reports {

QString ProgramTemplateFile(const QString& programFolder, const QString& relative)
{
    QString root = programFolder;
    // This keeps exactly one slash between folder and path: "C:/prog" with "Rapoarte\stocuri.prt"
    // gives "C:/prog/Rapoarte/stocuri.prt".
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    QString path = relative;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return root + path;
}

ProgramTemplates::ProgramTemplates(QString programFolder, const db::DataSetRegistry& registry,
                                   suite::FormatSettings fs, QWidget* owner)
    : folder_(std::move(programFolder)), registry_(registry), fs_(fs), owner_(owner)
{
    show = [this](Report& r) { r.preview(owner_, /*modal=*/false); };
    design = [this](const QString& file) { reports::EditReportTemplate(file, owner_, &registry_); };
}

ProgramTemplates::~ProgramTemplates() = default;

QString ProgramTemplates::TemplateFile(const QString& relative) const
{
    return ProgramTemplateFile(folder_, relative);
}

Report& ProgramTemplates::PreviewReportTemplate(const QString& relative, const Variables& variables)
{
    auto report = std::make_unique<Report>();
    Report& r = *report;
    r.setFormatSettings(fs_);
    r.load(TemplateFile(relative));
    for (const auto& [name, value] : variables)
        r.setVariable(name, value);
    r.bindRegistry(registry_);
    r.prepare();
    show(r);
    // The report is kept only after load, prepare and show succeed; if one throws, the unique_ptr
    // frees the report.
    previews_.push_back(std::move(report));
    return r;
}

void ProgramTemplates::EditReportTemplate(const QString& relative)
{
    design(TemplateFile(relative));
}

} // namespace reports
