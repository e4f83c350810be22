#pragma once

#include "project/Estensione.h"

namespace project
{

// Strip layout and strip editing (src/strips/): the strip output
// recalculation of the window, the layout procedures the strip dialog
// calls for the strip row it shows, and the strip and door-unit edits
// that the canvas runs in its move and stretch modes.
class EstensioneStrisce : public Estensione
{
public:
    static QString Nome();
    QString NomeSottosistema() const override { return Nome(); }

    // Output and pressure drop of the strip set of the current row of
    // dbDatiLunghezze; ChangeTipoCalc also marks the set recalculated.
    virtual void RicalcolaRese(bool ChangeTipoCalc);

    // The strip dialog's layout procedures, for its strip row IDCalid.
    virtual bool ConfermaCancellazione(qint32 IDCalid);
    virtual void CancellaStrisceDisegnate(qint32 IDCalid);
    virtual void DisegnaStrisce(qint32 IDCalid, double Unita, bool& RispostaIngresso,
                                const QString& CodiceAttacco, qint16 ColoreAttacco);

    // The canvas's strip move (mode 13), stretch (14 to 18) and door-unit
    // move (52), at the clicked point in drawing units, on the strip of the
    // current row of dbDatiLunghezze; true when the drawing changed. The
    // hit test sets the stretch mode when the point is on an end.
    virtual bool SpostaCalidorana(double X, double Y);
    virtual void ControllaPuntoSuCalidorana(double X, double Y);
    virtual bool RidimensionaCalidorana(double X, double Y);
    virtual void SpostaUSP(double X, double Y);
};

} // namespace project
