#pragma once

#include <QString>
#include <optional>

namespace project
{
class mProgetto;
}

namespace units
{

// The catalogue data of a door-unit model (USP_DatiTecnici).
struct DatiTecniciUSP {
    double resaAcqua1 = 0;     // W at a 65 K mean water-to-air difference
    double kae = 0, esp = 0;   // pressure drop daPa = Kae x flow ^ Esp (kg/h)
    double contenutoAcqua = 0; // dm3
    double portataAria = 0;    // as the archive stores it
};

// What a unit gives at its zone's temperature.
struct RisultatoUSP {
    double portata = 0; // kg/h, whole
    double dp = 0;      // daPa, whole
    double resa = 0;    // W, whole
    double contH2O = 0;
    double portataAria = 0;
};

// The first USP_DatiTecnici row of the model in the archive file; nothing
// when the model has none. A missing archive raises.
std::optional<DatiTecniciUSP> LeggiDatiTecniciUSP(const QString& archivio, qint32 modello);

// The correction of the nominal output for the water temperature drop dt:
// 1 when the mean difference is below 10 K or the drop itself is 10 K or
// less, otherwise 1 - 0.0028 x sqrt(dt^2 - 100).
double FattoreCorrezioneUSP(double deltaT, double dt);

// Output, flow and pressure drop of the model with supply temperature
// tMandata, temperature drop dt and zone temperature tZona, each rounded
// to a whole number as the "0" format rounds. Nothing when the unit cannot
// heat there (mean difference or drop not above 0) or a value is not a
// finite number.
std::optional<RisultatoUSP> CalcolaUSP(const DatiTecniciUSP& dati, double tMandata, double dt,
                                       double tZona);

// The same for the model of the archive ARCHIVIOTH, with TMandata and DT of
// the project's general data (the current row of the window's
// DataDatiGenerali). Nothing on any failure, the archive's included.
std::optional<RisultatoUSP> CalcolaUSPProgetto(project::mProgetto& p, qint32 modello, double tZona);

} // namespace units
