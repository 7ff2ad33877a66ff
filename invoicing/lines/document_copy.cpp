/*
 * FillLineBuffer counts the source document's lines and refuses to fill when there are more than
 * LineBuffer::Slots; otherwise it reads them in the table's order into slots 1 to n.
 * WriteLineBuffer inserts each used slot into the target table, with NC set to the slot number.
 * NamesOf gives each command its table and order clause, taken only from fixed strings. Both
 * functions use one prepared command per call and step or execute it row by row.
 */
#include "invoicing/lines/document_copy.h"

#include "invoicing/lines/line_buffer.h"
#include "platform/db/command.h"
#include "platform/db/value.h"

namespace invoicing {

namespace {

struct TableNames {
    const char* table;
    const char* order;
};

// Order, and any value outside the listed cases, falls through to ServiciiComandate.
TableNames NamesOf(LineTable t)
{
    switch (t) {
    case LineTable::Invoice:
        return {"ServCumparate", "NC, id"};
    case LineTable::DeliveryNote:
        return {"ProdusePeProforma", "id"};
    case LineTable::Order:
        break;
    }
    return {"ServiciiComandate", "id"};
}

suite::Currency MoneyOf(const QVariant& v)
{
    // A null amount becomes a default Currency instead of being converted.
    return v.isNull() ? suite::Currency{} : db::VariantToCurrency(v);
}

} // namespace

QString TooManyLinesText()
{
    return QStringLiteral("Documentul are mai mult de %1 de linii si nu poate fi copiat.").arg(LineBuffer::Slots);
}

int FillLineBuffer(db::Connection& cnc, LineTable from, const QVariant& documentId, LineBuffer& buffer)
{
    // The buffer is emptied, series included, before counting, so a refused copy leaves it empty.
    buffer.ClearLineBufferWithSeries();
    const TableNames names = NamesOf(from);
    const QString table = QString::fromUtf8(names.table);
    db::Command count(cnc, QStringLiteral("select count(*) from %1 where id_fact = :id").arg(table),
                      QStringLiteral("Liniile documentului"));
    count.bind(QStringLiteral("id"), documentId);
    const int lines = count.scalar().toInt();
    // For example, with one line more than Slots the count is returned and no slot is filled;
    // callers find out by comparing the result with Slots.
    if (lines > LineBuffer::Slots)
        return lines;

    db::Command q(cnc,
                  QStringLiteral("select Denumire, Cantitate, UM, PretUnitar, Valoare, ValoareTVA, categorie, id_magazie, "
                                 "Serie from %1 where id_fact = :id order by %2")
                      .arg(table, QString::fromUtf8(names.order)),
                  QStringLiteral("Liniile documentului"));
    q.bind(QStringLiteral("id"), documentId);
    int n = 0;
    // The n < Slots bound also holds if rows were added between the count and this read.
    while (q.step() && n < LineBuffer::Slots) {
        ++n;
        LineBufferSlot s;
        s.Denumire = q.column(0).toString();
        s.Cantitate = q.column(1).toDouble();
        s.UM = q.column(2).toString();
        s.PretUnitar = MoneyOf(q.column(3));
        s.Valoare = MoneyOf(q.column(4));
        s.ValoareTVA = MoneyOf(q.column(5));
        s.categorie = q.column(6).toString();
        // Read through double, so a null warehouse gives 0.
        s.id_magazie = static_cast<int>(q.column(7).toDouble()); // none: 0
        s.Serie = q.column(8).toString();
        // Slots are numbered from 1, so the first row goes into slot 1.
        buffer.set(n, s);
    }
    return lines;
}

void WriteLineBuffer(db::Connection& cnc, LineTable to, const QVariant& documentId, const LineBuffer& buffer)
{
    db::Command insert(cnc,
                       QStringLiteral("INSERT INTO %1 (Denumire, UM, Cantitate, PretUnitar, Valoare, ValoareTVA, id_fact, "
                                      "NC, categorie, serie, id_magazie) VALUES (:Denumire, :UM, :Cantitate, "
                                      ":PretUnitar, :Valoare, :ValoareTVA, :id_fact, :NC, :categorie, :serie, :id_magazie)")
                           .arg(QString::fromUtf8(NamesOf(to).table)),
                       QStringLiteral("Liniile documentului"));
    // Unused slots are skipped, so the NC numbers keep the gaps; for example, only slots 1 and 3
    // used gives NC 1 and 3.
    for (int n = 1; n <= LineBuffer::Slots; ++n) {
        const LineBufferSlot& s = buffer[n];
        if (!s.used())
            continue;
        insert.bind(QStringLiteral("Denumire"), s.Denumire);
        insert.bind(QStringLiteral("UM"), s.UM);
        insert.bind(QStringLiteral("Cantitate"), s.Cantitate);
        insert.bind(QStringLiteral("PretUnitar"), db::CurrencyVariant(s.PretUnitar));
        insert.bind(QStringLiteral("Valoare"), db::CurrencyVariant(s.Valoare));
        insert.bind(QStringLiteral("ValoareTVA"), db::CurrencyVariant(s.ValoareTVA));
        insert.bind(QStringLiteral("id_fact"), documentId);
        insert.bind(QStringLiteral("NC"), n);
        insert.bind(QStringLiteral("categorie"), s.categorie);
        insert.bind(QStringLiteral("serie"), s.Serie);
        insert.bind(QStringLiteral("id_magazie"), s.id_magazie);
        // The same prepared insert runs once per used slot, with every parameter bound again each
        // time.
        insert.execute();
    }
}

} // namespace invoicing
