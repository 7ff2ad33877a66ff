// The navigator: its buttons' states, delete confirmation, hooks, custom buttons,
// bookmarks, and the grid pack's dialogs it opens.
#include "widget_fixture.h"

#include "platform/widgets/db_navigator.h"
#include "platform/widgets/grid_dialogs.h"
#include "platform/widgets/incremental_search.h"
#include "platform/widgets/record_view_panel.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/db_grid.h"
#include "platform/testing/date_input.h"
#include "platform/testing/grid_input.h"
#include "platform/testing/time_budget.h"
#include "platform/widgets/db_date_time_picker.h"

#include "platform/db/command.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

using namespace widgets;
using widgets::testing::ClientTable;

namespace {

class Navigator : public ClientTable {
protected:
    void SetUp() override
    {
        ClientTable::SetUp();
        nav.setDataSource(&dsClienti);
        nav.show();
    }
    QString current() const { return clients.fieldByName(QStringLiteral("Cumparator")).asString(); }
    bool enabled(NavButton b) const { return nav.button(b)->isEnabled(); }
    DBNavigator nav;
};

} // namespace

TEST_F(Navigator, MovesAndButtonStatesFollowTheDataSet)
{
    nav.setButtons({NavButton::First, NavButton::Prior, NavButton::Next, NavButton::Last, NavButton::NextPage,
                    NavButton::Insert, NavButton::Edit, NavButton::Post, NavButton::Cancel});
    EXPECT_FALSE(nav.button(NavButton::Delete)->isVisible()); // not in the chosen subset
    EXPECT_FALSE(enabled(NavButton::First));
    EXPECT_TRUE(enabled(NavButton::Next));
    EXPECT_FALSE(enabled(NavButton::Post));

    QTest::mouseClick(nav.button(NavButton::Next), Qt::LeftButton);
    EXPECT_EQ(current(), QStringLiteral("Beta Prod"));
    nav.pageSize = 2;
    nav.pressButton(NavButton::NextPage);
    EXPECT_EQ(clients.recNo(), 4);
    nav.pressButton(NavButton::Last);
    EXPECT_FALSE(enabled(NavButton::Next));
    EXPECT_FALSE(enabled(NavButton::Last));
    EXPECT_TRUE(enabled(NavButton::Prior));

    nav.pressButton(NavButton::Edit);
    EXPECT_EQ(clients.state(), db::DataSetState::Edit);
    EXPECT_TRUE(enabled(NavButton::Post));
    EXPECT_FALSE(enabled(NavButton::Insert));
    clients.fieldByName(QStringLiteral("Telefon")).setAsString(QStringLiteral("0722000000"));
    nav.pressButton(NavButton::Post);
    EXPECT_EQ(stored(QStringLiteral("Telefon"), QStringLiteral("Gama Serv")).toString(), QStringLiteral("0722000000"));

    nav.pressButton(NavButton::Insert);
    EXPECT_EQ(clients.state(), db::DataSetState::Insert);
    nav.pressButton(NavButton::Cancel);
    EXPECT_EQ(clients.recordCount(), 5);
    // A button left out of the subset does nothing when pressed by code.
    nav.pressButton(NavButton::Delete);
    EXPECT_EQ(clients.recordCount(), 5);
}

TEST_F(Navigator, DeleteAsksFirst)
{
    nav.setButtons({NavButton::Delete});
    clients.setRecNo(2);
    dialogs.answer(sys::Answer::Cancel);
    nav.pressButton(NavButton::Delete);
    EXPECT_EQ(clients.recordCount(), 5);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Stergeti inregistrarea curenta?"));
    dialogs.answer(sys::Answer::Ok);
    nav.pressButton(NavButton::Delete);
    EXPECT_EQ(clients.recordCount(), 4);
    EXPECT_FALSE(stored(QStringLiteral("id"), QStringLiteral("Beta Prod")).isValid());
}

