// Data-aware editors: what they show, how typing starts Edit, when they write.
#include "widget_fixture.h"

#include "platform/widgets/db_check_box.h"
#include "platform/widgets/db_combo_box.h"
#include "platform/widgets/db_date_time_picker.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/db_memo.h"
#include "platform/widgets/incremental_search.h"
#include "platform/widgets/radio_group.h"
#include "platform/widgets/record_view_panel.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace widgets;
using widgets::testing::ClientTable;

namespace {

// The fixture's window, into which each test stacks the editors it builds; the clients dataset,
// its data source dsClienti, the stored() reader and the dialog recorder come from ClientTable.
class Controls : public ClientTable {
protected:
    // The base setup runs first, so the clients dataset and its data source exist before any
    // editor is bound to them in a test.
    void SetUp() override
    {
        ClientTable::SetUp();
        window.resize(500, 400);
        // The layout starts empty; add() appends each editor in turn, so the editors stack
        // vertically in the order a test creates them.
        window.setLayout(new QVBoxLayout);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window)); // focus changes need an active window
    }
    // Adding to the layout reparents the widget to the window, which then owns it, so tests create
    // editors with new and never delete them; returning the same pointer lets creation and binding
    // share one expression.
    template <class T> T* add(T* w)
    {
        window.layout()->addWidget(w);
        w->show();
        return w;
    }
    // The client name on the dataset's current row, read to see where the incremental search moved
    // the cursor.
    QString current() const { return clients.fieldByName(QStringLiteral("Cumparator")).asString(); }
    QWidget window;
};

} // namespace

// DBEdit over Telefon: it shows the current row's value, typing puts the dataset into Edit, and
// the text reaches the field when the focus leaves or when the dataset posts.
TEST_F(Controls, EditFollowsTheRowAndWritesWhenLeft)
{
    auto* phone = add(new DBEdit);
    auto* other = add(new QLineEdit);
    phone->setDataSource(&dsClienti);
    phone->setDataField(QStringLiteral("Telefon"));
    EXPECT_EQ(phone->text(), QStringLiteral("0268111111"));
    // Moves from Alfa SRL to Beta Prod, the row every later write in this test lands on.
    clients.next();
    EXPECT_EQ(phone->text(), QStringLiteral("0269222222"));

    phone->setFocus();
    phone->selectAll();
    // The whole text is selected first, so the four digits replace the number rather than being
    // added to it.
    QTest::keyClicks(phone, QStringLiteral("0721"));
    EXPECT_EQ(clients.state(), db::DataSetState::Edit); // typing started the edit
    other->setFocus();                                  // leaving writes into the field
    EXPECT_EQ(clients.fieldByName(QStringLiteral("Telefon")).asString(), QStringLiteral("0721"));
    clients.post();
    EXPECT_EQ(stored(QStringLiteral("Telefon"), QStringLiteral("Beta Prod")).toString(), QStringLiteral("0721"));

    // Text still in the box when the dataset posts goes in too; Escape gives it back first.
    phone->setFocus();
    // Escape restores the field's value "0721", dropping the pending "9"; the "5" typed next is
    // posted while the focus is still in the box, so the control must hand over its text when the
    // dataset posts.
    QTest::keyClick(phone, Qt::Key_End);
    QTest::keyClicks(phone, QStringLiteral("9"));
    QTest::keyClick(phone, Qt::Key_Escape);
    EXPECT_EQ(phone->text(), QStringLiteral("0721"));
    QTest::keyClick(phone, Qt::Key_End);
    QTest::keyClicks(phone, QStringLiteral("5"));
    clients.post();
    EXPECT_EQ(stored(QStringLiteral("Telefon"), QStringLiteral("Beta Prod")).toString(), QStringLiteral("07215"));

    // A read-only field drops the keystrokes and stays in Browse.
    clients.fieldByName(QStringLiteral("Telefon")).readOnly = true;
    QTest::keyClicks(phone, QStringLiteral("1"));
    EXPECT_EQ(clients.state(), db::DataSetState::Browse);
    EXPECT_EQ(phone->text(), QStringLiteral("07215"));
}

