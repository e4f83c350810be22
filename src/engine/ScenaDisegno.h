#pragma once

#include "engine/CacheTesti.h"
#include "engine/DisegnatoreScena.h"
#include "engine/ListaVisualizzazione.h"
#include "engine/Tavolozza.h"

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QTransform>
#include <atomic>
#include <memory>
#include <utility>
#include <vector>

namespace engine
{

// What the drawing's image shows, taken from the view's state: enough to
// paint it on any thread while the engine goes on.
struct ScenaDisegno {
    QSize dimensione;
    qreal dpr = 1;
    QTransform mondoAPixel;
    double dpiCarta = 0; // dots per inch of the paper printed on; 0 on screen
    // On paper: layers of the passes whose dashed lines have dashes of their own.
    std::vector<TratteggioDelLayer> tratteggiLayer;
    Tavolozza tavolozza;
    QImage raster; // null when not shown
    QTransform rasterAPixel;
    std::shared_ptr<const ListaVisualizzazione> riferimento; // null when not shown
    struct Passata {
        std::shared_ptr<const ListaVisualizzazione> lista;
        std::vector<int> dipinti;
        uint64_t versione = 0;
    };
    std::vector<Passata> passate;
    // Everything the image depends on but the lists' in-place changes; the
    // view's one leaves out the window too.
    QByteArray firma;
    QByteArray firmaVista;

    // The shapes each list shows in an area of the image (the plan's first,
    // then each pass's), in paint order.
    using Scelte = std::vector<std::vector<int>>;
    // Those of each of `aree` (pixels) in share `parte` of `parti` of each
    // list's paint order: chosen once for an image painted in bands, by its
    // threads together, so that each band looks only at its own shapes.
    std::vector<Scelte> Scegli(const std::vector<QRect>& aree, int parte = 0, int parti = 1) const;
    // Paints the drawing in the pixels `area` only (white under it); stops
    // early when `annulla` is set. `scelte`: this scene's for `area`, every
    // share's in turn, or null.
    void Dipingi(QPainter& p, const QRect& area, CacheTesti* cache,
                 const std::atomic<bool>* annulla = nullptr,
                 const std::vector<const Scelte*>* scelte = nullptr) const;
    // Horizontal bands over the image and the thread of each (0..fili-1).
    // Bands are fixed to the drawing, so a text keeps its thread (and its
    // layout) when the view moves up or down.
    std::vector<std::pair<int, QRect>> Bande(int fili) const;
    // The pixels that changed since `prima` was painted, when only the lists
    // changed in place; false when the image must be painted again whole.
    bool Ritocchi(const ScenaDisegno& prima, std::vector<QRect>& zone) const;
};

} // namespace engine
