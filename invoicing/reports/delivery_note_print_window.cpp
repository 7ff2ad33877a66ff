/*
 * A dialog with three delivery-note models and a preview button. Clicking "P" runs BitBtn10Click
 * under RunGuarded. That method checks that both datasets have rows and that a valid model is
 * chosen. preview then loads the matching template, sets the date and currency variables, prepares
 * the report and shows it non-modal through the host. Each prepared report is then moved into
 * reports_, so it stays alive after preview returns.
 */
#include "invoicing/reports/delivery_note_print_window.h"

#include "common/format.h"
#include "invoicing/data/data_module.h"
#include "invoicing/reports/report_host.h"
#include "platform/db/dataset_helpers.h"
#include "platform/reports/report.h"
#include "platform/system/dialogs.h"
#include "platform/widgets/guarded.h"
#include "platform/widgets/radio_group.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

namespace invoicing {

TfrmPrintProformaNoua::TfrmPrintProformaNoua(ReportHost& host, QWidget* parent) : QDialog(parent), host_(host)
{
    setObjectName(QStringLiteral("frmPrintProformaNoua"));
    setWindowTitle(QStringLiteral("Print Aviz"));
    auto* layout = new QVBoxLayout(this);
    rg1 = new widgets::RadioGroup(QStringLiteral("Model Aviz"), this);
    rg1->setObjectName(QStringLiteral("rg1"));
    rg1->setItems({QStringLiteral("Custom1"), QStringLiteral("Custom2"), QStringLiteral("Custom3")});
    layout->addWidget(rg1);
    BitBtn10 = new QPushButton(QStringLiteral("P"), this);
    BitBtn10->setObjectName(QStringLiteral("BitBtn10"));
    BitBtn10->setToolTip(QStringLiteral("Previzualizare aviz curent"));
    BitBtn1 = new QPushButton(QStringLiteral("IESIRE"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn10);
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    layout->addLayout(buttons);
    connect(BitBtn10, &QPushButton::clicked, this, [this] { widgets::RunGuarded([this] { BitBtn10Click(); }); });
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmPrintProformaNoua::~TfrmPrintProformaNoua() = default;

void TfrmPrintProformaNoua::BitBtn10Click()
{
    Tdm& dm = host_.dm;
    if (!db::HasRows(dm.adoNrProf) || !db::HasRows(dm.adoPrProforma)) {
        sys::Dialogs().message(QStringLiteral("Nu aveti inregistrari"));
        return;
    }
    const int model = rg1->itemIndex();
    // An index outside 0..2 ends the click without any message.
    if (model < 0 || model > 2)
        return;
    try {
        // The zero-based choice becomes the template's number: Custom2, at index 1, loads
        // AVIZE/acustom2.prt.
        preview(model + 1);
    } catch (const std::exception&) {
        sys::Dialogs().message(QStringLiteral("Eroare de sistem.Incercati inca o data, va rog!"));
    }
}

void TfrmPrintProformaNoua::preview(int model)
{
    Tdm& dm = host_.dm;
    auto report = std::make_unique<reports::Report>();
    reports::Report& r = *report;
    r.setFormatSettings(dm.fs);
    r.load(host_.templateFile(QStringLiteral("AVIZE/acustom%1.prt").arg(model)));
    r.bindRegistry(dm.registry);
    r.setVariable(QStringLiteral("datacr"), suite::DateToStr(host_.today(), dm.fs));
    // The currency is read from the current row of adoNrProf.
    r.setVariable(QStringLiteral("moneda"), db::ValueOf(dm.adoNrProf, QStringLiteral("moneda")).toString());
    r.prepare();
    host_.show(r, false);
    // The report is shown non-modal, so it is kept here for the dialog's lifetime instead of being
    // destroyed at the end of preview.
    reports_.push_back(std::move(report));
}

} // namespace invoicing
