/*
 * Sets the statement of the main window's client list (adoClienti). It can show the full list
 * sorted by name or a name search with the text bound as :nume. A search that fails to open falls
 * back to the full list. AnyClientStored asks the Clienti table directly, whatever the list
 * currently shows.
 */
#include "invoicing/clients/client_list.h"

#include "invoicing/data/data_module.h"
#include "platform/db/command.h"
#include "platform/system/dialogs.h"

#include <exception>

namespace invoicing {

namespace {

const QString AllClients = QStringLiteral("Select * from Clienti Order By Cumparator COLLATE ROCASE");
const QString ClientsNamed = QStringLiteral("Select * from Clienti Where rocontains(Cumparator, :nume)");

// The statement is swapped only while the dataset is closed, then reopened with the new SQL.
void Reload(db::DataSet& clients, const QString& sql)
{
    clients.close();
    clients.setSql(sql);
    clients.open();
}

} // namespace

void ShowAllClients(Tdm& dm)
{
    Reload(dm.adoClienti, AllClients);
    // Any client-side filter left from an earlier state is dropped after the reopen.
    dm.adoClienti.setFiltered(false);
    dm.adoClienti.setFilter(QString());
}

bool SearchClients(Tdm& dm, const QString& text)
{
    // The check comes before the list is touched, so a refused text leaves the list showing what
    // it showed before.
    if (text.contains(QChar(0))) {
        sys::Dialogs().message(QStringLiteral("Textul cautat contine caracterul nul (cod 0), care nu este permis."),
                               sys::MessageKind::Warning);
        return false;
    }
    try {
        dm.adoClienti.close();
        dm.adoClienti.setSql(ClientsNamed);
        dm.adoClienti.setParam(QStringLiteral("nume"), text);
        dm.adoClienti.open();
    } catch (const std::exception& e) {
        sys::Dialogs().error(QString::fromUtf8(e.what()));
        // When this fallback runs, the function still returns true.
        ShowAllClients(dm);
    }
    return true;
}

bool AnyClientStored(Tdm& dm)
{
    // exists(...) gives 0 or 1, which toBool turns into false or true.
    db::Command q(dm.cnc, QStringLiteral("Select exists(Select 1 from Clienti)"), QStringLiteral("Lista clientilor"));
    return q.scalar().toBool();
}

} // namespace invoicing
