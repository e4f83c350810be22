#pragma once

#include "units/CalcoloUSP.h"

#include <QString>

namespace project
{
class mProgetto;
}

namespace units
{

// Where and what a new unit is: the point, its zone and the model.
struct NuovaUSP {
    double x = 0, y = 0;
    QString idZona; // the zone polygon
    qint32 IDZona = 0;
    int zona = 0; // the zone's number
    qint32 modello = 0;
    QString nome;
    qint16 materiale = 1;
    RisultatoUSP dati;
};

// Door-unit placement: the model choice, then point picks until one lands
// in a zone, the unit calculated, numbered in its zone, drawn with its two
// connections and label and recorded; the choice opens again with the
// model and material just used, until the designer closes it or ends a
// pick with the right button or Esc.
class PosizionaUSP
{
public:
    explicit PosizionaUSP(project::mProgetto& p) : p_(p) {}

    // The command bar's Insert DCU (index 0); other indexes do nothing.
    void tlbFunzioniUSP_BtnClick(qint16 Indice);
    void ScegliEPosizionaUSP(qint32& modello, qint16& materiale);
    // One unit; false when the designer ended the pick.
    bool Posiziona(qint32 modello, const QString& nome, qint16 materiale);

private:
    project::mProgetto& p_;
};

// The unit's drawing and its DatiUSP row, numbered after the highest
// number of its zone, as one change: a failure leaves neither. Returns
// the new unit block's id.
QString InserisciUSP(project::mProgetto& p, const NuovaUSP& u);

// A refusal of the door-unit commands (title 70, exclamation icon).
void AvvisoUSP(int messaggio);

} // namespace units
