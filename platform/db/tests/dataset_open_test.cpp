/*
 * Tests opening a dataset: how each field's type comes from the declared column type and the
 * values the statement read, how parameters are bound, how the cursor moves, how columns of a join
 * are named and how failures are reported. The fixture's Clienti and Facturi each hold four rows.
 * The last test checks that table descriptions are read once per connection and read again after
 * the schema changes, using its own trace of every statement the connection starts.
 */
#include "dataset_fixture.h"

#include "platform/db/db_error.h"
#include "platform/db/value.h"
#include "platform/testing/statement_log.h"

using db::FieldType;
using dstest::DbFixture;

namespace {

class DataSetOpen : public DbFixture {};

TEST_F(DataSetOpen, FieldsAreTypedFromTheDeclaredColumnsAndTheirValues)
{
    // Ordered by Cumparator so that the first and last rows show the binary ordering of names.
    auto c = query("adoClienti", "select * from clienti order by Cumparator");
    c->open();
    ASSERT_TRUE(c->active());
    EXPECT_EQ(c->recordCount(), 4);
    struct Case {
        const char* field;
        FieldType type;
    } cases[] = {
        {"id", FieldType::Integer},     {"Cumparator", FieldType::String}, {"Sold", FieldType::Currency},
        {"DataIn", FieldType::DateTime}, // DATETIME TEXT
        {"Activ", FieldType::Boolean},   // INTEGER NOT NULL DEFAULT 0
        {"Stare", FieldType::Integer},  {"Nota", FieldType::Memo},
    };
    // The field name goes into the failure message, so a wrong case can be told from the others.
    for (const Case& k : cases)
        EXPECT_EQ(c->fieldByName(k.field).dataType(), k.type) << k.field;

    auto f = query("adoNrFAct", "select * from Facturi order by id");
    f->open();
    EXPECT_EQ(f->fieldByName("data").dataType(), FieldType::DateTime);
    EXPECT_EQ(f->fieldByName("Curs").dataType(), FieldType::Float);
    EXPECT_EQ(f->fieldByName("Achitata").dataType(), FieldType::Boolean);
    f->next();
    // A currency value is held as a count of ten-thousandths: 199999 stands for 19.9999, and
    // value() gives the same amount as a double and as text.
    EXPECT_EQ(f->fieldByName("Total").asCurrency().count, 199999);
    EXPECT_EQ(f->fieldByName("Total").value().toDouble(), 19.9999);
    EXPECT_EQ(f->fieldByName("Total").value().toString(), "19.9999");
    EXPECT_EQ(f->fieldByName("data").asDateTime(), QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    EXPECT_FALSE(f->fieldByName("Achitata").asBoolean());
    // A Boolean field's value is a bool, not the stored integer.
    EXPECT_EQ(f->fieldByName("Achitata").value().metaType().id(), QMetaType::Bool);

    // Alphabetical order of the statement, values of the first client.
    EXPECT_EQ(c->fieldByName("Cumparator").asString(), "Alfa SRL");
    // 1205000 ten-thousandths is 120.5000.
    EXPECT_EQ(c->fieldByName("Sold").asCurrency().count, 1205000);
    EXPECT_TRUE(c->fieldByName("Activ").asBoolean());
    c->last();
    EXPECT_EQ(c->fieldByName("Cumparator").asString(), "beta srl"); // binary order puts lower case last
    EXPECT_TRUE(c->fieldByName("Nota").isNull());
    EXPECT_TRUE(c->fieldByName("DataIn").asDateTime().isValid());
}

// An aggregate has no declared type: a whole first value (money columns store whole
// amounts as integers) must not round the later fractional sums.
TEST_F(DataSetOpen, UntypedAggregateWithAWholeFirstValueKeepsLaterFractions)
{
    // Sorted descending, so the first row's sum is the whole 10 and the last row's is 119.9999;
    // typing from the first value alone would make the column Integer.
    auto s = query("sume", "select id_cump, sum(Total) as S from Facturi group by id_cump order by id_cump desc");
    s->open();
    EXPECT_EQ(s->fieldByName("S").dataType(), FieldType::Float);
    EXPECT_DOUBLE_EQ(s->fieldByName("S").asFloat(), 10.0);
    s->last();
    EXPECT_DOUBLE_EQ(s->fieldByName("S").asFloat(), 119.9999);
    // Every product of whole numbers is whole, so this expression is typed Integer.
    auto n = query("numere", "select nf * 2 as N from Facturi order by id");
    n->open();
    EXPECT_EQ(n->fieldByName("N").dataType(), FieldType::Integer);
}

TEST_F(DataSetOpen, TextDateColumnKeepsItsTypeInAnEmptyResult)
{
    // The result has no rows, so both types can come only from the columns' declarations.
    auto e = query("adoNrFAct", "select * from Clienti where id < 0");
    e->open();
    EXPECT_EQ(e->fieldByName("DataIn").dataType(), FieldType::DateTime);
    EXPECT_EQ(e->fieldByName("Nota").dataType(), FieldType::Memo);
    // Every value read is null, yet the declaration still makes the column a date.
    auto n = query("n", "select DataIn from Clienti where DataIn is null");
    n->open();
    EXPECT_EQ(n->fieldByName("DataIn").dataType(), FieldType::DateTime);
}

// A column's type comes from its declaration and the values the statement itself read:
// an empty date column or memo costs no look at the rest of the table.
TEST_F(DataSetOpen, OpeningReadsOnlyItsOwnStatementWhateverTheColumnsHold)
{
    // Clears every DataIn and puts a date in Nota of client 1 and an empty string in client 2; the
    // CASE has no ELSE, so Nota of clients 3 and 4 becomes null.
    cnc.executeScript(QStringLiteral("UPDATE Clienti SET DataIn = NULL, Nota = CASE id WHEN 1 THEN "
                                     "'2024-01-02 03:04:05' WHEN 2 THEN '' END"));
    const QString none = QStringLiteral("select DataIn, Nota from Clienti where id > 2");
    const QString all = QStringLiteral("select * from Clienti order by id");
    const QString dated = QStringLiteral("select Nota from Clienti where id = 1");
    struct Case {
        const QString& sql;
        const char* field;
        FieldType type;
    } cases[] = {
        {none, "DataIn", FieldType::DateTime}, // declared a date, no value anywhere
        {none, "Nota", FieldType::Memo},       // no value read, although the table holds a date
        {all, "DataIn", FieldType::DateTime},
        {all, "Nota", FieldType::Memo},       // a date among other text
        {dated, "Nota", FieldType::DateTime}, // a memo whose values read are all dates
    };
    for (const Case& k : cases) {
        auto ds = query("ds", k.sql);
        // The log is made after query() and before open(), so it holds only what opening runs.
        sys::StatementLog log(cnc);
        ds->open();
        // Joined with " | " so that any statement beyond the dataset's own shows in the failure.
        EXPECT_EQ(log.statements.join(" | ").toStdString(), k.sql.toStdString()) << k.field;
        EXPECT_EQ(ds->fieldByName(k.field).dataType(), k.type) << k.sql.toStdString() << " " << k.field;
    }

    // A date written through the field is stored as text, which other programs read.
    auto c = query("c", all);
    c->open();
    c->edit();
    // Set on client 1, the first row of the "all" statement.
    c->fieldByName("DataIn").setAsDateTime(QDateTime(QDate(2025, 6, 7), QTime(8, 9, 10)));
    c->post();
    EXPECT_EQ(scalar("select typeof(DataIn) || ' ' || DataIn from Clienti where id = 1").toString(),
              "text 2025-06-07 08:09:10");
}

TEST_F(DataSetOpen, TypeCanBeSetByTheDataModuleAndSurvivesReopen)
{
    auto n = table("Note", "Note");
    // Defaults given before the first open are applied to the field each time it is created.
    n->fieldDefaults("Numar").setDataType(FieldType::Boolean);
    n->fieldDefaults("Text1").displayLabel = "Text";
    n->open();
    EXPECT_EQ(n->fieldByName("Numar").dataType(), FieldType::Boolean);
    EXPECT_TRUE(n->fieldByName("Numar").asBoolean());
    // A setting made on the open field is also kept through close and open, as the last check
    // shows.
    n->fieldByName("Text1").displayFormat = "set at run time";
    n->close();
    n->open();
    EXPECT_EQ(n->fieldByName("Numar").dataType(), FieldType::Boolean);
    EXPECT_EQ(n->fieldByName("Text1").displayLabel, "Text");
    EXPECT_EQ(n->fieldByName("Text1").displayFormat, "set at run time");
}

TEST_F(DataSetOpen, ParametersAreBoundByNameOrPositionIncludingNullAndDates)
{
    struct Case {
        const char* sql;
        std::function<void(db::DataSet&)> bind;
        int rows;
    } cases[] = {
        {"Select * from Facturi Where id_cump =:pic Order by data DESC", [](db::DataSet& d) { d.setParam("pic", 1); }, 2},
        {"Select * from Facturi Where id_cump =:pic", [](db::DataSet& d) { d.setParam(":PIC", 2); }, 1},
        {"Select * from Facturi Where id_cump =:pic", [](db::DataSet& d) { d.setParam(0, 3); }, 1},
        {"Select * from Facturi Where id_cump =:pic", [](db::DataSet& d) { d.setParam("pic", QVariant()); }, 0},
        {"Select * from Facturi Where data between :pd1 and :pd2",
         [](db::DataSet& d) {
             // A QDate and a QDateTime are bound so that they compare with the stored dates; 1 to
             // 5 March, up to 23:59, takes 2 invoices.
             d.setParam("pd1", QDate(2024, 3, 1));
             d.setParam("pd2", QDateTime(QDate(2024, 3, 5), QTime(23, 59)));
         },
         2},
        {"Select * from Facturi Where id_cump = ? and nf > ?",
         [](db::DataSet& d) {
             // Positional markers are bound by index from 0.
             d.setParam(0, 1);
             d.setParam(1, 0);
         },
         1},
        {"select * from Facturi where Cumparator = :x or id_cump = :X", [](db::DataSet& d) { d.setParam("x", "Gama SA"); }, 1},
    };
    for (const Case& k : cases) {
        auto d = query("q", k.sql);
        k.bind(*d);
        d->open();
        EXPECT_EQ(d->recordCount(), k.rows) << k.sql;
    }
}

TEST_F(DataSetOpen, ParameterValuesSurviveANewStatementWithTheSameNames)
{
    auto d = query("adoNrFAct", "Select * from Facturi Where id_cump =:pic");
    EXPECT_EQ(d->paramCount(), 1);
    d->setParam("pic", 1);
    // The value set for pic is kept through setSql because the new statement has a parameter of
    // the same name.
    d->setSql("Select * from Facturi Where id_cump =:pic and nf <> 0");
    d->open();
    EXPECT_EQ(d->recordCount(), 1);
    EXPECT_EQ(d->param("pic").toInt(), 1);
    db::Field& curs = d->fieldByName("Curs");
    d->close();
    d->setSql("Select id, nf from Facturi Where id_cump =:pic");
    d->open();
    // The Field object taken earlier can still be called, but it reports an error because the new
    // statement has no Curs column.
    EXPECT_THROW(curs.value(), db::DbError) << "a field the new statement does not read";
    EXPECT_THROW(d->setParam("nope", 1), db::DbError);
    // The statement has one parameter, so index 3 is out of range.
    EXPECT_THROW(d->setParam(3, 1), db::DbError);
    // A quoted ':' and a comment are not parameters.
    d->setSql("select ':x' as t, id from Facturi -- :y\n where id = :z");
    // setSql alone finds the parameters, without opening the dataset.
    EXPECT_EQ(d->paramNames(), QStringList{"z"});
}

TEST_F(DataSetOpen, NavigationFollowsTheRowsAndItsEnds)
{
    auto d = query("f", "select * from Facturi order by id");
    d->open();
    EXPECT_TRUE(d->bof());
    EXPECT_FALSE(d->eof());
    EXPECT_EQ(d->recNo(), 1);
    // Moving back from the first row stays on it and sets bof.
    d->prior();
    EXPECT_TRUE(d->bof());
    EXPECT_EQ(d->recNo(), 1);
    int seen = 0;
    for (d->first(); !d->eof(); d->next())
        ++seen;
    EXPECT_EQ(seen, 4);
    // The next that hits the end sets eof but leaves the cursor on row 4.
    EXPECT_EQ(d->recNo(), 4);
    // moveBy returns the number of rows actually moved: -2 from row 4 reaches row 2, then +10 is
    // cut to the 2 rows that remain and sets eof.
    EXPECT_EQ(d->moveBy(-2), -2);
    EXPECT_EQ(d->fieldByName("id").asInteger(), 2);
    EXPECT_EQ(d->moveBy(10), 2);
    EXPECT_TRUE(d->eof());
    // Moving to a given row clears eof, while last sets it.
    d->setRecNo(3);
    EXPECT_EQ(d->fieldByName("id").asInteger(), 3);
    EXPECT_FALSE(d->eof());
    d->last();
    EXPECT_TRUE(d->eof());
    // valueAt takes a row number from 1 and a field index.
    EXPECT_EQ(d->valueAt(1, d->fieldByName("nf").index()).toInt(), 101);
    EXPECT_EQ(d->recNo(), 4) << "reading another row leaves the cursor";

    auto e = query("e", "select * from Facturi where id < 0");
    e->open();
    EXPECT_TRUE(e->isEmpty());
    EXPECT_TRUE(e->eof() && e->bof());
    // An empty result reports row 0, is at both ends, reads null fields and lets next run without
    // an error.
    EXPECT_EQ(e->recNo(), 0);
    EXPECT_TRUE(e->fieldByName("nf").isNull());
    e->next();
    EXPECT_TRUE(e->eof());

    d->close();
    EXPECT_THROW(d->fieldByName("id").value(), db::DbError);
    // A closed dataset throws on reading a value and on moving.
    EXPECT_THROW(d->next(), db::DbError);
}

TEST_F(DataSetOpen, DuplicateColumnsOfAJoinAreQualifiedAndAliasesFindThem)
{
    auto d = query("adoToateFacturile",
                   "Select *, C.CUI, C.Cumparator from Facturi F Inner Join Clienti C On C.id=F.id_cump "
                   "Where f.nf<>0 order by data desc");
    d->open();
    QStringList names;
    for (db::Field* f : d->fields())
        names << f->fieldName();
    // Facturi's columns keep their plain names; columns that Clienti repeats, the two selected
    // again through C included, are named after the table, not the alias.
    EXPECT_EQ(names.count("id"), 1);
    EXPECT_TRUE(names.contains("Clienti.id"));
    EXPECT_TRUE(names.contains("Clienti.Cumparator"));
    EXPECT_TRUE(names.contains("Clienti.CUI"));
    EXPECT_EQ(names.size(), QSet<QString>(names.begin(), names.end()).size()) << "names are unique";
    // The first invoice (newest) belongs to Gama SA.
    EXPECT_EQ(d->fieldByName("Cumparator").asString(), "Gama SA");
    // An alias in the name leads to the same field as the table name: C.Cumparator finds
    // Clienti.Cumparator and F.id finds the plain id.
    EXPECT_EQ(d->fieldByName("C.Cumparator").asString(), "Gama SA");
    EXPECT_EQ(d->fieldByName("F.id").asInteger(), 4);
    EXPECT_EQ(d->fieldByName("C.id").asInteger(), 3);
    EXPECT_EQ(d->fieldByName("Clienti.id").asInteger(), 3);

    auto s = query("statistica", "select Cumparator, sum(Total), count(*) as n, max(nf) from Facturi group by Cumparator");
    s->open();
    // Columns without a name are called Expr100 followed by their index: column 1 gives Expr1001,
    // column 3 gives Expr1003; an alias keeps its own name.
    EXPECT_EQ(s->field(1).fieldName(), "Expr1001");
    EXPECT_EQ(s->field(2).fieldName(), "n");
    EXPECT_EQ(s->field(3).fieldName(), "Expr1003");
}

TEST_F(DataSetOpen, ErrorsNameTheDataSetAndTheEngineMessage)
{
    struct Case {
        const char* sql;
        const char* engine;
    } cases[] = {
        {"select * from NuExista", "no such table"},
        {"select from", "syntax error"},
        {"select 1; delete from Clienti", "o singura instructiune"},
    };
    for (const Case& k : cases) {
        auto d = query("adoRau", k.sql);
        try {
            d->open();
            FAIL() << k.sql;
        } catch (const db::DbError& e) {
            // The message must name the dataset as well as give the engine's own text.
            EXPECT_TRUE(e.text().contains("adoRau")) << e.text().toStdString();
            EXPECT_TRUE(e.engineMessage().contains(k.engine)) << e.text().toStdString();
        }
        // A failed open leaves the dataset closed.
        EXPECT_FALSE(d->active());
    }
    // The delete after the semicolon was never run, so all four clients remain.
    EXPECT_EQ(scalar("select count(*) from Clienti").toInt(), 4);
    auto t = table("t", "Clienti");
    // A table name that carries a second statement is refused when it is set, before any open.
    EXPECT_THROW(t->setTableName("Clienti; drop table Clienti"), db::DbError);
}

} // namespace

namespace {

// Every statement the connection (or one of its list readers) starts, pragmas included.
class AllStatements {
public:
    // Installs a statement trace on the connection; the destructor removes it, because the trace
    // holds a pointer to this object.
    explicit AllStatements(db::Connection& c) : c_(c) { c_.setTrace(SQLITE_TRACE_STMT, &AllStatements::note, this); }
    ~AllStatements() { c_.setTrace(0, nullptr, nullptr); }
    QStringList statements;

private:
    static int note(unsigned, void* self, void* stmt, void*)
    {
        // sqlite3_sql gives the statement text as prepared, without the bound values; the trace
        // callback returns 0.
        static_cast<AllStatements*>(self)->statements << QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(stmt)));
        return 0;
    }
    db::Connection& c_;
};

