#pragma once

#include <QPointF>
#include <QString>

namespace project
{
class mProgetto;
}

namespace units
{

struct RigaUSP;
class DisegnoUSP;

// Moving and turning placed door units: the popup's Move (interaction
// mode 52: a copy of the unit in the scratch database follows the pointer
// and the click moves the unit there, inside its own zone) and the five
// rotations in steps of 45 degrees. Connections, label and the ends of
// the pipes attached to the connections follow the unit; its DatiUSP row
// does not change.
class SpostaUSP
{
public:
    explicit SpostaUSP(project::mProgetto& p) : p_(p) {}

    void mnSpostaAerotermo_Click();
    // A rotation item ("mnRuotaP45", ...) on the selected unit.
    void Ruota(const QString& voce);

    // The steps of mode 52.
    void MuoviCopiaUSP(double X, double Y);
    void ClicFinale(double X, double Y);
    // The copy goes; with `conferma` the unit moves to the point. True
    // when the unit moved.
    bool TerminaSpostaUSP(double X, double Y, bool conferma);
    // The unit IDUSPSelezionato to the point; refused with message 734
    // outside its own zone. True when it moved.
    bool Sposta(double X, double Y);

    const QString& IDCopiaUSP() const { return idCopia_; }

private:
    void RegistraModo();
    bool TogliCopia();

    project::mProgetto& p_;
    QString idCopia_;
};

// Writes the unit's connections and label for its insertion point and
// angle into `disegno` and returns the connections' old points (supply,
// return); a connection not drawn keeps no old point (NaN).
void RiposizionaTestoEAttacchiUSP(project::mProgetto& p, DisegnoUSP& disegno, const RigaUSP& r,
                                  double x, double y, double angolo, QPointF& vecchiaMandata,
                                  QPointF& vecchioRitorno);

// The unit's block, connections, label and attached pipe ends to the
// point (x, y) and angle, as one change; the block's stored angle is
// written only when `ruota`. The label keeps clear of the other labels
// where the table of positions allows. False when the block is gone.
bool CollocaUSP(project::mProgetto& p, const RigaUSP& r, double x, double y, double angolo,
                bool ruota);

// Every unit's label and connections put back around its block (after a
// change of text heights), each label clear of the others where the table
// of positions allows; pipe ends are not moved.
void RiposizionaTestiUSP(project::mProgetto& p);

} // namespace units
