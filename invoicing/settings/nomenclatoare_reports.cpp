// The reports of the settings window: the operators' envelopes (a layout kept in the
// window, which the user may redesign for the session), the list of registered
// clients with its drill-down into a client's unpaid invoices, and the receipts print.
#include "invoicing/settings/nomenclatoare.h"

#include "common/suite_paths.h"
#include "invoicing/data/data_module.h"
#include "invoicing/printing/report_adapters.h"
#include "platform/reports/report.h"
#include "platform/reports/report_designer.h"
#include "platform/reports/report_error.h"
#include "platform/system/window_runner.h"

namespace invoicing {

namespace {

// One envelope (DL, 220 x 110 mm) per operator, the name where the address goes.
const char EnvelopeLayout[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<report kind="graphic" title="Plicuri angajati">
  <page width="110" height="220" orientation="landscape" margin-left="10" margin-top="10" margin-right="10" margin-bottom="10"/>
  <variables/>
  <band kind="masterData" name="prHDetailBand1" height="90" dataset="dm.Angajati">
    <text name="prMemoObj1" left="100" top="45" width="100" height="8" font-size="12" bold="true">[dm.Angajati.Nume] [dm.angajati.Prenume]</text>
    <text name="prMemoObj2" left="100" top="54" width="100" height="12" font-size="10" wrap="true">[dm.Angajati.Adresa]</text>
  </band>
</report>
)";

// The registered clients, numbered, with the firm's identity in the title.
const char ClientListLayout[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<report kind="graphic" title="Lista clienti inregistrati">
  <page width="210" height="297" orientation="portrait" margin-left="15" margin-top="10" margin-right="10" margin-bottom="10"/>
  <variables/>
  <band kind="title" name="prHTitleBand1" height="26">
    <text name="prMemoObj1" left="0" top="0" width="185" height="6" font-size="10" bold="true">[dm.adoSetari.NumeFirma]</text>
    <text name="prMemoObj2" left="0" top="6" width="185" height="5" font-size="8">[dm.adoSetari.Adresa]  CUI: [dm.adoSetari.CUI]  Reg. Com.: [dm.adoSetari.RegCom]</text>
    <text name="prMemoObj3" left="0" top="14" width="185" height="8" font-size="14" bold="true" align="center">Lista clienti inregistrati</text>
  </band>
  <band kind="pageHeader" name="prHPageHeaderBand1" height="7">
    <text name="prMemoObj4" left="0" top="0" width="12" height="6" bold="true" border="all">Nr.</text>
    <text name="prMemoObj5" left="12" top="0" width="83" height="6" bold="true" border="all">Cumparator</text>
    <text name="prMemoObj7" left="95" top="0" width="90" height="6" bold="true" border="all">Sediul</text>
  </band>
  <band kind="masterData" name="prHDetailBand1" height="6" dataset="dm.adoClienti">
    <text name="prMemoObj8" left="0" top="0" width="12" height="6" border="all" align="right">[Line]</text>
    <text name="prMemoObj6" left="12" top="0" width="83" height="6" border="all" color="#000080" user-data="[dm.adoClienti.id]">[dm.adoClienti.Cumparator]</text>
    <text name="prMemoObj9" left="95" top="0" width="90" height="6" border="all">[dm.adoClienti.Sediul]</text>
  </band>
  <band kind="pageFooter" name="prHPageFooterBand1" height="7">
    <text name="prMemoObj10" left="0" top="1" width="185" height="5" font-size="8" align="right">Pagina [Page] din [PagesCount]</text>
  </band>
</report>
)";

} // namespace

// Creates the three window-owned reports. prReport1 (client list) and prReport3 (envelopes) get
// the built-in layouts; prReport2 has none until ClientDrillDown loads one from a file. All three
// are bound to the data module's registry and format settings, which the layouts' [dm....] fields
// rely on.
void TNomenclatoare::buildReports()
{
    // This is the default base for report paths; setProgramFolder can replace it.
    programFolder_ = suite::CurrentExeFolder();
    prReport1 = std::make_unique<reports::Report>();
    prReport2 = std::make_unique<reports::Report>();
    prReport3 = std::make_unique<reports::Report>();
    prReport1->setLayout(reports::ParseTemplate(QByteArray(ClientListLayout), QStringLiteral("prReport1")));
    prReport3->setLayout(reports::ParseTemplate(QByteArray(EnvelopeLayout), QStringLiteral("prReport3")));
    for (reports::Report* r : {prReport1.get(), prReport2.get(), prReport3.get()}) {
        r->bindRegistry(dm_.registry);
        r->setFormatSettings(dm_.fs);
    }
}

// The trailing slash matters because callers append "Rapoarte..." directly. Without it the path
// would run the folder name and "Rapoarte" together.
void TNomenclatoare::setProgramFolder(const QString& folder)
{
    programFolder_ = suite::WithTrailingSlash(folder);
}

// Prepares the envelopes again on every call and returns prReport3's own prepared result. The
// preview handler below ignores that return value.
const reports::PreparedReport& TNomenclatoare::PrepareEnvelopes()
{
    prReport3->prepare();
    return prReport3->prepared();
}

void TNomenclatoare::wwDBNavigator10ButtonClick()
{
    PrepareEnvelopes();
    prReport3->preview(this, true);
}

// The designer works on *prReport3 itself, not on a copy, so a redesigned layout is what later
// envelope previews use. It is shown modally.
void TNomenclatoare::wwDBNavigator10Button1Click()
{
    // The layout lives in the window: what the user changes holds until the program ends.
    reports::ReportDesigner designer(*prReport3, this);
    // "Rapoarte" is appended to programFolder_, which is why setProgramFolder keeps a trailing
    // slash.
    designer.setTemplateFolder(programFolder_ + QStringLiteral("Rapoarte"));
    // Another template opened here previews with the data the main window gives it.
    designer.setDataBinder([this](reports::Report& r) { BindMainWindowAdapters(r, dm_); });
    sys::Windows().showModal(designer);
}

// Each click builds a fresh Report from the receipts file under Rapoarte/Servicii. That report is
// local and is not kept in the window like prReport1..3.
void TNomenclatoare::wwDBNavigator12Button1Click()
{
    auto report = std::make_unique<reports::Report>();
    report->load(programFolder_ + QStringLiteral("Rapoarte/Servicii/totalincasari.fr3"));
    report->bindRegistry(dm_.registry);
    report->setFormatSettings(dm_.fs);
    report->prepare();
    report->preview(this, false);
}

const reports::PreparedReport& TNomenclatoare::PrepareClientList()
{
    prReport1->prepare();
    return prReport1->prepared();
}

void TNomenclatoare::PreviewClientList()
{
    PrepareClientList();
    // The callback receives the clicked cell's user data. In the client list layout, the
    // Cumparator cell carries [dm.adoClienti.id], so clicking a client name hands that id to
    // ClientDrillDown.
    prReport1->preview(this, false, [this](const QString& userData) { ClientDrillDown(userData); });
}

// Example: user data " 42 " is trimmed and parsed to 42. If the text is not a number, or no
// adoClienti row has id 42, the click does nothing.
void TNomenclatoare::ClientDrillDown(const QString& userData)
{
    bool ok = false;
    const qint64 id = userData.trimmed().toLongLong(&ok);
    if (!ok || !dm_.adoClienti.locate(QStringLiteral("id"), {id}))
        return;
    // The query is closed before its parameter is set and then reopened, so the invoices shown
    // belong to the new id and not to the previous drill-down.
    dm_.adoraportcl.close();
    dm_.adoraportcl.setParam(0, id);
    dm_.adoraportcl.open();
    // The layout is loaded from the file again on every drill-down, into the same prReport2
    // object.
    prReport2->load(programFolder_ + QStringLiteral("Rapoarte/facturi_pe_client/factneachitate.prt"));
    prReport2->bindRegistry(dm_.registry);
    prReport2->prepare();
    prReport2->preview(this, false);
}

} // namespace invoicing
