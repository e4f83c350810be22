-- Manufacturer archive: tables and fields.
--
-- Language columns are named by the language offset: 0 Italian, 1000 English,
-- 2000 French, 3000 German, 4000 Spanish, 5000 Dutch, 6000 Swedish,
-- 7000 Norwegian, 8000 Romanian, 9000 Czech. Look-up tables write them as
-- [0] ... [9000]; Tubazioni as D0 ... D9000 (name) and I0 ... I9000 (use).
-- Price and currency tables keep one row per language in the column Lingua.
-- Texts compare without regard to case, as the program's look-ups expect.
-- Units: lengths m (pipe diameters mm), heat W, flows kg/h, pressure drops
-- daPa, water litres, prices in the currency of the language's ValutePrezzi row.

-- Names of the strip models in each language.
CREATE TABLE ComboModelli (
  ID INTEGER PRIMARY KEY,
  [0] TEXT NOT NULL COLLATE NOCASE,
  [1000] TEXT NOT NULL COLLATE NOCASE,
  [2000] TEXT NOT NULL COLLATE NOCASE,
  [3000] TEXT NOT NULL COLLATE NOCASE,
  [4000] TEXT NOT NULL COLLATE NOCASE,
  [5000] TEXT NOT NULL COLLATE NOCASE,
  [6000] TEXT NOT NULL COLLATE NOCASE,
  [7000] TEXT NOT NULL COLLATE NOCASE,
  [8000] TEXT NOT NULL COLLATE NOCASE,
  [9000] TEXT NOT NULL COLLATE NOCASE,
  ModelloBreve TEXT NOT NULL UNIQUE COLLATE NOCASE
);

-- Strip models with their coefficients.
--   output per metre of line  C1 * dT ^ N1           (dT water-room, K)
--   header output of a row    C2 * dT ^ N2
--   pressure drop, daPa       q ^ Espdp * Kdp * length   (q flow of a line, kg/h;
--                             KdpCollD same-side headers, KdpCollB opposite sides)
--   water per metre of line   ContH2O_ST (standard) / ContH2O_SP (above 100 C);
--   ContH2O_Coll the headers of one circuit.
CREATE TABLE Calidorane (
  ID INTEGER PRIMARY KEY,
  Modello TEXT NOT NULL,
  IDComboModelli INTEGER NOT NULL REFERENCES ComboModelli(ID),
  Larghezza REAL NOT NULL,
  C1 REAL NOT NULL,
  N1 REAL NOT NULL,
  C2 REAL NOT NULL,
  N2 REAL NOT NULL,
  Ntubi INTEGER NOT NULL,
  PassoTubi REAL NOT NULL,
  KdpCollD REAL NOT NULL,
  KdpCollB REAL NOT NULL,
  Espdp REAL NOT NULL,
  ContH2O_ST REAL NOT NULL,
  ContH2O_SP REAL NOT NULL,
  ContH2O_Coll REAL NOT NULL
);

-- Orientations of the strips in a zone. QualeLato names the zone side
-- (DatiZone field) along which the lines run, QualeLarghezza the side across
-- which they lie. OrientamentoStriscia: 1 horizontal strips, 2 vertical.
-- VersoStriscia: 4 connections at end A (left / top), 8 at end B (right / bottom).
CREATE TABLE ComboOrientamento (
  ID INTEGER PRIMARY KEY,
  [0] TEXT NOT NULL COLLATE NOCASE,
  [1000] TEXT NOT NULL COLLATE NOCASE,
  [2000] TEXT NOT NULL COLLATE NOCASE,
  [3000] TEXT NOT NULL COLLATE NOCASE,
  [4000] TEXT NOT NULL COLLATE NOCASE,
  [5000] TEXT NOT NULL COLLATE NOCASE,
  [6000] TEXT NOT NULL COLLATE NOCASE,
  [7000] TEXT NOT NULL COLLATE NOCASE,
  [8000] TEXT NOT NULL COLLATE NOCASE,
  [9000] TEXT NOT NULL COLLATE NOCASE,
  QualeLato TEXT NOT NULL CHECK (QualeLato IN ('LatoX', 'LatoY')),
  QualeLarghezza TEXT NOT NULL CHECK (QualeLarghezza IN ('LatoX', 'LatoY')),
  OrientamentoStriscia INTEGER NOT NULL,
  VersoStriscia INTEGER NOT NULL
);

-- Building structures: thermal transmittance, W/m2K.
CREATE TABLE ComboStruttura (
  [0] TEXT NOT NULL COLLATE NOCASE,
  [1000] TEXT NOT NULL COLLATE NOCASE,
  [2000] TEXT NOT NULL COLLATE NOCASE,
  [3000] TEXT NOT NULL COLLATE NOCASE,
  [4000] TEXT NOT NULL COLLATE NOCASE,
  [5000] TEXT NOT NULL COLLATE NOCASE,
  [6000] TEXT NOT NULL COLLATE NOCASE,
  [7000] TEXT NOT NULL COLLATE NOCASE,
  [8000] TEXT NOT NULL COLLATE NOCASE,
  [9000] TEXT NOT NULL COLLATE NOCASE,
  datoStruttura REAL NOT NULL
);

