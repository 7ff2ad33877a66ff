// A small window as the programs build theirs: a client grid, its navigator, a record
// panel and a status bar over the fixture table. It checks that the pieces work
// together and lay out cleanly; with SUITE_SCREENSHOT set it also saves a picture of
// the window there (run it under a real X server to look at it).
#include "widget_fixture.h"

#include "platform/widgets/db_grid.h"
#include "platform/widgets/db_navigator.h"
#include "platform/widgets/grid_dialogs.h"
#include "platform/widgets/incremental_search.h"
#include "platform/widgets/page_control.h"
#include "platform/widgets/record_view_panel.h"
#include "platform/widgets/status_bar.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QSplitter>
#include <QTest>
#include <QVBoxLayout>

using namespace widgets;
using widgets::testing::ClientTable;

namespace {

// Builds a client window from the widget pack over one data source and checks that its pieces
// follow one another. The constructor wires an incremental search, a page control whose first page
// holds the grid, the navigator and a record panel, and a status bar, all to the same DataSource.
// The grid's onUpdateFooter callback fills the footer, and the data source's onDataChange callback
// feeds the status bar. The test moves through the records with the navigator and the search,
// checks that the grid row, the panel editor and the status text agree, and checks that no two
// visible widgets in one layout overlap. With SUITE_SCREENSHOT set it also saves grabs of the
// window and of three dialogs.
class DemoWindow : public QMainWindow {
public:
    // The footer and data-change lambdas capture dsClienti by reference, so the data source must
    // outlive this window.
    explicit DemoWindow(DataSource& dsClienti)
    {
        setWindowTitle(QStringLiteral("Clienti"));
        // Every widget below ends up under central through its layout, and central is parented to
        // the window, so Qt deletes them all with it.
        auto* central = new QWidget(this);
        auto* box = new QVBoxLayout(central);
        box->setContentsMargins(6, 6, 6, 6);

        auto* top = new QHBoxLayout;
        top->addWidget(new QLabel(QStringLiteral("Cauta client")));
        search = new IncrementalSearch;
        search->setDataSource(&dsClienti);
        search->setSearchField(QStringLiteral("Cumparator"));
        search->setFixedWidth(220);
        top->addWidget(search);
        top->addStretch(1);
        box->addLayout(top);

        pages = new PageControl;
        // Only the first page gets a layout and widgets; the second page is left empty.
        QWidget* page = pages->addPage(QStringLiteral("Tabel clienti"));
        pages->addPage(QStringLiteral("Detalii clienti"));
        auto* pageBox = new QVBoxLayout(page);
        wwDBGrid3 = new DBGrid;
        wwDBGrid3->setObjectName(QStringLiteral("wwDBGrid3"));
        wwDBGrid3->setDataSource(&dsClienti);
        wwDBGrid3->addColumn(QStringLiteral("Cumparator"), QStringLiteral("Client"), 22);
        wwDBGrid3->addColumn(QStringLiteral("Sediul"), QStringLiteral("Domiciliu/Sediu"), 22);
        wwDBGrid3->addColumn(QStringLiteral("Telefon"), QStringLiteral("Tel"), 12);
        wwDBGrid3->addColumn(QStringLiteral("Sold"), QStringLiteral("Sold"), 10);
        // addColumn returns a reference to the new column, so its kind and labels can be set after
        // it is added.
        GridColumn& state = wwDBGrid3->addColumn(QStringLiteral("Stare"), QStringLiteral("Stare"), 10);
        state.kind = ColumnKind::CodeToLabel;
        // Stored codes are shown as labels; the test expects row 1 to read "Suspendat", so that
        // record's Stare holds "1".
        state.codeLabels = {{QStringLiteral("0"), QStringLiteral("Activ")}, {QStringLiteral("1"), QStringLiteral("Suspendat")},
                            {QStringLiteral("2"), QStringLiteral("Debransat")}};
        GridColumn& paid = wwDBGrid3->addColumn(QStringLiteral("Achitat"), QStringLiteral("Achitat~la zi"), 7);
        paid.kind = ColumnKind::CheckBox;
        wwDBGrid3->refresh();
        wwDBGrid3->setReadOnly(true);
        wwDBGrid3->setRowSelect(true);
        wwDBGrid3->setAlternatingRowColor(QColor(0xF2, 0xF6, 0xFC));
        wwDBGrid3->setShowFooter(true);
        // The footer counts the data set's records: with the fixture's five rows it writes "
        // Clienti=5" under the Cumparator column.
        wwDBGrid3->onUpdateFooter = [this, &dsClienti] {
            wwDBGrid3->setColumnFooter(QStringLiteral("Cumparator"),
                                       QStringLiteral(" Clienti=") + QString::number(dsClienti.dataSet()->recordCount()));
        };
        // The grid is refreshed again once the read-only, footer and callback settings are in
        // place.
        wwDBGrid3->refresh();
        pageBox->addWidget(wwDBGrid3, 1);

        wwDBNavigator2 = new DBNavigator;
        wwDBNavigator2->setButtons(DBNavigator::MoveButtons() +
                                   QList<NavButton>{NavButton::Insert, NavButton::Post, NavButton::Cancel,
                                                    NavButton::FilterDialog, NavButton::RecordViewDialog,
                                                    NavButton::LocateDialog, NavButton::SearchDialog});
        wwDBNavigator2->setDataSource(&dsClienti);
        // A custom button added after the standard set; its action closes the window.
        wwDBNavigator2->addButton(QStringLiteral("Iesire"), QStringLiteral("Iesire"), QStringLiteral("Inchide fereastra"),
                                  [this] { close(); });
        pageBox->addWidget(wwDBNavigator2);

        auto* details = new QGroupBox(QStringLiteral("Client curent"));
        auto* detailsBox = new QVBoxLayout(details);
        wwRecordViewPanel4 = new RecordViewPanel;
        // The eight field entries are spread over two columns, and some of them carry a
        // tab-separated second part.
        wwRecordViewPanel4->setColumnCount(2);
        wwRecordViewPanel4->setFields({QStringLiteral("Cumparator\tClient"), QStringLiteral("Sediul\tSediul"),
                                       QStringLiteral("Telefon"), QStringLiteral("Sold"), QStringLiteral("Activ"),
                                       QStringLiteral("Achitat"), QStringLiteral("DataContract\tData contract"),
                                       QStringLiteral("Stare")});
        wwRecordViewPanel4->setDataSource(&dsClienti);
        detailsBox->addWidget(wwRecordViewPanel4);
        pageBox->addWidget(details);
        box->addWidget(pages, 1);
        setCentralWidget(central);

        StatusBar1 = new StatusBar;
        StatusBar1->setPanelWidths({100, 150, 250, 220, 50});
        setStatusBar(StatusBar1);
        // The handler returns early while the data set is inactive, so calling it before the data
        // opens is harmless. It fills panels 0 to 2 of the five sized above.
        dsClienti.onDataChange = [this, &dsClienti](db::Field*) {
            db::DataSet& ds = *dsClienti.dataSet();
            if (!ds.active())
                return;
            StatusBar1->setPanelText(0, QStringLiteral("Clienti: ") + QString::number(ds.recordCount()));
            StatusBar1->setPanelText(1, QStringLiteral("Data curenta: 13.12.2026"));
            StatusBar1->setPanelText(2, QStringLiteral("Client curent: ") + ds.fieldByName(QStringLiteral("Cumparator")).asString());
        };
        // The handler is called once by hand, with no field, so the status bar shows the current
        // record before any navigation happens.
        dsClienti.onDataChange(nullptr);
        resize(900, 620);
    }