// Sold shows the field's display mask with a decimal comma; a validation handler that throws makes
// leaving the box report the exception's message.
TEST_F(Controls, EditShowsDisplayTextAndRejectedValueReportsError)
{
    auto* sold = add(new DBEdit);
    auto* other = add(new QLineEdit);
    sold->setDataSource(&dsClienti);
    sold->setDataField(QStringLiteral("Sold"));
    EXPECT_EQ(sold->text(), QStringLiteral("125,00"));
    clients.fieldByName(QStringLiteral("Sold")).onValidate = [](db::Field& f) {
        if (f.asFloat() < 0)
            throw std::runtime_error("Soldul nu poate fi negativ");
    };
    sold->setFocus();
    sold->selectAll();
    QTest::keyClicks(sold, QStringLiteral("-3"));
    other->setFocus();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Soldul nu poate fi negativ"));
    // The rejected text stays on screen while the field keeps 125.0, and cancel puts back the
    // masked display.
    EXPECT_EQ(sold->text(), QStringLiteral("-3")); // left for the user to correct
    EXPECT_EQ(clients.fieldByName(QStringLiteral("Sold")).asFloat(), 125.0);
    clients.cancel();
    EXPECT_EQ(sold->text(), QStringLiteral("125,00"));
}

// The check box writes its checked and unchecked strings into the field as soon as it is clicked,
// before any post; the click lands 8 pixels in from the left edge at mid height.
TEST_F(Controls, CheckBoxStoresOneAndZero)
{
    auto* tva = add(new DBCheckBox(QStringLiteral("Platitor TVA?")));
    tva->setValues(QStringLiteral("1"), QStringLiteral("0"));
    tva->setDataSource(&dsClienti);
    tva->setDataField(QStringLiteral("Activ"));
    EXPECT_TRUE(tva->isChecked());
    QTest::mouseClick(tva, Qt::LeftButton, {}, QPoint(8, tva->height() / 2));
    EXPECT_FALSE(tva->isChecked());
    EXPECT_EQ(clients.fieldByName(QStringLiteral("Activ")).asString(), QStringLiteral("0"));
    clients.post();
    EXPECT_EQ(stored(QStringLiteral("Activ"), QStringLiteral("Alfa SRL")).toString(), QStringLiteral("0"));
    clients.next();
    EXPECT_FALSE(tva->isChecked());
    QTest::mouseClick(tva, Qt::LeftButton, {}, QPoint(8, tva->height() / 2));
    clients.post();
    EXPECT_EQ(stored(QStringLiteral("Activ"), QStringLiteral("Beta Prod")).toString(), QStringLiteral("1"));

    // A Yes/No column, and the words a table may hold.
    auto* paid = add(new DBCheckBox(QStringLiteral("Achitat")));
    paid->setDataSource(&dsClienti);
    paid->setDataField(QStringLiteral("Achitat"));
    EXPECT_FALSE(paid->isChecked());
    QTest::mouseClick(paid, Qt::LeftButton, {}, QPoint(8, paid->height() / 2));
    clients.post();
    EXPECT_EQ(stored(QStringLiteral("Achitat"), QStringLiteral("Beta Prod")).toString(), QStringLiteral("1"));
    // IsTicked cases, as checked below: "1" against "1" is ticked and "0" is not; "da" matches
    // "Da" regardless of case; the integers 1 and 0 against "True" give ticked and unticked; a
    // null value is never ticked; "True;Yes" lists two accepted words, so "Yes" is ticked.
    struct Case {
        QVariant value;
        const char* checked;
        bool ticked;
    } cases[] = {{QStringLiteral("1"), "1", true},   {QStringLiteral("0"), "1", false}, {QStringLiteral("da"), "Da", true},
                 {qint64(1), "True", true},          {qint64(0), "True", false},        {QVariant(), "1", false},
                 {QStringLiteral("Yes"), "True;Yes", true}};
    for (const Case& c : cases)
        EXPECT_EQ(DBCheckBox::IsTicked(c.value, QString::fromLatin1(c.checked)), c.ticked) << c.checked;
}

