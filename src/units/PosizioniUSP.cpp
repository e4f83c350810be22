#include "units/PosizioniUSP.h"

#include <array>
#include <cmath>

namespace units
{

namespace
{

struct Riga {
    double mx, my, rx, ry, tx, ty, rotazione;
};

// Offsets in metres of the angle step `passo` (0 .. 7, 45 degrees each);
// the label stays on the side away from the connections and never reads
// upside down.
Riga RigaDiPasso(size_t passo, double h)
{
    const double s = std::sqrt(2.0) / 2;
    const double a = 0.5 * s + 4.0 / 5 * 0.25;
    const double b = 0.5 * s - 1.0 / 2 * 0.25;
    const double d1 = h / 2 + 0.65, d3 = 3 * h / 2 + 0.65;
    const std::array<Riga, 8> tabella = {{
        {+0.25, -0.55, -0.25, -0.55, 0, +d1, 0},
        {+a, -b, +b, -a, -d1 * s, +d1 * s, 45},
        {+0.55, +0.25, +0.55, -0.25, -d1, 0, 90},
        {+b, +a, +a, +b, -d3 * s, -d3 * s, 315},
        {-0.25, +0.55, +0.25, +0.55, 0, -d3, 0},
        {-a, +b, -b, +a, +d3 * s, -d3 * s, 45},
        {-0.55, -0.25, -0.55, +0.25, +d3, 0, 90},
        {-b, -a, -a, -b, +d1 * s, +d1 * s, 315},
    }};
    return tabella[passo % 8];
}

// The step of an angle; nothing for an angle off the eight steps.
std::optional<size_t> Passo(double angolo)
{
    const double passo = angolo / 45;
    if (!(passo >= 0 && passo < 8) || passo != std::floor(passo))
        return std::nullopt;
    return size_t(passo);
}

} // namespace

std::optional<PosizioniUSP> CalcolaPosizioniUSP(double x, double y, double& angolo, double u,
                                                double h)
{
    if (angolo == 360)
        angolo = 0;
    const std::optional<size_t> passo = Passo(angolo);
    if (!passo)
        return std::nullopt;
    const Riga r = RigaDiPasso(*passo, h);
    PosizioniUSP p;
    p.mandata = {x + r.mx * u, y + r.my * u};
    p.ritorno = {x + r.rx * u, y + r.ry * u};
    p.testo = {x + r.tx * u, y + r.ty * u};
    p.rotazioneTesto = r.rotazione;
    return p;
}

std::vector<PosizioneEtichetta> PosizioniEtichettaUSP(double x, double y, double angolo, double u,
                                                      double h)
{
    if (angolo == 360)
        angolo = 0;
    const std::optional<size_t> passo = Passo(angolo);
    if (!passo)
        return {};
    // The unit's own place first, then the place beyond its connections
    // (both clear of the symbol), the corners on the label's side, those on
    // the connections' side, and last the two ends of the door, where the
    // label crosses the wall.
    std::vector<PosizioneEtichetta> r;
    for (size_t giro : {0, 4, 1, 7, 3, 5, 2, 6}) {
        const Riga riga = RigaDiPasso(*passo + giro, h);
        r.push_back({{x + riga.tx * u, y + riga.ty * u}, riga.rotazione});
    }
    return r;
}

double RuotaAngolo(double angolo, double delta)
{
    double r = angolo + delta;
    while (r >= 360)
        r -= 360;
    while (r < 0)
        r += 360;
    return r;
}

double DeltaRotazione(const QString& voce)
{
    // "+" turns counter-clockwise, as the drawing's angles and CAD count.
    if (voce == QLatin1String("mnRuotaP45"))
        return +45;
    if (voce == QLatin1String("mnRuotaM45"))
        return -45;
    if (voce == QLatin1String("mnRuotaP90"))
        return +90;
    if (voce == QLatin1String("mnRuotaM90"))
        return -90;
    if (voce == QLatin1String("mnRuotaP180"))
        return +180;
    return 0;
}

QString NumeroSuDisegno(int zona, int numero)
{
    return QStringLiteral("%1,%2S").arg(zona).arg(numero);
}

QString TestoEtichetta(const QString& numeroSuDisegno, const QString& modello)
{
    return numeroSuDisegno + QStringLiteral(" - (") + modello + QLatin1Char(')');
}

} // namespace units
