-- The invoicing program's database, produse.db.
--
-- Storage: AutoNumber keys are INTEGER PRIMARY KEY AUTOINCREMENT; whole numbers INTEGER
-- (Long), SMALLINT (16-bit Integer) or TINYINT (Byte, 0 to 255), whose range the program
-- checks on what is typed; quantities REAL; amounts CURRENCY (the value rounded to four
-- decimals); dates DATETIME TEXT holding "YYYY-MM-DD HH:MM:SS" (the declared type tells the
-- program a date column from a memo, and its "TEXT" keeps SQLite's text affinity, which a
-- plain DATETIME would turn numeric); Yes/No INTEGER NOT NULL DEFAULT 0 holding 0/1;
-- Text(n) VARCHAR(n); Memo TEXT.
--
-- No relationships are declared: the program keeps its links and deletes child rows
-- itself. The link columns are indexed because every detail list is read through them.

-- The firm's settings: a single row, created with the database.
CREATE TABLE Setari (
    ID               INTEGER PRIMARY KEY AUTOINCREMENT,
    cotaTVA          TINYINT,
    NumeFirma        VARCHAR(100),
    Delegat          VARCHAR(50),
    SerieBI          VARCHAR(50),
    NrBul            VARCHAR(50),
    Sectia           VARCHAR(50),
    Mijl             VARCHAR(50),
    Nr               VARCHAR(50),
    Adresa           VARCHAR(100),
    RegCom           VARCHAR(50),
    CUI              VARCHAR(50),
    Banca            VARCHAR(50),
    Cont             VARCHAR(100),
    Tel              VARCHAR(50),
    Fax              VARCHAR(50),
    Mobil            VARCHAR(50),
    Program          VARCHAR(100),
    CursEuro         CURRENCY,
    CursDolar        CURRENCY,
    PlatitorTVA      TINYINT,
    Operator         VARCHAR(50),
    CNP              VARCHAR(15),
    ValutaFact       TINYINT,
    NrdeFactura      INTEGER,
    Nrdechitanta     INTEGER,
    SeriaFact        VARCHAR(10),
    SeriaChit        VARCHAR(10),
    FormatNF         VARCHAR(10),
    FormatNC         VARCHAR(10),
    Email            VARCHAR(50),
    AdrsPctLucru     VARCHAR(100),
    CapitalSoc       INTEGER,
    www              VARCHAR(50),
    TipIncChit       INTEGER,
    Judet            VARCHAR(50),
    Banca2           VARCHAR(50),
    Cont2            VARCHAR(50),
    "CONT (EUR)"     VARCHAR(50),
    TREZORERIE       VARCHAR(50),
    CONT_TREZORERIE  VARCHAR(50),
    Camp7            INTEGER,
    TipStoc          TINYINT,
    Aplatitpanape    INTEGER NOT NULL DEFAULT 0,
    ContractNou      INTEGER NOT NULL DEFAULT 0,
    Factproforma     INTEGER NOT NULL DEFAULT 0,
    CodAcces         VARCHAR(128)
);

-- A new firm pays VAT at the standard rate, numbers invoices and receipts from 1 and
-- issues product invoices; everything is changed in the settings window.
INSERT INTO Setari (ID, cotaTVA, NumeFirma, CursEuro, CursDolar, PlatitorTVA, ValutaFact,
                    NrdeFactura, Nrdechitanta, SeriaFact, SeriaChit, FormatNF, FormatNC,
                    CapitalSoc, Aplatitpanape, ContractNou, Factproforma)
VALUES (1, 21, '', 0, 0, 1, 0, 1, 1, '', '', '00000', '00000', 0, 0, 0, 1);