TEST_F(Navigator, HooksRunAroundTheButtonAndMayStopIt)
{
    QStringList log;
    nav.beforeAction = [&](NavButton b) {
        log << QStringLiteral("before");
        if (b == NavButton::Insert && clients.recordCount() >= 5)
            db::Abort();
    };
    nav.onClick = [&](NavButton) { log << QStringLiteral("after ") + current(); };
    nav.pressButton(NavButton::Next);
    nav.pressButton(NavButton::Insert);
    EXPECT_EQ(log, (QStringList{QStringLiteral("before"), QStringLiteral("after Beta Prod"), QStringLiteral("before")}));
    EXPECT_EQ(clients.state(), db::DataSetState::Browse);
    EXPECT_TRUE(dialogs.texts().isEmpty()); // a silent abort shows nothing

    // An error in a hook reaches the error box and the action does not run.
    nav.beforeAction = [](NavButton) { throw std::runtime_error("Nu se poate"); };
    nav.pressButton(NavButton::Last);
    EXPECT_EQ(current(), QStringLiteral("Beta Prod"));
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Nu se poate"));
}

TEST_F(Navigator, CustomButtonsKeepWhatCodeSets)
{
    int exports = 0;
    QToolButton* excel = nav.addButton(QStringLiteral("wwDBNavigator3Button1"), QStringLiteral("Export Excel"),
                                       QStringLiteral("Exporta in Excel"), [&] { ++exports; });
    EXPECT_EQ(excel->text(), QStringLiteral("Export Excel"));
    EXPECT_EQ(excel->toolTip(), QStringLiteral("Exporta in Excel"));
    QTest::mouseClick(excel, Qt::LeftButton);
    EXPECT_EQ(exports, 1);

    nav.setButtonEnabled(QStringLiteral("wwDBNavigator3Button1"), false);
    nav.pressButton(QStringLiteral("wwDBNavigator3Button1"));
    QTest::mouseClick(excel, Qt::LeftButton);
    EXPECT_EQ(exports, 1);
    // Moving the dataset re-enables the standard buttons, not this one.
    nav.pressButton(NavButton::Next);
    EXPECT_FALSE(excel->isEnabled());
    nav.setButtonEnabled(QStringLiteral("wwDBNavigator3Button1"), true);
    nav.pressButton(QStringLiteral("wwDBNavigator3Button1"));
    EXPECT_EQ(exports, 2);

    nav.setHint(NavButton::Insert, QStringLiteral("Introducere produs nou"));
    EXPECT_EQ(nav.button(NavButton::Insert)->toolTip(), QStringLiteral("Introducere produs nou"));
}

TEST_F(Navigator, BookmarkAndBackToIt)
{
    nav.setButtons({NavButton::SaveBookmark, NavButton::RestoreBookmark, NavButton::Last});
    EXPECT_FALSE(enabled(NavButton::RestoreBookmark));
    clients.setRecNo(3);
    nav.pressButton(NavButton::SaveBookmark);
    nav.pressButton(NavButton::Last);
    nav.pressButton(NavButton::RestoreBookmark);
    EXPECT_EQ(current(), QStringLiteral("Betonul SA"));
}

TEST_F(Navigator, FilterDialogFiltersBySeveralFields)
{
    nav.setButtons({NavButton::FilterDialog});
    windows.onNextModal([](QDialog& d) {
        auto& f = static_cast<FilterDialog&>(d);
        f.setValue(QStringLiteral("Cumparator"), QStringLiteral("bet"));
        f.setValue(QStringLiteral("Stare"), QStringLiteral("2"));
        EXPECT_EQ(f.expression(), QStringLiteral("[Cumparator] like 'bet%' escape '\\' and [Stare] = 2"));
        f.accept();
    });
    nav.pressButton(NavButton::FilterDialog);
    EXPECT_EQ(clients.recordCount(), 1);
    EXPECT_EQ(current(), QStringLiteral("Betonul SA"));

    // A quote typed by the user stays inside the value; "Anuleaza filtrul" shows all again.
    windows.onNextModal([](QDialog& d) {
        auto& f = static_cast<FilterDialog&>(d);
        f.setMatch(FilterDialog::Match::Anywhere);
        f.setValue(QStringLiteral("Sediul"), QStringLiteral("O'Neil"));
        EXPECT_EQ(f.expression(), QStringLiteral("[Sediul] like '%O''Neil%' escape '\\'"));
        f.clearFilter();
        f.reject();
    });
    nav.pressButton(NavButton::FilterDialog);
    EXPECT_EQ(clients.recordCount(), 5);

    // A number field given letters: a message and the dialog stays open.
    windows.onNextModal([](QDialog& d) {
        auto& f = static_cast<FilterDialog&>(d);
        f.setValue(QStringLiteral("Stare"), QStringLiteral("doi"));
        f.accept();
        EXPECT_TRUE(f.isVisible());
        f.reject();
    });
    nav.pressButton(NavButton::FilterDialog);
    EXPECT_TRUE(dialogs.lastText().contains(QStringLiteral("doi")));
}

