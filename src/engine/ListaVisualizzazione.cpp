/*
 * Builds the display list of shapes from the graphic database's entity records and keeps it
 * current. LettoreEntita turns each record into primitives and expands INSERT records through
 * their block contents with composed transforms. DaDatabase reads every entity, DaRecord only the
 * given records, and Aggiorna re-reads only records changed since the list's generation, returning
 * false when too much changed for a patch. Completa then indexes shapes per record and per layer,
 * fixes boxes and painted extents, sets paint order and prepares paths and the grid. Segna and
 * CambiamentiDa keep a bounded history of changed zones per version.
 */
#include "engine/ListaVisualizzazione.h"

#include "engine/CacheTesti.h"
#include "engine/DatabaseGrafico.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>

namespace engine
{

namespace
{

// Inserts nest at most this deep. Deeper inserts add nothing, which also ends a block that inserts
// itself.
constexpr int kProfonditaBlocchi = 8;

// Reads entity records into shapes; block contents are read once per block.
class LettoreEntita
{
public:
    // Every layer record is loaded into the list's layer table first, because Leggi resolves
    // colours and line types against layers by id.
    LettoreEntita(const DatabaseGrafico& db, ListaVisualizzazione& out) : db_(db), out_(out)
    {
        const auto& t = db.Tracciato();
        db.Indice().PerOgni("L", [&](uint32_t n) {
            ListaVisualizzazione::Layer l;
            l.nome = db.Campo(n, t.descr).trimmed();
            l.colore = int(db.Numero(n, t.ecolor));
            l.linea = int(db.Numero(n, t.eline));
            out_.layers.insert(db.Campo(n, t.id).trimmed().toInt(), l);
            return true;
        });
    }

    // Reading a few records: vertices are looked up per polygon.
    bool mirato = false;

    // At least as many shapes as record n makes (a block's are counted once
    // per block), so that the list is made at its size.
    size_t Quanti(uint32_t n, int profondita)
    {
        // The raw description is enough to tell an insert from any other record, and each
        // non-insert counts as one shape.
        const QByteArrayView descr = db_.CampoGrezzo(n, db_.Tracciato().descr);
        if (!descr.startsWith("INSERT"))
            return 1;
        // Past the nesting limit an insert counts as nothing, just as Leggi draws nothing there.
        if (profondita >= kProfonditaBlocchi)
            return 0;
        const QString blocco = QString::fromUtf8(descr.sliced(6)).trimmed();
        // Counts are cached by block name, so a block inserted many times is walked once.
        const auto it = quantiPerBlocco_.constFind(blocco);
        if (it != quantiPerBlocco_.constEnd())
            return *it;
        size_t quanti = 0;
        for (uint32_t b : Contenuto(blocco))
            quanti += Quanti(b, profondita + 1);
        quantiPerBlocco_.insert(blocco, quanti);
        return quanti;
    }

