/*
 * Builds a small and a large project database for the report tests, and reads a written RTF report
 * back as pieces, text and tables. Riga inserts one row. Generali, Zone, Strisce, USP and Rete
 * fill their tables through it, in that order, and Riempi calls them on a file that already has
 * the master's tables. CreaProgetto and CreaProgettoGrande make that master first. Pezzi splits a
 * report into pieces. TestoRun, Tabelle and Posizione then work on those pieces: TestoRun reads a
 * run's text, Tabelle regroups the pieces into tables, and Posizione finds a run of pieces in
 * order.
 */
#pragma once

#include "app/DatabaseProgetto.h"
#include "db/Database.h"
#include "reports/rtf/cRTF.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <QVariant>

// A small project for the reports: four zones, one per heat-requirement
// method; a same-side strip row with one stretched piece, a D series, a
// row not sized and a double-line row; door units; a calculated network.
namespace relazione
{

// A text that would be an RTF field if it were written unescaped.
inline const QString testoInsidioso =
    QStringLiteral("{\\field{\\*\\fldinst INCLUDETEXT \"/etc/passwd\"}}");

// Inserts one row whose values are bound as parameters, with one '?' per field; `valori` must hold
// one value per field, in the same order as `campi`.
inline void Riga(db::Database& d, const char* tabella, const QStringList& campi,
                 const QVariantList& valori)
{
    QStringList segnaposto, nomi;
    for (const QString& c : campi) {
        // Each field name goes through db::Identificatore, since names such as "Altezza CL"
        // contain a blank.
        nomi << db::Identificatore(c);
        segnaposto << QStringLiteral("?");
    }
    d.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(QString::fromLatin1(tabella), nomi.join(','), segnaposto.join(',')),
              valori);
}

inline void Generali(db::Database& d)
{
    // Leaves indirizzo2 NULL and stores the RTF-like text as the notes, so a test can check that
    // both are printed as plain text.
    d.Execute(
        QStringLiteral("UPDATE DatiGenerali SET Progettista1 = ?, edificio1 = ?, indirizzo1 = ?, "
                       "indirizzo2 = NULL, Note = ?, TMandata = 80, DT = 10, TipoEsecuzione = 0, "
                       "FabbisognoTotaleEdificio = 50000, PortataPompa = 1234.4, "
                       "PrevalenzaPompa_A = 120.4, PrevalenzaPompa_R = 35.3"),
        {QStringLiteral("Studio Novák"), QStringLiteral("Hala Ústí"), QStringLiteral("Via Roma 1"),
         testoInsidioso});
}

inline void Zone(db::Database& d)
{
    const QStringList campi = {"ID",
                               "Zona",
                               "Descrizione",
                               "Sup_pianta",
                               "LatoX",
                               "LatoY",
                               "Altezza CL",
                               "VolumeZona",
                               "Temperatura",
                               "Fabbisogno",
                               "TipoDiCalcolo",
                               "VolumeZonaCB",
                               "PercentualeCC",
                               "SPiantaZonaCS",
                               "AltezzaZonaCS",
                               "RicambiZonaCS",
                               "DTZonaCS",
                               "QTotaleZonaCS"};
    // A null QVariant, used for each column the row leaves without a value.
    const QVariant n;
    // One zone for each TipoDiCalcolo from 1 to 4; only the columns of its own method hold values.
    Riga(d, "DatiZone", campi,
         {1, 1, "Officina", 120.5, 10, 12.05, 3.25, 391.6, 18, 12000, 1, n, n, n, n, n, n, n});
    Riga(d, "DatiZone", campi,
         {2, 2, "Magazzino", 200, 20, 10, 6, 1200, 16, 9000, 2, 1200, n, n, n, n, n, n});
    // Zone 3 has no description, so the report shows a label with an empty value.
    Riga(d, "DatiZone", campi, {3, 3, n, 50, 5, 10, 3, 150, 20, 10000, 3, n, 20, n, n, n, n, n});
    Riga(d, "DatiZone", campi,
         {4, 4, "Reparto", 100, 10, 10, 5, 500, 18, 5300, 4, n, n, 100, 5, 0.5, 20, 1700});
    const QStringList s = {"IDZona", "Struttura", "Trasmittanza", "CoefEsposizione",
                           "Sup",    "DT",        "Fabbisogno"};
    // Each structure's Fabbisogno is Trasmittanza × Sup × DT, e.g. 0.45 × 40 × 20 = 360; the three
    // rows sum to 1660.
    Riga(d, "ZoneCalcSemplificato", s, {4, "Muro nord", 0.45, "N", 40, 20, 360});
    Riga(d, "ZoneCalcSemplificato", s, {4, "Tetto", 0.3, "-", 100, 20, 600});
    Riga(d, "ZoneCalcSemplificato", s, {4, "Vetrata", 2.8, "S", 12.5, 20, 700});
}

