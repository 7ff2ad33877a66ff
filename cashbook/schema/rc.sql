-- The cash-book database rc.db: one cash sheet per day, the sheets' operations and the
-- sheet code printed on the daily sheet. The cash-book program owns it; the incoming-
-- invoices program books its cash payments into the same two tables.
--
-- Storage as in the suite's other databases: AutoNumber INTEGER PRIMARY KEY AUTOINCREMENT;
-- Long INTEGER; Integer (16-bit) SMALLINT; Double REAL; Date/Time DATETIME TEXT holding
-- "YYYY-MM-DD HH:MM:SS"; Text(n) VARCHAR(n). Every amount here is a double.
-- No relationship is declared: the programs delete a sheet's operations themselves.

-- Cash sheets, one per day. Incasari holds the opening balance plus the day's receipts
-- when the cash book last summed the sheet, the day's receipts alone when the incoming-
-- invoices program did; Total is the same either way.
CREATE TABLE FiseRC (
    idFisa    INTEGER PRIMARY KEY AUTOINCREMENT,
    Data      DATETIME TEXT,
    Sold      REAL,
    Incasari  REAL,
    PLati     REAL,
    Total     REAL,
    nrpoz     INTEGER
);
-- Sheets are listed, chained and looked up by day.
CREATE INDEX FiseRC_data ON FiseRC (Data);

-- The operations of the sheets.
CREATE TABLE FISE_OPER (
    id                  INTEGER PRIMARY KEY AUTOINCREMENT,
    fidfisa             INTEGER,
    nrcrt               INTEGER,
    nractcasa           VARCHAR(50),
    nranexa             VARCHAR(100),
    explicatii          VARCHAR(100),
    incasari            REAL,
    plati               REAL,
    simbolcont          VARCHAR(50),
    datacrt             DATETIME TEXT,
    id_categ            SMALLINT,
    id_incasare_Ostrel  INTEGER,
    id_Disp_Plata       INTEGER
);
-- A sheet's operations in their order; the incoming-invoices program finds its own by
-- payment and day.
CREATE INDEX FISE_OPER_fisa ON FISE_OPER (fidfisa, nrcrt);
CREATE INDEX FISE_OPER_plata ON FISE_OPER (id_incasare_Ostrel, datacrt);

-- The book's stated opening while sheets lie in front of the sheet it opens: a supplier
-- payment dated before the book's first sheet, booked with the proposed opening, makes a
-- sheet whose opening is derived from this statement, so that the sheets from the stated
-- one on keep their balances whatever is booked, corrected or deleted in front of them.
-- One row at most; none while the first sheet's own opening is the statement.
CREATE TABLE SoldInitialRC (
    id      INTEGER PRIMARY KEY,
    idFisa  INTEGER,
    Sold    REAL
);

-- The cash book's setting row: the sheet code printed bottom right on the daily sheet.
-- The program edits the first row and never adds one, so the database comes with it.
CREATE TABLE FooterRC (
    id      INTEGER PRIMARY KEY,
    footer  VARCHAR(10)
);
INSERT INTO FooterRC (id, footer) VALUES (1, '');