    IncrementalSearch* search;
    PageControl* pages;
    DBGrid* wwDBGrid3;
    DBNavigator* wwDBNavigator2;
    RecordViewPanel* wwRecordViewPanel4;
    StatusBar* StatusBar1;
};

// Every pair of visible widgets placed by the same layout that overlap, in the whole tree.
void CollectLayoutWidgets(QLayout* layout, QList<QWidget*>& out)
{
    // Only widgets that are visible and sit directly in a layout are collected. Nested layouts are
    // walked, and spacers and hidden widgets are skipped.
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (QWidget* w = item->widget(); w && w->isVisible())
            out << w;
        else if (QLayout* inner = item->layout())
            CollectLayoutWidgets(inner, out);
    }
}

// Each pair of widgets placed under the same parent is compared by geometry and reported as
// "ClassA / ClassB". The search then recurses into every visible child widget, so an empty result
// means that no overlap was found anywhere in the tree.
QStringList Overlaps(QWidget* parent)
{
    QStringList found;
    QList<QWidget*> placed;
    if (parent->layout())
        CollectLayoutWidgets(parent->layout(), placed);
    for (int i = 0; i < placed.size(); ++i)
        for (int j = i + 1; j < placed.size(); ++j)
            if (placed[i]->geometry().intersects(placed[j]->geometry()))
                found << QStringLiteral("%1 / %2").arg(placed[i]->metaObject()->className(),
                                                       placed[j]->metaObject()->className());
    for (QObject* o : parent->children())
        if (auto* w = qobject_cast<QWidget*>(o); w && w->isVisible())
            found << Overlaps(w);
    return found;
}

} // namespace

