/*
 * GoogleTest cases for the dialog services. The ScriptedDialogs cases check answer order, the
 * records kept, and the refusal and report for unanswered or misfitting questions. They also check
 * that TestDialogs installs itself as Dialogs() and restores the previous service when destroyed.
 * The OnScreenDialogs case shows real modal boxes and uses ClickWhenShown, a zero-delay timer that
 * fires inside the box's own event loop, to find the box and click a button by its Romanian text.
 */
#include "platform/system/on_screen_dialogs.h"
#include "platform/testing/test_dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <functional>

using sys::Answer;
using sys::ScriptedDialogs;

namespace {

// Questions asked in order get the queued answers in order; every box is recorded.
TEST(ScriptedDialogs, AnswersQuestionsInOrderAndRecordsEveryBox)
{
    sys::TestDialogs dialogs;
    dialogs.answer(Answer::Yes);
    dialogs.answer(Answer::Cancel);
    // Input answers are taken by input boxes only, in order, and the text comes back exactly as
    // queued.
    dialogs.answerInput(QStringLiteral("12,50"));
    dialogs.answerInput(std::nullopt);

    // A message takes nothing from the queue, so the queued Yes still goes to the first question.
    sys::Dialogs().message(QStringLiteral("Salvat"));
    EXPECT_EQ(sys::Dialogs().askYesNo(QStringLiteral("Stergeti?")), Answer::Yes);
    EXPECT_EQ(sys::Dialogs().askOkCancel(QStringLiteral("Continuati?")), Answer::Cancel);
    EXPECT_EQ(sys::Dialogs().input(QStringLiteral("Sold"), QStringLiteral("Sold initial"), QStringLiteral("0")),
              std::optional<QString>(QStringLiteral("12,50")));
    EXPECT_EQ(sys::Dialogs().input(QStringLiteral("Sold"), QStringLiteral("Alt sold"), QStringLiteral("1"), true),
              std::nullopt);
    sys::Dialogs().error(QStringLiteral("Eroare"));

    // Input boxes are recorded by their prompt, not their title, so the fourth and fifth texts are
    // the prompts.
    EXPECT_EQ(dialogs.texts(), (QStringList{"Salvat", "Stergeti?", "Continuati?", "Sold initial", "Alt sold", "Eroare"}));
    ASSERT_EQ(dialogs.records().size(), 6u);
    EXPECT_EQ(dialogs.records()[3].defaultText, "0");
    EXPECT_TRUE(dialogs.records()[4].password);
    EXPECT_EQ(dialogs.count(ScriptedDialogs::Call::Error), 1);
    EXPECT_EQ(dialogs.lastText(), "Eroare");
}

// A question the script does not answer (or answers with the wrong kind) is reported
// and refused, so the code under test neither hangs nor goes on as if confirmed.
TEST(ScriptedDialogs, UnansweredOrMisfittingQuestionIsReportedAndRefused)
{
    struct Case {
        const char* name;
        std::function<void(ScriptedDialogs&)> queue;
        std::function<bool(ScriptedDialogs&)> askAndCheckRefused;
    };
    // Each case expects the refusal, which is the last fitting answer, and exactly one report that
    // quotes the question text "Q".
    const Case cases[] = {
        {"yes/no without answer", [](ScriptedDialogs&) {},
         [](ScriptedDialogs& d) { return d.askYesNo("Q") == Answer::No; }},
        {"yes/no answered with Ok", [](ScriptedDialogs& d) { d.answer(Answer::Ok); },
         [](ScriptedDialogs& d) { return d.askYesNo("Q") == Answer::No; }},
        {"ok/cancel answered with Yes", [](ScriptedDialogs& d) { d.answer(Answer::Yes); },
         [](ScriptedDialogs& d) { return d.askOkCancel("Q") == Answer::Cancel; }},
        {"input answered with Yes", [](ScriptedDialogs& d) { d.answer(Answer::Yes); },
         [](ScriptedDialogs& d) { return !d.input("T", "Q", "x").has_value(); }},
        {"yes/no answered with input", [](ScriptedDialogs& d) { d.answerInput(QStringLiteral("x")); },
         [](ScriptedDialogs& d) { return d.askYesNo("Q") == Answer::No; }},
    };
    for (const Case& c : cases) {
        ScriptedDialogs dialogs;
        QStringList reports;
        // Collecting reports instead of throwing lets each case go on to check the returned
        // refusal.
        dialogs.setUnansweredHandler([&](const QString& what) { reports << what; });
        c.queue(dialogs);
        EXPECT_TRUE(c.askAndCheckRefused(dialogs)) << c.name;
        ASSERT_EQ(reports.size(), 1) << c.name;
        EXPECT_TRUE(reports[0].contains("\"Q\"")) << c.name << ": " << reports[0].toStdString();
    }
    // Without a handler the failure is an exception, never a silent answer.
    ScriptedDialogs bare;
    // With no handler set, unanswered throws std::logic_error out of askYesNo.
    EXPECT_THROW(bare.askYesNo("Q"), std::logic_error);
}

TEST(ScriptedDialogs, InstalledServiceIsRestoredAfterTheTest)
{
    sys::DialogService* before = &sys::Dialogs();
    {
        sys::TestDialogs dialogs;
        EXPECT_EQ(&sys::Dialogs(), &dialogs);
    }
    EXPECT_EQ(&sys::Dialogs(), before);
}

// The on-screen boxes: Romanian buttons, the clicked button decides the answer.
// A timer plays the user: it finds the modal box and clicks the named button.
void ClickWhenShown(const QString& buttonText, const QString& typed = {})
{
    // The zero-delay timer fires only when events are next processed, which here is inside the
    // modal loop of the box opened next, so the box is already the active modal widget.
    QTimer::singleShot(0, [=] {
        QWidget* box = QApplication::activeModalWidget();
        // ASSERT_NE inside a lambda leaves only the lambda, recording the failure.
        ASSERT_NE(box, nullptr);
        // Text is typed only into an input dialog, and only when the caller passed some.
        if (auto* input = qobject_cast<QInputDialog*>(box); input && !typed.isNull())
            input->setTextValue(typed);
        for (QAbstractButton* b : box->findChildren<QAbstractButton*>())
            if (b->text() == buttonText) {
                b->click();
                return;
            }
        ADD_FAILURE() << "no button " << buttonText.toStdString();
        // Closing the box ends its modal loop, so a missing button fails the test instead of
        // hanging it.
        box->close();
    });
}

TEST(OnScreenDialogs, ButtonsCarryRomanianTextsAndGiveTheirAnswer)
{
    sys::OnScreenDialogs dialogs;
    struct Case {
        const char* button;
        bool yesNo;
        Answer expected;
    } cases[] = {
        {"Da", true, Answer::Yes},
        {"Nu", true, Answer::No},
        {"OK", false, Answer::Ok},
        {"Anuleaza", false, Answer::Cancel},
    };
    for (const Case& c : cases) {
        // The timer is armed before the blocking call, because that call returns only after a
        // button is clicked.
        ClickWhenShown(QString::fromLatin1(c.button));
        const Answer got = c.yesNo ? dialogs.askYesNo("Intrebare?") : dialogs.askOkCancel("Intrebare?");
        EXPECT_EQ(got, c.expected) << c.button;
    }
    // The message box is expected to carry an OK button that closes it.
    ClickWhenShown(QStringLiteral("OK"));
    dialogs.message("Mesaj", sys::MessageKind::Warning);

    // The typed text replaces the default "0" before OK is clicked.
    ClickWhenShown(QStringLiteral("OK"), QStringLiteral("150"));
    EXPECT_EQ(dialogs.input("Sold", "Sold initial", "0"), std::optional<QString>("150"));
    ClickWhenShown(QStringLiteral("Anuleaza"));
    // Cancelling an input box gives nullopt, whatever text it holds.
    EXPECT_EQ(dialogs.input("Sold", "Sold initial", "0"), std::nullopt);
}

} // namespace
