#pragma once
// Small templates and data for the report tests.
#include "platform/reports/report.h"

#include <QProcess>
#include <QTemporaryDir>
#include <memory>

namespace reports::testing {

inline std::shared_ptr<MemorySource> Rows(QStringList fields, std::vector<QVariantList> rows)
{
    return std::make_shared<MemorySource>(std::move(fields), std::move(rows));
}

// The whole report, prepared now (raises as preparing does).
inline const PreparedReport& Prepared(Report& r)
{
    r.prepare();
    return r.prepared();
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

// A list of clients over pages: a title, one row per client (its name carries user
// data), "Pagina x din y" in the footer; 25 clients fill three pages, rows 1-11, 12-23
// and 24-25.
inline ReportTemplate ListLayout()
{
    return Xml(R"(
      <band kind='title' name='T' height='8'><text name='T' width='80' height='8' font-size='14' bold='true'>Registru de casă</text></band>
      <band kind='masterData' name='M' height='6' dataset='ds'>
        <text name='N' width='50' height='6' user-data='client:[ds."Id"]'>[ds."Nume"]</text>
        <text name='V' left='50' width='30' height='6' format='#,##0.00' align='right' border='bottom'>[ds."Val"]</text>
      </band>
      <band kind='pageFooter' name='PF' height='6'><text name='P' width='80' height='6' align='center'>Pagina [Page] din [TotalPages]</text></band>)");
}

inline std::shared_ptr<MemorySource> Clients(int n)
{
    std::vector<QVariantList> rows;
    for (int i = 1; i <= n; ++i)
        rows.push_back({i, QStringLiteral("Client șțăîâ %1").arg(i), 1234.5 * i});
    return Rows({"Id", "Nume", "Val"}, rows);
}

inline QString RunTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace reports::testing
