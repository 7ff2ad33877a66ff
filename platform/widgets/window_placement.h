#pragma once
// Top-level windows open where the user left them: the size, position and maximised
// state are saved in the user's settings when the window is hidden and given back when it
// is shown again. The first time, the window opens maximised on the screen's available
// area (a fixed size could push its status bar below the task bar of a small screen).
#include <QString>

class QWidget;

namespace widgets {

// Keeps `window`'s placement under the settings key `key` (value "Geometrie").
void KeepWindowPlacement(QWidget& window, const QString& key);

} // namespace widgets
