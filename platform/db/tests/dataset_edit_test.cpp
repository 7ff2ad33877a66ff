/*
 * Tests for editing through a db data set built by the fixture's query() or table() helpers. Each
 * test opens the set, moves its cursor, enters Edit or Insert state, assigns fields, then posts,
 * cancels, deletes or closes. It checks the row in memory and, through scalar(), what the fixture
 * connection cnc actually stored. Field assignment is allowed only in Edit or Insert state, and
 * post() returns the set to Browse. Handlers such as onValidate, beforeDelete and onNewRecord are
 * set before the calls they govern.
 */
#include "dataset_fixture.h"

#include "platform/db/db_error.h"
#include "platform/db/value.h"

using dstest::DbFixture;

namespace {

// Adds nothing to the fixture and only gives these tests their own suite name.
class DataSetEdit : public DbFixture {};

// Each changed column is written to the row with key id=4 in its stored form: real for Sold,
// date-time text for DataIn, 1 for true. The Alfa SRL count shows that another row keeps its name.
TEST_F(DataSetEdit, PostWritesChangedColumnsByKeyInTheStoredForms)
{
    auto c = query("adoClienti", "select * from clienti order by Cumparator");
    c->open();
    c->next(); // Delta, id 4
    ASSERT_EQ(c->fieldByName("id").asInteger(), 4);
    c->edit();
    // Takes a comma as the decimal separator; the in-memory currency keeps it as count 12345678,
    // which is four decimal places.
    c->fieldByName("Sold").setAsString("1234,5678");
    c->fieldByName("DataIn").setAsDateTime(QDateTime(QDate(2024, 2, 29), QTime(8, 5, 7)));
    c->fieldByName("Activ").setAsBoolean(true);
    c->fieldByName("Cumparator").setValue("Delta Impex");
    EXPECT_TRUE(c->modified());
    c->post();
    EXPECT_EQ(c->state(), db::DataSetState::Browse);
    EXPECT_EQ(scalar("select Sold from Clienti where id=4").toDouble(), 1234.5678);
    EXPECT_EQ(scalar("select DataIn from Clienti where id=4").toString(), "2024-02-29 08:05:07");
    EXPECT_EQ(scalar("select Activ from Clienti where id=4").toInt(), 1);
    EXPECT_EQ(scalar("select Cumparator from Clienti where id=4").toString(), "Delta Impex");
    EXPECT_EQ(scalar("select count(*) from Clienti where Cumparator='Alfa SRL'").toInt(), 1);
    // The row in memory holds what was posted.
    EXPECT_EQ(c->fieldByName("Sold").asCurrency().count, 12345678);
    EXPECT_EQ(c->fieldByName("Cumparator").asString(), "Delta Impex");
    // Posting leaves the cursor on the same row, still second.
    EXPECT_EQ(c->recNo(), 2);
}

// Covers all four combinations of table or query with insert or append, posting one new row in
// each.
TEST_F(DataSetEdit, InsertReadsBackTheNewIdAndTheColumnDefaults)
{
    struct Case {
        bool useTable;
        bool append;
    } cases[] = {{true, false}, {true, true}, {false, false}, {false, true}};
    // The first case expects key 5 and before = 4 rows. Each case adds one row, so the keys run 5,
    // 6, 7, 8.
    int expectedId = 5;
    for (const Case& k : cases) {
        auto c = k.useTable ? table("Clienti", "Clienti") : query("adoClienti", "select * from Clienti");
        c->open();
        c->next();
        k.append ? c->append() : c->insert();
        EXPECT_EQ(c->state(), db::DataSetState::Insert);
        const int before = expectedId - 1;
        // insert() puts the new row at the cursor, which is 2 after next(). append() puts it at
        // the end, at before + 1.
        EXPECT_EQ(c->recNo(), k.append ? before + 1 : 2);
        // The key stays null until post() reads back the value the database assigned.
        EXPECT_TRUE(c->fieldByName("id").isNull());
        c->fieldByName("Cumparator").setValue("Nou");
        c->post();
        EXPECT_EQ(c->fieldByName("id").asInteger(), expectedId);
        // Activ was never assigned, so its column default is read back after the post.
        EXPECT_EQ(c->fieldByName("Activ").value(), QVariant(false)) << "default 0 read back as No";
        EXPECT_EQ(c->recordCount(), before + 1);
        EXPECT_EQ(scalar(QString("select Cumparator from Clienti where id=%1").arg(expectedId)).toString(), "Nou");
        ++expectedId;
    }
}

// Note has no primary key, so the set reads each row's rowid to address updates and deletes.
TEST_F(DataSetEdit, TableWithoutKeyIsWrittenByRowid)
{
    auto n = table("Note", "Note");
    n->open();
    EXPECT_EQ(n->fieldCount(), 2) << "the rowid it reads stays hidden";
    n->last();
    n->edit();
    n->fieldByName("Text1").setValue("bb");
    n->post();
    n->append();
    n->fieldByName("Numar").setValue(3);
    n->post();
    n->first();
    n->deleteRecord();
    // Trace: the last row's Text1 becomes "bb", the appended row has Numar 3 and a null Text1, and
    // the first row is deleted, leaving "bb/2" and "/3".
    EXPECT_EQ(scalar("select group_concat(ifnull(Text1,'') || '/' || ifnull(Numar,''), ',') from Note").toString(), "bb/2,/3");
}

TEST_F(DataSetEdit, JoinWritesOnlyTheDeclaredTableAndColumns)
{
    auto f = query("adoToateFacturile",
                   "Select F.*, C.CUI, C.Cumparator from Facturi F Inner Join Clienti C On C.id=F.id_cump order by F.id");
    f->open();
    // A joined select gives no single table to write to, so edit() is refused until one is
    // declared.
    EXPECT_THROW(f->edit(), db::DbError) << "a join has no update table of its own";
    // Names the target table, the key expression and the only columns that post() may write.
    f->setUpdateTable("Facturi", "F.id", {"nf", "Total", "id_cump"});
    f->edit();
    f->fieldByName("nf").setValue(555);
    // CUI is not among the declared columns, so this changes memory only; the next checks confirm
    // CUI stays "RO1".
    f->fieldByName("Clienti.CUI").setValue("changed in memory only");
    f->post();
    EXPECT_EQ(scalar("select nf from Facturi where id=1").toInt(), 555);
    EXPECT_EQ(scalar("select CUI from Clienti where id=1").toString(), "RO1");

    f->append();
    f->fieldByName("id_cump").setValue(2);
    // fromCount(12345) is stored as 1.2345, because a count is in ten-thousandths.
    f->fieldByName("Total").setAsCurrency(suite::Currency::fromCount(12345));
    f->post();
    EXPECT_EQ(f->fieldByName("id").asInteger(), 5);
    EXPECT_EQ(scalar("select Total from Facturi where id=5").toDouble(), 1.2345);

    // Deleting affects only the declared table: Facturi loses the new row and Clienti keeps its 4
    // rows.
    f->deleteRecord();
    EXPECT_EQ(scalar("select count(*) from Facturi").toInt(), 4);
    EXPECT_EQ(scalar("select count(*) from Clienti").toInt(), 4);
}

TEST_F(DataSetEdit, UnionIsReadOnlyUntilItsUpdateTableIsDeclared)
{
    auto u = query("adoFacturiSiNote", "select id, nf, Cumparator from Facturi where nf > 101 "
                                       "union all select rowid, Numar, Text1 from Note order by 2");
    u->open();
    EXPECT_EQ(u->recordCount(), 4);
    // Editing is refused before setUpdateTable for this union too.
    EXPECT_THROW(u->edit(), db::DbError) << "its rows come from two tables";
    // Once Facturi and its id key are declared, invoice rows can be written, but only their
    // Cumparator column.
    u->setUpdateTable("Facturi", "id", {"Cumparator"});
    u->last(); // nf 103, an invoice
    u->edit();
    u->fieldByName("Cumparator").setValue("Gama Nou");
    u->post();
    EXPECT_EQ(scalar("select Cumparator from Facturi where id=4").toString(), "Gama Nou");
    // The Note rows of the union are left untouched.
    EXPECT_EQ(scalar("select group_concat(Text1) from Note").toString(), "a,b");
}

TEST_F(DataSetEdit, AssignmentsAreCheckedBeforeAnythingIsStored)
{
    auto c = table("Clienti", "Clienti");
    c->open();
    db::Field& sold = c->fieldByName("Sold");
    // Assigning in Browse state is refused.
    EXPECT_THROW(sold.setValue(1), db::DbError) << "browse state";
    c->edit();
    struct Case {
        const char* field;
        QString text;
    } bad[] = {{"Sold", "12,3x"}, {"Stare", "doi"}, {"DataIn", "31.02.2024"}, {"Activ", "poate"}};
    for (const Case& k : bad) {
        const QVariant before = c->fieldByName(k.field).value();
        try {
            c->fieldByName(k.field).setAsString(k.text);
            ADD_FAILURE() << k.field;
        } catch (const db::DbError& e) {
            // A refusal names the field it rejected.
            EXPECT_TRUE(e.text().contains(k.field)) << e.text().toStdString();
        }
        // A refused text leaves the earlier value in place.
        EXPECT_EQ(c->fieldByName(k.field).value(), before) << k.field;
    }
    // Day.month.year text is accepted as a date at midnight.
    c->fieldByName("DataIn").setAsString("05.03.2012");
    EXPECT_EQ(c->fieldByName("DataIn").asDateTime(), QDateTime(QDate(2012, 3, 5), QTime(0, 0)));
    // Empty text makes the field null, and the final check shows it stored as NULL.
    c->fieldByName("Sold").setAsString("");
    EXPECT_TRUE(c->fieldByName("Sold").isNull());

    // readOnly and required are plain per-field flags checked when a field is assigned or posted.
    c->fieldByName("CUI").readOnly = true;
    EXPECT_THROW(c->fieldByName("CUI").setValue("x"), db::DbError);
    c->fieldByName("Zona").required = true;
    c->fieldByName("Zona").clear();
    // post() checks required fields and, when it fails, keeps Edit state and the pending values.
    EXPECT_THROW(c->post(), db::DbError);
    EXPECT_EQ(c->state(), db::DataSetState::Edit) << "the change is still there to correct";
    c->fieldByName("Zona").setValue("Est");
    c->post();
    EXPECT_EQ(scalar("select Zona || '/' || ifnull(Sold, 'null') from Clienti where id=1").toString(), "Est/null");
}

// Typed text must fit a narrow column (Byte, 16-bit); the program's own numbers are not
// checked, as its rules write what they compute.
TEST_F(DataSetEdit, TypedWholeNumbersMustFitTheirColumn)
{
    // TINYINT and SMALLINT columns give the byte and 16-bit ranges quoted in the refusals.
    cnc.executeScript("CREATE TABLE Rate (id INTEGER PRIMARY KEY, Octet TINYINT, Scurt SMALLINT, Lung INTEGER);"
                      "INSERT INTO Rate (id) VALUES (1);");
    auto r = table("Rate", "Rate");
    r->open();
    r->edit();
    struct Case {
        const char* field;
        const char* typed;
        const char* refusal; // empty: stored
    } cases[] = {
        {"Octet", "255", ""},
        {"Octet", "256", "Valoarea 256 nu este permisa pentru campul Octet (intre 0 si 255)."},
        {"Octet", "-1", "Valoarea -1 nu este permisa pentru campul Octet (intre 0 si 255)."},
        {"Scurt", "-32768", ""},
        {"Scurt", "32768", "Valoarea 32768 nu este permisa pentru campul Scurt (intre -32768 si 32767)."},
        {"Lung", "2147483647", ""},
    };
    for (const Case& k : cases) {
        db::Field& f = r->fieldByName(k.field);
        const QVariant before = f.value();
        try {
            f.setAsString(k.typed);
            // An accepted text reads back exactly as it was typed.
            EXPECT_EQ(f.asString().toStdString(), k.typed);
            EXPECT_STREQ(k.refusal, "") << k.typed;
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.text().toStdString(), k.refusal);
            // A refused value leaves the field as it was, so Scurt keeps -32768 after 32768 is
            // refused.
            EXPECT_EQ(f.value(), before) << k.typed;
        }
    }
    // A value assigned by the program skips the range check, and the stored "300" confirms it.
    r->fieldByName("Octet").setValue(300);
    r->post();
    EXPECT_EQ(scalar("select Octet || '/' || Scurt || '/' || Lung from Rate").toString(), "300/-32768/2147483647");
}

