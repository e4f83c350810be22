// The project window's side of the design subsystems: the members whose
// bodies belong to them, the drawing's mouse events, their menu and popup
// items and command bars (see RegistroEstensioni.h).
#include "project/mProgetto.h"

#include "app/GestioneErrori.h"
#include "engine/DrawingEngine.h"
#include "platform/Applicazione.h"
#include "project/EstensioneCanvas.h"
#include "project/EstensioneRete.h"
#include "project/EstensioneStampe.h"
#include "project/EstensioneStrisce.h"
#include "project/EstensioneTubi.h"
#include "project/EstensioneUSP.h"
#include "project/IndicatoriDisegno.h"
#include "ui/buttonbar/sdBarEX.h"

#include <utility>

namespace project
{

// Makes this window's subsystem instances first, so that no event can reach a handler before the
// lookup is possible; the drawing, the indicators and the three command bars must already exist,
// because a Qt connect with a null sender connects nothing.
void mProgetto::CreaEstensioni()
{
    estensioni_ = std::make_unique<EstensioniProgetto>(*this);

    // Every mouse signal passes through the window's own DBC_ handlers, so each event gets their
    // subsystem lookup and their error handling.
    connect(dbc_, &engine::DrawingEngine::MouseDown, this,
            [this](int b, int s, double x, double y) { DBC_MouseDown(b, s, x, y); });
    connect(dbc_, &engine::DrawingEngine::MouseUp, this,
            [this](int b, int s, double x, double y) { DBC_MouseUp(b, s, x, y); });
    connect(dbc_, &engine::DrawingEngine::MouseMove, this,
            [this](int b, int s, double x, double y) { DBC_MouseMove(b, s, x, y); });

    // A click on a grid, snap or ortho indicator turns its switch over.
    connect(indicatori_, &IndicatoriDisegno::Cliccata, this,
            [this](const QString& nome) { ComandoSottosistema(Proprietario::Canvas, nome); });
    // The inner lambda captures indice and chiave by reference. That holds because
    // ComandoEstensione runs it before the outer lambda returns.
    connect(tlbFunzioniTubi_, &buttonbar::BarraPulsanti::BtnClick, this,
            [this](qint16 indice, const QString& chiave) {
                ComandoEstensione(QString(), [&] {
                    Sottosistema<EstensioneTubi>().tlbFunzioniTubi_BtnClick(indice, chiave);
                });
            });
    connect(tlbCalcoli_, &buttonbar::BarraPulsanti::BtnClick, this,
            [this](qint16 indice, const QString& chiave) {
                ComandoEstensione(QString(), [&] {
                    Sottosistema<EstensioneRete>().tlbCalcoli_BtnClick(indice, chiave);
                });
            });
    connect(tlbFunzioniUSP_, &buttonbar::BarraPulsanti::BtnClick, this,
            [this](qint16 indice, const QString& chiave) {
                ComandoEstensione(QString(), [&] {
                    Sottosistema<EstensioneUSP>().tlbFunzioniUSP_BtnClick(indice, chiave);
                });
            });
}

// ConGestioneErrori wraps the step. EstensioneMancante is caught inside the wrapper, so a missing
// subsystem never reaches the error box. Any other exception leaves the inner try and is reported
// by ConGestioneErrori under etichetta, which most callers leave empty.
void mProgetto::ComandoEstensione(const QString& etichetta, const std::function<void()>& passo)
{
    app::ConGestioneErrori(etichetta, [&] {
        try {
            passo();
        } catch (const EstensioneMancante&) {
            // Not installed yet: the command does nothing.
        }
    });
}

// This does not go through ConGestioneErrori. A failure derived from std::exception is shown by
// Applicazione::Mostra, and the event is then over.
void mProgetto::EventoMouse(const std::function<void()>& passo)
{
    // A command that failed on a click is told, never passed over.
    try {
        passo();
    } catch (const EstensioneMancante&) {
        // No canvas installed: the drawing only shows.
    } catch (const std::exception& e) {
        platform::Applicazione::Mostra(e);
    }
}

// Picks the subsystem from the item's owner and hands it the item name, for example an indicator
// click with its name goes to the canvas. Finestra owns no subsystem, so its case does nothing.
void mProgetto::ComandoSottosistema(Proprietario proprietario, const QString& voce)
{
    ComandoEstensione(QString(), [&] {
        switch (proprietario) {
        case Proprietario::Canvas:
            Sottosistema<EstensioneCanvas>().Comando(voce);
            break;
        case Proprietario::Strisce:
            Sottosistema<EstensioneStrisce>().Comando(voce);
            break;
        case Proprietario::Tubi:
            Sottosistema<EstensioneTubi>().Comando(voce);
            break;
        case Proprietario::USP:
            Sottosistema<EstensioneUSP>().Comando(voce);
            break;
        case Proprietario::Finestra:
            break;
        }
    });
}

// --- The drawing's mouse events ---------------------------------------------------

void mProgetto::DBC_MouseDown(int Button, int Shift, double X, double Y)
{
    EventoMouse([&] { Sottosistema<EstensioneCanvas>().DBC_MouseDown(Button, Shift, X, Y); });
}

void mProgetto::DBC_MouseUp(int Button, int Shift, double X, double Y)
{
    EventoMouse([&] { Sottosistema<EstensioneCanvas>().DBC_MouseUp(Button, Shift, X, Y); });
}

// The flag is static in the function, so it is shared by every project window. Trace: on the first
// failure, exchange returns false and the error is shown; a second failure returns true and stays
// silent; one successful move resets the flag.
void mProgetto::DBC_MouseMove(int Button, int Shift, double X, double Y)
{
    // A failure that comes back at every move (a full disk under a rubber
    // band) is told once, until a move succeeds again.
    static bool fallito = false;
    try {
        Sottosistema<EstensioneCanvas>().DBC_MouseMove(Button, Shift, X, Y);
        fallito = false;
    } catch (const EstensioneMancante&) {
        // No canvas installed: the drawing only shows.
    } catch (const std::exception& e) {
        if (!std::exchange(fallito, true))
            platform::Applicazione::Mostra(e);
    }
}

// --- Commands of the menus and the main toolbar ---------------------------------

void mProgetto::mnPan_Click()
{
    // The empty label means a failure is reported without a command name.
    ComandoEstensione(QString(), [this] { Sottosistema<EstensioneCanvas>().mnPan_Click(); });
}

void mProgetto::StampaRelazioni()
{
    // This label is what the error box shows if printing fails.
    ComandoEstensione(QStringLiteral("Stampa disegno"),
                      [this] { Sottosistema<EstensioneStampe>().StampaRelazioni(); });
}

// --- Members the other subsystems call -------------------------------------------

void mProgetto::GetTrattiRete(qint16 Pos, std::shared_ptr<network::TrattiDalNodo>& Tratti) const
{
    // Only roots 0..4 exist. Pos 5, for example, clears Tratti and returns without looking up the
    // subsystem, so no EstensioneMancante can arise.
    if (Pos < 0 || Pos > 4) {
        Tratti.reset();
        return;
    }
    // For an index that is in range, a missing network subsystem raises EstensioneMancante naming
    // this member.
    Tratti = Sottosistema<EstensioneRete>("GetTrattiRete").TrattiRete(Pos);
}

// Like the members below, this only forwards to the subsystem and passes its own name. Nothing is
// caught here, so when the subsystem is missing the caller receives EstensioneMancante, unlike the
// menu commands, which do nothing.
void mProgetto::RicalcolaRese(bool ChangeTipoCalc)
{
    Sottosistema<EstensioneStrisce>("RicalcolaRese").RicalcolaRese(ChangeTipoCalc);
}

void mProgetto::CancellaNumerazione(qint16 Quale)
{
    Sottosistema<EstensioneRete>("CancellaNumerazione").CancellaNumerazione(Quale);
}

// True or false comes straight from the network subsystem; the window adds no check of the two
// graphic IDs.
bool mProgetto::CancellaTrattoDiTubo(const QString& IDGraficoAttacco1,
                                     const QString& IDGraficoAttacco2)
{
    return Sottosistema<EstensioneRete>("CancellaTrattoDiTubo")
        .CancellaTrattoDiTubo(IDGraficoAttacco1, IDGraficoAttacco2);
}

QString mProgetto::FormattaNomeCalid(const QString& NomeCalid, qint16 TipoAR)
{
    return Sottosistema<EstensioneStampe>("FormattaNomeCalid").FormattaNomeCalid(NomeCalid, TipoAR);
}

QString mProgetto::FormattaNomeUSP(const QString& NomeCalid, qint16 TipoAlette)
{
    return Sottosistema<EstensioneStampe>("FormattaNomeUSP").FormattaNomeUSP(NomeCalid, TipoAlette);
}

// Eccessiva is an output filled by the network subsystem; this wrapper neither reads nor resets
// it.
bool mProgetto::ControllaPortataPerTubo(double GTubo, bool ShowMessage, bool& Eccessiva)
{
    return Sottosistema<EstensioneRete>("ControllaPortataPerTubo")
        .ControllaPortataPerTubo(GTubo, ShowMessage, Eccessiva);
}

double mProgetto::CalcolaContH2O()
{
    return Sottosistema<EstensioneRete>("CalcolaContH2O").CalcolaContH2O();
}

// Zone subdivision belongs to the canvas subsystem, not the strip one, so it fails whenever no
// canvas is installed.
bool mProgetto::DefinisciSottozone(qint32 IDZona, qint32 IDCalid, const QString& IDGraficoZona,
                                   qint16 Orientamento)
{
    return Sottosistema<EstensioneCanvas>("DefinisciSottozone")
        .DefinisciSottozone(IDZona, IDCalid, IDGraficoZona, Orientamento);
}

QString mProgetto::ControllaTipoAttacco(const QString& IDGrafico)
{
    return Sottosistema<EstensioneTubi>("ControllaTipoAttacco").ControllaTipoAttacco(IDGrafico);
}

// The five results come back through the reference parameters, which the USP subsystem fills. If
// the call raises EstensioneMancante, they keep whatever values the caller passed in.
bool mProgetto::CalcolaPortataDpUSP(qint32 USPId, double TAmbZona, double& Portata, double& DP,
                                    double& Resa, double& ContH2O, double& PortAria)
{
    return Sottosistema<EstensioneUSP>("CalcolaPortataDpUSP")
        .CalcolaPortataDpUSP(USPId, TAmbZona, Portata, DP, Resa, ContH2O, PortAria);
}

} // namespace project
