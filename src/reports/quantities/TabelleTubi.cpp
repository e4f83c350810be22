/*
 * Builds and prints the pipe sections of the bill of quantities: length per DN and pipe name,
 * valves per DN grouped by strip model, and the balancing circuits. The two builders stage their
 * rows through PreparaComputo, and their tables read them back through RigheComputo. The balancing
 * table has no builder and reads StampaDPBilanciamento from the working database itself.
 * CalcolaValvole ties each piece to a pipe segment of DatiTubiCalcolo through the drawing entities
 * its two connections end at.
 */
#include "app/TabellaStringhe.h"
#include "db/Database.h"
#include "reports/ContestoRelazione.h"
#include "reports/ScrittoriRelazione.h"
#include "reports/quantities/SezioniComputo.h"
#include "reports/rtf/TabellaRtf.h"
#include "reports/rtf/cRTF.h"

#include <QHash>

namespace reports
{
namespace
{

QString T(int n)
{
    return app::CaricaTesto(n);
}

void Titolo(cRTF& rtf, int messaggio)
{
    ScriviTitolo(rtf, T(messaggio), 12);
}

std::function<QString(int)> Testo(const RigheRelazione& r, const char* campo)
{
    return [&r, campo](int i) { return TestoValore(r.Valore(i, campo)); };
}

// The first segment (in table order) ending at each drawing entity.
QHash<QString, int> SegmentiPerEstremo(const RigheRelazione& tratti)
{
    QHash<QString, int> r;
    // Walked backwards so that, for an entity at the end of several segments, the lowest row index
    // stays. Segments with a Null IDEstremo are left out.
    for (int i = tratti.Conteggio() - 1; i >= 0; --i) {
        const QVariant id = tratti.Valore(i, "IDEstremo");
        if (!id.isNull())
            r.insert(id.toString(), i);
    }
    return r;
}

} // namespace

bool CalcolaTubiPerDN(ContestoComputo& k)
{
    // Only a network wholly sized gets its pipe section.
    const QVariant segmenti =
        k.c.dbLavoro.Valore(QStringLiteral("SELECT Count(*) FROM DatiTubiCalcolo"));
    const QVariant senzaDN = k.c.dbLavoro.Valore(
        QStringLiteral("SELECT Count(*) FROM DatiTubiCalcolo WHERE DNTubo IS NULL"));
    // No segments at all, or even one segment without a DN, stages an empty set.
    if (segmenti.toInt() < 1 || senzaDN.toInt() > 0) {
        PreparaComputo(k.dbScrittura, {});
        return false;
    }
    // One row per DN and pipe name, sorted the same way, with summed lengths and summed
    // corrections.
    const RigheRelazione coppie(
        k.c.dbLavoro,
        QStringLiteral("SELECT DNTubo, NomeTubo, Sum(LunghezzaTot) AS Lungh, Sum(CorrLunghezza) "
                       "AS Corr FROM DatiTubiCalcolo GROUP BY DNTubo, NomeTubo ORDER BY DNTubo, "
                       "NomeTubo"));
    std::vector<RigaComputo> righe;
    for (int i = 0; i < coppie.Conteggio(); ++i) {
        const QVariant l = coppie.Valore(i, "Lungh"), c = coppie.Valore(i, "Corr");
        // The length is the sum of lengths plus the sum of corrections, with a Null sum counting
        // as 0: 120.4 and 3.6 give 124. Only when both are Null is it left empty.
        const QVariant lunghezza =
            l.isNull() && c.isNull() ? QVariant() : QVariant(l.toDouble() + c.toDouble());
        // The master's staging table has no DN column: the DN goes in Dato1.
        righe.push_back({TipoVoce(coppie.Valore(i, "NomeTubo")),
                         {},
                         lunghezza,
                         coppie.Valore(i, "DNTubo").toString(),
                         {},
                         {},
                         {}});
    }
    PreparaComputo(k.dbScrittura, righe);
    return true;
}

void StampaTabellaTubi(ContestoComputo& k)
{
    const RigheRelazione r = RigheComputo(k);
    if (r.Conteggio() < 1)
        return;
    cRTF& rtf = k.c.rtf;
    // This outer group holds the title's spacing and is closed by the second Section(1) below; the
    // inner group holds the table.
    rtf.Section(0);
    rtf.SetSpace(1, 140);
    Titolo(rtf, 415);
    rtf.SetSpace(1, 60);
    TabellaRtf t{{{15, T(595), Testo(r, "Dato1")},
                  {70, T(596), Testo(r, "Tipo")},
                  {15, T(590), [&](int i) { return TestoFormato(r.Valore(i, "Lunghezza"), 0); }}},
                 r.Conteggio()};
    rtf.Section(0);
    ScriviTabella(rtf, t);
    rtf.Section(1);
    rtf.Section(1);
}

bool CalcolaValvole(ContestoComputo& k)
{
    const RigheRelazione& s = k.dati.strisce;
    if (s.Conteggio() < 1) {
        PreparaComputo(k.dbScrittura, {});
        return false;
    }
    // Read in rowid order so that the indices kept by SegmentiPerEstremo are row numbers of this
    // set.
    const RigheRelazione tratti(
        k.c.dbLavoro,
        QStringLiteral("SELECT IDEstremo, DNTubo FROM DatiTubiCalcolo ORDER BY rowid"));
    const QHash<QString, int> estremi = SegmentiPerEstremo(tratti);
    // Finds the segment a piece joins: the first one ending at either connection, or -1 when
    // neither is found. Connections ending segments 5 and 3 give 3. An unknown first connection
    // with a second ending segment 3 also gives 3. An empty second connection is not looked up.
    const auto segmento = [&](const QVariant& a, const QVariant& b) {
        const int ia = estremi.value(a.toString(), -1);
        const int ib = b.isNull() || b.toString().isEmpty() ? -1 : estremi.value(b.toString(), -1);
        return ia < 0 ? ib : ib < 0 ? ia : std::min(ia, ib);
    };
    std::vector<RigaComputo> righe;
    // Per model (rows by model, then key), the valves per DN in the order first met.
    QString modello;
    std::vector<std::pair<QString, int>> valvole;
    // Stages the valves gathered for the current model, one row per DN with the DN as type and the
    // count as number, then clears them.
    const auto chiudi = [&] {
        for (const auto& [dn, numero] : valvole)
            righe.push_back({dn, numero, {}, {}, {}, {}, {}});
        valvole.clear();
    };
    for (int i = 0; i < s.Conteggio(); ++i) {
        const QString m = s.Valore(i, "ModelloBreve").toString();
        // The strips must come grouped by model, since a change of model closes the previous
        // model's rows. At i == 0 the list is empty and nothing is staged.
        if (i == 0 || m != modello)
            chiudi();
        modello = m;
        // A strip with TipoAndataRitorno 2 counts one valve per piece; any other value counts two.
        const int perPezzo = s.Valore(i, "TipoAndataRitorno").toInt() == 2 ? 1 : 2;
        for (const int p : k.dati.pezziPerStriscia.value(s.Valore(i, "ID").toLongLong())) {
            const int t = segmento(k.dati.pezzi.Valore(p, "id_graficoAttacco1"),
                                   k.dati.pezzi.Valore(p, "id_graficoAttacco2"));
            // A piece joined to no segment, or to one not sized, adds nothing.
            if (t < 0 || tratti.Valore(t, "DNTubo").isNull())
                continue;
            const QString dn = tratti.Valore(t, "DNTubo").toString();
            auto it = std::find_if(valvole.begin(), valvole.end(),
                                   [&](const auto& v) { return v.first == dn; });
            // DNs keep the order first met within the model: pieces on DN20, DN25 and DN20 at two
            // each give DN20 4, then DN25 2.
            if (it == valvole.end())
                valvole.push_back({dn, perPezzo});
            else
                it->second += perPezzo;
        }
    }
    // The last model's valves are staged here.
    chiudi();
    PreparaComputo(k.dbScrittura, righe);
    // True whenever there are strips, even when no valve was counted.
    return true;
}

void StampaTabellaValvole(ContestoComputo& k)
{
    const RigheRelazione r = RigheComputo(k);
    if (r.Conteggio() < 1)
        return;
    cRTF& rtf = k.c.rtf;
    rtf.Section(0);
    rtf.SetSpace(0, 210);
    rtf.SetSpace(1, 60);
    Titolo(rtf, 408);
    rtf.SetSpace(1, 60);
    // The count is printed as plain text, without a number pattern.
    TabellaRtf t{{{30, T(586), Testo(r, "Tipo")}, {30, T(587), Testo(r, "Numero")}}, r.Conteggio()};
    rtf.Section(0);
    ScriviTabella(rtf, t);
    rtf.Section(1);
    rtf.Section(1);
}

void StampaTabellaBilanciamento(ContestoComputo& k)
{
    // Every circuit that needs a balancing valve, one included.
    const RigheRelazione r(k.c.dbLavoro,
                           QStringLiteral("SELECT * FROM StampaDPBilanciamento ORDER BY rowid"));
    if (r.Conteggio() < 1)
        return;
    cRTF& rtf = k.c.rtf;
    rtf.Section(0);
    rtf.SetSpace(0, 210);
    rtf.SetSpace(1, 60);
    Titolo(rtf, 416);
    // Closes the title's group before the table, which gets its own group for its spacing.
    rtf.Section(1);
    TabellaRtf t{{{8, T(597), Testo(r, "Tratto_andata")},
                  {12, T(598), [&](int i) { return TestoFormato(r.Valore(i, "Portata"), 0); }},
                  {12, T(599), [&](int i) { return TestoFormato(r.Valore(i, "DPBil"), 0); }}},
                 r.Conteggio()};
    rtf.Section(0);
    rtf.SetSpace(1, 60);
    ScriviTabella(rtf, t);
    rtf.Section(1);
}

} // namespace reports
