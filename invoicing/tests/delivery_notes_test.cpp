// Delivery notes: their numbers, a note copied from an invoice, "Valideaza", the line
// delete and the driver put on a note.
#include "dm_fixture.h"

#include "invoicing/arithmetic/document_arithmetic.h"
#include "invoicing/delivery_notes/delivery_note_rules.h"
#include "invoicing/lines/line_buffer.h"
#include "platform/db/value.h"

namespace invoicing::testing {
namespace {

using sys::Answer;

// ALFA's numbered invoice 2 gets a line without a name at NC 3 and one with a fractional
// quantity at NC 4; delivery note 1 gets a percentage line.
const char* kLines = R"(
INSERT INTO ServCumparate (id, id_fact, NC, Denumire, UM, Cantitate, PretUnitar, Valoare, ValoareTVA, categorie, Serie,
                           id_magazie) VALUES
  (6, 2, 3, '', 'buc', 1, 5, 5, 0.95, 'Servicii', 'X', NULL),
  (7, 2, 4, 'Cablu', 'kg', 2.5, 10, 25, 4.75, 'Echipamente', 'C1', 2);
INSERT INTO ProdusePeProforma (id, id_fact, NC, Denumire, UM, Cantitate, PretUnitar, Valoare, ValoareTVA) VALUES
  (4, 1, 3, 'Discount', '%', 1, 10, 10, 1.9);
)";

// Each test starts from the shared data module fixture plus kLines. This gives ALFA's invoice 2
// four lines, one of them unnamed, and gives delivery note 1 a third line measured in percent.
class DeliveryNotesTest : public DataModuleTest {
protected:
    void SetUp() override
    {
        // Wrapping start() stops SetUp at the first fatal failure inside it, so kLines is never
        // run against a database that is only half prepared.
        ASSERT_NO_FATAL_FAILURE(start());
        suite->exec(QString::fromUtf8(kLines));
        windows.page = ctl::DeliveryNotePage; // the notes follow the client on their page
    }
    // Reads one column of one Proforme row straight from the database, bypassing the data module's
    // cursors. The column name and id are pasted into the SQL text, so callers pass only fixed
    // column names.
    QVariant note(qint64 id, const char* column)
    {
        return suite->scalar(QStringLiteral("select %1 from Proforme where id = %2").arg(column).arg(id));
    }
    // Scratch buffer that CopyInvoiceToDeliveryNote is given to carry the invoice lines.
    LineBuffer buffer;
};

// The fixture already holds notes 1 and 2, so the three inserts for three different clients must
// get 3, 4 and 5. If numbers were counted per client, GAMMA would get 1 instead.
TEST_F(DeliveryNotesTest, NumbersRunOverAllClientsAndStartAtOne)
{
    // ALFA holds 1 and BETA 2: every client's next note continues the one sequence.
    const struct {
        const char* client;
        qint64 nf;
    } steps[] = {{"GAMMA SRL", 3}, {"ALFA SRL", 4}, {"BETA SRL", 5}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.client);
        goToClient(QString::fromUtf8(s.client));
        const QVariant id = InsertDeliveryNote(*dm, QDateTime(QDate(2024, 4, 2), QTime(0, 0)), QStringLiteral("EURO"));
        ASSERT_FALSE(id.isNull());
        EXPECT_EQ(note(id.toLongLong(), "nf").toLongLong(), s.nf);
        EXPECT_EQ(note(id.toLongLong(), "moneda").toString(), "EURO");
        // The new note is the current one of the client's list.
        EXPECT_EQ(dm->adoNrProf.fieldByName("id").value(), id);
    }
    // Lines are deleted before their notes. Once the table is empty, the next number falls back to
    // 1 rather than max(nf)+1 of nothing.
    suite->exec("DELETE FROM ProdusePeProforma; DELETE FROM Proforme;");
    EXPECT_EQ(NextDeliveryNoteNumber(dm->cnc), 1);
}

