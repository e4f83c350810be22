/*
 * Builds the 256-entry palette per instance; lookups outside 0..255 give black, and writes may
 * replace any entry except index 0.
 */
#include "engine/Tavolozza.h"

namespace engine
{

Tavolozza::Tavolozza()
{
    const QColor base[10] = {Qt::black,
                             QColor(255, 0, 0),
                             QColor(255, 255, 0),
                             QColor(0, 255, 0),
                             QColor(0, 255, 255),
                             QColor(0, 0, 255),
                             QColor(255, 0, 255),
                             Qt::black,
                             QColor(128, 128, 128),
                             QColor(192, 192, 192)};
    for (int i = 0; i < 10; ++i)
        colori_[size_t(i)] = base[i];
    // 10-249: 24 hues x 5 values x (full, pale); 250-255 greys.
    for (int i = 10; i < 250; ++i) {
        // Ten indexes per hue step of 15 degrees: index 37 gives hue 30, k 7, value 255 - 3*40 =
        // 135, and saturation 127 since k is odd.
        const int hue = ((i - 10) / 10) * 15;
        const int k = (i - 10) % 10;
        const int valore = 255 - (k / 2) * 40;
        const int saturazione = k % 2 ? 127 : 255;
        colori_[size_t(i)] = QColor::fromHsv(hue % 360, saturazione, valore);
    }
    for (int i = 250; i < 256; ++i) {
        // Index 250 gives grey 51, and each next index is 40 brighter, up to 251 at index 255.
        const int g = 51 + (i - 250) * 40;
        colori_[size_t(i)] = QColor(g, g, g);
    }
}

QColor Tavolozza::Colore(int indice) const
{
    if (indice < 0 || indice > 255) return Qt::black;
    return colori_[size_t(indice)];
}

void Tavolozza::Imposta(int indice, const QColor& colore)
{
    if (indice >= 1 && indice <= 255) colori_[size_t(indice)] = colore;
}

} // namespace engine
