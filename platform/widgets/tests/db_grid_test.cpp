// The grid as the windows use it: following the dataset, cell edits posted by Enter,
// check-box, pick-list and code columns, titles, footers, colours, layout, export.
#include "widget_fixture.h"

#include "platform/db/command.h"
#include "platform/db/value.h"
#include "platform/widgets/db_grid.h"
#include "platform/testing/grid_input.h"
#include "platform/widgets/db_navigator.h"
#include "platform/widgets/grid_fit.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QTest>
#include <QWheelEvent>
#include <QVBoxLayout>
#include <QWindow>

using namespace widgets;
using widgets::testing::ClientTable;

namespace {

class Grid : public ClientTable {
protected:
    void SetUp() override
    {
        ClientTable::SetUp();
        grid.setObjectName(QStringLiteral("wwDBGrid3"));
        grid.setDataSource(&dsClienti);
        grid.addColumn(QStringLiteral("Cumparator"), QStringLiteral("Client"), 20);
        grid.addColumn(QStringLiteral("Telefon"), QStringLiteral("Tel"), 12);
        grid.addColumn(QStringLiteral("Sold"), QStringLiteral("Sold~curent"), 10);
        grid.resize(700, 300);
        grid.show();
        grid.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&grid)); // cell editors take the focus
    }

    // A user's click on a cell.
    void clickCell(int row, int column)
    {
        const QRect r = grid.visualRect(grid.model()->index(row, column));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, r.center());
    }

    DBGrid grid;
};

} // namespace

