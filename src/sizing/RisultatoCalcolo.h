#pragma once

#include <QtGlobal>

namespace sizing
{

// Result of sizing the strips of one zone.
struct RisultatoCalcolo {
    qint16 IDModello = 0;         // ID of the chosen Calidorane row; -1: no model
    double NLinee = 0;            // number of lines (whole)
    double InterasseLinee = 0;    // spacing of the lines, m
    double Resa = 0;              // output of the strip row, W
    double Portata = 0;           // flow of one circuit, kg/h
    double PortataTubo = 0;       // flow in one tube of the strip, kg/h
    double DpLinea = 0;           // pressure drop of one circuit, daPa
    double LarghezzaStriscia = 0; // width of one strip of the model, m
    double ContH2O = 0;           // water content of the strip row, litres
};

// One sub-zone of a D-series row: its length and the strip laid in it.
struct LunghezzaSottozona {
    double Lunghezza = 0;      // m
    double LunghezzaCalid = 0; // whole metres
};

// Output of one drawn strip piece.
struct ResaStriscia {
    double ResaLinea = 0;      // output of the piece, W
    double ResaAggiuntiva = 0; // fixed additional (header) output of the row, W
    double DpLinea = 0;        // pressure drop of the piece, daPa
};

} // namespace sizing
