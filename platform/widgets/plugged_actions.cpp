/*
 * Keeps a name-to-action map for handlers that feature windows plug in, telling the user about an
 * unplugged name instead of failing, and builds the modal about box.
 */
#include "platform/widgets/plugged_actions.h"

#include "platform/system/dialogs.h"
#include "platform/system/window_runner.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace widgets {

void PluggedActions::set(const QString& handler, std::function<void()> action)
{
    // Inserting under a name that is already plugged replaces its action.
    if (action)
        actions_.insert(handler, std::move(action));
    else
        actions_.remove(handler);
}

QString PluggedActions::NotAvailableText()
{
    return QStringLiteral("Aceasta functie nu este inca disponibila in program.");
}

void PluggedActions::run(const QString& handler) const
{
    const auto it = actions_.constFind(handler);
    if (it == actions_.constEnd()) {
        sys::Dialogs().message(NotAvailableText());
        return;
    }
    // Copied before the call: the action may call set on its own handler, which would destroy the
    // stored function while it runs.
    const std::function<void()> action = it.value(); // the action may replace itself
    action();
}

void ShowAboutBox(QWidget* parent, const QString& objectName, const QString& program, const QString& subtitle)
{
    QDialog about(parent);
    about.setObjectName(objectName);
    about.setWindowTitle(QStringLiteral("Despre"));
    auto* layout = new QVBoxLayout(&about);
    auto* name = new QLabel(QStringLiteral("<b>%1</b><br>%2").arg(program.toHtmlEscaped(), subtitle.toHtmlEscaped()),
                            &about);
    name->setAlignment(Qt::AlignCenter);
    layout->addWidget(name);
    const QString number = QCoreApplication::applicationVersion();
    // Falls back to 1.0 when the application has set no version.
    auto* version = new QLabel(QStringLiteral("Versiunea ") + (number.isEmpty() ? QStringLiteral("1.0") : number), &about);
    version->setAlignment(Qt::AlignCenter);
    layout->addWidget(version);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &about);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &about, &QDialog::accept);
    layout->addWidget(buttons);
    about.setMinimumWidth(320);
    // The dialog lives on this stack frame, and its labels and buttons are its children, so all of
    // them are freed when the modal run returns.
    sys::Windows().showModal(about);
}

} // namespace widgets
