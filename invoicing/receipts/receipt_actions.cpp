#include "invoicing/receipts/receipt_actions.h"

#include "invoicing/data/data_module.h"
#include "platform/db/command.h"
#include "platform/db/dataset_helpers.h"
#include "platform/db/numbering.h"
#include "platform/db/transaction.h"
#include "platform/db/value.h"
#include "platform/system/dialogs.h"

#include <utility>
#include <vector>

namespace invoicing {

using db::EnsureEditing;
using db::HasRows;
using db::ValueOf;
using suite::Currency;

namespace {

const QString NoInvoiceText =
    QStringLiteral("Nu ati selectati o factura pentru care doriti sa incasati!");

QString Text(const db::DataSet& ds, const char* field)
{
    return ValueOf(ds, QString::fromUtf8(field)).toString();
}

// A field as the lists show it (display format of the data module), empty when missing.
QString Shown(const db::DataSet& ds, const char* field)
{
    if (!ds.active())
        return {};
    const db::Field* f = ds.findField(QString::fromUtf8(field));
    return f ? f->displayText() : QString();
}

QVariant CurrentInvoiceId(const Tdm& dm)
{
    return ValueOf(dm.adoNrFAct, QStringLiteral("id"));
}

// The sum of the invoice's saved receipts; nullopt when it has none.
std::optional<Currency> SavedReceipts(Tdm& dm, const QVariant& invoiceId)
{
    db::Command q(dm.cnc, QStringLiteral("Select Sum(Suma) from Incasari Where id_act = :id"),
                  QStringLiteral("Incasarile facturii"));
    q.bind(QStringLiteral("id"), invoiceId);
    const QVariant sum = q.scalar();
    if (!sum.isValid() || sum.isNull())
        return std::nullopt;
    return db::VariantToCurrency(sum);
}

// Writes client fields: through the client list when the client is its current row
// (so the list shows them at once), otherwise straight into the table.
void WriteClient(Tdm& dm, const QVariant& clientId, const std::vector<std::pair<QString, QVariant>>& values)
{
    db::DataSet& clients = dm.adoClienti;
    if (HasRows(clients) && clients.fieldByName(QStringLiteral("id")).asInteger() == clientId.toLongLong()) {
        EnsureEditing(clients);
        for (const auto& [field, value] : values)
            clients.fieldByName(field).setValue(value);
        clients.post();
        return;
    }
    QStringList sets;
    for (const auto& v : values)
        sets << v.first + QStringLiteral(" = :") + v.first;
    db::Command cmd(dm.cnc, QStringLiteral("Update Clienti Set %1 Where id = :id").arg(sets.join(QStringLiteral(", "))),
                    QStringLiteral("Datele de plata ale clientului"));
    for (const auto& [field, value] : values)
        cmd.bind(field, value);
    cmd.bind(QStringLiteral("id"), clientId);
    cmd.execute();
}

// After a rolled-back transaction the lists show the database again.
void ShowStoredRows(std::initializer_list<db::DataSet*> lists)
{
    for (db::DataSet* ds : lists) {
        db::IgnoreErrors([&] {
            if (!ds->active())
                return;
            if (ds->state() == db::DataSetState::Edit)
                ds->cancel();
            if (ds->state() == db::DataSetState::Browse)
                ds->refresh();
        });
    }
}

const QString kReceiptValidatedMeanwhile = QStringLiteral("Chitanta a fost validata intre timp de pe alt calculator.");

// The receipt as stored now against what the user saw: still there and, for a numbered
// kind, not numbered meanwhile by another workstation. Empty when it may be validated;
// read under the write lock, so no other validation can come between.
QString ReceiptChangedMeanwhile(Tdm& dm)
{
    const db::DataSet& r = dm.adoIncasari;
    const QVariant id = ValueOf(r, QStringLiteral("id"));
    if (id.isNull())
        return {};
    db::Command q(dm.cnc, QStringLiteral("Select IFNULL(NrChit, 0) from Incasari where id = :id"),
                  QStringLiteral("Starea incasarii"));
    q.bind(QStringLiteral("id"), id);
    const QVariant stored = q.scalar();
    if (!stored.isValid())
        return QStringLiteral("Incasarea a fost stearsa intre timp de pe alt calculator.");
    if (IsNumberedKind(Text(r, "ModPlata")) && ValueOf(r, QStringLiteral("NrChit")).toLongLong() == 0 &&
        stored.toLongLong() != 0)
        return kReceiptValidatedMeanwhile;
    return {};
}

void EnableValidate(Tdm& dm, bool enabled)
{
    dm.windows().setEnabled(Window::Main, ctl::ValidateReceipt, enabled);
}

} // namespace

// ---- Rules on values -------------------------------------------------------------------

const QStringList& ReceiptKinds()
{
    static const QStringList kinds = {
        QStringLiteral("CHITANTA FISCALA"), QStringLiteral("OP"),    QStringLiteral("CEC"),
        QStringLiteral("CREDIT CARD"),      QStringLiteral("POSTA"), QStringLiteral("BON FISCAL"),
    };
    return kinds;
}

QString ReceiptReference(const QString& seria, qint64 number)
{
    return QLatin1Char(' ') + seria + QLatin1Char(' ') + QString::number(number) + QLatin1Char(' ');
}

bool IsNumberedKind(const QString& modPlata)
{
    return modPlata.contains(QLatin1String("FISCALA"));
}

Currency AmountStillDue(Currency total, std::optional<Currency> savedReceipts)
{
    return savedReceipts ? total - *savedReceipts : total;
}

QString ReceiptReprezentand(const QString& nf, const QString& seriaF, const QString& data)
{
    return QStringLiteral("contravaloare factura:") + nf + QStringLiteral(", seria ") + seriaF +
           QStringLiteral(" din data: ") + data;
}

QString NewReceiptQuestion(const QString& nf, const QString& cumparator)
{
    return QStringLiteral("Introduceti o incasare noua (chitanta/op/etc) pe factura:") + nf +
           QStringLiteral(" de la clientul:  ") + cumparator + QStringLiteral(" ?");
}

QString ReceiptDialogTitle(const QString& nf, const QString& data)
{
    return QStringLiteral("Chitanta sau OP-ul/etc     facturii cu nr: ") + nf + QStringLiteral(" din ") + data;
}

QString PaidUntilQuestion(const PaidUntilChoice& choice)
{
    return QStringLiteral("Doriti sa treceti A platit pana pe= ") + choice.monthName + QLatin1Char('/') +
           QString::number(choice.year) + QStringLiteral(" ?");
}

// ---- The receipt dialog's rules ------------------------------------------------------------

void PrepareReceipt(Tdm& dm, const QString& kind, const QDateTime& now)
{
    const QVariant invoiceId = CurrentInvoiceId(dm);
    if (invoiceId.isNull()) {
        sys::Dialogs().message(NoInvoiceText);
        return;
    }
    db::DataSet& r = dm.adoIncasari;
    // 1. The receipts of the current invoice, and a new row.
    if (!r.active() || r.param(QStringLiteral("idf")).toLongLong() != invoiceId.toLongLong())
        db::Reopen(r, QStringLiteral("idf"), invoiceId);
    const std::optional<Currency> saved = SavedReceipts(dm, invoiceId);
    r.append();

    auto set = [&](const char* field, const QVariant& value) { r.fieldByName(QString::fromUtf8(field)).setValue(value); };
    set("NrChit", 0);
    set("ModPlata", kind);
    set("Cam8", Text(dm.Angajati, "Nume") + QLatin1Char(' ') + Text(dm.Angajati, "Prenume"));
    set("id_act", invoiceId);
    set("Datachitantei", now);
    set("AmPrimitDeLa", ValueOf(dm.adoClienti, QStringLiteral("Cumparator")));
    set("Adresa", ValueOf(dm.adoClienti, QStringLiteral("Sediul")));

    // The amount still due; its amount rule writes the words and the remainder.
    const Currency total = dm.adoNrFAct.fieldByName(QStringLiteral("Total")).asCurrency();
    r.fieldByName(QStringLiteral("Suma")).setAsCurrency(AmountStillDue(total, saved));

    set("Reprezentand", ReceiptReprezentand(Shown(dm.adoNrFAct, "nf"), Text(dm.adoNrFAct, "SeriaF"),
                                            Shown(dm.adoNrFAct, "data")));
    EnableValidate(dm, true);

    // The issuing firm as it is today.
    const db::DataSet& s = dm.adoSetari;
    set("Furnizor", ValueOf(s, QStringLiteral("NumeFirma")));
    set("CUIFurn", ValueOf(s, QStringLiteral("CUI")));
    set("RegComFurn", ValueOf(s, QStringLiteral("RegCom")));
    set("SediulFurn", ValueOf(s, QStringLiteral("Adresa")));
    set("JudetulFurn", ValueOf(s, QStringLiteral("Judet")));
    set("TelF", ValueOf(s, QStringLiteral("Tel")));
    set("ContF", ValueOf(s, QStringLiteral("Cont")));
    set("BancaF", ValueOf(s, QStringLiteral("Banca")));
    const QVariant capital = ValueOf(s, QStringLiteral("CapitalSoc"));
    set("CapSocF", capital.isNull() ? QVariant() : QVariant(capital.toString()));
    set("ContEuro", ValueOf(s, QStringLiteral("CONT (EUR)")));
    set("Trezorerie", ValueOf(s, QStringLiteral("TREZORERIE")));
    set("ContTrezorerie", ValueOf(s, QStringLiteral("CONT_TREZORERIE")));
}

bool SaveReceipt(Tdm& dm)
{
    db::DataSet& r = dm.adoIncasari;
    if (!r.active() || r.state() == db::DataSetState::Browse)
        return true; // nothing unsaved
    if (Text(r, "ModPlata").trimmed().isEmpty() || r.fieldByName(QStringLiteral("Datachitantei")).isNull()) {
        sys::Dialogs().message(QStringLiteral("Nu ati completat tipul de incasare sau data"),
                               sys::MessageKind::Warning);
        return false;
    }
    const QVariant date = r.fieldByName(QStringLiteral("Datachitantei")).value();
    const QVariant clientId = dm.adoNrFAct.fieldByName(QStringLiteral("id_cump")).value();
    try {
        db::Transaction tx(dm.cnc);
        if (!clientId.isNull())
            WriteClient(dm, clientId, {{QStringLiteral("UltimaIncasare"), date}});
        r.post();
        tx.commit();
    } catch (...) {
        // A receipt the database refused stays unsaved for the user to correct; one that was
        // written before the error is gone with the rollback and leaves the list.
        if (r.state() == db::DataSetState::Browse)
            db::IgnoreErrors([&] { r.requery(); });
        ShowStoredRows({&dm.adoClienti, &dm.adoNrFAct});
        throw;
    }
    return true;
}

void DiscardReceipt(Tdm& dm)
{
    db::DataSet& r = dm.adoIncasari;
    if (r.active() && r.state() != db::DataSetState::Browse)
        r.cancel();
}

std::optional<qint64> NumberFiscalReceipt(Tdm& dm)
{
    db::DataSet& r = dm.adoIncasari;
    if (!HasRows(r) || r.state() != db::DataSetState::Browse)
        return std::nullopt;
    const QVariant receiptId = r.fieldByName(QStringLiteral("id")).value();
    if (receiptId.isNull() || !IsNumberedKind(Text(r, "ModPlata")) ||
        r.fieldByName(QStringLiteral("NrChit")).asInteger() != 0)
        return std::nullopt;

    // The counter is taken from the database itself, in the same transaction that moves it
    // and numbers the receipt: a number is given once and never twice.
    const QVariant settingsId = ValueOf(dm.adoSetari, QStringLiteral("ID"));
    const QString settingsRow = settingsId.isNull() ? QStringLiteral("(Select min(ID) from Setari)")
                                                    : QStringLiteral(":sid");
    std::optional<qint64> number;
    {
        db::Transaction tx(dm.cnc, db::Transaction::Mode::Write);
        const std::optional<qint64> next = db::TakeCounterNumber(
            dm.cnc, {QStringLiteral("Setari"), QStringLiteral("Nrdechitanta"), QStringLiteral("ID"), settingsId,
                     QStringLiteral("Contorul chitantelor")});
        if (!next)
            return std::nullopt; // no settings row: nothing to number from
        db::Command series(dm.cnc, QStringLiteral("Select SeriaChit from Setari Where ID = ") + settingsRow,
                           QStringLiteral("Seria chitantelor"));
        if (!settingsId.isNull())
            series.bind(QStringLiteral("sid"), settingsId);
        const QVariant seria = series.scalar();

        db::Command receipt(dm.cnc,
                            QStringLiteral("Update Incasari Set NrChit = :nr, Seria = :seria "
                                           "Where id = :id and IFNULL(NrChit, 0) = 0"),
                            QStringLiteral("Numerotarea chitantei"));
        receipt.bind(QStringLiteral("nr"), *next);
        receipt.bind(QStringLiteral("seria"), seria.isValid() ? seria : QVariant());
        receipt.bind(QStringLiteral("id"), receiptId);
        // A receipt numbered meanwhile elsewhere keeps its number and the counter stays.
        if (receipt.execute() == 1) {
            tx.commit();
            number = *next;
        }
    }
    ShowStoredRows({&r, &dm.adoSetari});
    if (!number)
        sys::Dialogs().message(kReceiptValidatedMeanwhile);
    return number;
}

// ---- The main window's actions ------------------------------------------------------------

ReceiptActions::ReceiptActions(Tdm& dm, ReceiptWindows windows) : dm_(dm), windows_(std::move(windows)) {}

void ReceiptActions::BitBtn9Click()
{
    if (CurrentInvoiceId(dm_).isNull()) {
        sys::Dialogs().message(NoInvoiceText);
        return;
    }
    const QString nf = Shown(dm_.adoNrFAct, "nf");
    if (sys::Dialogs().askYesNo(NewReceiptQuestion(nf, Text(dm_.adoClienti, "Cumparator"))) != sys::Answer::Yes)
        return;
    if (windows_.showReceiptsPage)
        windows_.showReceiptsPage();
    windows_.showReceiptDialog(ReceiptDialogTitle(nf, Shown(dm_.adoNrFAct, "data")));
}

void ReceiptActions::wwDBNavigator6Button2Click()
{
    if (CurrentInvoiceId(dm_).isNull() || dm_.adoNrFAct.fieldByName(QStringLiteral("nf")).asInteger() == 0) {
        sys::Dialogs().message(
            QStringLiteral("Numarul facturii este 0 sau nu ati selectati o factura pentru care doriti sa incasati!"));
        return;
    }
    BitBtn9Click();
}

void ReceiptActions::wwDBNavigator6ButtonClick()
{
    db::DataSet& r = dm_.adoIncasari;
    if (Text(r, "ModPlata").isEmpty()) {
        sys::Dialogs().message(QStringLiteral("Selectati o incasare"));
        EnableValidate(dm_, true);
        return;
    }
    if (sys::Dialogs().askYesNo(QStringLiteral("Doriti sa validati incasarea? ")) != sys::Answer::Yes)
        return;
    // A receipt still being typed is saved first, with the checks of its dialog: the
    // client's payment data only ever come from a saved receipt.
    if (r.state() != db::DataSetState::Browse && !SaveReceipt(dm_))
        return;

    // Every answer is taken before anything is written, so that no window waits while the
    // database is locked.
    std::optional<PaidUntilChoice> paidUntil;
    if (ValueOf(dm_.adoSetari, QStringLiteral("Aplatitpanape")).toBool() && windows_.askPaidUntil) {
        const std::optional<PaidUntilChoice> choice = windows_.askPaidUntil();
        if (choice && sys::Dialogs().askYesNo(PaidUntilQuestion(*choice)) == sys::Answer::Yes)
            paidUntil = choice;
    }

    const QVariant clientId = dm_.adoNrFAct.fieldByName(QStringLiteral("id_cump")).value();
    const db::Field& date = r.fieldByName(QStringLiteral("Datachitantei"));
    std::vector<std::pair<QString, QVariant>> client = {
        {QStringLiteral("Ultimaplata"), date.displayText()},
        {QStringLiteral("UltimaIncasare"), date.value()},
    };
    if (paidUntil) {
        client.emplace_back(QStringLiteral("Aplatitpanape"), EndOfMonth(paidUntil->year, paidUntil->month));
        client.emplace_back(QStringLiteral("Ultimaluna"), paidUntil->monthName);
        client.emplace_back(QStringLiteral("AnulUltimeiLuni"), paidUntil->year);
    }
    QString refusal;
    try {
        // Write: the receipt's number is taken in this transaction.
        db::Transaction tx(dm_.cnc, db::Transaction::Mode::Write);
        refusal = ReceiptChangedMeanwhile(dm_);
        if (refusal.isEmpty()) {
            if (!clientId.isNull()) {
                dm_.RecalcClientBalance(clientId.toLongLong());
                WriteClient(dm_, clientId, client);
            }
            NumberFiscalReceipt(dm_);
            tx.commit();
        }
    } catch (...) {
        ShowStoredRows({&dm_.adoClienti, &r, &dm_.adoSetari});
        throw;
    }
    if (!refusal.isEmpty()) {
        // Shown once the lock is given back; the lists show what the other workstation stored.
        db::IgnoreErrors([&] { r.requery(); });
        ShowStoredRows({&dm_.adoClienti, &dm_.adoSetari});
        sys::Dialogs().message(refusal);
    }
    EnableValidate(dm_, false);
}

} // namespace invoicing
