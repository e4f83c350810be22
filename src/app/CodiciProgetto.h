#pragma once

// Coded values stored in the project database and shared by the subsystems.
namespace app
{

// Connection type of a strip row (DatiCalidorane.TipoAndataRitorno,
// LunghezzeStriscie.Tipo).
namespace TipoAttacco
{
constexpr int D = 0;         // supply and return on the same side
constexpr int B = 1;         // supply and return on opposite sides
constexpr int BAbbinato = 2; // one supply line and one return line, ValoreY 2
constexpr int DSerie = 3;    // strips in series over the sub-zones
constexpr int BSerie = 4;    // strips in series with B headers
} // namespace TipoAttacco

// Pipe kind (DatiTubi.Tipologia, DatiAnalisiReti.Tipologia).
namespace TipologiaTubo
{
constexpr int AndataRitorno = 1; // layer ANDATARITORNO
constexpr int Andata = 2;        // layer ANDATA
constexpr int Ritorno = 3;       // layer RITORNO
} // namespace TipologiaTubo

// Network type (DatiTubiCalcolo.TipoDiRete, DatiAnalisiReti.TipoDiTratto).
namespace TipoRete
{
constexpr int Andata = 2;
constexpr int Ritorno = 3;
constexpr int Abbinate = 4; // connection pipes of coupled strips
constexpr int DSerieA = 5;  // connection pipes of D-series strips (5 and 6
constexpr int DSerieB = 6;  // are always listed together)
constexpr int BSerie = 7;   // connection pipes of B-series strips
} // namespace TipoRete

// Node at a pipe end (DatiTubi.TipoNodoI, TipoNodoF).
namespace TipoNodo
{
constexpr int Convertito = 0; // rows converted from the older format
constexpr int PuntoLibero = 1;
constexpr int AttaccoAbbinato = 2; // connection code "ABB"
constexpr int AttaccoStriscia = 3; // "A", "R" or "AR"
constexpr int Centrale = 4;        // block CENTRALE
constexpr int SuTuboAndataRitorno = 5;
constexpr int SuTuboAndata = 6;
constexpr int SuTuboRitorno = 7;
constexpr int DSerieAndata = 8;  // "DSA"
constexpr int DSerieRitorno = 9; // "DSR"
constexpr int BSerie = 10;       // "BSE"
constexpr int AttaccoUSP = 11;   // "USPA", "USPR" or "USPAR"
} // namespace TipoNodo

// Terminal at the far end of a calculated segment (DatiTubiCalcolo.TipoEstremo,
// DatiAnalisiReti.TipoNodoCollegato): a strip's TipoAttacco (0..4), or a door unit.
namespace TipoEstremo
{
constexpr int UnitaPorta = 1000;
constexpr bool EStriscia(int tipo)
{
    return tipo >= 0 && tipo < UnitaPorta;
}
} // namespace TipoEstremo

// DatiGenerali.TipoEsecuzione.
namespace TipoEsecuzione
{
constexpr int Standard = 0; // welded tubes, up to 100 °C
constexpr int Speciale = 1; // seamless tubes, above 100 °C
} // namespace TipoEsecuzione

// DatiGenerali.OpzioneSfondo.
namespace OpzioneSfondo
{
constexpr int Nessuno = 1;
constexpr int Raster = 2;     // ".bmp"
constexpr int Vettoriale = 3; // ".dwg" or ".dxf"
} // namespace OpzioneSfondo

// DatiZone.TipoDiCalcolo: method of the zone's heat requirement.
namespace CalcoloZona
{
constexpr int ValoreQ = 1;
constexpr int QuotaVolume = 2;
constexpr int QuotaPercentuale = 3;
constexpr int Semplificato = 4;
} // namespace CalcoloZona

// DatiCalidorane.TipoDiCalcolo: sizing variant.
namespace VarianteCalcolo
{
constexpr int Automatico = 0; // model and number of lines
constexpr int ModelloDaLinee = 1;
constexpr int LineeDaModello = 2;
constexpr int ResaDaLineeEModello = 3;
} // namespace VarianteCalcolo

// DatiAnalisiReti.QualeRete.
namespace QualeRete
{
constexpr int Andata = 0;
constexpr int Ritorno = 1;
constexpr int Abbinate = 2;
} // namespace QualeRete

// DatiUSP.TipoTubi: coil tube material.
namespace TipoTubiUSP
{
constexpr int Acciaio = 1;
constexpr int Rame = 2;
} // namespace TipoTubiUSP

} // namespace app
