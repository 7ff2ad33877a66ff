// The data module's datasets, their statements and field settings, and its start-up.
#include "cashbook/data/data_module.h"

#include "common/suite_paths.h"
#include "ledgers/cash/cash_ledger.h"
#include "platform/db/command.h"
#include "platform/db/startup.h"
#include "platform/system/dialogs.h"

#include <utility>

namespace cashbook {

namespace {

// Every sheet by day; `where` (ending in a line break) keeps the sheets from a day on.
// Two sheets of one day (made outside the new-sheet dialog) keep the order they were made
// in, the order the re-chaining follows. Incasari is read as opening + receipts whichever
// program summed the sheet last (it is derived: never written from here).
QString SheetListSql(const QString& where = {})
{
    return QStringLiteral("select idFisa, Data, Sold, %1 as Incasari, PLati, Total, nrpoz from FISERC\n")
               .arg(cash::IncasariColumn()) +
        where + QStringLiteral("ORder By data ASc, idFisa\n");
}

} // namespace

Tdm::Tdm()
{
    declareDataSets();
    bindEvents();
    // What this program writes is shown from the first place it changed.
    cash::WatchWrites(cnc, [this](const cash::SheetPlace& from) {
        if (!unshown_ || from < *unshown_)
            unshown_ = from;
    });
}

Tdm::~Tdm()
{
    cash::WatchWrites(cnc, {});
    registry.closeAll();
}

void Tdm::setWindows(WindowsPort* windows)
{
    windows_ = windows ? windows : &noWindows_;
}

void Tdm::declareDataSets()
{
    struct Entry {
        db::DataSet* ds;
        const char* name;
        db::Connection* connection;
    };
    const Entry entries[] = {
        {&Oper, "Oper", &cnc},         {&Fise, "Fise", &cnc},   {&setari, "setari", &cnc},
        {&Categ, "Categ", &cncF},      {&FiseLunare, "FiseLunare", &cnc},
        {&testquery, "testquery", &cnc},
    };
    for (const Entry& e : entries)
        registry.declare(*e.ds, e.name, *e.connection, &fs);

    // Operations with equal numbers (typed by hand) keep the order they were added in,
    // which the sheet recalculation turns into 1..n.
    Oper.setSql(QStringLiteral("Select * from FISE_OPER\nWhere fidfisa =:nf\nOrder by nrcrt, id\n"));
    Fise.setSql(SheetListSql());
    setari.setTableName(QStringLiteral("FooterRC"));
    Categ.setTableName(QStringLiteral("CatFactIn"));
    FiseLunare.setSql(QStringLiteral("Select F.data, ") + cash::IncasariColumn(QStringLiteral("F")) + QStringLiteral(
        " as Incas, F.plati as PlatiF, F.total, F.sold, \n"
        "FO.nrcrt, FO.nractcasa, FO.nranexa, FO.explicatii, FO.incasari, FO.plati, FO.simbolcont,\n"
        "Day(F.data) as Zi, Month(data) as luna, Year(Data) as An from FiseRC as F\n"
        "Inner Join Fise_Oper as FO\n"
        "On F.idFisa=FO.fidFisa\n"
        "Where F.data between :pd1 and :pd2\n"
        "Order by F.data, FO.nrcrt\n"));

    // Dates are stored as text: each dataset is told which columns hold them.
    Fise.fieldDefaults(QStringLiteral("Data")).setDataType(db::FieldType::DateTime);
    Oper.fieldDefaults(QStringLiteral("datacrt")).setDataType(db::FieldType::DateTime);
    FiseLunare.fieldDefaults(QStringLiteral("data")).setDataType(db::FieldType::DateTime);
    // The sums and the position are the re-chaining's, the day fixed once the sheet is made
    // (its operations carry it): of a sheet only its opening balance is typed.
    for (const char* f : {"Data", "Incasari", "PLati", "Total", "nrpoz"})
        Fise.fieldDefaults(QString::fromUtf8(f)).readOnly = true;
    for (const char* f : {"Sold", "Incasari", "PLati", "Total"})
        Fise.fieldDefaults(QString::fromUtf8(f)).displayFormat = QStringLiteral("#,##0.00");
    for (const char* f : {"incasari", "plati"})
        Oper.fieldDefaults(QString::fromUtf8(f)).displayFormat = QStringLiteral("#,##0.00");
    Fise.fieldDefaults(QStringLiteral("Data")).displayFormat = QStringLiteral("dd.mm.yyyy");
}

bool Tdm::DataModuleCreate(const QString& exeFolder)
{
    const QList<suite::ConnectionTarget> targets = suite::ConnectionsOf(suite::Program::CashBook, exeFolder);
    QList<db::ConnectionStep> steps;
    db::Connection* connections[] = {&cnc, &cncF};
    for (int i = 0; i < 2 && i < targets.size(); ++i)
        steps.append({connections[i], targets[i].connectionString});
    if (!db::OpenConnectionsInOrder(steps, [](const QString& text) { sys::Dialogs().error(text); }))
        return false;
    try {
        Oper.open();
        Fise.open();
        setari.open();
        // The operation types belong to the incoming-invoices program, which adds its
        // table to the stock database; until it has, the list of types is empty.
        db::Command table(cncF, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND "
                                               "name = 'CatFactIn' COLLATE NOCASE"));
        if (table.scalar().isValid())
            Categ.open();
    } catch (const std::exception& e) {
        sys::Dialogs().error(QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

qint64 Tdm::CurrentSheetId() const
{
    if (!Fise.active() || Fise.isEmpty())
        return 0;
    return Fise.fieldByName(QStringLiteral("idFisa")).asInteger();
}

void Tdm::SetSheetControls()
{
    const bool any = Fise.active() && !Fise.isEmpty();
    for (const char* c : {ctl::OperationNavigator, ctl::Reindex, ctl::PreviewSheet, ctl::PrintSheet})
        windows().setEnabled(Window::Main, QString::fromUtf8(c), any);
}

qint64 Tdm::BookVersion()
{
    if (!cnc.isOpen())
        return -1;
    db::Command& c = cnc.reused(QStringLiteral("PRAGMA data_version"), QStringLiteral("Versiunea registrului"));
    c.reset();
    const qint64 v = c.scalar().toLongLong();
    c.reset();
    return v;
}

bool Tdm::ListInStep()
{
    // Read whole, and nothing written since but what this program wrote (its own commits
    // leave the version as it was).
    return Fise.active() && !Fise.moreToRead() && listVersion_ >= 0 && BookVersion() == listVersion_;
}

bool Tdm::RereadSheetsFrom(const QDate& day)
{
    // The list's first sheet dated on the day or later, looked for from the end: every
    // stored form of a day sorts after the day's key and before the next day's, so the
    // sheets from there on are those the statement gives from the day's key on.
    const int data = Fise.fieldByName(QStringLiteral("Data")).index();
    int recNo = Fise.rowsRead() + 1;
    while (recNo > 1) {
        const QVariant v = Fise.valueAt(recNo - 1, data);
        if (v.isNull())
            break; // undated sheets come first
        const QDateTime t = v.toDateTime();
        if (!t.isValid())
            return false; // a date stored in another form: its place is not known
        if (t.date() < day)
            break;
        --recNo;
    }
    return Fise.rereadFrom(recNo, SheetListSql(QStringLiteral("where Data >= :pd\n")),
                           {day.toString(Qt::ISODate)});
}

void Tdm::ShowBookChanges()
{
    const std::optional<cash::SheetPlace> from = std::exchange(unshown_, std::nullopt);
    if (!Fise.active())
        return;
    const qint64 shown = CurrentSheetId();
    if (ListInStep()) {
        if (!from)
            return;
        const QDate day = cash::StoredDay(from->data);
        if (!day.isValid() || !RereadSheetsFrom(day)) {
            listVersion_ = BookVersion();
            Fise.refresh();
        }
    } else {
        listVersion_ = BookVersion();
        Fise.refresh();
    }
    // The first sheet of an empty list, or the one after a sheet gone: its operations.
    if (CurrentSheetId() != shown)
        FiseAfterScroll();
}

void Tdm::ShowSheetCount()
{
    // The list read whole and in step with the book holds every sheet; otherwise they are
    // counted in the book: the incoming-invoices program adds sheets too.
    qint64 count = 0;
    if (ListInStep() && !unshown_ && !(Fise.filtered() && !Fise.filter().trimmed().isEmpty())) {
        count = Fise.rowsRead();
    } else if (cnc.isOpen()) {
        db::Command& c = cnc.reused(QStringLiteral("SELECT count(*) FROM FiseRC"), QStringLiteral("Numarul fiselor"));
        c.reset();
        count = c.scalar().toLongLong();
        c.reset();
    }
    windows().setStatusPanel(1, QStringLiteral("Nr total de fise: ") + QString::number(count));
}

void Tdm::OpenListing(const QDate& first, const QDate& last)
{
    // Whole days: a sheet stored with a time of day still belongs to its day.
    FiseLunare.close();
    FiseLunare.setParam(QStringLiteral("pd1"), QDateTime(first, QTime(0, 0, 0)));
    FiseLunare.setParam(QStringLiteral("pd2"), QDateTime(last, QTime(23, 59, 59)));
    FiseLunare.open();
}

} // namespace cashbook
