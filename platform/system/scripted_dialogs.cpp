/*
 * Test double of the dialog service. message and error only append a Record, while each question
 * or input box appends its Record first and then pops an answer from queue_, which answer() and
 * answerInput() fill in asking order. takeAnswer serves the three question kinds and input serves
 * input boxes. Both hand a missing or wrong-kind answer to unanswered, which calls the installed
 * handler or throws std::logic_error. Because the Record is pushed before the answer is looked up,
 * an unanswered box still shows in records(), even when the handler throws.
 */
#include "platform/system/scripted_dialogs.h"

#include <algorithm>
#include <stdexcept>

namespace sys {

void ScriptedDialogs::answer(Answer a)
{
    queue_.push_back({false, a, false, {}});
}

void ScriptedDialogs::answerInput(std::optional<QString> text)
{
    // A cancelled input is queued with cancelInput set and an empty text.
    queue_.push_back({true, Answer::Cancel, !text.has_value(), text.value_or(QString())});
}

QStringList ScriptedDialogs::texts() const
{
    QStringList out;
    for (const Record& r : records_)
        out << r.text;
    return out;
}

QString ScriptedDialogs::lastText() const
{
    return records_.empty() ? QString() : records_.back().text;
}

int ScriptedDialogs::count(Call call) const
{
    int n = 0;
    for (const Record& r : records_)
        n += r.call == call;
    return n;
}

void ScriptedDialogs::clear()
{
    // The unanswered handler stays installed.
    records_.clear();
    queue_.clear();
}

void ScriptedDialogs::unanswered(const QString& what)
{
    if (unanswered_)
        unanswered_(what);
    else
        throw std::logic_error(what.toStdString());
}

void ScriptedDialogs::message(const QString& text, MessageKind kind, const QString& title)
{
    records_.push_back({Call::Message, kind, text, title, {}, false});
}

void ScriptedDialogs::error(const QString& text)
{
    records_.push_back({Call::Error, MessageKind::Error, text, {}, {}, false});
}

// The refusal (second answer) is what the code under test gets when the script is wrong.
Answer ScriptedDialogs::takeAnswer(Call call, const QString& text, std::initializer_list<Answer> fitting)
{
    const QString kind = call == Call::YesNo         ? QStringLiteral("Yes/No")
                         : call == Call::YesNoCancel ? QStringLiteral("Yes/No/Cancel")
                                                     : QStringLiteral("OK/Cancel");
    // The refusal is the last fitting answer: No for Yes/No, and Cancel for Yes/No/Cancel and for
    // OK/Cancel.
    const Answer refusal = *(fitting.end() - 1);
    // An input entry at the front is left in the queue, so the next input box can still take it.
    if (queue_.empty() || queue_.front().isInput) {
        unanswered(QStringLiteral("No answer queued for the %1 question \"%2\"").arg(kind, text));
        return refusal;
    }
    const Answer a = queue_.front().answer;
    // A queued answer of the wrong kind is popped before it is refused, so it does not also
    // misanswer the next question.
    queue_.pop_front();
    if (std::find(fitting.begin(), fitting.end(), a) == fitting.end()) {
        unanswered(QStringLiteral("The answer queued for the %1 question \"%2\" does not fit it").arg(kind, text));
        return refusal;
    }
    return a;
}

Answer ScriptedDialogs::askYesNo(const QString& text, const QString& title)
{
    records_.push_back({Call::YesNo, MessageKind::Confirmation, text, title, {}, false});
    return takeAnswer(Call::YesNo, text, {Answer::Yes, Answer::No});
}

Answer ScriptedDialogs::askYesNoCancel(const QString& text, const QString& title)
{
    records_.push_back({Call::YesNoCancel, MessageKind::Confirmation, text, title, {}, false});
    return takeAnswer(Call::YesNoCancel, text, {Answer::Yes, Answer::No, Answer::Cancel});
}

Answer ScriptedDialogs::askOkCancel(const QString& text, const QString& title)
{
    records_.push_back({Call::OkCancel, MessageKind::Confirmation, text, title, {}, false});
    return takeAnswer(Call::OkCancel, text, {Answer::Ok, Answer::Cancel});
}

std::optional<QString> ScriptedDialogs::input(const QString& title, const QString& prompt, const QString& defaultText,
                                              bool password)
{
    records_.push_back({Call::Input, MessageKind::Information, prompt, title, defaultText, password});
    // A question's answer at the front stays queued for the next question; this box is refused
    // with nullopt, as if cancelled.
    if (queue_.empty() || !queue_.front().isInput) {
        unanswered(QStringLiteral("No text queued for the input box \"%1\"").arg(prompt));
        return std::nullopt;
    }
    const Queued front = queue_.front();
    queue_.pop_front();
    // A queued Cancel uses up its entry, just as a typed text does.
    if (front.cancelInput)
        return std::nullopt;
    return front.text;
}

} // namespace sys
