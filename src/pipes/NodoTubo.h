#pragma once

#include <QString>
#include <array>

namespace pipes
{

// Node codes of a pipe end (TipoNodoI / TipoNodoF of DatiTubi).
namespace TipoNodo
{
constexpr qint16 Giunzione = 0; // where two pieces of a divided pipe meet
constexpr qint16 Libero = 1;
constexpr qint16 Abbinato = 2;
constexpr qint16 Striscia = 3;
constexpr qint16 Centrale = 4;
constexpr qint16 SuAndataRitorno = 5;
constexpr qint16 SuAndata = 6;
constexpr qint16 SuRitorno = 7;
constexpr qint16 DSerieAndata = 8;
constexpr qint16 DSerieRitorno = 9;
constexpr qint16 BSerie = 10;
constexpr qint16 USP = 11;
} // namespace TipoNodo

// Short names of the graphic databases as pipe rows hold them.
inline const QString DBMain = QStringLiteral("DBCMain");
inline const QString DBCalid = QStringLiteral("DBCCalid");
inline const QString DBLibero = QStringLiteral("*");

// One end of a pipe run.
struct NodoTubo {
    QString IdGrafico; // a block reference, a pipe, or "-1" for a free point
    QString DBGrafico; // DBMain, DBCalid or DBLibero
    qint16 TipoNodo = 0;
    qint16 NumeroStriscia = 0; // header and door-unit connections
    QString Layer;             // the pipe layer of a point on a pipe
    // A point on a pipe: where the pipe is divided when the run is stored.
    double X = 0, Y = 0;
};

// The run in progress of one project window.
struct StatoTubo {
    std::array<NodoTubo, 2> NodiTubo;
    qint16 NumeroNodiTubo = 0;
    double XInizio = 0, YInizio = 0;
    double XFine = 0, YFine = 0;
    QString IDPolilineaCorrente;
    qint16 NumeroClick = 0;
};

// True for the node codes of a point on a pipe (5, 6, 7).
inline bool SuTubo(qint16 tipo)
{
    return tipo >= TipoNodo::SuAndataRitorno && tipo <= TipoNodo::SuRitorno;
}

} // namespace pipes
