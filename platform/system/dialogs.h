#pragma once
// Every message box and question of the programs goes through one DialogService.
// On screen it shows real modal boxes; in tests a ScriptedDialogs records the texts
// and answers from a queue, so nothing blocks.
#include <QString>
#include <QStringList>
#include <optional>

namespace sys {

enum class MessageKind { Information, Warning, Error, Confirmation };
enum class Answer { Ok, Cancel, Yes, No };

class DialogService {
public:
    virtual ~DialogService() = default;
    // A box with one OK button.
    virtual void message(const QString& text, MessageKind kind = MessageKind::Information,
                         const QString& title = {}) = 0;
    // Yes/No question; returns Yes or No.
    virtual Answer askYesNo(const QString& text, const QString& title = {}) = 0;
    // Yes/No/Cancel question (keep the work, drop it, or stay where you are); returns Yes,
    // No or Cancel.
    virtual Answer askYesNoCancel(const QString& text, const QString& title = {}) = 0;
    // OK/Cancel question; returns Ok or Cancel.
    virtual Answer askOkCancel(const QString& text, const QString& title = {}) = 0;
    // Input box with its default text; nullopt when cancelled.
    virtual std::optional<QString> input(const QString& title, const QString& prompt, const QString& defaultText,
                                         bool password = false) = 0;
    // The error box that shows an error escaping an event handler.
    virtual void error(const QString& text) = 0;
};

// The program's title ("BELMISK"): the caption of a message box given none. It is kept as
// the application's name, not as Qt's display name, which the window system would append
// to the title of every window ("Parola — BELMISK").
void SetProgramTitle(const QString& title);
QString ProgramTitle();

// The program's service (a real one by default; tests install a scripted one).
DialogService& Dialogs();
void SetDialogs(DialogService* service); // nullptr restores the on-screen service

} // namespace sys