// Items are "label<TAB>code": the box shows the label of the code stored in the row, and
// chooseStored selects by code.
TEST_F(Controls, ComboStoresTheCodeOfTheLabel)
{
    auto* state = add(new DBComboBox);
    state->setItemList({QStringLiteral("Activ\t0"), QStringLiteral("Suspendat\t1"), QStringLiteral("Debransat\t2")});
    state->setDataSource(&dsClienti);
    state->setDataField(QStringLiteral("Stare"));
    EXPECT_EQ(state->currentText(), QStringLiteral("Activ"));
    clients.next();
    EXPECT_EQ(state->currentText(), QStringLiteral("Suspendat"));
    state->chooseStored(QStringLiteral("2"));
    clients.post();
    EXPECT_EQ(stored(QStringLiteral("Stare"), QStringLiteral("Beta Prod")).toString(), QStringLiteral("2"));
    // The last row, Gama Serv, holds code 9, which matches no item, so nothing is selected rather
    // than a wrong label.
    clients.last(); // code 9 has no label: nothing chosen
    EXPECT_EQ(state->currentIndex(), -1);

    // Editable: free text is stored as typed.
    auto* seat = add(new DBComboBox);
    seat->setEditable(true);
    seat->setItemList({QStringLiteral("Brasov"), QStringLiteral("Sibiu")});
    seat->setDataSource(&dsClienti);
    seat->setDataField(QStringLiteral("Sediul"));
    QSignalSpy exits(seat, &DBComboBox::exited);
    seat->setFocus();
    seat->lineEdit()->selectAll();
    QTest::keyClicks(seat, QStringLiteral("Iasi"));
    state->setFocus();
    EXPECT_EQ(exits.count(), 1);
    EXPECT_EQ(clients.fieldByName(QStringLiteral("Sediul")).asString(), QStringLiteral("Iasi")); // written on leaving
    clients.post();
    EXPECT_EQ(stored(QStringLiteral("Sediul"), QStringLiteral("Gama Serv")).toString(), QStringLiteral("Iasi"));
}

// A lookup combo lists the rows of another dataset, showing "nume" and storing "cod"; the list is
// sorted by name, yet the first client's code 0 still shows "normal".
TEST_F(Controls, LookupComboListsAnotherDataSet)
{
    conn.executeScript(QStringLiteral("CREATE TABLE Stari (cod INTEGER PRIMARY KEY, nume VARCHAR(20));"
                                      "INSERT INTO Stari VALUES (0, 'normal'), (1, 'suspendat'), (2, 'debransat');"));
    db::DataSet states(QStringLiteral("adoStari"), &conn);
    states.setSql(QStringLiteral("select * from Stari order by nume"));
    states.open();
    DataSource dsStari(&states);
    auto* combo = add(new DBLookupCombo);
    combo->setLookup(&dsStari, QStringLiteral("cod"), QStringLiteral("nume"));
    combo->setDataSource(&dsClienti);
    combo->setDataField(QStringLiteral("Stare"));
    EXPECT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->currentText(), QStringLiteral("normal"));
    // Filling the list must not move the lookup dataset's own cursor away from its first row.
    EXPECT_EQ(states.recNo(), 1); // listing did not move the other dataset
    combo->chooseKey(qint64(1));
    clients.post();
    EXPECT_EQ(stored(QStringLiteral("Stare"), QStringLiteral("Alfa SRL")).toString(), QStringLiteral("1"));
    // states and dsStari are locals that end with this test, while the combo lives on in the
    // fixture's window, so it is unbound before they go.
    combo->setDataSource(nullptr);
}

