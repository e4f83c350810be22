#pragma once

#include "reports/RigheRelazione.h"

#include <QString>
#include <initializer_list>

namespace db
{
class Database;
}

namespace reports
{

class cRTF;
struct ContestoRelazione;
struct DatiTecnici;

// The sections of the technical report and their parts.
void ScriviDatiGenerali(ContestoRelazione& c, const DatiTecnici& d);
void ScriviTabelleDatiGenerali(ContestoRelazione& c, const DatiTecnici& d);
void ScriviDettaglioZone(ContestoRelazione& c, const DatiTecnici& d);
void ScriviStrisceZona(ContestoRelazione& c, const DatiTecnici& d, Riga zona);
void ScriviUSPZona(ContestoRelazione& c, const DatiTecnici& d, Riga zona);
void ScriviDettaglioPerdite(ContestoRelazione& c);

// Whether the drawn pieces of a strip row differ in length (for a D
// series: whether their distinct lengths and positions are not one per
// sub-zone).
bool LunghezzeStrisceDiverse(const DatiTecnici& d, Riga striscia);
// "48 (12, 18, 18)": the length of the first line of a D-series row and
// its pieces in series order; empty when it has no drawn piece.
QString ElencoLunghezzeSerie(const DatiTecnici& d, Riga striscia);
// The table of a strip row's drawn pieces; nothing when it has none.
void StampaTabellaStrisce(cRTF& rtf, const DatiTecnici& d, Riga striscia);
// Total length of a strip row: its drawn pieces, else lines x length.
QString LunghezzaTotaleStrisce(const DatiTecnici& d, Riga striscia);
// Whether the project has calculated pipe segments (the whole table).
bool EsistonoTratti(db::Database& dbLavoro);

// One run of a data line: size 10, colour 1, left-aligned.
struct Frammento {
    QString testo;
    bool grassetto = false;
};
// Left tab stops at the positions given; a negative position is a
// right-aligned stop at its absolute value.
void Tabulazioni(cRTF& rtf, std::initializer_list<int> posizioni);
// The runs separated by one tab each, a bold run followed by EndBold; with
// tabIniziale a tab comes first. A run before a tab ends with a blank, so
// that a text running past its tab stop keeps a gap to the next one.
void ScriviFrammenti(cRTF& rtf, std::initializer_list<Frammento> frammenti,
                     bool tabIniziale = false);

// The text with a blank at its end (unless it has one): a run before a tab.
QString PrimaDelTab(const QString& testo);

// The first tab stop of the data lines: the usable width / 3.5.
constexpr qint16 PrimaTabulazione = 2754;

} // namespace reports
