#pragma once

#include "pipes/NodoTubo.h"

#include <QString>

namespace project
{
class mProgetto;
}

namespace pipes
{

// Decides which node of the network a clicked point is, for the run in
// progress: the plant room's connection, a strip or door-unit connection,
// a point on a pipe, or a free point. The point moves onto the node; the
// checks of the run kind run in order and stop at the first that accepts
// or refuses. A refusal that shows a message box ends the checks. A point
// on a pipe is recorded with the pipe and the point, and nothing is
// divided here: the run divides it when it is stored. A query that fails
// raises; it never lets a check pass.
class AccettazioneNodi
{
public:
    AccettazioneNodi(project::mProgetto& p, StatoTubo& s) : p_(p), s_(s) {}

    // The node acceptance of interaction mode `modo` (22 to 30); true when
    // a node was added to the run's nodes.
    bool AcquisisciNodoTubo(qint16 modo, double& X, double& Y);

    // Verdict of one check.
    enum class Esito { Nessuno, Accettato, Rifiutato };

    Esito VerificaNodoCentrale(double& X, double& Y);
    Esito VerificaNodoAttacco(const QString& codice, double& X, double& Y);
    Esito VerificaNodoUSP(const QString& codice, double& X, double& Y);
    Esito VerificaNodoTubo(const QString& layer, double& X, double& Y);
    Esito VerificaNodoLibero(double X, double Y);

    // The pipe under the point on ANDATARITORNO, RITORNO, then ANDATA (for
    // the multiple connection, nothing divided): recorded as the next node;
    // the ends of the line under the point go to the window's Line_Ini_X ..
    // Line_End_Y, the ends of the pipe's first segment into x1 .. y2. False
    // when none.
    bool CercaTuboVicino(double X, double Y, QString& id, double& x1, double& x2, double& y1,
                         double& y2);

    // NumeroStriscia of the strip row that has the connection; -1 when none.
    qint16 NumeroStrisciaAttacco(const QString& id);
    // True when both connections belong to one drawn strip.
    bool StessaStriscia(const QString& id1, const QString& id2);

    // Whether the last refusal showed a message box.
    bool MessaggioMostrato() const { return messaggio_; }
    // The reason of the last refusal that showed no box, for the prompt
    // line (a message number; 0: none known).
    int Motivo() const { return motivo_; }

private:
    bool NodoFinale() const { return s_.NumeroNodiTubo == 1; }
    const NodoTubo& Inizio() const { return s_.NodiTubo[0]; }
    Esito Rifiuta(int messaggio);
    Esito Registra(NodoTubo nodo);
    // The connection of that code within reach, with no pipe yet: its id,
    // and Accettato to go on; otherwise the verdict (giaCollegato: the
    // message when a pipe is there).
    Esito AttaccoLibero(const QString& codice, int giaCollegato, double& X, double& Y, QString& id);

    // True when a plant room's connection is within reach of the point.
    bool CentraleVicina(double X, double Y);

    project::mProgetto& p_;
    StatoTubo& s_;
    bool messaggio_ = false;
    int motivo_ = 0;
};

} // namespace pipes