namespace {

// Fills the "Telefon" value of the open filter dialog (typed key by key, or pasted), picks
// the match on its round mark and presses OK, all with the mouse and keys.
void FilterTelefon(QDialog& d, const QString& value, FilterDialog::Match match, bool paste = false)
{
    auto* values = d.findChild<QTableWidget*>();
    ASSERT_NE(values, nullptr);
    int row = 0;
    while (row < values->rowCount() && values->item(row, 0)->text() != QStringLiteral("Telefon"))
        ++row;
    ASSERT_LT(row, values->rowCount());
    const QRect cell = values->visualItemRect(values->item(row, 1));
    QTest::mouseClick(values->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::keyClicks(values->viewport(), value.left(1)); // typing opens the editor
    auto* editor = values->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    if (paste) {
        QApplication::clipboard()->setText(value);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    } else {
        QTest::keyClicks(editor, value.mid(1));
    }
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents(); // the editor hands its text over once its own key handling ends
    const char* radio = match == FilterDialog::Match::Exact   ? "Exact"
                        : match == FilterDialog::Match::Start ? "La inceput"
                                                              : "Oriunde";
    for (QRadioButton* b : d.findChildren<QRadioButton*>())
        if (b->text().remove(QLatin1Char('&')) == QLatin1String(radio)) // on its round mark
            QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->height() / 2, b->height() / 2));
    for (QPushButton* b : d.findChildren<QPushButton*>())
        if (b->text().remove(QLatin1Char('&')) == QLatin1String("OK"))
            QTest::mouseClick(b, Qt::LeftButton);
}

} // namespace

