#pragma once
// The cash book's windows port over its real windows (Window::Main holds the status bar).
#include "cashbook/data/windows_port.h"
#include "platform/widgets/widget_windows.h"

namespace cashbook {

using WidgetWindows = widgets::WidgetWindows<Window>;

} // namespace cashbook
