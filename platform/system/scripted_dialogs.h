#pragma once
// The dialog service of tests: every box is recorded, questions take their answers from
// a queue, nothing is shown and nothing blocks. A question with no answer queued (or
// with an answer of the wrong kind) is reported through the unanswered handler, which
// throws by default; tests built on GoogleTest use TestDialogs
// (platform/testing/test_dialogs.h), which turns it into a test failure and lets the
// code under test go on with a refusal.
#include "platform/system/dialogs.h"

#include <deque>
#include <functional>
#include <initializer_list>
#include <vector>

namespace sys {

class ScriptedDialogs : public DialogService {
public:
    enum class Call { Message, YesNo, YesNoCancel, OkCancel, Input, Error };

    struct Record {
        Call call;
        MessageKind kind = MessageKind::Information; // for Message
        QString text;                                // the text, or the prompt of an input box
        QString title;
        QString defaultText;                         // for Input
        bool password = false;                       // for Input
    };

    // Answers, in the order the questions will be asked.
    void answer(Answer a);                              // next Yes/No(/Cancel) or OK/Cancel question
    void answerInput(std::optional<QString> text);      // next input box (nullopt: Cancel)

    const std::vector<Record>& records() const { return records_; }
    QStringList texts() const; // every box's text in order
    QString lastText() const;  // empty when nothing was shown
    int count(Call call) const;
    int pendingAnswers() const { return int(queue_.size()); }
    void clear();

    // Called with a description when a question finds no fitting answer.
    void setUnansweredHandler(std::function<void(const QString&)> handler) { unanswered_ = std::move(handler); }

    void message(const QString& text, MessageKind kind = MessageKind::Information, const QString& title = {}) override;
    Answer askYesNo(const QString& text, const QString& title = {}) override;
    Answer askYesNoCancel(const QString& text, const QString& title = {}) override;
    Answer askOkCancel(const QString& text, const QString& title = {}) override;
    std::optional<QString> input(const QString& title, const QString& prompt, const QString& defaultText,
                                 bool password = false) override;
    void error(const QString& text) override;

private:
    struct Queued {
        bool isInput = false;
        Answer answer = Answer::Cancel;  // for a question
        bool cancelInput = false;        // for an input box: Cancel
        QString text;                    // for an input box: the text typed
    };
    Answer takeAnswer(Call call, const QString& text, std::initializer_list<Answer> fitting);
    void unanswered(const QString& what);

    std::vector<Record> records_;
    std::deque<Queued> queue_;
    std::function<void(const QString&)> unanswered_;
};

} // namespace sys
