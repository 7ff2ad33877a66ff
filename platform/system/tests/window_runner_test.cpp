#include "platform/testing/test_windows.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A small dialog as windows build them: an edit and an OK button that accepts.
struct NameDialog : QDialog {
    QLineEdit* edit = new QLineEdit(this);
    QPushButton* ok = new QPushButton("OK", this);
    NameDialog()
    {
        setWindowTitle("Client nou");
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(edit);
        layout->addWidget(ok);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    }
};

// The script acts on the shown dialog through the user's paths; the result is the dialog's.
TEST(ScriptedWindowRunner, ModalDialogRunsTheQueuedScriptWithoutALoop)
{
    sys::TestWindows windows;
    windows.onNextModal([](QDialog& d) {
        auto& dialog = static_cast<NameDialog&>(d);
        EXPECT_TRUE(dialog.isVisible());
        QTest::keyClicks(dialog.edit, "SC Alfa SRL");
        QTest::mouseClick(dialog.ok, Qt::LeftButton);
    });
    windows.onNextModal([](QDialog&) {}); // the user closes the window without OK

    NameDialog first, second;
    EXPECT_EQ(sys::Windows().showModal(first), QDialog::Accepted);
    EXPECT_EQ(first.edit->text(), "SC Alfa SRL");
    EXPECT_FALSE(first.isVisible());
    EXPECT_EQ(sys::Windows().showModal(second), QDialog::Rejected);
    EXPECT_EQ(windows.shownTitles(), (std::vector<QString>{"Client nou", "Client nou"}));
}

TEST(ScriptedWindowRunner, ModalDialogWithoutScriptIsReportedAndRejected)
{
    sys::ScriptedWindowRunner runner;
    QStringList reports;
    runner.setUnansweredHandler([&](const QString& what) { reports << what; });
    NameDialog dialog;
    EXPECT_EQ(runner.showModal(dialog), QDialog::Rejected);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].contains("Client nou"));
    EXPECT_FALSE(dialog.isVisible());

    sys::ScriptedWindowRunner bare;
    EXPECT_THROW(bare.showModal(dialog), std::logic_error);
}

// The activation hook runs each time the window becomes active, including when a
// runner shows it.
TEST(ActivationHook, RunsEachTimeTheWindowIsActivated)
{
    sys::TestWindows windows;
    NameDialog dialog;
    int activations = 0;
    sys::OnActivate(&dialog, [&] {
        ++activations;
        dialog.edit->setFocus();
    });
    sys::Windows().showModeless(dialog);
    QApplication::processEvents();
    EXPECT_GE(activations, 1);
    const int afterShow = activations;
    sys::Activate(&dialog);
    EXPECT_EQ(activations, afterShow + 1);
    EXPECT_TRUE(dialog.isVisible());
    dialog.hide();
}

} // namespace
