// The new supplier dialog opened by the main window's "Adauga furnizor", filled by typing.
#include "dialogs_fixture.h"

#include <QPushButton>

namespace incoming::testing {
namespace {

using NewSupplierTest = DialogsTest;

// Every edit goes to its own column, the new supplier becomes the current one even beside an
// older supplier of the same name, and the next opening starts empty.
TEST_F(NewSupplierTest, StoresEveryFieldInItsColumnAndSelectsTheNewSupplier)
{
    // An older supplier with the same name as the one typed below, so the id check after the run
    // proves that a new row was added rather than the older one being reused by name.
    const qint64 older = addSupplier(QStringLiteral("Alfa SRL"), -50);
    ASSERT_NO_FATAL_FAILURE(start());
    // Each field pairs a pointer-to-member with its column, so one table drives the typing, the
    // column checks and the emptiness check on reopening, whichever dialog instance the handler
    // receives.
    struct Field {
        QLineEdit* TfrmClientNou::*edit;
        const char* column;
        const char* typed;
    };
    const Field fields[] = {
        {&TfrmClientNou::edCumparator, "Denumire", "Alfa SRL"},
        {&TfrmClientNou::edSediu, "Sediul", "Str. Lunga 1"},
        {&TfrmClientNou::edCUI, "CIF", "RO123"},
        {&TfrmClientNou::edRC, "RegCom", "J40/1/2000"},
        {&TfrmClientNou::edJudet, "Judet", "Cluj"},
        {&TfrmClientNou::edZona, "Localitate", "Dej"},
        {&TfrmClientNou::edCont, "ContLei", "RO49AAAA"},
        {&TfrmClientNou::edBanca, "Banca1", "BT"},
        {&TfrmClientNou::edTel, "Telefon", "0264111"},
        {&TfrmClientNou::edMobil, "Mobil", "0744111"},
        {&TfrmClientNou::edContact, "PersContact", "Ion"},
        {&TfrmClientNou::edFax, "Fax", "0264222"},
        {&TfrmClientNou::edEmail, "email", "ion@alfa.ro"},
    };
    // The script is set before the action runs, so it acts on the dialog that the action opens and
    // saves through its button.
    modals.onNextModal([&](QDialog& d) {
        auto& f = static_cast<TfrmClientNou&>(d);
        for (const Field& field : fields)
            type(f.*field.edit, QString::fromUtf8(field.typed));
        click(f.BitBtn1);
    });
    actions.run(QStringLiteral("Adaugaclient1Click"));
    // max(CODF) gives the newest supplier's id as long as ids grow; had the older row been reused,
    // this would equal older and the next assertion would stop the test.
    const qint64 id = baza(QStringLiteral("SELECT max(CODF) FROM dep_Furn")).toLongLong();
    ASSERT_NE(id, older);
    for (const Field& field : fields)
        EXPECT_EQ(baza(QStringLiteral("SELECT %1 FROM dep_Furn WHERE CODF = ?").arg(QString::fromUtf8(field.column)), {id})
                      .toString(),
                  QString::fromUtf8(field.typed))
            << field.column;
    // Sold stays NULL for a new supplier instead of zero, because none of the typed boxes sets it.
    EXPECT_TRUE(baza(QStringLiteral("SELECT Sold FROM dep_Furn WHERE CODF = ?"), {id}).isNull());
    // The new id becomes the current supplier even though the older supplier carries the same
    // name.
    EXPECT_EQ(dm->CurrentSupplierId(), id);

    // On the second opening, every box filled in the first run must be empty, and Escape closes
    // the dialog without saving, so the count stays at 2 (the older supplier plus the new one).
    modals.onNextModal([&](QDialog& d) {
        auto& f = static_cast<TfrmClientNou&>(d);
        for (const Field& field : fields)
            EXPECT_TRUE((f.*field.edit)->text().isEmpty()) << field.column;
        QTest::keyClick(f.edCumparator, Qt::Key_Escape);
    });
    actions.run(QStringLiteral("Adaugaclient1Click"));
    EXPECT_EQ(baza(QStringLiteral("SELECT count(*) FROM dep_Furn")).toInt(), 2);
}

// A text holding a NUL (pasted: no key types one) would be cut at it in the supplier list:
// it is refused naming its box, which gets the focus, and nothing is stored.
TEST_F(NewSupplierTest, ATextWithANulIsRefusedNamingItsBox)
{
    ASSERT_NO_FATAL_FAILURE(start());
    // The NUL sits between two visible parts, so the text is not blank and only the NUL can cause
    // the refusal.
    const QString nul = QString("Beta") + QChar(0) + "SRL";
    const struct {
        QLineEdit* TfrmClientNou::*box;
        const char* message;
    } cases[] = {
        {&TfrmClientNou::edCumparator, "Textul pentru campul Denumire contine caracterul nul (cod 0), care nu este permis."},
        {&TfrmClientNou::edZona, "Textul pentru campul Adresa contine caracterul nul (cod 0), care nu este permis."},
        {&TfrmClientNou::edEmail, "Textul pentru campul E-mail contine caracterul nul (cod 0), care nu este permis."},
    };
    // Each case pastes into a different box; the cleared dialogs leave texts() holding only that
    // case's message.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        dialogs.clear();
        modals.onNextModal([&](QDialog& d) {
            auto& f = static_cast<TfrmClientNou&>(d);
            // A valid name is typed first, so the required-name check cannot be what refuses the
            // save.
            type(f.edCumparator, QStringLiteral("Beta SRL"));
            sys::PasteText(f.*c.box, nul);
            // Focus is moved away first, so the focus check proves that the refusal moves it back
            // to the box holding the NUL.
            f.edTel->setFocus();
            click(f.BitBtn1);
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(f.focusWidget(), f.*c.box);
            QTest::keyClick(&f, Qt::Key_Escape);
        });
        actions.run(QStringLiteral("Adaugaclient1Click"));
        EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf8(c.message)});
    }
    // None of the three refused saves wrote a row, and this test adds no supplier of its own.
    EXPECT_EQ(baza(QStringLiteral("SELECT count(*) FROM dep_Furn")).toInt(), 0);
}

TEST_F(NewSupplierTest, ANameIsRequired)
{
    ASSERT_NO_FATAL_FAILURE(start());
    modals.onNextModal([&](QDialog& d) {
        auto& f = static_cast<TfrmClientNou&>(d);
        // A name of spaces only is refused as missing, even with another box filled in.
        type(f.edCumparator, QStringLiteral("   "));
        type(f.edContact, QStringLiteral("Ion"));
        click(f.BitBtn1);
        EXPECT_TRUE(f.isVisible());
        QTest::keyClick(&f, Qt::Key_Escape);
    });
    actions.run(QStringLiteral("Adaugaclient1Click"));
    // Only this single message is shown, and nothing is stored because the dialog was closed with
    // Escape.
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Nu ati completat Denumirea!")});
    EXPECT_EQ(baza(QStringLiteral("SELECT count(*) FROM dep_Furn")).toInt(), 0);
}

} // namespace
} // namespace incoming::testing
