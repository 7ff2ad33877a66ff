#pragma once
// The invoicing program's windows port over its real windows (Window::Main holds the
// status bar).
#include "invoicing/data/windows_port.h"
#include "platform/widgets/widget_windows.h"

namespace invoicing {

using WidgetWindows = widgets::WidgetWindows<Window>;

} // namespace invoicing
