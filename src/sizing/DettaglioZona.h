#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace db
{
class DataControl;
}

namespace sizing
{

class mDatiZona;

// What the zone dialog needs of a project window.
struct ProgettoZone {
    QString nomeFileLavoro;                  // the project database
    db::DataControl* dataDatiZone = nullptr; // zone rows; Back and Forward move it
    QWidget* finestra = nullptr;             // parent of the dialog
};

// Shows the zone dialog, modal, on the zone row IDZona with the building
// total FabbisognoTotale, then reads the zone rows again (the dialog wrote
// some through connections of its own) on the row it left current.
// Returns the building total as the dialog leaves it.
double MostraDatiZona(const ProgettoZone& progetto, qint32 IDZona, double FabbisognoTotale);

// Tests replace the showing of the dialog (nullptr restores exec).
void ImpostaEsecuzioneDettaglioZona(std::function<void(mDatiZona&)> esecuzione);

} // namespace sizing