// A memo stores a typed Return as "\n"; a rich edit bound to the same field shows that plain text
// as it is and stores HTML once its content is set.
TEST_F(Controls, MemoPlainAndRich)
{
    auto* memo = add(new DBMemo);
    memo->setDataSource(&dsClienti);
    memo->setDataField(QStringLiteral("Intelegeri"));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("plata lunara"));
    memo->setFocus();
    memo->moveCursor(QTextCursor::End);
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, QStringLiteral("si avans"));
    clients.post();
    EXPECT_EQ(stored(QStringLiteral("Intelegeri"), QStringLiteral("Alfa SRL")).toString(),
              QStringLiteral("plata lunara\nsi avans"));

    auto* rich = add(new DBRichEdit);
    rich->setDataSource(&dsClienti);
    rich->setDataField(QStringLiteral("Intelegeri"));
    EXPECT_EQ(rich->toPlainText(), QStringLiteral("plata lunara\nsi avans")); // plain text shown as it is
    // Unlike the typed changes above, the HTML is set from code, so the row is put into Edit by
    // hand first.
    clients.edit();
    rich->setHtml(QStringLiteral("<b>urgent</b>"));
    clients.post();
    const QString html = stored(QStringLiteral("Intelegeri"), QStringLiteral("Alfa SRL")).toString();
    EXPECT_TRUE(html.contains(QStringLiteral("urgent")));
    EXPECT_TRUE(html.contains(QStringLiteral("font-weight")));
    // Leaving the row and coming back makes the editor reload from the field, which proves the
    // stored HTML, bold included, is read back as rich text.
    clients.next();
    clients.prior();
    EXPECT_EQ(rich->toPlainText(), QStringLiteral("urgent"));
    EXPECT_TRUE(rich->toHtml().contains(QStringLiteral("font-weight")));
}

// The first row has a contract date and the second none, so the picker shows a date and then an
// empty box.
TEST_F(Controls, DatePickerStoresNullWhenEmptied)
{
    auto* picker = add(new DBDateTimePicker);
    picker->setDataSource(&dsClienti);
    picker->setDataField(QStringLiteral("DataContract"));
    EXPECT_EQ(picker->date(), QDate(2024, 1, 15));
    clients.next();
    EXPECT_TRUE(picker->isNull());

    clients.prior();
    picker->setFocus();
    // Delete over the whole text empties the box, starts Edit and posts a null, read back as an
    // invalid QVariant.
    picker->selectAll();
    QTest::keyClick(picker, Qt::Key_Delete);
    EXPECT_EQ(clients.state(), db::DataSetState::Edit);
    clients.post();
    EXPECT_FALSE(stored(QStringLiteral("DataContract"), QStringLiteral("Alfa SRL")).isValid());

    clients.next();
    // A date set from code is stored with a midnight time, as "2025-03-01 00:00:00".
    picker->setDate(QDate(2025, 3, 1)); // as a pick from the drop-down does
    clients.post();
    EXPECT_EQ(stored(QStringLiteral("DataContract"), QStringLiteral("Beta Prod")).toString(),
              QStringLiteral("2025-03-01 00:00:00"));
}

// With a 50 ms delay the search moves the cursor only after typing pauses; "bet" in lower case
// finds Beta Prod, and "beto" then finds Betonul SA.
TEST_F(Controls, IncrementalSearchLocatesAfterAPause)
{
    auto* search = add(new IncrementalSearch);
    search->setDataSource(&dsClienti);
    search->setSearchField(QStringLiteral("Cumparator"));
    search->setDelay(50);
    search->setFocus();
    QTest::keyClicks(search, QStringLiteral("bet"));
    EXPECT_EQ(current(), QStringLiteral("Alfa SRL")); // nothing moves while typing
    QTRY_COMPARE_WITH_TIMEOUT(current(), QStringLiteral("Beta Prod"), 2000);
    QTest::keyClicks(search, QStringLiteral("o"));
    QTRY_COMPARE_WITH_TIMEOUT(current(), QStringLiteral("Betonul SA"), 2000);
    // "betox" matches no client: searchNow reports false and the current row stays where it was.
    QTest::keyClicks(search, QStringLiteral("x"));
    EXPECT_FALSE(search->searchNow());
    EXPECT_EQ(current(), QStringLiteral("Betonul SA")); // no match leaves the row alone
}

