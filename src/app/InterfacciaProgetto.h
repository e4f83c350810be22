#pragma once

namespace app
{

// What the main window's toolbar asks of the active project window. The
// project window implements it; the main window finds it through the
// active child window.
class InterfacciaProgetto
{
public:
    virtual ~InterfacciaProgetto() = default;
    virtual void StampaRelazioni() = 0;
    virtual void mnZoomIn_Click() = 0;
    virtual void mnZoomOut_Click() = 0;
    virtual void mnZoomAdatta_Click() = 0;
    virtual void mnZoomFinestra_Click() = 0;
    virtual void mnZoomPrecedente_Click() = 0;
    virtual void mnPan_Click() = 0;
};

} // namespace app
