#pragma once
// The incoming-invoices program's windows port over its real windows.
#include "incoming/data/windows_port.h"
#include "platform/widgets/widget_windows.h"

namespace incoming {

using WidgetWindows = widgets::WidgetWindows<Window>;

} // namespace incoming
