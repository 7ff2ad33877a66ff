#pragma once
// The stock program's windows port over its real windows.
#include "stock/data/windows_port.h"
#include "platform/widgets/widget_windows.h"

namespace stock {

using WidgetWindows = widgets::WidgetWindows<Window>;

} // namespace stock