    // Appends the shapes of record n, placed by the transform.
    void Leggi(uint32_t n, const QTransform& m, double scala, double rotazione, int coloreBlocco,
               int lineaBlocco, int profondita, uint32_t record)
    {
        const auto& t = db_.Tracciato();
        const QString descr = db_.Campo(n, t.descr);
        Primitiva p;
        p.record = record;
        p.daBlocco = profondita > 0;
        p.layer = db_.Campo(n, t.layer).trimmed().toInt();
        p.colore = Primitiva::IndiceColore(
            Risolvi(int(db_.Numero(n, t.ecolor)), p.layer, coloreBlocco, true));
        p.linea = Risolvi(int(db_.Numero(n, t.eline)), p.layer, lineaBlocco, false);
        const QPointF a(db_.Numero(n, t.vx1), db_.Numero(n, t.vy1));
        const QString tipo = descr.trimmed();
        if (descr.startsWith(QLatin1String("LINE"))) {
            p.tipo = Primitiva::Linea;
            p.a = m.map(a);
            p.b = m.map(QPointF(db_.Numero(n, t.vx2), db_.Numero(n, t.vy2)));
        } else if (tipo == QLatin1String("POINT")) {
            p.tipo = Primitiva::Punto;
            p.a = m.map(a);
        } else if (descr.startsWith(QLatin1String("CIRCLE"))) {
            p.tipo = Primitiva::Cerchio;
            p.a = m.map(a);
            // The radius is scaled by the inserts' combined scale and kept positive when an insert
            // mirrors.
            p.r = std::abs(db_.Numero(n, t.rad) * scala);
        } else if (descr.contains(QLatin1String("TEXT"))) {
            // For a text, rad holds the height and vx2 the rotation, to which the inserts'
            // rotations are added. Character 10 of the description is the justification ('C'
            // centred, anything else left), and the rest is the style id. The string itself goes
            // to testi, and the primitive keeps its index.
            p.tipo = Primitiva::Testo;
            p.a = m.map(a);
            p.r = std::abs(db_.Numero(n, t.rad) * scala);
            p.rotazione = db_.Numero(n, t.vx2) + rotazione;
            const QChar g = descr.size() > 10 ? descr.at(10) : QChar('L');
            p.giustificazione = g == QChar('C') ? 'C' : 'L';
            p.font = Font(descr.mid(11).trimmed());
            p.testo = int(out_.testi.size());
            out_.testi.push_back(db_.Campo(n, t.text));
        } else if (descr.startsWith(QLatin1String("POLYGON"))) {
            p.tipo = Primitiva::Poligono;
            // The polygon's style is the number from column 10 on. Its vertices are looked up by
            // record id, mapped and appended to the shared vertex list, and the primitive keeps
            // the first index and the count; a polygon with no vertices is dropped.
            p.stile = uint8_t(descr.mid(10).trimmed().toInt());
            p.primoVertice = int(out_.vertici.size());
            for (const QPointF& v : Vertici(db_.Campo(n, t.id)))
                out_.vertici.push_back(m.map(v));
            p.vertici = int(out_.vertici.size()) - p.primoVertice;
            if (p.vertici == 0)
                return;
            p.a = out_.vertici[size_t(p.primoVertice)];
        } else if (descr.startsWith(QLatin1String("INSERT"))) {
            if (profondita >= kProfonditaBlocchi)
                return;
            // The transform translates to the insertion point, rotates, then scales, and is
            // composed before the parent's, so the innermost insert applies first. For an insert
            // at (10,0) rotated 90 with scale 2, block point (1,0) lands at (10,2).
            const QString blocco = descr.mid(6).trimmed();
            const double sx = db_.Numero(n, t.vx2), sy = db_.Numero(n, t.vy2);
            const double rot = db_.Numero(n, t.rad);
            QTransform locale;
            locale.translate(a.x(), a.y());
            locale.rotate(rot);
            locale.scale(sx, sy);
            // Radii and text heights use the geometric mean of the two factors: sx 2 and sy 8 give
            // 4.
            const double s = std::sqrt(std::abs(sx * sy));
            for (uint32_t b : Contenuto(blocco))
                Leggi(b, locale * m, scala * s, rotazione + rot, p.colore, p.linea, profondita + 1,
                      record);
            return;
        } else {
            // Other record kinds make no shape.
            return;
        }
        out_.primitive.push_back(p);
    }

private:
    int Risolvi(int valore, int layer, int daBlocco, bool colore) const
    {
        if (valore == 256) {
            const auto it = out_.layers.constFind(layer);
            if (it == out_.layers.constEnd())
                return colore ? 7 : 0;
            return colore ? it->colore : it->linea;
        }
        if (valore == 0 && colore)
            return daBlocco;
        return valore;
    }

    // The text style with that id, as an index into the list's styles.
    int Font(const QString& id)
    {
        // Style ids map to indices into fonts and are cached even when missing (-1), so each id is
        // looked up once; a style that is found appends one font entry.
        if (id.isEmpty())
            return -1;
        const auto it = fontPerId_.constFind(id);
        if (it != fontPerId_.constEnd())
            return *it;
        int indice = -1;
        const uint32_t n = db_.Cerca("S" + id + " ");
        if (n) {
            const auto& t = db_.Tracciato();
            ListaVisualizzazione::Font f;
            f.famiglia = db_.Campo(n, t.text).trimmed();
            f.peso = int(db_.Numero(n, t.vx1));
            f.larghezza = db_.Numero(n, t.vx2);
            indice = int(out_.fonts.size());
            out_.fonts.push_back(f);
        }
        fontPerId_.insert(id, indice);
        return indice;
    }