TEST_F(Grid, RowsAndCursorFollowEachOther)
{
    EXPECT_EQ(grid.model()->rowCount(), 5);
    EXPECT_EQ(grid.cellText(0, QStringLiteral("Cumparator")), QStringLiteral("Alfa SRL"));
    EXPECT_EQ(grid.cellText(2, QStringLiteral("Sold")), QStringLiteral("-4,50")); // the field's mask, other rows too
    clients.last();
    EXPECT_EQ(grid.currentIndex().row(), 4);
    clickCell(1, 0);
    EXPECT_EQ(clients.recNo(), 2);
    EXPECT_EQ(clients.fieldByName(QStringLiteral("Cumparator")).asString(), QStringLiteral("Beta Prod"));
    // A filter re-reads the rows.
    clients.setFilter(QStringLiteral("[Cumparator] = 'Bet%'"));
    clients.setFiltered(true);
    EXPECT_EQ(grid.model()->rowCount(), 2);

    // Columns given as "field<TAB>width<TAB>title" lines; an empty title is the field's label.
    grid.setSelected({QStringLiteral("Sediul\t25\tSediu~client"), QStringLiteral("Sold\t8\t")});
    EXPECT_EQ(grid.fieldNames(), (QStringList{QStringLiteral("Sediul"), QStringLiteral("Sold")}));
    EXPECT_EQ(grid.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Sediu\nclient"));
    EXPECT_EQ(grid.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Sold"));
    EXPECT_GT(grid.horizontalHeader()->sectionSize(0), 2 * grid.horizontalHeader()->sectionSize(1));
}

TEST_F(Grid, TypedCellIsPostedByEnter)
{
    clickCell(1, 1);
    QTest::keyClick(grid.viewport(), Qt::Key_0, {}); // typing over a cell opens its editor
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("0"));
    QTest::keyClicks(editor, QStringLiteral("740123456"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents(); // the editor hands its value over once its own key handling ends
    EXPECT_EQ(clients.state(), db::DataSetState::Browse);
    EXPECT_EQ(stored(QStringLiteral("Telefon"), QStringLiteral("Beta Prod")).toString(), QStringLiteral("0740123456"));
    EXPECT_EQ(grid.cellText(1, QStringLiteral("Telefon")), QStringLiteral("0740123456"));
}

// A client's state is a Byte column: a number it cannot hold is refused with a message
// naming the field, and nothing is written.
TEST_F(Grid, CellTypedOutsideItsColumnsRangeIsRefused)
{
    grid.addColumn(QStringLiteral("Stare"), QStringLiteral("Stare"), 6);
    const int stare = grid.columnIndex(QStringLiteral("Stare"));
    struct Case {
        int row;
        const char* client;
        const char* typed;
        const char* stored;
        const char* message; // empty: accepted
    };
    const Case cases[] = {
        {1, "Beta Prod", "300", "1", "Valoarea 300 nu este permisa pentru campul Stare (intre 0 si 255)."},
        {2, "Betonul SA", "-1", "2", "Valoarea -1 nu este permisa pentru campul Stare (intre 0 si 255)."},
        {3, "Delta Com", "255", "255", ""},
        {4, "Gama Serv", "0", "0", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        dialogs.clear();
        clickCell(c.row, stare);
        const QString typed = QString::fromLatin1(c.typed);
        QTest::keyClick(grid.viewport(), typed.at(0).toLatin1()); // typing over a cell opens its editor
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, typed.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents(); // the editor hands its value over once its own key handling ends
        EXPECT_EQ(dialogs.texts().join('\n').toStdString(), c.message);
        if (*c.message)
            EXPECT_FALSE(clients.modified()); // left in edit for a correction, nothing assigned
        else
            EXPECT_EQ(clients.state(), db::DataSetState::Browse);
        EXPECT_EQ(stored(QStringLiteral("Stare"), QString::fromLatin1(c.client)).toString().toStdString(), c.stored);
    }
}

// What a money cell is fed must be a finite amount that fits the stored count; a text
// with a NUL (pasted: no key types one) is refused as well. Each refusal names the field
// and nothing is written.
TEST_F(Grid, CellTypedAsNoFiniteAmountOrWithANulIsRefused)
{
    const int sold = grid.columnIndex(QStringLiteral("Sold"));
    const int name = grid.columnIndex(QStringLiteral("Cumparator"));
    const QString nul = QString("Beta") + QChar(0) + "X";
    struct Case {
        int row;
        const char* client;
        int column;
        QString typed;
        QString message;
    };
    const Case cases[] = {
        {0, "Alfa SRL", sold, "inf", "Campul Sold: 'inf' nu este o suma valida."},
        {1, "Beta Prod", sold, "-inf", "Campul Sold: '-inf' nu este o suma valida."},
        {2, "Betonul SA", sold, "nan", "Campul Sold: 'nan' nu este o suma valida."},
        {3, "Delta Com", sold, "1e400", "Valoarea 1e400 nu este permisa pentru campul Sold (depaseste domeniul permis)."},
        {4, "Gama Serv", sold, "1e308", "Valoarea 1e308 nu este permisa pentru campul Sold (depaseste domeniul permis)."},
        {1, "Beta Prod", name, nul,
         "Textul pentru campul Cumparator contine caracterul nul (cod 0), care nu este permis."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const QString client = QString::fromLatin1(c.client);
        const QVariant soldBefore = stored(QStringLiteral("Sold"), client);
        dialogs.clear();
        clickCell(c.row, c.column);
        QTest::keyClick(grid.viewport(), Qt::Key_0); // typing over a cell opens its editor
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        if (c.typed.contains(QChar(0))) {
            QApplication::clipboard()->setText(c.typed);
            QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(editor, c.typed);
        }
        ASSERT_EQ(editor->text(), c.typed);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents(); // the editor hands its value over once its own key handling ends
        EXPECT_EQ(dialogs.texts().join('\n'), c.message);
        EXPECT_FALSE(clients.modified()); // left in edit for a correction, nothing assigned
        EXPECT_EQ(stored(QStringLiteral("Sold"), client), soldBefore);
        EXPECT_TRUE(stored(QStringLiteral("Cumparator"), client).isValid());
    }
}

TEST_F(Grid, EnterGoesToTheWindowFirstAndMayPostAnotherDataSet)
{
    // The window's key handler sees Enter; with postOnEnter off the grid leaves the row
    // to it (a window that posts another dataset on Enter).
    grid.postOnEnter = false;
    QList<QChar> keys;
    grid.onKeyPress = [&](QChar& key) { keys << key; };
    clickCell(0, 1);
    QTest::keyClicks(grid.viewport(), QStringLiteral("9"));
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(keys, (QList<QChar>{QLatin1Char('9'), QLatin1Char('\r')})); // every key, Enter as '\r'
    EXPECT_EQ(clients.state(), db::DataSetState::Edit);
    EXPECT_EQ(clients.fieldByName(QStringLiteral("Telefon")).asString(), QStringLiteral("9"));
    clients.cancel();
    EXPECT_EQ(stored(QStringLiteral("Telefon"), QStringLiteral("Alfa SRL")).toString(), QStringLiteral("0268111111"));

    // A handler that swallows the key stops the post too.
    grid.postOnEnter = true;
    grid.onKeyPress = [](QChar& key) { key = QChar(); };
    clients.edit();
    clients.fieldByName(QStringLiteral("Telefon")).setAsString(QStringLiteral("1"));
    grid.pressEnter();
    EXPECT_EQ(clients.state(), db::DataSetState::Edit);
    clients.cancel();
}

TEST_F(Grid, InsertedRowShowsUntilCancelledAndEscapeCancels)
{
    clients.setRecNo(2);
    clients.insert();
    EXPECT_EQ(grid.model()->rowCount(), 6);
    const int row = grid.currentIndex().row();
    EXPECT_EQ(row, clients.recNo() - 1);
    EXPECT_EQ(grid.model()->headerData(row, Qt::Vertical).toString(), QStringLiteral("*"));
    EXPECT_EQ(grid.cellText(row, QStringLiteral("Cumparator")), QString());
    QTest::keyClick(grid.viewport(), Qt::Key_Escape);
    EXPECT_EQ(clients.state(), db::DataSetState::Browse);
    EXPECT_EQ(grid.model()->rowCount(), 5);

    // A column's own mask wins over the field's.
    grid.column(QStringLiteral("Sold"))->displayFormat = QStringLiteral("#,##0.0000");
    grid.refresh();
    EXPECT_EQ(grid.cellText(3, QStringLiteral("Sold")), QStringLiteral("9.999,0000"));
    EXPECT_EQ(grid.cellText(2, QStringLiteral("Sold")), QStringLiteral("-4,5000"));
}

TEST_F(Grid, ReadOnlyAtRunTimeRefusesTyping)
{
    grid.setReadOnly(true);
    clickCell(0, 1);
    QTest::keyClicks(grid.viewport(), QStringLiteral("5"));
    EXPECT_EQ(grid.viewport()->findChild<QLineEdit*>(), nullptr);
    EXPECT_EQ(clients.state(), db::DataSetState::Browse);
    grid.setReadOnly(false);
    QTest::keyClicks(grid.viewport(), QStringLiteral("5"));
    EXPECT_NE(grid.viewport()->findChild<QLineEdit*>(), nullptr);
}

// A list that selects whole rows is one to choose from: a click on a cell, "8" and Enter
// change nothing, editable or not; without whole-row selection the same keys are stored.
TEST_F(Grid, RowSelectingListTakesNoTypedKey)
{
    grid.setReadOnly(false);
    grid.setRowSelect(true);
    sys::ExpectTypedKeyChangesNothing(&grid, QStringLiteral("Telefon"), 1);
    EXPECT_EQ(stored(QStringLiteral("Telefon"), QStringLiteral("Beta Prod")).toString(), QStringLiteral("0269222222"));
    grid.setRowSelect(false);
    sys::TypeIntoCell(&grid, 1, QStringLiteral("Telefon"), QStringLiteral("8"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(stored(QStringLiteral("Telefon"), QStringLiteral("Beta Prod")).toString(), QStringLiteral("8"));
}

TEST_F(Grid, CheckBoxColumnStoresItsValues)
{
    struct Case {
        const char* field;
        const char* checked;
        const char* unchecked;
        int row;
        const char* client;
        const char* before;
        const char* after;
    } cases[] = {
        {"Activ", "1", "0", 1, "Beta Prod", "0", "1"},
        {"Activ", "1", "0", 0, "Alfa SRL", "1", "0"},
        {"Achitat", "True", "False", 3, "Delta Com", "1", "0"}, // a Yes/No column stores 0/1
    };
    for (const Case& c : cases) {
        GridColumn& col = grid.addColumn(QString::fromLatin1(c.field));
        col.kind = ColumnKind::CheckBox;
        col.checkedValue = QString::fromLatin1(c.checked);
        col.uncheckedValue = QString::fromLatin1(c.unchecked);
        grid.refresh();
        const int column = grid.columnIndex(QString::fromLatin1(c.field));
        const QString client = QString::fromLatin1(c.client);
        EXPECT_EQ(stored(QString::fromLatin1(c.field), client).toString(), QString::fromLatin1(c.before));
        clickCell(c.row, column);
        QTest::keyClick(grid.viewport(), Qt::Key_Space);
        grid.pressEnter();
        EXPECT_EQ(stored(QString::fromLatin1(c.field), client).toString(), QString::fromLatin1(c.after)) << c.client;
        const auto state = grid.model()->index(c.row, column).data(Qt::CheckStateRole).toInt();
        EXPECT_EQ(state, QString::fromLatin1(c.after) == QStringLiteral("1") ? Qt::Checked : Qt::Unchecked);
    }
    // A read-only grid shows the boxes but does not change them.
    grid.setReadOnly(true);
    EXPECT_FALSE(grid.gridModel().toggleCheck(1, grid.columnIndex(QStringLiteral("Activ"))));
    EXPECT_EQ(stored(QStringLiteral("Activ"), QStringLiteral("Beta Prod")).toString(), QStringLiteral("1"));
}

TEST_F(Grid, CodeToLabelAndPickListColumns)
{
    GridColumn& state = grid.addColumn(QStringLiteral("Stare"), QStringLiteral("Stare"));
    state.kind = ColumnKind::CodeToLabel;
    state.codeLabels = {{QStringLiteral("0"), QStringLiteral("Activ")}, {QStringLiteral("1"), QStringLiteral("Suspendat")},
                        {QStringLiteral("2"), QStringLiteral("Debransat")}};
    GridColumn& seat = grid.addColumn(QStringLiteral("Sediul"));
    seat.kind = ColumnKind::PickList;
    seat.pickList = {QStringLiteral("Brasov"), QStringLiteral("Sibiu")};
    seat.limitToList = true;
    grid.refresh();
    const int stare = grid.columnIndex(QStringLiteral("Stare"));
    EXPECT_EQ(grid.cellText(1, QStringLiteral("Stare")), QStringLiteral("Suspendat"));
    EXPECT_EQ(grid.cellText(4, QStringLiteral("Stare")), QStringLiteral("9")); // a code without a label shows itself

    ASSERT_TRUE(grid.gridModel().writeCell(0, stare, QStringLiteral("Debransat")));
    grid.pressEnter();
    EXPECT_EQ(stored(QStringLiteral("Stare"), QStringLiteral("Alfa SRL")).toString(), QStringLiteral("2"));

    // Outside the pick list: refused with a message, the row left in edit for correction.
    const int sediul = grid.columnIndex(QStringLiteral("Sediul"));
    EXPECT_FALSE(grid.gridModel().writeCell(1, sediul, QStringLiteral("Iasi")));
    EXPECT_EQ(dialogs.count(sys::ScriptedDialogs::Call::Error), 1);
    EXPECT_TRUE(dialogs.lastText().contains(QStringLiteral("Iasi")));
    EXPECT_TRUE(grid.gridModel().writeCell(1, sediul, QStringLiteral("Sibiu")));
    grid.pressEnter();
    EXPECT_EQ(stored(QStringLiteral("Sediul"), QStringLiteral("Beta Prod")).toString(), QStringLiteral("Sibiu"));
}

TEST_F(Grid, TitleClickGivesTheFieldAndTwoLineTitlesShow)
{
    QStringList clicked;
    grid.onTitleButtonClick = [&](const QString& field) {
        clicked << field;
        clients.setSort(QStringLiteral("[") + field + QStringLiteral("] DESC "));
    };
    QHeaderView* header = grid.horizontalHeader();
    header->resizeSection(0, 233); // the user's width survives the re-sorted rows
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
    ASSERT_EQ(clicked, QStringList{QStringLiteral("Telefon")});
    EXPECT_EQ(grid.cellText(0, QStringLiteral("Cumparator")), QStringLiteral("Beta Prod"));

    grid.clickTitle(QStringLiteral("Sold"));
    EXPECT_EQ(clicked.last(), QStringLiteral("Sold"));
    EXPECT_EQ(grid.cellText(0, QStringLiteral("Cumparator")), QStringLiteral("Delta Com"));
    EXPECT_EQ(header->sectionSize(0), 233);

    EXPECT_EQ(grid.model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Sold\ncurent"));
    EXPECT_GE(header->height(), 2 * grid.fontMetrics().height());
}

TEST_F(Grid, FootersCellColoursDoubleClickAndMenu)
{
    grid.setShowFooter(true);
    grid.onUpdateFooter = [&] {
        grid.setColumnFooter(QStringLiteral("Cumparator"), QStringLiteral(" Clienti=") + QString::number(clients.recordCount()));
    };
    grid.refresh();
    EXPECT_EQ(grid.columnFooter(QStringLiteral("Cumparator")), QStringLiteral(" Clienti=5"));
    clients.setFilter(QStringLiteral("[Stare] = 0"));
    clients.setFiltered(true);
    EXPECT_EQ(grid.columnFooter(QStringLiteral("Cumparator")), QStringLiteral(" Clienti=2"));
    clients.setFiltered(false);

    grid.setCalcCellColors([&](db::Field* f, int row, bool, CellStyle& style) {
        if (f->fieldName() == QStringLiteral("Sold") && db::VariantToCurrency(clients.valueAt(row + 1, f->index())).count < 0)
            style.foreground = Qt::red;
    });
    EXPECT_EQ(grid.model()->index(2, 2).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_FALSE(grid.model()->index(0, 2).data(Qt::ForegroundRole).isValid());

    int doubleClicks = 0;
    grid.setReadOnly(true);
    grid.onDblClick = [&] { ++doubleClicks; };
    const QRect r = grid.visualRect(grid.model()->index(3, 0));
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(doubleClicks, 1);
    EXPECT_EQ(clients.recNo(), 4);

    QMenu menu;
    grid.setPopupMenu(&menu);
    EXPECT_TRUE(grid.openContextMenu(grid.visualRect(grid.model()->index(1, 0)).center(), false));
    EXPECT_EQ(clients.recNo(), 2); // the row under the mouse becomes current first
}

// A right-click as the window system delivers it: the row under the mouse becomes current
// before the menu opens, on every row, whatever the row above or below it.
TEST_F(Grid, RightClickMakesTheRowUnderTheMouseCurrent)
{
    QMenu menu;
    menu.addAction(QStringLiteral("Sterge"));
    grid.setPopupMenu(&menu);
    QWindow* window = grid.window()->windowHandle();
    ASSERT_NE(window, nullptr);
    for (int row : {3, 1, 4, 0}) {
        const QPoint cell = grid.visualRect(grid.model()->index(row, 1)).center();
        const QPoint inWindow = grid.viewport()->mapTo(grid.window(), cell);
        QTest::mousePress(window, Qt::RightButton, {}, inWindow);
        QTest::mouseRelease(window, Qt::RightButton, {}, inWindow);
        QTRY_VERIFY(menu.isVisible());
        EXPECT_EQ(clients.recNo(), row + 1) << "right-click on row " << row;
        menu.hide();
    }
}

TEST_F(Grid, CalculatedAndLookupColumns)
{
    db::DataSet states(QStringLiteral("adoStari"), &conn);
    conn.executeScript(QStringLiteral("CREATE TABLE Stari (cod INTEGER PRIMARY KEY, nume VARCHAR(20));"
                                      "INSERT INTO Stari VALUES (0, 'normal'), (1, 'suspendat'), (2, 'debransat');"));
    states.setTableName(QStringLiteral("Stari"));
    states.open();
    clients.close();
    clients.addLookupField(QStringLiteral("NumeStare"), db::FieldType::String, &states, QStringLiteral("Stare"),
                           QStringLiteral("cod"), QStringLiteral("nume"));
    clients.addCalculatedField(QStringLiteral("Eticheta"), db::FieldType::String);
    clients.onCalcFields = [](db::DataSet& ds) {
        ds.fieldByName(QStringLiteral("Eticheta"))
            .setAsString(ds.fieldByName(QStringLiteral("Cumparator")).asString().left(4).toUpper());
    };
    clients.open();
    grid.addColumn(QStringLiteral("NumeStare"), QStringLiteral("Stare"));
    grid.addColumn(QStringLiteral("Eticheta"));
    EXPECT_EQ(grid.cellText(1, QStringLiteral("NumeStare")), QStringLiteral("suspendat"));
    EXPECT_EQ(grid.cellText(2, QStringLiteral("Eticheta")), QStringLiteral("BETO"));
    EXPECT_FALSE(grid.model()->flags(grid.model()->index(1, grid.columnIndex(QStringLiteral("Eticheta")))) &
                 Qt::ItemIsEditable);
    clients.close();
}

TEST_F(Grid, ColumnLayoutIsKeptPerUser)
{
    grid.setLayoutStorage(QStringLiteral("reg\\belmisk"));
    grid.horizontalHeader()->resizeSection(1, 181);
    grid.horizontalHeader()->moveSection(2, 0); // Sold first
    grid.hide();                                 // closing the window writes what the user did
    EXPECT_EQ(sys::Settings().readString(QStringLiteral("reg\\belmisk"), QStringLiteral("wwDBGrid3")).value_or(QString()),
              QStringLiteral("Sold=%1;Cumparator=%2;Telefon=181")
                  .arg(grid.horizontalHeader()->sectionSize(2))
                  .arg(grid.horizontalHeader()->sectionSize(0)));

    // The same grid of a later session comes back as the user left it.
    DBGrid again;
    again.setObjectName(QStringLiteral("wwDBGrid3"));
    again.setDataSource(&dsClienti);
    again.addColumn(QStringLiteral("Cumparator"), QStringLiteral("Client"), 20);
    again.addColumn(QStringLiteral("Telefon"), QStringLiteral("Tel"), 12);
    again.addColumn(QStringLiteral("Sold"), QStringLiteral("Sold"), 10);
    again.setLayoutStorage(QStringLiteral("reg\\belmisk"));
    EXPECT_EQ(again.horizontalHeader()->sectionSize(1), 181);
    EXPECT_EQ(again.horizontalHeader()->logicalIndex(0), 2);
    EXPECT_EQ(again.layoutText(), grid.layoutText());
}

TEST_F(Grid, SylkExportThenShellOpen)
{
    GridColumn& activ = grid.addColumn(QStringLiteral("Activ"), QStringLiteral("Activ"));
    activ.kind = ColumnKind::CheckBox;
    grid.refresh();
    const QString file = dir.filePath(QStringLiteral("raport_facturi.slk"));
    SylkOptions o;
    o.header = true;
    o.recordNumbers = true;
    o.fitWidths = true;
    ASSERT_TRUE(grid.exportToSylk(file, o));
    ASSERT_EQ(shell.paths(), QStringList{file});
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(f.readAll());
    for (const char* line : {"C;Y1;X1;K\"raport_facturi\"", "C;Y2;X2;K\"Client\"", "C;Y3;X1;K1",
                             "C;Y3;X2;K\"Alfa SRL\"", "C;Y3;X3;K\"0268111111\"", "C;Y3;X4;K125",
                             "C;Y5;X4;K-4.5", "C;Y3;X5;K\"1\"", "C;Y4;X5;K\"0\"", "F;W2 2 11"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(line))) << line << "\n" << text.toStdString();
    EXPECT_EQ(dialogs.texts(), QStringList());
}

TEST_F(Grid, UnwritableExportShowsTheErrorAndOpensNothing)
{
    QDir(dir.path()).mkdir(QStringLiteral("raport_incasari.slk"));
    EXPECT_FALSE(grid.exportToSylk(dir.filePath(QStringLiteral("raport_incasari.slk")), {}));
    EXPECT_EQ(dialogs.count(sys::ScriptedDialogs::Call::Error), 1);
    EXPECT_TRUE(dialogs.lastText().contains(QStringLiteral("raport_incasari.slk")));
    EXPECT_TRUE(shell.records().empty());

    // A shell that cannot open the file says so.
    shell.failNext(QStringLiteral("Nu exista program asociat"));
    EXPECT_FALSE(grid.exportToSylk(dir.filePath(QStringLiteral("bun.slk")), {}));
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Nu exista program asociat"));
}

// A date column is never narrower than its dates: a short width given by the window, or
// none at all, still shows the whole date and time.
TEST_F(Grid, DateColumnsShowTheirWholeDate)
{
    for (const QString& format : {QStringLiteral("dd.mm.yyyy hh:nn:ss"), QStringLiteral("dd.mm.yyyy")}) {
        clients.fieldByName(QStringLiteral("DataContract")).displayFormat = format;
        for (int width : {6, 0}) {
            grid.setSelected({QStringLiteral("Cumparator\t20\tClient"),
                              QStringLiteral("DataContract\t%1\tData").arg(width)});
            ASSERT_EQ(clients.fieldByName(QStringLiteral("DataContract")).dataType(), db::FieldType::DateTime);
            const QString text = grid.cellText(0, QStringLiteral("DataContract"));
            ASSERT_FALSE(text.isEmpty());
            const int needed = grid.fontMetrics().horizontalAdvance(text);
            EXPECT_GT(grid.columnWidth(1), needed) << format.toStdString() << " width " << width << ": " << text.toStdString();
        }
    }

    // Columns chosen while the list is still closed (it is read after its window shows)
    // are sized for their dates once it opens.
    clients.close();
    grid.setSelected({QStringLiteral("Cumparator\t20\tClient"), QStringLiteral("DataContract\t6\tData")});
    clients.open();
    const QString text = grid.cellText(0, QStringLiteral("DataContract"));
    ASSERT_FALSE(text.isEmpty());
    EXPECT_GT(grid.columnWidth(1), grid.fontMetrics().horizontalAdvance(text)) << text.toStdString();
}

// A grid over a big list shows the rows its dataset read at the open and grows as the
// user scrolls down (and as the rest is read between actions), without a model reset.
class BigGrid : public ClientTable {
protected:
    static constexpr int N = 20000;

    void SetUp() override
    {
        ClientTable::SetUp();
        conn.executeScript(QStringLiteral(
            "CREATE TABLE Mare (id INTEGER PRIMARY KEY, n INTEGER, Nume VARCHAR(20));"
            "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < %1) "
            "INSERT INTO Mare (n, Nume) SELECT i, 'rand ' || i FROM k;").arg(N));
        big.setConnection(&conn);
        big.setSql(QStringLiteral("select * from Mare order by n"));
        source.setDataSet(&big);
        grid.setDataSource(&source);
        grid.resize(500, 300);
        big.open();
        // No event loop runs until the test says so: the rows come only from scrolling.
        grid.show();
        grid.setFocus();
    }

    void wheelDown(int notches)
    {
        const QPointF at = QRectF(grid.viewport()->rect()).center();
        for (int i = 0; i < notches; ++i) {
            QWheelEvent e(at, grid.viewport()->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
            QApplication::sendEvent(grid.viewport(), &e);
        }
    }

    db::DataSet big{QStringLiteral("adoMare")};
    DataSource source;
    DBGrid grid;
};

TEST_F(BigGrid, GrowsAsTheUserScrollsDown)
{
    QSignalSpy resets(grid.model(), &QAbstractItemModel::modelReset);
    const int first = grid.model()->rowCount();
    ASSERT_EQ(first, big.rowsRead());
    ASSERT_LT(first, N);

    // Ctrl+End goes to the last row shown; reaching the bottom brings the next rows.
    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    const int afterKey = grid.model()->rowCount();
    EXPECT_GT(afterKey, first);
    EXPECT_EQ(big.recNo(), first);
    EXPECT_EQ(big.fieldByName("n").asInteger(), first);

    // The wheel down to the bottom brings more.
    wheelDown(afterKey);
    EXPECT_GT(grid.model()->rowCount(), afterKey);
    EXPECT_EQ(grid.model()->rowCount(), big.rowsRead());
    EXPECT_TRUE(big.moreToRead());
    EXPECT_EQ(grid.cellText(afterKey + 5, QStringLiteral("n")), QString::number(afterKey + 6));

    // Between the user's actions the rest is read and the grid takes it.
    QTRY_VERIFY_WITH_TIMEOUT(!big.moreToRead(), 20000);
    EXPECT_EQ(grid.model()->rowCount(), N);
    EXPECT_EQ(resets.count(), 0);
    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(big.fieldByName("n").asInteger(), N);
}

// A click on a title of a list not read whole reads the first rows in the new order
// only: the grid shows them at once and grows as before.
TEST_F(BigGrid, TitleClickSortsWithoutReadingTheWholeList)
{
    grid.onTitleButtonClick = [&](const QString& field) {
        big.setSort(QStringLiteral("[") + field + QStringLiteral("] DESC "));
    };
    QHeaderView* header = grid.horizontalHeader();
    const int column = grid.columnIndex(QStringLiteral("Nume"));
    ASSERT_GE(column, 0);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    EXPECT_EQ(big.sort(), QStringLiteral("[Nume] DESC"));
    EXPECT_TRUE(big.moreToRead());
    EXPECT_LT(big.rowsRead(), 1000);
    EXPECT_EQ(grid.model()->rowCount(), big.rowsRead());
    // Text order: "rand 9999" is the greatest name, then "rand 9998".
    EXPECT_EQ(grid.cellText(0, QStringLiteral("Nume")), QStringLiteral("rand 9999"));
    EXPECT_EQ(grid.cellText(1, QStringLiteral("Nume")), QStringLiteral("rand 9998"));
    EXPECT_EQ(big.fieldByName("n").asInteger(), 9999);
    QTRY_VERIFY_WITH_TIMEOUT(!big.moreToRead(), 20000);
    EXPECT_EQ(grid.model()->rowCount(), N);
    EXPECT_EQ(grid.cellText(N - 1, QStringLiteral("Nume")), QStringLiteral("rand 1"));
}

// An export holds every row, not only those shown so far.
TEST_F(BigGrid, ExportWritesRowsNotShownYet)
{
    ASSERT_LT(grid.model()->rowCount(), N);
    const QString file = dir.filePath(QStringLiteral("mare.slk"));
    ASSERT_TRUE(grid.exportToSylk(file, {}));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains(QStringLiteral(";K\"rand %1\"").arg(N).toLatin1()));
}

// Tab from a grid: a read-only grid or one that selects whole rows hands the focus to the
// next control (Shift+Tab to the one before); an editable grid steps through the cells of
// the row and leaves from its last (first) one, and Ctrl+Tab leaves it from any cell, also
// from an open cell editor, keeping what was typed there.
TEST_F(Grid, TabLeavesRowGridsAndStepsThroughEditableOnes)
{
    QWidget window;
    auto* before = new QLineEdit(&window);
    auto* inWindow = new DBGrid(&window);
    auto* after = new QLineEdit(&window);
    auto* layout = new QVBoxLayout(&window);
    for (QWidget* w : {static_cast<QWidget*>(before), static_cast<QWidget*>(inWindow), static_cast<QWidget*>(after)})
        layout->addWidget(w);
    inWindow->setDataSource(&dsClienti);
    inWindow->addColumn(QStringLiteral("Cumparator"), QStringLiteral("Client"), 20);
    inWindow->addColumn(QStringLiteral("Telefon"), QStringLiteral("Tel"), 12);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    const struct {
        const char* what;
        bool readOnly;
        bool rowSelect;
        int column; // where the grid stands
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QWidget* focusAfter; // nullptr: stays in the grid, one cell further
    } cases[] = {
        {"read-only", true, false, 0, Qt::Key_Tab, Qt::NoModifier, after},
        {"read-only, back", true, false, 1, Qt::Key_Backtab, Qt::ShiftModifier, before},
        {"row select", false, true, 0, Qt::Key_Tab, Qt::NoModifier, after},
        {"row select, read-only", true, true, 0, Qt::Key_Tab, Qt::NoModifier, after},
        {"editable", false, false, 0, Qt::Key_Tab, Qt::NoModifier, nullptr},
        {"editable, from the row's last cell", false, false, 1, Qt::Key_Tab, Qt::NoModifier, after},
        {"editable, back from the row's first cell", false, false, 0, Qt::Key_Backtab, Qt::ShiftModifier, before},
        {"editable, Ctrl+Tab", false, false, 0, Qt::Key_Tab, Qt::ControlModifier, after},
        {"editable, Ctrl+Shift+Tab", false, false, 0, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, before},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        inWindow->setReadOnly(c.readOnly);
        inWindow->setRowSelect(c.rowSelect);
        inWindow->setFocus(Qt::OtherFocusReason);
        inWindow->setCurrentIndex(inWindow->model()->index(1, c.column));
        QTest::keyClick(QApplication::focusWidget(), c.key, c.modifiers);
        if (c.focusAfter) {
            EXPECT_EQ(QApplication::focusWidget(), c.focusAfter);
        } else {
            EXPECT_EQ(QApplication::focusWidget(), inWindow);
            EXPECT_EQ(inWindow->currentIndex().column(), 1);
        }
        EXPECT_EQ(clients.recNo(), 2); // the row stays
    }

    // From an open cell editor: the typed text goes into the row, the focus out.
    inWindow->setReadOnly(false);
    inWindow->setRowSelect(false);
    inWindow->setFocus(Qt::OtherFocusReason);
    inWindow->setCurrentIndex(inWindow->model()->index(1, 1));
    QTest::keyClick(inWindow->viewport(), Qt::Key_0);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("722"));
    QTest::keyClick(editor, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), after);
    EXPECT_EQ(clients.fieldByName(QStringLiteral("Telefon")).asString(), QStringLiteral("0722"));

    // Tab alone from the open editor of the row's last cell: the same, on the same row.
    inWindow->setFocus(Qt::OtherFocusReason);
    inWindow->setCurrentIndex(inWindow->model()->index(1, 1));
    QTest::keyClick(inWindow->viewport(), Qt::Key_5);
    editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after);
    EXPECT_EQ(clients.recNo(), 2);
    EXPECT_EQ(clients.fieldByName(QStringLiteral("Telefon")).asString(), QStringLiteral("5"));
}

// Widths worked out by hand: every column at most its content (the first sum), then the
// room left to the columns cut short, then to those given more than their content.
TEST(GridFit, ColumnsGiveUpTheirRoomBeyondTheContentInProportion)
{
    struct Case {
        const char* what;
        std::vector<ColumnRoom> columns;
        int room;
        std::vector<int> widths;
    } cases[] = {
        {"all fit as given", {{100, 50}, {80, 60}}, 200, {100, 80}},
        // Contents 50 + 100 + 60 = 210, 90 left for 150 and 40 beyond the content (of 190):
        // 90 * 150 / 190 = 71.05 -> 72, the other 18 to the third.
        {"too wide", {{200, 50}, {100, 100}, {100, 60}}, 300, {122, 100, 78}},
        {"too wide even at the content", {{200, 150}, {200, 180}}, 300, {150, 180}},
        // 100 + 40 = 140, 60 left: the first is 60 short of its content and takes them.
        {"a cut column widens before another keeps its spare room", {{100, 160}, {50, 40}}, 200, {160, 40}},
        {"a cut column takes no more than its content", {{100, 120}, {50, 40}}, 400, {120, 50}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitColumnWidths(c.columns, c.room), c.widths) << c.what;
}

// A column configured wider than its values gives way, so that the columns after it show
// in a narrow window; a title cut short gets its room back when there is some.
TEST_F(Grid, ColumnsFitTheWindowByTheirContent)
{
    grid.setSelected({QStringLiteral("Cumparator\t6\tClient"), QStringLiteral("Sediul\t70\tSediul"),
                      QStringLiteral("Telefon\t12\tTelefonul clientului"), QStringLiteral("Sold\t10\tSold")});
    QHeaderView* header = grid.horizontalHeader();
    for (const int width : {560, 900}) {
        grid.resize(width, 300);
        QApplication::processEvents();
        SCOPED_TRACE(width);
        const int last = header->logicalIndex(header->count() - 1);
        EXPECT_LE(header->sectionViewportPosition(last) + header->sectionSize(last), grid.viewport()->width())
            << "the last column is in sight";
        for (int i = 0; i < header->count(); ++i) {
            EXPECT_GE(header->sectionSize(i), static_cast<QAbstractItemView&>(grid).sizeHintForColumn(i)) << "values of column " << i << " cut";
            EXPECT_GE(header->sectionSize(i), header->sectionSizeHint(i)) << "title of column " << i << " cut";
        }
    }

    // A stretch column follows the grid's width without stopping the fitting.
    grid.setStretchColumn(QStringLiteral("Sediul"));
    grid.resize(700, 300);
    QApplication::processEvents();
    grid.resize(560, 300);
    QApplication::processEvents();
    const int last = header->logicalIndex(header->count() - 1);
    EXPECT_LE(header->sectionViewportPosition(last) + header->sectionSize(last), grid.viewport()->width());
    EXPECT_GE(header->sectionSize(2), header->sectionSizeHint(2)) << "the long title still in sight";
    grid.setStretchColumn({});

    // So does a stretched last column.
    header->setStretchLastSection(true);
    grid.resize(700, 300);
    QApplication::processEvents();
    grid.resize(560, 300);
    QApplication::processEvents();
    EXPECT_GE(header->sectionSize(2), header->sectionSizeHint(2)) << "the long title still in sight";
    EXPECT_LE(header->sectionViewportPosition(last) + header->sectionSize(last), grid.viewport()->width());
    header->setStretchLastSection(false);

    // A column the user sized by hand keeps its width.
    header->resizeSection(1, 300);
    grid.resize(560, 300);
    QApplication::processEvents();
    EXPECT_EQ(header->sectionSize(1), 300);
}

// Columns added one by one, as the windows build their grids, then a window too narrow for
// the widths they were given: the grid's own layout of each new column is not a user's
// resize, so the columns still give way and the last one is in sight.
class GridFitting : public ClientTable {};

TEST_F(GridFitting, ColumnsAddedOneByOneStillFitANarrowWindow)
{
    // A window's grid whose last column takes what is left: each new column takes that from
    // the one before.
    DBGrid grid;
    grid.horizontalHeader()->setStretchLastSection(true);
    grid.setDataSource(&dsClienti);
    grid.addColumn(QStringLiteral("Cumparator"), QStringLiteral("Client"), 30);
    grid.addColumn(QStringLiteral("Telefon"), QStringLiteral("Tel"), 25);
    grid.addColumn(QStringLiteral("Sold"), QStringLiteral("Sold"), 25);
    grid.resize(320, 200);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QApplication::processEvents();
    QHeaderView* header = grid.horizontalHeader();
    const int last = header->logicalIndex(header->count() - 1);
    EXPECT_LE(header->sectionViewportPosition(last) + header->sectionSize(last), grid.viewport()->width())
        << "the last column is in sight";
    EXPECT_GE(header->sectionSize(last), header->sectionSizeHint(last)) << "with its whole title";
}

namespace {

// A grid of three columns under a navigator, in a window shown at `width` pixels.
struct ShownGrid {
    explicit ShownGrid(DataSource& source, int width, const QString& layoutKey = {})
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(nav);
        layout->addWidget(&grid);
        nav->setDataSource(&source);
        nav->setButtons({NavButton::Insert});
        grid.setObjectName(QStringLiteral("wwDBGrid7"));
        grid.setDataSource(&source);
        grid.addColumn(QStringLiteral("Cumparator"), QStringLiteral("Client"), 12);
        grid.addColumn(QStringLiteral("Intelegeri"), QStringLiteral("Intelegeri"), 40); // mostly empty
        grid.addColumn(QStringLiteral("Telefon"), QStringLiteral("Tel"), 12);
        if (!layoutKey.isEmpty())
            grid.setLayoutStorage(layoutKey);
        window.resize(width, 280);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        QApplication::processEvents();
    }
    int width(int column) const { return grid.horizontalHeader()->sectionSize(column); }
    // The text's own width in the grid's font, and the margins a cell keeps around it.
    int needs(const QString& text) const { return grid.fontMetrics().horizontalAdvance(text) + 4; }
    bool lastInSight() const
    {
        const QHeaderView* h = grid.horizontalHeader();
        const int last = h->logicalIndex(h->count() - 1);
        return h->sectionViewportPosition(last) + h->sectionSize(last) <= grid.viewport()->width();
    }
    QWidget window;
    DBGrid grid;
    DBNavigator* nav = new DBNavigator(&window);
};

// Counts the cells the grid lays out to learn their widths.
class CountingDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        ++measured;
        return QStyledItemDelegate::sizeHint(option, index);
    }
    mutable int measured = 0;
};

} // namespace

// A name typed into a row and posted widens its column at once, the column configured
// wide for values it does not hold giving way, so that the name shows whole and the last
// column stays in sight; the same for a name typed into a new row.
TEST_F(GridFitting, ANameTypedIntoTheRowsShowsWholeWhileAnEmptyColumnGivesWay)
{
    ShownGrid shown(dsClienti, 560);
    DBGrid& grid = shown.grid;
    const QString names[] = {QStringLiteral("Societatea de Constructii si Montaj Brasov SRL"),
                             QStringLiteral("Intreprinderea de Prefabricate din Beton Sibiu")};
    ASSERT_LT(shown.width(0), shown.needs(names[0])) << "the name does not fit the width the column starts with";

    sys::TypeIntoCell(&grid, 1, QStringLiteral("Cumparator"), names[0]);
    QTest::keyClick(sys::WindowFocus(&grid), Qt::Key_Return); // posts the row
    QApplication::processEvents();
    ASSERT_EQ(stored(QStringLiteral("Telefon"), names[0]).toString(), QStringLiteral("0269222222"));
    EXPECT_GE(shown.width(0), shown.needs(names[0])) << "the typed name cut";
    EXPECT_TRUE(shown.lastInSight());

    // A new row: the navigator's +, the name typed, Enter.
    QTest::mouseClick(shown.nav->button(NavButton::Insert), Qt::LeftButton);
    ASSERT_EQ(clients.state(), db::DataSetState::Insert);
    sys::TypeIntoCell(&grid, grid.currentIndex().row(), QStringLiteral("Cumparator"), names[1]);
    QTest::keyClick(sys::WindowFocus(&grid), Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_TRUE(stored(QStringLiteral("id"), names[1]).isValid());
    EXPECT_GE(shown.width(0), shown.needs(names[1])) << "the new row's name cut";
    EXPECT_TRUE(shown.lastInSight());
}

// A re-read fits the columns to the rows it brings without laying out again a text the
// grid measured before; a grid re-read while hidden measures nothing until it shows,
// and then fits what it shows.
TEST_F(GridFitting, AReReadMeasuresOnlyWhatItHasNotSeenAndAHiddenGridWaitsUntilItShows)
{
    ShownGrid shown(dsClienti, 560);
    DBGrid& grid = shown.grid;
    auto* delegate = new CountingDelegate(&grid);
    grid.setItemDelegate(delegate);
    int coloured = 0; // the colour handler runs for every cell painted or measured
    grid.setCalcCellColors([&](db::Field*, int, bool, CellStyle&) { ++coloured; });
    clients.requery();
    QApplication::processEvents();
    delegate->measured = 0;
    clients.requery();
    QApplication::processEvents();
    EXPECT_EQ(delegate->measured, 0) << "cells laid out again for the same rows";

    // Longer and shorter values come with a re-read; the column follows them.
    const QString longName = QStringLiteral("Cooperativa Mestesugareasca Arta Lemnului Reghin");
    const int before = shown.width(0);
    const auto rename = [&](const QString& from, const QString& to) {
        db::Command(conn, QStringLiteral("update Clienti set Cumparator = ? where Cumparator = ?")).bind(0, to).bind(1, from).execute();
        clients.requery();
        QApplication::processEvents();
    };
    rename(QStringLiteral("Gama Serv"), longName);
    EXPECT_GE(shown.width(0), shown.needs(longName));
    rename(longName, QStringLiteral("Gama Serv"));
    EXPECT_EQ(shown.width(0), before);

    // Hidden: the re-read measures nothing (no cell's colour is asked for its font).
    shown.window.hide();
    coloured = 0;
    rename(QStringLiteral("Gama Serv"), longName);
    EXPECT_EQ(coloured, 0) << "a hidden grid measured its cells";
    shown.window.show();
    QApplication::processEvents();
    EXPECT_GE(shown.width(0), shown.needs(longName)) << "not fitted when shown";
    EXPECT_TRUE(shown.lastInSight());
}

// A grid whose layout is kept for the user fits its columns until the user lays them out:
// the widths that follow the window are the grid's own and are not kept, a resize by hand
// is kept, and a kept layout comes back as it was.
TEST_F(GridFitting, AGridWithAKeptLayoutFitsUntilTheUserLaysItOut)
{
    const QString key = QStringLiteral("reg\\belmisk");
    const QString longName = QStringLiteral("Cooperativa Mestesugareasca Arta Lemnului Reghin");
    db::Command(conn, QStringLiteral("update Clienti set Cumparator = ? where Cumparator = 'Gama Serv'")).bind(0, longName).execute();
    clients.requery();
    int dragged = 0;
    {
        ShownGrid shown(dsClienti, 560, key);
        shown.grid.horizontalHeader()->setStretchLastSection(true);
        for (const int width : {700, 600})
            shown.window.resize(width, 280);
        QApplication::processEvents();
        EXPECT_GE(shown.width(0), shown.needs(longName)) << "the name cut in a grid without a kept layout";
        EXPECT_TRUE(shown.lastInSight());
        shown.window.hide();
        EXPECT_FALSE(sys::Settings().readString(key, QStringLiteral("wwDBGrid7")).has_value())
            << "the grid's own widths kept as the user's";

        // The user drags the second column's right edge 40 pixels further.
        shown.window.show();
        QApplication::processEvents();
        QHeaderView* header = shown.grid.horizontalHeader();
        const QPoint edge(header->sectionViewportPosition(1) + header->sectionSize(1) - 1, header->height() / 2);
        dragged = header->sectionSize(1) + 40;
        QTest::mousePress(header->viewport(), Qt::LeftButton, {}, edge);
        QTest::mouseMove(header->viewport(), edge + QPoint(40, 0));
        QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, edge + QPoint(40, 0));
        ASSERT_EQ(shown.width(1), dragged);
        shown.window.hide();
        ASSERT_TRUE(sys::Settings().readString(key, QStringLiteral("wwDBGrid7")).has_value());
    }
    ShownGrid again(dsClienti, 560, key);
    EXPECT_EQ(again.width(1), dragged) << "the user's layout not kept";
}
