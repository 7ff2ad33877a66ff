/*
 * Deletes the current client of the main window's list, but only after the access code and a
 * yes/no question that names the client. Stergeclient1Click makes the checks and then counts the
 * rows in the Clienti table. If there is more than one row, only the current row is deleted. If it
 * is the last client, WipeAllDocuments runs every statement of WipeStatements in one transaction.
 * It then reopens the client list and the Garantii dataset and puts the main window into its
 * no-client state.
 */
#include "invoicing/clients/client_delete.h"

#include "invoicing/shell/access_code_dialog.h"
#include "invoicing/data/data_module.h"
#include "platform/db/command.h"
#include "platform/db/dataset_helpers.h"
#include "platform/db/transaction.h"
#include "platform/system/dialogs.h"

namespace invoicing {

using db::HasRows;
using db::ValueOf;

// The list is built on the first call as a function-local static and shared after that. The
// Clienti table is one of the tables emptied.
const QStringList& WipeStatements()
{
    static const QStringList statements = {
        QStringLiteral("Delete from ServCumparate"),     QStringLiteral("Delete from Facturi "),
        QStringLiteral("Delete from Clienti"),           QStringLiteral("Delete from Incasari"),
        QStringLiteral("Delete from Proforme"),          QStringLiteral("Delete from ProdusePeProforma"),
        QStringLiteral("Delete from Avize"),             QStringLiteral("Delete from ProdusePeAvize"),
        QStringLiteral("Delete from Comenzi"),           QStringLiteral("Delete from ServiciiComandate"),
        QStringLiteral("Delete from ProdusePeGarantie"), QStringLiteral("Delete from Garantii"),
        QStringLiteral("Delete from Contracte"),         QStringLiteral("Delete from ServiciipeContract"),
        QStringLiteral("Delete from LuniGratuite"),
    };
    return statements;
}

QString DeleteClientQuestion(const QString& cumparator)
{
    return QStringLiteral("Ati verificat daca pe ") + cumparator +
           QStringLiteral(" sunt emise facturi, proforme, avize?.  ' Daca da, acestea se vor pierde pentru ca sunt "
                          "asignate id-ului unic al acestui client. Sigur, sigur continuati?");
}

void WipeAllDocuments(Tdm& dm)
{
    // These three datasets are closed before their tables are emptied. Only adoClienti and
    // Garantii are opened again afterwards; adoNrFAct and adoPrCump are left closed.
    for (db::DataSet* ds : {&dm.adoClienti, &dm.adoNrFAct, &dm.adoPrCump})
        ds->close();
    // The lists come back whether the statements ran or not.
    const auto reopen = [&dm] {
        // Garantii is requeried if it is still open and opened otherwise, so it shows the emptied
        // table either way.
        dm.adoClienti.open();
        if (dm.Garantii.active())
            dm.Garantii.requery();
        else
            dm.Garantii.open();
    };
    // commit is reached only when every statement has executed. The first statement that throws
    // stops the loop.
    try {
        db::Transaction transaction(dm.cnc);
        db::Command command(dm.cnc, {}, QStringLiteral("Stergerea documentelor"));
        for (const QString& sql : WipeStatements()) {
            command.setSql(sql);
            command.execute();
        }
        transaction.commit();
    } catch (...) {
        // The lists are reopened before the exception goes on to the caller, so a failed wipe does
        // not leave the client list closed.
        reopen();
        throw;
    }
    reopen();

    WindowsPort& w = dm.windows();
    // These actions need a current client, so they are turned off once no client remains.
    for (const char* c : {"BitBtn5", "BitBtn6", "BitBtn9", "BitBtn2", "BitBtn8", "BitBtn11", "wwDBNavigator3"})
        w.setEnabled(Window::Main, QString::fromUtf8(c), false);
    w.setStatusPanel(0, QStringLiteral("Clienti:0"));
    w.setStatusPanel(2, QStringLiteral("Client curent:--"));
    w.setFooter(Window::Main, ctl::ClientGrid, QStringLiteral("Cumparator"), QStringLiteral(" Clienti=0"));
}

void Stergeclient1Click(Tdm& dm, TfrmPswd& accessCode)
{
    db::DataSet& clients = dm.adoClienti;
    // An empty list has no current client to delete.
    if (!HasRows(clients))
        return;
    if (!AskAccessCode(accessCode, StoredAccessCode(dm.adoSetari)))
        return; // a wrong code ends the action without a word

    // The id is read now so that the same row can be found again after the filter is dropped
    // below.
    const QVariant id = clients.fieldByName(QStringLiteral("id")).value();
    const QString name = clients.fieldByName(QStringLiteral("Cumparator")).asString();
    if (sys::Dialogs().askYesNo(DeleteClientQuestion(name)) != sys::Answer::Yes)
        return;

    // The list shows every row of its statement again; the client asked about stays current.
    clients.setFiltered(false);
    clients.setFilter(QString());
    // Dropping the filter can move the current row. Finding the id again makes sure the row
    // deleted is the one the question named. If the id is no longer there, nothing is deleted.
    if (!clients.locate(QStringLiteral("id"), {id}))
        return;

    // The table is counted, not the list. With a filter that shows one row out of three stored
    // clients, the count is 3 and only that row is deleted. With a count of 1, everything is
    // wiped.
    db::Command count(dm.cnc, QStringLiteral("Select count(*) from Clienti"), QStringLiteral("Numarul clientilor"));
    if (count.scalar().toLongLong() > 1)
        clients.deleteRecord(); // its documents stay in their tables
    else
        WipeAllDocuments(dm);
}

} // namespace invoicing
