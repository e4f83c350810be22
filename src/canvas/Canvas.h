#pragma once

#include "canvas/StatoCanvas.h"
#include "project/EstensioneCanvas.h"

#include <QHash>
#include <QString>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class QObject;

namespace project
{
class mProgetto;
}

namespace canvas
{

class ComandiVista;
class ComandiLocale;
class ComandiPilastri;
class ComandiZone;
class ComandiSottozone;
class GruppiComandi;

// The steps of an interaction mode owned by another subsystem, which
// registers them on the canvas of its window. A step left empty does
// nothing.
struct PassiModo {
    // Left click: the snapped point, or the point as reported when
    // `clicAgganciato` is false.
    std::function<void(double x, double y)> clic;
    bool clicAgganciato = true;
    // Pointer feedback, with the same choice of point.
    std::function<void(double x, double y)> movimento;
    bool movimentoAgganciato = true;
    // Right click: ends or cancels the command (the canvas then returns to
    // idle and clears the prompt).
    std::function<void()> destro;
    // Right click or Enter on a command that gathers a choice: acts on it
    // (then the canvas returns to idle); `destro` is left for Esc.
    std::function<void()> conferma;
};

// The canvas of one project window: holds the interaction mode (the
// window's ModoComando, 0 idle), dispatches the drawing's mouse events to
// the step, feedback and ending of the current mode, opens the context
// menus, and hands the commands of its menus to the command groups.
class Canvas : public project::EstensioneCanvas
{
public:
    explicit Canvas(project::mProgetto& progetto);
    ~Canvas() override;

    // The canvas of a window, or nullptr when none is installed.
    static Canvas* Di(project::mProgetto& progetto);

    // --- The window's interface ---------------------------------------------
    void DBC_MouseDown(int Button, int Shift, double X, double Y) override;
    void DBC_MouseUp(int Button, int Shift, double X, double Y) override;
    void DBC_MouseMove(int Button, int Shift, double X, double Y) override;
    void Comando(const QString& voce) override;
    void mnPan_Click() override;
    bool DefinisciSottozone(qint32 IDZona, qint32 IDCalid, const QString& IDGraficoZona,
                            qint16 Orientamento) override;
    bool ScegliFileSfondo(QString& NomeFile, bool Vettoriale) override;

    // --- Modes ---------------------------------------------------------------
    qint16 Modo() const;
    // Sets the mode and writes its prompt (0: none, the prompt stays).
    void ImpostaModo(qint16 modo, int prompt = 0);
    // Back to idle with the prompt cleared.
    void Termina();
    // Starts a command: the one in progress (and panning) ends first, as
    // its cancel would end it, so that nothing of it is left half-drawn.
    void Avvia(qint16 modo, int prompt);
    void InterrompiComando() override;
    // True once the window has begun to close: nothing new is opened on it.
    bool InChiusura() const { return inChiusura_; }
    // The steps of a mode of another subsystem. A window makes all its
    // subsystems' instances together, so a subsystem registers its modes
    // when it first needs them (its starter, through Di), not while it is
    // being made; its starter then calls Avvia.
    void RegistraModo(qint16 modo, PassiModo passi);
    // A menu or popup item handled by a command group of its own.
    void RegistraComando(const QString& voce, std::function<void()> gestore);

    // A refused point: beep, the refusal in the prompt line for a moment,
    // then the refusal with the prompt `poi` after it (0: the prompt line
    // cleared). Mouse events
    // meanwhile are ignored. False when the window went away meanwhile
    // (the caller must then return at once).
    bool Rifiuta(int rifiuto, int poi);
    // A modal point pick on the main graphic database, with the commands
    // of the window locked; returns how it ended (13 accepted, 27 Esc or
    // the view closed, 2 right button), or -1 when the window went away
    // meanwhile (the caller must then return at once).
    int ChiediPunto(double& x, double& y);
    // The grid snap of a point when snap is on (a failing snap leaves it).
    void Aggancia(double& x, double& y) const;

    // Opens a context menu of the window; returns the item chosen (already
    // run) or nullptr when it was dismissed.
    QAction* ApriPopup(const QString& nome);
    // How a context menu is shown: tests replace it (nullptr restores).
    using Apertura = std::function<QAction*(QMenu& menu)>;
    static void ImpostaAperturaPopup(Apertura apertura);

    project::mProgetto& Progetto() { return p_; }
    StatoCanvas& Stato() { return stato_; }
    const StatoCanvas& Stato() const { return stato_; }
    ComandiLocale& Locale() { return *locale_; }
    ComandiZone& Zone() { return *zone_; }
    ComandiSottozone& Sottozone() { return *sottozone_; }
    ComandiPilastri& Pilastri() { return *pilastri_; }
    ComandiVista& Vista() { return *vista_; }
    GruppiComandi& Gruppi() { return *gruppi_; }

    // Invalidates the network calculation: the network subsystem's own
    // reset when it is installed, else its result tables are emptied.
    void AzzeraCalcoloTubi();

    // Shows or hides the outline labels of the drawing page.
    void MostraEtichetteLocale(bool visibili);
    // Writes a label of the window (found by name) when it exists.
    void ScriviEtichetta(const char* nome, const QString& testo);

private:
    void ClicSinistro(double X, double Y);
    void ClicDestro(double X, double Y);
    void PopupDiPagina(double X, double Y);
    void Feedback(double X, double Y, double xGrezza, double yGrezza);
    void EseguiPasso(qint16 modo, double X, double Y, double xGrezza, double yGrezza);
    bool EventiSospesi() const;
    // Right click or Enter: the current mode's confirmation, when it has
    // one, then idle; false when it has none.
    bool Conferma();

    project::mProgetto& p_;
    StatoCanvas stato_;
    std::unique_ptr<ComandiVista> vista_;
    std::unique_ptr<ComandiLocale> locale_;
    std::unique_ptr<ComandiPilastri> pilastri_;
    std::unique_ptr<ComandiZone> zone_;
    std::unique_ptr<ComandiSottozone> sottozone_;
    QHash<qint16, PassiModo> passiEsterni_;
    // Esc on the drawing (outside a pick) ends the command in progress.
    std::unique_ptr<QObject> filtroEsc_;
    std::unique_ptr<QObject> filtroChiusura_;
    bool inChiusura_ = false;
    bool inAttesa_ = false;
    QHash<QString, std::function<void()>> comandiEsterni_;
    std::unique_ptr<GruppiComandi> gruppi_; // last: its groups register on the above
};

// Installs the canvas for the project windows made from now on.
void InstallaCanvas();

} // namespace canvas
