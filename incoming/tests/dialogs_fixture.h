/*
 * Runs each test on a suite folder built from SUITE_SOURCE_DIR. SetUp opens direct connections to
 * baza.db and rc.db, so a test can write seed rows before start() creates the data module on the
 * Ostrela folder and installs the three dialogs under one owner widget. The add helpers write rows
 * with plain SQL, and baza and rc read single values back. type, typeDate and click drive widgets
 * through QTest events, so the dialogs' own key and click handling runs.
 */
#pragma once
// The program's data module started on a suite folder, with the invoice entry, payment and
// new-supplier dialogs installed as the program installs them; message boxes and modal
// windows are scripted. Rows are written before the start through `rows`.
#include "incoming/data/data_module.h"
#include "incoming/invoices/invoice_entry_dialog.h"
#include "incoming/invoices/invoice_entry_wiring.h"
#include "incoming/payments/payment_dialog.h"
#include "incoming/payments/payment_wiring.h"
#include "incoming/suppliers/new_supplier_dialog.h"
#include "incoming/suppliers/supplier_wiring.h"
#include "ledgers/cash/testing/cash_fixture.h"
#include "platform/db/value.h"
#include "platform/testing/test_dialogs.h"
#include "platform/testing/test_suite_fixture.h"
#include "platform/testing/test_windows.h"
#include "platform/testing/type_text.h"
#include "platform/widgets/date_time_picker.h"
#include "platform/widgets/plugged_actions.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace incoming::testing {

class DialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        suite = std::make_unique<sys::TestSuiteFolder>(sys::TestSuiteFolder::SuiteDatabases(SUITE_SOURCE_DIR));
        seed.open(suite->path(QStringLiteral("Kestova/db/baza.db")));
        cashSeed.open(suite->path(QStringLiteral("Dum_Trel/db/rc.db")));
    }
    void TearDown() override
    {
        owner.reset(); // the dialogs go before the data module they show
        dm.reset();
    }

    void start()
    {
        // The ASSERT_TRUE below returns only from start(), so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop the test when the data module fails to open.
        dm = std::make_unique<Tdm>();
        ASSERT_TRUE(dm->DataModuleCreate(suite->path(QStringLiteral("Ostrela"))));
        owner = std::make_unique<QWidget>();
        frmINOUT = InstallInvoiceEntry(actions, *dm, owner.get());
        frmPlata = InstallPaymentDialog(*dm, owner.get());
        // Pins the payment dialog's clock to 5 March 2024, so nothing it derives from today
        // depends on the run date.
        frmPlata->today = [] { return QDate(2024, 3, 5); };
        frmClientNou = InstallNewSupplier(actions, *dm, owner.get());
    }

    // With no sold given, the null QVariant writes Sold as NULL rather than 0.
    qint64 addSupplier(const QString& name, const QVariant& sold = QVariant())
    {
        return rows.exec(QStringLiteral("INSERT INTO dep_Furn (Denumire, Sold) VALUES (?, ?)"), {name, sold});
    }
    qint64 addCategory(const QString& name)
    {
        return rows.exec(QStringLiteral("INSERT INTO CatFactIn (CategorieFacturi) VALUES (?)"), {name});
    }
    // Every invoice gets date 1 March 2024, due date 31 March 2024 and Bifat 0, so it starts
    // unpaid.
    qint64 addInvoice(qint64 supplier, double total, const QString& series, int number, const QString& comment,
                      int category)
    {
        return rows.exec(QStringLiteral("INSERT INTO FacturiIntrate (id_cump, NF, SerieFact, Data, DataScad, "
                                        "SumaTotala, Bifat, tipFact, Comentariu) VALUES (?, ?, ?, '2024-03-01 "
                                        "00:00:00', '2024-03-31 00:00:00', ?, 0, ?, ?)"),
                         {supplier, number, series, total, category, comment});
    }
    qint64 addPaymentRow(qint64 invoice, double amount)
    {
        // INSERT … SELECT takes the payment's invoice id and supplier id from the invoice row
        // itself; for an invoice id that does not exist, no row is inserted.
        return rows.exec(QStringLiteral("INSERT INTO Achitari (id_factura, id_client, sumaplatita, data, modplata, "
                                        "nrdoc) SELECT id, id_cump, ?, '2024-03-02 00:00:00', 'OP', '1' FROM "
                                        "FacturiIntrate WHERE id = ?"),
                         {amount, invoice});
    }
    QVariant baza(const QString& sql, const QList<QVariant>& values = {}) { return rows.scalar(sql, values); }
    QVariant rc(const QString& sql, const QList<QVariant>& values = {}) { return cashRows.scalar(sql, values); }

    // Replaces what an edit holds by typing.
    static void type(QLineEdit* e, const QString& text)
    {
        e->setFocus();
        // Ctrl+A followed by Delete empties the edit first, so the typed text replaces the old
        // value instead of being appended; an empty text leaves the box empty.
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, text);
    }
    // Types a day into a date box, emptied first.
    static void typeDate(widgets::DateTimePicker* picker, const QDate& day)
    {
        picker->setFocus();
        picker->selectAll();
        QTest::keyClick(picker, Qt::Key_Delete);
        // An invalid QDate leaves the picker emptied, which is how tests enter a missing date.
        if (day.isValid())
            QTest::keyClicks(picker, day.toString(QStringLiteral("ddMMyyyy")));
    }
    static void click(QAbstractButton* b)
    {
        ASSERT_TRUE(b);
        // A hidden or disabled button fails here with its object name rather than being clicked to
        // no effect; the assertion returns only from click().
        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << b->objectName().toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }

    sys::TestDialogs dialogs;
    sys::TestWindows modals;
    std::unique_ptr<sys::TestSuiteFolder> suite;
    db::Connection seed;
    // seed is declared on the line above, so it is constructed before rows binds to it.
    cash::testing::CashRows rows{seed}; // plain statements on baza.db
    db::Connection cashSeed;
    cash::testing::CashRows cashRows{cashSeed}; // plain statements on rc.db
    widgets::PluggedActions actions;
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<QWidget> owner;
    TfrmINOUT* frmINOUT = nullptr;
    TfrmPlata* frmPlata = nullptr;
    TfrmClientNou* frmClientNou = nullptr;
};

} // namespace incoming::testing