// Every match finds the text as typed: '%' and '*' in it are characters, not wildcards
// ("50%" does not find "50 kg"); "La inceput" and "Oriunde" add only their own wildcard.
TEST_F(Navigator, FilterTakesWildcardCharactersLiterally)
{
    db::Command(conn, "UPDATE Clienti SET Telefon = CASE Cumparator WHEN 'Alfa SRL' THEN '50%' "
                      "WHEN 'Beta Prod' THEN '50 kg' WHEN 'Betonul SA' THEN '5*' WHEN 'Delta Com' THEN '5* kg' "
                      "ELSE '50' END")
        .execute();
    clients.requery();
    nav.setButtons({NavButton::FilterDialog});
    const struct {
        const char* typed;
        FilterDialog::Match match;
        QStringList found;
    } cases[] = {
        {"50%", FilterDialog::Match::Exact, {"Alfa SRL"}},
        {"5*", FilterDialog::Match::Exact, {"Betonul SA"}},
        {"50", FilterDialog::Match::Exact, {"Gama Serv"}},
        {"50%", FilterDialog::Match::Start, {"Alfa SRL"}},
        {"5*", FilterDialog::Match::Start, {"Betonul SA", "Delta Com"}},
        {"50", FilterDialog::Match::Start, {"Alfa SRL", "Beta Prod", "Gama Serv"}},
        {"5*", FilterDialog::Match::Anywhere, {"Betonul SA", "Delta Com"}},
        {"%", FilterDialog::Match::Anywhere, {"Alfa SRL"}},
        {"* k", FilterDialog::Match::Anywhere, {"Delta Com"}},
        {"KG", FilterDialog::Match::Anywhere, {"Beta Prod", "Delta Com"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " " + std::to_string(int(c.match)));
        windows.onNextModal([&](QDialog& d) { FilterTelefon(d, QString::fromLatin1(c.typed), c.match); });
        nav.pressButton(NavButton::FilterDialog);
        QStringList found;
        for (clients.first(); !clients.eof(); clients.next())
            found << current();
        EXPECT_EQ(found.join(" | ").toStdString(), c.found.join(" | ").toStdString());
        EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
        clients.setFiltered(false);
    }
}

// A value as long as a page (pasted: the box keeps 32,767 characters of it; or 100,000
// given to the dialog) matches nothing, at once and without a word in the log.
TEST_F(Navigator, AFilterValueAsLongAsAPageEndsAtOnce)
{
    nav.setButtons({NavButton::FilterDialog});
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            // The headless platform's own note on each window shown is not the filter's.
            if (type != QtDebugMsg && !text.contains(QLatin1String("propagateSizeHints")))
                warnings << text.left(200);
        });
    const QString value = QString(QStringLiteral("0257%*")).repeated(100000 / 7 + 1).left(100000);
    for (const FilterDialog::Match match : {FilterDialog::Match::Start, FilterDialog::Match::Anywhere}) {
        QElapsedTimer clock;
        clock.start();
        windows.onNextModal([&](QDialog& d) { FilterTelefon(d, value, match, /*paste=*/true); });
        nav.pressButton(NavButton::FilterDialog);
        EXPECT_TRUE(clients.filtered());
        EXPECT_TRUE(clients.isEmpty());
        windows.onNextModal([&](QDialog& d) {
            auto& f = static_cast<FilterDialog&>(d);
            f.setValue(QStringLiteral("Telefon"), value);
            f.setMatch(match);
            f.accept();
        });
        nav.pressButton(NavButton::FilterDialog);
        EXPECT_TRUE(clients.filtered());
        EXPECT_TRUE(clients.isEmpty());
        EXPECT_LT(clock.elapsed(), sys::TimeBudgetMs(2000));
        clients.setFiltered(false);
    }
    qInstallMessageHandler(previous);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').left(300).toStdString();
}

TEST_F(Navigator, LocateDialogFindsFirstAndNext)
{
    nav.setButtons({NavButton::LocateDialog});
    windows.onNextModal([&](QDialog& d) {
        auto& l = static_cast<LocateDialog&>(d);
        l.setField(QStringLiteral("Cumparator"));
        l.setValue(QStringLiteral("bet"));
        EXPECT_TRUE(l.findFirst());
        EXPECT_EQ(current(), QStringLiteral("Beta Prod"));
        EXPECT_TRUE(l.findNext());
        EXPECT_EQ(current(), QStringLiteral("Betonul SA"));
        EXPECT_FALSE(l.findNext());
        l.setCaseInsensitive(false);
        EXPECT_FALSE(l.findFirst());
        l.reject();
    });
    nav.pressButton(NavButton::LocateDialog);
    EXPECT_EQ(dialogs.count(sys::ScriptedDialogs::Call::Message), 2);
    EXPECT_EQ(current(), QStringLiteral("Betonul SA"));
}

TEST_F(Navigator, SearchDialogTypesAheadAndCancelGoesBack)
{
    nav.setButtons({NavButton::SearchDialog});
    windows.onNextModal([&](QDialog& d) {
        auto& s = static_cast<SearchDialog&>(d);
        s.setField(QStringLiteral("Cumparator"));
        QTest::keyClicks(s.searchBox(), QStringLiteral("del"));
        s.searchBox()->searchNow();
        EXPECT_EQ(current(), QStringLiteral("Delta Com"));
        s.reject();
    });
    nav.pressButton(NavButton::SearchDialog);
    EXPECT_EQ(current(), QStringLiteral("Alfa SRL"));
    windows.onNextModal([&](QDialog& d) {
        auto& s = static_cast<SearchDialog&>(d);
        s.setField(QStringLiteral("Cumparator"));
        QTest::keyClicks(s.searchBox(), QStringLiteral("g"));
        s.searchBox()->searchNow();
        s.accept();
    });
    nav.pressButton(NavButton::SearchDialog);
    EXPECT_EQ(current(), QStringLiteral("Gama Serv"));
}