// Text typed into a field is a finite number that fits the field, a date written with
// digits only, text without a NUL; anything else is refused naming the field and nothing
// is assigned or stored.
TEST_F(DataSetEdit, HostileTypedTextIsRefusedByName)
{
    auto f = table("Facturi", "Facturi");
    f->open();
    f->first();
    f->edit();
    // Embeds a NUL character in the middle of the text.
    const QString nul = QString("Alfa") + QChar(0) + "Beta";
    struct Case {
        const char* field;
        QString typed;
        QString refusal;
    } cases[] = {
        {"Curs", "inf", "Campul Curs: 'inf' nu este un numar valid."},
        {"Curs", "-inf", "Campul Curs: '-inf' nu este un numar valid."},
        {"Curs", "nan", "Campul Curs: 'nan' nu este un numar valid."},
        {"Curs", "1.5e999", "Valoarea 1.5e999 nu este permisa pentru campul Curs (depaseste domeniul permis)."},
        {"Curs", "1e400", "Valoarea 1e400 nu este permisa pentru campul Curs (depaseste domeniul permis)."},
        {"Total", "inf", "Campul Total: 'inf' nu este o suma valida."},
        {"Total", "1e308", "Valoarea 1e308 nu este permisa pentru campul Total (depaseste domeniul permis)."},
        {"Total", "-1e15", "Valoarea -1e15 nu este permisa pentru campul Total (depaseste domeniul permis)."},
        {"nf", "99999999999999999999", "Campul nf: '99999999999999999999' nu este un numar intreg valid."},
        {"data", "01.01.-5", "Campul data: '01.01.-5' nu este o data valida."},
        {"data", "31.02.2020", "Campul data: '31.02.2020' nu este o data valida."},
        {"Cumparator", nul, "Textul pentru campul Cumparator contine caracterul nul (cod 0), care nu este permis."},
    };
    for (const Case& k : cases) {
        db::Field& field = f->fieldByName(k.field);
        const QVariant before = field.value();
        try {
            field.setAsString(k.typed);
            ADD_FAILURE() << k.field << " took " << k.typed.toStdString();
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.text(), k.refusal);
        }
        // No refusal assigns anything, whatever the field type.
        EXPECT_EQ(field.value(), before) << k.field;
    }
    // Since every assignment was refused, the record is not modified.
    EXPECT_FALSE(f->modified());
    // The largest values that fit are taken.
    f->fieldByName("Curs").setAsString("1,7e308");
    // 9e14 is accepted where -1e15 was refused as out of range.
    f->fieldByName("Total").setAsString("900000000000000");
    f->post();
    EXPECT_DOUBLE_EQ(scalar("select Curs from Facturi where id=1").toDouble(), 1.7e308);
    // Cumparator and data keep their stored values after the refused texts.
    EXPECT_EQ(scalar("select Cumparator || '/' || data from Facturi where id=1").toString(),
              "Alfa SRL/2024-03-01 00:00:00");
    // 900000000000000 × 10000 = 9e18, which still fits in a signed 64-bit count.
    EXPECT_EQ(f->fieldByName("Total").asCurrency(), suite::Currency::fromCount(900000000000000LL * 10000));
}

