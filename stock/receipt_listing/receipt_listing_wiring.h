#pragma once
// Plugs the issued documents panel and the receipt print into the main window: the
// toolbar's "NIR" and "Listare > NIR-uri" open the print dialog, " NIR-uri si BC-uri
// emise" the panel. Also gives the receipt road its two ends that live here: the "!" of
// the new-receipt window (continue an issued receipt picked in the panel) and the
// "Preview" of the confirmation window (print the receipt just confirmed). Install after
// the receipt road.
#include <QString>

namespace stock {

class Tdm;
class TfrmStocuri;

void InstallReceiptListing(TfrmStocuri& main, Tdm& dm, const QString& exeFolder);

} // namespace stock
