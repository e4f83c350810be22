/*
 * Implements the view side of the engine: it creates the single VistaDisegno, keeps its pixel
 * size, passes mouse events on as signals, and merges redraw requests into one deferred update.
 * Lista keeps one display list per database and brings it up to date when the database generation
 * changes. A display pass records, for the current database, which layers are visible and which of
 * them it paints for the first time; feedback images and highlights are lists in sv_ that the view
 * paints. Hit search uses the display list with a tolerance given by the aperture in pixels turned
 * into world units. Most Dbc commands act on stato_.db and do nothing without it.
 */
#include "engine/DrawingEngine.h"
#include "engine/RegistroDatabase.h"
#include "engine/VistaDisegno.h"

#include <QDataStream>
#include <QIODevice>
#include <QPolygonF>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <unordered_map>

// The view side of the engine: display passes, feedback images, highlights,
// hit search, picks and zoom.

namespace engine
{

namespace
{

constexpr size_t kZoomRicordati = 50;

// Where each highlight of an engine stands in its list, by database and id,
// so that highlighting n entities takes n steps. Rebuilt, without the
// highlights of databases gone, when it no longer matches the list or the
// list has doubled since.
struct IndiceEvidenziati {
    // posizione maps a highlight key to its index in sv_.evidenziati; dopoPulizia is the list size
    // at the last rebuild.
    QHash<QString, size_t> posizione;
    size_t dopoPulizia = 0;
};

std::unordered_map<const void*, IndiceEvidenziati>& Indici()
{
    // One index per engine, keyed by its address; the entry is erased when that engine is
    // destroyed.
    static std::unordered_map<const void*, IndiceEvidenziati> indici;
    return indici;
}

QString ChiaveEvidenza(const DatabaseGrafico* db, const QString& id)
{
    // The database address is part of the key, so the same id in two databases gives two different
    // highlights.
    return QString::number(quintptr(db), 16) + QLatin1Char('|') + id;
}

void Ricostruisci(std::vector<StatoVista::Evidenza>& v, IndiceEvidenziati& indice)
{
    // Highlights of databases that have gone are dropped first, so lock() below never yields null.
    v.erase(std::remove_if(v.begin(), v.end(), [](const auto& e) { return e.db.expired(); }),
            v.end());
    indice.posizione.clear();
    for (size_t i = 0; i < v.size(); ++i)
        indice.posizione.insert(ChiaveEvidenza(v[i].db.lock().get(), v[i].id), i);
    indice.dopoPulizia = v.size();
}

bool DentroPoligono(const std::vector<QPointF>& poligono, const QPointF& p)
{
    // On an edge counts as inside.
    const size_t n = poligono.size();
    for (size_t i = 0; i < n; ++i) {
        const QPointF& a = poligono[i];
        const QPointF& b = poligono[(i + 1) % n];
        // A zero cross product puts p on the line through a and b, and the bounding test below
        // keeps it on the segment; the tolerance grows with the edge length.
        const double cross = (b.x() - a.x()) * (p.y() - a.y()) - (b.y() - a.y()) * (p.x() - a.x());
        if (std::abs(cross) <= 1e-9 * std::max(1.0, QLineF(a, b).length()) &&
            p.x() >= std::min(a.x(), b.x()) - 1e-9 && p.x() <= std::max(a.x(), b.x()) + 1e-9 &&
            p.y() >= std::min(a.y(), b.y()) - 1e-9 && p.y() <= std::max(a.y(), b.y()) + 1e-9)
            return true;
    }
    // Points not on an edge use the odd-even rule, so areas that overlap themselves count as
    // holes.
    return QPolygonF(QList<QPointF>(poligono.begin(), poligono.end()))
        .containsPoint(p, Qt::OddEvenFill);
}

} // namespace

// ---- view ------------------------------------------------------------------

VistaDisegno* DrawingEngine::CreaVista(QWidget* parent)
{
    // An engine has one view: later calls return it and ignore the parent.
    if (!vista_)
        vista_ = new VistaDisegno(*this, parent);
    return vista_;
}

VistaDisegno* DrawingEngine::Vista() const
{
    return vista_;
}

void DrawingEngine::NotaDimensione(const QSize& pixel)
{
    // Empty or negative sizes, such as from a hidden widget, are ignored so the last real size
    // stays in use for transforms.
    if (pixel.width() > 0 && pixel.height() > 0)
        sv_.pixel = pixel;
}

void DrawingEngine::NotaMouse(int evento, int pulsante, int shift, const QPointF& w)
{
    // Event 0 is a press and 1 a release; any other value is sent as a move.
    switch (evento) {
    case 0:
        emit MouseDown(pulsante, shift, w.x(), w.y());
        break;
    case 1:
        emit MouseUp(pulsante, shift, w.x(), w.y());
        break;
    default:
        emit MouseMove(pulsante, shift, w.x(), w.y());
        break;
    }
}

void DrawingEngine::Ridisegna()
{
    // Once the program's statements of this turn are done: the parts of the
    // kept image that changed are painted again, and the view shows only them.
    if (!vista_ || ridisegnoInAttesa_)
        return;
    // The flag merges every call made in one turn into a single update.
    ridisegnoInAttesa_ = true;
    QTimer::singleShot(0, this, [this] {
        ridisegnoInAttesa_ = false;
        if (!vista_)
            return;
        // A visible view repaints only the region PortaVistaAlPasso returns; a hidden one is
        // marked wholly dirty.
        if (vista_->isVisible())
            vista_->update(PortaVistaAlPasso(vista_->size(), vista_->devicePixelRatioF()));
        else
            vista_->update();
    });
}

std::shared_ptr<ListaVisualizzazione>
DrawingEngine::Lista(const std::shared_ptr<DatabaseGrafico>& db)
{
    // Lists of databases no longer open go; an address can be reused.
    for (auto it = liste_.begin(); it != liste_.end();)
        it = it->second.db.expired() ? liste_.erase(it) : std::next(it);
    auto& voce = liste_[db.get()];
    auto& l = voce.lista;
    // An entry whose address now belongs to another database loses its list.
    if (voce.db.lock() != db)
        l.reset();
    voce.db = db;
    // A generation change updates the list in place after any render has stopped; if Aggiorna
    // fails, the list is built again from scratch.
    if (l && l->generazione != db->Generazione()) {
        FermaResa(); // the list changes in place under a render
        if (!l->Aggiorna(*db))
            l.reset();
    }
    if (!l)
        l = ListaVisualizzazione::DaDatabase(*db);
    return l;
}

// ---- display passes ----------------------------------------------------------

void DrawingEngine::DbcModoVista(int modo)
{
    // Only mode 2 acts: it clears the passes, a raster read from file and the reference.
    if (modo != 2)
        return;
    sv_.passate.clear();
    if (!sv_.rasterVuoto)
        sv_.raster = QImage();
    sv_.riferimento.reset();
    sv_.nomeRiferimento.clear();
    Ridisegna();
}

void DrawingEngine::DbcRigenera()
{
    if (!stato_.db)
        return;
    // Hidden layer names are kept per database, trimmed and in upper case, and are compared in the
    // same form.
    const QSet<QString> nascosti = sv_.nascosti.value(RegistroDatabase::Chiave(stato_.db->Nome()));
    QSet<int> visibili;
    const auto& t = stato_.db->Tracciato();
    // Every layer record ("L") whose description is not hidden adds its id to the visible set.
    stato_.db->Indice().PerOgni("L", [&](uint32_t n) {
        if (!nascosti.contains(stato_.db->Campo(n, t.descr).trimmed().toUpper()))
            visibili.insert(stato_.db->Campo(n, t.id).trimmed().toInt());
        return true;
    });
    // A layer an earlier pass of this database painted is not painted again:
    // a half-transparent fill would darken, and it would cover later passes.
    QSet<int> nuovi = visibili;
    // Example: an earlier pass painted {1, 2} and now {1, 2, 3} are visible, so nuovi is {3}; the
    // new pass stores visibili {1, 2, 3} but dipinti {3}.
    for (const auto& p : sv_.passate)
        if (p.db == stato_.db)
            for (int layer : p.dipinti)
                nuovi.remove(layer);
    // With nothing new to paint no pass is added, but a redraw is still asked for.
    if (!nuovi.isEmpty()) {
        std::vector<int> dipinti(nuovi.begin(), nuovi.end());
        // dipinti is kept sorted for the binary search in Estensione.
        std::sort(dipinti.begin(), dipinti.end());
        sv_.passate.push_back({stato_.db, visibili, std::move(dipinti)});
    }
    Ridisegna();
}

void DrawingEngine::DbcNascondiLayer(const QString& nome)
{
    if (!stato_.db)
        return;
    // Hiding takes effect at the next DbcRigenera; no redraw is asked for here.
    sv_.nascosti[RegistroDatabase::Chiave(stato_.db->Nome())].insert(nome.trimmed().toUpper());
}

void DrawingEngine::DbcMostraLayer(const QString& nome)
{
    if (!stato_.db)
        return;
    sv_.nascosti[RegistroDatabase::Chiave(stato_.db->Nome())].remove(nome.trimmed().toUpper());
}

void DrawingEngine::DbcRidisegna()
{
    Ridisegna();
}

// ---- feedback and marks ------------------------------------------------------

void DrawingEngine::DbcDisegnaXor(const QString& chiave, int codice)
{
    if (!stato_.db)
        return;
    const QString k = chiave.trimmed();
    // An image whose records were deleted without erasing it went with them:
    // a new record under the same key starts without an image.
    auto& v = sv_.immagini;
    // Images whose database is gone, or whose records are all deleted, are removed before the key
    // is looked up.
    v.erase(std::remove_if(v.begin(), v.end(),
                           [](const auto& im) {
                               auto db = im.db.lock();
                               return !db ||
                                      std::all_of(im.records.begin(), im.records.end(),
                                                  [&](uint32_t n) { return db->Cancellato(n); });
                           }),
            v.end());
    // A second call for the same record removes its image.
    auto it = std::find_if(sv_.immagini.begin(), sv_.immagini.end(), [&](const auto& im) {
        return im.db.lock() == stato_.db && im.chiave == k;
    });
    if (it != sv_.immagini.end()) {
        sv_.immagini.erase(it);
    } else {
        std::vector<uint32_t> records;
        // Records are looked up under "E" plus the key, and only records whose key is exactly that
        // one are taken.
        const std::string chiaveRecord = ("E" + k).toStdString();
        stato_.db->Indice().PerOgni(chiaveRecord, [&](uint32_t n) {
            if (stato_.db->Chiave(n) == chiaveRecord)
                records.push_back(n);
            return true;
        });
        // A key with no records adds no image and asks for no redraw.
        if (records.empty())
            return;
        sv_.immagini.push_back(
            {stato_.db, k, codice, ListaVisualizzazione::DaRecord(*stato_.db, records), records});
    }
    Ridisegna();
}

void DrawingEngine::DbcEvidenzia(const QString& id, int codice)
{
    if (!stato_.db)
        return;
    const QString k = id.trimmed();
    auto& v = sv_.evidenziati;
    // On first use, destruction of the engine is tied to erasing its index; the address is
    // captured as a plain pointer because the object is going away.
    if (!Indici().count(this))
        connect(this, &QObject::destroyed,
                [motore = static_cast<const void*>(this)] { Indici().erase(motore); });
    IndiceEvidenziati& indice = Indici()[this];
    // The index is rebuilt when its size no longer matches the list, or when the list reaches 2 x
    // dopoPulizia + 64: after a rebuild at 100 entries, the next comes at 264.
    if (size_t(indice.posizione.size()) != v.size() || v.size() >= 2 * indice.dopoPulizia + 64)
        Ricostruisci(v, indice);
    // The entity's earlier highlight goes; the last one takes its place.
    const QString chiave = ChiaveEvidenza(stato_.db.get(), k);
    if (const auto it = indice.posizione.constFind(chiave); it != indice.posizione.constEnd()) {
        const size_t i = *it;
        indice.posizione.erase(it);
        // Removal swaps in the last entry and updates that entry's index, so the order of
        // highlights changes.
        if (i + 1 != v.size()) {
            v[i] = std::move(v.back());
            if (const auto db = v[i].db.lock())
                indice.posizione[ChiaveEvidenza(db.get(), v[i].id)] = i;
            else
                indice.posizione.clear(); // its database is gone: rebuilt next time
        }
        v.pop_back();
    }
    // Code 1 adds the highlight at the end; any other code only removes it.
    if (codice == 1) {
        indice.posizione.insert(chiave, v.size());
        v.push_back({stato_.db, k});
    }
    // The version goes up on every call, even when nothing was found to remove.
    ++sv_.versioneEvidenziati;
    Ridisegna();
}

// ---- hit search ----------------------------------------------------------------

void DrawingEngine::DbcApertura(int pixel)
{
    // A negative aperture becomes 0.
    stato_.apertura = std::max(pixel, 0);
}

double DrawingEngine::Tolleranza() const
{
    const QTransform m = sv_.Trasformazione(sv_.pixel);
    // The square root of the determinant gives the pixels per world unit: at 4 pixels per unit an
    // aperture of 8 pixels is 2 units.
    const double scala = std::sqrt(std::abs(m.determinant()));
    return stato_.apertura / std::max(scala, 1e-12);
}

void DrawingEngine::DbcCercaInPunto(double& x, double& y, int dopoRecord)
{
    stato_.trovato = false;
    if (!stato_.db)
        return;
    // A negative dopoRecord counts as 0; a result of 0 means no hit, and trovato stays false.
    const uint32_t n = Lista(stato_.db)->CercaInPunto(QPointF(x, y), Tolleranza(),
                                                      uint32_t(std::max(dopoRecord, 0)));
    if (!n)
        return;
    stato_.trovato = true;
    Posiziona(n);
}

void DrawingEngine::DbcImpostaRegione(const QString& idPoligono)
{
    sv_.regione.clear();
    if (!stato_.db)
        return;
    const auto& t = stato_.db->Tracciato();
    const std::string chiave = ("P" + idPoligono.trimmed()).toStdString();
    // Region vertices come from the "P" records of the polygon, in the order the index gives them.
    stato_.db->Indice().PerOgni(chiave, [&](uint32_t n) {
        if (stato_.db->Chiave(n) == chiave)
            sv_.regione.emplace_back(stato_.db->Numero(n, t.vx1), stato_.db->Numero(n, t.vy1));
        return true;
    });
}

void DrawingEngine::DbcCercaInRegione(int modo, int dopoRecord)
{
    stato_.trovato = false;
    // A region with fewer than three vertices finds nothing.
    if (!stato_.db || sv_.regione.size() < 3)
        return;
    const auto lista = Lista(stato_.db);
    QRectF box = QPolygonF(QList<QPointF>(sv_.regione.begin(), sv_.regione.end())).boundingRect();
    std::vector<uint32_t> candidati;
    // The box of the region preselects primitives, and only records after dopoRecord are kept;
    // sorting them means the lowest matching record wins.
    lista->InRettangolo(box, [&](int i) {
        const uint32_t r = lista->primitive[size_t(i)].record;
        if (r > uint32_t(std::max(dopoRecord, 0)))
            candidati.push_back(r);
    });
    std::sort(candidati.begin(), candidati.end());
    candidati.erase(std::unique(candidati.begin(), candidati.end()), candidati.end());
    for (uint32_t r : candidati) {
        // Mode 1: every point of the entity inside; otherwise any point.
        const auto [primo, conta] = lista->PezziDi(r);
        bool tutti = true, almenoUno = false;
        for (int i = primo; i < primo + conta; ++i) {
            const Primitiva& p = lista->primitive[size_t(i)];
            std::vector<QPointF> punti;
            switch (p.tipo) {
            case Primitiva::Linea:
                punti = {p.a, p.b};
                break;
            // A circle is tested only at its four quadrant points.
            case Primitiva::Cerchio:
                punti = {p.a + QPointF(p.r, 0), p.a - QPointF(p.r, 0), p.a + QPointF(0, p.r),
                         p.a - QPointF(0, p.r)};
                break;
            case Primitiva::Poligono:
                punti.assign(lista->vertici.begin() + p.primoVertice,
                             lista->vertici.begin() + p.primoVertice + p.vertici);
                break;
            default:
                punti = {p.a};
                break;
            }
            for (const QPointF& q : punti) {
                const bool dentro = DentroPoligono(sv_.regione, q);
                tutti = tutti && dentro;
                almenoUno = almenoUno || dentro;
            }
        }
        // The first candidate that meets the mode is positioned, and the search ends.
        if (modo == 1 ? tutti : almenoUno) {
            stato_.trovato = true;
            Posiziona(r);
            return;
        }
    }
}

} // namespace engine