// Six field lines are given, as "field<TAB>label" or a bare name; "Nu exista" is no field of the
// dataset and is left out, so five are shown, each label ending in a colon.
TEST_F(Controls, RecordPanelLaysOutLabelledEditors)
{
    auto* panel = add(new RecordViewPanel);
    panel->setColumnCount(2);
    panel->setPickList(QStringLiteral("Sediul"), {QStringLiteral("Brasov"), QStringLiteral("Sibiu")});
    panel->setFields({QStringLiteral("Cumparator\tClient"), QStringLiteral("Sediul"), QStringLiteral("Telefon"),
                      QStringLiteral("Achitat"), QStringLiteral("DataContract\tData contract"),
                      QStringLiteral("Nu exista")});
    panel->setDataSource(&dsClienti);
    window.resize(700, 300);
    QApplication::processEvents();
    EXPECT_EQ(panel->shownFields().size(), 5);
    EXPECT_EQ(panel->labelFor(QStringLiteral("Cumparator"))->text(), QStringLiteral("Client:"));
    // The editor kind follows the field: a pick list gets a combo, the Yes/No column a check box,
    // the date a date picker, and Telefon an edit.
    EXPECT_NE(qobject_cast<DBComboBox*>(panel->editorFor(QStringLiteral("Sediul"))), nullptr);
    EXPECT_NE(qobject_cast<DBCheckBox*>(panel->editorFor(QStringLiteral("Achitat"))), nullptr);
    EXPECT_NE(qobject_cast<DBDateTimePicker*>(panel->editorFor(QStringLiteral("DataContract"))), nullptr);

    // Labels of one column line up on their right edge; editors start after them and never overlap.
    const auto right = [&](const char* f) { return panel->labelFor(QString::fromLatin1(f))->geometry().right(); };
    EXPECT_EQ(right("Cumparator"), right("Sediul"));
    EXPECT_EQ(right("Achitat"), right("DataContract"));
    QList<QRect> boxes;
    for (const QString& f : panel->shownFields()) {
        boxes << panel->labelFor(f)->geometry() << panel->editorFor(f)->geometry();
    }
    // Every label and editor rectangle is checked against every other: five fields give 10
    // rectangles and 45 pairs.
    for (int i = 0; i < boxes.size(); ++i)
        for (int j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(boxes[i].intersects(boxes[j])) << i << " " << j;

    auto* phone = qobject_cast<DBEdit*>(panel->editorFor(QStringLiteral("Telefon")));
    ASSERT_NE(phone, nullptr);
    EXPECT_EQ(phone->text(), QStringLiteral("0268111111"));
    // The panel's editors follow the dataset cursor just as the single editors above do.
    clients.last();
    EXPECT_EQ(phone->text(), QStringLiteral("0254555555"));
}

// setItemIndex from code changes the selection without emitting clicked; only clickItem does, and
// -1 clears the selection.
TEST_F(Controls, RadioGroupChoosesByIndexAndStoresItsValue)
{
    auto* filter = add(new RadioGroup(QStringLiteral("Criteriu filtrare rapida")));
    filter->setColumns(3);
    filter->setItems({QStringLiteral("Toti"), QStringLiteral("Activi"), QStringLiteral("Suspendati"),
                      QStringLiteral("Debransati")});
    filter->setItemIndex(0);
    QSignalSpy clicks(filter, &RadioGroup::clicked);
    EXPECT_EQ(filter->itemIndex(), 0);
    filter->clickItem(2);
    EXPECT_EQ(filter->itemIndex(), 2);
    ASSERT_EQ(clicks.count(), 1);
    filter->setItemIndex(-1);
    EXPECT_EQ(filter->itemIndex(), -1);
    EXPECT_EQ(clicks.count(), 1); // code does not click

    // Bound to a field: the item's value goes in, the field's value chooses the item.
    auto* state = add(new RadioGroup(QStringLiteral("Stare")));
    state->setItems({QStringLiteral("Activ"), QStringLiteral("Suspendat"), QStringLiteral("Debransat")});
    state->setDataSource(&dsClienti);
    state->setDataField(QStringLiteral("Stare"));
    EXPECT_EQ(state->itemIndex(), 0);
    clients.setRecNo(3);
    EXPECT_EQ(state->itemIndex(), 2);
    state->clickItem(1);
    clients.post();
    EXPECT_EQ(stored(QStringLiteral("Stare"), QStringLiteral("Betonul SA")).toString(), QStringLiteral("1"));
    // The last row's code 9 has no item, so nothing is selected.
    clients.last(); // code 9: no item
    EXPECT_EQ(state->itemIndex(), -1);
}