    const std::vector<QPointF>& Vertici(const QString& id)
    {
        // With mirato set, only this polygon's vertex records are fetched and cached, and an empty
        // entry is cached as well. Otherwise the first call reads every vertex record once and
        // groups the vertices by polygon id.
        if (mirato && !poligoni_.contains(id)) {
            const auto& t = db_.Tracciato();
            const std::string chiave = ("P" + id).toStdString();
            auto& v = poligoni_[id];
            db_.Indice().PerOgni(chiave, [&](uint32_t n) {
                if (db_.Chiave(n) == chiave)
                    v.push_back(QPointF(db_.Numero(n, t.vx1), db_.Numero(n, t.vy1)));
                return true;
            });
        }
        if (!mirato && !verticiLetti_) {
            const auto& t = db_.Tracciato();
            db_.Indice().PerOgni("P", [&](uint32_t n) {
                poligoni_[db_.Campo(n, t.id)].push_back(
                    QPointF(db_.Numero(n, t.vx1), db_.Numero(n, t.vy1)));
                return true;
            });
            verticiLetti_ = true;
        }
        // A polygon with no vertices gets a shared empty list.
        static const std::vector<QPointF> nessuno;
        const auto it = poligoni_.constFind(id);
        return it == poligoni_.constEnd() ? nessuno : *it;
    }

    const std::vector<uint32_t>& Contenuto(const QString& blocco)
    {
        // Block contents are cached by name as record numbers; a record is kept only when its key
        // equals the block's key exactly.
        auto it = blocchi_.find(blocco);
        if (it != blocchi_.end())
            return *it;
        std::vector<uint32_t> records;
        const std::string chiave = ("B" + blocco).toStdString();
        db_.Indice().PerOgni(chiave, [&](uint32_t n) {
            if (db_.Chiave(n) == chiave)
                records.push_back(n);
            return true;
        });
        return *blocchi_.insert(blocco, std::move(records));
    }

