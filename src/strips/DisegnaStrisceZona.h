#pragma once

#include <QString>
#include <QVector>

namespace engine
{
class DrawingEngine;
}

namespace strips
{

// One sub-zone of a D-series zone: its length along the strips and the
// length of the strip laid in it (metres).
struct SottozonaStriscia {
    double Lunghezza = 0;
    double LunghezzaCalid = 0;
};

// The sized strip design of one zone, as the layout reads it. Lengths in
// metres; UnitaDisegno drawing units per metre.
struct ParametriStrisce {
    QString ModelloStriscia;
    QString NomeDBMain;
    QString NomeDBCalid;
    QString IDGraficoZona; // zone polygon in NomeDBMain, layer name in NomeDBCalid
    double LunghezzaLinea = 0;
    int NumeroLinee = 0;
    int CodiceOrientamento = 0; // 2 vertical strips, 1 horizontal
    int CodiceVerso = 0;        // 4 connections at end A, 8 at end B
    double Interasse = 0;
    double Larghezza = 0;
    double UnitaDisegno = 1;
    int MolteplicitaLinee = 1;
    int TipoAttacco = 0; // 0 D same side, 1 B opposite, 2 B coupled, 3 D series, 4 B series
    QString AttaccoIniziale = QStringLiteral("0");
    int ColoreIniziale = 0;
    int NumeroZona = 0;
    bool IngressoBassoSinistra = false;
    QVector<SottozonaStriscia> Sottozone{SottozonaStriscia{}};
    double DimTestoCalid = 0.2; // label height, m
};

// Per strip slot i: what was drawn. A slot with an empty IDStriscia holds
// no strip.
struct StrisceDisegnate {
    QVector<QString> IDStriscia, IDAttacco1, IDAttacco2, IDAttacco3, IDAttacco4;
    QVector<QString> IDTesto, TestiNumero;
    QVector<int> NumeriStriscia;
    QVector<double> LunghezzeStrisce;
    QVector<int> ProgressiviDSerie;

    void Dimensiona(int n);
    int Numero() const { return int(IDStriscia.size()); }
};

// The zone's box in drawing units, from every vertex of its polygon.
struct BoxZona {
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    double Larghezza() const { return maxX - minX; }
    double Altezza() const { return maxY - minY; }
    double CentroX() const { return minX + Larghezza() / 2; }
    double CentroY() const { return minY + Altezza() / 2; }
};

// The box of the zone polygon; false when the database holds no vertex of it.
bool LeggiBoxZona(engine::DrawingEngine& dbc, const QString& nomeDBMain, const QString& idZona,
                  BoxZona& box);

// Slots of a layout: lines x sub-zones (type 3) x multiplicity.
int NumeroSlot(const ParametriStrisce& p);

// Lays out the strips of one zone in the strip graphic database on the
// zone's layer (made when missing): every strip a CALIDORANA reference,
// its connections ATTACCO references carrying their code in TEXT and
// colour in ECOLOR, a number label per strip. The output arrays are sized
// and cleared first. An orientation other than 1 and 2 draws nothing; a
// D series whose last sub-zone has no strip returns with the output as it
// was. The zone polygon must exist (the caller checks). A failure of the
// drawing component passes to the caller with the entities drawn so far
// listed in `out`.
void DisegnaStrisceZona(engine::DrawingEngine& dbc, const ParametriStrisce& p, const BoxZona& box,
                        StrisceDisegnate& out);

} // namespace strips
