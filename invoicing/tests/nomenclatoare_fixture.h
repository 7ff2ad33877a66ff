/*
 * Prepares invoicing-data tests: each test gets a fresh suite folder, the data module opened on
 * its Belmisk databases and published through the global invoicing::dm, and helpers that write
 * rows straight through the module's connection cnc. Lei and Money turn a long double into
 * suite::Currency and into the QVariant bound for a currency column. The tests requery a dataset
 * after adding rows with these helpers.
 */
#pragma once
// A suite folder with fresh invoicing and stock databases, the data module opened on
// them, and small helpers that put rows straight into the invoicing database.
#include "invoicing/data/data_module.h"
#include "platform/db/command.h"
#include "platform/db/value.h"
#include "platform/testing/test_dialogs.h"
#include "platform/testing/test_suite_fixture.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <memory>

namespace invoicing::testing {

// Goes through Currency::fromValue, so every amount the helpers bind is built the same way.
inline suite::Currency Lei(long double value)
{
    return suite::Currency::fromValue(value);
}

inline QVariant Money(long double value)
{
    return db::CurrencyVariant(Lei(value));
}

class InvoicingDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = std::make_unique<sys::TestSuiteFolder>(
            sys::TestSuiteFolder::SuiteDatabases(QStringLiteral(SUITE_SOURCE_DIR)));
        // The cash book's file is opened and never used: a database without tables will do.
        folder->addEmptyDatabase(QStringLiteral("Dum_Trel/db/rc.db"));
        // An ASSERT failure here ends SetUp early, leaving invoicing::dm unset, and the test body
        // is not run.
        ASSERT_TRUE(dm.DataModuleCreate(folder->path(QStringLiteral("Belmisk"))));
        // TearDown puts the global back to nullptr, so it does not outlive the fixture's dm.
        invoicing::dm = &dm;
    }

    void TearDown() override { invoicing::dm = nullptr; }

    // Runs a statement on the invoicing database with the values bound in order.
    qint64 Exec(const QString& sql, const QVariantList& values = {})
    {
        db::Command c(dm.cnc, sql);
        for (int i = 0; i < values.size(); ++i)
            c.bind(i, values[i]);
        c.execute();
        // The Add helpers return this value as the new row's id.
        return c.lastInsertId();
    }

    QVariant Scalar(const QString& sql, const QVariantList& values = {})
    {
        db::Command c(dm.cnc, sql);
        for (int i = 0; i < values.size(); ++i)
            c.bind(i, values[i]);
        return c.scalar();
    }

    qint64 AddClient(const QString& name)
    {
        // Only the name varies; Sediul is always Iasi.
        return Exec(QStringLiteral("insert into Clienti (Cumparator, Sediul) values (?, 'Iasi')"), {name});
    }

    qint64 AddInvoice(qint64 client, int nf, const QDateTime& when, long double total, int bifat = 0)
    {
        // Cumparator is copied from the client's row by a subquery, so the client id is bound
        // twice. Valoare equals Total, the VAT is 0, and Achitata 0 leaves the invoice unpaid.
        return Exec(QStringLiteral("insert into Facturi (nf, data, id_cump, Total, Valoare, ValoareTVA, moneda, "
                                   "Cumparator, bifat, Achitata) values (?, ?, ?, ?, ?, 0, 'RON', "
                                   "(select Cumparator from Clienti where id = ?), ?, 0)"),
                    {nf, db::ToIsoText(when), client, Money(total), Money(total), client, bifat});
    }

    qint64 AddLine(qint64 invoice, const QString& name, const QString& category, double quantity, long double value,
                   long double vat)
    {
        return Exec(QStringLiteral("insert into ServCumparate (id_fact, Denumire, categorie, UM, Cantitate, Valoare, "
                                   "ValoareTVA) values (?, ?, ?, 'buc', ?, ?, ?)"),
                    {invoice, name, category, quantity, Money(value), Money(vat)});
    }

    qint64 AddReceipt(qint64 invoice, long double amount)
    {
        // NrChit is 1 and AmPrimitDeLa is "x" for every receipt.
        return Exec(QStringLiteral("insert into Incasari (id_act, Suma, NrChit, AmPrimitDeLa) values (?, ?, 1, 'x')"),
                    {invoice, Money(amount)});
    }

    std::unique_ptr<sys::TestSuiteFolder> folder;
    // Declared after folder, so it is destroyed before the folder is.
    Tdm dm;
};

} // namespace invoicing::testing