-- Clients.
CREATE TABLE Clienti (
    id                   INTEGER PRIMARY KEY AUTOINCREMENT,
    Cumparator           VARCHAR(80),
    RegCom               VARCHAR(50),
    CUI                  VARCHAR(50),
    Sediul               VARCHAR(100),
    Judet                VARCHAR(50),
    Cont                 VARCHAR(50),
    Banca                VARCHAR(50),
    DataIn               DATETIME TEXT,
    email                VARCHAR(50),
    Zona                 VARCHAR(20),
    Telefon              VARCHAR(15),
    Mobil                VARCHAR(15),
    Contact              VARCHAR(50),
    Comentariu           VARCHAR(50),
    Sold                 CURRENCY,
    Ultimaplata          VARCHAR(50),
    Aplatitpanape        DATETIME TEXT,
    Stare                TINYINT,
    TipAbon              VARCHAR(100),
    Diverse              VARCHAR(50),
    "check"              INTEGER NOT NULL DEFAULT 0,
    Activ                INTEGER NOT NULL DEFAULT 0,
    Delegat              VARCHAR(50),
    SerieBuletin         VARCHAR(10),
    NrBuletin            VARCHAR(20),
    Sectia               VARCHAR(25),
    CNPDelegat           VARCHAR(50),
    IP                   VARCHAR(50),
    ClasaFactura        SMALLINT,
    UltimaIncasare       DATETIME TEXT,
    UltimaFactura        DATETIME TEXT,
    MAC                  VARCHAR(50),
    Echipament           VARCHAR(50),
    Intelegeri           TEXT,
    Suspendari           VARCHAR(50),
    FormaProprietate     VARCHAR(50),
    AdresaCorespondenta  VARCHAR(100),
    AdresaEchipament     VARCHAR(100),
    Ziluna               TINYINT,
    Ultimaluna           VARCHAR(50),
    AnulUltimeiLuni     SMALLINT,
    SerieBuletinC        VARCHAR(10),
    NrBuletinC           VARCHAR(20),
    SectiaC              VARCHAR(25),
    Dataelib             DATETIME TEXT,
    ProgramFacturare     VARCHAR(50),
    LuniGratuite         VARCHAR(50)
);
-- The client list and the invoice list sorted by client name read in name order through
-- it (the programs register ROCASE on every connection).
CREATE INDEX idx_Clienti_Cumparator ON Clienti (Cumparator COLLATE ROCASE);

-- Invoices and proformas (nf 0: proforma or not yet validated).
CREATE TABLE Facturi (
    id                 INTEGER PRIMARY KEY AUTOINCREMENT,
    nf                 INTEGER,
    data               DATETIME TEXT,
    id_cump            INTEGER,
    contract           VARCHAR(100),
    NumeDelegat        VARCHAR(40),
    SeriaBuletin       VARCHAR(8),
    NrBuletin          VARCHAR(13),
    Sectia             VARCHAR(15),
    DelegatCNP         VARCHAR(50),
    Transport          VARCHAR(25),
    Nr                 VARCHAR(10),
    DataExped          DATETIME TEXT,
    TipFact            TINYINT,
    cotaTVA            VARCHAR(50),
    Termenplata        VARCHAR(50),
    Valoare            CURRENCY,
    ValoareTVA         CURRENCY,
    Total              CURRENCY,
    bifat              TINYINT DEFAULT 0,
    Comentariu         VARCHAR(240),
    SeriaF             VARCHAR(50),
    Operator           VARCHAR(100),
    CNP                VARCHAR(15),
    Achitata           INTEGER NOT NULL DEFAULT 0,
    Cumparator         VARCHAR(100),
    RegCom_Cumparator  VARCHAR(15),
    CUI_Cumparator     VARCHAR(100),
    SediulCumparator   VARCHAR(100),
    judetulCumparator  VARCHAR(100),
    ContulCumparator   VARCHAR(50),
    BancaCumparator    VARCHAR(80),
    moneda             VARCHAR(10),
    Curs               VARCHAR(50),
    ModPlata           VARCHAR(50),
    NRAVIZ             VARCHAR(10),
    Achitat            CURRENCY,
    Luna               VARCHAR(50),
    id_magazie         TINYINT,
    TVATEXT            VARCHAR(20),
    DataComenzii       DATETIME TEXT,
    ValoareEuro        CURRENCY,
    ValoareTVAEuro     CURRENCY,
    TotalEuro          CURRENCY,
    ValoareUSA         CURRENCY,
    ValoareTVAUSA      CURRENCY,
    TotalUsa           CURRENCY,
    NrChit             INTEGER,
    Reprezentand       VARCHAR(100),
    AmprimitDeLa       VARCHAR(100),
    Adresa             VARCHAR(100),
    Sumaliteral        VARCHAR(100),
    Datachitantei      DATETIME TEXT,
    Suma               CURRENCY
);
-- A client's invoices newest first without sorting them (the list shows its first rows
-- before the rest are read), and its balance summed from the index alone.
CREATE INDEX idx_Facturi_client ON Facturi (id_cump, data, nf, bifat, Total);
-- A period's invoices, numbered or not, from the index alone.
CREATE INDEX idx_Facturi_data_nf ON Facturi (data, nf);
-- The duplicate-number check of every validation looks the number up.
CREATE INDEX idx_Facturi_nf ON Facturi (nf);
-- A long period's invoices in number order without sorting them all (the report shows its
-- first page at once); the other days are passed over in the index.
CREATE INDEX idx_Facturi_nf_data ON Facturi (nf, data, moneda, bifat);
-- A list of invoices sorted by total shows its first rows without sorting them all.
CREATE INDEX idx_Facturi_Total ON Facturi (Total);