TEST_F(ClientTable, DemoWindowShowsGridNavigatorAndRecordPanel)
{
    DemoWindow w(dsClienti);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));

    // The fixture table holds five client rows.
    EXPECT_EQ(w.wwDBGrid3->model()->rowCount(), 5);
    EXPECT_EQ(w.wwDBGrid3->columnFooter(QStringLiteral("Cumparator")), QStringLiteral(" Clienti=5"));
    EXPECT_EQ(w.StatusBar1->panelText(2), QStringLiteral("Client curent: Alfa SRL"));
    EXPECT_EQ(w.wwDBGrid3->cellText(1, QStringLiteral("Stare")), QStringLiteral("Suspendat"));

    // Navigator, grid, panel and status bar move together.
    w.wwDBNavigator2->pressButton(NavButton::Next);
    // Next moves the current record from row 0 to row 1, and the grid and panel follow it.
    EXPECT_EQ(w.wwDBGrid3->currentIndex().row(), 1);
    EXPECT_EQ(qobject_cast<QLineEdit*>(w.wwRecordViewPanel4->editorFor(QStringLiteral("Telefon")))->text(),
              QStringLiteral("0269222222"));
    EXPECT_EQ(w.StatusBar1->panelText(2), QStringLiteral("Client curent: Beta Prod"));
    QTest::keyClicks(w.search, QStringLiteral("gam"));
    // searchNow applies the typed text right away; the grid is expected to land on row 4.
    w.search->searchNow();
    EXPECT_EQ(w.wwDBGrid3->currentIndex().row(), 4);

    // Compared with an empty list, so a failure prints each overlapping pair.
    EXPECT_EQ(Overlaps(&w), QStringList());

    const QString out = qEnvironmentVariable("SUITE_SCREENSHOT");
    if (!out.isEmpty()) {
        // Rewinds to the first record and waits briefly so that pending paints finish before the
        // grab.
        w.wwDBNavigator2->pressButton(NavButton::First);
        QTest::qWait(200);
        EXPECT_TRUE(w.grab().save(out));
        // The grid pack's dialogs on the same table, for a look at them too.
        RecordViewDialog record(dsClienti, {}, &w);
        FilterDialog filter(dsClienti, &w);
        LocateDialog locate(dsClienti, &w);
        int n = 0;
        for (QDialog* d : std::initializer_list<QDialog*>{&record, &filter, &locate}) {
            d->show();
            QTest::qWait(100);
            // The counter is pre-incremented, so an output of shot.png gives shot-dialog1.png,
            // shot-dialog2.png and shot-dialog3.png.
            EXPECT_TRUE(d->grab().save(QString(out).replace(QStringLiteral(".png"), QStringLiteral("-dialog%1.png").arg(++n))));
            d->hide();
        }
    }
}