// A whole number of any width is a number to an integer, money or real field.
TEST_F(DataSetEdit, WholeNumbersOfEveryWidthFitNumberFields)
{
    auto f = table("Facturi", "Facturi");
    f->open();
    f->edit();
    // Signed and unsigned integers from 16 to 64 bits, all of magnitude 7.
    const QVariant widths[] = {QVariant::fromValue<short>(-7),    QVariant::fromValue<ushort>(7),
                               QVariant::fromValue<int>(-7),      QVariant::fromValue<uint>(7),
                               QVariant::fromValue<long>(-7),     QVariant::fromValue<qlonglong>(-7),
                               QVariant::fromValue<qulonglong>(7)};
    for (const QVariant& v : widths) {
        const char* name = v.typeName();
        f->fieldByName("nf").setValue(v);
        f->fieldByName("Total").setValue(v);
        f->fieldByName("Curs").setValue(v);
        EXPECT_EQ(f->fieldByName("nf").asInteger(), v.toLongLong()) << name;
        // A currency count is the whole number times Scale.
        EXPECT_EQ(f->fieldByName("Total").asCurrency().count, v.toLongLong() * suite::Currency::Scale) << name;
        EXPECT_EQ(f->fieldByName("Curs").asFloat(), v.toDouble()) << name;
    }
    f->post();
    // The last width assigns 7 to all three fields, so 7 + 7 + 7 = 21.
    EXPECT_EQ(scalar("select nf + Total + Curs from Facturi where id=1").toDouble(), 21.0);
}

