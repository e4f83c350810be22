/*
 * Draws one line of a zone with connection type 0, 1, 2 or any type not handled elsewhere. It
 * places a single strip centred on the line, its connections when the side code is 4 or 8, and its
 * label. It fills slot linea - 1 of c.out and advances c.numeroStriscia. For coupled types,
 * c.alternanza makes two consecutive lines share one number.
 */
#include "strips/ContestoLayout.h"

namespace strips
{

// Same-side (type 0), opposite-side (1) and coupled (2 and any other
// type) lines: one strip over the whole line length, centred on the zone.
void LineaAttacchi(ContestoLayout& c)
{
    const ParametriStrisce& p = c.p;
    // Lines count from 1 and slots from 0.
    const int i = c.linea - 1;
    const QPointF centro = c.CentroLinea();
    c.InserisciStriscia(i, centro, p.LunghezzaLinea);
    c.out.LunghezzeStrisce[i] = p.LunghezzaLinea;

    if (p.CodiceVerso == 4 || p.CodiceVerso == 8) {
        // e reaches 0.05 m past each strip end, and s stops 0.05 m inside each long edge. For
        // example, a 10 m line with U = 100 gives e = 550, and a 0.8 m width gives s = 35.
        const double e = p.LunghezzaLinea * c.U / 2 + 0.05 * c.U;
        const double s = p.Larghezza * c.U / 2 - 0.05 * c.U;
        // Side code 4 puts the connections at +e (end A), and 8 puts them at -e (end B).
        const double fine = p.CodiceVerso == 4 ? e : -e; // end A or end B
        if (p.TipoAttacco == 0) {
            const QPointF basso = c.Punto(centro, -s, fine);
            const QPointF alto = c.Punto(centro, s, fine);
            // The low connection (-s) always goes to IDAttacco1 and the high one to IDAttacco2.
            // Swapping the calls changes only the order of insertion.
            const bool mandataInBasso = p.IngressoBassoSinistra;
            auto primo = [&] {
                c.InserisciAttacco(c.out.IDAttacco1, i, basso,
                                   mandataInBasso ? codici::Mandata : codici::Ritorno,
                                   mandataInBasso ? codici::ColoreMandata : codici::ColoreRitorno);
            };
            auto secondo = [&] {
                c.InserisciAttacco(c.out.IDAttacco2, i, alto,
                                   mandataInBasso ? codici::Ritorno : codici::Mandata,
                                   mandataInBasso ? codici::ColoreRitorno : codici::ColoreMandata);
            };
            // The vertical layout inserts the supply first.
            if (c.verticale && !mandataInBasso) {
                secondo();
                primo();
            } else {
                primo();
                secondo();
            }
        } else {
            // Types other than 0 place one connection on the strip's axis at each end, whatever
            // the side code.
            const QPointF a = c.Punto(centro, 0, e);
            const QPointF b = c.Punto(centro, 0, -e);
            if (p.TipoAttacco == 1) {
                // Type 1 puts the supply at end A with side code 4 and at end B otherwise, with
                // the return at the other end.
                const bool aInA = p.CodiceVerso == 4;
                c.InserisciAttacco(c.out.IDAttacco1, i, a, aInA ? codici::Mandata : codici::Ritorno,
                                   aInA ? codici::ColoreMandata : codici::ColoreRitorno);
                c.InserisciAttacco(c.out.IDAttacco2, i, b, aInA ? codici::Ritorno : codici::Mandata,
                                   aInA ? codici::ColoreRitorno : codici::ColoreMandata);
            } else if (p.CodiceVerso == 4) {
                // Coupled with side code 4: end A takes the current code and colour, and end B
                // takes the coupled connection. Side code 8 mirrors this.
                c.InserisciAttacco(c.out.IDAttacco1, i, a, c.codiceCorrente, c.coloreCorrente);
                c.InserisciAttacco(c.out.IDAttacco2, i, b, codici::Abbinato,
                                   codici::ColoreAbbinato);
            } else {
                c.InserisciAttacco(c.out.IDAttacco1, i, a, codici::Abbinato,
                                   codici::ColoreAbbinato);
                c.InserisciAttacco(c.out.IDAttacco2, i, b, c.codiceCorrente, c.coloreCorrente);
            }
        }
    }
    c.Etichetta(i, centro);

    // Types 0 and 1 number each line. Other types advance the number every second line: from
    // number 1 with alternanza 0, four lines get 1, 1, 2, 2.
    c.out.NumeriStriscia[i] = c.numeroStriscia;
    if (p.TipoAttacco == 0 || p.TipoAttacco == 1) {
        ++c.numeroStriscia;
    } else if (c.alternanza == 0) {
        c.alternanza = 1;
    } else {
        c.alternanza = 0;
        ++c.numeroStriscia;
    }
}

} // namespace strips
