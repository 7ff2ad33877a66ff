-- The stock database baza.db: warehouses, products, suppliers, goods receipts,
-- stock movements, stock layers, work tables and recipes. The stock program owns it;
-- the invoicing program writes stock exits and returns into it, and the incoming-
-- invoices tables are appended to this script by that program's schema.
--
-- Storage: AutoNumber INTEGER PRIMARY KEY AUTOINCREMENT; Long INTEGER; Integer (16-bit)
-- SMALLINT; Byte TINYINT (the programs check the range of what is typed); Double REAL;
-- Currency CURRENCY (value rounded to 4 decimals); Date/Time DATETIME TEXT holding
-- "YYYY-MM-DD HH:MM:SS" (the declared type marks the column as a date; its "TEXT" keeps
-- SQLite's text affinity, which a plain DATETIME would turn numeric); Yes/No INTEGER NOT
-- NULL DEFAULT 0; Text(n) VARCHAR(n).
-- No relationship is declared: the programs delete child rows themselves.

-- Warehouses.
CREATE TABLE CPS (
    cod       INTEGER PRIMARY KEY AUTOINCREMENT,
    Denumire  VARCHAR(50)
);
-- The stock inventory walks the warehouses in name order (the programs register ROCASE on
-- every connection).
CREATE INDEX CPS_denumire ON CPS (Denumire COLLATE ROCASE);

-- Products: one row per product and warehouse.
CREATE TABLE dep_Mat (
    CODM         INTEGER PRIMARY KEY AUTOINCREMENT,
    Denumire     VARCHAR(200),
    COD          VARCHAR(20),
    UM           VARCHAR(10),
    CODF         INTEGER,
    CAPSP        INTEGER,
    pret         CURRENCY,
    pretiesire   CURRENCY,
    stocinit     REAL,
    stocvalinit  CURRENCY,
    dataexp      DATETIME TEXT
);
-- The invoicing program lists a warehouse's products.
CREATE INDEX dep_Mat_capsp ON dep_Mat (CAPSP);
-- The goods-out picker: a warehouse's products in name order, read from the index alone.
CREATE INDEX dep_Mat_capsp_denumire ON dep_Mat (CAPSP, Denumire, COD);
-- The stock inventory and the product list walk a warehouse's products in name order
-- without sorting them.
CREATE INDEX dep_Mat_capsp_nume ON dep_Mat (CAPSP, Denumire COLLATE ROCASE);

-- Suppliers (also the partners of the incoming-invoices program).
CREATE TABLE dep_Furn (
    CODF           INTEGER PRIMARY KEY AUTOINCREMENT,
    Denumire       VARCHAR(50),
    PersContact    VARCHAR(50),
    Localitate     VARCHAR(50),
    www            VARCHAR(50),
    email          VARCHAR(50),
    ContLei        VARCHAR(50),
    ContEuro       VARCHAR(50),
    ContTrezo      VARCHAR(50),
    Banca1         VARCHAR(50),
    Banca2         VARCHAR(50),
    Judet          VARCHAR(50),
    Telefon        VARCHAR(20),
    Fax            VARCHAR(20),
    Mobil          VARCHAR(20),
    RegCom         VARCHAR(20),
    CIF            VARCHAR(20),
    CapSoc         VARCHAR(20),
    Sediul         VARCHAR(100),
    SediuPctLucru  VARCHAR(100),
    Sold           CURRENCY,
    "check"        INTEGER NOT NULL DEFAULT 0,
    stare          TINYINT
);

-- Goods-receipt headers; nr is unique within the calendar year of data.
CREATE TABLE NIR (
    id          INTEGER PRIMARY KEY AUTOINCREMENT,
    nr          INTEGER,
    data        DATETIME TEXT,
    id_furn     INTEGER,
    factNr      VARCHAR(30),
    factSerie   VARCHAR(10),
    Auto        VARCHAR(20),
    datafact    DATETIME TEXT,
    id_magazie SMALLINT
);
CREATE INDEX NIR_data ON NIR (data);

-- Stock movements: one row per receipt line and per exit of a quantity from one layer.
-- A product's rows in id order form its stock card; the highest id holds its totals.
CREATE TABLE TestProduse (
    id                 INTEGER PRIMARY KEY AUTOINCREMENT,
    id_Produs_in       INTEGER,
    ACT                VARCHAR(3),
    NR_NBC             INTEGER,
    Data               DATETIME TEXT,
    id_nir             REAL,
    cod                VARCHAR(15),
    Cantit_in          REAL,
    Cantit_out         REAL,
    Pret               CURRENCY,
    PretTotal          CURRENCY,
    tva                CURRENCY,
    cotatva           SMALLINT,
    PretUTVA           CURRENCY,
    ValoarecuTVA       CURRENCY,
    PretIesire         CURRENCY,
    IesiriValorice     REAL,
    IesiriValoriceTVA  CURRENCY,
    StocCant           REAL,
    StocValoric        REAL,
    StocValoricTVAi    CURRENCY,
    Tvacumulat         CURRENCY,
    DataExp            DATETIME TEXT,
    Pacient            VARCHAR(80),
    Culoare            VARCHAR(15),
    StocCant_Real      REAL,
    id_factura         INTEGER
);
CREATE INDEX TestProduse_produs ON TestProduse (id_Produs_in, id);
-- The stock inventory reads each product's latest movement up to a day.
CREATE INDEX TestProduse_produs_data ON TestProduse (id_Produs_in, Data, id);
-- The month totals of the stock program's main window read one month of movements.
CREATE INDEX TestProduse_data ON TestProduse (Data);
-- The issued receipts list and the receipt print read the lines of one receipt.
CREATE INDEX TestProduse_nir ON TestProduse (id_nir, id);

-- Stock layers: what is left of each receipt line.
CREATE TABLE StareActuala (
    id            INTEGER PRIMARY KEY AUTOINCREMENT,
    id_produs_in  INTEGER,
    keyin         INTEGER,
    idnir         INTEGER,
    cod           VARCHAR(15),
    cantit_in     REAL,
    pret          CURRENCY,
    prettotal     CURRENCY,
    tva           CURRENCY,
    cotatva      SMALLINT,
    prettva       CURRENCY,
    prettotaltva  CURRENCY,
    pretiesire    CURRENCY,
    dataexp       DATETIME TEXT
);
CREATE INDEX StareActuala_produs ON StareActuala (id_produs_in, keyin);
-- A product's stock per layer code, summed from the index alone (the goods-out picker).
CREATE INDEX StareActuala_produs_cod ON StareActuala (id_produs_in, cod, cantit_in);

-- Work table: lines of the goods receipt being entered.
CREATE TABLE TMPTable (
    id           INTEGER PRIMARY KEY AUTOINCREMENT,
    codProdus    INTEGER,
    Denumire     VARCHAR(200),
    UM           VARCHAR(10),
    Cod          VARCHAR(20),
    Cantit       REAL,
    PretUn       REAL,
    ValoareFTVA  REAL,
    TVA          REAL,
    Total        REAL,
    PretUnTVA    REAL,
    cotatva     SMALLINT,
    pretiesire   REAL,
    DataExp      DATETIME TEXT,
    id_furn      INTEGER,
    id_magazie   INTEGER,
    culoare      VARCHAR(15)
);

-- Work table: lines of the exit document being entered.
CREATE TABLE BC_TMP (
    id            INTEGER PRIMARY KEY AUTOINCREMENT,
    codmat        INTEGER,
    cant_sc       REAL,
    cod           VARCHAR(50),
    Denumire      VARCHAR(100),
    Pacient       VARCHAR(100),
    pretfacturat  CURRENCY
);

-- Work table: invoice lines of an exit on invoice (only ever emptied).
CREATE TABLE tmpFact (
    id           INTEGER PRIMARY KEY AUTOINCREMENT,
    Denumire     VARCHAR(50),
    UM           VARCHAR(10),
    Cantit       REAL,
    PretUn       REAL,
    ValoareFTVA  REAL,
    TVA          REAL,
    Total        REAL,
    Cod          VARCHAR(10),
    id_magazie   INTEGER,
    codProdus    INTEGER,
    NrFact       VARCHAR(10),
    factura      VARCHAR(50)
);

-- Work table: rows of the stock inventory report.
CREATE TABLE Tmp_Stocuri (
    Material     VARCHAR(50),
    Furn         VARCHAR(50),
    Magaz        VARCHAR(50),
    StocCant     REAL,
    StocValoric  REAL,
    Data         DATETIME TEXT,
    dataexp      DATETIME TEXT,
    id_mat       INTEGER,
    nir          INTEGER,
    id           INTEGER
);

-- Recipes.
CREATE TABLE Clasa (
    id     INTEGER PRIMARY KEY AUTOINCREMENT,
    Clasa  VARCHAR(100)
);

CREATE TABLE Retete (
    id        INTEGER PRIMARY KEY AUTOINCREMENT,
    Reteta    VARCHAR(150),
    Activa    INTEGER NOT NULL DEFAULT 0,
    id_clasa  INTEGER
);

CREATE TABLE Ingrediente (
    id         INTEGER PRIMARY KEY AUTOINCREMENT,
    id_reteta  INTEGER,
    cod_mat    INTEGER,
    Cantitate  REAL,
    UM         VARCHAR(10)
);
