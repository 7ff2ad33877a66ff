#pragma once
// The incoming-invoices program's windows and the names of the controls its data module reaches
// through the windows port (platform/widgets/windows_port.h).
#include "platform/widgets/windows_port.h"

namespace incoming {

enum class Window {
    Main, // the main window: status bar, invoices grid footer, payments caption
};

// Controls named by the windows' designer names.
namespace ctl {
inline constexpr char InvoicesGrid[] = "wwDBGrid15"; // the current supplier's invoices
inline constexpr char PaymentsCaption[] = "Label8"; // above the payments grid
} // namespace ctl

using WindowsPort = widgets::WindowsPort<Window>;
using NoWindows = widgets::NoWindows<Window>;

} // namespace incoming