-- Exposures: correction factor of the heat loss.
CREATE TABLE ComboCoeffEsposizione (
  [0] TEXT NOT NULL COLLATE NOCASE,
  [1000] TEXT NOT NULL COLLATE NOCASE,
  [2000] TEXT NOT NULL COLLATE NOCASE,
  [3000] TEXT NOT NULL COLLATE NOCASE,
  [4000] TEXT NOT NULL COLLATE NOCASE,
  [5000] TEXT NOT NULL COLLATE NOCASE,
  [6000] TEXT NOT NULL COLLATE NOCASE,
  [7000] TEXT NOT NULL COLLATE NOCASE,
  [8000] TEXT NOT NULL COLLATE NOCASE,
  [9000] TEXT NOT NULL COLLATE NOCASE,
  datoEsposizione REAL NOT NULL
);

-- Air changes per hour.
CREATE TABLE ComboRicambi (
  [0] TEXT NOT NULL COLLATE NOCASE,
  [1000] TEXT NOT NULL COLLATE NOCASE,
  [2000] TEXT NOT NULL COLLATE NOCASE,
  [3000] TEXT NOT NULL COLLATE NOCASE,
  [4000] TEXT NOT NULL COLLATE NOCASE,
  [5000] TEXT NOT NULL COLLATE NOCASE,
  [6000] TEXT NOT NULL COLLATE NOCASE,
  [7000] TEXT NOT NULL COLLATE NOCASE,
  [8000] TEXT NOT NULL COLLATE NOCASE,
  [9000] TEXT NOT NULL COLLATE NOCASE,
  Valore REAL NOT NULL
);

-- Pipes. [N° formula Dp]: 1 steel (501 * Q^1.87 * d^-5.01 daPa/m),
-- 2 copper and 3 multilayer (394 * Q^1.75 * d^-4.75). DExt, DInt in mm;
-- [Massa volumica] density of the material, kg/m3; Prezzo per metre, EUR.
CREATE TABLE Tubazioni (
  ID_Tubo INTEGER PRIMARY KEY,
  D0 TEXT NOT NULL COLLATE NOCASE,
  D1000 TEXT NOT NULL COLLATE NOCASE,
  D2000 TEXT NOT NULL COLLATE NOCASE,
  D3000 TEXT NOT NULL COLLATE NOCASE,
  D4000 TEXT NOT NULL COLLATE NOCASE,
  D5000 TEXT NOT NULL COLLATE NOCASE,
  D6000 TEXT NOT NULL COLLATE NOCASE,
  D7000 TEXT NOT NULL COLLATE NOCASE,
  D8000 TEXT NOT NULL COLLATE NOCASE,
  D9000 TEXT NOT NULL COLLATE NOCASE,
  I0 TEXT NOT NULL COLLATE NOCASE,
  I1000 TEXT NOT NULL COLLATE NOCASE,
  I2000 TEXT NOT NULL COLLATE NOCASE,
  I3000 TEXT NOT NULL COLLATE NOCASE,
  I4000 TEXT NOT NULL COLLATE NOCASE,
  I5000 TEXT NOT NULL COLLATE NOCASE,
  I6000 TEXT NOT NULL COLLATE NOCASE,
  I7000 TEXT NOT NULL COLLATE NOCASE,
  I8000 TEXT NOT NULL COLLATE NOCASE,
  I9000 TEXT NOT NULL COLLATE NOCASE,
  [Massa volumica] REAL NOT NULL,
  [N° formula Dp] INTEGER NOT NULL,
  DNom TEXT NOT NULL UNIQUE COLLATE NOCASE,
  DExt REAL NOT NULL,
  DInt REAL NOT NULL,
  Prezzo REAL NOT NULL
);

-- Door air-curtain units. classe: poles of the fan motor; grandezza: size;
-- rango: rows of the coil. TAcqua: 1 supply above 100 C, 2 up to 100 C, 3 both.
CREATE TABLE USP_Modelli (
  ID INTEGER PRIMARY KEY,
  modello TEXT NOT NULL UNIQUE COLLATE NOCASE,
  classe INTEGER NOT NULL,
  grandezza INTEGER NOT NULL,
  rango INTEGER NOT NULL,
  TAcqua INTEGER NOT NULL CHECK (TAcqua IN (1, 2, 3))
);

-- Technical data of each unit: air flow m3/h, sound level dB(A), door
-- heights and width m, output W at 65 K mean water-air difference,
-- pressure drop Kae * flow ^ Esp daPa (flow kg/h), water content litres.
CREATE TABLE USP_DatiTecnici (
  ID_Modello INTEGER PRIMARY KEY REFERENCES USP_Modelli(ID),
  PortataAria REAL NOT NULL,
  LivelloSonoro REAL NOT NULL,
  HMinPorta REAL NOT NULL,
  HMaxPorta REAL NOT NULL,
  LMaxPorta REAL NOT NULL,
  ResaAcqua1 REAL NOT NULL,
  Kae REAL NOT NULL,
  Esp REAL NOT NULL,
  ContenutoAcqua REAL NOT NULL
);

