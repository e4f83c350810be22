#pragma once

#include <QPointF>
#include <QString>
#include <optional>
#include <vector>

namespace units
{

// Where a door unit's connections and label stand around its insertion
// point, for the unit's angle.
struct PosizioniUSP {
    QPointF mandata; // supply connection "USPA"
    QPointF ritorno; // return connection "USPR"
    QPointF testo;   // label insertion point
    double rotazioneTesto = 0;
};

// The positions for a unit at (x, y) turned by `angolo` degrees (counted
// counter-clockwise, y up), u drawing units per metre and label height h
// metres. An angle of 360 is taken as 0 (in the caller's variable too);
// nothing for an angle that is not one of the eight multiples of 45.
std::optional<PosizioniUSP> CalcolaPosizioniUSP(double x, double y, double& angolo, double u,
                                                double h);

// A place of a unit's label: its insertion point and rotation.
struct PosizioneEtichetta {
    QPointF punto;
    double rotazione = 0;
};

// The places the table of positions gives a unit's label at (x, y) turned
// by `angolo`: the unit's own first, then those of the other angles (the
// connections' side, the corners, the door's ends last); empty for an
// angle off the eight steps.
std::vector<PosizioneEtichetta> PosizioniEtichettaUSP(double x, double y, double angolo, double u,
                                                      double h);

// The stored angle after a rotation step `delta`, brought into 0 .. 315.
double RuotaAngolo(double angolo, double delta);

// The change of the stored angle of a rotation item of the unit popup
// ("mnRuotaP45", ...); 0 for any other name.
double DeltaRotazione(const QString& voce);

// The drawing number of unit `numero` of zone `zona` ("3,2S") and the
// label that shows it with the model ("3,2S - (M)").
QString NumeroSuDisegno(int zona, int numero);
QString TestoEtichetta(const QString& numeroSuDisegno, const QString& modello);

} // namespace units
