#pragma once

#include "engine/Primitiva.h"

#include <QHash>
#include <QImage>
#include <QLineF>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <QTransform>
#include <functional>
#include <memory>
#include <vector>

namespace engine
{

class DatabaseGrafico;

// What a database (or a background plan) looks like, ready to paint and to
// search: the shapes of every entity, in paint order layer by layer, with a grid
// of cells over the drawing for the shapes near a point or inside a window.
// It is rebuilt from the records whenever the database has changed.
class ListaVisualizzazione
{
public:
    struct Layer {
        QString nome;
        int colore = 7;
        int linea = 0;
    };
    // The shapes of one layer: a range of `ordine`.
    struct Strato {
        int layer = 0;
        int primo = 0;
        int conta = 0;
    };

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
    // Live shapes in paint order: by layer id, then by record, then as read.
    std::vector<int> ordine;
    std::vector<Strato> strati; // by layer id
    std::vector<int> rango;     // shape -> its place in `ordine` (-1 when dead)
    // Shapes of each entity record: first index and count (0 when none).
    std::vector<std::pair<int, int>> perRecord;
    std::pair<int, int> PezziDi(uint32_t record) const
    {
        return record < perRecord.size() ? perRecord[record] : std::pair<int, int>{0, 0};
    }
    QRectF estensione;
    uint64_t generazione = 0;

    // Shapes whose box meets the rectangle (each once).
    void InRettangolo(const QRectF& r, const std::function<void(int)>& f) const;
    // Distance test of one shape against a point.
    bool Colpisce(const Primitiva& p, const QPointF& punto, double tolleranza) const;
    // The lowest record number above `dopo` with a shape within reach; 0 when none.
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
