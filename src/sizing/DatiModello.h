#pragma once

#include <QString>

namespace sizing
{

// The coefficients of one strip model (a row of the archive's Calidorane).
struct DatiModello {
    int ID = 0;
    QString Modello;
    double Larghezza = 0;    // width of one strip, m
    double C1 = 0, N1 = 0;   // output per metre of line: C1 * dT ^ N1, W/m
    double C2 = 0, N2 = 0;   // fixed additional output of a row: C2 * dT ^ N2, W
    int Ntubi = 0;           // tubes in one strip
    double KdpCollD = 0;     // pressure-drop coefficient, headers on the same side
    double KdpCollB = 0;     // pressure-drop coefficient, headers on opposite sides
    double Espdp = 0;        // exponent of the flow in the pressure drop
    double ContH2O_ST = 0;   // water per metre of line, standard execution, litres
    double ContH2O_SP = 0;   // water per metre of line, special execution, litres
    double ContH2O_Coll = 0; // water of the headers of one circuit, litres
};

// The inputs of a sizing call, as the strip data dialog gathers them.
struct DatiStriscia {
    double TempMandata = 0;          // supply water temperature, C
    double DT = 0;                   // water temperature drop, K
    double TempAmbiente = 0;         // room temperature of the zone, C
    double LunghezzaLinee = 0;       // length of one line (of the piece, for one piece), m
    double LarghezzaZona = 0;        // zone side across which the lines lie, m
    double AltezzaInstallazione = 0; // installation height, m
    int ValoreY = 1;                 // 1, or 2 for double lines
    int TipoAttacco = 0;             // connection type 0..4
    double Fabbisogno = 0;           // heat requirement of the zone, W
    int TipoEsecuzione = 0;          // 0 standard, other values special execution
};

} // namespace sizing
