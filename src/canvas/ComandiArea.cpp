/*
 * Handles the drawing-area and background-plan commands, which it registers on the canvas when it
 * is built. The area command fills its dialog from the project and then takes one of three paths.
 * It does nothing when nothing changed. When only the plan file changed, it swaps the file inside
 * one project change. Otherwise it asks for confirmation if the drawing has content, then empties
 * the building rows and rebuilds the drawings and grid over the new area. If either change fails,
 * the project state is restored from a copy, DatiGenerali is reread and the error is rethrown.
 * ScegliFileSfondo also serves as the callback that asks for a missing plan while the drawings are
 * rebuilt.
 */
#include "canvas/ComandiArea.h"

#include "app/GestioneErrori.h"
#include "app/PercorsoPianta.h"
#include "app/TabellaStringhe.h"
#include "app/modGenerale.h"
#include "canvas/Canvas.h"
#include "canvas/ComandiGriglia.h"
#include "canvas/GruppiComandi.h"
#include "canvas/Modale.h"
#include "canvas/RigheEdificio.h"
#include "canvas/mSettaAreaDisegno.h"
#include "db/DataControl.h"
#include "db/Database.h"
#include "db/Recordset.h"
#include "engine/DrawingEngine.h"
#include "graphicdb/RecordGrafici.h"
#include "graphicdb/modLGestioneDatabaseGrafico.h"
#include "platform/MessageService.h"
#include "project/DatabaseGraficiProgetto.h"
#include "project/DisegnoCalidorane.h"
#include "project/DisegnoPrincipale.h"
#include "project/ModificaProgetto.h"
#include "project/mProgetto.h"
#include "ui/buttonbar/sdBar.h"