class TableDescriptions : public DbFixture {};

// A table's description (which whole-number column is a Yes/No one, which is the key) is read
// once per connection: a dataset opened again runs its own statement only. A change of the
// table, through this connection or another, is seen at the next open.
TEST_F(TableDescriptions, AreKeptUntilTheSchemaChanges)
{
    auto c = query("adoClienti", "select * from clienti order by id");
    auto t = table("Facturi", "Facturi");
    c->open();
    t->open();
    // The first opens have read the descriptions; closing keeps them for the opens that follow.
    c->close();
    t->close();
    {
        AllStatements log(cnc);
        c->open();
        t->open();
        EXPECT_EQ(log.statements.size(), 2) << log.statements.join('\n').toStdString();
        for (const QString& s : log.statements)
            EXPECT_FALSE(s.contains("PRAGMA", Qt::CaseInsensitive)) << s.toStdString();
    }
    EXPECT_EQ(c->fieldByName("Activ").dataType(), FieldType::Boolean);

    // Through this connection.
    c->close();
    // A new INTEGER NOT NULL DEFAULT 0 column counts as Yes/No at the next open.
    cnc.executeScript("ALTER TABLE Clienti ADD COLUMN Blocat INTEGER NOT NULL DEFAULT 0");
    c->open();
    EXPECT_EQ(c->fieldByName("Blocat").dataType(), FieldType::Boolean);

    // Through another workstation's connection.
    c->close();
    {
        // Opened on the same file, and closed at the end of the block, before this connection
        // reads again.
        db::Connection other;
        other.open(path);
        other.executeScript("ALTER TABLE Clienti ADD COLUMN Retur INTEGER NOT NULL DEFAULT 0; "
                            "CREATE TABLE Noua (id INTEGER PRIMARY KEY, Gata INTEGER NOT NULL DEFAULT 0)");
    }
    scalar("SELECT count(*) FROM Clienti"); // this connection reads the new schema
    auto c2 = query("adoClienti2", "select * from clienti order by id");
    c2->open();
    EXPECT_EQ(c2->fieldByName("Retur").dataType(), FieldType::Boolean);
    EXPECT_EQ(c2->fieldByName("Activ").dataType(), FieldType::Boolean);
    auto n = query("Noua", "select * from Noua");
    n->open();
    EXPECT_EQ(n->fieldByName("Gata").dataType(), FieldType::Boolean);

    // A connection opened again starts without descriptions.
    c2->close();
    // Opening the fixture's connection again drops its descriptions, so Retur is described afresh.
    cnc.open(path);
    c2->open();
    EXPECT_EQ(c2->fieldByName("Retur").dataType(), FieldType::Boolean);
}

} // namespace
