/*
 * Builds small drawn networks for the tests. `Tubo` turns a polyline into one `PezzoTubo` per leg
 * and adds each to a `TubiRete`, numbering the rows from a counter the caller owns. Every leg
 * carries both end nodes. `Libero` gives a free main-drawing end with no type, and `Attacco` a
 * connection in the strip drawing, of type 3 unless given. `Striscia` builds one strip piece,
 * taking its row number from its own static counter.
 */
#pragma once

#include "network/TerminaliRete.h"
#include "network/TubiRete.h"

#include <QString>
#include <initializer_list>
#include <utility>

// Small drawn networks for the tests, at Unita 100 (tolerance 0.1 units).
namespace retefinta
{

constexpr double Unita = 100;

struct Nodo {
    QString db = QStringLiteral("DBCMain");
    QString id;
    std::optional<qint16> tipo;
};

inline Nodo Libero()
{
    return {};
}
inline Nodo Attacco(const QString& id, std::optional<qint16> tipo = 3)
{
    return {QStringLiteral("DBCCalid"), id, tipo};
}

// Adds a pipe of kind `tipologia` through the points, one piece per leg.
inline void Tubo(network::TubiRete& tubi, qint64& riga, const QString& id, qint16 tipologia,
                 std::initializer_list<std::pair<double, double>> punti, Nodo inizio = Libero(),
                 Nodo fine = Libero())
{
    // With fewer than two points the loop never runs and nothing is added.
    const std::vector<std::pair<double, double>> p(punti);
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
        network::PezzoTubo pezzo;
        // The counter is incremented first and belongs to the caller, so row numbers continue
        // across calls.
        pezzo.Riga = ++riga;
        pezzo.IDGrafico = id;
        // Leg order counts from 1.
        pezzo.OrdineSegmento = int(i + 1);
        pezzo.Tipologia = tipologia;
        pezzo.VX1 = p[i].first;
        pezzo.VY1 = p[i].second;
        pezzo.VX2 = p[i + 1].first;
        pezzo.VY2 = p[i + 1].second;
        // Horizontal plus vertical extent, which is the true length of an axis-aligned leg.
        pezzo.Lunghezza = std::abs(pezzo.VX2 - pezzo.VX1) + std::abs(pezzo.VY2 - pezzo.VY1);
        pezzo.DBGraficoNodoI = inizio.db;
        pezzo.IDGraficoNodoI = inizio.id;
        pezzo.TipoNodoI = inizio.tipo;
        pezzo.DBGraficoNodoF = fine.db;
        pezzo.IDGraficoNodoF = fine.id;
        pezzo.TipoNodoF = fine.tipo;
        tubi.Aggiungi(pezzo);
    }
}

inline network::PezzoStriscia Striscia(qint32 idCalid, qint32 linea, const QString& numero,
                                       qint16 tipo, double portata, double dp,
                                       std::initializer_list<QString> attacchi)
{
    network::PezzoStriscia s;
    // Shared by every call in the program, so strip rows never repeat a number.
    static qint64 riga = 0;
    s.Riga = ++riga;
    s.ID_Calidorane = idCalid;
    s.NumeroStriscia = linea;
    s.NumeroStrisciaSuDisegno = numero;
    s.Tipo = tipo;
    // The same type serves both as the piece type and as the connection type.
    s.TipoAndataRitorno = tipo;
    s.HaCalidorana = true;
    s.PortataLinea = portata;
    s.DPStriscia = dp;
    int i = 0;
    // The connections fill `Attacco` from index 0, in the order given.
    for (const QString& a : attacchi)
        s.Attacco[i++] = a;
    return s;
}

} // namespace retefinta
