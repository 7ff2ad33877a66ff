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

// A text from a template as an error quotes it: the start of a long one, so that a message
// about a damaged file stays readable.
inline QString ErrorExcerpt(const QString& text)
{
    constexpr qsizetype kShown = 120;
    return text.size() <= kShown ? text : text.left(kShown) + QStringLiteral("...");
}

} // namespace reports
