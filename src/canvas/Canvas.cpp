/*
 * A per-window drawing controller, created for each project window through the canvas extension.
 * The current command mode lives in the window's ModoComando; Avvia and ImpostaModo set it, and
 * Termina, InterrompiComando and Conferma end it. Clicks flow from DBC_MouseDown to ClicSinistro
 * and EseguiPasso, which hand built-in modes to the room, zone and subzone command objects and any
 * other mode to steps registered with RegistraModo. Esc and Enter on the view, and the window's
 * close, come in through event filters, and every entry point first checks EventiSospesi. Menu
 * commands arrive by item name through Comando.
 */
#include "canvas/Canvas.h"

#include "app/GestioneErrori.h"
#include "app/TabellaStringhe.h"
#include "app/modGenerale.h"
#include "canvas/BloccoComandi.h"
#include "canvas/ComandiLocale.h"
#include "canvas/ComandiPilastri.h"
#include "canvas/ComandiSottozone.h"
#include "canvas/ComandiVista.h"
#include "canvas/ComandiZone.h"
#include "canvas/GruppiComandi.h"
#include "canvas/Prompt.h"
#include "db/DataControl.h"
#include "db/Database.h"
#include "engine/DrawingEngine.h"
#include "engine/VistaDisegno.h"
#include "graphicdb/Elastici.h"
#include "graphicdb/Geometria.h"
#include "graphicdb/RecordGrafici.h"
#include "graphicdb/modLGestioneDatabaseGrafico.h"
#include "platform/MessageService.h"
#include "platform/Sistema.h"
#include "project/CalcoloRete.h"
#include "project/EstensioneMancante.h"
#include "project/EstensioneRete.h"
#include "project/RegistroEstensioni.h"
#include "project/mProgetto.h"
#include "ui/buttonbar/sdBar.h"

#include <QAction>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>

