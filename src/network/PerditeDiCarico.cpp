/*
 * Sizes one pipe segment. CalcolaPerdite checks the flow and the length, then takes the imposed
 * pipe or the catalogue's smallest pipe for the design drop. From that pipe it computes the
 * straight-run drop, the velocity and the bend drop.
 */
#include "network/PerditeDiCarico.h"

#include <cmath>

namespace network
{

namespace
{

bool Positivo(double v)
{
    // NaN and infinity fail, as do zero and negative values.
    return std::isfinite(v) && v > 0;
}

} // namespace

RisultatoPerdite CalcolaPerdite(const DatiPerdite& dati, const CatalogoTubi& catalogo, double j)
{
    RisultatoPerdite r;
    const double q = dati.portata;
    const double lunghezza = dati.lunghezza + dati.correzLunghezza;
    const double curve = dati.curve + dati.altreCurve;
    if (!Positivo(q)) {
        r.esito = EsitoPerdite::PortataNulla;
        return r;
    }
    // Written as !(x >= 0), so a NaN length or bend total is rejected as well.
    if (!(lunghezza >= 0) || !(curve >= 0)) {
        r.esito = EsitoPerdite::LunghezzaNegativa;
        return r;
    }
    CoefficientiFormula k;
    if (dati.tuboImposto) {
        r.tubo = catalogo.Tubo(dati.idTuboScelto);
        if (!r.tubo || !Positivo(r.tubo->dint)) {
            r.esito = EsitoPerdite::TuboImpostoMancante;
            r.tubo = nullptr;
            return r;
        }
        k = Coefficienti(r.tubo->formula);
    } else {
        if (!Positivo(j)) {
            r.esito = EsitoPerdite::DpLineareNullo;
            return r;
        }
        r.tubo = catalogo.CercaTuboMinimo(q, j);
        if (!r.tubo) {
            r.esito = EsitoPerdite::NessunTubo;
            return r;
        }
        k = Coefficienti(r.tubo->formula);
        if (k.c == 0)
            k = Coefficienti(1); // sized with formula 1: so is its drop
    }
    const double d = r.tubo->dint;
    r.dpTubo = k.c * std::pow(q, k.n) * std::pow(d, k.e) * lunghezza;
    // Example: Q 1000 and d 20 give 1000 x 0.36 / 400 = 0.9.
    r.velocita = q * 0.36 * std::pow(d, -2);
    r.dpTubo += 6.332 * q * q * std::pow(d, -4) * curve;
    return r;
}

} // namespace network