-- Invoice lines.
CREATE TABLE ServCumparate (
    id               INTEGER PRIMARY KEY AUTOINCREMENT,
    id_fact          INTEGER,
    NC               TINYINT,
    Denumire         VARCHAR(200),
    UM               VARCHAR(10),
    Cantitate        REAL,
    PretUnitar       CURRENCY,
    Valoare          CURRENCY,
    ValoareTVA       CURRENCY,
    cotaTVA          CURRENCY,
    categorie        VARCHAR(50),
    Serie            VARCHAR(50),
    codm             INTEGER,
    id_magazie       REAL,
    id_actin         INTEGER,
    id_produs_lista  INTEGER,
    pretin           CURRENCY,
    PretUEuro        CURRENCY,
    PretUUSA         CURRENCY,
    ValoareEuro      CURRENCY,
    ValoareUSA       CURRENCY,
    TvaEuro          CURRENCY,
    TvaUSA           CURRENCY,
    Total            INTEGER,
    ValidarePrint    TINYINT
);
-- An invoice's lines, and its first line (by number, then entry): one search for the
-- period totals.
CREATE INDEX idx_ServCumparate_nc ON ServCumparate (id_fact, NC);
-- The period totals group a period's lines by name and category from the index alone.
CREATE INDEX idx_ServCumparate_totals ON ServCumparate (id_fact, Denumire, categorie, Cantitate, Valoare, ValoareTVA);

-- Receipts and other payments of invoices.
CREATE TABLE Incasari (
    id              INTEGER PRIMARY KEY AUTOINCREMENT,
    id_act          INTEGER,
    ModPlata        VARCHAR(50),
    NrChit          INTEGER,
    Seria           VARCHAR(50),
    Datachitantei   DATETIME TEXT,
    AmPrimitDeLa    VARCHAR(100),
    Adresa          VARCHAR(100),
    Suma            CURRENCY,
    Sumaliteral     VARCHAR(100),
    Reprezentand    VARCHAR(100),
    Comentariu      VARCHAR(50),
    Cam8            VARCHAR(50),
    Furnizor        VARCHAR(50),
    RegComFurn      VARCHAR(50),
    CUIFurn         VARCHAR(50),
    JudetulFurn     VARCHAR(50),
    TelF            VARCHAR(50),
    CapSocF         VARCHAR(50),
    ContF           VARCHAR(50),
    BancaF          VARCHAR(50),
    Trezorerie      VARCHAR(50),
    ContTrezorerie  VARCHAR(50),
    ContEuro        VARCHAR(50),
    SediulFurn      VARCHAR(100),
    email           VARCHAR(50),
    bifat           TINYINT DEFAULT 0,
    Camp10          INTEGER,
    Camp7           DATETIME TEXT,
    Cam9            VARCHAR(50),
    moneda          VARCHAR(10)
);
-- An invoice's receipts; a client's paid sum from the index alone.
CREATE INDEX idx_Incasari_act_suma ON Incasari (id_act, Suma);

-- Delivery notes.
CREATE TABLE Proforme (
    id             INTEGER PRIMARY KEY AUTOINCREMENT,
    nf             INTEGER,
    data           DATETIME TEXT,
    id_cump        INTEGER,
    DataExped      DATETIME TEXT,
    Nr             VARCHAR(10),
    bifat          TINYINT DEFAULT 0,
    contract       VARCHAR(100),
    Achitat        CURRENCY,
    ModPlata       VARCHAR(50),
    Datachitantei  DATETIME TEXT,
    TipFact        TINYINT,
    Termenplata    VARCHAR(50),
    Valoare        CURRENCY,
    ValoareTVA     CURRENCY,
    Total          CURRENCY,
    Operator       VARCHAR(100),
    CNP            VARCHAR(20),
    Delegat        VARCHAR(60),
    CI             VARCHAR(4),
    CINR           VARCHAR(8),
    Auto           VARCHAR(10),
    Sectia         VARCHAR(15),
    moneda         VARCHAR(10)
);
CREATE INDEX idx_Proforme_id_cump ON Proforme (id_cump);

