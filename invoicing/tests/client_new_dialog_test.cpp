// The new-client dialog driven through its controls: the two layouts, what is stored,
// the paid-until date, the refusals and the new-contract step that follows a save.
#include "client_register_fixture.h"

#include "invoicing/clients/client_list.h"
#include "invoicing/clients/client_new_dialog.h"
#include "invoicing/clients/client_states.h"
#include "platform/db/dataset_helpers.h"
#include "platform/db/value.h"
#include "platform/widgets/date_time_picker.h"
#include "platform/widgets/page_control.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace invoicing;
using namespace invoicing::testing;

namespace {

using Script = std::function<void(TfrmClientNou&)>;

// Drives the new-client dialog through the register fixture. Each test installs a script for the
// next modal window and then opens the dialog, and the script runs while the dialog is shown.
class NewClientTest : public ClientRegisterTest {
protected:
    // "&Client Nou" with the dialog driven by `script`.
    void addClient(const Script& script)
    {
        // The script is registered before the dialog opens, because the modal loop blocks until
        // the dialog closes. The cast assumes the next modal window is the new-client dialog.
        runner.onNextModal([script](QDialog& d) { script(static_cast<TfrmClientNou&>(d)); });
        Adaugaclient1Click(*dm, host);
    }
    static void type(QLineEdit* e, const QString& text)
    {
        e->clear();
        QTest::keyClicks(e, text);
    }
    static void ok(TfrmClientNou& d) { QTest::mouseClick(d.Button2, Qt::LeftButton); }
    // The paid-month inputs are on page 1, which is switched to first. An empty year string leaves
    // the year edit blank, which some refusal cases need.
    static void paidMonth(TfrmClientNou& d, const QString& month, const QString& year)
    {
        d.pages->setActivePageIndex(1);
        d.cbLastMonth->setCurrentIndex(d.cbLastMonth->findText(month));
        type(d.edAnul, year);
    }
    // Counts stored rows directly in the database, independent of what the grid shows.
    int clients() const { return suite->count("Clienti"); }
};

} // namespace