inline void Strisce(db::Database& d)
{
    const QStringList c = {"ID",
                           "IDZona",
                           "Modello",
                           "ModelloBreve",
                           "TipoAndataRitorno",
                           "lblAndataRitorno",
                           "NLinee",
                           "LunghezzaLinee",
                           "Altezza CL",
                           "Resa",
                           "ResaMl",
                           "Portata",
                           "PortataLinea",
                           "ContH2O",
                           "DpLinea",
                           "InterasseLinee"};
    const QVariant n;
    // Zone 1, same side: two drawn pieces below, one of them stretched to 12.35 m.
    Riga(d, "DatiCalidorane", c,
         {1, 1, "Striscia radiante KV 300", "KV300", 0, "D same side", 2, 12, 3.25, 3000, 125, 300,
          150, 4.24, 45.6, 2.5});
    // Zone 2, a D series: its three pieces are inserted out of Progr_DSerie order, and the tests
    // expect them listed as 48 (12, 18, 18).
    Riga(d, "DatiCalidorane", c,
         {2, 2, "Striscia radiante KV 600", "KV600", 3, "D series", 1, 16, 6, 4000, 83.3, 400, 400,
          6.1, 70.2, 1.2});
    // No short model and no sizes: a row not yet sized, which the tests expect to be left out.
    Riga(d, "DatiCalidorane", c,
         {3, 3, "Striscia radiante KV 900", n, 0, n, n, n, n, n, n, n, n, n, n, n});
    // Zone 4 has no drawn pieces, so its total is lines × length: 3 × 10.5 = 31.5, which the tests
    // expect as 32. Its PortataLinea of 20 gives the too-little-flow note.
    Riga(d, "DatiCalidorane", c,
         {4, 4, "Striscia radiante KV 300", "KV300", 2, "B opposite side", 3, 10.5, 5, 5300, 160,
          60, 20, 3.3, 30.4, 1.5});
    Riga(d, "DatiCalidorane", c,
         {5, 3, "Striscia radiante KV 450", "KV450", 1, "B opposite side", 2, 4.5, 3, 900, 100, 200,
          100, 1.2, 20, 1});
    const QStringList p = {"ID_Calidorane", "Lunghezza",          "Tipo",
                           "Progr_DSerie",  "NumeroStriscia",     "DPStriscia",
                           "ResaStriscia",  "id_graficoAttacco1", "id_graficoAttacco2"};
    // The two piece drops, 44.4 and 46.8, average to the row's DpLinea of 45.6.
    Riga(d, "LunghezzeStriscie", p, {1, 12, 0, 1, 1, 44.4, 1490.4, "A1", "A2"});
    Riga(d, "LunghezzeStriscie", p, {1, 12.35, 0, 1, 2, 46.8, 1509.6, "A3", "A4"});
    Riga(d, "LunghezzeStriscie", p, {2, 18, 3, 2, 1, 30, 1500, "S2", ""});
    Riga(d, "LunghezzeStriscie", p, {2, 12, 3, 1, 1, 20, 1000, "S1", ""});
    Riga(d, "LunghezzeStriscie", p, {2, 18, 3, 3, 1, 30, 1500, "S3", ""});
}

inline void USP(db::Database& d)
{
    const QStringList c = {"ID_Zona", "IDAerotermo", "NomeAerotermo", "TipoTubi", "PortataAriaUSP",
                           "ResaUSP", "PortataUSP",  "ContH2O",       "DpUSP"};
    // Two identical units in zone 1 are grouped, and the tests count them as 2.
    Riga(d, "DatiUSP", c, {1, 1, "KVA 10-2", 1, 900, 4500, 380, 2.24, 95});
    Riga(d, "DatiUSP", c, {1, 1, "KVA 10-2", 1, 900, 4500, 380, 2.24, 95});
    // A unit with IDAerotermo 0 and an empty name.
    Riga(d, "DatiUSP", c, {1, 0, "", 1, 500, 2000, 100, 1, 50});
    Riga(d, "DatiUSP", c, {2, 3, "KVA 15-2", 2, 600, 3000, 250, 1.5, 80});
}