    const DatabaseGrafico& db_;
    ListaVisualizzazione& out_;
    bool verticiLetti_ = false;
    QHash<QString, std::vector<QPointF>> poligoni_;
    QHash<QString, std::vector<uint32_t>> blocchi_;
    QHash<QString, int> fontPerId_;
    QHash<QString, size_t> quantiPerBlocco_;
};

// Texts are measured only when painted, at the size they are painted: their
// extent here is generous (wide glyphs, a wider style, ascent and descent), so
// that a repaint of part of the view meets every text reaching into it.
QRectF IngombroTesto(const Primitiva& p, double larghezzaCarattere)
{
    // The local rectangle pads one height on each side and is three heights tall. For height 10
    // and a width of 3 heights, w is 34.5, and a left-justified text spans (-10,-10) to (44.5,20)
    // before rotation about its anchor.
    const double h = p.r;
    // The pixel size is rounded (an eighth more at 6 pixels), glyphs overhang a little.
    const double w = 1.15 * larghezzaCarattere * h;
    const QRectF locale = p.giustificazione == 'C' ? QRectF(-w / 2 - h, -1.5 * h, w + 2 * h, 3 * h)
                                                   : QRectF(-h, -h, w + 2 * h, 3 * h);
    QTransform m;
    m.translate(p.a.x(), p.a.y());
    m.rotate(p.rotazione);
    return m.mapRect(locale);
}

// Each list takes a distinct serial from this process-wide counter, which is atomic so lists made
// on different threads do not collide.
std::atomic<uint64_t> serieSuccessiva{1};

// At most this many changed zones are remembered before the older half is dropped.
constexpr size_t kRitocchiRicordati = 4096;

} // namespace

ListaVisualizzazione::ListaVisualizzazione() : serie(serieSuccessiva++) {}

// Unlike QRectF::united, a rectangle of zero size is not ignored here, so a point's box still
// stretches the union to that point.
QRectF ListaVisualizzazione::Unito(const QRectF& a, const QRectF& b)
{
    return QRectF(QPointF(std::min(a.left(), b.left()), std::min(a.top(), b.top())),
                  QPointF(std::max(a.right(), b.right()), std::max(a.bottom(), b.bottom())));
}

// For height 10 and 4 characters the box is 32 by 10, starting at the anchor or centred on it.
QRectF ListaVisualizzazione::BoxTesto(const Primitiva& p, int caratteri)
{
    // An estimate: characters 0.8 of the height wide.
    const double w = 0.8 * p.r * std::max(caratteri, 1), h = p.r;
    const double x0 = p.giustificazione == 'C' ? -w / 2 : 0;
    const double y0 = p.giustificazione == 'C' ? -h / 2 : 0;
    if (p.rotazione == 0) // as the transform maps it, without working out the turn
        return QRectF(x0 + p.a.x(), y0 + p.a.y(), w, h);
    QTransform m;
    m.translate(p.a.x(), p.a.y());
    m.rotate(p.rotazione);
    return m.mapRect(QRectF(x0, y0, w, h));
}

std::shared_ptr<ListaVisualizzazione> ListaVisualizzazione::DaDatabase(const DatabaseGrafico& db)
{
    auto l = std::make_shared<ListaVisualizzazione>();
    l->generazione = db.Generazione();
    LettoreEntita lettore(db, *l);
    // In record order, so that each layer's shapes come out in paint order.
    std::vector<uint32_t> records;
    db.Indice().PerOgni("E", [&](uint32_t n) {
        records.push_back(n);
        return true;
    });
    std::sort(records.begin(), records.end());
    // Made at its size: growing it would hold its old and new room at once.
    size_t quanti = 0;
    // Counting first walks each block once, thanks to the cache in Quanti, so Leggi then appends
    // into room already reserved.
    for (uint32_t n : records)
        quanti += lettore.Quanti(n, 0);
    l->primitive.reserve(quanti);
    for (uint32_t n : records)
        lettore.Leggi(n, QTransform(), 1.0, 0.0, 7, 0, 0, n);
    // The list lives as long as the view: little of its room is left unused.
    if (l->primitive.capacity() - l->primitive.size() > l->primitive.size() / 8)
        l->primitive.shrink_to_fit();
    l->Completa();
    return l;
}

std::shared_ptr<ListaVisualizzazione>
ListaVisualizzazione::DaRecord(const DatabaseGrafico& db, const std::vector<uint32_t>& records)
{
    auto l = std::make_shared<ListaVisualizzazione>();
    l->generazione = db.Generazione();
    LettoreEntita lettore(db, *l);
    lettore.mirato = true;
    // Deleted records are skipped. mirato makes polygon vertices be fetched one polygon at a time
    // instead of all at once.
    for (uint32_t n : records)
        if (!db.Cancellato(n))
            lettore.Leggi(n, QTransform(), 1.0, 0.0, 7, 0, 0, n);
    l->Completa();
    return l;
}

bool ListaVisualizzazione::Aggiorna(const DatabaseGrafico& db)
{
    std::vector<uint32_t> cambiati;
    // When nx_ is 0, or the database cannot list the changes since this generation, the list is
    // not patched and false is returned.
    if (nx_ == 0 || !db.ModificheDa(generazione, cambiati))
        return false;
    // Duplicates are removed so each record is re-read only once.
    std::sort(cambiati.begin(), cambiati.end());
    cambiati.erase(std::unique(cambiati.begin(), cambiati.end()), cambiati.end());
    std::vector<uint32_t> entita;
    for (uint32_t n : cambiati) {
        const char sezione = db.Sezione(n);
        if (sezione == 'E') {
            entita.push_back(n);
        } else if (sezione == 'P') {
            // A vertex changes its polygon.
            const std::string chiave = std::string("E").append(db.Chiave(n), 1);
            db.Indice().PerOgni(chiave, [&](uint32_t e) {
                if (db.Chiave(e) == chiave)
                    entita.push_back(e);
                return true;
            });
        } else if (sezione != ' ' && sezione != 'S') {
            return false; // layers and blocks change other entities
        }
    }
    std::sort(entita.begin(), entita.end());
    entita.erase(std::unique(entita.begin(), entita.end()), entita.end());
    // Too many changed records means no patch: with 400 shapes, the limit is 164, so 165 records
    // are too many.
    if (entita.size() > primitive.size() / 4 + 64)
        return false;
    LettoreEntita lettore(db, *this);
    lettore.mirato = true;
    std::vector<int> toccati; // layers whose places may have gone
    for (uint32_t n : entita) {
        // Each record's old shapes are taken out and its new ones are appended, with Rimpiazza
        // told where they begin. Layers touched along the way are collected so their free places
        // are cleared once after the loop.
        Togli(n, toccati);
        const int inizio = int(primitive.size());
        // A record that was deleted, or is no longer in the entity section, gets no new shapes.
        if (!db.Cancellato(n) && db.Sezione(n) == 'E')
            lettore.Leggi(n, QTransform(), 1.0, 0.0, 7, 0, 0, n);
        Rimpiazza(n, inizio);
    }
    TogliPostiLiberi(toccati);
    Compatta();
    ContaStrati();
    const size_t vivi = primitive.size() - liberi_.size();
    // Too many dead slots or appended shapes also refuse the patch: with 1000 live shapes, 315
    // free slots or 565 appended shapes are too many.
    if (liberi_.size() > vivi / 4 + 64 || aggiunti_ > vivi / 2 + 64)
        return false;
    generazione = db.Generazione();
    // versione advances only after a successful patch, so the zones Segna tagged with versione + 1
    // now belong to it.
    ++versione;
    return true;
}

void ListaVisualizzazione::Segna(const QRectF& zona)
{
    // A zone is tagged with the version that the next successful Aggiorna reaches.
    ritocchi_.emplace_back(versione + 1, zona);
    if (ritocchi_.size() <= kRitocchiRicordati)
        return;
    // The older half goes, whole versions at a time.
    const uint64_t fino = ritocchi_[ritocchi_.size() / 2].first;
    const auto fine = std::find_if(ritocchi_.begin(), ritocchi_.end(),
                                   [&](const auto& r) { return r.first > fino; });
    ritocchi_.erase(ritocchi_.begin(), fine);
    // Versions up to fino have lost part of their zones, so CambiamentiDa refuses them.
    ritocchiDa_ = fino;
}

bool ListaVisualizzazione::CambiamentiDa(uint64_t v, std::vector<QRectF>& zone) const
{
    zone.clear();
    // A version older than the kept history, or newer than the list, cannot be answered, and false
    // means the zones are unknown.
    if (v < ritocchiDa_ || v > versione)
        return false;
    // Zones are kept in version order, so a binary search finds the first one after v, and that
    // zone and every later one is returned.
    auto it = std::partition_point(ritocchi_.begin(), ritocchi_.end(),
                                   [&](const auto& r) { return r.first <= v; });
    for (; it != ritocchi_.end(); ++it)
        zone.push_back(it->second);
    return true;
}

double ListaVisualizzazione::LarghezzaTesto(const Primitiva& p)
{
    // At most the widest printable ASCII glyph of the style per character;
    // other characters may be twice an em wide.
    const QString& testo = testi[size_t(p.testo)];
    const int stile = p.font >= 0 && p.font < int(fonts.size()) ? p.font : -1;
    // The cache has one slot per style plus one at index 0 for the default style (-1); a slot of
    // -1 has not been measured yet.
    if (avanzamenti_.size() != fonts.size() + 1)
        avanzamenti_.resize(fonts.size() + 1, -1);
    double& a = avanzamenti_[size_t(stile + 1)];
    if (a < 0)
        a = AvanzamentoMassimo(stile);
    double w = 0;
    // Width is counted in heights: each ASCII character counts a, and any other character at least
    // 2. With a = 0.7, "Ab" gives 1.4, and an empty text still gives a.
    for (QChar c : testo)
        w += c.unicode() < 128 ? a : std::max(a, 2.0);
    return std::max(w, a);
}

double ListaVisualizzazione::AvanzamentoMassimo(int stile) const
{
    // With no GUI application no font can be measured, so 2 heights per character is assumed.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return 2.0;
    // Advances are measured at 100 pixels and divided back, which gives them as a fraction of the
    // pixel size.
    constexpr int kPixel = 100;
    const QFontMetricsF m(CacheTesti::CreaFont(*this, stile, kPixel, QGuiApplication::font()));
    double massimo = 0;
    for (char16_t c = 32; c < 127; ++c)
        massimo = std::max(massimo, m.horizontalAdvance(QChar(c)));
    return massimo / kPixel;
}

namespace
{
// Each coordinate is compared exactly, unlike QRectF's ==, which compares with a tolerance.
bool Identici(const QRectF& a, const QRectF& b)
{
    return a.x() == b.x() && a.y() == b.y() && a.width() == b.width() && a.height() == b.height();
}

// Shapes whose box is quick to work out each time it is asked for.
bool BoxCalcolato(Primitiva::Tipo t)
{
    return t == Primitiva::Linea || t == Primitiva::Punto || t == Primitiva::Cerchio;
}
} // namespace

QRectF ListaVisualizzazione::BoxDellaForma(const Primitiva& p) const
{
    switch (p.tipo) {
    case Primitiva::Linea:
        return QRectF(p.a, p.b).normalized();
    case Primitiva::Punto:
        // A point's box has zero size at the point itself, which is why unions go through Unito.
        return QRectF(p.a, QSizeF(0, 0));
    case Primitiva::Cerchio:
        return QRectF(p.a.x() - p.r, p.a.y() - p.r, 2 * p.r, 2 * p.r);
    case Primitiva::Testo:
        return BoxTesto(p, int(testi[size_t(p.testo)].size()));
    case Primitiva::Poligono: {
        // The polygon's box starts from its first vertex, which p.a holds.
        double x1 = p.a.x(), x2 = x1, y1 = p.a.y(), y2 = y1;
        for (int i = 0; i < p.vertici; ++i) {
            const QPointF& v = vertici[size_t(p.primoVertice + i)];
            x1 = std::min(x1, v.x());
            x2 = std::max(x2, v.x());
            y1 = std::min(y1, v.y());
            y2 = std::max(y2, v.y());
        }
        return QRectF(QPointF(x1, y1), QPointF(x2, y2));
    }
    case Primitiva::Percorso:
        return percorsi[size_t(p.percorso)].boundingRect();
    case Primitiva::Immagine: {
        const auto& im = immagini[size_t(p.percorso)];
        // An image's box is its pixel rectangle mapped through its placement.
        return im.posa.mapRect(QRectF(QPointF(0, 0), QSizeF(im.immagine.size())));
    }
    }
    return {};
}

void ListaVisualizzazione::FissaBox(Primitiva& p, const QRectF& box)
{
    // Exact: a measured box a rounding away from the worked-out one is kept.
    if (BoxCalcolato(p.tipo) && Identici(box, BoxDellaForma(p))) {
        // A box of -1 means it is worked out on demand; otherwise it indexes boxFissi.
        p.box = -1;
        return;
    }
    p.box = int(boxFissi.size());
    boxFissi.push_back(box);
}

void ListaVisualizzazione::FissaIngombro(Primitiva& p, const QRectF& ingombro)
{
    // Exact: a painted extent a rounding wider than the box is kept.
    if (Identici(ingombro, Box(p))) {
        // An extent of -1 means the painted extent equals the box.
        p.ingombro = -1;
        return;
    }
    p.ingombro = int(ingombri.size());
    ingombri.push_back(ingombro);
}

void ListaVisualizzazione::PreparaBox(int primo, int conta)
{
    for (int i = primo; i < primo + conta; ++i) {
        Primitiva& p = primitive[size_t(i)];
        // Shapes whose box is slow to work out get it stored once.
        if (p.box < 0 && !BoxCalcolato(p.tipo))
            FissaBox(p, BoxDellaForma(p));
        // The extent is reset, and only texts get one wider than their box.
        p.ingombro = -1;
        if (p.tipo == Primitiva::Testo)
            FissaIngombro(p, Unito(Box(p), IngombroTesto(p, LarghezzaTesto(p))));
    }
    // The shapes of a block reference share its outline box, so that a search
    // inside the reference meets them.
    if (conta < 2 || !primitive[size_t(primo)].daBlocco || primitive[size_t(primo)].record == 0)
        return;
    Primitiva& primaForma = primitive[size_t(primo)];
    QRectF box = Box(primaForma), ingombro = IngombroDi(primaForma);
    bool condiviso = primaForma.box >= 0; // made together before: one box already
    for (int k = primo + 1; k < primo + conta; ++k) {
        const Primitiva& p = primitive[size_t(k)];
        box |= Box(p);
        ingombro = Unito(ingombro, IngombroDi(p));
        condiviso = condiviso && p.box == primaForma.box;
    }
    // The shared extent also covers the shared box.
    ingombro = Unito(ingombro, box);
    if (condiviso) {
        // Reusing the slot keeps boxFissi from growing when the same reference is prepared again.
        boxFissi[size_t(primaForma.box)] = box;
    } else {
        primaForma.box = int(boxFissi.size());
        boxFissi.push_back(box);
    }
    FissaIngombro(primaForma, ingombro);
    for (int k = primo + 1; k < primo + conta; ++k) {
        primitive[size_t(k)].box = primaForma.box;
        primitive[size_t(k)].ingombro = primaForma.ingombro;
    }
}

void ListaVisualizzazione::ContaStrati()
{
    // inizioStrato[s] is the number of shapes in the strata before s, and a last entry holds the
    // total: strata of 3 and 5 pieces give 0, 3, 8.
    inizioStrato.resize(strati.size() + 1);
    int n = 0;
    for (size_t s = 0; s < strati.size(); ++s) {
        inizioStrato[s] = n;
        n += int(strati[s].pezzi.size());
    }
    inizioStrato.back() = n;
}

void ListaVisualizzazione::Completa()
{
    strati.clear();
    perRecord.clear();
    uint32_t massimo = 0;
    for (const auto& p : primitive)
        massimo = std::max(massimo, p.record);
    // perRecord holds, for each record number, the index of its first live shape and the span to
    // its last; a span of 0 marks a record with none.
    perRecord.assign(size_t(massimo) + 1, {0, 0});
    std::map<int, std::vector<int>> perLayer; // layer id -> live shapes, as read
    std::vector<int>* corrente = nullptr;
    int layerCorrente = 0;
    liberi_.clear();
    postiLiberi_ = 0;
    for (int i = 0; i < int(primitive.size()); ++i) {
        Primitiva& p = primitive[size_t(i)];
        // Dead shapes become free slots and are left out of every layer.
        if (p.morto) {
            liberi_.insert(i);
            continue;
        }
        auto& r = perRecord[p.record];
        // The span runs from the first to the latest shape and includes anything between: shapes
        // at 4 and 7 give {4, 4}.
        if (r.second == 0)
            r = {i, 1};
        else
            r.second = i - r.first + 1;
        // A run of shapes on one layer reuses the vector pointer. std::map keeps layers in id
        // order, which becomes the order of the strata.
        if (!corrente || p.layer != layerCorrente) {
            corrente = &perLayer[p.layer];
            layerCorrente = p.layer;
        }
        corrente->push_back(i);
    }
    // Boxes: each shape, then the shapes of each block reference together.
    ingombri.clear();
    for (int i = 0; i < int(primitive.size()); ++i) {
        primitive[size_t(i)].ingombro = -1;
        if (!primitive[size_t(i)].morto)
            PreparaBox(i, 1);
    }
    // A record with one shape has nothing to share.
    for (const auto& [primo, conta] : perRecord)
        if (conta > 1)
            PreparaBox(primo, conta);
    bool prima = true;
    for (const auto& p : primitive) {
        if (p.morto)
            continue;
        const QRectF box = Box(p);
        // Unito(box, box) starts from the first box itself, so a first box of zero size still
        // counts.
        estensione = prima ? Unito(box, box) : Unito(estensione, box);
        tutto_ = prima ? IngombroDi(p) : Unito(tutto_, IngombroDi(p));
        prima = false;
    }
    // With no live shapes, both the extent and the painted extent are empty.
    if (prima)
        estensione = tutto_ = QRectF();
    // Paint order. Shapes are read in record order; those read again after a
    // write come last and are merged in by record.
    posto.assign(primitive.size(), Posto{});
    // Shapes are ordered by record, then by index within a record.
    auto precede = [&](int a, int b) {
        const uint32_t ra = primitive[size_t(a)].record, rb = primitive[size_t(b)].record;
        return ra != rb ? ra < rb : a < b;
    };
    for (auto& [layer, v] : perLayer) {
        // Only the unsorted tail is sorted and then merged with the sorted head, so a list with
        // few re-read shapes costs little more than one pass.
        const auto fineOrdinata = std::is_sorted_until(v.begin(), v.end(), precede);
        if (fineOrdinata != v.end()) {
            std::sort(fineOrdinata, v.end(), precede);
            std::inplace_merge(v.begin(), fineOrdinata, v.end(), precede);
        }
        for (size_t k = 0; k < v.size(); ++k)
            posto[size_t(v[k])] = {int(strati.size()), int(k)};
        v.shrink_to_fit();
        strati.push_back(Strato{layer, std::move(v)});
    }
    // Read by appending: what the view keeps is no larger than it holds.
    ingombri.shrink_to_fit();
    testi.shrink_to_fit();
    vertici.shrink_to_fit();
    ContaStrati();
    PreparaPercorsi();
    CostruisciGriglia();
}

void ListaVisualizzazione::PreparaPercorsi() const
{
    // A painter path builds the form a paint engine reads on its first use,
    // without a lock, and the bands paint one list on several threads at once:
    // build it here, on the thread that made the list.
    if (percorsi.empty())
        return;
    // A one-pixel image is enough, because only the effect of filling each path matters here.
    QImage img(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    for (const QPainterPath& percorso : percorsi)
        p.fillPath(percorso, Qt::black);
}

} // namespace engine
