// The invoice entry dialog opened by the main window's "Adauga factura", filled by typing.
#include "dialogs_fixture.h"

#include "platform/testing/grid_input.h"
#include "platform/widgets/db_grid.h"

#include <QPushButton>

namespace incoming::testing {
namespace {

class InvoiceEntryTest : public DialogsTest {
protected:
    struct Typed {
        QDate day, dueDay;
        QString number, series, total, comment;
    };

    // Opens the dialog, types the values and presses OK; a dialog left open is cancelled.
    void enter(const Typed& t, std::function<void(TfrmINOUT&)> before = {})
    {
        modals.onNextModal([&](QDialog& d) {
            auto& f = static_cast<TfrmINOUT&>(d);
            if (before)
                before(f);
            typeDate(f.dtFact, t.day);
            type(f.edNrF, t.number);
            type(f.edSerieF, t.series);
            type(f.edBrut, t.total);
            type(f.edComentariu, t.comment);
            typeDate(f.dtScad, t.dueDay);
            click(f.BitBtn1);
            if (f.isVisible())
                click(f.BitBtn2);
        });
        actions.run(QStringLiteral("AdvToolButton2Click"));
    }
    int invoices() { return baza(QStringLiteral("SELECT count(*) FROM FacturiIntrate")).toInt(); }
};

const QDate March1(2024, 3, 1), March31(2024, 3, 31);

TEST_F(InvoiceEntryTest, RefusesWhatCannotBeStoredAndKeepsNothing)
{
    addSupplier(QStringLiteral("Alfa"));
    addCategory(QStringLiteral("Marfa"));
    ASSERT_NO_FATAL_FAILURE(start());
    struct Case {
        Typed typed;
        QString message;
    } cases[] = {
        {{QDate(), March31, QStringLiteral("17"), {}, QStringLiteral("100"), {}},
         QStringLiteral("Nu ati completat data facturiin sau data scadenta!")},
        {{March1, QDate(), QStringLiteral("17"), {}, QStringLiteral("100"), {}},
         QStringLiteral("Nu ati completat data facturiin sau data scadenta!")},
        {{March1, March31, QStringLiteral("17"), {}, QStringLiteral("0"), {}},
         QStringLiteral("Ati bagat suma 0. Nu se poate!")},
        {{March1, March31, QStringLiteral("17"), {}, QStringLiteral("0,00"), {}},
         QStringLiteral("Ati bagat suma 0. Nu se poate!")},
        {{March1, March31, QStringLiteral("17"), {}, QStringLiteral("0.00"), {}},
         QStringLiteral("Ati bagat suma 0. Nu se poate!")},
        {{March1, March31, QStringLiteral("17"), {}, QString(), {}},
         QStringLiteral("Nu ati completat Nr facturii sau aveti campuri 0!")},
        {{March1, March31, QString(), {}, QStringLiteral("100"), {}},
         QStringLiteral("Nu ati completat Nr facturii sau aveti campuri 0!")},
        {{March1, March31, QStringLiteral("17"), {}, QStringLiteral("abc"), {}},
         QStringLiteral("Total factura nu este un numar: abc")},
        {{March1, March31, QStringLiteral("17"), {}, QStringLiteral("1.234,50"), {}},
         QStringLiteral("Total factura nu este un numar: 1.234,50")},
        {{March1, March31, QStringLiteral("17"), {}, QStringLiteral("99999999999999999"), {}},
         QStringLiteral("Total factura este prea mare: 99999999999999999")},
    };
    for (const Case& c : cases) {
        dialogs.clear();
        enter(c.typed);
        EXPECT_EQ(dialogs.texts(), QStringList{c.message}) << c.typed.total.toStdString();
    }
    EXPECT_EQ(invoices(), 0);
}

// A text holding a NUL (pasted: no key types one) would be cut at it in the invoice list:
// it is refused naming its box, which gets the focus, and nothing is stored.
TEST_F(InvoiceEntryTest, ATextWithANulIsRefusedNamingItsBox)
{
    addSupplier(QStringLiteral("Alfa"));
    addCategory(QStringLiteral("Marfa"));
    ASSERT_NO_FATAL_FAILURE(start());
    const struct {
        QLineEdit* TfrmINOUT::*box;
        QString pasted;
        const char* message;
    } cases[] = {
        {&TfrmINOUT::edSerieF, QString("A") + QChar(0) + "B",
         "Textul pentru campul Seria facturii contine caracterul nul (cod 0), care nu este permis."},
        {&TfrmINOUT::edComentariu, QString("marfa") + QChar(0) + "x",
         "Textul pentru campul Text Factura contine caracterul nul (cod 0), care nu este permis."},
        {&TfrmINOUT::edBrut, QString("100") + QChar(0) + "5",
         "Textul pentru campul Total factura contine caracterul nul (cod 0), care nu este permis."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        dialogs.clear();
        modals.onNextModal([&](QDialog& d) {
            auto& f = static_cast<TfrmINOUT&>(d);
            typeDate(f.dtFact, March1);
            type(f.edNrF, QStringLiteral("17"));
            type(f.edSerieF, QStringLiteral("A"));
            type(f.edBrut, QStringLiteral("100"));
            type(f.edComentariu, QStringLiteral("marfa"));
            typeDate(f.dtScad, March31);
            sys::PasteText(f.*c.box, c.pasted);
            f.edNrF->setFocus();
            click(f.BitBtn1);
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(f.focusWidget(), f.*c.box);
            click(f.BitBtn2);
        });
        actions.run(QStringLiteral("AdvToolButton2Click"));
        EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf8(c.message)});
    }
    EXPECT_EQ(invoices(), 0);
}

// Either decimal separator gives the same total; the number keeps its digits, the series is
// upper case, and the invoice goes to the supplier clicked in the dialog's list under the
// category chosen there, unpaid, with the supplier's balance stored.
TEST_F(InvoiceEntryTest, StoresTheInvoiceForTheChosenSupplierAndCategory)
{
    addSupplier(QStringLiteral("Alfa"), -10);
    const qint64 beta = addSupplier(QStringLiteral("Beta"), 0);
    addCategory(QStringLiteral("Marfa"));
    const qint64 services = addCategory(QStringLiteral("Servicii"));
    ASSERT_NO_FATAL_FAILURE(start());
    for (const QString& total : {QStringLiteral("2345.50"), QStringLiteral("2345,50")}) {
        enter({March1, March31, QStringLiteral("1a7"), QStringLiteral("ab"), total, QStringLiteral("martie")},
              [](TfrmINOUT& f) {
                  // The supplier list is for choosing: typing into it changes no supplier.
                  sys::ExpectTypedKeyChangesNothing(f.wwDBGrid1, QStringLiteral("Denumire"));
                  // Beta (whose place in the list follows its balance) and Servicii, clicked.
                  const auto clickRow = [](widgets::DBGrid* g, int row) {
                      const QRect r = g->visualRect(g->model()->index(row, 0));
                      QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
                  };
                  for (int row = 0; row < f.wwDBGrid1->model()->rowCount(); ++row) {
                      if (f.wwDBGrid1->cellText(row, QStringLiteral("Denumire")) == QLatin1String("Beta"))
                          clickRow(f.wwDBGrid1, row);
                  }
                  clickRow(f.wwDBGrid2, 1);
              });
        EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.lastText().toStdString();
        const qint64 id = baza(QStringLiteral("SELECT max(id) FROM FacturiIntrate")).toLongLong();
        db::Command q(seed, QStringLiteral("SELECT id_cump, NF, SerieFact, Data, DataScad, SumaTotala, Bifat, tipFact, "
                                           "Comentariu FROM FacturiIntrate WHERE id = ?"));
        q.bind(0, id);
        ASSERT_TRUE(q.step());
        EXPECT_EQ(q.column(0).toLongLong(), beta);
        EXPECT_EQ(q.column(1).toDouble(), 17.0);
        EXPECT_EQ(q.column(2).toString(), QStringLiteral("AB"));
        EXPECT_EQ(q.column(3).toString(), QStringLiteral("2024-03-01 00:00:00"));
        EXPECT_EQ(q.column(4).toString(), QStringLiteral("2024-03-31 00:00:00"));
        EXPECT_EQ(db::VariantToCurrency(q.column(5)), suite::Currency::fromValue(2345.5L)) << total.toStdString();
        EXPECT_EQ(q.column(6).toInt(), 0);
        EXPECT_EQ(q.column(7).toLongLong(), services);
        EXPECT_EQ(q.column(8).toString(), QStringLiteral("martie"));
        // The new invoice is the current one of its supplier.
        EXPECT_EQ(dm->CurrentSupplierId(), beta);
        EXPECT_EQ(dm->CurrentInvoiceId(), id);
    }
    EXPECT_DOUBLE_EQ(baza(QStringLiteral("SELECT Sold FROM dep_Furn WHERE CODF = ?"), {beta}).toDouble(), -4691.0);
}

// A negative total makes the supplier owe the firm: it is asked first, naming that; No
// stores nothing, Yes stores it and the supplier's balance turns to the firm's side.
TEST_F(InvoiceEntryTest, ANegativeTotalIsAskedFirst)
{
    const qint64 alfa = addSupplier(QStringLiteral("Alfa"), 0);
    addCategory(QStringLiteral("Marfa"));
    ASSERT_NO_FATAL_FAILURE(start());
    const QString question =
        QStringLiteral("Totalul facturii este negativ (-100,00): furnizorul va datora firmei aceasta suma. "
                       "Salvati factura?");
    dialogs.answer(sys::Answer::No);
    enter({March1, March31, QStringLiteral("5"), {}, QStringLiteral("-100"), {}});
    EXPECT_EQ(dialogs.texts(), QStringList{question});
    EXPECT_EQ(invoices(), 0);

    dialogs.clear();
    dialogs.answer(sys::Answer::Yes);
    enter({March1, March31, QStringLiteral("5"), {}, QStringLiteral("-100"), {}});
    EXPECT_EQ(dialogs.texts(), QStringList{question});
    EXPECT_EQ(invoices(), 1);
    EXPECT_DOUBLE_EQ(baza(QStringLiteral("SELECT SumaTotala FROM FacturiIntrate")).toDouble(), -100.0);
    EXPECT_DOUBLE_EQ(baza(QStringLiteral("SELECT Sold FROM dep_Furn WHERE CODF = ?"), {alfa}).toDouble(), 100.0);
}

// A firm without any category: the invoice is refused with what to do, so that its payment
// has a type and the totals per category count it; once a category exists it is taken.
TEST_F(InvoiceEntryTest, AnInvoiceNeedsACategory)
{
    addSupplier(QStringLiteral("Alfa"));
    ASSERT_NO_FATAL_FAILURE(start());
    const Typed typed{March1, March31, QStringLiteral("17"), {}, QStringLiteral("100"), {}};
    enter(typed);
    EXPECT_EQ(dialogs.texts(),
              QStringList{QStringLiteral("Factura trebuie sa aiba o categorie: adaugati o categorie in lista si alegeti-o.")});
    EXPECT_EQ(invoices(), 0);

    dialogs.clear();
    const qint64 marfa = addCategory(QStringLiteral("Marfa"));
    dm->CatFactIn.requery();
    enter(typed);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
    EXPECT_EQ(baza(QStringLiteral("SELECT tipFact FROM FacturiIntrate")).toLongLong(), marfa);
}

TEST_F(InvoiceEntryTest, EveryOpeningStartsEmptyAndCancelStoresNothing)
{
    addSupplier(QStringLiteral("Alfa"));
    ASSERT_NO_FATAL_FAILURE(start());
    modals.onNextModal([&](QDialog& d) {
        auto& f = static_cast<TfrmINOUT&>(d);
        typeDate(f.dtFact, March1);
        type(f.edNrF, QStringLiteral("5"));
        type(f.edBrut, QStringLiteral("10"));
        QTest::keyClick(&f, Qt::Key_Escape);
    });
    actions.run(QStringLiteral("AdvToolButton2Click"));
    modals.onNextModal([&](QDialog& d) {
        auto& f = static_cast<TfrmINOUT&>(d);
        EXPECT_TRUE(f.edNrF->text().isEmpty());
        EXPECT_EQ(f.edBrut->text(), QStringLiteral("0"));
        EXPECT_TRUE(f.dtFact->isNull());
        EXPECT_TRUE(f.dtScad->isNull());
        click(f.BitBtn2);
    });
    actions.run(QStringLiteral("AdvToolButton2Click"));
    EXPECT_EQ(invoices(), 0);
}

} // namespace
} // namespace incoming::testing
