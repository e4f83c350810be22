#pragma once

#include <QString>
#include <QVariant>

namespace reports
{

class cRTF;

// Alignment codes of the report text.
namespace Allinea
{
constexpr int Sinistra = 0;
constexpr int Destra = 1;
constexpr int Centro = 2;
} // namespace Allinea

// One run of formatted text (Arial, colour index colore). Alignment,
// colour, size and bold stay in force for what follows.
void ScriviTesto(cRTF& rtf, const QString& testo, int dimensione, bool grassetto, int colore = 1,
                 int allineamento = Allinea::Sinistra);
// A heading: a bold run in a paragraph of its own that stays with what
// follows it (never alone at the foot of a page).
void ScriviTitolo(cRTF& rtf, const QString& testo, int dimensione,
                  int allineamento = Allinea::Sinistra);
// The text of one table cell: the font inside a group of its own.
void ScriviTestoCella(cRTF& rtf, const QString& testo, int dimensione, int allineamento,
                      bool grassetto);
// Page header (reference and project name, section title at the right)
// and footer (page number) of the current section.
void ScriviIntestazione(cRTF& rtf, const QString& progetto, const QString& titolo);

// Numbers are written with the decimal sign of the report's language
// (LINGUA), the same in every table and line of one report.
// A value as stored: a number with up to 15 significant digits, a text as
// it is, a Null as the empty text.
QString TestoValore(const QVariant& valore);
// A value with a fixed number of decimals (the "0", "0.0", "0.00"
// patterns); a Null as the empty text.
QString TestoFormato(const QVariant& valore, int decimali);

// The text of a strip connection type: D same side, B opposite side (also
// for the double lines), D series, B series; empty for another value.
QString DescrizioneTipoAttacco(const QVariant& tipoAndataRitorno);

// Windows language id of a language offset (0 Italian ... 9000 Czech).
int IdLinguaRtf(int lingua);

} // namespace reports
