/*
 * Writes the zone detail pages. For each zone row, in order, it writes the load block, then the
 * strips and then the units, with a page break between zones. The load block is a series of lines,
 * each a label, a value and a unit on tab stops, followed by lines chosen by the zone's
 * TipoDiCalcolo. Values 2 and 3 write one summary line, value 4 writes the structure table and the
 * calculation's figures, and any other value writes nothing more. All rows come from the
 * DatiTecnici loaded earlier, so the loop runs no queries.
 */
#include "app/TabellaStringhe.h"
#include "reports/ContestoRelazione.h"
#include "reports/ScrittoriRelazione.h"
#include "reports/rtf/TabellaRtf.h"
#include "reports/rtf/cRTF.h"
#include "reports/technical/DatiTecnici.h"
#include "reports/technical/SezioniTecniche.h"

namespace reports
{
namespace
{

QString T(int messaggio)
{
    return app::CaricaTesto(messaggio);
}

// Sets only the space after the line. The space before stays at whatever the caller last set, and
// the line is ended with NewLine(true).
void Linea(cRTF& rtf, qint16 dopo, std::initializer_list<int> tab,
           std::initializer_list<Frammento> frammenti)
{
    rtf.SetSpace(1, dopo);
    Tabulazioni(rtf, tab);
    ScriviFrammenti(rtf, frammenti);
    rtf.NewLine(true);
}

// The structures of the zone's simplified calculation.
void StampaTabellaStrutture(cRTF& rtf, const DatiTecnici& d, qlonglong idZona)
{
    // value() returns an empty vector for a zone with no entry, and then no table is written.
    const QVector<int> righe = d.strutturePerZona.value(idZona);
    if (righe.isEmpty())
        return;
    const RigheRelazione& s = d.strutture;
    const auto campo = [&](const char* nome) {
        // Table row k maps to row righe[k] of strutture. s and righe are captured by reference, so
        // the table must be written before this function returns.
        return [&s, &righe, nome](int k) { return TestoValore(s.Valore(righe[k], nome)); };
    };
    TabellaRtf t{{{40, T(610), campo("Struttura"), Allinea::Sinistra},
                  {12, T(611), campo("Trasmittanza"), Allinea::Destra},
                  {12, T(612), campo("CoefEsposizione"), Allinea::Centro},
                  {12, T(613), campo("Sup"), Allinea::Destra},
                  {12, T(614), campo("DT"), Allinea::Destra},
                  {12, T(615), campo("Fabbisogno"), Allinea::Destra}},
                 int(righe.size())};
    rtf.SetSpace(1, 60);
    rtf.Section(0);
    ScriviTabella(rtf, t);
    rtf.Section(1);
}

// The lines of the zone's heat-requirement method.
void ScriviMetodo(ContestoRelazione& c, const DatiTecnici& d, Riga z)
{
    cRTF& rtf = c.rtf;
    const auto v = [&](const char* campo) { return TestoValore(z[campo]); };
    const QVariant metodo = z["TipoDiCalcolo"];
    // A Null method counts as 0, which is out of range, so nothing is written.
    const int m = metodo.isNull() ? 0 : metodo.toInt();
    if (m < 2 || m > 4)
        return;
    // The array is indexed by m - 2: method 2 uses 446, 3 uses 449 and 4 uses 451.
    static const int titoli[] = {446, 449, 451};
    Linea(rtf, 60, {PrimaTabulazione}, {{T(444)}, {T(titoli[m - 2])}});
    const QString totale = TestoValore(c.Generale("FabbisognoTotaleEdificio"));
    if (m == 2 || m == 3) {
        rtf.SetSpace(1, 60);
        // Tabulazioni turns the negative stop -6663 into a style-2 stop at 6663. The fourth stop
        // is 4678 for method 2 and 4962 for method 3.
        Tabulazioni(rtf, {567, 2756, 3686, m == 2 ? 4678 : 4962, -6663, 6804});
        // The true argument sends a tab before the first fragment. This line is not ended here;
        // ScriviCaricoZona ends it with NewLine.
        ScriviFrammenti(rtf,
                        {{T(447)},
                         {totale},
                         {QStringLiteral("W")},
                         {T(m == 2 ? 448 : 450)},
                         {v(m == 2 ? "VolumeZonaCB" : "PercentualeCC")},
                         {m == 2 ? QStringLiteral("m³") : QStringLiteral("%")}},
                        true);
        return;
    }
    // Only method 4 gets this far: its structure table, then one line per figure.
    StampaTabellaStrutture(rtf, d, z["ID"].toLongLong());
    // The figures of the calculation one to a line, as the zone's lines
    // above: in one line they ran past their tab stops into each other.
    rtf.SetSpace(0, 60);
    Linea(rtf, 60, {PrimaTabulazione, 3686},
          {{T(452)}, {v("SPiantaZonaCS")}, {QStringLiteral("m²")}});
    Linea(rtf, 60, {PrimaTabulazione, 3686},
          {{T(453)}, {v("AltezzaZonaCS")}, {QStringLiteral("m")}});
    Linea(rtf, 60, {PrimaTabulazione, 3686},
          {{T(454)}, {v("RicambiZonaCS")}, {QStringLiteral("1/h")}});
    Linea(rtf, 60, {PrimaTabulazione, 3686, -9072, 9214},
          {{QStringLiteral("DT:")},
           {v("DTZonaCS")},
           {QStringLiteral("°C")},
           {v("QTotaleZonaCS")},
           {QStringLiteral("W")}});
    // This last line is not ended here either; the caller's NewLine closes it.
    rtf.SetSpace(0, 30);
    rtf.SetSpace(1, 60);
    Tabulazioni(rtf, {-9072, 9214});
    ScriviFrammenti(rtf, {{T(455)}, {v("Fabbisogno")}, {QStringLiteral("W")}});
}

// The thermal-load block of a zone.
void ScriviCaricoZona(ContestoRelazione& c, const DatiTecnici& d, Riga z)
{
    cRTF& rtf = c.rtf;
    const auto v = [&](const char* campo) { return TestoValore(z[campo]); };
    rtf.SetSpace(0, 140);
    // The zone's heading line uses a bold label and 70 twips after, where the other lines use 60.
    Linea(rtf, 70, {PrimaTabulazione}, {{T(439), true}, {v("Zona"), true}});
    Linea(rtf, 60, {PrimaTabulazione}, {{T(36)}, {v("Descrizione"), true}});
    Linea(rtf, 60, {PrimaTabulazione, 3686, 4111, -4678, 4820, -5670, 5812},
          {{T(440)},
           {v("Sup_pianta"), true},
           {QStringLiteral("m²")},
           {QStringLiteral("(")},
           {v("LatoX"), true},
           {QStringLiteral("m x")},
           {v("LatoY"), true},
           {QStringLiteral("m )")}});
    Linea(rtf, 60, {PrimaTabulazione, 3686},
          {{T(90)}, {v("Altezza CL"), true}, {QStringLiteral("m")}});
    Linea(rtf, 60, {PrimaTabulazione, 3686},
          {{T(101)}, {v("VolumeZona"), true}, {QStringLiteral("m³")}});
    Linea(rtf, 60, {PrimaTabulazione, 3686, 4678, 7088, 7938},
          {{T(442)}, {v("Temperatura"), true}, {QStringLiteral("°C")}});
    Linea(rtf, 60, {PrimaTabulazione, 3686},
          {{T(443)}, {v("Fabbisogno"), true}, {QStringLiteral("W")}});
    // Every method outcome, including an early return, is followed by the NewLine below. That call
    // closes the unterminated summary line of methods 2 and 3.
    ScriviMetodo(c, d, z);
    rtf.NewLine(true);
}

} // namespace

void ScriviDettaglioZone(ContestoRelazione& c, const DatiTecnici& d)
{
    const int zone = d.zone.Conteggio();
    if (zone < 1)
        return;
    cRTF& rtf = c.rtf;
    rtf.Section(0);
    ScriviTitolo(rtf, T(438), 12, Allinea::Centro);
    for (int i = 0; i < zone; ++i) {
        // Riga addresses row i of d.zone, so the helpers read this zone's fields by name.
        const Riga z{&d.zone, i};
        ScriviCaricoZona(c, d, z);
        ScriviStrisceZona(c, d, z);
        ScriviUSPZona(c, d, z);
        // No page break follows the last zone.
        if (i + 1 < zone)
            rtf.NewPage();
    }
    rtf.Section(1);
}

} // namespace reports
