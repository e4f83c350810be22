#pragma once

#include <QString>

namespace app
{

// The connection types of a strip row (TipoAndataRitorno): 0 D same side,
// 1 B opposite sides, 2 B coupled double, 3 D series, 4 B series.
constexpr int NumeroTipiAttacco = 5;

// The text a strip row stores for its connection type in the language
// `lingua` (lblAndataRitorno), whoever writes it: a new zone, the
// connection dialog's choice, a language change. Empty for another type.
QString TestoTipoAttacco(int tipo, int lingua);

// The message of the connection dialog's option for a type (its caption,
// which for the series types is not the stored text); 0 for another type.
int MessaggioOpzioneAttacco(int tipo);

} // namespace app
