#pragma once
#include <QString>
#include <stdexcept>

namespace reports {

// Every failure of the report engine: a template that cannot be read, a variable or a
// dataset the template lacks, an expression that does not parse or evaluate.
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& text) : std::runtime_error(text.toStdString()) {}
    QString text() const { return QString::fromStdString(what()); }
};

} // namespace reports
