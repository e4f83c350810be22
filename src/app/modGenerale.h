#pragma once

#include <QString>
#include <QVariant>

namespace app
{

// Text to number: comma or point as the decimal sign, blanks ignored
// wherever they stand, stops at the first character that does not fit;
// "&H"/"&O" read hexadecimal/octal; 0 when there is no number. Never
// depends on the process locale.
double ValoreNumerico(const QString& testo);
// Number as text for SQL texts and drawing fields: 15 significant digits,
// point as decimal sign, no trailing zeros, exponent form ("1E-05") for
// very small or large values.
QString TestoNumerico(const QString& testo);
QString TestoNumerico(double valore);

// Fixed formats "0", "0.0", "0.00", ... rounded half away from zero on the
// number's decimal digits; the decimal sign is a point.
QString Formatta(double valore, int decimali);
// Double to 16-bit / 32-bit integer, half to even; out of range raises
// the overflow error.
int CInt(double valore);
qint32 CLng(double valore);

// Line feeds to CR LF; a final line feed is dropped.
QString ConvertiACapo(const QString& testo);
// The fractional digits of a / b as a positive fraction; b = 0 raises the
// division error.
double ParteDecimale(double a, double b);

// True when the file exists and is not empty.
bool EsisteFile(const QString& percorso);
// 1-based position of the last "/" (0 when there is none).
int PosizioneUltimaBarra(const QString& percorso);
// The path with "/" appended unless it already ends with one.
QString AggiungiBarra(const QString& percorso);
// Trims blanks, then drops one trailing NUL.
QString TogliNullo(const QString& testo);
// "" for a Null value, otherwise the value.
QVariant NonNullo(const QVariant& valore);

// Copies a folder with its content; a target that does not exist is
// created; files that collide with existing ones get a new name.
bool CopiaCartella(const QString& origine, const QString& destinazione);
// Deletes a folder with its content (to the desktop's trash when
// cestino is true). Failures go to the error box labelled "DirKill";
// Abort passes the failure to the caller.
bool DirKill(const QString& cartella, bool cestino = false);

// Opens a web address with the desktop's browser.
void ApriPaginaWeb(const QString& indirizzo);
// Opens the help page of the interface language at a keyword, in the
// program's own help window.
void ApriHelp(const QString& parolaChiave);
// The help file for a language offset (without folder).
QString NomeFileHelp(int lingua);
// The anchor of a help keyword ("Maschera Opzioni" -> "maschera-opzioni").
QString AncoraHelp(const QString& parolaChiave);

} // namespace app
