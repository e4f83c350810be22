#pragma once

#include "pipes/NodoTubo.h"
#include "pipes/TaglioTubo.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace project
{
class mProgetto;
}

namespace pipes
{

class AccettazioneNodi;

// The multiple connection: the designer picks a supply-and-return, supply
// or return pipe (mode 41), then drags an area (modes 42 and 43); every
// supply, return or supply-and-return connection of the strips and door
// units in the area whose code suits the pipe, that has no pipe yet and
// whose perpendicular foot falls on the picked segment gets a straight
// branch from that foot, stored as a pipe row, and the picked pipe is cut
// at each tee. The branches are joined from the segment's end towards its
// start; one area is one change (a failure leaves none of its branches).
class CollegamentoMultiplo
{
public:
    CollegamentoMultiplo(project::mProgetto& p, StatoTubo& s, AccettazioneNodi& nodi)
        : p_(p), s_(s), nodi_(nodi)
    {
    }

    // The menu item: the run nodes emptied, mode 41 and its prompt.
    void mnCollegamentoMultiplo_Click();
    // The clicks of modes 41, 42 and 43, at the points as reported.
    void ScegliTubo(double X, double Y);
    void PrimoAngolo(double X, double Y);
    void SecondoAngolo(double X, double Y);
    // Right click in modes 42 and 43: the picked pipe shown normally again.
    void Rilascia();

    // The area action: the number of connections joined (0 when none; -1
    // after a failure, which the error box reported).
    int CollegamentoMultiploGrClick(double X1, double Y1, double X2, double Y2);

    const TuboScelto& Tubo() const { return tubo_; }

    // A connection to join: where it is, the branch's kind and layer, the
    // connection's id, and whether it belongs to a door unit.
    struct PuntoAttacco {
        double x = 0, y = 0;
        qint16 tipologia = 0;
        QString layer;
        QString id;
        bool usp = false;
        double fx = 0, fy = 0; // the foot on the picked segment
    };
    // The connections of the area in joining order.
    std::vector<PuntoAttacco> AttacchiDaCollegare(double X1, double Y1, double X2, double Y2);
    // The connections of the last area that suit the pipe and have none
    // yet but that the picked segment does not reach, by their names.
    const QStringList& NonRaggiunti() const { return nonRaggiunti_; }

private:
    void SelezionaTubo(double X, double Y);
    // After a failure: no mode, the pipe shown normally, no prompt.
    void Termina();
    int Collega(const std::vector<PuntoAttacco>& punti);

    project::mProgetto& p_;
    StatoTubo& s_;
    AccettazioneNodi& nodi_;
    TuboScelto tubo_;
    QStringList nonRaggiunti_;
};

// The branch kind and layer for a connection code on a pipe of node code
// `tipoNodo` (5, 6, 7); false when the code does not suit that pipe.
bool DiramazionePerCodice(qint16 tipoNodo, const QString& codice, qint16& tipologia,
                          QString& layer);

// The foot of the perpendicular from (x, y) on the line of the segment;
// true when it lies on the segment (within 0.1 x unita across an axis on
// which the segment has no extent). False for a zero-length segment.
bool PiedeSulTubo(const TuboScelto& t, double x, double y, double unita, double& fx, double& fy);

} // namespace pipes
