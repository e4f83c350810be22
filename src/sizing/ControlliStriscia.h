#pragma once

#include <QVariant>

namespace db
{
class Database;
}

namespace sizing
{

// A result indicator of the strip dialog; neutral when there is no result
// to judge.
enum class Indicatore { Neutro, Verde, Rosso };

struct Indicatori {
    Indicatore fabbisogno = Indicatore::Neutro;  // output against the zone's requirement
    Indicatore interasse = Indicatore::Neutro;   // spacing against the zone's height
    Indicatore portataTubo = Indicatore::Neutro; // flow in one tube against its limits
};

// The minimum flow in one tube (kg/h) for a return-water temperature: 110
// at 30 C, 50 at 85 C, 30 at 140 C, straight lines beyond.
double PortataMinimaPerTubo(double tRitorno);

// Judges the flow in one tube of a strip row of connection type tipo: a
// flow below the minimum (doubled first for type 0) or, for B series,
// above 600 kg/h is out of limits, with its message when avvisa. eccessiva
// tells which limit failed; it is left alone when the flow is within them.
bool ControllaPortataPerTubo(double portata, int tipo, double tMandata, double dt, bool avvisa,
                             bool& eccessiva);

// The three indicators of a stored result (Null values give neutral ones).
// The flow messages are shown only when avvisa.
Indicatori ControllaRisultati(const QVariant& resa, const QVariant& fabbisognoZona,
                              const QVariant& interasse, const QVariant& altezzaZona,
                              const QVariant& portataTubo, int tipo, double tMandata, double dt,
                              bool avvisa);

// Draw is allowed for a row with an output that needs no recalculation.
bool AbilitaDisegno(double resaMostrata, const QVariant& daRicalcolare);

// The recommended line length a connection type exceeds: message 82 for
// type 0 above 50 m, 83 for the B types above 100 m, 0 otherwise (also for
// D series).
int AvvisoLunghezza(int tipo, double lunghezza);

// The warning once between two calculations: shown (information icon) and
// recorded in AvvisatoTroppoLunghe of the strip row.
void AvvisaLunghezzaLinee(db::Database& progetto, qint32 idCalid, double lunghezza);

} // namespace sizing
