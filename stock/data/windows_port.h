#pragma once
// The stock program's windows and the names of the controls its data module reaches
// through the windows port (platform/widgets/windows_port.h). The program installs
// WidgetWindows (widget_windows.h) over its real windows.
#include "platform/widgets/windows_port.h"

namespace stock {

enum class Window {
    Main,                 // TfrmStocuri, the main window
    ReceiptLineEditor,    // TfrmNomAllProd, the goods-receipt line editor
    ReceiptConfirmation,  // TfrmNIR, "Confirmati datele"
};

// Controls named by the windows' designer names.
namespace ctl {
// Main window.
inline constexpr char StockCardGrid[] = "wwDBGrid3";
inline constexpr char StockCardNavigator[] = "wwDBNavigator1";
// Receipt line editor: the product's boxes and the add button.
inline constexpr char LineProductName[] = "numePR";
inline constexpr char LineUnit[] = "edUM";
inline constexpr char LineCode[] = "edCODPR";
inline constexpr char LineUnitPrice[] = "edPretU";
inline constexpr char LineExitPrice[] = "edPretIesire";
inline constexpr char LineAdd[] = "btInsert";
// Receipt confirmation: the grid of the temporary lines.
inline constexpr char ConfirmationGrid[] = "wwDBGrid1";
} // namespace ctl

using WindowsPort = widgets::WindowsPort<Window>;
using NoWindows = widgets::NoWindows<Window>;

} // namespace stock
