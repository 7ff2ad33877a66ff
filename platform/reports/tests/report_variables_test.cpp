/*
 * Exercises report variables and the expression language through Report: setting a variable by
 * name (any letter case, taken as plain text) or by position (parsed as an expression), the
 * ReportError texts for missing names, bad positions and bad expressions, each operator and
 * function with its number format, and the limit on nesting. The helpers build a layout whose
 * title text reads three variables and return its first prepared line, so each check compares one
 * rendered string.
 */
#include "report_fixtures.h"

#include "platform/reports/expression.h"
#include "platform/reports/report_error.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace reports;
using namespace reports::testing;

namespace {

// Categories count as positions: 0 "Factura", 1 zecimale, 2 moneda, 3 "Diverse", 4 nota.
ReportTemplate InvoiceLayout()
{
    // Positions count categories too, so zecimale sits at 1 and moneda at 2. With zecimale = 2 the
    // IIF picks '0.00' and 3.14159 renders as 3,14. The text writes NOTA while the variable is
    // declared as Nota, so lookup inside text ignores case as well.
    return Xml(R"(
      <variables>
        <category name='Factura'/>
        <variable name='zecimale' value='2'/>
        <variable name='moneda' value="'RON'"/>
        <category name='Diverse'/>
        <variable name='Nota' value="'fara nota'"/>
      </variables>
      <band kind='title' name='T' height='5'>
        <text name='T' width='80' height='5'>[FormatFloat(IIF(zecimale = 2, '0.00', '0.0000'), 3.14159)] [moneda] / [NOTA]</text>
      </band>)");
}

QString Title(Report& r)
{
    // Prepares the report again on each call and joins the first item's lines with '|', so a
    // wrapped line would show up as a '|' in the compared string.
    return Prepared(r).pages.at(0).items.at(0).lines.join('|');
}

} // namespace

TEST(ReportVariables, SetByNameIgnoringCaseOrByPositionAsExpressions)
{
    Report r;
    r.setLayout(InvoiceLayout());
    EXPECT_EQ(Title(r), "3,14 RON / fara nota"); // the template's own values
    // The value is parsed as an expression: 4 makes the IIF choose '0.0000', giving 3,1416.
    r.setVariableByPosition(1, "4");
    // Text must be quoted here, because a value set by position is an expression, unlike the
    // by-name call below.
    r.setVariableByPosition(2, "'EURO'");
    r.setVariable("NOTA", "1$= 4,5 lei"); // by name: plain text, not an expression
    EXPECT_EQ(Title(r), "3,1416 EURO / 1$= 4,5 lei");
    // An empty value renders as nothing, and the lower-case name reaches the same variable.
    r.setVariable("nota", "");
    EXPECT_EQ(Title(r), "3,1416 EURO / ");
}

TEST(ReportVariables, MissingNamesAndPositionsRaise)
{
    Report r;
    // The second argument is the template's path, which the unknown-name message quotes.
    r.setLayout(InvoiceLayout(), "/x/A4pdf.fr3");
    // Each action must raise a ReportError whose text contains the given fragment; an action that
    // returns normally is a failure.
    struct Case {
        const char* what;
        std::function<void()> act;
        const char* message;
    } cases[] = {
        {"unknown name", [&] { r.setVariable("prcump", "x"); }, "Variabila \"prcump\" nu a fost gasita in sablonul /x/A4pdf.fr3"},
        {"position past the list", [&] { r.setVariableByPosition(5, "1"); }, "nu are variabila cu pozitia 5 (lista are 5 intrari)"},
        {"negative position", [&] { r.setVariableByPosition(-1, "1"); }, "pozitia -1"},
        {"value that does not parse", [&] { r.setVariableByPosition(2, "'RON"); }, "Ghilimele neinchise"},
    };
    // The list has five entries, positions 0 to 4 with both categories counted, so 5 is the first
    // past the end. A value that fails to parse raises as soon as it is set, since that action
    // only sets it.
    for (const Case& c : cases) {
        try {
            c.act();
            ADD_FAILURE() << c.what << ": no error";
        } catch (const ReportError& e) {
            EXPECT_TRUE(e.text().contains(QString::fromUtf8(c.message))) << c.what << ": " << e.what();
        }
    }
    // A name created first can be set; creating an existing one keeps its value.
    r.createVariable("prcump");
    // A name set after createVariable takes the text as given, leading carriage return included.
    r.setVariable("prcump", "\rlinia 1");
    // Names match regardless of case, so PRCUMP is the prcump made above.
    r.createVariable("PRCUMP", "other");
    EXPECT_EQ(r.variableValue("prcump").toString(), "\rlinia 1");
    EXPECT_EQ(Title(r), "3,14 RON / fara nota"); // nothing above changed the others
}

