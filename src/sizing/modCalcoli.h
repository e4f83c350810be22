#pragma once

#include "sizing/DatiModello.h"
#include "sizing/RisultatoCalcolo.h"

#include <QString>
#include <vector>

// Strip sizing calculations over model data already read from the archive.
// No state is kept between calls. Inputs that would make the arithmetic fail
// (zero or negative temperature differences, a computed line count with no
// requirement, a model with no tubes ...) raise a platform::Errore whose
// description says what is wrong; no result is ever NaN or infinite.
//
// Connection types: 0 D same side, 1 B opposite sides, 2 B double, 3 D series,
// 4 B series. The sizing procedures take a D-series row as type 0 together
// with its sub-zone list (type 3 is read the same way).
namespace sizing::modCalcoli
{

// Number of lines that cover a requirement: the quotient rounded up, at
// least 1. An exact quotient gives exactly that many lines.
int NumeroLinee(double fabbisogno, double resaLinea);

// Sub-zone strip lengths of a D-series row: when the last sub-zone has strip
// laid in it, the line length becomes their sum and the circuit count the
// number of sub-zones; otherwise the line length stays and there is one.
// A negative length raises the invalid-call error.
struct Circuiti {
    double LunghezzaLinee = 0;
    int NumeroSottozone = 1;
};
Circuiti LeggiSottozone(const DatiStriscia& dati, const std::vector<LunghezzaSottozona>& sottozone);

// The model with the widest spacing of lines below the installation height,
// the number of lines computed for each model. When no model stays below the
// height, the one with the narrowest spacing. IDModello -1 when there are
// no models.
RisultatoCalcolo CalcolaLineeArchivio(const std::vector<DatiModello>& modelli,
                                      const DatiStriscia& dati,
                                      const std::vector<LunghezzaSottozona>& sottozone);

// The smallest model whose line still covers its share (requirement / nLinee)
// of the requirement; on equal output the one nearer the start of the list.
// When none covers it, the largest. IDModello -1 when there are no models.
RisultatoCalcolo CalcolaArchivio(const std::vector<DatiModello>& modelli, int nLinee,
                                 const DatiStriscia& dati,
                                 const std::vector<LunghezzaSottozona>& sottozone);

// One model, the number of lines computed.
RisultatoCalcolo CalcolaLineeModello(const DatiModello& modello, const DatiStriscia& dati,
                                     const std::vector<LunghezzaSottozona>& sottozone);

// One model, the number of lines given.
RisultatoCalcolo CalcolaResaModello(const DatiModello& modello, int nLinee,
                                    const DatiStriscia& dati,
                                    const std::vector<LunghezzaSottozona>& sottozone);

// One drawn strip piece of length dati.LunghezzaLinee: its output (without
// ValoreY), the row's additional output and the piece's pressure drop.
ResaStriscia CalcolaResaStriscia(const DatiModello& modello, int nLinee, const DatiStriscia& dati);
// Every drawn piece of one strip row (the lengths of its pieces).
std::vector<ResaStriscia> CalcolaReseStrisce(const DatiModello& modello, int nLinee,
                                             const DatiStriscia& dati,
                                             const std::vector<double>& lunghezzePezzi);

// The same over the archive named by the setting ARCHIVIOTH, with model names
// in the column of the interface language (LINGUA). Each call opens the
// archive once, read-only, and closes it before it returns. A model name
// that matches no model gives IDModello -1 ("no suitable model").
RisultatoCalcolo CalcolaLineeArchivio(const DatiStriscia& dati,
                                      const std::vector<LunghezzaSottozona>& sottozone);
RisultatoCalcolo CalcolaArchivio(int nLinee, const DatiStriscia& dati,
                                 const std::vector<LunghezzaSottozona>& sottozone);
RisultatoCalcolo CalcolaLineeModello(const QString& nomeModello, const DatiStriscia& dati,
                                     const std::vector<LunghezzaSottozona>& sottozone);
RisultatoCalcolo CalcolaResaModello(const QString& nomeModello, int nLinee,
                                    const DatiStriscia& dati,
                                    const std::vector<LunghezzaSottozona>& sottozone);
// One drawn piece; a model name that matches no model raises the no-row error.
ResaStriscia CalcolaResaStriscia(const QString& nomeModello, int nLinee, const DatiStriscia& dati);
// Every drawn piece of one strip row (the lengths of its pieces), the model
// read once for all of them.
std::vector<ResaStriscia> CalcolaReseStrisce(const QString& nomeModello, int nLinee,
                                             const DatiStriscia& dati,
                                             const std::vector<double>& lunghezzePezzi);

} // namespace sizing::modCalcoli