// Invoice 2 must be current in adoNrFAct before the copy, because the copy takes the selected
// invoice.
TEST_F(DeliveryNotesTest, CopyOfAnInvoiceKeepsQuantitiesValuesAndLinePositions)
{
    goToClient("ALFA SRL");
    ASSERT_TRUE(dm->adoNrFAct.locate("id", {2}));
    ASSERT_TRUE(CopyInvoiceToDeliveryNote(*dm, buffer));

    const qint64 id = dm->adoNrProf.fieldByName("id").asInteger(); // the new note is current
    // With notes 1 and 2 already present, the copy takes the next number in the shared sequence,
    // 3.
    EXPECT_EQ(note(id, "nf").toLongLong(), 3);
    EXPECT_EQ(note(id, "id_cump").toLongLong(), 1);
    EXPECT_EQ(note(id, "data").toString(), "2024-03-10 00:00:00");
    EXPECT_EQ(note(id, "moneda").toString(), "RON");
    EXPECT_TRUE(note(id, "Total").isNull()); // until "Valideaza"

    // The line without a name stays behind; the others keep their place as NC.
    const struct {
        int nc;
        const char* name;
        double quantity, value, vat;
        const char* unit;
        const char* code;
    } lines[] = {{1, "Abonament internet", 1, 100, 19, "luna", "A1"},
                 {2, "Abonament instalare", 1, 20, 3.8, "buc", "I1"},
                 {4, "Cablu", 2.5, 25, 4.75, "kg", "C1"}};
    // Invoice 2 has four lines, and only the unnamed one at NC 3 is dropped, which leaves 3. NC 4
    // keeps its value, so the numbering has a gap instead of being renumbered to 3.
    EXPECT_EQ(suite->count("ProdusePeProforma", QString("id_fact = %1").arg(id)), 3);
    for (const auto& l : lines) {
        SCOPED_TRACE(l.nc);
        const QString where = QString("from ProdusePeProforma where id_fact = %1 and NC = %2").arg(id).arg(l.nc);
        EXPECT_EQ(suite->scalar("select Denumire " + where).toString(), l.name);
        EXPECT_DOUBLE_EQ(suite->scalar("select Cantitate " + where).toDouble(), l.quantity);
        EXPECT_DOUBLE_EQ(suite->scalar("select Valoare " + where).toDouble(), l.value);
        EXPECT_DOUBLE_EQ(suite->scalar("select ValoareTVA " + where).toDouble(), l.vat);
        EXPECT_EQ(suite->scalar("select UM " + where).toString(), l.unit);
        EXPECT_EQ(suite->scalar("select Serie " + where).toString(), l.code);
    }
    // The on-screen line grid of the new note shows the same three rows as the table.
    EXPECT_EQ(dm->adoPrProforma.recordCount(), 3);
}

TEST_F(DeliveryNotesTest, CopyRefusesAnInvoiceNotYetValidated)
{
    goToClient("ALFA SRL");
    const int notes = suite->count("Proforme");
    // An invoice whose nf is 0 has not been validated yet, so the copy refuses it and shows the
    // message checked below.
    ASSERT_TRUE(dm->adoNrFAct.locate("id", {1})); // number 0
    EXPECT_FALSE(CopyInvoiceToDeliveryNote(*dm, buffer));
    EXPECT_EQ(dialogs.lastText(), "Alegeti factura");

    // Validated on screen but cancelled meanwhile on another workstation.
    ASSERT_TRUE(dm->adoNrFAct.locate("id", {2}));
    // The cursor still shows nf 2, but the database now says 0. The copy must recheck the stored
    // number and refuse without inserting a note or any lines.
    suite->exec("UPDATE Facturi SET nf = 0 WHERE id = 2");
    EXPECT_FALSE(CopyInvoiceToDeliveryNote(*dm, buffer));
    EXPECT_EQ(suite->count("Proforme"), notes);
    // Any new note would get an id above 2, so this checks that no orphan lines were written
    // either.
    EXPECT_EQ(suite->count("ProdusePeProforma", "id_fact > 2"), 0);
}

