#pragma once

#include "strips/DisegnaStrisceZona.h"

#include <QPointF>

namespace strips
{

// The working values of one layout call and the drawing steps all the
// layouts share. Offsets are given as in the vertical layout (dx across,
// dy along the strip); the horizontal layout turns them a quarter turn
// anticlockwise.
struct ContestoLayout {
    ContestoLayout(engine::DrawingEngine& d, const ParametriStrisce& par, const BoxZona& b,
                   StrisceDisegnate& o);

    engine::DrawingEngine& dbc;
    const ParametriStrisce& p;
    const BoxZona& box;
    StrisceDisegnate& out;
    double U;
    bool verticale;

    int linea = 1;        // line counter, from 1
    double posizione = 0; // x of the line (vertical), y (horizontal)
    QString codiceCorrente, codiceInizio, codiceOpposto;
    int coloreCorrente = 0, coloreInizio = 0, coloreOpposto = 0;
    int contatoreEtichetta = 1;
    int numeroStriscia = 1;
    int alternanza = 0; // pair toggle of the coupled layout

    int LineeTotali() const { return p.NumeroLinee * p.MolteplicitaLinee; }
    // Centre of the current line's strip, centred on the zone along its length.
    QPointF CentroLinea() const;
    QPointF Punto(const QPointF& c, double dx, double dy) const;

    void InserisciStriscia(int i, const QPointF& c, double lunghezza);
    void InserisciAttacco(QVector<QString>& ids, int i, const QPointF& punto, const QString& codice,
                          int colore);
    void Etichetta(int i, const QPointF& c);
};

// Connection codes and their colours.
namespace codici
{
inline const QString Mandata = QStringLiteral("A");
inline const QString Ritorno = QStringLiteral("R");
inline const QString Serie = QStringLiteral("BSE");
inline const QString Abbinato = QStringLiteral("ABB");
inline const QString MandataD = QStringLiteral("DSA");
inline const QString RitornoD = QStringLiteral("DSR");
constexpr int ColoreMandata = 6, ColoreRitorno = 4, ColoreSerie = 10, ColoreAbbinato = 8;
constexpr int ColoreMandataD = 13, ColoreRitornoD = 11;
} // namespace codici

// The per-line steps.
void LineaSerieB(ContestoLayout& c);
void LineaSerieD(ContestoLayout& c);
void LineaAttacchi(ContestoLayout& c);

} // namespace strips