// A name in a text that is neither a variable nor a built-in stops the preparation.
TEST(ReportVariables, UnknownNameInTextFailsThePreparation)
{
    Report r;
    r.setLayout(Xml("<band kind='title' name='T' height='5'><text name='Obj' width='80' height='5'>[curs]</text></band>"), "/r/f5chit.prt");
    try {
        r.prepare();
        ADD_FAILURE() << "prepared";
    } catch (const ReportError& e) {
        // The message nests the report path, the object name and the missing name, outermost
        // first.
        EXPECT_EQ(e.text().toStdString(), "Raportul /r/f5chit.prt: Obiectul \"Obj\": Variabila \"curs\" nu a fost gasita");
    }
    // A failed preparation leaves no pages behind.
    EXPECT_EQ(r.prepared().pageCount(), 0);
}

TEST(ReportExpressions, OperatorsAndFunctions)
{
    // The cases show several rules. div keeps the integer part, and mod and * bind tighter than +,
    // so 7 div 2 + 7 mod 2 * 10 is 3 + 10 = 13. + joins texts and turns a number into text. Copy
    // counts from 1 and clips a count past the end. A text with a decimal comma multiplies as the
    // number 4,5. FormatFloat groups thousands with a dot.
    const struct {
        const char* expr;
        const char* text;
    } cases[] = {
        {"1 + 2 * 3", "7"},
        {"(1 + 2) * 3 - -1", "10"},
        {"7 / 2", "3,5"},
        {"7 div 2 + 7 mod 2 * 10", "13"},
        {"'a' + 'b' + 1", "ab1"},
        {"'O''Brien'", "O'Brien"},
        {"IIF(2 > 1, 'da', 'nu')", "da"},
        {"IIF((1 = 1) and not (2 <= 1), 'x', 'y')", "x"},
        {"IIF(1 > 2 or 'ab' < 'b', 'x', 'y')", "x"},
        {"1 <> 1", "False"},
        {"FormatFloat('0.00', 1234.5)", "1234,50"},
        {"FormatFloat('#,##0.00', 1234.5)", "1.234,50"},
        {"FormatDateTime('yyyy', Date) = '" "%1" "'", "True"},
        {"Trim('  ab  ') + '|'", "ab|"},
        {"Copy('Belmisk', 2, 3)", "elm"},
        {"Copy('Belmisk', 6, 10)", "sk"},
        {"Copy('Belmisk', 9, 1)", ""},
        {"'4,5' * 2", "9"},
    };
    for (const auto& c : cases) {
        Report r;
        r.setLayout(Xml("<variables><variable name='v' value=''/></variables>"));
        // The date case compares the formatted year with the current one, filled in here so it
        // holds in any year.
        const QString expr = QString::fromUtf8(c.expr).replace("%1", QString::number(QDate::currentDate().year()));
        // Each case gets a fresh report whose only entry v sits at position 0.
        r.setVariableByPosition(0, expr);
        // Values are rendered with the report's format settings, hence the decimal comma and
        // booleans written as True or False.
        EXPECT_EQ(ValueToText(r.variableValue("v"), r.formatSettings()).toStdString(), c.text) << c.expr;
    }
}

TEST(ReportExpressions, FaultsAreReportErrors)
{
    // A fault may surface when the value is set or when it is read; either counts. v refers to
    // itself, - does not apply to text although + does, and the long run of unary minus signs
    // reaches the nesting limit.
    const struct {
        const char* expr;
        const char* message;
    } cases[] = {
        {"1 +", "se termina prea devreme"},
        {"Foo(1)", "functie necunoscuta FOO"},
        {"IIF(1, 2)", "numar gresit de argumente pentru IIF"},
        {"(1 + 2", "lipseste ')'"},
        {"1 2", "text in plus"},
        {"1 / 0", "Impartire la zero"},
        {"'a' - 1", "nu se aplica textului"},
        {"adoX.Camp", "Setul de date \"adoX\" nu este legat de raport"},
        {"v", "se foloseste pe ea insasi"},
        {"1 # 2", "Caracter neasteptat '#'"},
        {"-----------------------------------------------------------------------------------------------------"
         "-----------------------------------------------------------------------------------------------------1",
         "imbricata prea adanc"},
    };
    for (const auto& c : cases) {
        Report r;
        r.setLayout(Xml("<variables><variable name='v' value=''/></variables>"));
        try {
            r.setVariableByPosition(0, c.expr);
            r.variableValue("v");
            ADD_FAILURE() << c.expr << ": no error";
        } catch (const ReportError& e) {
            EXPECT_TRUE(e.text().contains(QString::fromUtf8(c.message))) << c.expr << ": " << e.what();
        }
    }
}

// Text nested far beyond any real template fails cleanly instead of exhausting the stack.
TEST(ReportExpressions, DeepNestingIsAnError)
{
    // 100000 parentheses on each side around a single 1.
    const QString deep = QString("(").repeated(100000) + "1" + QString(")").repeated(100000);
    Report r;
    r.setLayout(Xml("<band kind='title' name='T' height='5'><text name='X' width='9' height='5'>[" + deep + "]</text></band>"));
    // The failure must surface as a ReportError thrown from Prepared.
    EXPECT_THROW(Prepared(r), ReportError);
}