// A natural person is its own delegate (name as typed, CNP); a legal person keeps the
// delegate typed for it. Both are stored with the name and the bank in capitals.
TEST_F(NewClientTest, NaturalAndLegalPersonsTakeTheirLayoutAndDelegate)
{
    // Each case gives one person type, the values stored for it, and the CUI and bank typed.
    struct Case {
        bool legal;
        QString expectedName, expectedDelegate, expectedDelegateCnp, cui, bank;
    };
    // For the natural person, "ion Popescu" is stored as name "ION POPESCU" but as delegate
    // exactly as typed. Its CNP fills both CUI and the delegate's CNP. For the legal person, "bcr"
    // is stored as "BCR".
    const Case cases[] = {
        {false, "ION POPESCU", "ion Popescu", "1800101123456", "1800101123456", ""},
        {true, "DELTA IMPEX SRL", "Maria Ionescu", "2900101123456", "RO123", "BCR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectedName.toStdString());
        addClient([&](TfrmClientNou& d) {
            // Defaults on opening: first page, focus in the name, today's entry date, "Activ"
            // state, and county "Bucuresti".
            EXPECT_EQ(d.pages->activePageIndex(), 0);
            EXPECT_EQ(d.focusWidget(), d.edCumparator);
            EXPECT_EQ(d.wwDataIn->date(), QDate::currentDate());
            EXPECT_EQ(d.wwDBComboBox2->currentText(), "Activ");
            EXPECT_EQ(d.ComboBox1->currentText(), "Bucuresti");
            if (c.legal)
                QTest::mouseClick(d.cb1, Qt::LeftButton, {}, QPoint(6, d.cb1->height() / 2));
            EXPECT_EQ(d.lbCumparator->text(), c.legal ? "Firma *" : "Nume *");
            EXPECT_EQ(d.lbCUI->text(), c.legal ? "CIF" : "CNP");
            // Registry, account and bank are shown only for a legal person.
            for (QWidget* w : {static_cast<QWidget*>(d.edRC), static_cast<QWidget*>(d.edCont),
                               static_cast<QWidget*>(d.edBanca)})
                EXPECT_EQ(w->isVisible(), c.legal) << w->objectName().toStdString();
            // The identity card fields are shown only for a natural person.
            for (QWidget* w : {static_cast<QWidget*>(d.lbNote), static_cast<QWidget*>(d.edSerieC),
                               static_cast<QWidget*>(d.edNrCIC), static_cast<QWidget*>(d.edSectiaC),
                               static_cast<QWidget*>(d.wwDataElib)})
                EXPECT_EQ(w->isVisible(), !c.legal) << w->objectName().toStdString();
            // The county edit is hidden in both layouts; the stored county comes from ComboBox1.
            EXPECT_FALSE(d.edJudet->isVisible());

            // The delegate is typed before the firm's name and CIF, so the check shows that later
            // typing does not overwrite it.
            if (c.legal) {
                // The delegate typed first is not replaced by the firm's name or CIF.
                type(d.edDelegat, "Maria Ionescu");
                type(d.edDelegatCNP, "2900101123456");
                type(d.edRC, "J22/5/2010");
                type(d.edCont, "RO49AAAA1B31");
                type(d.edBanca, "bcr");
                type(d.edCumparator, "delta impex srl");
                type(d.edCUI, "RO123");
            } else {
                type(d.edCumparator, "ion Popescu");
                type(d.edCUI, "1800101123456");
                EXPECT_EQ(d.edDelegat->text(), "ion Popescu");
                type(d.edSerieC, "MX");
                type(d.edNrCIC, "123456");
                type(d.edSectiaC, "SPCLEP Iasi");
                // Typing the card series fills edSerie too; both columns then store "MX".
                EXPECT_EQ(d.edSerie->text(), "MX");
                d.wwDataElib->setDate(QDate(2015, 6, 1));
            }
            type(d.edSediu, "Str. Florilor 3");
            d.ComboBox1->setCurrentIndex(d.ComboBox1->findText("Iasi"));
            d.pages->setActivePageIndex(1);
            d.wwEchip->setCurrentIndex(d.wwEchip->findText("Router"));
            ok(d);
            EXPECT_FALSE(d.isVisible());
        });

        // Looks the row up by the capitalised name, which also checks the capitalising.
        const QVariantMap row = clientRow(QStringLiteral("Cumparator = '%1'").arg(c.expectedName));
        ASSERT_FALSE(row.isEmpty());
        EXPECT_EQ(row["Delegat"].toString(), c.expectedDelegate);
        EXPECT_EQ(row["CNPDelegat"].toString(), c.expectedDelegateCnp);
        EXPECT_EQ(row["CUI"].toString(), c.cui);
        EXPECT_EQ(row["Banca"].toString(), c.bank);
        EXPECT_EQ(row["Judet"].toString(), "Iasi");
        EXPECT_EQ(row["Sediul"].toString(), "Str. Florilor 3");
        // The correspondence address, equipment address and equipment are stored with a leading
        // space. An empty ownership form or last month is stored as a single space.
        EXPECT_EQ(row["AdresaCorespondenta"].toString(), " Str. Florilor 3");
        EXPECT_EQ(row["AdresaEchipament"].toString(), " Str. Florilor 3");
        EXPECT_EQ(row["Echipament"].toString(), " Router");
        EXPECT_EQ(row["FormaProprietate"].toString(), " ");
        EXPECT_EQ(row["Stare"].toInt(), StareActiv);
        EXPECT_EQ(row["Sold"].toDouble(), 0.0);
        EXPECT_EQ(row["Ultimaluna"].toString(), " ");
        // With no paid month chosen, both the year and the paid-until date stay NULL.
        EXPECT_TRUE(row["AnulUltimeiLuni"].isNull());
        EXPECT_TRUE(row["Aplatitpanape"].isNull());
        EXPECT_EQ(row["DataIn"].toString(), db::ToIsoText(QDate::currentDate()));
        // The issue date is NULL only for the legal person, whose card fields are hidden. For a
        // natural person it is stored with a midnight time.
        EXPECT_EQ(row["Dataelib"].isNull(), c.legal);
        if (!c.legal) {
            EXPECT_EQ(row["SerieBuletin"].toString(), "MX");
            EXPECT_EQ(row["SerieBuletinC"].toString(), "MX");
            EXPECT_EQ(row["Sectia"].toString(), "SPCLEP Iasi");
            EXPECT_EQ(row["Dataelib"].toString(), "2015-06-01 00:00:00");
        } else {
            EXPECT_EQ(row["RegCom"].toString(), "J22/5/2010");
            EXPECT_EQ(row["Cont"].toString(), "RO49AAAA1B31");
        }
        // The new client is the current one of the list.
        EXPECT_EQ(dm->adoClienti.fieldByName("Cumparator").asString(), c.expectedName);
        // A successful save leaves the host uncancelled, enables BitBtn5, and disables the
        // validate-invoice control.
        EXPECT_FALSE(host.cancelled);
        EXPECT_EQ(windows.mainEnabled("BitBtn5"), 1);
        EXPECT_EQ(windows.mainEnabled(ctl::ValidateInvoice), 0);
    }
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
}

// The paid-until date is the last second of the month chosen, leap years included.
TEST_F(NewClientTest, PaidMonthGivesTheLastMomentOfThatMonth)
{
    // Each case gives a month and year as chosen, the stored paid-until text, and the list's
    // displayed date.
    struct Case {
        const char* month;
        const char* year;
        const char* stored;
        const char* shown;
    };
    // 2012 is a leap year, so February ends on the 29th, while 2013 ends on the 28th. The time is
    // always 23:59:59.
    const Case cases[] = {
        {"Februarie", "2012", "2012-02-29 23:59:59", "29.02.2012"},
        {"Februarie", "2013", "2013-02-28 23:59:59", "28.02.2013"},
        {"Martie", "2012", "2012-03-31 23:59:59", "31.03.2012"},
        {"Decembrie", "2024", "2024-12-31 23:59:59", "31.12.2024"},
    };
    // Numbering the names keeps each added client distinct for the row lookup.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        const QString name = QStringLiteral("CLIENT %1").arg(++n);
        addClient([&](TfrmClientNou& d) {
            type(d.edCumparator, name);
            paidMonth(d, c.month, c.year);
            ok(d);
        });
        const QVariantMap row = clientRow(QStringLiteral("Cumparator = '%1'").arg(name));
        EXPECT_EQ(row["Ultimaluna"].toString(), c.month);
        EXPECT_EQ(row["AnulUltimeiLuni"].toInt(), QString(c.year).toInt());
        EXPECT_EQ(row["Aplatitpanape"].toString(), c.stored);
        EXPECT_EQ(dm->adoClienti.fieldByName("Aplatitpanape").displayText(), c.shown);
    }
}

