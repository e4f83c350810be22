#pragma once

#include <QtGlobal>
#include <functional>

class QWidget;

namespace project
{
class mProgetto;
}

namespace reports
{

// The drawing options the print dialog hands on to the drawing print.
struct OpzioniStampaDisegno {
    bool tutto = true;    // the whole drawing area, else a picked portion
    bool adattato = true; // fitted to the page, else at 1:scala
    bool sfondo = false;  // with the background plan
    double scala = 0;
    qint16 penna = 3; // 1 black, 2 white, 3 colours
};

// The drawing print and the drawing save (bitmap or DXF) of the print
// dialog's Drawing and Save buttons: StampaDisegno and SalvaDisegno of
// reports/drawing. Tests put their own in their place; nullptr gives
// those back.
using StampaDisegnoFn = std::function<void(project::mProgetto&, const OpzioniStampaDisegno&)>;
using SalvaDisegnoFn = std::function<void(project::mProgetto&, QWidget* dialogo)>;
void ImpostaOperazioniDisegno(StampaDisegnoFn stampa, SalvaDisegnoFn salva);

void StampaDisegnoProgetto(project::mProgetto& progetto, const OpzioniStampaDisegno& opzioni);
void SalvaDisegnoProgetto(project::mProgetto& progetto, QWidget* dialogo);

} // namespace reports