TEST_F(DeliveryNotesTest, ValidationSumsTheLinesWithoutPercentageLines)
{
    goToClient("ALFA SRL");
    ASSERT_TRUE(dm->adoNrProf.locate("id", {1}));
    ValidateDeliveryNote(*dm);
    // 100 + 20 = 120 and 19 + 3.8 = 22.8, giving 142.8. If the 10 % Discount line were counted,
    // the sums would be 130 and 24.7.
    EXPECT_DOUBLE_EQ(note(1, "Valoare").toDouble(), 120);
    EXPECT_DOUBLE_EQ(note(1, "ValoareTVA").toDouble(), 22.8);
    EXPECT_DOUBLE_EQ(note(1, "Total").toDouble(), 142.8);
    // Validation leaves note 1 as the current row.
    EXPECT_EQ(dm->adoNrProf.fieldByName("id").asInteger(), 1);

    // A note without lines keeps what it has.
    suite->exec("INSERT INTO Proforme (id, nf, data, id_cump, moneda, Total) VALUES (9, 9, '2024-03-09', 1, 'RON', 7)");
    // The row was inserted behind the cursor's back, so adoNrProf must be requeried before locate
    // can find id 9.
    dm->adoNrProf.requery();
    ASSERT_TRUE(dm->adoNrProf.locate("id", {9}));
    ValidateDeliveryNote(*dm);
    // With no lines there is nothing to sum. The stored Total of 7 is kept, and Valoare is not
    // turned into 0.
    EXPECT_DOUBLE_EQ(note(9, "Total").toDouble(), 7);
    EXPECT_TRUE(note(9, "Valoare").isNull());
}

TEST_F(DeliveryNotesTest, DeletingTheLastLineZeroesTheFootersAndKeepsTheHeader)
{
    goToClient("BETA SRL");
    suite->exec("UPDATE Proforme SET Total = 59.5 WHERE id = 2");
    dm->adoNrProf.requery();
    ASSERT_TRUE(dm->adoNrProf.locate("id", {2}));
    // Note 2 has a single line, so deleting the current line empties it.
    DeleteDeliveryNoteLine(*dm);
    EXPECT_EQ(suite->count("ProdusePeProforma", "id_fact = 2"), 0);
    // Note 1 keeps its two fixture lines and the Discount line.
    EXPECT_EQ(suite->count("ProdusePeProforma", "id_fact = 1"), 3); // other notes untouched
    // The footers are compared as text, so the expected values come from the same formatting
    // settings the program uses.
    const TotalsText zero = EmptyTotalsText(suite::FormatSettings::invoicing()); // "0.00" with the program's separator
    EXPECT_EQ((windows.footers[{Window::Main, ctl::DeliveryNoteLineGrid, "Valoare"}]), zero.value);
    EXPECT_EQ((windows.footers[{Window::Main, ctl::DeliveryNoteLineGrid, "ValoareTVA"}]), zero.vat);
    // The header Total is not recomputed on delete. It keeps 59.5 until the note is validated
    // again.
    EXPECT_DOUBLE_EQ(note(2, "Total").toDouble(), 59.5);
}

TEST_F(DeliveryNotesTest, DriverGoesOnTheCurrentNote)
{
    suite->exec("INSERT INTO Delegati (id, Nume, Prenume, SerieCI, NrCI, Sectia) VALUES (1, 'Rusu', 'Ion', 'IS', "
                "'112233', 'SPCLEP Iasi')");
    // Delegati is requeried so that the inserted driver becomes its current row before it is
    // passed in.
    dm->Delegati.requery();
    goToClient("ALFA SRL");
    PutDriverOnDeliveryNote(*dm, dm->Delegati);
    // Nume and Prenume are joined with a space. SerieCI goes to CI, NrCI to CINR, and Sectia is
    // kept as it is.
    EXPECT_EQ(note(1, "Delegat").toString(), "Rusu Ion");
    EXPECT_EQ(note(1, "CI").toString(), "IS");
    EXPECT_EQ(note(1, "CINR").toString(), "112233");
    EXPECT_EQ(note(1, "Sectia").toString(), "SPCLEP Iasi");
    // Only ALFA's current note 1 receives the driver, and BETA's note 2 stays empty.
    EXPECT_TRUE(note(2, "Delegat").isNull());
}

} // namespace
} // namespace invoicing::testing
