#pragma once
// The client register's tests: the small firm of the data module's tests, the main
// window seen through a fake host, and a scripted window runner for the dialogs.
#include "dm_fixture.h"

#include "invoicing/clients/client_register_host.h"
#include "platform/testing/test_windows.h"

#include <QList>
#include <QVariantMap>

namespace invoicing::testing {

class FakeClientHost : public ClientRegisterHost {
public:
    bool cancelled = false;
    QDateTime working = QDateTime(QDate(2012, 5, 20), QTime(10, 30));
    int newContractPresses = 0;
    QList<int> pagesShown;
    int advancedFilters = 0;

    void setNewClientCancelled(bool c) override { cancelled = c; }
    bool newClientCancelled() const override { return cancelled; }
    QDateTime workingDate() const override { return working; }
    void pressNewContract() override { ++newContractPresses; }
    void showDocumentPage(int page) override { pagesShown << page; }
    bool advancedFilter() override
    {
        ++advancedFilters;
        return true;
    }
};

class ClientRegisterTest : public DataModuleTest {
protected:
    // One client row as stored, by column name (empty when there is none).
    QVariantMap clientRow(const QString& where)
    {
        db::Connection c;
        c.open(suite->path("Belmisk/db/produse.db"));
        db::Command q(c, QStringLiteral("select * from Clienti where ") + where);
        QVariantMap row;
        if (q.step())
            for (int i = 0; i < q.columnCount(); ++i)
                row.insert(q.columnName(i), q.column(i));
        return row;
    }
    // The names the client list shows, in its order.
    QStringList listed()
    {
        QStringList names;
        const db::DataSet& c = dm->adoClienti;
        if (!c.active())
            return names;
        const int name = c.fieldByName("Cumparator").index();
        for (int r = 1; r <= c.recordCount(); ++r)
            names << c.valueAt(r, name).toString();
        return names;
    }

    FakeClientHost host;
    sys::TestWindows runner;
};

} // namespace invoicing::testing
