#pragma once

#include <QString>

class QWidget;

namespace app
{

// What the shell asks of a project window: the main window's toolbar acts
// on the active one, the open-project registry finds them by folder and
// file. The project window implements it.
class InterfacciaProgetto
{
public:
    virtual ~InterfacciaProgetto() = default;

    virtual QString NomeFileLavoro() const = 0; // the project database
    virtual QString NomeDirLavoro() const = 0;  // the project folder, with "/"
    virtual QString Tag() const = 0;            // registry index as text

    virtual void StampaRelazioni() = 0;
    virtual void mnZoomIn_Click() = 0;
    virtual void mnZoomOut_Click() = 0;
    virtual void mnZoomAdatta_Click() = 0;
    virtual void mnZoomFinestra_Click() = 0;
    virtual void mnZoomPrecedente_Click() = 0;
    virtual void mnPan_Click() = 0;
};

} // namespace app
