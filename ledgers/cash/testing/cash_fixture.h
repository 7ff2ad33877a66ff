#pragma once
// A fresh rc.db in a temporary folder with helpers that write sheets and operations the
// way the programs do and read a sheet back. Shared by the ledger's tests, the cash
// book's and the benchmark.
#include "platform/db/command.h"
#include "platform/db/connection.h"
#include "platform/db/create_database.h"
#include "platform/db/value.h"

#include <QDate>
#include <QTemporaryDir>
#include <QVariant>

namespace cash::testing {

// One sheet as stored.
struct StoredSheet {
    QVariant sold, incasari, plati, total, nrpoz;
};

// Writes and reads rc.db rows on an open connection.
class CashRows {
public:
    explicit CashRows(db::Connection& rc) : rc_(rc) {}

    qint64 exec(const QString& sql, const QList<QVariant>& values = {})
    {
        db::Command c(rc_, sql);
        for (int i = 0; i < values.size(); ++i)
            c.bind(i, values[i]);
        c.execute();
        return c.lastInsertId();
    }

    QVariant scalar(const QString& sql, const QList<QVariant>& values = {})
    {
        db::Command c(rc_, sql);
        for (int i = 0; i < values.size(); ++i)
            c.bind(i, values[i]);
        return c.scalar();
    }

    // A sheet as the new-sheet dialog makes it: day, position and opening balance, the
    // sums still empty.
    qint64 addSheet(const QDate& day, const QVariant& sold, const QVariant& nrpoz = {})
    {
        return exec(QStringLiteral("INSERT INTO FiseRC (Data, Sold, nrpoz) VALUES (?, ?, ?)"),
                    {db::ToIsoText(day), sold, nrpoz});
    }

    // A sheet with every column given (as another program or an older run left it).
    qint64 addSheet(const QDate& day, const StoredSheet& s)
    {
        return exec(QStringLiteral("INSERT INTO FiseRC (Data, Sold, Incasari, PLati, Total, nrpoz) "
                                   "VALUES (?, ?, ?, ?, ?, ?)"),
                    {db::ToIsoText(day), s.sold, s.incasari, s.plati, s.total, s.nrpoz});
    }

    qint64 addOperation(qint64 sheet, const QVariant& nrcrt, const QVariant& incasari, const QVariant& plati,
                        const QString& explicatii = {})
    {
        const QVariant day = scalar(QStringLiteral("SELECT Data FROM FiseRC WHERE idFisa = ?"), {sheet});
        return exec(QStringLiteral("INSERT INTO FISE_OPER (fidfisa, nrcrt, incasari, plati, explicatii, datacrt) "
                                   "VALUES (?, ?, ?, ?, ?, ?)"),
                    {sheet, nrcrt, incasari, plati, explicatii, day});
    }

    StoredSheet sheet(qint64 id)
    {
        db::Command c(rc_, QStringLiteral("SELECT Sold, Incasari, PLati, Total, nrpoz FROM FiseRC WHERE idFisa = ?"));
        c.bind(0, id);
        if (!c.step())
            return {};
        return {c.column(0), c.column(1), c.column(2), c.column(3), c.column(4)};
    }

    qint64 count(const QString& table, const QString& where = QStringLiteral("1"))
    {
        return scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(table, where)).toLongLong();
    }

private:
    db::Connection& rc_;
};

// rc.db built from the program's schema, open on `rc`.
class CashDb : public CashRows {
    QTemporaryDir tmp_; // declared first: removed only after the connection closed
    QString path_;

public:
    CashDb() : CashRows(rc)
    {
        path_ = tmp_.path() + QStringLiteral("/db/rc.db");
        db::CreateDatabaseIfMissing(QStringLiteral(SUITE_SOURCE_DIR "/cashbook/schema/rc.sql"), path_);
        rc.open(path_);
    }

    const QString& path() const { return path_; }
    db::Connection rc{QStringLiteral("cnc")};
};

} // namespace cash::testing
