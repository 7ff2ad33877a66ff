#pragma once
// The cash book's windows and the names of the controls its data module reaches through
// the windows port (platform/widgets/windows_port.h). The program installs
// WidgetWindows (widget_windows.h) over its real windows.
#include "platform/widgets/windows_port.h"

namespace cashbook {

enum class Window {
    Main, // TfrmRC, the main window (its status bar)
};

// Controls named by the windows' designer names.
namespace ctl {
inline constexpr char OperationNavigator[] = "wwDBNavigator1"; // the current sheet's operations
inline constexpr char Reindex[] = "Button3";                   // "Reindexare"
inline constexpr char PreviewSheet[] = "wwDBNavigator3Preview"; // "Previzualizare fisa"
inline constexpr char PrintSheet[] = "wwDBNavigator3Print";     // "Imprimare fisa"
} // namespace ctl

using WindowsPort = widgets::WindowsPort<Window>;
using NoWindows = widgets::NoWindows<Window>;

} // namespace cashbook