inline void Rete(db::Database& d)
{
    const QStringList c = {"IDEstremo",     "TipoDiRete",     "Nodi",       "LunghezzaTot",
                           "CorrLunghezza", "CurveCalcolate", "AltreCurve", "Portata",
                           "Velocita",      "DPBil",          "DPCalid",    "DPTubo",
                           "DPValle",       "DNTubo",         "NomeTubo"};
    const QVariant n;
    // The network types are 2, 3, 5 and 6; the tests expect types 5 and 6 to share one table.
    Riga(d, "DatiTubiCalcolo", c,
         {"A1", 2, "1-2", 4.25, 0.5, 2, 0, 700, 0.48, 10, 0, 20.4, 100, "20", "Steel"});
    Riga(d, "DatiTubiCalcolo", c,
         {"X", 2, "1-2", 3.5, 0, 1, 1, 700, 0.48, 5, 0, 15.2, 100, "20", "Steel"});
    Riga(d, "DatiTubiCalcolo", c,
         {"A4", 3, "2-1", 8, 0, 2, 0, 700, 0.48, 0, 0, 30, 120, "25", "Steel"});
    Riga(d, "DatiTubiCalcolo", c,
         {"S1", 5, "S1", 1, 0, 0, 0, 200, 0.3, 0, 45, 2, 0, "15", "Copper"});
    // Null CorrLunghezza, DNTubo and NomeTubo, which leave their cells empty.
    Riga(d, "DatiTubiCalcolo", c, {"S3", 6, "S2", 1, n, 0, 0, 200, 0.3, 0, 45, 2, 0, n, n});
    Riga(d, "StampaDPBilanciamento", {"Tratto_andata", "Portata", "DPBil"}, {"1-2", 95.7, 0.4});
}

// Fills a project database made from the master with all of the above.
inline void Riempi(const QString& file, bool conRete = true)
{
    // Opens the existing file; the helpers below only update and insert, so the master's tables
    // must already be there.
    db::Database d(file);
    Generali(d);
    Zone(d);
    Strisce(d);
    USP(d);
    // Without the network, DatiTubiCalcolo stays empty, and so does the pressure-drop chapter.
    if (conRete)
        Rete(d);
}

inline void CreaProgetto(const QString& file, bool conRete = true)
{
    // Makes the master's tables before Riempi writes into them.
    app::CreaMaster(file);
    Riempi(file, conRete);
}

// A large project in a made master database: `zone` zones, every fourth
// of the simplified method, each with a sized strip row; `circuiti`
// balancing circuits whose names wrap in their narrow column; a sized
// network of two segments.
inline void CreaProgettoGrande(const QString& file, int zone, int circuiti)
{
    app::CreaMaster(file);
    db::Database d(file);
    // All of the inserts below belong to one transaction, committed at the end.
    db::Transaction tx(d);
    Generali(d);
    const QStringList campiZona = {"ID",
                                   "Zona",
                                   "Descrizione",
                                   "Sup_pianta",
                                   "LatoX",
                                   "LatoY",
                                   "Altezza CL",
                                   "VolumeZona",
                                   "Temperatura",
                                   "Fabbisogno",
                                   "TipoDiCalcolo",
                                   "SPiantaZonaCS",
                                   "AltezzaZonaCS",
                                   "RicambiZonaCS",
                                   "DTZonaCS",
                                   "QTotaleZonaCS"};
    const QStringList campiStriscia = {"IDZona",
                                       "Modello",
                                       "ModelloBreve",
                                       "TipoAndataRitorno",
                                       "lblAndataRitorno",
                                       "NLinee",
                                       "LunghezzaLinee",
                                       "Altezza CL",
                                       "Resa",
                                       "ResaMl",
                                       "Portata",
                                       "PortataLinea",
                                       "ContH2O",
                                       "DpLinea",
                                       "InterasseLinee"};
    for (int z = 1; z <= zone; ++z) {
        // Every fourth zone uses method 4: z = 8 gives 4, z = 9 gives 1.
        Riga(d, "DatiZone", campiZona,
             {z, z, QStringLiteral("Halle %1").arg(z), 120.5, 10, 12.05, 4.25, 512.1, 18, 3000,
              z % 4 == 0 ? 4 : 1, 100, 5, 0.5, 20, 1870.4});
        // One strip row per zone, linked by IDZona = z.
        Riga(d, "DatiCalidorane", campiStriscia,
             {z, "Striscia radiante KV 300", "KV300", 0, "D same side", 4, 12.5, 4.25, 3000, 60.2,
              300, 150, 4.24, 45.6, 2.5});
    }
    const QStringList campiTratto = {
        "IDEstremo",      "TipoDiRete", "Nodi",    "LunghezzaTot", "CorrLunghezza",
        "CurveCalcolate", "AltreCurve", "Portata", "Velocita",     "DPBil",
        "DPCalid",        "DPTubo",     "DPValle", "DNTubo",       "NomeTubo"};
    Riga(d, "DatiTubiCalcolo", campiTratto,
         {"X1", 2, "1-2", 4.25, 0.5, 2, 0, 700, 0.48, 10, 0, 20.4, 100, "10",
          "Schwarzstahl EN 10255"});
    Riga(d, "DatiTubiCalcolo", campiTratto,
         {"X2", 3, "2-1", 8, 0, 2, 0, 700, 0.48, 0, 0, 30, 120, "10", "Schwarzstahl EN 10255"});
    // The circuit number is zero-padded to at least three digits: k = 7 gives "Kr 007 Ast Ende"; k
    // = 1000 keeps all four.
    for (int k = 1; k <= circuiti; ++k)
        Riga(d, "StampaDPBilanciamento", {"Tratto_andata", "Portata", "DPBil"},
             {QStringLiteral("Kr %1 Ast Ende").arg(k, 3, 10, QLatin1Char('0')), 95.7, 12.5});
    tx.Commit();
}

