#pragma once

#include "engine/TestoDxf.h"

#include <QPainterPath>
#include <QPointF>
#include <QString>
#include <QTransform>
#include <vector>

namespace engine::dxf
{

// An entity of a plan as read, in the coordinates of its block (or of model
// space): what the expansion places, once per reference.
struct Forma {
    enum Tipo : uint8_t { Linea, Punto, Cerchio, Tratto, Area, Scritta, Inserto, Immagine };
    Tipo tipo = Linea;
    bool specchio = false; // -Z extrusion: x mirrored
    bool carta = false;    // in paper space: not shown
    bool chiusa = false;   // polylines
    bool tinta = false;    // areas: a light tint, not a fill
    int layer = 0;
    int colore = 256; // 256 by layer, 0 by block
    int linea = -1;   // -1 by layer, -2 by block, 0 continuous, else a line type + 1
    double scalaLinea = 1;
    QPointF a, b; // line ends; point; centre; text or insert point
    double r = 0; // radius; text or insert rotation (degrees)
    QPainterPath percorso;
    std::vector<Corsa> corse;
    // Inserts.
    QString blocco;
    double sx = 1, sy = 1;
    int colonne = 1, righe = 1;
    double passoC = 0, passoR = 0;
    // Dimensions: the shapes drawn from their points when their block is missing.
    int riserva = -1;
    // Images: pixel -> block coordinates, and the image definition's handle.
    QTransform posa;
    int immagine = -1;
};

struct Layer {
    QString nome;
    int colore = 7;
    int linea = 0; // 0 continuous, else a line type + 1
    bool spento = false;
    bool congelato = false;
};

struct Blocco {
    QPointF base;
    std::vector<Forma> forme;
    bool esterno = false; // an external reference: its contents are elsewhere
};

} // namespace engine::dxf
