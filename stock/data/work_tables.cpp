#include "stock/data/work_tables.h"

#include "platform/db/command.h"
#include "platform/db/connection.h"

#include <QRegularExpression>

namespace stock {

void KeepWorkTablesPerDesk(db::Connection& baza)
{
    for (const char* table : {"TMPTable", "BC_TMP"}) {
        // The desk's copy is made from the file's own definition, so the columns and their
        // types stay those of the shared table.
        db::Command q(baza, QStringLiteral("SELECT sql FROM main.sqlite_master WHERE type = 'table' AND name = :n"));
        q.bind(QStringLiteral("n"), QString::fromLatin1(table));
        const QString create = q.scalar().toString();
        static const QRegularExpression head(QStringLiteral("^\\s*CREATE\\s+TABLE\\s+"),
                                             QRegularExpression::CaseInsensitiveOption);
        if (!head.match(create).hasMatch())
            continue;
        QString temporary = create;
        temporary.replace(head, QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS "));
        db::Command(baza, temporary).execute();
    }
}

} // namespace stock
