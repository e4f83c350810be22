#pragma once

#include <QLocale>
#include <QString>
#include <QVariant>
#include <functional>

namespace app
{

// Every number shown to the designer goes through these: the decimal sign
// of the interface language (LINGUA), never the process locale. Files,
// databases and drawing fields keep the point (TestoNumerico, Formatta).

// The number conventions of a language offset (0 Italian ... 9000 Czech);
// Italian for an offset that is not a language.
QLocale LocaleLingua(int lingua);
// The decimal sign of a language offset: a comma in every language of the
// program but English.
QString SegnoDecimale(int lingua);
// A number already written with a point ("1175.00", "2.2 - 2.8") with the
// decimal sign of the interface language.
QString InLingua(QString testoConPunto);
// A number as TestoNumerico writes it, rounded to ten significant digits
// (no binary remainder such as 0.0499999999999972), in the language's sign.
QString NumeroInLingua(double valore);
// A number rounded to at most `decimali` decimals, half away from zero,
// without trailing zeros ("-0,05", "22,06", "10"): a figure a message quotes.
QString NumeroInLingua(double valore, int decimali);
// Fixed decimals as Formatta writes them ("1175,00", "4,0"): a box or a grid.
QString FormattaInLingua(double valore, int decimali);

// A stored value as a box or grid shows it: "" for Null, a number with
// FormattaInLingua (decimali >= 0) or NumeroInLingua, a text as it is.
QString ValoreInLingua(const QVariant& valore, int decimali = -1);
// The same as a display format for bound boxes and grid columns.
std::function<QString(const QVariant&)> FormatoInLingua(int decimali = -1);

} // namespace app
