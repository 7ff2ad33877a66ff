#pragma once
// More goods receipts for the tests of the receipt listing and print, and the starter
// receipt template laid out under Kestova/Rapoarte.
#include "stock_firm.h"

#include <QDir>
#include <QFile>

namespace stock::testing {

// Beside the small firm's receipt 1 of 2024 (id 1): receipt 1 of 2025 (id 2) and receipt 2
// of 2025 (id 3), whose lines were written alternately, and receipt 3 of 2025 written by
// the invoicing program late on the last day of the year (id 4).
inline const char* kMoreReceipts = R"(
UPDATE dep_Furn SET Localitate = 'Brasov' WHERE CODF = 1;
INSERT INTO NIR (id, nr, data, id_furn, factNr, factSerie, Auto, datafact, id_magazie) VALUES
  (2, 1, '2025-02-10 00:00:00', 1, 'F77', 'AX', 'BV 12 ABC', '2025-02-09 00:00:00', 1),
  (3, 2, '2025-02-11 00:00:00', 5, '881', NULL, NULL, '2025-02-11 00:00:00', 1),
  (4, 3, '2025-12-31 15:00:00', 4, '9', NULL, NULL, '2025-12-31 00:00:00', 3);
INSERT INTO TestProduse (id, id_Produs_in, ACT, NR_NBC, Data, id_nir, cod, Cantit_in, Pret, PretTotal, tva, cotatva,
                         ValoarecuTVA, StocCant, StocValoric) VALUES
  (20, 1, 'NIR', 1, '2025-02-10 00:00:00', 2, 'S6', 4, 0.5012, 2.005, 0.381, 19, 2.386, 4, 2.005),
  (21, 3, 'NIR', 2, '2025-02-11 00:00:00', 3, 'AD', 1, 10, 10, 1.9, 19, 11.9, 8.5, 85.125),
  (22, 4, 'NIR', 1, '2025-02-10 00:00:00', 2, 'AJ', 1, 3, 3, 0, 0, 3, 3, 1008),
  (23, 2, 'NIR', 2, '2025-02-11 00:00:00', 3, 'C5', 2, 7, 14, 2.66, 19, 16.66, 3, 17),
  (24, 6, 'NIR', 3, '2025-12-31 15:00:00', 4, 'B1', 5, 1, 5, 0.95, 19, 5.95, 5, 5),
  (25, 3, 'BC', 1, '2025-02-12 09:30:00', 3, 'AD', NULL, NULL, 10, 1.9, 19, 11.9, 7.5, 75.125);
UPDATE TestProduse SET IesiriValorice = 10 WHERE id = 25;
UPDATE TestProduse SET IesiriValorice = 25 WHERE id = 2;
)";

inline void CopyReceiptTemplate(const StockSuite& suite)
{
    QDir().mkpath(suite.path(QStringLiteral("Kestova/Rapoarte")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(SUITE_SOURCE_DIR "/stock/templates/nir.prt"),
                            suite.path(QStringLiteral("Kestova/Rapoarte/nir.prt"))));
}

inline void AddReceiptsAndTemplate(const StockSuite& suite)
{
    suite.exec(QString::fromUtf8(kMoreReceipts));
    CopyReceiptTemplate(suite);
}

} // namespace stock::testing
