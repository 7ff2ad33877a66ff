/*
 * Loads the Angajati table into memory in id order and keeps an index to the current row. reload
 * first empties the rows and resets the index to -1, so a closed connection leaves no operators.
 * After a read that returns rows, the first one becomes current. The getters answer from these
 * cached rows.
 */
#include "invoicing/operator_list.h"

#include "platform/db/command.h"
#include "platform/db/connection.h"

namespace invoicing {

AngajatiTable::AngajatiTable(db::Connection& cnc)
    : cnc_(cnc)
{
    reload();
}

void AngajatiTable::reload()
{
    rows_.clear();
    current_ = -1;
    if (!cnc_.isOpen())
        return;
    db::Command q(cnc_, QStringLiteral("SELECT id, Nume, Prenume, Parola FROM Angajati ORDER BY id"),
                  QStringLiteral("Citirea operatorilor"));
    while (q.step())
        rows_.append({q.column(0).toLongLong(), {q.column(1).toString(), q.column(2).toString()}, q.column(3).toString()});
    if (!rows_.isEmpty())
        current_ = 0;
}

QList<OperatorName> AngajatiTable::names() const
{
    QList<OperatorName> out;
    for (const Row& r : rows_)
        out.append(r.name);
    return out;
}

void AngajatiTable::setCurrentRow(int row)
{
    // Out-of-range rows are ignored, so current_ stays a valid index or -1.
    if (row >= 0 && row < rows_.size())
        current_ = row;
}

std::optional<QString> AngajatiTable::currentParola() const
{
    if (current_ < 0)
        return std::nullopt;
    return rows_[current_].parola;
}

qint64 AngajatiTable::currentId() const
{
    return current_ < 0 ? 0 : rows_[current_].id;
}

} // namespace invoicing
