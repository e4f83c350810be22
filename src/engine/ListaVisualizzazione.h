#pragma once

#include "engine/Primitiva.h"

#include <QHash>
#include <QLineF>
#include <QRectF>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace engine
{

class DatabaseGrafico;

// What a database (or a background plan) looks like, ready to paint and to
// search: the pieces of every entity, batched by layer and pen, with a grid
// of cells over the drawing for the pieces near a point or inside a window.
// It is rebuilt from the records whenever the database has changed.
class ListaVisualizzazione
{
public:
    struct Layer {
        QString nome;
        int colore = 7;
        int linea = 0;
    };
    struct Lotto {
        int colore = 7;
        int linea = 0;
        std::vector<QLineF> linee;
    };
    struct Strato {
        std::vector<Lotto> lotti; // lines, by pen
        std::vector<int> altre;   // other pieces, by index
    };

    static std::shared_ptr<ListaVisualizzazione> DaDatabase(const DatabaseGrafico& db);
    // The pieces of the listed records only (feedback images, highlights).
    static std::shared_ptr<ListaVisualizzazione> DaRecord(const DatabaseGrafico& db,
                                                          const std::vector<uint32_t>& records);
    // For pieces made elsewhere (a background plan); builds batches and the grid.
    void Completa();

    std::vector<Primitiva> primitive;
    std::vector<QPointF> vertici;
    std::vector<QString> testi;
    QHash<int, Layer> layers;
    QHash<int, Strato> strati;
    // Pieces of each entity record: first index and count.
    QHash<uint32_t, std::pair<int, int>> perRecord;
    QRectF estensione;
    uint64_t generazione = 0;

    // Pieces whose box meets the rectangle (each once).
    void InRettangolo(const QRectF& r, const std::function<void(int)>& f) const;
    // Distance test of one piece against a point.
    bool Colpisce(const Primitiva& p, const QPointF& punto, double tolleranza) const;
    // The lowest record number above `dopo` with a piece within reach; 0 when none.
    uint32_t CercaInPunto(const QPointF& punto, double tolleranza, uint32_t dopo) const;
    static QRectF BoxTesto(const Primitiva& p, int caratteri);

private:
    void CostruisciGriglia();
    int Cella(double x, double y, int& cx, int& cy) const;

    int nx_ = 0, ny_ = 0;
    double cellaW_ = 1, cellaH_ = 1;
    std::vector<std::vector<int>> celle_;
    std::vector<int> grandi_;
    mutable std::vector<uint32_t> visita_;
    mutable uint32_t turno_ = 0;
};

} // namespace engine
