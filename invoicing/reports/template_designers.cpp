/*
 * Opens a modal report designer for one template file, named relative to the program folder, and
 * picks the report by engine. Graphic and text-mode templates get a report made for that one
 * design. The two FastReport engines use the long-lived reports passed in at construction. On
 * every path the report gets the data module's format settings and is loaded from fullPath. The
 * main window's adapters are bound through BindMainWindowAdapters, and the designer's template
 * folder is set to the program folder's Rapoarte. State carries from one edit call to the next
 * through od1_: the FastReport1 path may preset it, and a later graphic design's open command
 * proposes its file name.
 */
#include "invoicing/reports/template_designers.h"

#include "invoicing/data/data_module.h"
#include "invoicing/printing/report_adapters.h"
#include "invoicing/shell/main_window.h"
#include "platform/reports/report.h"
#include "platform/reports/report_designer.h"
#include "platform/system/window_runner.h"

namespace invoicing {

TemplateDesigners::TemplateDesigners(Tdm& dm, QString programFolder, reports::Report& frxReport1,
                                     reports::Report& frxReport3, QWidget* owner)
    : dm_(dm), folder_(std::move(programFolder)), frxReport1_(frxReport1), frxReport3_(frxReport3), owner_(owner)
{
    // Keeps folder_ ending in a slash, so fullPath and the Rapoarte folder can be joined by plain
    // concatenation: "C:/Prog" becomes "C:/Prog/".
    if (!folder_.endsWith(QLatin1Char('/')))
        folder_ += QLatin1Char('/');
}

QString TemplateDesigners::fullPath(const QString& templateName) const
{
    QString relative = templateName;
    // Template names are written with backslashes; "Rapoarte\TVA\F5Chit.prt" becomes folder_ +
    // "Rapoarte/TVA/F5Chit.prt".
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return folder_ + relative;
}

void TemplateDesigners::edit(const QString& templateName, TemplateEngine engine)
{
    switch (engine) {
    case TemplateEngine::Graphic: EditGraphicReportTemplate(templateName); break;
    case TemplateEngine::TextMode: EditTextReportTemplate(templateName); break;
    case TemplateEngine::FastReport1:
        // Only this engine presets the dialog, and presetFileDialog leaves od1_ unchanged unless
        // the name is one of its two templates.
        presetFileDialog(templateName);
        editFastReport(frxReport1_, templateName);
        break;
    case TemplateEngine::FastReport3: editFastReport(frxReport3_, templateName); break;
    }
}

void TemplateDesigners::EditGraphicReportTemplate(const QString& templateName)
{
    editOwnReport(templateName, Kind::Graphic);
}

void TemplateDesigners::EditTextReportTemplate(const QString& templateName)
{
    editOwnReport(templateName, Kind::Text);
}

void TemplateDesigners::editOwnReport(const QString& templateName, Kind kind)
{
    // A local report, so it and its design end when the modal designer returns, unlike the
    // FastReport reports held by reference.
    reports::Report report;
    report.setFormatSettings(dm_.fs);
    report.load(fullPath(templateName)); // a missing file raises before any designer opens
    report.bindRegistry(dm_.registry);
    reports::ReportDesigner designer(report, owner_);
    designer.setTemplateFolder(folder_ + QStringLiteral("Rapoarte"));
    // Gives the designer the same adapter binding for any report it works on that the FastReport
    // path applies before showing.
    designer.setDataBinder([this](reports::Report& r) { BindMainWindowAdapters(r, dm_); });
    // Save writes the file the design came from; the open command proposes the file name
    // the FastReport entries left in the template-file dialog.
    if (kind == Kind::Graphic)
        designer.setOpenProposal([this] { return od1_.fileName; });
    // The proposal lambda reads od1_ only when the open command calls it. It therefore sees
    // whatever the latest FastReport1 preset left, or default-constructed fields if there was
    // none.
    sys::Windows().showModal(designer);
}

void TemplateDesigners::editFastReport(reports::Report& report, const QString& templateName)
{
    report.setFormatSettings(dm_.fs);
    // loadOrEmpty rather than load, so a missing file opens an empty design instead of raising.
    report.loadOrEmpty(fullPath(templateName));
    BindMainWindowAdapters(report, dm_);
    reports::ReportDesigner designer(report, owner_);
    designer.setTemplateFolder(folder_ + QStringLiteral("Rapoarte"));
    designer.setDataBinder([this](reports::Report& r) { BindMainWindowAdapters(r, dm_); });
    sys::Windows().showModal(designer);
}

// "1 A5 * n facturi" and "A4 pdf" leave their folder and file name in the dialog.
void TemplateDesigners::presetFileDialog(const QString& templateName)
{
    // Comparing in backslash form, case-insensitively, lets both "Rapoarte/TVA/multifact.fr3" and
    // "rapoarte\tva\MULTIFACT.FR3" match.
    const QString name = QString(templateName).replace(QLatin1Char('/'), QLatin1Char('\\'));
    if (name.compare(QStringLiteral("Rapoarte\\TVA\\multifact.fr3"), Qt::CaseInsensitive) != 0 &&
        name.compare(QStringLiteral("Rapoarte\\FTVA\\A4pdf.fr3"), Qt::CaseInsensitive) != 0)
        return;
    // Nine is the length of "Rapoarte\". For "Rapoarte\TVA\multifact.fr3", afterRoot is
    // "TVA\multifact.fr3", firstFolder is "TVA", initialDir is folder_ + "Rapoarte/TVA" and
    // fileName is "multifact.fr3".
    const QString afterRoot = name.mid(9); // after "Rapoarte\"
    const QString firstFolder = afterRoot.left(afterRoot.indexOf(QLatin1Char('\\')));
    od1_.initialDir = folder_ + QStringLiteral("Rapoarte/") + firstFolder;
    od1_.filter = QStringLiteral("Model design (*.fr3)|*.fr3|Toate fisierele (*.*)|*.*");
    od1_.fileName = name.mid(name.lastIndexOf(QLatin1Char('\\')) + 1);
}

} // namespace invoicing
