// The invoicing data module's rules, run on a small firm without any window.
#include "dm_fixture.h"

#include "platform/db/value.h"
#include "platform/testing/read_only_file.h"
#include "platform/testing/network_share.h"

#include <QFile>
#include <QRegularExpression>
#include <map>

using namespace invoicing;
using namespace invoicing::testing;

namespace {

using sys::Answer;

QString Text(const char* s)
{
    return QString::fromUtf8(s);
}

} // namespace

// What a client change reloads and which buttons it leaves enabled.
TEST_F(DataModuleTest, ClientChangeReloadsTheClientsDocuments)
{
    struct Expect {
        const char* client;
        int invoices;
        int lines;       // -1: the line list is closed
        int receipts;    // -1: closed
        int guarantees;  // -1: closed
        int contracts;
        int validateInvoice, previewInvoice, addLines, deleteLine, validateReceipt, previewReceipt;
    };
    const Expect cases[] = {
        // The newest invoice is a proforma with two lines and an unnumbered receipt.
        {"ALFA SRL", 3, 2, 1, 0, 1, 1, 1, 1, 1, 1, 1},
        // A numbered invoice: no line can be deleted. The client change offers its receipt's
        // buttons whatever the receipt's number (moving to the receipt decides again).
        {"BETA SRL", 1, 1, 1, 1, 0, 1, 1, 1, 0, 1, 1},
        // No invoice: lines and receipts are closed, their buttons off; the guarantees stay
        // open (empty), ready for the guarantee of an invoice made before the list moves.
        {"GAMMA SRL", 0, -1, -1, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Expect& e : cases) {
        SCOPED_TRACE(e.client);
        goToClient(Text(e.client));
        auto rows = [](const db::DataSet& ds) { return ds.active() ? ds.recordCount() : -1; };
        EXPECT_EQ(dm->adoNrFAct.recordCount(), e.invoices);
        EXPECT_EQ(rows(dm->adoPrCump), e.lines);
        EXPECT_EQ(rows(dm->adoIncasari), e.receipts);
        EXPECT_EQ(rows(dm->Garantii), e.guarantees);
        EXPECT_EQ(rows(dm->adoClientContracte), e.contracts);
        EXPECT_EQ(windows.mainEnabled(ctl::ValidateInvoice), e.validateInvoice);
        EXPECT_EQ(windows.mainEnabled(ctl::PreviewInvoice), e.previewInvoice);
        EXPECT_EQ(windows.mainEnabled(ctl::AddInvoiceLines), e.addLines);
        EXPECT_EQ(windows.mainEnabled(ctl::DeleteInvoiceLine), e.deleteLine);
        EXPECT_EQ(windows.mainEnabled(ctl::ValidateReceipt), e.validateReceipt);
        EXPECT_EQ(windows.mainEnabled(ctl::PreviewReceipt), e.previewReceipt);
        EXPECT_EQ(windows.panels[2], "Client curent: " + Text(e.client));
        EXPECT_TRUE(windows.panels[4].startsWith("Sold cumparator: "));
    }

    // The contract's services and free months follow the client, and so do the calculated fields.
    goToClient("ALFA SRL");
    EXPECT_EQ(dm->adoContract.recordCount(), 1);
    EXPECT_EQ(dm->adoLuniGratuite.recordCount(), 1);
    EXPECT_EQ(dm->adoClienti.fieldByName("UrmLunaGrat").asString(), "Aprilie/2024");
    EXPECT_EQ(dm->adoClienti.fieldByName("NrCtrct").asString(), "12/01.03.2024");
    EXPECT_EQ(windows.panels[3], "Factura: 00000 / 20.03.2024");
    EXPECT_EQ(dm->LastInvoiceId, 1.0);
    goToClient("GAMMA SRL");
    EXPECT_EQ(dm->adoClienti.fieldByName("UrmLunaGrat").asString(), "/");

    // Moving among the invoices decides again: a numbered receipt cannot be validated.
    goToClient("ALFA SRL");
    ASSERT_TRUE(dm->adoNrFAct.locate("id", {2}));
    EXPECT_EQ(windows.mainEnabled(ctl::ValidateReceipt), 0);
    EXPECT_EQ(windows.mainEnabled(ctl::PreviewReceipt), 1);
    EXPECT_EQ(windows.mainEnabled(ctl::AddInvoiceLines), 0);
    EXPECT_EQ(windows.mainEnabled(ctl::DeleteInvoiceLine), 0);
    EXPECT_EQ(windows.panels[3], "Factura: 00005 / 10.03.2024");

    // Delivery notes follow the client only while their page is shown.
    windows.page = ctl::DeliveryNotePage;
    goToClient("BETA SRL");
    EXPECT_EQ(dm->adoNrProf.recordCount(), 1);
    EXPECT_EQ(dm->adoPrProforma.recordCount(), 1);
    EXPECT_EQ(windows.mainEnabled(ctl::AddDeliveryNoteLines), 1);
    goToClient("GAMMA SRL");
    EXPECT_TRUE(dm->adoNrProf.isEmpty());
    EXPECT_FALSE(dm->adoPrProforma.active());
    EXPECT_EQ(windows.mainEnabled(ctl::AddDeliveryNoteLines), 0);
}

TEST(DataModuleStart, WithNoClientEveryDocumentListStaysEmpty)
{
    sys::TestDialogs dialogs;
    FakeWindows windows;
    Suite suite("");
    Tdm dm;
    dm.setWindows(&windows);
    ASSERT_TRUE(dm.DataModuleCreate(suite.exeFolder()));
    EXPECT_TRUE(dm.adoClienti.isEmpty());
    EXPECT_TRUE(dm.adoNrFAct.isEmpty());
    EXPECT_FALSE(dm.adoPrCump.active());
    EXPECT_FALSE(dm.adoIncasari.active());
    EXPECT_TRUE(dm.Garantii.isEmpty()); // open for the first client's first guarantee, empty
    for (const char* c : {ctl::ValidateInvoice, ctl::PreviewInvoice, ctl::AddInvoiceLines, ctl::DeleteInvoiceLine,
                          ctl::ValidateReceipt, ctl::PreviewReceipt})
        EXPECT_EQ(windows.mainEnabled(c), 0) << c;
    EXPECT_EQ(windows.panels[2], "Client curent: ");
    EXPECT_TRUE(dialogs.texts().isEmpty());
    // An invoice needs a client.
    NewInvoiceDefaults d;
    d.data = QDate(2024, 3, 25);
    d.moneda = "RON";
    dm.InsertInvoice(d);
    EXPECT_EQ(dialogs.lastText(), "Alegeti intai clientul facturii.");
    EXPECT_EQ(dm.adoNrFAct.state(), db::DataSetState::Browse);
    EXPECT_EQ(suite.count("Facturi"), 0);
}

// A missing database shows one error; the connections after it and every dataset stay closed.
TEST(DataModuleStart, MissingDatabaseStopsTheStartUp)
{
    struct Case {
        const char* missing;
        bool cnc, cncst, cncRC;
    };
    const Case cases[] = {
        {"Belmisk/db/produse.db", false, false, false},
        {"Kestova/db/baza.db", true, false, false},
        {"Dum_Trel/db/rc.db", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        sys::TestDialogs dialogs;
        Suite suite;
        ASSERT_TRUE(QFile::remove(suite.path(c.missing)));
        Tdm dm;
        EXPECT_FALSE(dm.DataModuleCreate(suite.exeFolder()));
        ASSERT_EQ(dialogs.count(sys::ScriptedDialogs::Call::Error), 1);
        EXPECT_EQ(dialogs.records().size(), 1u);
        EXPECT_TRUE(dialogs.lastText().contains(QFileInfo(Text(c.missing)).fileName())) << dialogs.lastText().toStdString();
        EXPECT_EQ(dm.cnc.isOpen(), c.cnc);
        EXPECT_EQ(dm.cncst.isOpen(), c.cncst);
        EXPECT_EQ(dm.cncRC.isOpen(), c.cncRC);
        for (db::DataSet* ds : dm.registry.all())
            EXPECT_FALSE(ds->active()) << ds->name().toStdString();
        EXPECT_FALSE(QFileInfo::exists(suite.path(c.missing))) << "a connection never creates a database";
    }
}

// A database this computer may not write stops the start-up as a missing one does, with
// one error naming it in Romanian, and stays exactly as it was (see sys::ReadOnlyFile for
// root): its first write would otherwise fail in SQLite's English.
TEST(DataModuleStart, AReadOnlyDatabaseIsNamedAndLeftAsItWas)
{
    struct Case {
        const char* file;
        bool cnc, cncst, cncRC;
    };
    const Case cases[] = {
        {"Belmisk/db/produse.db", false, false, false},
        {"Kestova/db/baza.db", true, false, false},
        {"Dum_Trel/db/rc.db", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        sys::TestDialogs dialogs;
        Suite suite;
        const QString path = suite.path(c.file);
        sys::ReadOnlyFile readOnly(path);
        Tdm dm;
        EXPECT_FALSE(dm.DataModuleCreate(suite.exeFolder()));
        ASSERT_EQ(dialogs.count(sys::ScriptedDialogs::Call::Error), 1);
        EXPECT_EQ(dialogs.records().size(), 1u);
        EXPECT_TRUE(dialogs.lastText().contains("Fisierul '" + path + "' nu poate fi scris (este numai pentru citire)"))
            << dialogs.lastText().toStdString();
        EXPECT_EQ(dm.cnc.isOpen(), c.cnc);
        EXPECT_EQ(dm.cncst.isOpen(), c.cncst);
        EXPECT_EQ(dm.cncRC.isOpen(), c.cncRC);
        for (db::DataSet* ds : dm.registry.all())
            EXPECT_FALSE(ds->active()) << ds->name().toStdString();
        EXPECT_TRUE(readOnly.unchanged()) << readOnly.neighbours().join(' ').toStdString();
    }
}

// The suite folder on a network share. The databases, left in WAL mode by the programs of
// the computer that holds the share, go back to the rollback journal when the program
// starts; a database still held open there in WAL mode stops the start-up as a missing
// one does, with one error naming it, and stays as it was.
TEST(DataModuleStart, OnANetworkShareTheDatabasesLeaveWal)
{
    struct Case {
        const char* held;
        bool cnc, cncst, cncRC;
    };
    const Case cases[] = {
        {nullptr, true, true, true},
        {"Belmisk/db/produse.db", false, false, false},
        {"Kestova/db/baza.db", true, false, false},
        {"Dum_Trel/db/rc.db", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held ? c.held : "nothing held");
        sys::TestDialogs dialogs;
        FakeWindows windows;
        Suite suite;
        db::Connection holder; // the computer that holds the share, on its own disk: WAL
        if (c.held) {
            holder.open(suite.path(c.held));
            db::Command(holder, "SELECT count(*) FROM sqlite_master").scalar(); // its lists are read
        }
        sys::TestNetworkShare share(suite.path(""));
        Tdm dm;
        dm.setWindows(&windows);
        EXPECT_EQ(dm.DataModuleCreate(suite.exeFolder()), c.held == nullptr);
        EXPECT_EQ(dm.cnc.isOpen(), c.cnc);
        EXPECT_EQ(dm.cncst.isOpen(), c.cncst);
        EXPECT_EQ(dm.cncRC.isOpen(), c.cncRC);
        for (db::Connection* cn : {&dm.cnc, &dm.cncst, &dm.cncRC}) {
            if (cn->isOpen()) {
                EXPECT_EQ(db::Command(*cn, "PRAGMA journal_mode").scalar().toString(), "delete") << cn->name().toStdString();
            }
        }
        if (!c.held) {
            EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
            EXPECT_EQ(dm.adoClienti.recordCount(), 3);
            continue;
        }
        ASSERT_EQ(dialogs.count(sys::ScriptedDialogs::Call::Error), 1);
        EXPECT_EQ(dialogs.records().size(), 1u);
        EXPECT_TRUE(dialogs.lastText().contains(suite.path(c.held))) << dialogs.lastText().toStdString();
        for (db::DataSet* ds : dm.registry.all())
            EXPECT_FALSE(ds->active()) << ds->name().toStdString();
        EXPECT_EQ(db::Command(holder, "PRAGMA journal_mode").scalar().toString(), "wal");
    }
}

// The suite may lie in a folder of any name the file system allows: the program finds and
// opens its three databases through their connection strings.
TEST(DataModuleStart, OpensTheSuiteFromAFolderOfAnyName)
{
    for (const QString& name : {QStringLiteral("suita;firma"), QStringLiteral("a=b;c=d;"),
                               QStringLiteral("ghilimele \"duble\" si 'simple'"),
                               QStringLiteral("Facturi; \"Ștefan\" = 'ţ'")}) {
        SCOPED_TRACE(name.toStdString());
        sys::TestDialogs dialogs;
        FakeWindows windows;
        Suite suite(kFirm, name);
        ASSERT_TRUE(suite.exeFolder().contains(name));
        Tdm dm;
        dm.setWindows(&windows);
        EXPECT_TRUE(dm.DataModuleCreate(suite.exeFolder())) << dialogs.texts().join('\n').toStdString();
        EXPECT_EQ(dm.cnc.path(), suite.path("Belmisk/db/produse.db"));
        EXPECT_EQ(dm.cncst.path(), suite.path("Kestova/db/baza.db"));
        EXPECT_EQ(dm.cncRC.path(), suite.path("Dum_Trel/db/rc.db"));
        EXPECT_EQ(dm.adoClienti.recordCount(), 3);
        EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
    }
}

TEST_F(DataModuleTest, NewInvoiceTakesTheDialogsValuesAndTheClientsData)
{
    goToClient("ALFA SRL");
    windows.dates[{Window::Main, ctl::WorkingDate}] = QDateTime(QDate(2024, 3, 25), QTime(10, 30));
    NewInvoiceDefaults d;
    d.data = QDate(2024, 3, 25);
    d.curs = "1 euro= 4,97";
    d.invoiceTypeText = "Taxare inversa de TVA";
    d.tipFact = 10;
    d.termenPlata = "30";
    d.payment = "OP";
    d.moneda = "EURO";
    dm->InsertInvoice(d);
    ASSERT_EQ(dm->adoNrFAct.state(), db::DataSetState::Insert);
    const struct {
        const char* field;
        QVariant value;
    } expected[] = {
        {"nf", 0},
        {"data", QDateTime(QDate(2024, 3, 25), QTime(0, 0))},
        {"DataExped", QDateTime(QDate(2024, 3, 25), QTime(10, 30))},
        {"Curs", "1 euro= 4,97"},
        {"cotaTVA", "Taxare inversa de TVA"},
        {"TipFact", 10},
        {"Termenplata", "30"},
        {"Comentariu", "OP"},
        {"moneda", "EURO"},
        {"id_cump", 1},
        {"contract", "12/01.03.2024"}, // the client's contract, not the dialog's
        {"NumeDelegat", "Ionescu Dan"},  // the delegate's name from the client ...
        {"DelegatCNP", "1750202123456"},
        {"SeriaBuletin", "XB"},          // ... the identity card and transport from the settings
        {"NrBuletin", "123456"},
        {"Sectia", "SPCLEP Iasi"},
        {"Transport", "Auto"},
        {"Nr", "IS-01-ABC"},
        {"Operator", "Popescu Ion; Seria BI/CI: MX 654321"},
        {"CNP", "1800101123456"},
        {"Cumparator", "ALFA SRL"},
        {"CUI_Cumparator", "RO111"},
        {"RegCom_Cumparator", "J22/1/2001"},
        {"SediulCumparator", "Str. Unirii 1"},
        {"judetulCumparator", "Iasi"},
        {"ContulCumparator", "RO49AAAA1B31"},
        {"BancaCumparator", "BCR"},
    };
    for (const auto& e : expected) {
        const db::Field& f = dm->adoNrFAct.fieldByName(e.field);
        if (e.value.metaType().id() == QMetaType::QDateTime)
            EXPECT_EQ(f.asDateTime(), e.value.toDateTime()) << e.field;
        else
            EXPECT_EQ(f.asString(), e.value.toString()) << e.field;
    }
    EXPECT_EQ(dm->LastInvoiceId, 0.0);
    EXPECT_EQ(windows.mainEnabled(ctl::ValidateInvoice), 1);
    dm->adoNrFAct.post();
    EXPECT_EQ(suite->count("Facturi", "id_cump = 1 and nf = 0 and moneda = 'EURO' and TipFact = 10"), 1);
}

// Inserts that a rule refuses leave no row behind and the dataset browsing.
TEST_F(DataModuleTest, RefusedNewRecordsLeaveNoRow)
{
    struct Case {
        const char* client;
        db::DataSet Tdm::*dataSet;
        const char* table;
        const char* message; // empty: refused silently
    };
    const Case cases[] = {
        {"ALFA SRL", &Tdm::adoSetari, "Setari", ""},
        {"ALFA SRL", &Tdm::adoNrFAct, "Facturi", "Factura noua se introduce din fereastra \"Factura noua\"."},
        {"GAMMA SRL", &Tdm::adoLuniGratuite, "LuniGratuite", "Nu ati introdus contractul"},
        {"GAMMA SRL", &Tdm::Garantii, "Garantii", "Intai emiteti factura!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        goToClient(Text(c.client));
        db::DataSet& ds = (*dm).*(c.dataSet);
        ds.open();
        const int before = suite->count(Text(c.table));
        dialogs.clear();
        ds.insert();
        EXPECT_NE(ds.state(), db::DataSetState::Insert);
        EXPECT_EQ(suite->count(Text(c.table)), before);
        EXPECT_EQ(dialogs.lastText(), Text(c.message));
    }
}

// Deleting an invoice takes its lines and receipts with it, from either list, and
// recomputes its own client's balance.
TEST_F(DataModuleTest, DeletingAnInvoiceRemovesItsLinesAndReceipts)
{
    goToClient("ALFA SRL");
    // The proforma with lines and a receipt.
    ASSERT_TRUE(dm->adoNrFAct.locate("id", {1}));
    dm->adoNrFAct.deleteRecord();
    EXPECT_EQ(suite->count("ServCumparate", "id_fact = 1"), 0);
    EXPECT_EQ(suite->count("Incasari", "id_act = 1"), 0);
    EXPECT_EQ(dialogs.lastText(),
              "Stergere efectuata.Au fost sterse si eventualele incasari aferente acestei facturi/proforme");
    // ALFA owes what its numbered invoice lacks: 142.80 - 100.
    EXPECT_EQ(db::VariantToCurrency(suite->scalar("select Sold from Clienti where id = 1")).count, 428000);

    // The old proforma has no lines but a receipt: the receipt goes too.
    ASSERT_TRUE(dm->adoNrFAct.locate("id", {3}));
    dm->adoNrFAct.deleteRecord();
    EXPECT_EQ(suite->count("Incasari", "id_act = 3"), 0);
    EXPECT_EQ(suite->count("Facturi", "id = 3"), 0);

    // From the list of all invoices, while ALFA stays current: BETA's invoice and BETA's balance.
    dm->adoToateFacturile.open();
    ASSERT_TRUE(dm->adoToateFacturile.locate("id", {4}));
    dm->adoToateFacturile.deleteRecord();
    EXPECT_EQ(suite->count("Facturi", "id = 4"), 0);
    EXPECT_EQ(suite->count("ServCumparate", "id_fact = 4"), 0);
    EXPECT_EQ(suite->count("Incasari", "id_act = 4"), 0);
    EXPECT_EQ(db::VariantToCurrency(suite->scalar("select Sold from Clienti where id = 2")).count, 0);
    EXPECT_EQ(db::VariantToCurrency(suite->scalar("select Sold from Clienti where id = 1")).count, 428000);
    EXPECT_EQ(dm->adoClienti.fieldByName("Cumparator").asString(), "ALFA SRL");
    // Nothing else was touched.
    EXPECT_EQ(suite->count("ServCumparate"), 2);
    EXPECT_EQ(suite->count("Incasari"), 1);
}

// Every document list deletes a document's own child rows with it, and only those.
TEST_F(DataModuleTest, DocumentsGoWithTheirChildRows)
{
    struct Case {
        db::DataSet Tdm::*dataSet;
        const char* table;
        const char* childTable;
        const char* link;
    };
    const Case cases[] = {
        {&Tdm::adoNrProf, "Proforme", "ProdusePeProforma", "id_fact"},
        {&Tdm::adoComenzi, "Comenzi", "ServiciiComandate", "id_fact"},
        {&Tdm::Garantii, "Garantii", "ProdusePeGarantie", "id_garantie"},
    };
    windows.page = ctl::DeliveryNotePage;
    goToClient("BETA SRL");
    dm->Garantii.open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        db::DataSet& ds = (*dm).*(c.dataSet);
        ASSERT_EQ(ds.recordCount(), 1);
        const qint64 id = ds.fieldByName("id").asInteger();
        const int others = suite->count(Text(c.childTable), QString("%1 <> %2").arg(Text(c.link)).arg(id));
        ds.deleteRecord();
        EXPECT_EQ(suite->count(Text(c.table), QString("id = %1").arg(id)), 0);
        EXPECT_EQ(suite->count(Text(c.childTable), QString("%1 = %2").arg(Text(c.link)).arg(id)), 0);
        EXPECT_EQ(suite->count(Text(c.childTable)), others);
    }
    // The list of all delivery notes does the same.
    dm->Proforme.open();
    ASSERT_TRUE(dm->Proforme.locate("id", {1}));
    dm->Proforme.deleteRecord();
    EXPECT_EQ(suite->count("ProdusePeProforma"), 0);
}

// A cascade that fails half way leaves the invoice, its lines and its receipts as they were.
TEST_F(DataModuleTest, FailedInvoiceDeleteLeavesEverything)
{
    suite->exec("CREATE TRIGGER keep_receipts BEFORE DELETE ON Incasari BEGIN SELECT RAISE(ABORT, 'blocat'); END;");
    goToClient("ALFA SRL");
    ASSERT_TRUE(dm->adoNrFAct.locate("id", {1}));
    EXPECT_THROW(dm->adoNrFAct.deleteRecord(), db::DbError);
    EXPECT_EQ(suite->count("Facturi", "id = 1"), 1);
    EXPECT_EQ(suite->count("ServCumparate", "id_fact = 1"), 2);
    EXPECT_EQ(suite->count("Incasari", "id_act = 1"), 1);
    EXPECT_EQ(dm->adoNrFAct.recordCount(), 3);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << "no success message for a failed delete";
}

// Deleting an invoice line refreshes the price list only through a product of the same name.
TEST_F(DataModuleTest, LineDeleteTouchesOnlyAMatchingProduct)
{
    struct Case {
        qint64 invoice, line;
        qint64 productAfter; // current product of the sub-category after the delete
    };
    const Case cases[] = {
        {1, 2, 2}, // "Cablu" is not in the current sub-category: the product list is left alone
        {2, 5, 2}, // a subscription installation line never touches the price list
        {1, 1, 1}, // "Router" is saved again and becomes the current product
    };
    goToClient("ALFA SRL");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ASSERT_EQ(dm->adoSortim.fieldByName("id").asInteger(), 1);
        ASSERT_TRUE(dm->adoProdSort.locate("id", {2}));
        ASSERT_TRUE(dm->adoNrFAct.locate("id", {c.invoice}));
        ASSERT_TRUE(dm->adoPrCump.locate("id", {c.line}));
        dm->adoPrCump.deleteRecord();
        EXPECT_EQ(suite->count("ServCumparate", QString("id = %1").arg(c.line)), 0);
        EXPECT_EQ(dm->adoProdSort.fieldByName("id").asInteger(), c.productAfter);
    }
}

TEST_F(DataModuleTest, GuaranteeNumbersRunOverAllClients)
{
    goToClient("ALFA SRL");
    dialogs.answer(Answer::No);
    dm->Garantii.insert(); // not confirmed: the empty row waits for the user
    EXPECT_EQ(dm->Garantii.state(), db::DataSetState::Insert);
    EXPECT_TRUE(dm->Garantii.fieldByName("NrGarantie").isNull());
    dm->ProdusepeGarantii.insert(); // no product before the guarantee has its number
    EXPECT_EQ(dialogs.lastText(), "Introduceti intai garantia");
    EXPECT_NE(dm->ProdusepeGarantii.state(), db::DataSetState::Insert);
    EXPECT_TRUE(windows.shown.empty());
    dm->Garantii.cancel();
    EXPECT_EQ(suite->count("Garantii"), 1);

    dialogs.answer(Answer::Yes);
    dm->Garantii.insert();
    EXPECT_EQ(dialogs.lastText(), "Introduceti o noua garantie pentru clientul ALFA SRL ?");
    // BETA holds number 4, so ALFA's first guarantee is 5.
    EXPECT_EQ(suite->count("Garantii", "NrGarantie = 5 and id_Client = 1 and id_factura = 1"), 1);
    EXPECT_EQ(suite->scalar("select Data from Garantii where NrGarantie = 5").toString(),
              db::ToIsoText(QDate::currentDate()));
    // The product dialog opens for the saved guarantee.
    ASSERT_EQ(windows.shown.size(), 1);
    EXPECT_EQ(windows.shown[0], Window::GuaranteeProducts);
    EXPECT_EQ(windows.captions[Window::GuaranteeProducts], "Produse de pe factura: 00000/20.03.2024");
}

TEST_F(DataModuleTest, SavedProductStaysCurrentAfterTheRequery)
{
    ASSERT_EQ(dm->adoProdSort.recordCount(), 3);
    ASSERT_TRUE(dm->adoProdSort.locate("id", {2}));
    dm->adoProdSort.edit();
    dm->adoProdSort.fieldByName("PretUTVA").setAsCurrency(suite::Currency::fromCount(2380000));
    dm->adoProdSort.post();
    EXPECT_EQ(dm->adoProdSort.fieldByName("id").asInteger(), 2);
    // The price-list rule ran on the validated price: 2 x 238.00 with VAT.
    EXPECT_EQ(db::VariantToCurrency(suite->scalar("select TotalLei from ListaProduse where id = 2")).count, 4760000);

    // A new product starts in the current sub-category with the firm's VAT rate and quantity 1,
    // and is the current product once saved.
    dm->adoProdSort.insert();
    EXPECT_EQ(dm->adoProdSort.fieldByName("id_sort").asInteger(), 1);
    EXPECT_EQ(dm->adoProdSort.fieldByName("cotaTVA").asCurrency().count, 190000);
    EXPECT_EQ(dm->adoProdSort.fieldByName("Cantit").asFloat(), 1.0);
    dm->adoProdSort.fieldByName("DenPr").setValue("Antena");
    dm->adoProdSort.fieldByName("moneda").setValue("RON");
    dm->adoProdSort.post();
    EXPECT_EQ(dm->adoProdSort.recordCount(), 4);
    EXPECT_EQ(dm->adoProdSort.fieldByName("DenPr").asString(), "Antena");
}

// The operators list fills the new-client dialog's delegate only while that dialog is active.
TEST_F(DataModuleTest, OperatorBecomesTheNewClientsDelegate)
{
    suite->exec("INSERT INTO Angajati (Nume, Prenume, CNP, SerieCI, NrCI, Sectia) "
                "VALUES ('Ionescu', 'Maria', '2900101123456', 'MZ', '111222', 'SPCLEP Vaslui')");
    dm->Angajati.requery();
    windows.open.insert(Window::NewClient);
    dm->Angajati.last();
    EXPECT_TRUE(windows.text(Window::NewClient, ctl::Delegate).isEmpty()) << "the dialog is not the active window";
    windows.active = Window::NewClient;
    dm->Angajati.first();
    dm->Angajati.last();
    EXPECT_EQ(windows.text(Window::NewClient, ctl::Delegate), "Ionescu Maria");
    EXPECT_EQ(windows.text(Window::NewClient, ctl::DelegateCnp), "2900101123456");
    EXPECT_EQ(windows.text(Window::NewClient, ctl::DelegateIdSeries), "MZ");
    EXPECT_EQ(windows.text(Window::NewClient, ctl::DelegateIdNumber), "111222");
    EXPECT_EQ(windows.text(Window::NewClient, ctl::DelegateIdIssuer), "SPCLEP Vaslui");
}

// Category -> sub-category -> products, with the windows that follow the chain.
TEST_F(DataModuleTest, PriceListChainFollowsTheCurrentSubCategory)
{
    EXPECT_EQ(dm->adoSortim.recordCount(), 2);
    windows.open.insert(Window::LineEntry);
    windows.grids[{Window::LineEntry, ctl::ProductGrid}] = &dm->adoMat;
    windows.open.insert(Window::Settings);
    windows.dates[{Window::Settings, ctl::TotalsFrom}] = QDateTime(QDate(2024, 3, 1), QTime(12, 0));
    windows.dates[{Window::Settings, ctl::TotalsTo}] = QDateTime(QDate(2024, 3, 31), QTime(12, 0));

    dm->adoSortim.next();
    EXPECT_EQ(dm->adoProdSort.recordCount(), 1);
    EXPECT_EQ(dm->adoProdSort.fieldByName("DenPr").asString(), "Cablu");
    EXPECT_EQ(windows.gridDataSet(Window::LineEntry, ctl::ProductGrid), &dm->adoProdSort);
    EXPECT_EQ(windows.text(Window::LineEntry, ctl::ProductQuantity), "1");

    dm->adoCategorii.next();
    EXPECT_EQ(dm->adoSortim.recordCount(), 1);
    EXPECT_EQ(dm->adoProdSort.fieldByName("DenPr").asString(), "Abonament internet");

    // Per service: each line's own value; BETA's invoice from the last minute of the period counts.
    ASSERT_TRUE(dm->adoTotalServicii.active());
    std::map<QString, std::pair<double, qint64>> services;
    for (dm->adoTotalServicii.first(); !dm->adoTotalServicii.eof(); dm->adoTotalServicii.next())
        services[dm->adoTotalServicii.fieldByName("Denumire").asString()] = {
            dm->adoTotalServicii.fieldByName("Cant").asFloat(),
            dm->adoTotalServicii.fieldByName("Total").asCurrency().count};
    const std::map<QString, std::pair<double, qint64>> expectedServices = {
        {"Abonament internet", {1, 1190000}}, {"Abonament instalare", {1, 238000}}, {"Router", {0.5, 595000}}};
    EXPECT_EQ(services, expectedServices);

    // Per category and client: each receipt once.
    std::map<std::pair<QString, QString>, qint64> receipts;
    for (dm->adoTotalIncasari.first(); !dm->adoTotalIncasari.eof(); dm->adoTotalIncasari.next())
        receipts[{dm->adoTotalIncasari.fieldByName("categorie").asString(),
                  dm->adoTotalIncasari.fieldByName("Cumparator").asString()}] =
            dm->adoTotalIncasari.fieldByName("Suma").asCurrency().count;
    const std::map<std::pair<QString, QString>, qint64> expectedReceipts = {
        {{"Servicii", "ALFA SRL"}, 1000000}, {{"Echipamente", "BETA SRL"}, 595000}};
    EXPECT_EQ(receipts, expectedReceipts);
}

// A warehouse's stock layers are read only for a window that lists them: not at start-up,
// not while the warehouses scroll with no such window, and again for the settings window.
TEST_F(DataModuleTest, StockLayersWaitForAWindowThatListsThem)
{
    EXPECT_FALSE(dm->adoMat.active()) << "not read at start-up";
    EXPECT_TRUE(dm->adoSort.active());
    dm->adoSort.next();
    dm->adoSort.first();
    EXPECT_FALSE(dm->adoMat.active());

    windows.open.insert(Window::Settings);
    dm->adoSort.next();
    dm->adoSort.first();
    ASSERT_TRUE(dm->adoMat.active());
    EXPECT_EQ(dm->adoMat.recordCount(), 2);
    EXPECT_FALSE(windows.enabled.count(std::make_pair(Window::LineEntry, QString(ctl::AddFromStock))))
        << "the line-entry window does not exist";

    // Asked again for the same warehouse, the layers are not read again.
    const int reads = dm->adoMat.recordCount();
    dm->adoMat.first();
    dm->adoMat.next();
    dm->OpenWarehouseStock();
    EXPECT_EQ(dm->adoMat.recNo(), 2) << "still open where it was";
    EXPECT_EQ(dm->adoMat.recordCount(), reads);
}

TEST_F(DataModuleTest, WarehouseChainProposesThePriceWithMarkup)
{
    windows.open.insert(Window::LineEntry);
    windows.texts[{Window::LineEntry, ctl::Markup}] = "25";
    dm->adoSort.first();
    dm->adoSort.next(); // an empty warehouse
    EXPECT_TRUE(dm->adoMat.isEmpty());
    EXPECT_EQ(windows.enabled[std::make_pair(Window::LineEntry, QString(ctl::AddFromStock))], false);
    dm->adoSort.first();
    EXPECT_EQ(dm->adoMat.recordCount(), 2);
    EXPECT_EQ(dm->adoProd.recordCount(), 1);
    EXPECT_EQ(windows.enabled[std::make_pair(Window::LineEntry, QString(ctl::AddFromStock))], true);
    ASSERT_TRUE(dm->adoMat.locate("id", {2}));
    EXPECT_EQ(windows.text(Window::LineEntry, ctl::StockPrice), "112,5"); // 90 + 25%
    windows.texts[{Window::LineEntry, ctl::Markup}] = "abc";               // not a number: price kept
    dm->adoMat.first();
    EXPECT_EQ(windows.text(Window::LineEntry, ctl::StockPrice), "112,5");
}

// A receipt saved or deleted keeps its invoice's paid flag and its client's balance current.
TEST_F(DataModuleTest, ReceiptsKeepTheInvoicePaidAndTheBalance)
{
    goToClient("ALFA SRL");
    ASSERT_TRUE(dm->adoNrFAct.locate("id", {1}));
    dm->adoIncasari.insert();
    dm->adoIncasari.fieldByName("id_act").setValue(1);
    dm->adoIncasari.fieldByName("ModPlata").setValue("OP");
    dm->adoIncasari.fieldByName("Suma").setAsCurrency(suite::Currency::fromCount(1380000)); // 238 - 100 already paid
    EXPECT_FALSE(dm->adoIncasari.fieldByName("Sumaliteral").asString().isEmpty());
    dm->adoIncasari.post();
    EXPECT_EQ(suite->scalar("select Achitata from Facturi where id = 1").toInt(), 1);

    dm->adoIncasari.deleteRecord();
    EXPECT_EQ(suite->scalar("select Achitata from Facturi where id = 1").toInt(), 0);
    // Invoiced 238 + 142.80 + 0; with products invoices only the numbered invoice's 100 counts as paid.
    EXPECT_EQ(db::VariantToCurrency(suite->scalar("select Sold from Clienti where id = 1")).count, 2808000);
    EXPECT_EQ(windows.panels[4], "Sold cumparator: 280,80") << "two decimals, as the amounts in the lists";
}

// The client row carries its current contract ("Nr/data") and the contract's service.
TEST_F(DataModuleTest, ContractsKeepTheClientsContractFields)
{
    goToClient("ALFA SRL");
    auto client = [&](const char* field) { return suite->scalar(QString("select %1 from Clienti where id = 1").arg(field)); };

    dm->adoClientContracte.insert();
    EXPECT_EQ(dm->adoClientContracte.fieldByName("id_cump").asInteger(), 1);
    dm->adoClientContracte.fieldByName("Nr").setValue("13");
    dm->adoClientContracte.fieldByName("data").setAsDateTime(QDateTime(QDate(2024, 4, 1), QTime(0, 0)));
    dm->adoClientContracte.post();
    EXPECT_EQ(client("Comentariu").toString(), "13/01.04.2024");
    const qint64 contract = dm->adoClientContracte.fieldByName("id").asInteger();

    dm->adoContract.insert();
    EXPECT_EQ(dm->adoContract.fieldByName("id_client").asInteger(), 1);
    EXPECT_EQ(dm->adoContract.fieldByName("id_contract").asInteger(), contract);
    dm->adoContract.fieldByName("Servicii").setValue("Televiziune");
    dm->adoContract.post();
    EXPECT_EQ(client("TipAbon").toString(), "Televiziune");
    dm->adoLuniGratuite.insert();
    EXPECT_EQ(dm->adoLuniGratuite.fieldByName("id_contract").asInteger(), contract);
    dm->adoLuniGratuite.cancel();

    dm->adoContract.deleteRecord(); // the contract has no service left
    EXPECT_EQ(client("TipAbon").toString(), "");

    ASSERT_TRUE(dm->adoClientContracte.locate("id", {contract}));
    dm->adoClientContracte.deleteRecord(); // the older contract is current again
    EXPECT_EQ(client("Comentariu").toString(), "12/01.03.2024");
    EXPECT_EQ(client("TipAbon").toString(), "Internet 100");
    dm->adoClientContracte.deleteRecord(); // none left
    EXPECT_EQ(client("Comentariu").toString(), "");
    EXPECT_EQ(client("TipAbon").toString(), "");
}

TEST_F(DataModuleTest, NumberFormatsComeFromTheSettings)
{
    goToClient("ALFA SRL");
    ASSERT_TRUE(dm->adoNrFAct.locate("id", {2}));
    EXPECT_EQ(dm->adoSetari.fieldByName("NrdeFactura").displayText(), "00001");
    EXPECT_EQ(dm->adoSetari.fieldByName("cotaTVA").displayText(), "19");
    dm->adoSetari.edit();
    dm->adoSetari.fieldByName("FormatNF").setValue("000");
    dm->adoSetari.fieldByName("FormatNC").setValue("000000");
    dm->adoSetari.post();
    EXPECT_EQ(dm->adoNrFAct.fieldByName("nf").displayText(), "005");
    EXPECT_EQ(dm->adoIncasari.fieldByName("NrChit").displayText(), "000012");
    // The formats stay when the lists are read again.
    goToClient("BETA SRL");
    EXPECT_EQ(dm->adoNrFAct.fieldByName("nf").displayText(), "007");
}

// Editing a line's quantity recomputes the line, and saving it the invoice and its totals boxes.
TEST_F(DataModuleTest, LineEditRecomputesTheLineAndTheInvoice)
{
    goToClient("ALFA SRL");
    ASSERT_TRUE(dm->adoPrCump.locate("id", {2})); // 10 m of cable at 10.00
    dm->adoPrCump.edit();
    EXPECT_EQ(dm->OldQuantity, 10.0);
    dm->adoPrCump.fieldByName("Cantitate").setAsFloat(3);
    EXPECT_EQ(dm->OldQuantity, 0.0);
    EXPECT_EQ(windows.mainEnabled(ctl::ConfirmInvoiceLine), 1);
    EXPECT_EQ(dm->adoPrCump.fieldByName("Valoare").asCurrency().count, 300000);
    EXPECT_EQ(dm->adoPrCump.fieldByName("ValoareTVA").asCurrency().count, 57000);
    dm->adoPrCump.post();
    EXPECT_EQ(db::VariantToCurrency(suite->scalar("select Total from Facturi where id = 1")).count, 1547000);
    EXPECT_EQ(windows.text(Window::Main, ctl::TotalToPay), "154,70");
    EXPECT_EQ(windows.text(Window::Main, ctl::TotalValue), "130,00");
    EXPECT_EQ((windows.footers[{Window::Main, ctl::InvoiceLineGrid, "ValoareTVA"}]), "24,70");
}

// Every statement of the data module runs on the database, with the rows its reports expect.
TEST_F(DataModuleTest, EveryStatementRunsAndFindsItsRows)
{
    const QDateTime from = PeriodStart(QDate(2024, 3, 1)), to = PeriodEnd(QDate(2024, 3, 31));
    struct Case {
        db::DataSet Tdm::*dataSet;
        QList<std::pair<QVariant, QVariant>> params; // name (or position), value
        int rows;
    };
    const Case cases[] = {
        {&Tdm::statistica, {{"pd1", from}, {"pd2", to}}, 3},           // numbered invoices' products
        {&Tdm::adototalzi, {{"pd1", from}, {"pd2", to}}, 2},
        {&Tdm::adototalzi, {{"pd1", from}, {"pd2", PeriodEnd(QDate(2024, 3, 30))}}, 1},
        {&Tdm::adoTotalFacturi, {{"l1", 3}, {"l2", 3}, {"pyear", 2024}, {"pm", "RON"}}, 4},
        {&Tdm::adoraportcl, {{0, 1}}, 1},                                // ALFA's unpaid numbered invoice
        {&Tdm::adoNrFactSBL, {{"pin", 20}, {"pm", 3}, {"py", 2024}}, 2}, // the proforma of the day, per line
        {&Tdm::adoRaportareBucatatarie, {{"pd1", from}, {"pd2", to}}, 2},
        {&Tdm::adoRapBucTotal, {{"pd1", from}, {"pd2", to}}, 2},
        {&Tdm::adoZiLuna, {{"zl", 5}}, 0},
        {&Tdm::adoContracteExpira, {{"pm", 3}, {"py", 2024}}, 0},
        {&Tdm::adoToateService, {{"pm", 3}, {"py", 2024}}, 0},
        {&Tdm::adoTotalF, {{"pc", 1}, {"pid", 2}}, 1},
        {&Tdm::soldClient, {{"pc", 2}}, 1},
        {&Tdm::adoToateFacturile, {}, 2},
        {&Tdm::adoToateIncasarile, {}, 4},
        {&Tdm::Proforme, {}, 2},
        {&Tdm::adoPr, {}, 5},
        {&Tdm::adoCeLuniGratuite, {}, 1},
    };
    for (const Case& c : cases) {
        db::DataSet& ds = (*dm).*(c.dataSet);
        SCOPED_TRACE(ds.name().toStdString());
        ds.close();
        for (const auto& [name, value] : c.params) {
            if (name.typeId() == QMetaType::Int)
                ds.setParam(name.toInt(), value);
            else
                ds.setParam(name.toString(), value);
        }
        ASSERT_NO_THROW(ds.open());
        EXPECT_EQ(ds.recordCount(), c.rows);
    }
    // The names the grids and templates read.
    EXPECT_EQ(dm->statistica.fieldByName("Total").asFloat(), 1.0);
    EXPECT_EQ(dm->adoToateFacturile.fieldByName("C.Cumparator").asString(), "BETA SRL");
    EXPECT_FALSE(dm->adoToateFacturile.fieldByName("CUI").asString().isEmpty());
    EXPECT_EQ(dm->adoTotalF.fieldByName("TotPlata").asCurrency().count, 1428000);
}

namespace {

// The steps of the statement's query plan, one "detail" text each.
QStringList PlanOf(db::Connection& c, const QString& sql)
{
    QStringList steps;
    db::Command q(c, QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
    while (q.step())
        steps << q.column(3).toString();
    return steps;
}

// The steps of a plan run once per row of the query around them (a correlated subquery's),
// which must be index searches alone: no sort of their own.
QStringList StepsPerRow(db::Connection& c, const QString& sql)
{
    std::map<int, int> parentOf;
    std::map<int, QString> detailOf;
    db::Command q(c, QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
    while (q.step()) {
        parentOf[q.column(0).toInt()] = q.column(1).toInt();
        detailOf[q.column(0).toInt()] = q.column(3).toString();
    }
    QStringList perRow;
    for (const auto& [id, detail] : detailOf)
        for (int p = parentOf[id]; p != 0; p = parentOf[p])
            if (detailOf[p].contains(QStringLiteral("CORRELATED"))) {
                perRow << detail;
                break;
            }
    return perRow;
}

} // namespace

// The lookups a user's every action runs stay index searches on a busy firm's tables:
// none reads a whole big table or repeats a sort for every row it finds.
TEST_F(DataModuleTest, LookupsSearchTheirIndexesInsteadOfReadingWholeTables)
{
    struct Case {
        const char* what;
        bool stock;
        QString sql;
    };
    const Case cases[] = {
        {"duplicate-number check of validation", false, "SELECT count(nf) FROM Facturi WHERE nf = :number"},
        {"the client's invoices", false, dm->adoNrFAct.sql()},
        {"an invoice's lines", false, dm->adoPrCump.sql()},
        {"an invoice's receipts", false, dm->adoIncasari.sql()},
        {"an invoice's line count", false, "Select count(*) from ServCumparate where id_fact = :id"},
        {"an invoice's paid sum", false, "Select Sum(Suma) from Incasari Where id_act = :id"},
        {"the client's invoiced sum", false, dm->soldClient.sql()},
        {"the client's paid sum", false,
         "Select Sum(Suma) As Achitat from Incasari Where id_act in "
         "(Select id from Facturi where id_cump = :pc and nf > 0 and (bifat = 0 or bifat is null))"},
        {"the client's unpaid invoices", false, dm->adoraportcl.sql()},
        {"an invoice's totals", false, dm->adoTotalF.sql()},
        {"the client row", false, "Update Clienti Set Sold = :sold Where id = :id"},
        {"sales of a period", false, dm->statistica.sql()},
        {"invoiced per service in a period", false, dm->adoTotalServicii.sql()},
        {"collected per category in a period", false, dm->adoTotalIncasari.sql()},
        {"invoices of a period", false, dm->adototalzi.sql()},
        {"a warehouse's products", true, dm->adoProd.sql()},
        {"a product's stock layers", true,
         "SELECT id FROM StareActuala s WHERE s.id_produs_in = :idP ORDER BY s.keyin, s.id"},
    };
    static const QRegularExpression wholeTable(
        QStringLiteral("^SCAN (Facturi|ServCumparate|Incasari|Clienti|dep_Mat|StareActuala|F|S|I|C)\\b"));
    for (const Case& c : cases) {
        const QStringList plan = PlanOf(c.stock ? dm->cncst : dm->cnc, c.sql);
        SCOPED_TRACE(std::string(c.what) + ": " + plan.join(QStringLiteral(" | ")).toStdString());
        ASSERT_FALSE(plan.isEmpty());
        for (const QString& step : plan)
            EXPECT_FALSE(wholeTable.match(step).hasMatch());
        for (const QString& step : StepsPerRow(c.stock ? dm->cncst : dm->cnc, c.sql))
            EXPECT_TRUE(step.startsWith(QStringLiteral("SEARCH ")) && step.contains(QStringLiteral("INDEX"))) << step.toStdString();
    }
}
