#pragma once

#include "engine/TestoDxf.h"

#include <QLineF>
#include <QPainterPath>
#include <QPointF>
#include <string>
#include <vector>

struct DL_DimensionData;
struct DL_DimAlignedData;
struct DL_DimLinearData;
struct DL_DimRadialData;
struct DL_DimDiametricData;

namespace engine::dxf
{

// The header's dimension sizes: text height, arrow size and their scale.
struct MisureQuote {
    double testo = 2.5, freccia = 2.5, scala = 1;
    // Takes $DIMTXT, $DIMASZ and $DIMSCALE; leaves other variables alone.
    void Variabile(const std::string& chiave, double valore);
    double AltezzaTesto() const { return testo * scala; }
    double Freccia() const { return freccia * scala; }
};

// What a dimension whose block is missing shows, drawn from its own points:
// its lines, oblique ticks of the arrow size where the dimension line ends,
// and its text laid out about the text's middle point along the dimension line.
struct FiguraQuota {
    std::vector<QLineF> linee;
    std::vector<Corsa> corse; // in the text's own frame
    QPointF centro;           // the text's middle point
    double angolo = 0;        // of the text, degrees
    bool Vuota() const { return linee.empty() && corse.empty(); }
};

// `punti` are line ends in pairs, the dimension line the third pair; the
// measure replaces "<>" in `testo`, or is the text when there is none.
// Without points only a text of the dimension's own is shown.
FiguraQuota DisegnaQuota(Metrica& m, const Carattere& c, const std::vector<QPointF>& punti,
                         double misura, QString testo, const QPointF& centro, const MisureQuote& q);

// The points of each kind of dimension, as DisegnaQuota takes them, and its measure.
std::vector<QPointF> PuntiQuota(const DL_DimensionData& d, const DL_DimAlignedData& e,
                                double& misura);
std::vector<QPointF> PuntiQuota(const DL_DimensionData& d, const DL_DimLinearData& e,
                                double& misura);
std::vector<QPointF> PuntiQuota(const DL_DimensionData& d, const DL_DimRadialData& e,
                                double& misura);
std::vector<QPointF> PuntiQuota(const DL_DimensionData& d, const DL_DimDiametricData& e,
                                double& misura);

// A feature control frame in its own frame (the point at the origin, along
// x): its fields (split by %%v) each in a box of its own, rows (split by ^J)
// one under the other; the point is the middle of the first row's left side.
struct FiguraTolleranza {
    QPainterPath cornici;
    std::vector<Corsa> corse;
};
FiguraTolleranza DisegnaTolleranza(Metrica& m, const Carattere& c, const QString& testo,
                                   double altezza);

// An entity dxflib does not pass on, read from its groups: arc dimensions,
// tolerance frames and tables.
struct EntitaGrezza {
    int tipo = 0; // 1 arc dimension, 2 tolerance, 3 table
    std::string blocco, layer, testo;
    QPointF p, direzione{1, 0};
    int colore = 256;
    bool carta = false;
    std::vector<unsigned int> letti; // codes read: a table keeps their first values

    // The kind for an entity's name (0: none of these).
    static int Tipo(const std::string& nome);
    void Leggi(unsigned int codice, const std::string& valore);
    double Angolo() const; // of its direction, degrees
};

} // namespace engine::dxf
