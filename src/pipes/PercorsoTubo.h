#pragma once

#include "pipes/AccettazioneNodi.h"
#include "pipes/NodoTubo.h"

#include <QLineF>
#include <QList>
#include <QString>

namespace project
{
class mProgetto;
}

namespace pipes
{

// A pipe run drawn click by click: the supply-and-return, supply and
// return commands (modes 22 to 30), the start and end node clicks, the
// corners taken from the rubber band, and the popup's "End input" and
// "Cancel". Until "End input" the run changes nothing of the project: its
// legs are scratch entities and a pipe under a node is divided only when
// the run is stored. Storing is one transaction of rows, then the
// drawing, then one redraw; a failure takes back what was drawn.
class PercorsoTubo
{
public:
    PercorsoTubo(project::mProgetto& p, StatoTubo& s) : p_(p), s_(s), nodi_(p, s) {}

    // The three run commands; `modo` 22, 25 or 28. An unfinished run is
    // cancelled first.
    void IniziaTubo(qint16 modo);

    // Left click in the start-node or end-node state, at the point as the
    // drawing reported it; true when the node was accepted.
    bool ClicNodo(double X, double Y);
    // Left click in the corner state: the rubber band becomes a leg.
    void ClicIntermedio();

    // Drops the run in progress without a redraw (the canvas ending the
    // command: Esc, another command).
    void Interrompi();

    // The popup's items.
    void mnTerminaIns_Click();
    void mnAnnullaIns_Click();

    // Layer and pipe kind of the run, from its start node and the mode.
    struct LayerTubo {
        QString layer; // empty: the current layer is left
        qint16 tipologia = 0;
    };
    LayerTubo ImpostaLayerTubo() const;
    // True when the rubber band exists and is vertical.
    bool UltimoElasticoVerticale();

    AccettazioneNodi& Nodi() { return nodi_; }
    static bool ModoTubo(qint16 modo) { return modo >= 22 && modo <= 30; }

private:
    void Memorizza(bool verticale);
    void Termina(bool ridisegna);
    QString DividiTubo(const NodoTubo& nodo);

    project::mProgetto& p_;
    StatoTubo& s_;
    AccettazioneNodi nodi_;
};

// The legs from the last route point to the end node: one straight leg,
// or with ortho two at right angles (vertical first when `verticale`).
// A leg shorter than 0.001 x unita on both axes is left out.
QList<QLineF> TrattiDiChiusura(double x0, double y0, double xF, double yF, bool ortho,
                               bool verticale, double unita);

} // namespace pipes
