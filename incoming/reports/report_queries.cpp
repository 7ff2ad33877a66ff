/*
 * Builds and opens the statements behind the reports. Each Open function closes a dataset, gives
 * it new text with named parameters, binds the chosen dates and opens it again, so the dataset
 * ends open on the new rows. The invoice reports share one column list and one join; their Achitat
 * and Rest columns sum each invoice's payments in subqueries and round to 4 decimals. Periods are
 * half-open ranges, from a first day up to the day after the last, so a stored time of day never
 * drops a row. DueListOwed repeats the due list's filter in a command of its own and adds the
 * amounts itself.
 */
#include "incoming/reports/report_queries.h"

#include "platform/db/command.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/value.h"

namespace incoming {

namespace {

// The invoice and supplier columns every invoice report hands its template.
const char InvoiceColumns[] =
    "SELECT FacturiIntrate.id AS ID, FacturiIntrate.NF AS NF, FacturiIntrate.SerieFact AS SerieFact, "
    "FacturiIntrate.Data AS Data, FacturiIntrate.Comentariu AS Comentariu, FacturiIntrate.SumaTotala AS SumaTotala, "
    "FacturiIntrate.TVA AS TVA, FacturiIntrate.ValoareNeta AS ValoareNeta, FacturiIntrate.tipFact AS tipfact, "
    "dep_Furn.Denumire AS Denumire, FacturiIntrate.DataScad AS datascad, FacturiIntrate.Bifat AS bifat, "
    "dep_Furn.codf AS codf, CatFactIn.CategorieFacturi AS Categorie, "
    // What its payments covered and what is still owed: a debt report shows the rest.
    "ROUND(COALESCE((SELECT SUM(Achitari.sumaplatita) FROM Achitari WHERE Achitari.id_factura = "
    "FacturiIntrate.id), 0), 4) AS Achitat, "
    "ROUND(FacturiIntrate.SumaTotala - COALESCE((SELECT SUM(Achitari.sumaplatita) FROM Achitari WHERE "
    "Achitari.id_factura = FacturiIntrate.id), 0), 4) AS Rest";
// INNER JOIN leaves out invoices whose id_cump has no dep_Furn row. LEFT JOIN keeps invoices
// without a category, and their Categorie is then null.
const char InvoiceJoin[] = " FROM FacturiIntrate INNER JOIN dep_Furn ON dep_Furn.codf = FacturiIntrate.id_cump"
                           " LEFT JOIN CatFactIn ON CatFactIn.id = FacturiIntrate.tipFact";

// Closes before setSql and leaves the dataset closed. Callers then bind the parameters the new
// text names and call open().
void Reopen(db::DataSet& ds, const QString& sql)
{
    ds.close();
    ds.setSql(sql);
}

} // namespace

const QStringList& MonthNames()
{
    static const QStringList names{
        QStringLiteral("Ian"), QStringLiteral("Feb"), QStringLiteral("Mar"), QStringLiteral("April"),
        QStringLiteral("Mai"), QStringLiteral("Iun"), QStringLiteral("Iul"), QStringLiteral("Aug"),
        QStringLiteral("Sep"), QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Dec"),
    };
    return names;
}

// Keeps the given order and any duplicates; an empty list gives an empty text.
QString MonthsText(const QList<int>& months)
{
    QStringList parts;
    for (int m : months)
        parts << QString::number(m);
    return parts.join(QLatin1Char(','));
}

// At most four ASCII digits, so 1..9999: " 2024 " gives 2024, while "0", "-5" and "12345" give
// nullopt.
std::optional<int> ParseReportYear(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 4)
        return std::nullopt;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    const int year = t.toInt();
    if (year < 1)
        return std::nullopt;
    return year;
}

QString QuotedText(const QString& text)
{
    // O'Neil becomes 'O''Neil', and an empty text becomes ''.
    QString inner = text;
    inner.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + inner + QLatin1Char('\'');
}

