#pragma once
// The designers behind "Program" > "Editare sabloane": each entry opens one template file,
// named relative to the program folder ("Rapoarte\TVA\F5Chit.prt"), in the designer of
// its kind.
//  - graphic and text-mode templates: a report made for the one design; a missing or
//    unreadable file raises ReportError and no designer opens. Saving writes the file the
//    design came from (a graphic design never goes to another file without the user
//    choosing it);
//  - FastReport templates: the main window's report frxReport1 or frxReport3, which keeps
//    the design until its next load; a missing file opens an empty design that the user
//    saves under a name of his choice.
// The designers are modal (shown through the program's window runner).
#include <QString>
#include <functional>

class QWidget;

namespace reports {
class Report;
}

namespace invoicing {

class Tdm;
enum class TemplateEngine;

// The main window's template-file dialog: never shown, preset by two FastReport entries;
// the graphic designer's open command proposes its file name.
struct TemplateFileDialog {
    QString initialDir;
    QString filter;
    QString fileName;
};

class TemplateDesigners {
public:
    TemplateDesigners(Tdm& dm, QString programFolder, reports::Report& frxReport1, reports::Report& frxReport3,
                      QWidget* owner = nullptr);

    // The entry's routine for its engine.
    void edit(const QString& templateName, TemplateEngine engine);

    void EditGraphicReportTemplate(const QString& templateName);
    void EditTextReportTemplate(const QString& templateName);
    void EditFastReportTemplate(const QString& templateName) { editFastReport(frxReport1_, templateName); }
    void editFastReport(reports::Report& report, const QString& templateName);

    const TemplateFileDialog& od1() const { return od1_; }
    QString fullPath(const QString& templateName) const;

private:
    enum class Kind { Graphic, Text };
    void editOwnReport(const QString& templateName, Kind kind);
    void presetFileDialog(const QString& templateName);

    Tdm& dm_;
    QString folder_;
    reports::Report& frxReport1_;
    reports::Report& frxReport3_;
    QWidget* owner_;
    TemplateFileDialog od1_;
};

} // namespace invoicing
