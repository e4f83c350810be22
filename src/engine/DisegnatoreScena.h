#pragma once

#include "engine/ListaVisualizzazione.h"
#include "engine/Tavolozza.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QSet>
#include <QTransform>
#include <memory>

namespace engine
{

// Paints display lists with a QPainter through a drawing-to-pixel transform.
class DisegnatoreScena
{
public:
    DisegnatoreScena(QPainter& p, const QTransform& mondoAPixel, const Tavolozza& tavolozza);

    // The layers listed (all when null), only what meets the visible area.
    void Disegna(const ListaVisualizzazione& l, const QSet<int>* layers);
    // Every piece of the list in one colour, or in its own when the colour is invalid.
    void DisegnaTutto(const ListaVisualizzazione& l, const QColor& colore, qreal spessore = 0);

    static QPen Penna(const QColor& c, int linea, qreal spessore = 0);

private:
    void DisegnaPezzo(const ListaVisualizzazione& l, const Primitiva& p, const QColor& c);
    void DisegnaTesto(const ListaVisualizzazione& l, const Primitiva& p, const QColor& c);

    QPainter& p_;
    QTransform m_;
    const Tavolozza& tavolozza_;
    QRectF visibile_; // in drawing units
    double scala_;    // pixels per drawing unit
    int pixelFont_ = -1;
    std::unique_ptr<QFontMetricsF> metrica_;
};

} // namespace engine
