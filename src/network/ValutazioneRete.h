#pragma once

#include "network/SeguiTubi.h"
#include "network/TerminaliRete.h"
#include "network/TrattoRete.h"
#include "network/TubiRete.h"

#include <QHash>
#include <QString>
#include <array>
#include <memory>
#include <vector>

namespace network
{

// A connection insert of the strip drawing, as the evaluation reads it.
struct AttaccoDisegnato {
    double VX1 = 0, VY1 = 0, VX2 = 1, VY2 = 1;
    QString Descr; // trimmed
    QString Testo; // as stored
};

// What one evaluation reads of the project, once: the drawn pipes, the
// strips and units at their ends, the plant rooms and the connection
// inserts of the paired and series strips.
struct DisegnoRete {
    explicit DisegnoRete(double Unita) : Unita(Unita), Tubi(Unita * 0.001) {}

    double Unita;
    TubiRete Tubi;
    TerminaliRete Terminali;
    // Start point of every plant-room insert (drawing units).
    std::vector<std::pair<double, double>> Centrali;
    // The connection block and its reference point.
    QString IDBloccoAttacco;
    double PuntoAttaccoX = 0, PuntoAttaccoY = 0;
    // Connection inserts by trimmed graphic id (those not found are absent).
    QHash<QString, AttaccoDisegnato> Attacchi;
};

// Index of the five trees.
enum Rete { Andata = 0, Ritorno = 1, Abbinate = 2, DSerie = 3, BSerie = 4 };

// How the evaluation of one tree ended.
struct EsitoRete {
    enum Stato {
        Vuota,         // nothing to evaluate (strip trees): no message
        Valutata,      // a tree was made
        SenzaCentrale, // no plant room in the drawing
        PiuCentrali,   // more than one plant room
        NienteTrovato, // no pipe connected at the plant room
        Anello         // the pipes close a loop (TubiAnello)
    };
    Stato Esito = Vuota;
    int NumeroCentrali = 0;
    QStringList TubiAnello;
};

// The five trees of one evaluation, made in memory: nothing is written.
struct RisultatoValutazione {
    std::array<std::shared_ptr<TrattiDalNodo>, 5> Reti;
    std::array<EsitoRete, 5> Esiti;
    // Drawn pipes of the segments kept, to highlight.
    QStringList Evidenziare;
    // Node numbers of the supply and of the return tree, offset 0.2 m.
    std::vector<TrattoRete::TestoNodo> NumeriAndata, NumeriRitorno;
};

// The Evaluate command's work on the drawing read into memory: the supply
// and return trees grown from the plant room, compacted and numbered, then
// the paired-strip, D-series and B-series trees grown from the strip
// connections. One counter numbers the segments of all five trees.
RisultatoValutazione ValutaRete(const DisegnoRete& Disegno,
                                const SeguiTubi::CalcoloAngoli& Angoli = {});

} // namespace network
