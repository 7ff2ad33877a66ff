#pragma once
// The small firm of the data module's tests with what receipts need on top: a receipt
// counter and series, the firm's identity, and a client with invoices in lei, euro,
// dollars and another currency and no receipt yet.
#include "dm_fixture.h"

#include "invoicing/receipts/receipt_actions.h"
#include "platform/db/value.h"

#include <string>

namespace invoicing::testing {

inline const std::string& ReceiptFirm()
{
    static const std::string firm = std::string(kFirm) + R"sql(
UPDATE Setari SET Nrdechitanta = 41, SeriaChit = 'BLM', NumeFirma = 'DELTA NET SRL', CUI = 'RO999',
                  RegCom = 'J22/9/2009', Adresa = 'Bd. Independentei 9', Judet = 'Iasi', Tel = '0232111222',
                  Cont = 'RO11TREZ', Banca = 'Trezorerie', CapitalSoc = 200, "CONT (EUR)" = 'RO22EUR',
                  TREZORERIE = 'Iasi', CONT_TREZORERIE = 'RO33TREZ';
UPDATE Clienti SET Sediul = 'Str. Florilor 3' WHERE id = 3;
INSERT INTO Clienti (id, Cumparator) VALUES (4, 'OMEGA SRL');
INSERT INTO Facturi (id, nf, SeriaF, data, id_cump, TipFact, moneda, Total, bifat) VALUES
  (5, 9, 'FB', '2024-04-02 00:00:00', 3, 0, 'RON', 100, 0),
  (6, 10, 'FB', '2024-04-01 00:00:00', 3, 0, 'EURO', 12.5, 0),
  (7, 11, 'FB', '2024-03-31 00:00:00', 3, 0, '$', 3.05, 0),
  (8, 12, 'FB', '2024-03-30 00:00:00', 3, 0, 'GBP', 10, 0);
INSERT INTO ServCumparate (id_fact, NC, Denumire, UM, Cantitate, PretUnitar, Valoare, ValoareTVA, cotaTVA) VALUES
  (5, 1, 'Abonament', 'luna', 1, 84.03, 84.03, 15.97, 19),
  (6, 1, 'Abonament', 'luna', 1, 12.5, 12.5, 0, 0),
  (7, 1, 'Abonament', 'luna', 1, 3.05, 3.05, 0, 0),
  (8, 1, 'Abonament', 'luna', 1, 10, 10, 0, 0);
)sql";
    return firm;
}

// The data module on that firm, on the client GAMMA and its invoice of 100 lei.
class ReceiptTest : public DataModuleTest {
protected:
    void SetUp() override
    {
        start(ReceiptFirm().c_str());
        goToClient("GAMMA SRL");
        ASSERT_TRUE(dm->adoNrFAct.locate("id", {5}));
    }

    const QDateTime now{QDate(2024, 4, 3), QTime(10, 15, 30)};

    QVariant stored(const QString& sql) const { return suite->scalar(sql); }
    qint64 counter() const { return stored("select Nrdechitanta from Setari").toLongLong(); }
    QString receiptField(const char* field) const { return dm->adoIncasari.fieldByName(field).asString(); }
    qint64 amount() const { return dm->adoIncasari.fieldByName("Suma").asCurrency().count; }
};

} // namespace invoicing::testing
