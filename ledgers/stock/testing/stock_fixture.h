#pragma once
// A fresh baza.db in a temporary folder with helpers that write receipts the way the
// stock program does (one receipt movement and one layer per line) and read the
// ledger back. Shared by the ledger tests and the invoicing program's stock exit tests.
#include "ledgers/stock/quantity.h"
#include "ledgers/stock/stock_ledger.h"
#include "platform/db/command.h"
#include "platform/db/connection.h"
#include "platform/db/create_database.h"
#include "platform/db/value.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace stock::testing {

inline suite::Currency Money(long double v)
{
    return suite::Currency::fromValue(v);
}

class StockDb {
    QTemporaryDir tmp_; // declared first: removed only after the connection closed
    QString path_;

public:
    StockDb()
    {
        path_ = tmp_.path() + QStringLiteral("/db/baza.db");
        db::CreateDatabaseIfMissing(QStringLiteral(SUITE_SOURCE_DIR "/stock/schema/baza.sql"), path_);
        baza.open(path_);
    }

    db::Connection baza{QStringLiteral("cncst")};

    qint64 exec(const QString& sql, const QList<QVariant>& values = {})
    {
        db::Command c(baza, sql);
        for (int i = 0; i < values.size(); ++i)
            c.bind(i, values[i]);
        c.execute();
        return c.lastInsertId();
    }

    QVariant scalar(const QString& sql, const QList<QVariant>& values = {})
    {
        db::Command c(baza, sql);
        for (int i = 0; i < values.size(); ++i)
            c.bind(i, values[i]);
        return c.scalar();
    }

    qint64 count(const QString& table, const QString& where = QStringLiteral("1"))
    {
        return scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(table, where)).toLongLong();
    }

    qint64 addSupplier(const QString& name)
    {
        return exec(QStringLiteral("INSERT INTO dep_Furn (Denumire) VALUES (?)"), {name});
    }

    qint64 addWarehouse(const QString& name)
    {
        return exec(QStringLiteral("INSERT INTO CPS (Denumire) VALUES (?)"), {name});
    }

    qint64 addProduct(const QString& name, const QString& cod, qint64 supplier = 1, qint64 warehouse = 1)
    {
        return exec(QStringLiteral("INSERT INTO dep_Mat (Denumire, COD, UM, CODF, CAPSP) VALUES (?, ?, 'BUC', ?, ?)"),
                    {name, cod, supplier, warehouse});
    }

    qint64 addReceipt(qint64 nr, const QDate& date, qint64 supplier = 1, qint64 warehouse = 1)
    {
        ReceiptHeader h;
        h.nr = nr;
        h.data = date;
        h.idFurn = supplier;
        h.idMagazie = warehouse;
        h.factNr = QStringLiteral("F%1").arg(nr);
        return InsertReceiptHeader(baza, h);
    }

    // One receipt line: its "NIR" movement with the running totals carried forward and
    // its layer keyed by that movement (value R2(quantity x pret), VAT R2(value x rate)).
    // Returns the movement id (the layer's keyin).
    qint64 receive(qint64 product, qint64 receiptId, long double quantity, long double pret, int cotatva = 19,
                   long double pretiesire = 0)
    {
        const auto nr = scalar(QStringLiteral("SELECT nr FROM NIR WHERE id = ?"), {receiptId}).toLongLong();
        const QDate date = db::FromIsoText(scalar(QStringLiteral("SELECT data FROM NIR WHERE id = ?"), {receiptId})
                                               .toString())
                               .date();
        const StockTotals prev = ReadLatestTotals(baza, product);
        const long double value = suite::RoundToDecimals(quantity * pret, 2);
        const long double tva = suite::RoundToDecimals(value * cotatva / 100, 2);
        // As the stock program keeps it: the line's value with VAT over its quantity, to
        // the four decimals money holds, on the movement and on the layer.
        const long double unitWithVat = quantity != 0 ? (value + tva) / quantity : 0;
        StockMovement m;
        m.productId = product;
        m.act = QStringLiteral("NIR");
        m.number = nr;
        m.date = QDateTime(date, QTime(0, 0));
        m.idNir = receiptId;
        m.cod = QStringLiteral("P%1").arg(product);
        m.cantitIn = static_cast<double>(quantity);
        m.pret = Money(pret);
        m.prettotal = Money(value);
        m.tva = Money(tva);
        m.cotatva = cotatva;
        m.pretUtva = Money(unitWithVat);
        m.valoareCuTva = Money(value + tva);
        m.pretIesire = Money(pretiesire);
        m.stocCant = FromMilli(ToMilli(prev.stocCant) + ToMilli(quantity));
        m.stocValoric = static_cast<double>(prev.stocValoric + value);
        m.stocValoricTvai = Money(prev.stocValoricTvai + value + tva);
        m.tvaCumulat = Money(prev.tvaCumulat + tva);
        m.dataExp = db::ToIsoText(QDate(2030, 1, 31));
        const qint64 keyin = InsertStockMovement(baza, m);

        StockLayer l;
        l.productId = product;
        l.keyin = keyin;
        l.idnir = receiptId;
        l.cod = m.cod;
        l.cantitIn = static_cast<double>(quantity);
        l.pret = m.pret;
        l.prettotal = m.prettotal;
        l.tva = m.tva;
        l.cotatva = cotatva;
        l.prettva = m.pretUtva;
        l.prettotaltva = m.valoareCuTva;
        l.pretiesire = m.pretIesire;
        l.dataexp = m.dataExp;
        InsertStockLayer(baza, l);
        return keyin;
    }

    // Quantities of the product's layers, first in first out.
    std::vector<double> layerQuantities(qint64 product)
    {
        std::vector<double> q;
        for (const StockLayer& l : ReadAllLayers(baza, product))
            q.push_back(l.cantitIn);
        return q;
    }

    Milli layerSum(qint64 product)
    {
        Milli sum = 0;
        for (const StockLayer& l : ReadAllLayers(baza, product))
            sum += ToMilli(l.cantitIn);
        return sum;
    }

    // Every movement of the product in id order.
    std::vector<StockMovement> movements(qint64 product, const QString& act = {})
    {
        db::Command q(baza, QStringLiteral("SELECT id FROM TestProduse WHERE id_Produs_in = ? ORDER BY id"));
        q.bind(0, product);
        std::vector<qint64> ids;
        while (q.step())
            ids.push_back(q.column(0).toLongLong());
        std::vector<StockMovement> out;
        for (qint64 id : ids) {
            StockMovement m = *ReadStockMovement(baza, id);
            if (act.isEmpty() || m.act == act)
                out.push_back(m);
        }
        return out;
    }

    // A snapshot of the stock tables, to prove that nothing changed.
    QString dump()
    {
        QString out;
        for (const QString& table : {QStringLiteral("StareActuala"), QStringLiteral("TestProduse"),
                                     QStringLiteral("NIR")}) {
            db::Command q(baza, QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(table));
            while (q.step()) {
                out += table + QLatin1Char(':');
                for (int i = 0; i < q.columnCount(); ++i)
                    out += q.column(i).toString() + QLatin1Char('|');
                out += QLatin1Char('\n');
            }
        }
        return out;
    }
};

} // namespace stock::testing
