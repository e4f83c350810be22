#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>
#include <cstdint>

namespace engine
{

// One drawable shape of an entity, in drawing units (y up). A block
// reference becomes the shapes of its block, placed.
struct Primitiva {
    enum Tipo : uint8_t { Linea, Punto, Cerchio, Testo, Poligono, Percorso, Immagine };
    Tipo tipo = Linea;
    uint8_t stile = 7; // polygons: 1 marked, 7 normal; paths: 1 filled, 2 tinted, else outlined
    char giustificazione = 'L'; // texts: 'C' centred, 'L' left
    bool daBlocco = false;      // a shape of a block reference
    bool morto = false;         // not drawn: a free slot of its list, or an unread image
    int16_t colore = 7;         // resolved colour index (-1 beyond the short range: painted black)
    int layer = 0;
    int linea = 0;       // resolved line type
    uint32_t record = 0; // the entity's record number
    // Where its painted extent is kept in the list's `ingombri` when it reaches
    // beyond its box (texts, the shapes of a block reference); -1: its box.
    int ingombro = -1;
    // Where its box is kept in the list's `boxFissi` (measured where it was
    // made, costly to work out, or shared by a block reference's shapes); -1:
    // worked out from the shape when asked (lines, points, circles).
    int box = -1;
    union {
        int testo = -1;   // texts: index into the list's texts
        int primoVertice; // polygons: first of its range in the list's vertices
        int percorso;     // paths, images: index into the list's paths, images
    };
    union {
        int font = -1; // texts: index into the list's text styles (-1: default)
        int vertici;   // polygons: how many vertices
    };
    QPointF a, b;         // line ends; point, centre, text or polygon anchor in a
    double r = 0;         // radius, text height
    double rotazione = 0; // degrees

    static int16_t IndiceColore(int c)
    {
        return c >= INT16_MIN && c <= INT16_MAX ? int16_t(c) : int16_t(-1);
    }
};

} // namespace engine
