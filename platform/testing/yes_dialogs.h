#pragma once
// For the several-desks test programs only (header-only): a dialog service that says Yes
// (or OK) to every question, keeps what was shown, and counts an error box as a failure.
// An input box takes what it proposes, or is cancelled.
#include "platform/system/dialogs.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace sys {

class YesDialogs : public DialogService {
public:
    enum class Input { Cancelled, Proposed };
    explicit YesDialogs(Input input = Input::Cancelled) : input_(input) {}

    QStringList shown;
    bool failed = false;

    void message(const QString& text, MessageKind, const QString&) override { shown << text; }
    Answer askYesNo(const QString&, const QString&) override { return Answer::Yes; }
    Answer askYesNoCancel(const QString&, const QString&) override { return Answer::Yes; }
    Answer askOkCancel(const QString&, const QString&) override { return Answer::Ok; }
    std::optional<QString> input(const QString&, const QString&, const QString& defaultText, bool) override
    {
        if (input_ == Input::Proposed)
            return defaultText;
        return std::nullopt;
    }
    void error(const QString& text) override
    {
        shown << text;
        failed = true;
    }

private:
    Input input_;
};

// Record ids given on a command line as "3,7,12".
inline QList<qint64> IdList(const QString& list)
{
    QList<qint64> ids;
    for (const QString& s : list.split(QLatin1Char(','), Qt::SkipEmptyParts))
        ids << s.toLongLong();
    return ids;
}

} // namespace sys
