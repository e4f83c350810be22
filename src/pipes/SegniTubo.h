#pragma once

#include <QList>
#include <QString>

namespace project
{
class mProgetto;
}

// Scratch entities of the pipe commands in the scratch graphic database:
// the node marks "b" and "e" of a run, and the legs of the run in
// progress, shown through the engine's XOR images until the run is
// stored or dropped.
namespace pipes
{

// Key of the legs of the run in progress.
inline const QString ChiaveTratti = QStringLiteral("tubo");

// A diagonal cross one metre wide under `chiave` at (x, y).
void DisegnaSegnoNodo(project::mProgetto& p, const QString& chiave, double x, double y);

// Erases the image of the scratch entity and deletes all its records.
void CancellaEntitaTemporanea(project::mProgetto& p, const QString& chiave);

// Adds a leg of the run in progress and shows it with the earlier ones.
void AggiungiTrattoTemporaneo(project::mProgetto& p, double x1, double y1, double x2, double y2);

struct Tratto {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
// The legs of the run in progress, in the order they were added.
QList<Tratto> TrattiTemporanei(project::mProgetto& p);

} // namespace pipes
