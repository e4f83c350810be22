#include "reports/rtf/TabellaRtf.h"

#include "reports/ScrittoriRelazione.h"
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

} // namespace

void ScriviTabella(cRTF& rtf, const TabellaRtf& t)
{
    QVector<qint16> larghezze;
    for (const ColonnaTabella& c : t.colonne)
        larghezze << c.larghezza;
    const int primaRiga = t.intestazione ? 2 : 1;
    const int ultima = int(t.colonne.size());
    rtf.CreateTable(larghezze, t.bordi, false,
                    [&](qint16, qint16 nRow, qint16 nCell, bool& Cancel) {
                        const ColonnaTabella& c = t.colonne[size_t(nCell - 1)];
                        if (nRow < primaRiga) {
                            if (!c.intestazione.isNull()) {
                                Spazio(rtf, t);
                                ScriviTestoCella(rtf, c.intestazione, t.dimensioneIntestazione,
                                                 Allinea::Centro, true);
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
                    });
}

} // namespace reports
