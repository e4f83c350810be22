#pragma once

#include "project/Estensione.h"

namespace project
{

// Door air-curtain units (src/units/): the unit command bar, the items of
// the unit popup (Comando), the unit's flow and pressure drop, and the
// labels the canvas re-places after a change of text heights.
class EstensioneUSP : public Estensione
{
public:
    static QString Nome();
    QString NomeSottosistema() const override { return Nome(); }

    // A click on the door-unit command bar tlbFunzioniUSP.
    virtual void tlbFunzioniUSP_BtnClick(qint16 Indice, const QString& Chiave);
    // Flow, pressure drop, output, water content and air flow of the unit
    // model USPId at the zone temperature; false when it is not found.
    virtual bool CalcolaPortataDpUSP(qint32 USPId, double TAmbZona, double& Portata, double& DP,
                                     double& Resa, double& ContH2O, double& PortAria);
    // Puts every unit's label and connections back around its block.
    virtual void RiposizionaTestiUSP();
};

} // namespace project