void OpenDebtReport(db::DataSet& adoRaportare, const DebtReportChoice& choice)
{
    // Month and year are asked as ranges of the stored dates so that the date indexes serve
    // them; the text holds only the parameters' names.
    const bool byDueDate = choice.unpaid && choice.byDueDate;
    // Due dates count only for unpaid invoices; paid ones are always chosen by invoice date.
    const QString column = byDueDate ? QStringLiteral("FacturiIntrate.DataScad") : QStringLiteral("FacturiIntrate.Data");
    QStringList ranges;
    // Month i gets the parameters pm<i> and pn<i>. Months {2,3} give (col >= :pm0 AND col < :pn0)
    // OR (col >= :pm1 AND col < :pn1).
    for (int i = 0; i < choice.months.size(); ++i)
        ranges << QStringLiteral("(%1 >= :pm%2 AND %1 < :pn%2)").arg(column).arg(i);
    // Bifat = 0 picks unpaid invoices and any other value picks paid ones. With no month ticked
    // the condition is (0), which matches no row.
    const QString sql = QString::fromUtf8(InvoiceColumns) + QString::fromUtf8(InvoiceJoin) +
                        QStringLiteral(" WHERE FacturiIntrate.Bifat %1 AND (%2)")
                            .arg(choice.unpaid ? QStringLiteral("= 0") : QStringLiteral("<> 0"),
                                 ranges.isEmpty() ? QStringLiteral("0") : ranges.join(QStringLiteral(" OR "))) +
                        QStringLiteral(" ORDER BY FacturiIntrate.Data, FacturiIntrate.tipFact, dep_Furn.Denumire, "
                                       "FacturiIntrate.id");
    Reopen(adoRaportare, sql);
    // Parameters are bound on the new text. For month 12 of 2024 the range runs from 2024-12-01 to
    // 2025-01-01, because addMonths rolls into the next year.
    for (int i = 0; i < choice.months.size(); ++i) {
        const QDate first(choice.year, choice.months[i], 1);
        adoRaportare.setParam(QStringLiteral("pm%1").arg(i), first);
        adoRaportare.setParam(QStringLiteral("pn%1").arg(i), first.addMonths(1));
    }
    adoRaportare.open();
}

// Invoices due before this day never appear in the due list or in DueListOwed.
QDate DueListFloor()
{
    return QDate(2000, 1, 1);
}

void OpenDueList(db::DataSet& adoRaportare, const QDate& start, const QDate& end)
{
    // Two lists, each in its own order: the first column keeps them apart. The overdue list
    // stops before the start day, so that an invoice due that day is listed once.
    const QString half = QStringLiteral("SELECT %1 AS parte, ") + QString::fromUtf8(InvoiceColumns).mid(7) +
                         QString::fromUtf8(InvoiceJoin) +
                         QStringLiteral(" WHERE FacturiIntrate.Bifat = 0 AND FacturiIntrate.DataScad >= :%2 AND "
                                        "FacturiIntrate.DataScad < :%3");
    // mid(7) drops the leading "SELECT " of InvoiceColumns so that parte can stand first. Part 0
    // holds invoices due from start to end, and part 1 those due from the floor up to start; each
    // half has its own parameter names. Ordering by parte first puts the period before the overdue
    // invoices. A start before the floor leaves part 1 empty.
    const QString sql = half.arg(QStringLiteral("0"), QStringLiteral("pd1"), QStringLiteral("pd2")) +
                        QStringLiteral(" UNION ALL ") +
                        half.arg(QStringLiteral("1"), QStringLiteral("pd11"), QStringLiteral("pd22")) +
                        QStringLiteral(" ORDER BY parte, datascad, tipfact, Denumire, ID");
    Reopen(adoRaportare, sql);
    adoRaportare.setParam(QStringLiteral("pd1"), start);
    // end.addDays(1) makes the last day whole: an end of 2024-03-31 binds 2024-04-01, and the test
    // is <.
    adoRaportare.setParam(QStringLiteral("pd2"), end.addDays(1));
    adoRaportare.setParam(QStringLiteral("pd11"), DueListFloor());
    adoRaportare.setParam(QStringLiteral("pd22"), start);
    adoRaportare.open();
}

