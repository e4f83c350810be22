/*
 * Turns parsed DXF shapes into display primitives. Emetti settles each shape's layer, colour and
 * linetype, following by-layer and by-block values, maps its geometry through the context
 * transform and adds a primitive and its box to out_; inserts recurse through Inserisci with a
 * child context for each array copy. Passo counts the work in blocks, checks for a cancel every
 * 4096 steps and sets troncato_ once the limit is passed; from then on block contents stop, while
 * model-space shapes go on. Linetype patterns and fonts are kept in tables, so equal ones share
 * one index.
 */
#include "engine/EspansoreDxf.h"

#include "engine/RiferimentoDxf.h"

#include <QLineF>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::dxf
{

namespace
{

// Block copies and shapes placed between two looks at the cancel request.
constexpr qint64 kPassiPerControllo = 4096;

// The rows must be at right angles to each other and equally long: a rotation with a uniform scale
// passes, scale(2, 1) does not.
bool Simile(const QTransform& m)
{
    // No shear and one scale in both directions: circles stay circles.
    return std::abs(m.m11() * m.m12() + m.m21() * m.m22()) <
               1e-9 * (1 + std::abs(m.determinant())) &&
           std::abs(std::hypot(m.m11(), m.m12()) - std::hypot(m.m21(), m.m22())) <
               1e-9 * (1 + std::hypot(m.m11(), m.m12()));
}

} // namespace

void Espansore::Emetti(const Forma& f, const Contesto& k)
{
    // Past the budget, model-space entities are still drawn; block contents not.
    if (troncato_ && k.profondita > 0)
        return;
    // Inside a block, shapes on layer 0 take the layer of the insert.
    const int layer = f.layer == 0 && k.profondita > 0 ? k.layer : f.layer;
    const Layer& l = layers_[size_t(std::clamp(layer, 0, int(layers_.size()) - 1))];
    // A frozen layer hides everything; an off layer still expands its inserts, so block contents
    // on other layers can show.
    if (l.congelato || (l.spento && f.tipo != Forma::Inserto))
        return;
    // 256 takes the layer colour and 0 the insert's colour; anything outside 1..255 becomes 7.
    int colore = f.colore == 256 ? l.colore : f.colore == 0 ? k.colore : f.colore;
    if (colore < 1 || colore > 255)
        colore = 7;
    // -1 takes the layer linetype and -2 the insert's.
    const int linea = f.linea == -1 ? l.linea : f.linea == -2 ? k.linea : f.linea;
    if (f.tipo == Forma::Inserto) {
        Inserisci(f, k, layer, colore, linea);
        return;
    }
    // Only shapes inside blocks count as steps; model-space shapes never do.
    if (k.profondita > 0 && !Passo())
        return;
    Primitiva p;
    p.colore = colore;
    p.linea = Tratteggio(linea, f.scalaLinea);
    p.daBlocco = k.profondita > 0;
    switch (f.tipo) {
    case Forma::Linea:
        p.tipo = Primitiva::Linea;
        p.a = k.m.map(f.a);
        p.b = k.m.map(f.b);
        Aggiungi(p, QRectF(p.a, p.b).normalized());
        break;
    case Forma::Punto:
        p.tipo = Primitiva::Punto;
        p.a = k.m.map(f.a);
        Aggiungi(p, QRectF(p.a, QSizeF(0, 0)));
        break;
    case Forma::Cerchio:
        if (k.identita || Simile(k.m)) {
            p.tipo = Primitiva::Cerchio;
            p.a = k.m.map(f.a);
            // The radius scales by the square root of the determinant: a uniform scale of 3 gives
            // a determinant of 9, so the radius is tripled.
            p.r = f.r * std::sqrt(std::abs(k.m.determinant()));
            Aggiungi(p, QRectF(p.a.x() - p.r, p.a.y() - p.r, 2 * p.r, 2 * p.r));
        } else {
            // Under a skew or an unequal scale the circle is kept as a mapped path.
            QPainterPath c;
            c.addEllipse(f.a, f.r, f.r);
            p.tipo = Primitiva::Percorso;
            p.percorso = int(out_.percorsi.size());
            out_.percorsi.push_back(k.m.map(c));
            Aggiungi(p, out_.percorsi.back().boundingRect());
        }
        break;
    case Forma::Tratto:
    case Forma::Area:
        if (f.percorso.isEmpty())
            return;
        p.tipo = Primitiva::Percorso;
        // Style 0 is a stroke, 1 an area without tint, and 2 a tinted area.
        p.stile = f.tipo != Forma::Area ? 0 : f.tinta ? 2 : 1;
        p.percorso = int(out_.percorsi.size());
        out_.percorsi.push_back(k.identita ? f.percorso : k.m.map(f.percorso));
        Aggiungi(p, out_.percorsi.back().boundingRect());
        break;
    case Forma::Scritta:
        Scritta(f, k, p);
        break;
    case Forma::Immagine: {
        p.tipo = Primitiva::Immagine;
        p.percorso = int(out_.immagini.size());
        ListaVisualizzazione::Immagine im;
        // The pose maps first, then the context transform.
        im.posa = k.identita ? f.posa : f.posa * k.m;
        out_.immagini.push_back(im);
        immagini_.emplace_back(p.percorso, f.immagine);
        // The box is set once the image's size is known.
        Aggiungi(p, QRectF(im.posa.map(QPointF(0, 0)), QSizeF(0, 0)));
        break;
    }
    case Forma::Inserto:
        break;
    }
}

bool Espansore::Passo()
{
    // Every 4096th step looks at the cancel request.
    if (++passi_ % kPassiPerControllo == 0)
        Controlla(annulla_);
    // Once set, troncato_ stays set for the rest of the expansion.
    troncato_ = troncato_ || passi_ > kPassiMassimiDxf;
    return !troncato_;
}

void Espansore::Inserisci(const Forma& f, const Contesto& k, int layer, int colore, int linea)
{
    const auto it = blocchi_.constFind(f.blocco);
    // A dimension whose block is missing is drawn from its points.
    if ((it == blocchi_.constEnd() || it->forme.empty()) && f.riserva >= 0) {
        for (const Forma& g : riserve_[size_t(f.riserva)])
            Emetti(g, k);
        return;
    }
    if (it == blocchi_.constEnd())
        return;
    // Blocks marked as external are only noted as omitted.
    if (it->esterno) {
        omissioni_.Nota(OmissioniDxf::Esterni, f.blocco);
        return;
    }
    // Past the depth limit the block is skipped, and it is noted only when it has shapes.
    if (k.profondita >= kProfonditaBlocchiDxf) {
        if (!it->forme.empty())
            omissioni_.Nota(OmissioniDxf::Annidati);
        return;
    }
    Contesto figlio;
    figlio.layer = layer;
    figlio.colore = colore;
    figlio.linea = linea;
    figlio.profondita = k.profondita + 1;
    figlio.identita = false;
    // Each array copy costs one step, and a truncation stops both loops.
    for (int c = 0; c < f.colonne && !troncato_; ++c)
        for (int r = 0; r < f.righe && !troncato_; ++r) {
            if (!Passo())
                return;
            // QTransform applies the last call first, so a block point is shifted by the base,
            // scaled, moved to its array cell, rotated, moved to the insertion point and mirrored
            // in x; the parent transform then follows.
            QTransform t;
            if (f.specchio)
                t.scale(-1, 1);
            t.translate(f.a.x(), f.a.y());
            t.rotate(f.r);
            t.translate(c * f.passoC, r * f.passoR);
            t.scale(f.sx, f.sy);
            t.translate(-it->base.x(), -it->base.y());
            figlio.m = t * k.m;
            for (const Forma& g : it->forme) {
                Emetti(g, figlio);
                if (troncato_)
                    return;
            }
        }
}

void Espansore::Scritta(const Forma& f, const Contesto& k, Primitiva p)
{
    QTransform t;
    t.translate(f.a.x(), f.a.y());
    t.rotate(f.r);
    const QTransform m = k.identita ? t : t * k.m;
    p.tipo = Primitiva::Testo;
    for (const Corsa& c : f.corse) {
        // Runs that are empty or whose size is not positive (NaN included) are skipped.
        if (c.testo.isEmpty() || !(c.dimensione > 0))
            continue;
        const QPointF a = m.map(c.a);
        // Mapping the unit vectors gives the scale and direction of the frame at the run's start.
        const QPointF x = m.map(c.a + QPointF(1, 0)) - a;
        const QPointF y = m.map(c.a + QPointF(0, 1)) - a;
        const double sy = std::hypot(y.x(), y.y()), sx = std::hypot(x.x(), x.y());
        if (!(sy > 0) || !(sx > 0))
            continue;
        Carattere car = c.carattere;
        // An unequal frame stretches the width factor: sx = 2 and sy = 1 turn 1 into 2, clamped to
        // 0.05..40.
        if (std::abs(sx / sy - 1) > 1e-6)
            car.larghezza = std::clamp(car.larghezza * sx / sy, 0.05, 40.0);
        Primitiva q = p;
        q.a = a;
        // The height in world units uses the vertical scale.
        q.r = c.dimensione * sy;
        q.rotazione = std::atan2(x.y(), x.x()) * 180 / std::numbers::pi;
        q.font = Font(car);
        if (c.colore >= 1 && c.colore <= 255)
            q.colore = c.colore;
        q.testo = int(out_.testi.size());
        out_.testi.push_back(c.testo);
        // The box from the run's measured extent in its own frame.
        const QRectF locale(c.a.x(), c.a.y() - c.dimensione * 0.25, c.larghezza,
                            c.dimensione * 1.2);
        Aggiungi(q, m.mapRect(locale));
        if (troncato_)
            return;
    }
}

void Espansore::Aggiungi(Primitiva& p, const QRectF& box)
{
    // Coordinates beyond any drawing (a broken file) would break the grid and the view.
    constexpr double kLimite = 1e12;
    // The test is written in negated form so that NaN coordinates are rejected as well.
    if (!(std::abs(box.left()) < kLimite && std::abs(box.top()) < kLimite &&
          std::abs(box.right()) < kLimite && std::abs(box.bottom()) < kLimite))
        return;
    // Every shape on paint layer 0: a plan is painted in the file's order, so
    // that fills lie under what the file draws after them.
    p.layer = 0;
    out_.FissaBox(p, box);
    out_.primitive.push_back(p);
}

int Espansore::Tratteggio(int linea, double scala)
{
    // Index 0 means a continuous line; an unknown linetype gets it too.
    if (linea <= 0 || linea > int(tipiLinea_.size()))
        return 0;
    // The key is the linetype together with its final scale, so each scale gets its own scaled
    // pattern.
    const double s = scala * scalaLinee;
    const auto chiave = std::make_pair(linea, s);
    const auto it = tratteggi_.find(chiave);
    if (it != tratteggi_.end())
        return it->second;
    std::vector<double> t = tipiLinea_[size_t(linea - 1)];
    for (double& d : t)
        d *= s;
    int indice = 0;
    // An empty pattern is cached as 0 and adds no entry.
    if (!t.empty()) {
        // Pattern indices start at kPrimoTratteggio.
        indice = ListaVisualizzazione::kPrimoTratteggio + int(out_.tratteggi.size());
        out_.tratteggi.push_back(std::move(t));
    }
    tratteggi_.emplace(chiave, indice);
    return indice;
}

int Espansore::Font(const Carattere& c)
{
    const auto it = fonts_.constFind(c);
    if (it != fonts_.constEnd())
        return *it;
    ListaVisualizzazione::Font f;
    // The family is the one Metrica gives for this style at size 10.
    f.famiglia = Metrica::Font(c, 10).family();
    f.peso = c.grassetto ? 700 : 400;
    f.corsivo = c.corsivo;
    f.larghezza = c.larghezza;
    const int indice = int(out_.fonts.size());
    out_.fonts.push_back(f);
    fonts_.insert(c, indice);
    return indice;
}

} // namespace engine::dxf
