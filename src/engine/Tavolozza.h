#pragma once

#include <QColor>
#include <array>

namespace engine
{

// The 256 colour indexes of the drawing (1 red, 2 yellow, 3 green, 4 cyan,
// 5 blue, 6 magenta, 7 black on the white canvas, 8 and 9 greys, then the
// usual CAD hue wheel). 256 means "by layer", 0 "by block".
class Tavolozza
{
public:
    Tavolozza();
    QColor Colore(int indice) const;
    void Imposta(int indice, const QColor& colore);
    static constexpr int DaLayer = 256;
    static constexpr int DaBlocco = 0;

private:
    std::array<QColor, 256> colori_;
};

} // namespace engine