-- Unit list prices per language: steel coil (pipe kind 1), copper coil (2).
CREATE TABLE USP_Prezzi (
  ID_Modello INTEGER NOT NULL REFERENCES USP_Modelli(ID),
  Lingua INTEGER NOT NULL,
  PrezzoTubiAll REAL NOT NULL,
  PrezzoTubiRame REAL NOT NULL,
  PRIMARY KEY (ID_Modello, Lingua)
);

-- Strip list prices per metre for a piece of 2 ... 50 whole metres,
-- supply up to 100 C and above 100 C. Modello is a ComboModelli.ID.
CREATE TABLE PrezziTempMinore100 (
  Modello INTEGER NOT NULL REFERENCES ComboModelli(ID),
  Lingua INTEGER NOT NULL,
  m2 REAL NOT NULL,
  m3 REAL NOT NULL,
  m4 REAL NOT NULL,
  m5 REAL NOT NULL,
  m6 REAL NOT NULL,
  m7 REAL NOT NULL,
  m8 REAL NOT NULL,
  m9 REAL NOT NULL,
  m10 REAL NOT NULL,
  m11 REAL NOT NULL,
  m12 REAL NOT NULL,
  m13 REAL NOT NULL,
  m14 REAL NOT NULL,
  m15 REAL NOT NULL,
  m16 REAL NOT NULL,
  m17 REAL NOT NULL,
  m18 REAL NOT NULL,
  m19 REAL NOT NULL,
  m20 REAL NOT NULL,
  m21 REAL NOT NULL,
  m22 REAL NOT NULL,
  m23 REAL NOT NULL,
  m24 REAL NOT NULL,
  m25 REAL NOT NULL,
  m26 REAL NOT NULL,
  m27 REAL NOT NULL,
  m28 REAL NOT NULL,
  m29 REAL NOT NULL,
  m30 REAL NOT NULL,
  m31 REAL NOT NULL,
  m32 REAL NOT NULL,
  m33 REAL NOT NULL,
  m34 REAL NOT NULL,
  m35 REAL NOT NULL,
  m36 REAL NOT NULL,
  m37 REAL NOT NULL,
  m38 REAL NOT NULL,
  m39 REAL NOT NULL,
  m40 REAL NOT NULL,
  m41 REAL NOT NULL,
  m42 REAL NOT NULL,
  m43 REAL NOT NULL,
  m44 REAL NOT NULL,
  m45 REAL NOT NULL,
  m46 REAL NOT NULL,
  m47 REAL NOT NULL,
  m48 REAL NOT NULL,
  m49 REAL NOT NULL,
  m50 REAL NOT NULL,
  PRIMARY KEY (Modello, Lingua)
);

CREATE TABLE PrezziTempMaggiore100 (
  Modello INTEGER NOT NULL REFERENCES ComboModelli(ID),
  Lingua INTEGER NOT NULL,
  m2 REAL NOT NULL,
  m3 REAL NOT NULL,
  m4 REAL NOT NULL,
  m5 REAL NOT NULL,
  m6 REAL NOT NULL,
  m7 REAL NOT NULL,
  m8 REAL NOT NULL,
  m9 REAL NOT NULL,
  m10 REAL NOT NULL,
  m11 REAL NOT NULL,
  m12 REAL NOT NULL,
  m13 REAL NOT NULL,
  m14 REAL NOT NULL,
  m15 REAL NOT NULL,
  m16 REAL NOT NULL,
  m17 REAL NOT NULL,
  m18 REAL NOT NULL,
  m19 REAL NOT NULL,
  m20 REAL NOT NULL,
  m21 REAL NOT NULL,
  m22 REAL NOT NULL,
  m23 REAL NOT NULL,
  m24 REAL NOT NULL,
  m25 REAL NOT NULL,
  m26 REAL NOT NULL,
  m27 REAL NOT NULL,
  m28 REAL NOT NULL,
  m29 REAL NOT NULL,
  m30 REAL NOT NULL,
  m31 REAL NOT NULL,
  m32 REAL NOT NULL,
  m33 REAL NOT NULL,
  m34 REAL NOT NULL,
  m35 REAL NOT NULL,
  m36 REAL NOT NULL,
  m37 REAL NOT NULL,
  m38 REAL NOT NULL,
  m39 REAL NOT NULL,
  m40 REAL NOT NULL,
  m41 REAL NOT NULL,
  m42 REAL NOT NULL,
  m43 REAL NOT NULL,
  m44 REAL NOT NULL,
  m45 REAL NOT NULL,
  m46 REAL NOT NULL,
  m47 REAL NOT NULL,
  m48 REAL NOT NULL,
  m49 REAL NOT NULL,
  m50 REAL NOT NULL,
  PRIMARY KEY (Modello, Lingua)
);

-- Currency and number format of the prices of each language.
CREATE TABLE ValutePrezzi (
  Lingua INTEGER PRIMARY KEY,
  SimboloValuta TEXT NOT NULL,
  Formattazione TEXT NOT NULL
);