TEST_F(DataSetEdit, OnValidateSeesTheNewValueAndMayRejectIt)
{
    auto f = table("ServCumparate", "Facturi");
    QStringList seen;
    // Handlers are set through fieldDefaults before open(), so the fields they reach already have
    // them.
    f->fieldDefaults("nf").onValidate = [&](db::Field& fld) {
        seen << fld.asString();
        EXPECT_EQ(fld.dataSet().valueAt(2, fld.index()).toInt(), 0) << "other rows keep their values";
        if (fld.asInteger() < 0)
            throw db::DbError("Numarul facturii", "Numarul nu poate fi negativ.");
        // Assigning another field from a validate handler, as line rules do.
        fld.dataSet().fieldByName("Curs").setAsFloat(fld.asInteger() / 2.0);
    };
    f->fieldDefaults("nf").onChange = [&](db::Field& fld) { seen << "change " + fld.asString(); };
    f->open();
    f->edit();
    // Trace: onValidate sees 7 and sets Curs to 3.5, then onChange runs; seen gets "7" and then
    // "change 7".
    f->fieldByName("nf").setAsInteger(7);
    // onValidate sees -1 and throws, so onChange never runs and nf stays 7.
    EXPECT_THROW(f->fieldByName("nf").setAsInteger(-1), db::DbError);
    EXPECT_EQ(f->fieldByName("nf").asInteger(), 7);
    EXPECT_EQ(f->fieldByName("Curs").asFloat(), 3.5);
    EXPECT_EQ(seen, (QStringList{"7", "change 7", "-1"}));
    // cancel() drops the pending edit, the row shows its stored 101 again, and nothing was
    // written.
    f->cancel();
    EXPECT_EQ(f->fieldByName("nf").asInteger(), 101);
    EXPECT_EQ(scalar("select nf from Facturi where id=1").toInt(), 101);
}

