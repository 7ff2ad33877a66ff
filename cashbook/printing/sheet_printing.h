#pragma once
// The cash book's printouts, all from templates of the program's "raport" folder: the
// daily sheet ("raport/fisa.prt", the current sheet's operations and eight variables),
// previewed or printed directly, and the month and period listings
// ("raport/fisalunara.prt", the listing query, no variables). The window's two report
// components hold the layout last loaded; until the first load they hold the layouts
// stored with the window. The routines report nothing themselves: a missing file, a
// missing variable or an engine error reaches the caller as reports::ReportError.
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace reports {
class ProgramTemplates;
class Report;
} // namespace reports

namespace cashbook {

class Tdm;

// The daily sheet's variables for the current sheet, by name, in the order they are set.
QList<QPair<QString, QString>> DailySheetVariables(const Tdm& dm);

class SheetPrinting {
public:
    SheetPrinting(Tdm& dm, QString programFolder, QWidget* owner = nullptr);
    ~SheetPrinting();
    SheetPrinting(const SheetPrinting&) = delete;
    SheetPrinting& operator=(const SheetPrinting&) = delete;

    // A template's file: the program folder followed by the path as the program writes it
    // ("raport\fisa.prt"), found ignoring letter case when loaded.
    QString TemplateFile(const QString& relative) const;

    // "Previzualizare fisa" / "Fisa curenta" and "Imprimare fisa".
    void PreviewSheet();
    void PrintSheet();
    // Month listing of the current year (month 1..12).
    void ListMonth(int month);
    // The period listing: prReport2 with the layout it holds now, on the listing query
    // already opened; the message when it has no row.
    void ShowListing();
    // "Raport fisa", "Raport Fisa Lunara": the designer on a template.
    void EditTemplate(const QString& relative);

    reports::Report& prReport1() { return *prReport1_; }
    reports::Report& prReport2() { return *prReport2_; }

    // Shows a prepared report modally; prints one on the default printer; opens the
    // designer. Tests replace them (to export a PDF or read the pages).
    std::function<void(reports::Report&)> show;
    std::function<void(reports::Report&)> print;
    std::function<void(const QString& path)> design;
    // Today's date (tests set a fixed one).
    std::function<QDate()> today = [] { return QDate::currentDate(); };

private:
    void prepareSheet();

    Tdm& dm_;
    QString folder_;
    QWidget* owner_;
    std::unique_ptr<reports::Report> prReport1_;
    std::unique_ptr<reports::Report> prReport2_;
    std::unique_ptr<reports::ProgramTemplates> templates_; // the suite's template routines
};

inline constexpr char NoSheetsInPeriod[] = "Nu aveti fise pentru aceasta perioada a anului in curs!";

} // namespace cashbook
