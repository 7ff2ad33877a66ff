#pragma once
// Small templates and data for the report tests.
#include "platform/reports/report.h"

#include <QTemporaryDir>
#include <memory>

namespace reports::testing {

inline std::shared_ptr<MemorySource> Rows(QStringList fields, std::vector<QVariantList> rows)
{
    return std::make_shared<MemorySource>(std::move(fields), std::move(rows));
}

// A template from XML text: the page and variables parts are optional.
inline ReportTemplate Xml(const QString& body, const QString& page = QStringLiteral(
                                                   "<page width='100' height='100' margin-left='10' margin-top='10' margin-right='10' margin-bottom='10'/>"))
{
    return ParseTemplate(QStringLiteral("<?xml version='1.0' encoding='UTF-8'?><report kind='graphic'>%1%2</report>").arg(page, body).toUtf8(),
                         QStringLiteral("test.prt"));
}

// Only the text items of a dump: "page N" lines and "name text" lines, no positions.
inline QString Texts(const PreparedReport& p)
{
    QString out;
    for (int i = 0; i < p.pageCount(); ++i) {
        out += QStringLiteral("page %1\n").arg(i + 1);
        for (const PreparedItem& it : p.pages[size_t(i)].items)
            if (it.type == ObjectType::Text)
                out += QStringLiteral("%1 %2\n").arg(it.name, it.lines.join(QLatin1Char('|')));
    }
    return out;
}

} // namespace reports::testing