TEST_F(DataSetEdit, ValidateHandlersThatAssignEachOtherDoNotLoop)
{
    auto f = table("Facturi", "Facturi");
    int calls = 0;
    f->fieldDefaults("nf").onValidate = [&](db::Field& fld) {
        ++calls;
        fld.dataSet().fieldByName("id_cump").setValue(fld.asInteger() + 1);
    };
    f->fieldDefaults("id_cump").onValidate = [&](db::Field& fld) {
        ++calls;
        fld.dataSet().fieldByName("nf").setValue(fld.asInteger() * 10);
        fld.dataSet().fieldByName("id_cump").setValue(fld.asInteger()); // its own field again
    };
    f->open();
    f->edit();
    // Trace: nf 4 runs nf's handler (call 1), which sets id_cump to 5. That runs id_cump's handler
    // (call 2), which sets nf to 50 and id_cump to 5. Neither nested assignment runs a handler
    // again, so calls stays 2.
    f->fieldByName("nf").setValue(4);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(f->fieldByName("id_cump").asInteger(), 5);
    EXPECT_EQ(f->fieldByName("nf").asInteger(), 50) << "the nested assignment of nf wins over the outer one";
}

TEST_F(DataSetEdit, DeleteRemovesTheRowAndARefusalKeepsIt)
{
    auto f = table("adoNrFAct", "Facturi");
    f->open();
    // db::Abort() refuses a delete quietly, while a DbError refuses it and reaches the caller.
    f->beforeDelete = [](db::DataSet& d) {
        if (d.fieldByName("nf").asInteger() == 0)
            db::Abort();
        if (d.fieldByName("nf").asInteger() == 102)
            throw db::DbError("Stergerea facturii", "Factura are incasari.");
    };
    f->deleteRecord(); // nf 101
    EXPECT_EQ(f->recordCount(), 3);
    // After the first row is deleted, the cursor is on the row that followed it.
    EXPECT_EQ(f->fieldByName("id").asInteger(), 2);
    f->deleteRecord(); // proforma: refused quietly
    EXPECT_EQ(f->recordCount(), 3);
    f->next();
    // The refusal with an error removes nothing from the table either.
    EXPECT_THROW(f->deleteRecord(), db::DbError);
    EXPECT_EQ(scalar("select count(*) from Facturi").toInt(), 3);
    f->last();
    f->deleteRecord();
    EXPECT_EQ(f->recNo(), 2) << "the cursor goes to the row before";
    // After the id 1 and the last row are deleted, ids 2 and 3 remain.
    EXPECT_EQ(scalar("select group_concat(id) from Facturi").toString(), "2,3");
}

