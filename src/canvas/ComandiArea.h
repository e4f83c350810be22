#pragma once

#include <QString>

namespace canvas
{

class Canvas;
class mSettaAreaDisegno;

// The drawing area and its background plan: the area command (the
// project starts afresh on a new area, after a question when the drawing
// holds anything), the check of a missing plan, which lets the user
// locate it, and showing or hiding the plan.
//
// The plan's path comes from the project database, so it is outside
// input: only a regular file is used, and it is stored relative to the
// project folder (a project moved with its plans keeps them).
class ComandiArea
{
public:
    explicit ComandiArea(Canvas& canvas);

    void mnSettaAreaDisegno_Click();
    void mnMostraSfondo_Click();
    // Makes sure the plan NomeFile exists (a stored relative name is taken
    // from the project folder); otherwise the user chooses it again. An
    // empty NomeFile on return: the plan is not shown this time (the choice
    // was cancelled; the stored name stays, to be looked for next time).
    bool ScegliFileSfondo(QString& NomeFile, bool Vettoriale);

private:
    // True when the drawing holds anything besides its border, or the
    // project has zones, pipes or door units.
    bool DisegnoConContenuto();
    void ScriviSfondo(int opzione, const QString& file, bool conArea);
    // True when the dialog changes only the plan's file: same kind, unit
    // and sides (and corner for a vector plan), so the drawing fits it.
    bool SoloPianoCambiato(const mSettaAreaDisegno& dialogo) const;
    // The new area's rows, drawings and settings, inside the caller's change.
    void NuovaArea(const mSettaAreaDisegno& dialogo);
    void ScriviArea();
    void RifaiGriglia();

    Canvas& c_;
};

} // namespace canvas
