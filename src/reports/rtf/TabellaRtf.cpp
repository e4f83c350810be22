#include "reports/rtf/TabellaRtf.h"

#include "reports/ScrittoriRelazione.h"
#include "reports/rtf/LarghezzeColonne.h"
#include "reports/rtf/cRTF.h"

namespace reports
{
namespace
{

void Spazio(cRTF& rtf, const TabellaRtf& t)
{
    if (t.spazioPrima >= 0)
        rtf.SetSpace(0, t.spazioPrima);
    if (t.spazioDopo >= 0)
        rtf.SetSpace(1, t.spazioDopo);
}

// Each column at least as wide as the longest word of its heading, so that
// headings break between words only (the cell padding, 60 twips a side,
// and a little room included), the table as wide as given; where the widths
// cannot give that room the headings get smaller, down to 5 points. Returns
// the headings' size.
int AdattaIntestazioni(const TabellaRtf& t, QVector<qint16>& larghezze)
{
    constexpr int dimensioneMinima = 5;
    const QVector<qint16> date = larghezze;
    for (int dimensione = t.dimensioneIntestazione;; --dimensione) {
        QVector<int> minime;
        for (const ColonnaTabella& c : t.colonne)
            minime << (c.intestazione.isEmpty() ? 0
                                                : ParolaPiuLarga(c.intestazione, dimensione) + 160);
        larghezze = date;
        if (LarghezzeAdattate(larghezze, minime) || dimensione <= dimensioneMinima)
            return dimensione;
    }
}

} // namespace

void ScriviTabella(cRTF& rtf, const TabellaRtf& t)
{
    QVector<qint16> larghezze;
    for (const ColonnaTabella& c : t.colonne)
        larghezze << c.larghezza;
    const int dimensione = t.intestazione ? AdattaIntestazioni(t, larghezze) : 0;
    const int primaRiga = t.intestazione ? 2 : 1;
    const int ultima = int(t.colonne.size());
    rtf.CreateTable(
        larghezze, t.bordi, false,
        [&](int, int nRow, int nCell, bool& Cancel) {
            const ColonnaTabella& c = t.colonne[size_t(nCell - 1)];
            if (nRow < primaRiga) {
                if (!c.intestazione.isNull()) {
                    Spazio(rtf, t);
                    ScriviTestoCella(rtf, c.intestazione, dimensione, Allinea::Centro, true);
                }
                return;
            }
            const int riga = nRow - primaRiga;
            if (riga >= t.righe) {
                Cancel = true;
                return;
            }
            Spazio(rtf, t);
            ScriviTestoCella(rtf, c.testo ? c.testo(riga) : QString(), t.dimensioneDati,
                             c.allineamento, c.grassetto);
            if (nCell == ultima && riga == t.righe - 1)
                Cancel = true;
        },
        t.intestazione);
}

} // namespace reports
