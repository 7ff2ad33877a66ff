/*
 * Tests how field values become display and edit text through each field's displayFormat and
 * editFormat masks and the dataset's format settings, and how setAsString parses text back. The
 * default settings use a decimal comma and dd.mm.yyyy dates. A dataset given its own
 * FormatSettings formats and parses with them, while other datasets keep the default.
 */
#include "dataset_fixture.h"

#include "common/format.h"

using dstest::DbFixture;

namespace {

class DataSetText : public DbFixture {};

TEST_F(DataSetText, DisplayAndEditTextGoThroughTheFieldMasks)
{
    auto c = query("adoClienti", "select * from Clienti order by id");
    auto f = query("adoNrFAct", "select * from Facturi order by id");
    c->open();
    f->open();
    struct Case {
        db::DataSet* ds;
        int recNo;
        const char* field;
        const char* displayFormat;
        const char* editFormat;
        const char* display;
        const char* edit;
    } cases[] = {
        {c.get(), 1, "Sold", "0.00 lei", "", "120,50 lei", "120,5"},
        {c.get(), 3, "Sold", "0.00 lei", "0.00", "-35,25 lei", "-35,25"},
        {c.get(), 1, "Sold", "", "", "120,5", "120,5"},
        {c.get(), 1, "DataIn", "dd.mm.yyyy", "", "15.01.2024", "15.01.2024"},
        {c.get(), 2, "DataIn", "", "", "01.02.2024 10:30:00", "01.02.2024 10:30:00"},
        {c.get(), 3, "DataIn", "dd.mm.yyyy", "", "", ""},
        {c.get(), 1, "Stare", "00", "", "00", "0"},
        {c.get(), 1, "Activ", "Da;Nu", "", "Da", "True"},
        {c.get(), 2, "Activ", "", "", "False", "False"},
        {f.get(), 1, "nf", "0000000", "", "0000101", "101"},
        {f.get(), 2, "Total", "0.0000", "", "19,9999", "19,9999"},
        {f.get(), 1, "Curs", "", "", "4,97", "4,97"},
        {f.get(), 1, "data", "dd.mm.yyyy", "", "01.03.2024", "01.03.2024"},
    };
    for (const Case& k : cases) {
        k.ds->setRecNo(k.recNo);
        db::Field& fld = k.ds->fieldByName(k.field);
        // Both masks are set on every case, so a mask from an earlier case on the same field never
        // carries over.
        fld.displayFormat = k.displayFormat;
        fld.editFormat = k.editFormat;
        EXPECT_EQ(fld.displayText().toStdString(), k.display) << k.field << " " << k.displayFormat;
        EXPECT_EQ(fld.editText().toStdString(), k.edit) << k.field << " " << k.displayFormat;
    }
}

TEST_F(DataSetText, EditTextReadsBackThroughSetAsString)
{
    auto c = table("Clienti", "Clienti");
    c->open();
    c->edit();
    for (const char* name : {"Sold", "DataIn", "Stare", "Activ", "Cumparator"}) {
        db::Field& fld = c->fieldByName(name);
        const QVariant before = fld.value();
        // Feeding the edit text back through setAsString must reproduce the stored value, for a
        // currency, a date, an integer, a boolean and a text field.
        fld.setAsString(fld.editText());
        EXPECT_EQ(fld.value(), before) << name;
    }
}

TEST_F(DataSetText, EachDataSetUsesItsProgramsSettings)
{
    suite::FormatSettings dotted;
    dotted.decimalSeparator = QLatin1Char('.');
    dotted.thousandSeparator = QLatin1Char(',');
    dotted.dateSeparator = QLatin1Char('/');
    dotted.shortDateFormat = "dd/mm/yyyy";
    auto c = table("Clienti", "Clienti");
    // Settings are given before open, so the dataset's fields format and parse with the dotted
    // separators.
    c->setFormatSettings(dotted);
    c->open();
    c->fieldByName("Sold").displayFormat = "#,##0.00";
    c->last();
    EXPECT_EQ(c->fieldByName("Sold").displayText(), "1,000.00");
    EXPECT_EQ(c->fieldByName("DataIn").asString(), "31/12/2023");
    c->edit();
    c->fieldByName("Sold").setAsString("12.5");
    // Currency is held scaled by 10000, so "12.5" read with a decimal point gives a count of
    // 125000.
    EXPECT_EQ(c->fieldByName("Sold").asCurrency().count, 125000);
    c->fieldByName("DataIn").setAsString("05/03/2012");
    EXPECT_EQ(c->fieldByName("DataIn").asDateTime().date(), QDate(2012, 3, 5));

    auto d = table("Clienti2", "Clienti");
    // A second dataset on the same connection still uses the default decimal comma.
    EXPECT_EQ(d->formatSettings().decimalSeparator, QLatin1Char(',')) << "others keep the default";
}

} // namespace
