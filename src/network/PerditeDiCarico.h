#pragma once

#include "network/CatalogoTubi.h"

namespace network
{

// What the sizing of one segment reads.
struct DatiPerdite {
    double portata = 0;         // Q, kg/h
    double lunghezza = 0;       // m
    double correzLunghezza = 0; // m, added to the length for the straight drop
    double curve = 0;           // local-loss coefficients of the drawn bends
    double altreCurve = 0;      // further coefficients typed by the user
    bool tuboImposto = false;
    qint32 idTuboScelto = 0;
};

enum class EsitoPerdite {
    Calcolato,
    PortataNulla,        // Q <= 0: a terminal without flow below
    DpLineareNullo,      // the design linear pressure drop is <= 0
    NessunTubo,          // no pipe of the catalogue is large enough
    TuboImpostoMancante, // the imposed pipe is not in the catalogue
    LunghezzaNegativa    // length plus correction, or the bends, below 0
};

// The pipe, velocity and pressure drop of one segment.
struct RisultatoPerdite {
    EsitoPerdite esito = EsitoPerdite::Calcolato;
    const TuboCatalogo* tubo = nullptr; // the pipe, when one was found
    double dpTubo = 0;                  // daPa: straight length and bends
    double velocita = 0;                // m/s
};

// Sizes one segment: the imposed pipe, or the smallest pipe of the catalogue
// that keeps the linear pressure drop at most j (daPa/m); then the drop
// over length + correction by the pipe's formula, the velocity and the
// bend term 6.332 x Q^2 x d^-4 x (bends + further bends). An imposed pipe
// of a formula the catalogue does not know carries the bend term only.
RisultatoPerdite CalcolaPerdite(const DatiPerdite& dati, const CatalogoTubi& catalogo, double j);

} // namespace network