#include <QAction>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace canvas
{
namespace
{
constexpr int kFiltroDxf = 821; // "Vector image DXF (*.dxf)"
} // namespace

ComandiArea::ComandiArea(Canvas& canvas) : c_(canvas)
{
    c_.RegistraComando(QStringLiteral("mnSettaAreaDisegno"),
                       [this] { mnSettaAreaDisegno_Click(); });
    c_.RegistraComando(QStringLiteral("mnMostraSfondo"), [this] { mnMostraSfondo_Click(); });
    project::mProgetto& p = c_.Progetto();
    // The menu item's check mark is set from the stored flag, so it is right before the first
    // toggle.
    if (QAction* a = p.azione(QStringLiteral("mnMostraSfondo")))
        a->setChecked(p.MostraSfondo);
}

// --- The missing plan ---------------------------------------------------------------------

void ComandiArea::ScriviSfondo(int opzione, const QString& file, bool conArea)
{
    // Writes into the current row of DatiGenerali. With `conArea` false, AreaDimensionata keeps
    // its stored value.
    project::mProgetto& p = c_.Progetto();
    db::Recordset& rs = p.DataDatiGenerali().Rs();
    rs.Edit();
    if (conArea)
        rs["AreaDimensionata"] = p.AreaDimensionata;
    rs["OpzioneSfondo"] = opzione;
    rs["NomeFileSfondo"] = app::PercorsoDaSalvare(file, p.NomeDirLavoro());
    rs.Update();
}

// Returns true on every path. An existing file is only made absolute, with no dialog. An empty
// `NomeFile` on return means no plan is shown.
bool ComandiArea::ScegliFileSfondo(QString& NomeFile, bool Vettoriale)
{
    project::mProgetto& p = c_.Progetto();
    const QString assoluto = app::PercorsoAssoluto(NomeFile, p.NomeDirLavoro());
    if (!assoluto.isEmpty() && QFileInfo(assoluto).isFile()) {
        NomeFile = assoluto;
        return true;
    }
    app::ConGestioneErrori(QStringLiteral("ControllaFileDiSfondo"), [&] {
        const QString filtri = Vettoriale ? app::CaricaTesto(kFiltroDxf)
                                          : app::CaricaTesto(526) + QStringLiteral(";;*.bmp *.BMP");
        // The title names the plan looked for; the dialog opens where it was.
        const QFileInfo mancante(assoluto);
        const QString titolo = app::CaricaTesto(994).arg(mancante.fileName());
        // The dialog opens on the missing file when its folder still exists; otherwise it opens on
        // the working folder.
        const QString scelto = Modale::ScegliFile(
            &p, titolo, filtri,
            mancante.dir().exists() && !assoluto.isEmpty() ? assoluto : p.NomeDirLavoro());
        if (!scelto.isEmpty() && QFileInfo(scelto).isFile()) {
            // The chosen file is stored at once, with the current option and the area flag.
            ScriviSfondo(p.OpzioneSfondo, scelto, true);
            NomeFile = QFileInfo(scelto).absoluteFilePath();
            return;
        }
        // The plan is not shown this time; its name stays stored, so that
        // it is looked for again at the next opening.
        NomeFile.clear();
    });
    return true;
}

void ComandiArea::mnMostraSfondo_Click()
{
    project::mProgetto& p = c_.Progetto();
    p.MostraSfondo = !p.MostraSfondo;
    if (QAction* a = p.azione(QStringLiteral("mnMostraSfondo")))
        a->setChecked(p.MostraSfondo);
    p.RidisegnaTutto();
}

// --- The area command ------------------------------------------------------------------

bool ComandiArea::DisegnoConContenuto()
{
    // True when any of the three tables has rows, or when the main graphic database holds an
    // entity whose ID is not the border line. A drawing holding only its border line gives false.
    project::mProgetto& p = c_.Progetto();
    for (const char* tabella : {"DatiZone", "DatiTubi", "DatiUSP"}) {
        db::Database dbLavoro(p.NomeFileLavoro());
        if (dbLavoro.Valore(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(tabella))
                .toInt() > 0)
            return true;
    }
    bool contenuto = false;
    engine::DrawingEngine& dbc = p.DBC();
    const bool letto = app::IgnoraErrori([&] {
        graphicdb::ApriDatabase(dbc, p.NomeDBGraficoMAIN);
        const QString bordo = p.IDLineaBordo.trimmed();
        // The scan stops at the first entity other than the border.
        for (dbc.DbcCerca(QStringLiteral("E"));
             !contenuto && graphicdb::InSezione(dbc, QStringLiteral("E")); dbc.DbcAvanza(1))
            contenuto = graphicdb::CampoTesto(dbc, "ID") != bordo;
    });
    // The database is released even when the scan failed partway.
    app::IgnoraErrori([&] { graphicdb::RilasciaDatabase(dbc); });
    // A drawing that cannot be read may hold anything.
    return contenuto || !letto;
}

// True only when the option stays the same and is not 1, the unit is unchanged, a file is named
// and the area is already sized. The sizes must also match within 1e-9 × max(1, |a|, |b|); for
// example, 1000 and 1000.0000005 differ by 5e-7, which is within 1e-6. Option 2 compares the area
// sides; any other option compares the plan's sides and start.
bool ComandiArea::SoloPianoCambiato(const mSettaAreaDisegno& dialogo) const
{
    const project::mProgetto& p = c_.Progetto();
    auto uguali = [](double a, double b) {
        return std::abs(a - b) <= 1e-9 * std::max({1.0, std::abs(a), std::abs(b)});
    };
    if (dialogo.OpzioneSfondo() == 1 || dialogo.OpzioneSfondo() != p.OpzioneSfondo ||
        dialogo.Unita() != p.Unita || dialogo.NomeFileSfondo().isEmpty() || !p.AreaDimensionata)
        return false;
    if (dialogo.OpzioneSfondo() == 2)
        return uguali(dialogo.AreaDisegnoX(), p.DimensioneDisegnoH) &&
               uguali(dialogo.AreaDisegnoY(), p.DimensioneDisegnoV);
    return uguali(dialogo.LarghezzaPiano(), p.DimensioneDisegnoH) &&
           uguali(dialogo.AltezzaPiano(), p.DimensioneDisegnoV) &&
           uguali(dialogo.StartAreaX(), p.StartX) && uguali(dialogo.StartAreaY(), p.StartY);
}

void ComandiArea::mnSettaAreaDisegno_Click()
{
    project::mProgetto& p = c_.Progetto();
    // Any command in progress is ended before the dialog opens.
    c_.InterrompiComando();
    const QString fileAttuale = app::PercorsoAssoluto(p.NomeFileSfondo, p.NomeDirLavoro());
    mSettaAreaDisegno dialogo(&p);
    dialogo.SetUnita(p.Unita);
    dialogo.SetOpzioneSfondo(p.OpzioneSfondo);
    dialogo.SetAreaDisegnoX(p.DimensioneDisegnoH);
    dialogo.SetAreaDisegnoY(p.DimensioneDisegnoV);
    // The dialog shows the lattice node in drawing units: node 3 with Unita 100 shows 300.
    dialogo.SetStartAreaX(p.Unita * p.PosizioneXNodo);
    dialogo.SetStartAreaY(p.Unita * p.PosizioneYNodo);
    dialogo.SetNomeFileSfondo(fileAttuale);
    dialogo.SetCartella(p.NomeDirLavoro());
    dialogo.Esegui();
    // A cancel, or a unit that is not positive (a NaN fails this test too), leaves the project as
    // it is.
    if (!dialogo.ChiusoConOK() || !(dialogo.Unita() > 0))
        return;

    const bool vettoriale = dialogo.OpzioneSfondo() == 3;
    // Exact comparisons: a vector plan's sides are not compared, and the start is compared in node
    // terms after dividing by the unit.
    const bool uguale = dialogo.Unita() == p.Unita && dialogo.OpzioneSfondo() == p.OpzioneSfondo &&
                        dialogo.NomeFileSfondo() == fileAttuale &&
                        (vettoriale || (dialogo.AreaDisegnoX() == p.DimensioneDisegnoH &&
                                        dialogo.AreaDisegnoY() == p.DimensioneDisegnoV)) &&
                        dialogo.StartAreaX() / dialogo.Unita() == p.PosizioneXNodo &&
                        dialogo.StartAreaY() / dialogo.Unita() == p.PosizioneYNodo;
    if (uguale)
        return;
    if (SoloPianoCambiato(dialogo)) {
        // Another file of the same plan: the drawing stays over it.
        const project::StatoProgetto prima = p;
        try {
            project::ModificaProgetto modifica(p.NomeFileLavoro());
            p.DataDatiGenerali().Refresh();
            p.NomeFileSfondo = dialogo.NomeFileSfondo();
            ScriviSfondo(p.OpzioneSfondo, p.NomeFileSfondo, false);
            project::InizializzaDBGrafico(p.DBC(), p, p.DataDatiGenerali(), false);
            modifica.Conferma();
        } catch (...) {
            static_cast<project::StatoProgetto&>(p) = prima;
            app::IgnoraErrori([&p] { p.DataDatiGenerali().Refresh(); });
            throw;
        }
        p.DataDatiGenerali().Refresh();
        p.RidisegnaTutto();
        return;
    }
    // The question is asked only when something would be lost. Any answer but Yes leaves the
    // project unchanged.
    if (DisegnoConContenuto() &&
        platform::MsgBox(app::CaricaTesto(922), platform::Pulsanti::SiNo, platform::Icona::Domanda,
                         QString(), 2) != platform::rSi)
        return;

    const project::StatoProgetto prima = p;
    try {
        // The rows emptied, the drawings made anew over the new area and
        // the settings stored: one change.
        project::ModificaProgetto modifica(p.NomeFileLavoro());
        NuovaArea(dialogo);
        modifica.Conferma();
    } catch (...) {
        static_cast<project::StatoProgetto&>(p) = prima;
        app::IgnoraErrori([&p] { p.DataDatiGenerali().Refresh(); });
        // The grid is made again from the restored settings, since NuovaArea may already have
        // rebuilt it.
        app::IgnoraErrori([this] { RifaiGriglia(); });
        throw;
    }
    // These run only after the change was confirmed: building state cleared, zoom to fit, redraw
    // and network calculation invalidated.
    DopoEdificioCancellato(p);
    p.mnZoomAdatta_Click();
    p.RidisegnaTutto();
    c_.AzzeraCalcoloTubi();
}

void ComandiArea::NuovaArea(const mSettaAreaDisegno& dialogo)
{
    project::mProgetto& p = c_.Progetto();
    CancellaRigheEdificio(p);
    // Read again inside the change: its writes below join it.
    p.DataDatiGenerali().Refresh();

    p.Unita = dialogo.Unita();
    p.OpzioneSfondo = dialogo.OpzioneSfondo();
    p.NomeFileSfondo = dialogo.NomeFileSfondo();
    p.DimensioneDisegnoH = dialogo.AreaDisegnoX();
    p.DimensioneDisegnoV = dialogo.AreaDisegnoY();
    // A vector plan's corner is only where its extents start: the lattice
    // keeps its node (the drawing's origin unless the designer forced one),
    // so that a plan drawn on whole steps snaps onto its walls.
    if (dialogo.OpzioneSfondo() != 3) {
        // The node is stored in units of the new Unita: a start of 250 with Unita 100 gives 2.5.
        p.PosizioneXNodo = dialogo.StartAreaX() / p.Unita;
        p.PosizioneYNodo = dialogo.StartAreaY() / p.Unita;
    }

    // The border line and the sized flag are reset before the rebuild makes them again.
    p.IDLineaBordo.clear();
    p.AreaDimensionata = false;
    RifaiDisegni(p, [&] {
        engine::DrawingEngine& dbc = p.DBC();
        // The second initialisation passes ScegliFileSfondo, so a missing plan is asked for during
        // the rebuild.
        project::InizializzaDBGrafico(dbc, p, p.DataDatiGenerali(), true);
        project::InizializzaDBGrafico(
            dbc, p, p.DataDatiGenerali(), false,
            [this](QString& file, bool v) { return ScegliFileSfondo(file, v); });
        // The first grid node comes from the area start, the node position and the grid step, all
        // in drawing units.
        p.PrimoNodoGrigliaX =
            project::PrimoNodoGriglia(p.StartX, p.PosizioneXNodo * p.Unita, p.PassoHGrid * p.Unita);
        p.PrimoNodoGrigliaY =
            project::PrimoNodoGriglia(p.StartY, p.PosizioneYNodo * p.Unita, p.PassoVGrid * p.Unita);
        project::AllineaOrigineGriglia(p);
        // Written after the first nodes are computed, so the stored values match the grid drawn
        // next.
        ScriviArea();
        RifaiGriglia();
        ComandiGriglia& griglia = c_.Gruppi().Griglia();
        griglia.AggiornaStatoGriglia();
        griglia.AggiornaStatoOrtho();
        griglia.AggiornaStatoSnap();
        project::InizializzaDBGraficoCalid(dbc, p, p.DataDatiGenerali());
    });
    // AreaDimensionata is stored as the rebuild left it.
    ScriviSfondo(p.OpzioneSfondo, p.NomeFileSfondo, true);
}

// The new area's sides, origin, unit and lattice into DatiGenerali.
void ComandiArea::ScriviArea()
{
    project::mProgetto& p = c_.Progetto();
    db::Recordset& rs = p.DataDatiGenerali().Rs();
    rs.Edit();
    rs["DimensioneDisegnoH"] = p.DimensioneDisegnoH;
    rs["DimensioneDisegnoV"] = p.DimensioneDisegnoV;
    rs["StartX"] = p.StartX;
    rs["StartY"] = p.StartY;
    rs["Unita"] = p.Unita;
    rs["PrimoNodoGrigliaX"] = p.PrimoNodoGrigliaX;
    rs["PrimoNodoGrigliaY"] = p.PrimoNodoGrigliaY;
    rs["PrimoNodoSnapX"] = p.PrimoNodoSnapX;
    rs["PrimoNodoSnapY"] = p.PrimoNodoSnapY;
    rs.Update();
}

// The grid database made anew for the project's area and steps.
void ComandiArea::RifaiGriglia()
{
    project::mProgetto& p = c_.Progetto();
    engine::DrawingEngine& dbc = p.DBC();
    // The grid database is created empty with the current line type, then the lattice is drawn
    // across the whole area from the first node.
    project::CreaDatabaseGriglia(dbc, p.NomeDBGraficoGRID, p.TipoLineaCorrente);
    graphicdb::DisegnaGriglia(dbc, p.NomeDBGraficoGRID, p.PrimoNodoGrigliaX, p.PrimoNodoGrigliaY,
                              p.StartX, p.StartY, p.DimensioneDisegnoH, p.DimensioneDisegnoV,
                              p.PassoHGrid, p.PassoVGrid, p.Unita);
}

} // namespace canvas
