#pragma once

#include "engine/Primitiva.h"

#include <QHash>
#include <QImage>
#include <QLineF>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <QTransform>
#include <algorithm>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine
{

class DatabaseGrafico;

// What a database (or a background plan) looks like, ready to paint and to
// search: the shapes of every entity, in paint order layer by layer, with a grid
// of cells over the drawing for the shapes near a point or inside a window.
// A write changes only the shapes of the records it touched: they leave their
// cells and places in the paint order and their new readings take them.
class ListaVisualizzazione
{
public:
    struct Layer {
        QString nome;
        int colore = 7;
        int linea = 0;
    };
    // The shapes of one layer in paint order (by record, then as read). Only
    // while the list follows writes, the place of a dead shape i holds -1 - i
    // until a new reading of its record takes it or it goes.
    struct Strato {
        int layer = 0;
        std::vector<int> pezzi;
    };
    // Where a shape stands in the paint order.
    struct Posto {
        int strato = -1;
        int indice = -1;
    };

    ListaVisualizzazione();

    static std::shared_ptr<ListaVisualizzazione> DaDatabase(const DatabaseGrafico& db);
    // The shapes of the listed records only (feedback images, highlights).
    static std::shared_ptr<ListaVisualizzazione> DaRecord(const DatabaseGrafico& db,
                                                          const std::vector<uint32_t>& records);
    // Brings the list in step with the records changed since it was made;
    // false when it must be made again (layers, blocks or too many changes).
    bool Aggiorna(const DatabaseGrafico& db);
    // For shapes made elsewhere (a background plan); builds the paint order and the grid.
    void Completa();

    std::vector<Primitiva> primitive;
    // Boxes kept rather than worked out from the shape, and the painted
    // extents of the shapes that reach beyond their boxes.
    std::vector<QRectF> boxFissi;
    std::vector<QRectF> ingombri;
    // The shape's box, for searches (texts: an estimate of their size).
    QRectF Box(const Primitiva& p) const
    {
        if (p.box >= 0)
            return boxFissi[size_t(p.box)];
        if (p.tipo == Primitiva::Linea) {
            // As QRectF(a, b).normalized(), here where every shape in view asks.
            double x = p.a.x(), y = p.a.y(), w = p.b.x() - x, h = p.b.y() - y;
            if (w < 0) {
                x += w;
                w = -w;
            }
            if (h < 0) {
                y += h;
                h = -h;
            }
            return QRectF(x, y, w, h);
        }
        return BoxDellaForma(p);
    }
    // The box worked out from the shape itself.
    QRectF BoxDellaForma(const Primitiva& p) const;
    // Keeps the box measured where the shape was made, unless it is the one
    // worked out from the shape.
    void FissaBox(Primitiva& p, const QRectF& box);
    // Everything painted for the shape lies inside, at any zoom.
    QRectF IngombroDi(const Primitiva& p) const
    {
        return p.ingombro < 0 ? Box(p) : ingombri[size_t(p.ingombro)];
    }
    std::vector<QPointF> vertici;
    std::vector<QString> testi;
    // Text styles: font family, weight (400 normal, 700 bold), width factor.
    struct Font {
        QString famiglia;
        int peso = 400;
        double larghezza = 1.0;
        bool corsivo = false;
    };
    std::vector<Font> fonts;
    // Curves and fills (a background plan's arcs, splines, hatches, solids).
    std::vector<QPainterPath> percorsi;
    // Rasters placed in the drawing: pixel -> drawing units.
    struct Immagine {
        QImage immagine;
        QTransform posa;
    };
    std::vector<Immagine> immagini;
    // Line types of a plan: dash lengths in drawing units (> 0 dash, < 0 gap,
    // 0 dot), for shapes whose `linea` is kPrimoTratteggio + index.
    static constexpr int kPrimoTratteggio = 16;
    std::vector<std::vector<double>> tratteggi;
    QHash<int, Layer> layers;
    std::vector<Strato> strati; // by layer id
    std::vector<Posto> posto;   // shape -> its place (strato -1 when dead)
    // The place of the first shape of each layer in the whole paint order,
    // and one more entry for the end.
    std::vector<int> inizioStrato;
    // Shapes of each entity record: first index and count (0 when none).
    std::vector<std::pair<int, int>> perRecord;
    std::pair<int, int> PezziDi(uint32_t record) const
    {
        return record < perRecord.size() ? perRecord[record] : std::pair<int, int>{0, 0};
    }
    // Every shape lies inside (after writes it may be larger than needed).
    QRectF estensione;
    // Everything painted lies inside (texts reach beyond their boxes).
    const QRectF& Ingombro() const { return tutto_; }
    uint64_t generazione = 0;
    // Which list this is (never reused) and how often it changed in place.
    uint64_t serie = 0;
    uint64_t versione = 0;
    // Where shapes were taken away or added since version v (their painted
    // extent); false when the record of changes no longer reaches back.
    bool CambiamentiDa(uint64_t v, std::vector<QRectF>& zone) const;

    // Shapes whose box meets the rectangle; a shape may come more than once.
    template <class F> void InRettangolo(const QRectF& r, F&& f) const
    {
        PerOgniVicino(r.normalized(), 0, false, f);
    }
    // Shapes whose painted extent meets the rectangle; a shape may come more than once.
    template <class F> void DaDipingereIn(const QRectF& r, F&& f) const
    {
        PerOgniVicino(r.normalized(), sporgenza_, true, f);
    }
    // Distance test of one shape against a point.
    bool Colpisce(const Primitiva& p, const QPointF& punto, double tolleranza) const;
    // The lowest record number above `dopo` with a shape within reach; 0 when none.
    uint32_t CercaInPunto(const QPointF& punto, double tolleranza, uint32_t dopo) const;
    static QRectF BoxTesto(const Primitiva& p, int caratteri);
    // The smallest rectangle holding both: united() leaves out one without
    // area, points and flat lines count here.
    static QRectF Unito(const QRectF& a, const QRectF& b);

private:
    void PreparaPercorsi() const;
    // Cells hold shapes by their box; the painted extent of a shape in a cell
    // reaches at most `oltre` beyond its box.
    template <class F> void PerOgniVicino(const QRectF& q, double oltre, bool dipinto, F& f) const
    {
        if (primitive.empty())
            return;
        auto prova = [&](int i) {
            const Primitiva& p = primitive[size_t(i)];
            const QRectF b = dipinto ? IngombroDi(p) : Box(p);
            if (b.left() <= q.right() && b.right() >= q.left() && b.top() <= q.bottom() &&
                b.bottom() >= q.top())
                f(i);
        };
        for (int i : grandi_)
            prova(i);
        if (nx_ == 0 || q.right() < tutto_.left() || q.left() > tutto_.right() ||
            q.bottom() < tutto_.top() || q.top() > tutto_.bottom())
            return;
        int x1, y1, x2, y2;
        Cella(q.left() - oltre, q.top() - oltre, x1, y1);
        Cella(q.right() + oltre, q.bottom() + oltre, x2, y2);
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) {
                const size_t c = size_t(y) * size_t(nx_) + size_t(x);
                for (int k = inizio_[c], fine = k + conta_[c]; k < fine; ++k)
                    prova(voci_[size_t(k)]);
                if (oltre_.empty())
                    continue;
                if (const auto it = oltre_.find(int(c)); it != oltre_.end())
                    for (int i : it->second)
                        prova(i);
            }
    }
    void Cella(double x, double y, int& cx, int& cy) const
    {
        cx = Indice((x - grigliaOrigine_.x()) / cellaW_, nx_);
        cy = Indice((y - grigliaOrigine_.y()) / cellaH_, ny_);
    }
    // Clamped while still a double: far points of a narrow plan lie beyond an int.
    static int Indice(double cella, int quante)
    {
        if (!(cella > 0))
            return 0;
        return cella < quante - 1 ? int(cella) : quante - 1;
    }
    void CostruisciGriglia();
    void MettiInGriglia(int i);
    void TogliDaGriglia(int i);
    bool Grande(int i, int& x1, int& y1, int& x2, int& y2) const;
    void PreparaBox(int primo, int conta);
    void FissaIngombro(Primitiva& p, const QRectF& ingombro);
    // How wide a text can be painted, in heights.
    double LarghezzaTesto(const Primitiva& p);
    double AvanzamentoMassimo(int stile) const;
    void ContaStrati();
    void Segna(const QRectF& zona);
    // The record's shapes leave the grid and the paint order; their slots are
    // free for its new reading. Notes the layers that lost a place.
    void Togli(uint32_t record, std::vector<int>& strati);
    // The new reading of a record from `inizio` to the end goes into its
    // freed slots when it fits, else stays at the end.
    void Rimpiazza(uint32_t record, int inizio);
    void Colloca(uint32_t record, int primo, int conta);
    // The shape takes its layer's next place of its record, or a new place.
    void MettiInOrdine(int j);
    // The places no new reading took go from the paint order of the layers.
    void TogliPostiLiberi(std::vector<int>& strati);
    // Records from the end of the list move into free slots, so that the list
    // holds as many shapes as the drawing. Records move down over at most
    // kScorrimento shapes: free slots that would need more wait for new
    // readings (or the list is made again when they grow many).
    void Compatta();
    static constexpr int kScorrimento = 256;
    bool LiberaVersoFine();
    // The first of `conta` free slots in a row, all before `prima`; -1 when none.
    int Buco(int conta, int prima) const;
    void SpostaRecord(uint32_t record, int dove);
    void Sposta(int da, int a);

    int nx_ = 0, ny_ = 0;
    QPointF grigliaOrigine_;
    double cellaW_ = 1, cellaH_ = 1;
    // The shapes of each cell, one cell after the other: cell c's from
    // inizio_[c], conta_[c] of them, in room that ends at inizio_[c + 1];
    // those put in a cell with no room left wait in oltre_.
    std::vector<int> inizio_;
    std::vector<int> conta_;
    std::vector<int> voci_;
    std::unordered_map<int, std::vector<int>> oltre_;
    std::vector<int> grandi_;         // over many cells, or painted far beyond their box
    double sporgenza_ = 0;            // how far beyond its box a shape in a cell is painted
    std::vector<double> avanzamenti_; // per text style (the first: none), in ems
    // Slots of dead shapes, ascending: in neither the grid nor the paint order.
    std::set<int> liberi_;
    int postiLiberi_ = 0; // places of dead shapes in the paint order
    size_t aggiunti_ = 0; // shapes put in the grid since it was built
    QRectF tutto_;        // the painted extents of every shape
    // Painted extents changed by writes, each with the version it made.
    std::vector<std::pair<uint64_t, QRectF>> ritocchi_;
    uint64_t ritocchiDa_ = 0;
};

} // namespace engine