namespace canvas
{

namespace
{

Canvas::Apertura& AperturaPopup()
{
    // Shared by every canvas; while it is empty, ApriPopup opens menus with QMenu::exec at the
    // cursor.
    static Canvas::Apertura apertura;
    return apertura;
}

// Passes Esc and Enter pressed on the drawing to the canvas; Enter is
// taken only when the command in progress confirms with it.
class FiltroEsc : public QObject
{
public:
    FiltroEsc(std::function<void()> esc, std::function<bool()> invio)
        : esc_(std::move(esc)), invio_(std::move(invio))
    {
    }
    bool eventFilter(QObject* oggetto, QEvent* evento) override
    {
        if (evento->type() == QEvent::KeyPress) {
            const int tasto = static_cast<QKeyEvent*>(evento)->key();
            auto* vista = qobject_cast<engine::VistaDisegno*>(oggetto);
            // Keys pass through untouched while the view runs its own pick, so Esc and Enter reach
            // that pick instead.
            if (vista && !vista->InScelta()) {
                if (tasto == Qt::Key_Escape) {
                    esc_();
                    return true;
                }
                // Enter is consumed only when invio_ returns true, meaning a registered confirm
                // step ran; otherwise normal handling continues.
                if ((tasto == Qt::Key_Return || tasto == Qt::Key_Enter) && invio_())
                    return true;
            }
        }
        return QObject::eventFilter(oggetto, evento);
    }

private:
    std::function<void()> esc_;
    std::function<bool()> invio_;
};

// Tells the canvas that its window is closing, before the window stores
// its drawing.
class FiltroChiusura : public QObject
{
public:
    explicit FiltroChiusura(std::function<void()> chiusura) : chiusura_(std::move(chiusura)) {}
    bool eventFilter(QObject* oggetto, QEvent* evento) override
    {
        // The filter never eats the event, so the close goes ahead after the canvas has reacted.
        if (evento->type() == QEvent::Close)
            chiusura_();
        return QObject::eventFilter(oggetto, evento);
    }

private:
    std::function<void()> chiusura_;
};

} // namespace

Canvas::Canvas(project::mProgetto& progetto)
    : p_(progetto), vista_(std::make_unique<ComandiVista>(*this)),
      locale_(std::make_unique<ComandiLocale>(*this)),
      pilastri_(std::make_unique<ComandiPilastri>(*this)),
      zone_(std::make_unique<ComandiZone>(*this)),
      sottozone_(std::make_unique<ComandiSottozone>(*this))
{
    // Both handlers check EventiSospesi, so Esc and Enter do nothing during a refusal wait or a
    // pick in progress.
    filtroEsc_ = std::make_unique<FiltroEsc>(
        [this] {
            if (!EventiSospesi())
                app::IgnoraErrori([this] { InterrompiComando(); });
        },
        [this] { return !EventiSospesi() && Conferma(); });
    // With no view there is no Esc or Enter handling at all.
    if (QWidget* vista = p_.VistaDBC())
        vista->installEventFilter(filtroEsc_.get());
    // A command left half-done would be stored with the drawing.
    filtroChiusura_ = std::make_unique<FiltroChiusura>([this] {
        // The flag is set before the interruption so that code reached during it can tell the
        // window is closing.
        inChiusura_ = true;
        app::IgnoraErrori([this] { InterrompiComando(); });
    });
    // Installed on the window itself, so the Close event reaches the canvas before the window
    // handles it.
    p_.installEventFilter(filtroChiusura_.get());
    gruppi_ = std::make_unique<GruppiComandi>(*this);
}

Canvas::~Canvas() = default;

Canvas* Canvas::Di(project::mProgetto& progetto)
{
    // Null when the window's extension is missing or is not a Canvas.
    return dynamic_cast<Canvas*>(progetto.Estensione<project::EstensioneCanvas>());
}

// --- Modes ----------------------------------------------------------------------

qint16 Canvas::Modo() const
{
    return p_.ModoComando;
}

void Canvas::ImpostaModo(qint16 modo, int prompt)
{
    p_.ModoComando = modo;
    // A prompt of 0 leaves the prompt line as it is.
    if (prompt)
        Prompt::Scrivi(prompt);
}

void Canvas::Termina()
{
    p_.ModoComando = 0;
    Prompt::Pulisci();
    // Whichever way the command ended, the cursor cross goes with it.
    if (p_.PaginaCorrente == project::Pagina::DisegnoTubi)
        app::IgnoraErrori(
            [this] { graphicdb::CancellaCroce(p_.DBC(), p_.NomeDBGraficoAPP, true); });
}

void Canvas::Avvia(qint16 modo, int prompt)
{
    // Any command in progress is cancelled, with its own cleanup, before the new mode is set.
    InterrompiComando();
    ImpostaModo(modo, prompt);
}

void Canvas::InterrompiComando()
{
    // A pan is ended first even when no command mode is active.
    if (p_.PanAttivo)
        vista_->Termina();
    const qint16 modo = Modo();
    if (modo == 0)
        return;
    // Modes 1, 2 and 46 have their own cancel handlers and return here without the generic cleanup
    // below.
    if (modo == 1 || modo == 2) {
        locale_->mnAnnullaInsLocale_Click();
        return;
    }
    if (modo == 46) {
        sottozone_->mnAnnullaDefinizione_Click();
        return;
    }
    // Other modes run their registered cancel step, if any, then clear the scratch drawing, reset
    // the mode and redraw.
    const auto it = passiEsterni_.constFind(modo);
    if (it != passiEsterni_.constEnd() && it->destro)
        it->destro();
    graphicdb::SvuotaDisegnoAppoggio(p_.DBC(), p_.NomeDBGraficoAPP);
    Termina();
    p_.RidisegnaTutto();
}

bool Canvas::Conferma()
{
    // Returns true only when the current mode registered a confirm step; FiltroEsc relies on this
    // to decide whether Enter is consumed.
    const auto it = passiEsterni_.constFind(Modo());
    if (it == passiEsterni_.constEnd() || !it->conferma)
        return false;
    const auto conferma = it->conferma; // the step may register the modes again
    conferma();
    graphicdb::SvuotaDisegnoAppoggio(p_.DBC(), p_.NomeDBGraficoAPP);
    Termina();
    p_.RidisegnaTutto();
    return true;
}

void Canvas::RegistraModo(qint16 modo, PassiModo passi)
{
    passiEsterni_.insert(modo, std::move(passi));
}

bool Canvas::EventiSospesi() const
{
    const engine::VistaDisegno* v = p_.DBC().Vista();
    // True while Rifiuta waits or the view is in a pick; mouse and key handlers return early on
    // it.
    return inAttesa_ || (v && v->InScelta());
}

bool Canvas::Rifiuta(int rifiuto, int poi)
{
    platform::Beep();
    Prompt::Scrivi(rifiuto);
    QPointer<project::mProgetto> vivo(&p_);
    // While the wait runs, clicks and keys are ignored through EventiSospesi; if the window is
    // destroyed meanwhile, the method returns false without touching any member.
    inAttesa_ = true;
    platform::Attendi(Prompt::AttesaRifiuto);
    if (!vivo)
        return false;
    inAttesa_ = false;
    // The reason stays in view with what comes next.
    if (poi)
        Prompt::ScriviTesto(app::CaricaTesto(rifiuto) + QStringLiteral(" — ") +
                            app::CaricaTesto(poi));
    else
        Prompt::Pulisci();
    return true;
}

int Canvas::ChiediPunto(double& x, double& y)
{
    QPointer<project::mProgetto> vivo(&p_);
    // Commands stay locked for the whole pick; the lock's QPointer copes with a window that dies
    // during it.
    BloccoComandi blocco(p_);
    engine::DrawingEngine& dbc = p_.DBC();
    graphicdb::ApriDatabase(dbc, p_.NomeDBGraficoMAIN);
    dbc.DbcChiediPunto(QString(), x, y);
    // A window destroyed during the pick yields -1 at once, before anything else is touched;
    // otherwise the result is the key that ended the pick.
    if (!vivo)
        return -1;
    graphicdb::RilasciaDatabase(dbc);
    return dbc.DbcTastoUscita();
}

void Canvas::Aggancia(double& x, double& y) const
{
    if (!p_.StatoSnap)
        return;
    double ax = x, ay = y;
    // The snap works on copies, so if it fails the point keeps its raw coordinates.
    if (app::IgnoraErrori([&] {
            graphicdb::AgganciaGriglia(ax, ay, p_.PrimoNodoSnapX, p_.PrimoNodoSnapY, p_.PassoHSnap,
                                       p_.PassoVSnap, p_.Unita);
        })) {
        x = ax;
        y = ay;
    }
}

// --- Context menus ------------------------------------------------------------------

void Canvas::ImpostaAperturaPopup(Apertura apertura)
{
    AperturaPopup() = std::move(apertura);
}

QAction* Canvas::ApriPopup(const QString& nome)
{
    QMenu* menu = p_.menu(nome);
    if (!menu)
        return nullptr;
    QPointer<project::mProgetto> vivo(&p_);
    p_.PopupAperto = true;
    // If the window dies while the menu is open, the choice is returned without touching the
    // window's state.
    QAction* scelta = AperturaPopup() ? AperturaPopup()(*menu) : menu->exec(QCursor::pos());
    if (!vivo)
        return scelta;
    // The chosen command has run; when the menu was dismissed, the click
    // that closed it was the menu's own. Either way no click is left to
    // swallow.
    p_.PopupAperto = false;
    // A chosen command keeps the unit's highlight; only a dismissed menu resets it.
    if (scelta)
        return scelta;
    // A unit marked for a dismissed menu goes back to normal display.
    if (!p_.IDUSPSelezionato.isEmpty()) {
        app::IgnoraErrori([this] {
            graphicdb::ApriDatabase(p_.DBC(), p_.NomeDBGraficoCALID);
            p_.DBC().DbcEvidenzia(p_.IDUSPSelezionato, 256);
            graphicdb::RilasciaDatabase(p_.DBC());
        });
        p_.IDUSPSelezionato.clear();
    }
    return nullptr;
}

void Canvas::AzzeraCalcoloTubi()
{
    project::AzzeraCalcoloRete(p_);
}

// --- Labels ---------------------------------------------------------------------

void Canvas::MostraEtichetteLocale(bool visibili)
{
    for (const char* nome : {"lblLocale", "lblLato", "lblLato1"})
        if (auto* l = p_.findChild<QLabel*>(QLatin1String(nome)))
            l->setVisible(visibili);
}

void Canvas::ScriviEtichetta(const char* nome, const QString& testo)
{
    if (auto* l = p_.findChild<QLabel*>(QLatin1String(nome)))
        l->setText(testo);
}

// --- Commands ---------------------------------------------------------------------

void Canvas::Comando(const QString& voce)
{
    using Gestore = std::function<void()>;
    // Built-in items are looked up first; names found in neither table are ignored.
    const QHash<QString, Gestore> comandi = {
        {"mnDisegnaLocale", [this] { locale_->mnDisegnaLocale_Click(); }},
        {"mnChiudiLocale", [this] { locale_->mnChiudiLocale_Click(); }},
        {"mnAnnullaInsLocale", [this] { locale_->mnAnnullaInsLocale_Click(); }},
        {"mnNascondiLocale", [this] { locale_->mnNascondiLocale_Click(); }},
        {"mnCancellaLocale", [this] { locale_->mnCancellaLocale_Click(); }},
        {"mnDisegnaPilastri", [this] { pilastri_->mnDisegnaPilastri_Click(); }},
        {"mnCancellaPilastri", [this] { pilastri_->mnCancellaPilastri_Click(); }},
        {"mnSpostaPilastro", [this] { pilastri_->mnSpostaPilastro_Click(); }},
        {"mnCreaZona", [this] { zone_->mnCreaZona_Click(); }},
        {"mnCancellaZona", [this] { zone_->mnCancellaZona_Click(); }},
        {"mnNascondiZone", [this] { zone_->mnNascondiZone_Click(); }},
        {"mnFineDefinizione", [this] { sottozone_->mnFineDefinizione_Click(); }},
        {"mnAnnullaDefinizione", [this] { sottozone_->mnAnnullaDefinizione_Click(); }},
    };
    const auto it = comandi.constFind(voce);
    if (it != comandi.constEnd()) {
        it.value()();
        return;
    }
    const auto esterno = comandiEsterni_.constFind(voce);
    if (esterno != comandiEsterni_.constEnd())
        esterno.value()();
}

void Canvas::mnPan_Click()
{
    vista_->mnPan_Click();
}

bool Canvas::DefinisciSottozone(qint32 IDZona, qint32 IDCalid, const QString& IDGraficoZona,
                                qint16 Orientamento)
{
    return sottozone_->DefinisciSottozone(IDZona, IDCalid, IDGraficoZona, Orientamento);
}

// --- Mouse events -------------------------------------------------------------------

void Canvas::DBC_MouseDown(int Button, int, double X, double Y)
{
    // Buttons other than 1 and 2 are ignored.
    if (EventiSospesi())
        return;
    if (Button == 1)
        ClicSinistro(X, Y);
    else if (Button == 2)
        ClicDestro(X, Y);
}

void Canvas::DBC_MouseUp(int, int, double, double)
{
    // Any button release ends a pan press.
    vista_->Rilascia();
}

void Canvas::ClicSinistro(double X, double Y)
{
    // The raw point is kept because the pan and steps registered without clicAgganciato take
    // unsnapped coordinates.
    const double xGrezza = X, yGrezza = Y;
    if (p_.PanAttivo) {
        vista_->Premi(xGrezza, yGrezza);
        return;
    }
    Aggancia(X, Y);
    // A click arriving while the popup flag is still set only closes the popup state and clears
    // the marked unit; it runs no step.
    if (p_.PopupAperto) {
        if (!p_.IDUSPSelezionato.isEmpty()) {
            graphicdb::ApriDatabase(p_.DBC(), p_.NomeDBGraficoCALID);
            p_.DBC().DbcEvidenzia(p_.IDUSPSelezionato, 256);
            graphicdb::RilasciaDatabase(p_.DBC());
            p_.IDUSPSelezionato.clear();
        }
        p_.PopupAperto = false;
        return;
    }
    EseguiPasso(Modo(), X, Y, xGrezza, yGrezza);
}

void Canvas::EseguiPasso(qint16 modo, double X, double Y, double xGrezza, double yGrezza)
{
    // Built-in modes return here; 47 to 49 are ignored off the pipe-drawing page and otherwise
    // fall through to their registered steps.
    switch (modo) {
    case 1:
        locale_->PrimoVertice(X, Y);
        return;
    case 2:
        locale_->VerticeSuccessivo();
        return;
    case 5:
        zone_->PrimoVertice(X, Y);
        return;
    case 6:
        zone_->VerticeOpposto(X, Y);
        return;
    case 46:
        sottozone_->Clic(X, Y);
        return;
    case 47:
    case 48:
    case 49:
        if (p_.PaginaCorrente != project::Pagina::DisegnoTubi)
            return;
        break;
    default:
        break;
    }
    const auto it = passiEsterni_.constFind(modo);
    if (it == passiEsterni_.constEnd() || !it->clic)
        return;
    // clicAgganciato selects snapped or raw coordinates for the registered step.
    if (it->clicAgganciato)
        it->clic(X, Y);
    else
        it->clic(xGrezza, yGrezza);
}

} // namespace canvas

namespace canvas
{

void InstallaCanvas()
{
    // Each project window gets its own Canvas through this factory as its EstensioneCanvas.
    project::InstallaEstensione<project::EstensioneCanvas>(
        [](project::mProgetto& progetto) { return std::make_unique<Canvas>(progetto); });
}

} // namespace canvas
