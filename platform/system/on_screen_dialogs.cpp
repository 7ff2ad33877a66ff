/*
 * Shows each DialogService request as a modal QMessageBox or QInputDialog over the active window,
 * with Romanian button texts and the program title as the caption when none is given. AskTwo
 * serves the two-button questions; the three-button question and the input box build their own
 * dialogs, and error is a message of the error kind.
 */
#include "platform/system/on_screen_dialogs.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace sys {

namespace {

QWidget* ParentWindow()
{
    // May be null when no window of the program is active; the box then opens without a parent.
    return QApplication::activeWindow();
}

// A box without a title carries the program's name, as the desktop does for message boxes.
QString TitleOr(const QString& title)
{
    return title.isEmpty() ? ProgramTitle() : title;
}

QMessageBox::Icon IconOf(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Information: return QMessageBox::Information;
    case MessageKind::Warning: return QMessageBox::Warning;
    case MessageKind::Error: return QMessageBox::Critical;
    case MessageKind::Confirmation: return QMessageBox::Question;
    }
    // Reached only for a value outside the four kinds.
    return QMessageBox::NoIcon;
}

// Runs a box with two buttons; the first is the default, Escape picks the second.
bool AskTwo(const QString& text, const QString& title, const QString& first, const QString& second)
{
    QMessageBox box(QMessageBox::Question, TitleOr(title), text, QMessageBox::NoButton, ParentWindow());
    QPushButton* yes = box.addButton(first, QMessageBox::AcceptRole);
    // Escape and closing the box both count as the second button, since only a click on the first
    // returns true.
    QPushButton* no = box.addButton(second, QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

} // namespace

void OnScreenDialogs::message(const QString& text, MessageKind kind, const QString& title)
{
    QMessageBox box(IconOf(kind), TitleOr(title), text, QMessageBox::NoButton, ParentWindow());
    // OK is both the default and the escape button, so Enter, Escape and closing all end the box
    // the same way.
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
}

Answer OnScreenDialogs::askYesNo(const QString& text, const QString& title)
{
    return AskTwo(text, title, QStringLiteral("Da"), QStringLiteral("Nu")) ? Answer::Yes : Answer::No;
}

Answer OnScreenDialogs::askYesNoCancel(const QString& text, const QString& title)
{
    QMessageBox box(QMessageBox::Question, TitleOr(title), text, QMessageBox::NoButton, ParentWindow());
    QPushButton* yes = box.addButton(QStringLiteral("Da"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("Nu"), QMessageBox::NoRole);
    QPushButton* cancel = box.addButton(QStringLiteral("Anuleaza"), QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(cancel);
    box.exec();
    // Anything other than Da or Nu, including Escape or closing the box, is Cancel.
    return box.clickedButton() == yes ? Answer::Yes : box.clickedButton() == no ? Answer::No : Answer::Cancel;
}

Answer OnScreenDialogs::askOkCancel(const QString& text, const QString& title)
{
    return AskTwo(text, title, QStringLiteral("OK"), QStringLiteral("Anuleaza")) ? Answer::Ok : Answer::Cancel;
}

std::optional<QString> OnScreenDialogs::input(const QString& title, const QString& prompt, const QString& defaultText,
                                              bool password)
{
    QInputDialog dialog(ParentWindow());
    dialog.setWindowTitle(TitleOr(title));
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultText);
    dialog.setTextEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
    // Set here so the buttons do not depend on the toolkit's own translations.
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Anuleaza"));
    // A rejected dialog, including one left with Escape, gives nullopt; an accepted empty text is
    // an empty string, not nullopt.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

void OnScreenDialogs::error(const QString& text)
{
    // The title is passed explicitly, so the error box carries the program's name.
    message(text, MessageKind::Error, ProgramTitle());
}

} // namespace sys
