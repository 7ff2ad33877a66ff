-- The incoming-invoices program's tables in the stock database baza.db: supplier
-- invoices, their payments and the invoice categories. The suppliers are the stock
-- program's dep_Furn, where this program keeps each supplier's balance Sold.
--
-- Storage as in the suite's other databases: AutoNumber INTEGER PRIMARY KEY AUTOINCREMENT;
-- Long INTEGER; Integer (16-bit) SMALLINT; Byte TINYINT; Double REAL; Currency CURRENCY;
-- Date/Time DATETIME TEXT holding "YYYY-MM-DD HH:MM:SS"; Text(n) VARCHAR(n).

-- Supplier invoices. Bifat: 1 paid, 0 unpaid. tipFact: CatFactIn.id.
CREATE TABLE FacturiIntrate (
    id               INTEGER PRIMARY KEY AUTOINCREMENT,
    id_cump          INTEGER,
    NF               REAL,
    SerieFact        VARCHAR(20),
    Data             DATETIME TEXT,
    DataScad         DATETIME TEXT,
    SumaTotala       CURRENCY,
    Bifat            TINYINT NOT NULL DEFAULT 0,
    tipFact          SMALLINT,
    Comentariu       VARCHAR(255),
    ValoareNeta      CURRENCY,
    TVA              CURRENCY,
    cotaTVA          CURRENCY,
    SumaTotalaEuro   CURRENCY,
    ValoareNetaEuro  CURRENCY,
    TVA_Euro         CURRENCY
);
-- A supplier's invoices newest first, and its unpaid ones for the balance.
CREATE INDEX FacturiIntrate_furn ON FacturiIntrate (id_cump, Bifat, Data);
-- The due list (unpaid invoices by due date) and the reports by month.
CREATE INDEX FacturiIntrate_scadenta ON FacturiIntrate (Bifat, DataScad);
CREATE INDEX FacturiIntrate_data ON FacturiIntrate (Data);

-- Payments of the invoices. A cash payment's id is also the id_incasare_Ostrel of the
-- cash operation it booked in rc.db.
CREATE TABLE Achitari (
    id           INTEGER PRIMARY KEY AUTOINCREMENT,
    id_factura   INTEGER,
    id_client    INTEGER,
    sumaplatita  CURRENCY NOT NULL,
    data         DATETIME TEXT,
    modplata     VARCHAR(50),
    nrdoc        VARCHAR(50) NOT NULL,
    RestPlata    VARCHAR(50),
    Coments      VARCHAR(50),
    tipfact      VARCHAR(50),
    bifa         TINYINT
);
-- An invoice's payments newest first; a supplier's payments for its history.
CREATE INDEX Achitari_factura ON Achitari (id_factura, data);
CREATE INDEX Achitari_client ON Achitari (id_client);
-- The bank register by day.
CREATE INDEX Achitari_data ON Achitari (data);

-- Invoice categories; their ids run 1, 2, 3 ... in table order (never deleted).
CREATE TABLE CatFactIn (
    id                INTEGER PRIMARY KEY AUTOINCREMENT,
    CategorieFacturi  VARCHAR(80)
);
