#pragma once
// A stock database with this program's tables, the cash book's rc.db and scripted message boxes;
// helpers write suppliers, invoices and payments as the windows do.
#include "ledgers/cash/testing/cash_fixture.h"
#include "platform/db/command.h"
#include "platform/db/connection.h"
#include "platform/db/create_database.h"
#include "platform/db/value.h"
#include "platform/testing/test_dialogs.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace incoming::testing {

inline suite::Currency Lei(double v)
{
    return suite::Currency::fromValue(static_cast<long double>(v));
}

class IncomingTest : public ::testing::Test {
protected:
    IncomingTest()
    {
        // The stock database as the suite's layout makes it: the stock program's schema followed by
        // this program's tables.
        const QString schema = tmp_.path() + QStringLiteral("/baza.sql");
        QFile out(schema);
        out.open(QIODevice::WriteOnly);
        for (const char* part :
             {SUITE_SOURCE_DIR "/stock/schema/baza.sql", SUITE_SOURCE_DIR "/incoming/schema/baza.sql"}) {
            QFile in(QString::fromUtf8(part));
            in.open(QIODevice::ReadOnly);
            out.write(in.readAll() + "\n");
        }
        out.close();
        db::CreateDatabaseIfMissing(schema, tmp_.path() + QStringLiteral("/db/baza.db"));
        baza.open(tmp_.path() + QStringLiteral("/db/baza.db"));
    }

    qint64 addSupplier(const QString& name = QStringLiteral("Furnizor"))
    {
        return rows.exec(QStringLiteral("INSERT INTO dep_Furn (Denumire) VALUES (?)"), {name});
    }
    qint64 addInvoice(qint64 supplier, double total, int bifat = 0, const QVariant& nf = 1, int category = 1)
    {
        return rows.exec(QStringLiteral("INSERT INTO FacturiIntrate (id_cump, NF, SerieFact, Data, "
                                   "SumaTotala, Bifat, "
                                   "tipFact) VALUES (?, ?, 'AB', '2024-03-01 00:00:00', ?, ?, ?)"),
                    {supplier, nf, db::CurrencyVariant(Lei(total)), bifat, category});
    }
    // A payment row written straight into the table (as an older run left it).
    qint64 addPaymentRow(qint64 invoice, double amount, const QString& type = QStringLiteral("OP"))
    {
        return rows.exec(QStringLiteral("INSERT INTO Achitari (id_factura, id_client, "
                                   "sumaplatita, data, modplata, nrdoc) "
                                   "SELECT id, id_cump, ?, '2024-03-02 00:00:00', "
                                   "?, '1' FROM FacturiIntrate WHERE id = ?"),
                    {db::CurrencyVariant(Lei(amount)), type, invoice});
    }

    suite::Currency sold(qint64 supplier)
    {
        return db::VariantToCurrency(rows.scalar(QStringLiteral("SELECT Sold FROM dep_Furn WHERE CODF = ?"), {supplier}));
    }
    int bifat(qint64 invoice)
    {
        return rows.scalar(QStringLiteral("SELECT Bifat FROM FacturiIntrate WHERE id = ?"), {invoice}).toInt();
    }
    QTemporaryDir tmp_;
    db::Connection baza{QStringLiteral("CNCF")};
    cash::testing::CashRows rows{baza}; // plain statements on baza.db
    cash::testing::CashDb cashDb;
    db::Connection& rc = cashDb.rc;
    sys::TestDialogs dialogs;
};

} // namespace incoming::testing
