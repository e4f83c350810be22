/*
 * Draws the strips of one zone into the graphic database and sizes the arrays that collect their
 * entity ids. DisegnaStrisceZona checks the D-series precondition, sizes the output for every
 * slot, opens the strip database and runs the line loop. The loop alternates supply and return per
 * line and hands each line to the step of its connection type. The database is released on success
 * and on failure. Separately, LeggiBoxZona scans a zone's points for its bounding box.
 */
#include "strips/DisegnaStrisceZona.h"

#include "engine/DrawingEngine.h"
#include "graphicdb/RecordGrafici.h"
#include "strips/ContestoLayout.h"

#include <algorithm>

namespace strips
{

void StrisceDisegnate::Dimensiona(int n)
{
    for (auto* v :
         {&IDStriscia, &IDAttacco1, &IDAttacco2, &IDAttacco3, &IDAttacco4, &IDTesto, &TestiNumero})
        v->fill(QString(), n);
    NumeriStriscia.fill(0, n);
    LunghezzeStrisce.fill(0.0, n);
    // D-series progressives default to 1, so slots that no step sets still store 1.
    ProgressiviDSerie.fill(1, n);
}

bool LeggiBoxZona(engine::DrawingEngine& dbc, const QString& nomeDBMain, const QString& idZona,
                  BoxZona& box)
{
    const QString id = idZona.trimmed();
    bool trovato = false;
    graphicdb::ApriDatabase(dbc, nomeDBMain);
    // From the exact match on, the zone's points are read in order; the scan stops at the first
    // row of another id or section.
    if (graphicdb::CercaEsatta(dbc, QStringLiteral("P"), id)) {
        for (; !dbc.DbcFineRecord() && graphicdb::InSezione(dbc, QStringLiteral("P")) &&
               graphicdb::CampoTesto(dbc, "ID") == id;
             dbc.DbcAvanza(1)) {
            const double x = graphicdb::CampoNumerico(dbc, "VX1");
            const double y = graphicdb::CampoNumerico(dbc, "VY1");
            // The first point seeds the box, so no sentinel values are needed. With no points the
            // box is left untouched and false is returned.
            if (!trovato)
                box = BoxZona{x, y, x, y};
            box.minX = std::min(box.minX, x);
            box.minY = std::min(box.minY, y);
            box.maxX = std::max(box.maxX, x);
            box.maxY = std::max(box.maxY, y);
            trovato = true;
        }
    }
    graphicdb::RilasciaDatabase(dbc);
    return trovato;
}

int NumeroSlot(const ParametriStrisce& p)
{
    const int s = p.TipoAttacco == 3 ? int(p.Sottozone.size()) : 1;
    // Negative counts give 0 slots. For example, 3 lines with multiplicity 2 give 24 slots in D
    // series with 4 sub-zones, and 6 for the other types.
    return std::max(0, p.NumeroLinee) * s * std::max(0, p.MolteplicitaLinee);
}

namespace
{

void Disegna(engine::DrawingEngine& dbc, const ParametriStrisce& p, const BoxZona& box,
             StrisceDisegnate& out)
{
    // Orientation codes other than 1 and 2 draw nothing and leave every slot empty.
    if (p.CodiceOrientamento != 1 && p.CodiceOrientamento != 2)
        return;
    // The zone's layer, as the canvas makes it with the zone.
    dbc.DbcCreaLayer(p.IDGraficoZona.trimmed(), 7, 2);

    ContestoLayout c(dbc, p, box, out);
    // The first line sits half a spacing in from the zone's lower edge, and each next line a full
    // spacing further. For example, minX 0, spacing 0.2 and U 100 give 10, 30, 50.
    c.posizione = (c.verticale ? box.minX : box.minY) + p.Interasse * c.U / 2;
    for (c.linea = 1; c.linea <= c.LineeTotali(); ++c.linea) {
        if (c.codiceCorrente == codici::Ritorno) {
            c.codiceCorrente = codici::Mandata;
            c.coloreCorrente = codici::ColoreMandata;
        } else {
            c.codiceCorrente = codici::Ritorno;
            c.coloreCorrente = codici::ColoreRitorno;
        }
        switch (p.TipoAttacco) {
        case 4:
            LineaSerieB(c);
            break;
        case 3:
            LineaSerieD(c);
            break;
        default:
            LineaAttacchi(c);
            break;
        }
        c.posizione += p.Interasse * c.U;
    }
    dbc.DbcAggiorna();
}

} // namespace

void DisegnaStrisceZona(engine::DrawingEngine& dbc, const ParametriStrisce& p, const BoxZona& box,
                        StrisceDisegnate& out)
{
    // A D series with no sub-zones, or whose last sub-zone has no positive strip length, draws
    // nothing and leaves out unsized.
    if (p.TipoAttacco == 3 && (p.Sottozone.isEmpty() || !(p.Sottozone.last().LunghezzaCalid > 0)))
        return;
    out.Dimensiona(NumeroSlot(p));
    graphicdb::ApriDatabase(dbc, p.NomeDBCalid);
    try {
        Disegna(dbc, p, box, out);
    } catch (...) {
        // The drawing failure is the one to report.
        try {
            graphicdb::RilasciaDatabase(dbc);
        } catch (...) {
        }
        throw;
    }
    // Releasing stores the drawing; its failure passes on.
    graphicdb::RilasciaDatabase(dbc);
}

} // namespace strips