-- Delivery-note lines.
CREATE TABLE ProdusePeProforma (
    id               INTEGER PRIMARY KEY AUTOINCREMENT,
    id_fact          INTEGER,
    NC               TINYINT,
    Denumire         VARCHAR(200),
    UM               VARCHAR(10),
    Cantitate        REAL,
    PretUnitar       CURRENCY,
    Valoare          CURRENCY,
    ValoareTVA       CURRENCY,
    cotaTVA          CURRENCY,
    categorie        VARCHAR(50),
    Serie            VARCHAR(50),
    id_magazie       REAL,
    codm             REAL,
    id_actin         INTEGER,
    id_produs_lista  INTEGER,
    pretin           CURRENCY,
    PretUEuro        CURRENCY,
    PretUUSA         CURRENCY,
    ValoareEuro      CURRENCY,
    ValoareUSA       CURRENCY,
    TvaEuro          CURRENCY,
    TvaUSA           CURRENCY,
    Total            INTEGER,
    ValidarePrint    TINYINT
);
CREATE INDEX idx_ProdusePeProforma_id_fact ON ProdusePeProforma (id_fact);

-- Orders.
CREATE TABLE Comenzi (
    id                 INTEGER PRIMARY KEY AUTOINCREMENT,
    data               DATETIME TEXT,
    DataExped          DATETIME TEXT,
    id_cump            INTEGER,
    nf                 INTEGER,
    bifat              TINYINT DEFAULT 0,
    Achitata           INTEGER NOT NULL DEFAULT 0,
    Achitat            CURRENCY,
    Valoare            CURRENCY,
    ValoareTVA         CURRENCY,
    Total              CURRENCY,
    contract           VARCHAR(100),
    TipFact            TINYINT,
    cotaTVA            VARCHAR(50),
    Comentariu         VARCHAR(240),
    Operator           VARCHAR(100),
    CNP                VARCHAR(15),
    id_Magazie         TINYINT,
    TVATEXT            VARCHAR(20),
    NRAVIZ             VARCHAR(10),
    NumeDelegat        VARCHAR(40),
    SeriaBuletin       VARCHAR(8),
    NrBuletin          VARCHAR(13),
    Sectia             VARCHAR(15),
    DelegatCNP         VARCHAR(50),
    Transport          VARCHAR(25),
    Nr                 VARCHAR(10),
    ModPlata           VARCHAR(50),
    Cumparator         VARCHAR(100),
    RegCom_Cumparator  VARCHAR(15),
    CUI_Cumparator     VARCHAR(100),
    SediulCumparator   VARCHAR(100),
    judetulCumparator  VARCHAR(100),
    ContulCumparator   VARCHAR(50),
    BancaCumparator    VARCHAR(80),
    Termenplata        VARCHAR(50),
    SeriaF             VARCHAR(50),
    capitalsoc         VARCHAR(50),
    moneda             VARCHAR(10)
);
CREATE INDEX idx_Comenzi_id_cump ON Comenzi (id_cump);

-- Order lines; Cumparator is the person the line is for.
CREATE TABLE ServiciiComandate (
    id             INTEGER PRIMARY KEY AUTOINCREMENT,
    id_fact        INTEGER,
    NC             TINYINT,
    Denumire       VARCHAR(200),
    UM             VARCHAR(10),
    Cantitate      REAL,
    PretUnitar     CURRENCY,
    Valoare        CURRENCY,
    ValoareTVA     CURRENCY,
    cotaTVA        CURRENCY,
    categorie      VARCHAR(50),
    Serie          VARCHAR(50),
    id_magazie     REAL,
    codm           INTEGER,
    id_actin       INTEGER,
    pretin         CURRENCY,
    PretUEuro      CURRENCY,
    PretUUSA       CURRENCY,
    ValoareEuro    CURRENCY,
    ValoareUSA     CURRENCY,
    TvaEuro        CURRENCY,
    TvaUSA         CURRENCY,
    Total          INTEGER,
    ValidarePrint  TINYINT,
    Cumparator     VARCHAR(50)
);
CREATE INDEX idx_ServiciiComandate_id_fact ON ServiciiComandate (id_fact);

