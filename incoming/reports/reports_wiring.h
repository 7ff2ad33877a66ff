#pragma once
// Plugs the reports into the main window's handlers:
//   AdvToolButton4Click   the report dialog TfrmDatori, modal
//   Datori1Click          ("Raportare") the report dialog, without blocking the main window
//   AdvToolButton3Click   the due list TfrmScadenta, modal
//   AdvToolButton5Click   the bank register TfrmRegBanca, modal
//   Listaservicii1Click   ("Lista furnizori") the supplier list
//   Listareistoric1Click  ("Listare istoric") the current supplier's history
// The windows and the report datasets are children of `owner` and live as long as it.
// A payment entered from the due list goes through the data module's payment dialog
// (Tdm::showPaymentDialog).
#include "incoming/reports/report_data.h"
#include "incoming/reports/report_printing.h"

#include <QObject>
#include <QString>

class QWidget;

namespace widgets {
class PluggedActions;
}

namespace incoming {

class Tdm;
class TfrmDatori;
class TfrmRegBanca;
class TfrmScadenta;

// What the reports keep for the life of the main window: their datasets, their printing and
// their windows (made at start, as the program's other windows are).
class ReportWindows : public QObject {
public:
    ReportWindows(Tdm& dm, const QString& programFolder, QWidget* owner);
    ~ReportWindows() override;

    ReportData data;
    ReportPrinting printing;
    TfrmDatori* frmDatori;
    TfrmScadenta* frmScadenta;
    TfrmRegBanca* frmRegBanca;
};

// `programFolder`: where "Rapoarte" lies; the folder of the executable when empty.
ReportWindows& InstallReportActions(widgets::PluggedActions& actions, Tdm& dm, QWidget* owner,
                                    const QString& programFolder = {});

} // namespace incoming