TEST_F(Navigator, RecordViewDialogEditsTheCurrentRow)
{
    nav.setButtons({NavButton::RecordViewDialog});
    nav.recordViewFields = {QStringLiteral("Cumparator\tClient"), QStringLiteral("Telefon"), QStringLiteral("Sold")};
    clients.setRecNo(4);
    windows.onNextModal([&](QDialog& d) {
        auto& r = static_cast<RecordViewDialog&>(d);
        EXPECT_EQ(r.panel()->shownFields(),
                  (QStringList{QStringLiteral("Cumparator"), QStringLiteral("Telefon"), QStringLiteral("Sold")}));
        auto* phone = qobject_cast<DBEdit*>(r.panel()->editorFor(QStringLiteral("Telefon")));
        ASSERT_NE(phone, nullptr);
        EXPECT_EQ(phone->text(), QStringLiteral("0257444444"));
        phone->setFocus();
        phone->selectAll();
        QTest::keyClicks(phone, QStringLiteral("0744"));
        r.accept();
    });
    nav.pressButton(NavButton::RecordViewDialog);
    EXPECT_EQ(clients.state(), db::DataSetState::Browse);
    EXPECT_EQ(stored(QStringLiteral("Telefon"), QStringLiteral("Delta Com")).toString(), QStringLiteral("0744"));
}

