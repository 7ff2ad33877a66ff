/*
 * Builds the selector window from LaunchTargets, one grid row per target with its button and
 * caption, then the Iesire row and a bold note. Each button keeps its hint in a "hint" property;
 * the window filters mouse moves on the buttons and the central widget to show or clear that hint
 * in the status bar. A program button's handler passes a fixed button name to start, which looks
 * the target up by that name, builds the path below launcherFolder_ and asks the shell to start
 * it, showing an error box on failure. Closing the window calls the end callback.
 */
#include "launcher/program_selector_window.h"
#include "launcher/launch_targets.h"
#include "platform/system/dialogs.h"
#include "platform/system/error_guard.h"
#include "platform/system/shell.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>

namespace launcher {

namespace {

QPushButton* MakeButton(QWidget* parent, const QString& name, QStyle::StandardPixmap icon)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setIconSize(QSize(32, 32));
    button->setFixedSize(56, 48);
    // Mouse tracking delivers moves with no mouse button pressed, which the status-bar hint
    // depends on.
    button->setMouseTracking(true);
    // Enter on the focused button presses it, as Space does (work without the mouse).
    button->setAutoDefault(true);
    return button;
}

} // namespace

TrfmPrgDistrib::TrfmPrgDistrib(const QString& launcherFolder, std::function<void()> endLauncher, QWidget* parent)
    : QMainWindow(parent), launcherFolder_(launcherFolder), endLauncher_(std::move(endLauncher))
{
    setObjectName(QStringLiteral("rfmPrgDistrib"));
    setWindowTitle(QStringLiteral("Program Selector"));

    auto* central = new QWidget(this);
    // Tracking on the central widget too, so moving off the buttons reaches the filter and clears
    // the status text.
    central->setMouseTracking(true);
    central->installEventFilter(this);
    setCentralWidget(central);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(8);
    // LaunchTargets must list at most five entries, filling these slots in its order; each handler
    // below passes its member's own name to start, so a member starts the right program only when
    // the target placed in its slot carries that same name.
    QPushButton** buttons[] = {&BitBtn5, &BitBtn3, &BitBtn2, &BitBtn1, &BitBtn6};
    int row = 0;
    for (const LaunchTarget& target : LaunchTargets()) {
        *buttons[row] = addTarget(grid, row, target);
        ++row;
    }

    // Made after the loop so it takes the row after the last target and, following creation order,
    // comes last in the Tab chain.
    BitBtn4 = MakeButton(central, QStringLiteral("BitBtn4"), QStyle::SP_DialogCloseButton);
    BitBtn4->setAccessibleName(QStringLiteral("Iesire"));
    // Only the property is set, so the status bar shows "Iesire" while the tooltip stays empty.
    BitBtn4->setProperty("hint", QStringLiteral("Iesire")); // a hint without a tooltip
    BitBtn4->installEventFilter(this);
    grid->addWidget(BitBtn4, row, 0);
    grid->addWidget(new QLabel(QStringLiteral("Iesire"), central), row, 1);
    // Column 1 takes the spare width, leaving the button column at the buttons' fixed size.
    grid->setColumnStretch(1, 1);

    auto* note = new QLabel(QStringLiteral("NECESAR: Setati data in ControlPanel: dd.mm.yyyy"), central);
    QFont bold = note->font();
    bold.setBold(true);
    note->setFont(bold);

    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(18, 16, 18, 12);
    layout->setSpacing(14);
    layout->addLayout(grid);
    layout->addWidget(note);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    setStatusBar(StatusBar1);

    connect(BitBtn5, &QPushButton::clicked, this, [this] { sys::RunGuarded([this] { BitBtn5Click(); }); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { sys::RunGuarded([this] { BitBtn3Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { sys::RunGuarded([this] { BitBtn2Click(); }); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { sys::RunGuarded([this] { BitBtn1Click(); }); });
    connect(BitBtn6, &QPushButton::clicked, this, [this] { sys::RunGuarded([this] { BitBtn6Click(); }); });
    // Iesire only closes the window, so its handler is not wrapped in RunGuarded.
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
}

QPushButton* TrfmPrgDistrib::addTarget(QGridLayout* grid, int row, const LaunchTarget& target)
{
    QWidget* central = centralWidget();
    QPushButton* button = MakeButton(central, target.button, QStyle::SP_ComputerIcon);
    button->setToolTip(target.hint);
    button->setProperty("hint", target.hint);
    // Screen readers get the caption lines joined by spaces, e.g. {"Line a", "Line b"} gives "Line
    // a Line b"; the label below shows them one per line.
    button->setAccessibleName(target.caption.join(QLatin1Char(' ')));
    button->installEventFilter(this);
    grid->addWidget(button, row, 0);
    auto* caption = new QLabel(target.caption.join(QLatin1Char('\n')), central);
    caption->setBuddy(button);
    grid->addWidget(caption, row, 1);
    return button;
}

void TrfmPrgDistrib::start(const QString& button)
{
    // The target is found from the name passed in, not from the button that was clicked.
    const QString path = LaunchPath(launcherFolder_, LaunchTargetOf(button));
    const sys::ShellResult result = sys::Shell().startProgram(path);
    // A failed start only shows the shell's message; the window stays open and the launcher keeps
    // running.
    if (!result)
        sys::Dialogs().message(result.message, sys::MessageKind::Error);
}

void TrfmPrgDistrib::BitBtn5Click() { start(QStringLiteral("BitBtn5")); }
void TrfmPrgDistrib::BitBtn3Click() { start(QStringLiteral("BitBtn3")); }
void TrfmPrgDistrib::BitBtn2Click() { start(QStringLiteral("BitBtn2")); }
void TrfmPrgDistrib::BitBtn1Click() { start(QStringLiteral("BitBtn1")); }
void TrfmPrgDistrib::BitBtn6Click() { start(QStringLiteral("BitBtn6")); }

void TrfmPrgDistrib::BitBtn4Click()
{
    close();
}

// Pointing at a button shows its hint in the status bar; pointing at the window itself clears it.
bool TrfmPrgDistrib::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove) {
        // The central widget carries no hint, so a move over empty window space clears the status
        // text.
        if (watched == centralWidget())
            StatusBar1->clearMessage();
        else if (const QVariant hint = watched->property("hint"); hint.isValid()) {
            // Only objects with a "hint" property get here: the target buttons and Iesire. A hint
            // "Short|Long text" shows "Long text"; one without a bar shows whole.
            StatusBar1->showMessage(HintStatusText(hint.toString()));
            // A button ignores a move without a pressed button, which would pass it on to the
            // window below and clear the text again.
            if (static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton)
                return true;
        }
    }
    // Other events, and moves with a mouse button pressed, go on to the usual handling.
    return QMainWindow::eventFilter(watched, event);
}

// Closing the window always ends the launcher; programs already started keep running.
void TrfmPrgDistrib::closeEvent(QCloseEvent* event)
{
    // Always accepted, so each close calls the end callback once, if one was given.
    event->accept();
    if (endLauncher_)
        endLauncher_();
}

} // namespace launcher
