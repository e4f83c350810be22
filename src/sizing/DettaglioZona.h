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

// What the zone-detail command needs of a project window.
struct ProgettoZone {
    QString nomeFileLavoro;                      // the project database
    db::DataControl* dataDatiZone = nullptr;     // zone rows; its current row is the zone
    db::DataControl* dataDatiGenerali = nullptr; // the one DatiGenerali row
    QWidget* finestra = nullptr;                 // parent of the dialog
};

// The zone-detail command (a button of the zone page and a double-click on
// its grid): with at least one zone row, shows the zone dialog on the
// current zone with the building total of DatiGenerali, then stores the
// total the dialog hands back and reads the zone rows again, keeping the
// current row. With no zone row it does nothing.
void MostraDettaglioZona(const ProgettoZone& progetto);

// Tests replace the showing of the dialog (nullptr restores exec).
void ImpostaEsecuzioneDettaglioZona(std::function<void(mDatiZona&)> esecuzione);

} // namespace sizing
