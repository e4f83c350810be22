#pragma once

#include "project/DatiDisegno.h"

#include <QString>
#include <array>

namespace project
{

// Page numbers of PaginaCorrente (5 is never used).
namespace Pagina
{
constexpr int Nessuna = 0;
constexpr int DatiGenerali = 1;
constexpr int DisegnoZone = 2;
constexpr int DatiZone = 3;
constexpr int DatiCalid = 4;
constexpr int DisegnoUSP = 6;
constexpr int DisegnoTubi = 7;
constexpr int CalcoloTubi = 8;
} // namespace Pagina

// The state of one open project window, with the values it has when the
// window loads. Fields named after a DatiGenerali field are the window's
// working copy of that setting, read once when the project is bound and
// stored back field by field by the commands that change them.
// The drawing fields shared with the drawing set-ups (the graphic-database
// names of MAIN and CALID, drawing area, background, border, Unita, block
// ids, TipoLineaCorrente) come from DatiDisegno.
struct StatoProgetto : DatiDisegno {
    // The last accepted drawing point (drawing units).
    double Curr_X_Click = 0, Curr_Y_Click = 0;
    // Ends of the pipe line found last by the pipe split.
    double Line_Ini_X = 0, Line_Ini_Y = 0, Line_End_X = 0, Line_End_Y = 0;
    // A row change in the zone or strip grid highlights its zone.
    bool EvidenziaZona = false;

    // Scratch and grid graphic databases: the project folder followed by
    // DBCAppoggio and DBCGrid.
    QString NomeDBGraficoAPP, NomeDBGraficoGRID;

    // Interaction mode of the canvas, 0 idle.
    qint16 ModoComando = 0;
    // Page shown (Pagina::...), 0 until the project is bound.
    qint16 PaginaCorrente = Pagina::Nessuna;
    // Grid and snap steps and the forced grid node (metres).
    double PassoHGrid = 2, PassoVGrid = 2;
    double PassoHSnap = 1, PassoVSnap = 1;
    double PosizioneXNodo = 0, PosizioneYNodo = 0;
    // First grid and snap nodes (drawing units).
    double PrimoNodoGrigliaX = 0, PrimoNodoGrigliaY = 0;
    double PrimoNodoSnapX = 0, PrimoNodoSnapY = 0;
    bool StatoGriglia = false, StatoSnap = false, StatoORTHO = false;

    // Linear pressure drop for pipe sizing (daPa/m).
    double DpLineareTubi = 0;
    // Text heights of the strip and segment numbers (metres before scaling).
    double DimTestoCalid = 0.2, DimTestoRete = 0.2;

    // Engine id of the door-unit block.
    QString IDBloccoUSP;

    // Snap tolerance of the zone corners.
    double TolleranzaAggancio = 0.1;

    // Display switches.
    bool MostraLocale = true, MostraZone = true, MostraSfondo = true;
    bool MostraNumeriAndata = true, MostraNumeriRitorno = true, MostraNumeriCalid = true;
    bool PanAttivo = false, PanInCorso = false;

    // Colours given in turn to new zone polygons.
    std::array<qint32, 6> ColoriZone{8, 9, 10, 11, 12, 13};
    qint16 IndiceColoreZona = 0;

    StatoProgetto()
    {
        DimensioneDisegnoH = 100;
        DimensioneDisegnoV = 100;
        OpzioneSfondo = 0; // until bound
    }

    // Page state.
    bool PaginaCalcoloAttiva = false;
    bool ZoomAdattaEseguito = false;
    QString StileZoneCorrente;
    QString IDZonaEvidenziata;
    qint32 TrattoEvidenziato = 0;
    qint16 ReteVisualizzata = 0;
    bool SelezioneAttiva = false;
    QString IDUSPSelezionato;
    bool PopupAperto = false;
};

} // namespace project
