/*
 * Gathers a multileader's group values into richiamo_ as they arrive and turns them into shapes
 * when the entity ends. The opening and closing marker groups set which nested section the reader
 * is in, and the section decides what each code means, so LeggiRichiamo must see the groups in
 * file order. ChiudiRichiamo takes richiamo_ and resets it, so each call draws at most one
 * multileader. Each gathered leader line becomes a stroked polyline, with a filled arrowhead at
 * its first point when one is asked for, and the text is laid out as an MTEXT.
 */
#include "engine/LettoreDxf.h"

#include <QByteArray>
#include <QLineF>
#include <cmath>
#include <numbers>

// Multileaders: dxflib does not pass them on, so their groups are read here.
// Each leader is a line from its arrow to its landing, with a dogleg; the
// text is an MTEXT at its own place.

namespace engine::dxf
{

namespace
{

// Codes whose last two digits are below 20 set X and the others set Y: 12 and 13 set X, 22 and 23
// set Y.
void Coordinata(QPointF& p, unsigned int codice, double v)
{
    if (codice % 100 < 20)
        p.setX(v);
    else
        p.setY(v);
}

} // namespace

void Lettore::LeggiRichiamo(unsigned int codice, const std::string& valore)
{
    Richiamo& r = richiamo_;
    // Marker values may carry surrounding blanks, so they are compared trimmed; the layer and the
    // text are still stored untrimmed.
    const std::string marca = QByteArray::fromStdString(valore).trimmed().toStdString();
    // The sections: context, leader, leader line.
    if (codice == 300 && marca == "CONTEXT_DATA{")
        r.sezione = 1;
    else if (codice == 301 && marca == "}")
        r.sezione = 0;
    else if (codice == 302 && marca == "LEADER{") {
        r.sezione = 2;
        // A new leader's lines begin at the current end of tratti, so its closing marker adds the
        // last point only to this leader's lines; the last point and dogleg length of an earlier
        // leader are cleared.
        r.primoDelRamo = r.tratti.size();
        r.haUltimo = false;
        r.lunghezzaDogleg = 0;
    } else if (codice == 303 && marca == "}") {
        // The leader's lines end at its last point; the dogleg goes on from there.
        if (r.haUltimo) {
            // For example, a line read as (0,0) and (5,5), with a last point of (10,5), becomes a
            // three-point polyline.
            for (size_t i = r.primoDelRamo; i < r.tratti.size(); ++i)
                r.tratti[i].punti.push_back(r.ultimo);
            // The dogleg runs from the last point along the 11/21 vector, scaled by its length:
            // with direction (1,0) and length 2.5 at (10,5), it ends at (12.5,5), and it gets no
            // arrow.
            if (r.lunghezzaDogleg > 0)
                r.tratti.push_back({{r.ultimo, r.ultimo + r.dogleg * r.lunghezzaDogleg}, false});
        }
        r.sezione = 1;
    } else if (codice == 304 && marca == "LEADER_LINE{") {
        r.sezione = 3;
        // Each LEADER_LINE section opens one Tratto, and the section-3 branch below fills its
        // points.
        r.tratti.emplace_back();
    } else if (codice == 305 && marca == "}") {
        r.sezione = 2;
    } else if (r.sezione == 0) {
        // Code 42 sets the arrow size only while no positive size has been read, so a context 140
        // wins whichever of the two comes first.
        if (codice == 8)
            r.layer = valore;
        else if (codice == 62)
            r.colore = int(Numero(valore));
        else if (codice == 67)
            r.carta = Numero(valore) == 1;
        else if (codice == 42 && r.freccia <= 0)
            r.freccia = Numero(valore);
    } else if (r.sezione == 1) {
        // Here a 304 whose value is not the LEADER_LINE{ marker carries the text content; 12/22
        // give the text's position and 13/23 its direction.
        switch (codice) {
        case 304:
            r.testo = valore;
            break;
        case 41:
            r.altezza = Numero(valore);
            break;
        case 43:
            r.larghezza = Numero(valore);
            break;
        case 140:
            r.freccia = Numero(valore);
            break;
        case 171:
            r.attacco = int(Numero(valore));
            break;
        case 12:
        case 22:
            Coordinata(r.posizione, codice, Numero(valore));
            break;
        case 13:
        case 23:
            Coordinata(r.direzione, codice, Numero(valore));
            break;
        default:
            break;
        }
    } else if (r.sezione == 2) {
        // Within a leader, 10/20 is the point where its lines end, 11/21 the dogleg's direction
        // and 40 the dogleg's length.
        if (codice == 10 || codice == 20) {
            Coordinata(r.ultimo, codice, Numero(valore));
            r.haUltimo = true;
        } else if (codice == 11 || codice == 21) {
            Coordinata(r.dogleg, codice, Numero(valore));
        } else if (codice == 40) {
            r.lunghezzaDogleg = Numero(valore);
        }
    } else if (r.sezione == 3 && !r.tratti.empty() && r.tratti.back().punti.size() < 10000) {
        auto& punti = r.tratti.back().punti;
        if (codice == 10)
            punti.emplace_back(Numero(valore), 0);
        else if (codice == 20 && !punti.empty())
            punti.back().setY(Numero(valore));
    }
}

void Lettore::ChiudiRichiamo()
{
    // Because richiamo_ is reset before anything else, the next multileader starts from defaults
    // even when this one draws nothing.
    Richiamo r = std::move(richiamo_);
    richiamo_ = Richiamo();
    if (!r.attivo)
        return;
    Chiudi();
    Forma base;
    // An empty layer name goes to layer 0, and paper space counts only outside a block.
    base.layer = IdLayer(decodifica_.Grezzo(r.layer.empty() ? std::string("0") : r.layer));
    base.colore = r.colore;
    base.carta = !inBlocco_ && r.carta;
    for (const auto& t : r.tratti) {
        // A line of fewer than two points is neither drawn nor given an arrow.
        if (t.punti.size() < 2)
            continue;
        Forma f = base;
        f.tipo = Forma::Tratto;
        f.percorso.addPolygon(QPolygonF(QList<QPointF>(t.punti.begin(), t.punti.end())));
        Metti(std::move(f));
        const QLineF primo(t.punti[0], t.punti[1]);
        if (!t.freccia || !(r.freccia > 0) || !(primo.length() > 0))
            continue;
        // The head is at most half the first segment long: with an arrow size of 4 and a first
        // segment of 6, the side is 3. Its half-width is a sixth of that side, and its tip is the
        // line's first point.
        const double lato = std::min(r.freccia, primo.length() / 2);
        // u is the unit direction of the first segment and n is its left normal.
        const QPointF u = (primo.p2() - primo.p1()) / primo.length();
        const QPointF n(-u.y(), u.x());
        Forma a = base;
        a.tipo = Forma::Area;
        a.percorso.addPolygon(QPolygonF({primo.p1(), primo.p1() + u * lato + n * (lato / 6),
                                         primo.p1() + u * lato - n * (lato / 6), primo.p1()}));
        Metti(std::move(a));
    }
    if (r.testo.empty() || !(r.altezza > 0))
        return;
    Forma t = base;
    t.tipo = Forma::Scritta;
    t.a = r.posizione;
    // The angle in degrees comes from the direction vector; the default (1,0) gives 0.
    t.r = std::atan2(r.direzione.y(), r.direzione.x()) * 180 / std::numbers::pi;
    // An attachment outside 1..9 falls back to 1, and line spacing is fixed at 1.
    t.corse =
        ImpaginaMText(metrica_, Decodifica::Speciali(decodifica_.Grezzo(r.testo)), StileTesto(""),
                      r.altezza, r.larghezza, r.attacco >= 1 && r.attacco <= 9 ? r.attacco : 1, 1);
    if (!t.corse.empty())
        Metti(std::move(t));
}

} // namespace engine::dxf