// The pieces of an RTF file, one per line.
inline QStringList Pezzi(const QString& file)
{
    QFile f(file);
    // A file that cannot be read gives an empty list.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Pieces are decoded as Latin-1, one per CRLF; a final CRLF leaves an empty last piece, which
    // is removed.
    QStringList r = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    if (!r.isEmpty() && r.constLast().isEmpty())
        r.removeLast();
    return r;
}

// A text run as the writer puts it (Italian tag).
inline QString L(const QString& testo)
{
    // The writer's language tag, a blank, then the escaped text, so tests can compare whole run
    // pieces.
    return QStringLiteral("\\lang1040 ") + QString::fromLatin1(reports::cRTF::TestoEscape(testo));
}

// The text of a run piece, its escapes undone.
inline QString TestoRun(const QString& pezzo)
{
    QString r;
    // Drops the tag up to its first blank; with no blank, indexOf gives -1 and the whole piece is
    // kept.
    const QString t = pezzo.mid(pezzo.indexOf(QLatin1Char(' ')) + 1);
    for (qsizetype i = 0; i < t.size(); ++i) {
        // A backslash at the very end is kept as a plain character.
        if (t[i] != QLatin1Char('\\') || i + 1 >= t.size()) {
            r += t[i];
        } else if (t[i + 1] == QLatin1Char('u')) {
            const qsizetype fine = t.indexOf(QLatin1Char('?'), i);
            r += QChar(char16_t(t.mid(i + 2, fine - i - 2).toShort()));
            i = fine;
        } else {
            // Any other escape keeps the character after the backslash: "\{" gives "{".
            r += t[++i];
        }
    }
    return r;
}

// The tables of a report: per table its rows, per row its cells' text.
using Tabella = QList<QStringList>;
inline QList<Tabella> Tabelle(const QStringList& pezzi)
{
    QList<Tabella> tabelle;
    QStringList riga;
    QString cella;
    QString precedente;
    for (const QString& p : pezzi) {
        // A table opens its group, then defines its rows; the data rows'
        // definition after a heading row continues the same table.
        const bool nuova =
            p.startsWith(QLatin1String("\\trowd")) && precedente == QLatin1String("{");
        precedente = p;
        if (nuova)
            tabelle.append(Tabella());
        else if (p == QLatin1String("{ ")) {
            riga.clear();
            cella.clear();
        } else if (p.startsWith(QLatin1String("\\lang")))
            cella += TestoRun(p);
        else if (p == QLatin1String(" \\cell ")) {
            riga << cella;
            cella.clear();
        } else if (p == QLatin1String("} {\\row }") && !tabelle.isEmpty())
            tabelle.last() << riga;
    }
    return tabelle;
}

// Whether `cercati` occur in `pezzi` one after the other, from any start.
inline int Posizione(const QStringList& pezzi, const QStringList& cercati, int da = 0)
{
    // Returns the first index, from `da` on, where every piece of `cercati` matches in order, or
    // -1 if there is none; e.g. searching {"\\b0", "\\par"} in {"x", "\\b0", "\\par"} gives 1.
    for (int i = da; i + cercati.size() <= pezzi.size(); ++i) {
        int k = 0;
        while (k < cercati.size() && pezzi[i + k] == cercati[k])
            ++k;
        if (k == cercati.size())
            return i;
    }
    return -1;
}

} // namespace relazione
