#include "strips/ContestoLayout.h"

namespace strips
{

namespace
{

struct Attacco {
    QString codice;
    int colore;
};

} // namespace

// B series: the lines joined into one circuit by series connections at
// alternate ends. The circuit enters the first line at end B (side code 8)
// or end A (4) with the opposite code and leaves the last line with the
// start code. The last line is the last of all lines, double lines
// included, and a single line carries both codes and no series link.
void LineaSerieB(ContestoLayout& c)
{
    const ParametriStrisce& p = c.p;
    const int k = c.linea;
    const int i = k - 1;
    const int totale = c.LineeTotali();
    const QPointF centro = c.CentroLinea();
    c.InserisciStriscia(i, centro, p.LunghezzaLinea);
    c.out.LunghezzeStrisce[i] = p.LunghezzaLinea;
    c.out.ProgressiviDSerie[i] = k;

    if (p.CodiceVerso == 4 || p.CodiceVerso == 8) {
        const Attacco serie{codici::Serie, codici::ColoreSerie};
        const Attacco entrata{c.codiceOpposto, c.coloreOpposto};
        const Attacco uscita{c.codiceInizio, c.coloreInizio};
        // Ends A and B as side code 8 has them; side code 4 mirrors them.
        Attacco fineA = serie, fineB = serie;
        if (totale == 1) {
            fineA = uscita;
            fineB = entrata;
        } else if (k == 1) {
            fineB = entrata;
        } else if (k == totale) {
            (totale % 2 == 1 ? fineA : fineB) = uscita;
        }
        if (p.CodiceVerso == 4)
            std::swap(fineA, fineB);
        const double e = p.LunghezzaLinea * c.U / 2 + 0.05 * c.U;
        c.InserisciAttacco(c.out.IDAttacco1, i, c.Punto(centro, 0, e), fineA.codice, fineA.colore);
        c.InserisciAttacco(c.out.IDAttacco2, i, c.Punto(centro, 0, -e), fineB.codice, fineB.colore);
    }
    c.Etichetta(i, centro);
    c.out.NumeriStriscia[i] = c.numeroStriscia;
}

} // namespace strips