TEST_F(DataSetEdit, PostOfARowRemovedMeanwhileFailsAndKeepsTheChange)
{
    auto c = table("Clienti", "Clienti");
    c->open();
    c->edit();
    c->fieldByName("Zona").setValue("Vest");
    // Removes the row through the connection behind the data set's back.
    cnc.executeScript("delete from Clienti where id = 1");
    try {
        c->post();
        FAIL();
    } catch (const db::DbError& e) {
        // The error's purpose names the table the update was aimed at.
        EXPECT_TRUE(e.purpose().contains("Clienti")) << e.text().toStdString();
    }
    EXPECT_EQ(c->state(), db::DataSetState::Edit);
    EXPECT_EQ(c->fieldByName("Zona").asString(), "Vest");
}

TEST_F(DataSetEdit, PostsGoToTheConnectionAsItIsNow)
{
    auto c = table("Clienti", "Clienti");
    c->open();
    c->edit();
    c->fieldByName("Zona").setValue("Vest");
    c->post();
    // The data set outlives the closed connection and keeps its rows for editing.
    cnc.close();
    c->edit();
    c->fieldByName("Zona").setValue("Est");
    EXPECT_THROW(c->post(), db::DbError) << "closed connection";
    cnc.open(path); // the programs reconnect at start-up
    // The same pending change posts once the connection is open again.
    c->post();
    EXPECT_EQ(scalar("select Zona from Clienti where id=1").toString(), "Est");
}

TEST_F(DataSetEdit, LeavingARowPostsOrDropsItsPendingChange)
{
    auto c = table("Clienti", "Clienti");
    c->open();
    c->edit();
    c->fieldByName("Zona").setValue("Vest");
    c->next(); // posts
    c->insert();
    c->next(); // an untouched new row is dropped
    // The dropped new row leaves the count at 4.
    EXPECT_EQ(c->recordCount(), 4);
    c->edit();
    c->fieldByName("Zona").setValue("Centru");
    c->close(); // posts too: closing never loses a change
    // Vest went to the first row and Centru to the third, where the cursor ended.
    EXPECT_EQ(scalar("select group_concat(ifnull(Zona,'-')) from Clienti").toString(), "Vest,Sud,Centru,-");
}

TEST_F(DataSetEdit, OnNewRecordFillsDefaultsOrRefusesTheInsertQuietly)
{
    auto f = table("adoNrFAct", "Facturi");
    bool refuse = false;
    // Runs on each insert. It either fills defaults or aborts the insert.
    f->onNewRecord = [&](db::DataSet& d) {
        if (refuse)
            db::Abort();
        d.fieldByName("nf").setValue(0);
        d.fieldByName("data").setAsDateTime(QDateTime(QDate(2024, 5, 1), QTime(0, 0)));
    };
    f->open();
    f->insert();
    EXPECT_FALSE(f->modified()) << "defaults alone do not make a change";
    EXPECT_EQ(f->fieldByName("nf").asInteger(), 0);
    f->post();
    // The new row got key 5 and the date from onNewRecord.
    EXPECT_EQ(scalar("select data from Facturi where id=5").toString(), "2024-05-01 00:00:00");
    refuse = true;
    // With the abort, insert() stays in Browse and adds no row in memory or in the table.
    f->insert();
    EXPECT_EQ(f->state(), db::DataSetState::Browse);
    EXPECT_EQ(f->recordCount(), 5);
    EXPECT_EQ(scalar("select count(*) from Facturi").toInt(), 5);
}

} // namespace
