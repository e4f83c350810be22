#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace app
{

// What the shell asks of a project window (the window of one open
// project): the new and open routines set it up, the registry finds it by
// folder and file, the main window's toolbar acts on the active one. The
// project window implements it.
class InterfacciaProgetto
{
public:
    virtual ~InterfacciaProgetto() = default;

    // The window itself (a QWidget shown as a child of the main window).
    virtual QWidget* Finestra() = 0;

    // The project database ("<folder>/PrjCalidorane.dat"). Setting it also
    // puts the folder at the top of the recent list and rebuilds its menu.
    virtual QString NomeFileLavoro() const = 0;
    virtual void SetNomeFileLavoro(const QString& file) = 0;
    virtual QString NomeFileLavoroTemp() const = 0;
    virtual void SetNomeFileLavoroTemp(const QString& file) = 0;
    // The project folder, with a trailing "/".
    virtual QString NomeDirLavoro() const = 0;
    virtual void SetNomeDirLavoro(const QString& cartella) = 0;
    // The registry index as text.
    virtual QString Tag() const = 0;
    virtual void SetTag(const QString& tag) = 0;

    // Binds the window to its project: true for an existing project, false
    // for a new one made from the master database.
    virtual void AssegnaDatabaseName(bool esistente) = 0;
    // Makes a new project whole in a folder (with a trailing "/") that holds
    // a copy of the master database: the window's defaults written, the four
    // graphic databases set up, all written and synced. The window stays
    // hidden and unregistered, and is only good for deleting afterwards.
    virtual void PreparaNuovoProgetto(const QString& cartella) = 0;
    // Re-translates the window into the current language.
    virtual void CambiaLingua() = 0;
    // Rewrites the archive texts stored in the project from one language
    // offset to another.
    virtual void ConvertiLavoroPerLingua(int vecchia, int nuova) = 0;
    // Re-reads the project's settings that the options dialog changes.
    virtual void RileggiDpLineareTubi() = 0;

    // Toolbar commands.
    virtual void StampaRelazioni() = 0;
    virtual void mnZoomIn_Click() = 0;
    virtual void mnZoomOut_Click() = 0;
    virtual void mnZoomAdatta_Click() = 0;
    virtual void mnZoomFinestra_Click() = 0;
    virtual void mnZoomPrecedente_Click() = 0;
    virtual void mnPan_Click() = 0;
};

// Makes a new project window (not yet set up). The project window's
// module installs it at start-up.
using FabbricaProgetto = std::function<InterfacciaProgetto*()>;
void ImpostaFabbricaProgetto(FabbricaProgetto fabbrica);
InterfacciaProgetto* CreaFinestraProgetto(); // nullptr when none is installed

} // namespace app
