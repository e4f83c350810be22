#pragma once

#include "project/Estensione.h"

namespace project
{

// Zone loads and strip sizing (src/sizing/): the zone dialog and the strip
// dialog that the window's data pages open. The dialogs work on the
// window's data controls (DataDatiZone, DataDatiCalid) and read the rest
// from the window their instance was made for.
class EstensioneDimensionamento : public Estensione
{
public:
    static QString Nome();
    QString NomeSottosistema() const override { return Nome(); }

    // The zone dialog on the zone row IDZona, modal. FabbisognoTotale is
    // the building's total requirement; the result is the total as the
    // dialog leaves it (the caller stores it in DatiGenerali).
    virtual double MostraDatiZona(qint32 IDZona, double FabbisognoTotale);
    // The strip dialog on the strip row IDCalid, modal; after a sub-zone
    // definition on the drawing, DefinitoSottozone is true and
    // SalvatoSottozone tells whether it was ended or abandoned.
    virtual void MostraDatiCalidorane(qint32 IDCalid, bool DefinitoSottozone,
                                      bool SalvatoSottozone);
};

} // namespace project