// A refused save writes nothing and keeps the dialog open; once mended, one OK stores
// exactly one client, and pressing OK again cannot add a second copy.
TEST_F(NewClientTest, RefusedInputsWriteNothingAndTheClientIsSavedOnce)
{
    // Each case has a script that makes OK refuse, the message expected, and a script that mends
    // the input.
    struct Case {
        const char* what;
        Script refused;
        QString message;
        Script mend;
    };
    // The last case's sixty-letter name is refused only for a natural person, whose name is also
    // the delegate's (limit 50). Switching to a legal person mends it.
    const Case cases[] = {
        {"no name", [](TfrmClientNou&) {}, "Nu ati completat CUMPARATOR!",
         [](TfrmClientNou& d) { type(d.edCumparator, "NOU 1"); }},
        {"blank name", [](TfrmClientNou& d) { type(d.edCumparator, "   "); }, "Nu ati completat CUMPARATOR!",
         [](TfrmClientNou& d) { type(d.edCumparator, "NOU 2"); }},
        {"month without a year",
         [](TfrmClientNou& d) {
             type(d.edCumparator, "NOU 3");
             paidMonth(d, "Martie", "");
         },
         "Nu ati completat anul ultimei luni platite!", [](TfrmClientNou& d) { type(d.edAnul, "2012"); }},
        {"year 0",
         [](TfrmClientNou& d) {
             type(d.edCumparator, "NOU 4");
             paidMonth(d, "Martie", "0");
         },
         "Anul ultimei luni platite nu este valid!", [](TfrmClientNou& d) { type(d.edAnul, "2012"); }},
        {"natural person's name longer than a delegate's",
         [](TfrmClientNou& d) { type(d.edCumparator, QString(60, QLatin1Char('N'))); },
         "Numele unei persoane fizice poate avea cel mult 50 caractere (este si numele delegatului)!",
         [](TfrmClientNou& d) { QTest::mouseClick(d.cb1, Qt::LeftButton, {}, QPoint(6, d.cb1->height() / 2)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.clear();
        const int before = clients();
        addClient([&](TfrmClientNou& d) {
            c.refused(d);
            ok(d);
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(dialogs.lastText(), c.message);
            // A refusal marks the host cancelled and keeps the dialog open, with nothing inserted.
            EXPECT_TRUE(host.cancelled);
            EXPECT_EQ(clients(), before);
            ok(d); // the same refusal again, still nothing written
            EXPECT_EQ(clients(), before);

            c.mend(d);
            ok(d);
            EXPECT_FALSE(d.isVisible());
            d.Button2->click();
        });
        EXPECT_EQ(clients(), before + 1);
        EXPECT_FALSE(host.cancelled);
        EXPECT_EQ(dialogs.texts().size(), 2);
    }
    // The mend of "NOU 3" supplies 2012 for March, giving the last second of 31 March.
    const QVariantMap mended = clientRow("Cumparator = 'NOU 3'");
    EXPECT_EQ(mended["Aplatitpanape"].toString(), "2012-03-31 23:59:59");
}

// The new contract follows only a client actually saved, and only when the settings ask
// for it; the contract's service becomes the client's subscription.
TEST_F(NewClientTest, NewContractStepFollowsOnlyASavedClient)
{
    // Columns: the ContractNou setting, whether the client is saved, whether OK is first pressed
    // with no name, and the expected number of new-contract presses.
    struct Case {
        const char* what;
        int contractNou;
        bool save;
        bool refuseFirst;
        int presses;
    };
    // The step runs only when the setting is 1 and the client is saved. A refusal before the save
    // does not stop it, and leaving with Iesire skips it.
    const Case cases[] = {
        {"saved, contract after client", 1, true, false, 1},
        {"saved after a refusal", 1, true, true, 1},
        {"left with Iesire", 1, false, false, 0},
        {"refused, then Iesire", 1, false, true, 0},
        {"saved, no contract after client", 0, true, false, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The setting is changed in the table and requeried, so the dialog reads the value of this
        // case.
        suite->exec(c.contractNou ? "UPDATE Setari SET ContractNou = 1" : "UPDATE Setari SET ContractNou = 0");
        dm->adoSetari.requery();
        // A fresh host resets the press and page counters between cases.
        host = FakeClientHost{};
        const QString name = QStringLiteral("ABONAT %1").arg(++n);
        // The contract dialog makes a contract with one service for the current client.
        QString contractFor;
        addClient([&](TfrmClientNou& d) {
            if (c.refuseFirst)
                ok(d);
            type(d.edCumparator, name);
            if (c.save)
                ok(d);
            else
                QTest::mouseClick(d.BitBtn2, Qt::LeftButton);
            // This stands in for the contract dialog: one contract with one service for the new
            // id. last_insert_rowid() links the service to the contract just inserted, and the
            // contracts dataset is reopened on that id.
            if (c.save) {
                const qint64 id = d.newClientId();
                suite->exec(QStringLiteral("INSERT INTO Contracte (id_cump, Nr, data, moneda) VALUES (%1, 'C%1', "
                                           "'2012-05-20 00:00:00', 'RON');"
                                           "INSERT INTO ServiciipeContract (id_contract, id_client, Servicii) VALUES "
                                           "(last_insert_rowid(), %1, 'Internet 100');")
                                .arg(id));
                db::Reopen(dm->adoClientContracte, "idc", id);
            }
        });
        EXPECT_EQ(host.newContractPresses, c.presses);
        // The step shows page 2 exactly once, and only when it presses New Contract.
        EXPECT_EQ(host.pagesShown, c.presses ? QList<int>{2} : QList<int>{});
        const QVariantMap row = clientRow(QStringLiteral("Cumparator = '%1'").arg(name));
        EXPECT_EQ(row.isEmpty(), !c.save);
        if (c.save) {
            // The subscription is taken from the contract's service only when the step ran;
            // otherwise it stays empty.
            EXPECT_EQ(row["TipAbon"].toString(), c.presses ? "Internet 100" : "");
        }
        dialogs.clear();
    }
}

// With the list narrowed by a search to another client, the new client is still the one
// that gets the new contract's service; the client the search found keeps its own. Should
// another client be current all the same, the step is skipped with a message.
TEST_F(NewClientTest, NewContractStepGoesToTheNewClientOnly)
{
    // ALFA (id 1) has a subscription of its own, which must survive another client's contract.
    suite->exec("UPDATE Setari SET ContractNou = 1; UPDATE Clienti SET TipAbon = 'Internet 10' WHERE id = 1");
    dm->adoSetari.requery();
    struct Case {
        const char* name;
        bool alfaCurrentAfterSave; // something made the client the search found current again
    };
    const Case cases[] = {{"OMEGA NET", false}, {"SIGMA NET", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host = FakeClientHost{};
        dialogs.clear();
        // The search narrows the list to ALFA before the new client is added.
        SearchClients(*dm, "alfa");
        ASSERT_EQ(listed(), QStringList{"ALFA SRL"});
        addClient([&](TfrmClientNou& d) {
            type(d.edCumparator, QString::fromLatin1(c.name));
            ok(d);
            // After the save, the new client is current even though the search had found only
            // ALFA.
            EXPECT_EQ(dm->adoClienti.fieldByName("id").asInteger(), d.newClientId());
            EXPECT_TRUE(listed().contains("ALFA SRL"));
            // The contract dialog makes a contract with one service for the current client.
            suite->exec(QStringLiteral("INSERT INTO Contracte (id_cump, Nr, data, moneda) VALUES (%1, 'C1', "
                                       "'2012-05-20 00:00:00', 'RON');"
                                       "INSERT INTO ServiciipeContract (id_contract, id_client, Servicii) VALUES "
                                       "(last_insert_rowid(), %1, 'Cablu TV');")
                            .arg(d.newClientId()));
            db::Reopen(dm->adoClientContracte, "idc", d.newClientId());
            // Moving the current record back to ALFA makes the step refuse, with a message, rather
            // than give ALFA the new contract.
            if (c.alfaCurrentAfterSave) {
                ASSERT_TRUE(dm->adoClienti.locate("id", {1}));
            }
        });
        EXPECT_EQ(host.newContractPresses, c.alfaCurrentAfterSave ? 0 : 1);
        EXPECT_EQ(clientRow(QStringLiteral("Cumparator = '%1'").arg(c.name))["TipAbon"].toString(),
                  c.alfaCurrentAfterSave ? "" : "Cablu TV");
        EXPECT_EQ(clientRow("id = 1")["TipAbon"].toString(), "Internet 10");
        EXPECT_EQ(dialogs.texts(), c.alfaCurrentAfterSave
                                       ? QStringList{"Clientul nou nu este clientul curent: contractul nu a fost adaugat."}
                                       : QStringList{});
    }
}

// The dialog names the states its own way; Escape in the name closes it and writes nothing.
TEST_F(NewClientTest, StatesAndPickListsOfTheDialog)
{
    addClient([&](TfrmClientNou& d) {
        QStringList states;
        for (int i = 0; i < d.wwDBComboBox2->count(); ++i)
            states << d.wwDBComboBox2->itemText(i);
        // The dialog's state labels differ from the list's: at index 5 the dialog says "Suspendare
        // internet" and the list says "Suspendat internet".
        EXPECT_EQ(states, NewClientStateLabels());
        EXPECT_EQ(states[5], "Suspendare internet");
        EXPECT_EQ(ClientListStateLabels()[5], "Suspendat internet");
        // ComboBox1 holds 49 counties, with "Sect 1" at index 11. The last-month box holds 13
        // items and starts with empty text.
        EXPECT_EQ(d.ComboBox1->count(), 49);
        EXPECT_EQ(d.ComboBox1->itemText(11), "Sect 1");
        EXPECT_EQ(d.cbLastMonth->currentText(), "");
        EXPECT_EQ(d.cbLastMonth->count(), 13);
        type(d.edCumparator, "ZETA");
        // Escape in the name edit closes the dialog without saving, so the register keeps its
        // three clients.
        QTest::keyClick(d.edCumparator, Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(suite->count("Clienti"), 3);
}
