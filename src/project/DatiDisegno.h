#pragma once

#include <QString>

namespace project
{

// The project window's drawing fields that the drawing set-ups read and
// write (working copies of the DatiGenerali fields of the same names).
struct DatiDisegno {
    QString NomeDBGraficoMAIN;  // project folder + "DBCMain"
    QString NomeDBGraficoCALID; // project folder + "DBCCalid"
    bool AreaDimensionata = false;
    int OpzioneSfondo = 1; // 1 no plan, 2 raster plan, 3 vector plan
    QString NomeFileSfondo;
    double DimensioneDisegnoH = 0; // drawing units
    double DimensioneDisegnoV = 0;
    double StartX = 0;
    double StartY = 0;
    double Unita = 1; // drawing units per metre
    QString IDLineaBordo;
    int TipoLineaCorrente = 0;
    // Ids the set-ups write (trimmed, except IDLineaBordo).
    QString IDBloccoPilastro;
    QString IDBloccoCentrale;
    QString IDBloccoCalidorana;
    QString IDBloccoAttacco;
    QString IDStileTesto;
};

} // namespace project