-- Contracts.
CREATE TABLE Contracte (
    id              INTEGER PRIMARY KEY AUTOINCREMENT,
    nc              INTEGER,
    data            DATETIME TEXT,
    id_cump         INTEGER,
    Nr              VARCHAR(10),
    bifat           TINYINT DEFAULT 0,
    ModPlata        VARCHAR(50),
    TipFact         TINYINT,
    Termenplata     VARCHAR(50),
    Total           CURRENCY,
    Comentariu      TEXT,
    Operator        VARCHAR(100),
    moneda          VARCHAR(10),
    ValoareEuro     CURRENCY,
    ValoareTVAEuro  CURRENCY,
    TotalEuro       CURRENCY,
    ValoareUSA      CURRENCY,
    ValoareTVAUSA   CURRENCY,
    TotalUsa        CURRENCY,
    DataStart       DATETIME TEXT,
    DataStop        DATETIME TEXT,
    "1luna"         DATETIME TEXT,
    "2luni"         DATETIME TEXT,
    "3luni"         DATETIME TEXT,
    "4luni"         DATETIME TEXT,
    "1"             INTEGER NOT NULL DEFAULT 0,
    "2"             INTEGER NOT NULL DEFAULT 0,
    "3"             INTEGER NOT NULL DEFAULT 0,
    "4"             INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX idx_Contracte_id_cump ON Contracte (id_cump);

-- Services billed monthly from a contract.
CREATE TABLE ServiciipeContract (
    ID             INTEGER PRIMARY KEY AUTOINCREMENT,
    id_contract   SMALLINT,
    id_client      INTEGER,
    Servicii       VARCHAR(255),
    UM             VARCHAR(10),
    Cantitate      REAL,
    PretUnitarLei  CURRENCY,
    ValoareLei     CURRENCY,
    TVALei         CURRENCY,
    CotaTVA        CURRENCY,
    moneda         VARCHAR(10),
    Valid          INTEGER NOT NULL DEFAULT 0,
    PretUEuro      CURRENCY,
    PretUUSA       CURRENCY,
    ValoareEuro    CURRENCY,
    ValoareUSA     CURRENCY,
    TvaEuro        CURRENCY,
    TvaUSA         CURRENCY
);
CREATE INDEX idx_ServiciipeContract_id_contract ON ServiciipeContract (id_contract);
CREATE INDEX idx_ServiciipeContract_id_client ON ServiciipeContract (id_client);

-- Free months of a contract (Acordata: granted by a billing run).
CREATE TABLE LuniGratuite (
    id           INTEGER PRIMARY KEY AUTOINCREMENT,
    id_contract  INTEGER,
    luna         VARCHAR(20),
    an           VARCHAR(4),
    Acordata     INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX idx_LuniGratuite_id_contract ON LuniGratuite (id_contract);

-- Guarantee certificates and their products.
CREATE TABLE Garantii (
    id          INTEGER PRIMARY KEY AUTOINCREMENT,
    NrGarantie  INTEGER,
    Data        DATETIME TEXT,
    id_Client   INTEGER,
    id_factura  INTEGER
);
CREATE INDEX idx_Garantii_id_Client ON Garantii (id_Client);
CREATE INDEX idx_Garantii_id_factura ON Garantii (id_factura);

CREATE TABLE ProdusePeGarantie (
    id           INTEGER PRIMARY KEY AUTOINCREMENT,
    id_garantie  INTEGER,
    DenProdus    VARCHAR(200),
    Cod          VARCHAR(50),
    Garantie     TINYINT
);
CREATE INDEX idx_ProdusePeGarantie_id_garantie ON ProdusePeGarantie (id_garantie);

-- Price list: categories, sub-categories, products.
CREATE TABLE Categorii (
    id         INTEGER PRIMARY KEY AUTOINCREMENT,
    Categorie  VARCHAR(50)
);

CREATE TABLE Sortimente (
    id            INTEGER PRIMARY KEY AUTOINCREMENT,
    id_categorie SMALLINT,
    Categorie     VARCHAR(50)
);
CREATE INDEX idx_Sortimente_id_categorie ON Sortimente (id_categorie);

CREATE TABLE ListaProduse (
    id           INTEGER PRIMARY KEY AUTOINCREMENT,
    id_sort      INTEGER,
    DenPr        VARCHAR(200),
    Serie        VARCHAR(50),
    UM           VARCHAR(10),
    Cantit       REAL,
    Pret         CURRENCY,
    PretUTVA     CURRENCY,
    ValoareLei   CURRENCY,
    TVA          CURRENCY,
    TotalLei     CURRENCY,
    cotaTVA      CURRENCY,
    moneda       VARCHAR(10),
    PretUUSA     CURRENCY,
    ValoareUSA   CURRENCY,
    TvaUSa       CURRENCY,
    TotalUSA     CURRENCY,
    PretUEuro    CURRENCY,
    ValoareEuro  CURRENCY,
    TvaEuro      CURRENCY,
    TotalEuro    CURRENCY,
    PretUTVAEuro CURRENCY,
    PretUTVAUSA  CURRENCY,
    Furnizor     VARCHAR(50),
    Data_start   DATETIME TEXT,
    Data_stop    DATETIME TEXT,
    NrAct       SMALLINT,
    PretIn       CURRENCY,
    GarantieOUT  TINYINT
);
CREATE INDEX idx_ListaProduse_id_sort ON ListaProduse (id_sort);

-- Operators (Parola holds a password hash) and delegates or drivers.
CREATE TABLE Angajati (
    id             INTEGER PRIMARY KEY AUTOINCREMENT,
    Nume           VARCHAR(50),
    Prenume        VARCHAR(50),
    CNP            VARCHAR(30),
    SerieCI        VARCHAR(5),
    NrCI           VARCHAR(10),
    Sectia         VARCHAR(15),
    Bifa           INTEGER NOT NULL DEFAULT 0,
    Telefon        VARCHAR(50),
    Email          VARCHAR(50),
    Adresa         VARCHAR(100),
    DataNasterii   DATETIME TEXT,
    DataAngajarii  DATETIME TEXT,
    Parola         VARCHAR(128)
);

CREATE TABLE Delegati (
    id             INTEGER PRIMARY KEY AUTOINCREMENT,
    Nume           VARCHAR(50),
    Prenume        VARCHAR(50),
    CNP            VARCHAR(30),
    SerieCI        VARCHAR(5),
    NrCI           VARCHAR(10),
    Sectia         VARCHAR(15),
    Bifa           INTEGER NOT NULL DEFAULT 0,
    Telefon        VARCHAR(50),
    Email          VARCHAR(50),
    Adresa         VARCHAR(100),
    DataNasterii   DATETIME TEXT,
    DataAngajarii  DATETIME TEXT
);

-- Service calls of subscribers.
CREATE TABLE InterventiiService (
    id                INTEGER PRIMARY KEY AUTOINCREMENT,
    id_cump           INTEGER,
    Data              DATETIME TEXT,
    Defectiune        TEXT,
    Reclamant         VARCHAR(50),
    Rezolvata         INTEGER NOT NULL DEFAULT 0,
    Datainterventiei  DATETIME TEXT,
    Echipa            TEXT,
    DateRezolvare     TEXT
);
CREATE INDEX idx_InterventiiService_id_cump ON InterventiiService (id_cump);

-- Old dispatch notes: only emptied when the last client is deleted.
CREATE TABLE Avize (
    id       INTEGER PRIMARY KEY AUTOINCREMENT,
    nf       INTEGER,
    data     TEXT,
    id_cump  INTEGER
);

CREATE TABLE ProdusePeAvize (
    id         INTEGER PRIMARY KEY AUTOINCREMENT,
    id_fact    INTEGER,
    Denumire   VARCHAR(200),
    UM         VARCHAR(10),
    Cantitate  REAL,
    PretUnitar CURRENCY,
    Valoare    CURRENCY
);

-- Operator login. The access code asked before destructive or bulk actions is a setting
-- kept as an Argon2id hash, never as text; the one below is the hash of "wexo". The first
-- operator lets a new user log in: "Administrator" with the password "admin", changed
-- afterwards in the settings window.
UPDATE Setari SET CodAcces = '$argon2id$v=19$m=65536,t=2,p=1$Jx6kHel2Af6g117kGoC4MA$A7p+p+iT8fBdDjIPqMpaAZL/bfbN3tGL64guoN64SaI';
INSERT INTO Angajati (Nume, Prenume, Parola)
VALUES ('Administrator', '', '$argon2id$v=19$m=65536,t=2,p=1$nm6iYB+mNx5GaE9vKwXSng$CCmjCl9ZwPU+HMmBjLpHwTjzfkE8oxGB0Z+7vqnNyK4');
