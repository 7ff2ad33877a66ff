#pragma once
// What the period and register report windows share: the data module, where the templates
// are, today's date and how a prepared report is shown (tests replace the last two).
#include <QDate>
#include <QString>
#include <functional>

class QWidget;

namespace reports {
class Report;
}

namespace invoicing {

class Tdm;

struct ReportHost {
    Tdm& dm;
    QString programFolder; // with its trailing slash
    QWidget* owner = nullptr;
    // Shows a prepared report: graphic lists modeless, FastReport lists modal.
    std::function<void(reports::Report& report, bool modal)> show;
    std::function<QDate()> today = [] { return QDate::currentDate(); };

    // "<program folder>Rapoarte/<name>", the name written with either slash.
    QString templateFile(const QString& name) const;
};

} // namespace invoicing