suite::Currency DueListOwed(db::Connection& baza, const QDate& start, const QDate& end)
{
    // The first half yields each matching invoice's total and the second each of its payments
    // negated. UNION ALL keeps equal amounts that UNION would merge. The IN test on dep_Furn keeps
    // the same invoices that the due list's INNER JOIN keeps.
    db::Command q(baza, QStringLiteral("SELECT f.SumaTotala FROM FacturiIntrate f WHERE f.Bifat = 0 AND "
                                       "((f.DataScad >= :pd1 AND f.DataScad < :pd2) OR (f.DataScad >= :pd11 AND "
                                       "f.DataScad < :pd22)) AND f.id_cump IN (SELECT codf FROM dep_Furn) "
                                       "UNION ALL SELECT -a.sumaplatita FROM FacturiIntrate f JOIN Achitari a ON "
                                       "a.id_factura = f.id WHERE f.Bifat = 0 AND "
                                       "((f.DataScad >= :pd1 AND f.DataScad < :pd2) OR (f.DataScad >= :pd11 AND "
                                       "f.DataScad < :pd22)) AND f.id_cump IN (SELECT codf FROM dep_Furn)"));
    q.bind(QStringLiteral("pd1"), start);
    q.bind(QStringLiteral("pd2"), end.addDays(1));
    q.bind(QStringLiteral("pd11"), DueListFloor());
    q.bind(QStringLiteral("pd22"), start);
    // The totals less their payments, added exactly, each amount taken to 4 decimals.
    suite::Currency sum;
    // With no row, the sum stays as constructed.
    while (q.step())
        sum = sum + db::VariantToCurrency(q.column(0));
    return sum;
}

void OpenBankRegister(db::DataSet& adoREGBANCA, const QDate& start, const QDate& end)
{
    // Takes only payments whose modplata is exactly 'OP'. The supplier is joined through
    // Achitari.id_client, not through the invoice, and a payment missing either row is left out.
    // id DESC orders payments that share a date.
    Reopen(adoREGBANCA,
           QStringLiteral("SELECT Achitari.id AS id, Achitari.Coments AS Coments, Achitari.data AS data, "
                          "Achitari.nrdoc AS nrdoc, Achitari.RestPlata AS RestPlata, Achitari.sumaplatita AS "
                          "sumaplatita, dep_Furn.Denumire AS Denumire, FacturiIntrate.Data AS DataFactura, "
                          "FacturiIntrate.SumaTotala AS SumaTotala, FacturiIntrate.SerieFact AS SerieFact, "
                          "FacturiIntrate.NF AS NF FROM Achitari INNER JOIN FacturiIntrate ON FacturiIntrate.id = "
                          "Achitari.id_factura INNER JOIN dep_Furn ON dep_Furn.codf = Achitari.id_client WHERE "
                          "Achitari.modplata = 'OP' AND Achitari.data >= :pd1 AND Achitari.data < :pd2 ORDER BY "
                          "Achitari.data DESC, Achitari.id DESC"));
    adoREGBANCA.setParam(QStringLiteral("pd1"), start);
    adoREGBANCA.setParam(QStringLiteral("pd2"), end.addDays(1));
    adoREGBANCA.open();
}

void OpenSupplierPayments(db::DataSet& adoAchitariRaportare, qint64 supplierId)
{
    // Keeps the statement already on the dataset, which must name an idc parameter; only the
    // supplier changes.
    adoAchitariRaportare.close();
    adoAchitariRaportare.setParam(QStringLiteral("idc"), supplierId);
    adoAchitariRaportare.open();
}

} // namespace incoming
