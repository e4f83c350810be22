#pragma once

#include "pipes/NodoTubo.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace project
{
class mProgetto;
}

namespace pipes
{

// The automatic header connection of a drawn row of strips: the designer
// picks a command (D series, B series, coupled B; modes 47, 48, 49) and
// clicks one strip; every pair of facing series connections of its row
// that has no pipe yet is joined by one straight header pipe on the
// header layer of its code, stored as a pipe row like a drawn run. A
// click joins its row as one change: a failure is reported in the error
// box and leaves no header of that click; the calculation is invalidated
// when a header was laid.
class CollegamentoAutomatico
{
public:
    enum class Serie { D, B, BAbbinati };

    CollegamentoAutomatico(project::mProgetto& p, StatoTubo& s) : p_(p), s_(s) {}

    // The menu item: only on the pipe drawing page; the run nodes are
    // emptied and the mode and its prompt set.
    void Avvia(Serie serie);
    // The left click of the mode at the point as the drawing reported it.
    void Clic(Serie serie, double X, double Y);

    // The click action on the strip `idStriscia`: the number of header
    // pipes laid (0 also after a failure, which the error box reported).
    int CollegaAuto(Serie serie, const QString& idStriscia);

    static qint16 Modo(Serie serie);
    static int TipoStriscia(Serie serie);

    // One header to lay: the two connections, strip i's first.
    struct Coppia {
        QString a, b;
        QString numero; // the strips' number on the drawing
    };
    // The pairs of the row of the strip (an empty list when the strip has
    // no row, the row one strip, or the first strip no series connection
    // of the command's code).
    std::vector<Coppia> CoppieDellaFila(Serie serie, const QString& idStriscia);
    // The free connections of the last click's pairs that were not joined
    // (the other one missing, joined already or of another code), by name.
    const QStringList& NonCollegati() const { return nonCollegati_; }

private:
    int Collega(const std::vector<Coppia>& coppie);

    project::mProgetto& p_;
    StatoTubo& s_;
    QStringList nonCollegati_;
};

// The header layer and pipe kind of a series connection code; false for a
// code that has none.
bool LayerDiTestata(const QString& codice, QString& layer, qint16& tipologia);

} // namespace pipes
