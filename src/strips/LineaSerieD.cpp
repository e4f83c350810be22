#include "strips/ContestoLayout.h"

namespace strips
{

// D series: a line is a chain of strips in series, one per sub-zone, laid
// from the edge where the chain is fed. The first strip carries the supply
// and return pair at its near end, every joint a pair of series
// connections on each side; the supply goes on the low edge when the
// header inlet is at the bottom or on the left.
void LineaSerieD(ContestoLayout& c)
{
    const ParametriStrisce& p = c.p;
    const int S = int(p.Sottozone.size());
    const bool versoA = p.CodiceVerso == 4;
    // The chain starts on the end-A side with side code 4: the top of a
    // vertical zone, the left of a horizontal one.
    double r;
    double direzione;
    if (c.verticale) {
        r = versoA ? c.box.maxY : c.box.minY;
        direzione = versoA ? -1 : 1;
    } else {
        r = versoA ? c.box.minX : c.box.maxX;
        direzione = versoA ? 1 : -1;
    }
    // Sub-zones lie in list order from the smallest coordinate upwards.
    const bool inverso = direzione < 0;
    const bool attacchi = p.CodiceVerso == 4 || p.CodiceVerso == 8;
    const double s = p.Larghezza * c.U / 2 - 0.05 * c.U;
    // Along-strip offset of the near end: end A (+) or end B (-).
    const double versoVicino = versoA ? 1 : -1;

    QString mandata = codici::Mandata, ritorno = codici::Ritorno;
    int coloreMandata = codici::ColoreMandata, coloreRitorno = codici::ColoreRitorno;
    auto coppia = [&](QVector<QString>& basso, QVector<QString>& alto, int i, const QPointF& centro,
                      double lungo) {
        const bool mandataInBasso = p.IngressoBassoSinistra;
        c.InserisciAttacco(basso, i, c.Punto(centro, -s, lungo), mandataInBasso ? mandata : ritorno,
                           mandataInBasso ? coloreMandata : coloreRitorno);
        c.InserisciAttacco(alto, i, c.Punto(centro, s, lungo), mandataInBasso ? ritorno : mandata,
                           mandataInBasso ? coloreRitorno : coloreMandata);
    };

    for (int k = 0; k < S; ++k) {
        const int j = inverso ? S - 1 - k : k;
        const int i = (c.linea - 1) * S + k;
        const double lc = p.Sottozone[j].LunghezzaCalid;
        const double d = p.Sottozone[j].Lunghezza * c.U;
        r += direzione * d / 2;
        const QPointF centro = c.verticale ? QPointF(c.posizione, r) : QPointF(r, c.posizione);
        c.InserisciStriscia(i, centro, lc);
        c.out.LunghezzeStrisce[i] = lc;
        c.out.ProgressiviDSerie[i] = k;
        const double e = lc * c.U / 2 + 0.05 * c.U;
        if (attacchi)
            coppia(c.out.IDAttacco1, c.out.IDAttacco2, i, centro, versoVicino * e);
        mandata = codici::MandataD;
        ritorno = codici::RitornoD;
        coloreMandata = codici::ColoreMandataD;
        coloreRitorno = codici::ColoreRitornoD;
        if (attacchi && k < S - 1)
            coppia(c.out.IDAttacco3, c.out.IDAttacco4, i, centro, -versoVicino * e);
        c.Etichetta(i, centro);
        c.out.NumeriStriscia[i] = c.numeroStriscia;
        r += direzione * d / 2;
    }
    ++c.numeroStriscia;
}

} // namespace strips
