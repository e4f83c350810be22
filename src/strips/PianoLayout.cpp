/*
 * Reads one strip row from DatiCalidorane and its zone from DatiZone, fills the layout parameters,
 * and checks them against the zone's drawn box before anything is drawn. PreparaLayout fills a
 * PianoLayout step by step and stops at the first failure, leaving that step's message in rifiuto
 * and later fields at their defaults. Orientation codes come from the manufacturer archive,
 * through the window's kept one when there is one. ControllaMisure runs last and turns the box
 * sides into metres by dividing them by the drawing unit.
 */
#include "strips/PianoLayout.h"

#include "app/NumeriLingua.h"
#include "app/TabellaStringhe.h"
#include "app/modGenerale.h"
#include "db/Database.h"
#include "sizing/ArchivioFinestra.h"
#include "sizing/DimensionamentoStriscia.h"
#include "strips/LetturaRighe.h"

#include <cmath>
#include <tuple>

namespace strips
{

namespace
{

// Lengths compared to a millimetre.
constexpr double Tolleranza = 0.001;

// Two decimals in the language's number format, for the values put into the messages.
QString Metri(double v)
{
    return app::FormattaInLingua(v, 2);
}

// The checks of the sizes against the zone; empty when they pass.
QString ControllaMisure(const ParametriStrisce& p, const BoxZona& box)
{
    // The order matters: counts first, then the unit, then the sizes, so the divisions by U below
    // never see a zero or negative unit.
    if (p.NumeroLinee < 1 || p.MolteplicitaLinee < 1)
        return app::CaricaTesto(972);
    if (!(p.UnitaDisegno > 0))
        return app::CaricaTesto(973);
    if (!(p.Larghezza > 0) || !(p.Interasse > 0))
        return app::CaricaTesto(974);
    const double U = p.UnitaDisegno;
    const bool verticale = p.CodiceOrientamento == 2;
    // Orientation 2 runs the strips along y, so the across side is the box width; e.g. a box 600
    // wide and 400 high with U 100 and orientation 1 gives traverso 4 m and lungo 6 m.
    const double traverso = (verticale ? box.Larghezza() : box.Altezza()) / U;
    const double lungo = (verticale ? box.Altezza() : box.Larghezza()) / U;
    // The tolerance lets a strip exactly as wide as the zone pass despite rounding, e.g. width
    // 4.0005 against 4 m across.
    if (traverso + Tolleranza < p.Larghezza)
        return app::CaricaTesto(975).arg(Metri(traverso), Metri(p.Larghezza));
    // Strips closer than their width would overlap.
    if (p.Interasse + Tolleranza < p.Larghezza)
        return app::CaricaTesto(995).arg(
            sizing::MassimoStrisce(traverso, p.MolteplicitaLinee, p.Larghezza));
    // Every connection type but 3 checks one line length against the long side; type 3 checks its
    // sub-zones instead.
    if (p.TipoAttacco != 3) {
        if (!(p.LunghezzaLinea > 0))
            return app::CaricaTesto(976);
        if (p.LunghezzaLinea > lungo + Tolleranza)
            return app::CaricaTesto(977).arg(Metri(p.LunghezzaLinea), Metri(lungo));
        return {};
    }
    double somma = 0;
    for (const SottozonaStriscia& s : p.Sottozone) {
        // Each sub-zone needs a positive length and a strip length between 0 and its own length.
        if (!(s.Lunghezza > 0) || s.LunghezzaCalid < 0 ||
            s.LunghezzaCalid > s.Lunghezza + Tolleranza)
            return app::CaricaTesto(978);
        somma += s.Lunghezza;
    }
    // Sub-zone lengths are kept to a tenth of a metre each.
    const double margine = 0.05 * double(p.Sottozone.size()) + Tolleranza;
    // E.g. 3 sub-zones give a margin of 0.151 m: a sum of 5.9 against 6.0 passes, 6.2 is refused.
    if (std::abs(somma - lungo) > margine)
        return app::CaricaTesto(979).arg(Metri(somma), Metri(lungo));
    return {};
}

} // namespace

void LeggiOrientamento(const OrigineLayout& origine, const QString& testo, int& orientamento,
                       int& verso)
{
    sizing::ArchivioFinestra perLaChiamata;
    // The local archive is used only when origine.tenuto is null and lasts just for this call.
    sizing::ArchivioFinestra& archivio = origine.tenuto ? *origine.tenuto : perLaChiamata;
    std::tie(orientamento, verso) = archivio.Orientamento(origine.archivio, origine.lingua, testo);
}

bool LeggiLunghezzeSottozone(db::Database& dbLavoro, qint32 idZona,
                             QVector<SottozonaStriscia>& sottozone)
{
    // Read into a local list so the caller's vector is left as it was when the zone has no
    // sub-zones.
    QVector<SottozonaStriscia> lette;
    PerOgniRiga(dbLavoro,
                QStringLiteral("SELECT Lunghezza, LunghezzaCalid FROM DatiSottozone WHERE "
                               "IDZona = ? ORDER BY Progressivo"),
                {idZona}, [&lette](const QSqlRecord& r) {
                    lette << SottozonaStriscia{r.value(0).toDouble(), r.value(1).toDouble()};
                });
    if (lette.isEmpty())
        return false;
    sottozone = lette;
    return true;
}

PianoLayout PreparaLayout(db::Database& dbLavoro, engine::DrawingEngine& dbc,
                          const OrigineLayout& origine, qint32 IDCalid, double unita,
                          bool ingressoBassoSinistra, const QString& attaccoIniziale,
                          int coloreIniziale)
{
    // rifiuto starts empty; each early return below sets it.
    PianoLayout piano;
    piano.IDCalid = IDCalid;
    ParametriStrisce& p = piano.parametri;
    QSqlRecord riga, zona;
    if (!LeggiRiga(dbLavoro, QStringLiteral("SELECT * FROM DatiCalidorane WHERE ID = ?"), {IDCalid},
                   riga)) {
        piano.rifiuto = app::CaricaTesto(970);
        return piano;
    }
    if (!LeggiRiga(dbLavoro, QStringLiteral("SELECT * FROM DatiZone WHERE ID = ?"),
                   {riga.value("IDZona")}, zona)) {
        piano.rifiuto = app::CaricaTesto(971);
        return piano;
    }
    piano.IDZona = zona.value("ID").toInt();
    // This id_grafico comes from the zone's record, while parametri.IDGraficoZona below comes from
    // the strip row's own column; the box is read with the latter.
    piano.IDGraficoZonaRiga = zona.value("id_grafico").toString().trimmed();
    piano.DpLinea = riga.value("DpLinea").toDouble();
    piano.Resa = riga.value("Resa").toDouble();

    p.ModelloStriscia = riga.value("ModelloBreve").toString();
    p.NomeDBMain = origine.nomeDBMain;
    p.NomeDBCalid = origine.nomeDBCalid;
    p.IDGraficoZona = riga.value("id_grafico").toString().trimmed();
    p.LunghezzaLinea = riga.value("LunghezzaLinee").toDouble();
    // NLinee is read as a number and converted with app::CInt.
    p.NumeroLinee = app::CInt(riga.value("NLinee").toDouble());
    p.Interasse = riga.value("InterasseLinee").toDouble();
    p.Larghezza = riga.value("LarghezzaStriscia").toDouble();
    p.UnitaDisegno = unita;
    p.MolteplicitaLinee = riga.value("ValoreY").toInt();
    p.TipoAttacco = riga.value("TipoAndataRitorno").toInt();
    p.AttaccoIniziale = attaccoIniziale;
    p.ColoreIniziale = coloreIniziale;
    p.NumeroZona = zona.value("Zona").toInt();
    p.IngressoBassoSinistra = ingressoBassoSinistra;
    p.DimTestoCalid = origine.dimTestoCalid;

    // Type 3 also needs the zone's sub-zones, with a positive strip length on the last one.
    if (p.TipoAttacco == 3) {
        if (!LeggiLunghezzeSottozone(dbLavoro, piano.IDZona, p.Sottozone) ||
            !(p.Sottozone.last().LunghezzaCalid > 0)) {
            piano.rifiuto = app::CaricaTesto(673);
            return piano;
        }
    }
    const QString orientamento = riga.value("Orientamento").toString();
    LeggiOrientamento(origine, orientamento, p.CodiceOrientamento, p.CodiceVerso);
    // Only codes 1 and 2 go on; any other, as when the text is not in the archive's list, refuses
    // with the trimmed text.
    if (p.CodiceOrientamento != 1 && p.CodiceOrientamento != 2) {
        piano.rifiuto = app::CaricaTesto(980).arg(orientamento.trimmed());
        return piano;
    }
    // An empty id refuses without reading the box.
    if (p.IDGraficoZona.isEmpty() ||
        !LeggiBoxZona(dbc, origine.nomeDBMain, p.IDGraficoZona, piano.box)) {
        piano.rifiuto = app::CaricaTesto(981);
        return piano;
    }
    // Last check: an empty result means the layout may go ahead.
    piano.rifiuto = ControllaMisure(p, piano.box);
    return piano;
}

} // namespace strips
