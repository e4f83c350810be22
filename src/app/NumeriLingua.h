#pragma once

#include <QString>

namespace app
{

// The decimal sign of a language offset (0 Italian ... 9000 Czech): a
// comma in every language of the program but English.
QString SegnoDecimale(int lingua);
// A number as TestoNumerico writes it, with the decimal sign of the
// interface language (LINGUA) instead of the point.
QString NumeroInLingua(double valore);

} // namespace app