namespace {

// A window as the programs build them: a grid, an edit box and a navigator on one dataset.
class NavigatorWindow : public ClientTable {
protected:
    void SetUp() override
    {
        ClientTable::SetUp();
        auto* layout = new QVBoxLayout(&window);
        grid = new DBGrid(&window);
        grid->setDataSource(&dsClienti);
        grid->addColumn(QStringLiteral("Cumparator"), QStringLiteral("Client"), 20);
        grid->addColumn(QStringLiteral("Telefon"), QStringLiteral("Tel"), 12);
        grid->addColumn(QStringLiteral("Stare"), QStringLiteral("Stare"), 6);
        sediu = new DBEdit(&window);
        sediu->setDataSource(&dsClienti);
        sediu->setDataField(QStringLiteral("Sediul"));
        nav = new DBNavigator(&window);
        nav->setDataSource(&dsClienti);
        for (QWidget* w : {static_cast<QWidget*>(grid), static_cast<QWidget*>(sediu), static_cast<QWidget*>(nav)})
            layout->addWidget(w);
        window.resize(600, 400);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void click(NavButton b) { QTest::mouseClick(nav->button(b), Qt::LeftButton); }
    QLineEdit* openEditor() const
    {
        for (QLineEdit* e : grid->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible()) // a closed editor hides and goes later
                return e;
        return nullptr;
    }

    QWidget window;
    DBGrid* grid = nullptr;
    DBEdit* sediu = nullptr;
    DBNavigator* nav = nullptr;
};

} // namespace

// A cell typed into and left open is written before the button acts: the post saves it,
// a move saves it and moves on, a cancel drops it with the row; the dataset's refusal of
// the typed value stops the post with its message and keeps the text for mending.
TEST_F(NavigatorWindow, ButtonsFirstTakeWhatIsTypedInAnOpenCell)
{
    struct Case {
        const char* what;
        NavButton start; // Refresh: no button first, the row is browsed
        int row;         // -1: the row the insert makes
        const char* field;
        const char* typed;
        NavButton press;
        const char* client; // the row to look at afterwards
        const char* column;
        const char* stored; // nullptr: no such row stored
        const char* message;
    };
    const Case cases[] = {
        {"Edit then Post", NavButton::Edit, 1, "Telefon", "0740123456", NavButton::Post, "Beta Prod", "Telefon",
         "0740123456", ""},
        {"browsing, then Next", NavButton::Refresh, 2, "Telefon", "0264999", NavButton::Next, "Betonul SA", "Telefon",
         "0264999", ""},
        {"Edit then Cancel", NavButton::Edit, 3, "Telefon", "111", NavButton::Cancel, "Delta Com", "Telefon",
         "0257444444", ""},
        {"a value the field refuses", NavButton::Edit, 4, "Stare", "300", NavButton::Post, "Gama Serv", "Stare", "9",
         "Valoarea 300 nu este permisa pentru campul Stare (intre 0 si 255)."},
        {"+ then Post", NavButton::Insert, -1, "Cumparator", "Omega SRL", NavButton::Post, "Omega SRL", "Cumparator",
         "Omega SRL", ""},
        {"+ then Cancel", NavButton::Insert, -1, "Cumparator", "Psi SRL", NavButton::Cancel, "Psi SRL", "Cumparator",
         nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.clear();
        clients.setRecNo(c.row < 0 ? 1 : c.row + 1); // the new rows come last: the rows before keep their places
        if (c.start != NavButton::Refresh)
            click(c.start);
        const int row = c.row < 0 ? clients.recNo() - 1 : c.row;
        sys::TypeIntoCell(grid, row, QString::fromUtf8(c.field), QString::fromUtf8(c.typed));
        ASSERT_NE(openEditor(), nullptr);
        click(c.press);
        EXPECT_EQ(dialogs.texts().join('\n').toStdString(), c.message);
        const QVariant stored = this->stored(QString::fromUtf8(c.column), QString::fromUtf8(c.client));
        if (c.stored)
            EXPECT_EQ(stored.toString().toStdString(), c.stored);
        else
            EXPECT_FALSE(stored.isValid());
        if (*c.message) {
            // Refused: the row is still being edited and the cell still holds the text.
            EXPECT_EQ(clients.state(), db::DataSetState::Edit);
            ASSERT_NE(openEditor(), nullptr);
            EXPECT_EQ(openEditor()->text(), QString::fromUtf8(c.typed));
            click(NavButton::Cancel);
        }
        EXPECT_EQ(clients.state(), db::DataSetState::Browse);
        EXPECT_EQ(openEditor(), nullptr); // nothing typed stays on screen that the row lacks
    }
    // The move went on to the next row after saving.
    EXPECT_EQ(clients.recordCount(), 6);
}

// An edit box typed into and not left: the navigator's move saves it (a click on a
// navigator button does not take the focus, so the box is still being typed into).
TEST_F(NavigatorWindow, MoveSavesTheTextOfAnEditBoxStillBeingTyped)
{
    clients.setRecNo(2);
    QTest::mouseClick(sediu, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), sediu);
    QTest::keyClick(sediu, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(sediu, QStringLiteral("Sibiu, str. Vie 7"));
    click(NavButton::Next);
    EXPECT_EQ(clients.recNo(), 3);
    EXPECT_EQ(stored(QStringLiteral("Sediul"), QStringLiteral("Beta Prod")).toString(),
              QStringLiteral("Sibiu, str. Vie 7"));
}

// A date typed into a data-aware date box and not finished is not posted as another date:
// ✔ clicked over a day the month lacks gives the message and stores nothing; mended, ✔
// stores the date typed.
TEST_F(NavigatorWindow, PostTakesTheTypedDateOrRefusesAnImpossibleOne)
{
    auto* picker = new DBDateTimePicker(&window);
    window.layout()->addWidget(picker);
    picker->setDataSource(&dsClienti);
    picker->setDataField(QStringLiteral("DataContract"));
    picker->show();
    clients.setRecNo(3); // Betonul SA, 30.06.2023
    click(NavButton::Edit);
    picker->setFocus();
    sys::ClickIntoDateBox(picker, 1);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("31"));
    click(NavButton::Post);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Data 31.06.2023 nu exista: iunie 2023 are 30 de zile.")});
    EXPECT_EQ(clients.state(), db::DataSetState::Edit);
    EXPECT_EQ(stored(QStringLiteral("DataContract"), QStringLiteral("Betonul SA")).toString(),
              QStringLiteral("2023-06-30 00:00:00"));

    sys::ClickIntoDateBox(picker, 4);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("07"));
    click(NavButton::Post);
    EXPECT_EQ(dialogs.texts().size(), 1);
    EXPECT_EQ(clients.state(), db::DataSetState::Browse);
    EXPECT_EQ(stored(QStringLiteral("DataContract"), QStringLiteral("Betonul SA")).toString(),
              QStringLiteral("2023-07-31 00:00:00"));
}
