/*
 * Writes a zone's air-heater block. It writes a heading, then, for each group row listed in
 * DatiTecnici.uspPerZona, tabbed lines of model, quantity, air flow, output, water flow, content
 * and drop, built from Frammento runs. Nothing is written when the zone has no group.
 */
#include "app/TabellaStringhe.h"
#include "reports/ContestoRelazione.h"
#include "reports/EtichetteModelli.h"
#include "reports/ScrittoriRelazione.h"
#include "reports/rtf/cRTF.h"
#include "reports/technical/DatiTecnici.h"
#include "reports/technical/SezioniTecniche.h"

namespace reports
{

void ScriviUSPZona(ContestoRelazione& c, const DatiTecnici& d, Riga z)
{
    const QVector<int> gruppi = d.uspPerZona.value(z["ID"].toLongLong());
    if (gruppi.isEmpty())
        return;
    cRTF& rtf = c.rtf;
    rtf.SetSpace(0, 180);
    ScriviTitolo(rtf, app::CaricaTesto(747), 10);
    const int t1 = PrimaTabulazione;
    for (const int i : gruppi) {
        const Riga u{&d.usp, i};
        const auto v = [&](const char* campo) { return TestoValore(u[campo]); };
        const auto linea = [&](std::initializer_list<int> tab,
                               std::initializer_list<Frammento> frammenti) {
            rtf.SetSpace(1, 60);
            Tabulazioni(rtf, tab);
            ScriviFrammenti(rtf, frammenti);
            rtf.NewLine(true);
        };
        // The heading is preceded by a space of 180, and each group's lines by 100.
        rtf.SetSpace(0, 100);
        linea({t1},
              {{app::CaricaTesto(426)},
               {FormattaNomeUSP(u["NomeAerotermo"].toString(), qint16(u["TipoTubi"].toInt()))}});
        linea({t1}, {{app::CaricaTesto(748)}, {v("Quantita")}});
        linea({t1, 3686, 3786},
              {{app::CaricaTesto(749)}, {v("PortataAriaUSP"), true}, {QStringLiteral("m³/h")}});
        linea({t1, 3686, 3786},
              {{app::CaricaTesto(750)}, {v("ResaUSP"), true}, {QStringLiteral("W")}});
        linea({t1, 3686, 3786},
              {{app::CaricaTesto(27)}, {v("PortataUSP"), true}, {QStringLiteral("kg/h")}});
        // The content is formatted with one decimal; the other values are shown through
        // TestoValore.
        linea({t1, 3686, 3786}, {{app::CaricaTesto(751)},
                                 {TestoFormato(u["ContH2O"], 1), true},
                                 {QStringLiteral("dm³")}});
        linea({t1, 3686, 4686},
              {{app::CaricaTesto(501)}, {v("DpUSP"), true}, {QStringLiteral("daPa")}});
    }
}

} // namespace reports
