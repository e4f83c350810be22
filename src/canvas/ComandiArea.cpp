#include "canvas/ComandiArea.h"

#include "app/GestioneErrori.h"
#include "app/TabellaStringhe.h"
#include "app/modGenerale.h"
#include "canvas/Canvas.h"
#include "canvas/ComandiGriglia.h"
#include "canvas/GruppiComandi.h"
#include "canvas/Modale.h"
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
#include "project/mProgetto.h"
#include "ui/buttonbar/sdBar.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>

namespace canvas
{

ComandiArea::ComandiArea(Canvas& canvas) : c_(canvas)
{
    c_.RegistraComando(QStringLiteral("mnSettaAreaDisegno"),
                       [this] { mnSettaAreaDisegno_Click(); });
    c_.RegistraComando(QStringLiteral("mnMostraSfondo"), [this] { mnMostraSfondo_Click(); });
    project::mProgetto& p = c_.Progetto();
    if (QAction* a = p.azione(QStringLiteral("mnMostraSfondo")))
        a->setChecked(p.MostraSfondo);
}

// --- Paths -----------------------------------------------------------------------------

QString ComandiArea::PercorsoDaSalvare(const QString& file, const QString& cartellaProgetto)
{
    if (file.isEmpty() || cartellaProgetto.isEmpty())
        return file;
    return QDir(cartellaProgetto).relativeFilePath(QFileInfo(file).absoluteFilePath());
}

QString ComandiArea::PercorsoAssoluto(const QString& salvato, const QString& cartellaProgetto)
{
    if (salvato.isEmpty() || QDir::isAbsolutePath(salvato) || cartellaProgetto.isEmpty())
        return salvato;
    return QDir::cleanPath(QDir(cartellaProgetto).absoluteFilePath(salvato));
}

// --- The missing plan ---------------------------------------------------------------------

void ComandiArea::ScriviSfondo(int opzione, const QString& file, bool conArea)
{
    project::mProgetto& p = c_.Progetto();
    db::Recordset& rs = p.DataDatiGenerali().Rs();
    rs.Edit();
    if (conArea)
        rs["AreaDimensionata"] = p.AreaDimensionata;
    rs["OpzioneSfondo"] = opzione;
    rs["NomeFileSfondo"] = PercorsoDaSalvare(file, p.NomeDirLavoro());
    rs.Update();
}

bool ComandiArea::ScegliFileSfondo(QString& NomeFile, bool Vettoriale)
{
    project::mProgetto& p = c_.Progetto();
    const QString assoluto = PercorsoAssoluto(NomeFile, p.NomeDirLavoro());
    if (!assoluto.isEmpty() && QFileInfo(assoluto).isFile()) {
        NomeFile = assoluto;
        return true;
    }
    app::ConGestioneErrori(QStringLiteral("ControllaFileDiSfondo"), [&] {
        const QString filtri =
            Vettoriale ? app::TestoProprio(QStringLiteral("Immagine vettoriale DXF (*.dxf)"),
                                           QStringLiteral("Vector image DXF (*.dxf)"))
                       : app::CaricaTesto(526) + QStringLiteral(";;*.bmp *.BMP");
        const QString scelto = Modale::ScegliFile(&p, app::CaricaTesto(Vettoriale ? 382 : 381),
                                                  filtri, p.NomeDirLavoro());
        if (!scelto.isEmpty() && QFileInfo(scelto).isFile()) {
            ScriviSfondo(p.OpzioneSfondo, scelto, true);
            NomeFile = QFileInfo(scelto).absoluteFilePath();
            return;
        }
        // No plan from now on; the drawing itself is kept (the stored
        // AreaDimensionata is left alone, so the next opening does not
        // prepare the drawing anew).
        p.OpzioneSfondo = 1;
        ScriviSfondo(1, QString(), false);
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
    project::mProgetto& p = c_.Progetto();
    for (const char* tabella : {"DatiZone", "DatiTubi", "DatiUSP"}) {
        db::Database dbLavoro(p.NomeFileLavoro());
        if (dbLavoro.Valore(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(tabella))
                .toInt() > 0)
            return true;
    }
    bool contenuto = false;
    app::IgnoraErrori([&] {
        engine::DrawingEngine& dbc = p.DBC();
        graphicdb::ApriDatabase(dbc, p.NomeDBGraficoMAIN);
        const QString bordo = p.IDLineaBordo.trimmed();
        for (dbc.DbcCerca(QStringLiteral("E"));
             !contenuto && graphicdb::InSezione(dbc, QStringLiteral("E")); dbc.DbcAvanza(1))
            contenuto = graphicdb::CampoTesto(dbc, "ID") != bordo;
        graphicdb::RilasciaDatabase(dbc);
    });
    return contenuto;
}

void ComandiArea::mnSettaAreaDisegno_Click()
{
    project::mProgetto& p = c_.Progetto();
    c_.InterrompiComando();
    const QString fileAttuale = PercorsoAssoluto(p.NomeFileSfondo, p.NomeDirLavoro());
    mSettaAreaDisegno dialogo(&p);
    dialogo.SetUnita(p.Unita);
    dialogo.SetOpzioneSfondo(p.OpzioneSfondo);
    dialogo.SetAreaDisegnoX(p.DimensioneDisegnoH);
    dialogo.SetAreaDisegnoY(p.DimensioneDisegnoV);
    dialogo.SetStartAreaX(p.Unita * p.PosizioneXNodo);
    dialogo.SetStartAreaY(p.Unita * p.PosizioneYNodo);
    dialogo.SetNomeFileSfondo(fileAttuale);
    dialogo.SetCartella(p.NomeDirLavoro());
    dialogo.Esegui();
    if (!dialogo.ChiusoConOK() || !(dialogo.Unita() > 0))
        return;

    const bool vettoriale = dialogo.OpzioneSfondo() == 3;
    const bool uguale = dialogo.Unita() == p.Unita && dialogo.OpzioneSfondo() == p.OpzioneSfondo &&
                        dialogo.NomeFileSfondo() == fileAttuale &&
                        (vettoriale || (dialogo.AreaDisegnoX() == p.DimensioneDisegnoH &&
                                        dialogo.AreaDisegnoY() == p.DimensioneDisegnoV)) &&
                        dialogo.StartAreaX() / dialogo.Unita() == p.PosizioneXNodo &&
                        dialogo.StartAreaY() / dialogo.Unita() == p.PosizioneYNodo;
    if (uguale)
        return;
    if (DisegnoConContenuto() &&
        platform::MsgBox(
            app::TestoProprio(QStringLiteral("Il disegno sarà preparato di nuovo sulla nuova area: "
                                             "l'edificio, le zone, le tubazioni e gli aerotermi "
                                             "disegnati saranno cancellati. Continuare?"),
                              QStringLiteral("The drawing will be prepared again on the new area: "
                                             "the building, zones, pipes and door units drawn "
                                             "will be deleted. Continue?")),
            platform::Pulsanti::SiNo, platform::Icona::Domanda) != platform::rSi)
        return;

    // The rows first, all or none: nothing is drawn anew unless they went.
    {
        db::Database dbLavoro(p.NomeFileLavoro());
        db::Transaction tx(dbLavoro);
        for (const char* tabella :
             {"DatiTubi", "DatiTubiCalcolo", "DatiAnalisiReti", "DatiIDGraficiTubi", "DatiUSP",
              "DatiSottozone", "LunghezzeStriscie", "DatiCalidorane", "ZoneCalcSemplificato",
              "DatiZone"})
            dbLavoro.Execute(QStringLiteral("DELETE FROM ") + QLatin1String(tabella));
        dbLavoro.Execute(QStringLiteral("UPDATE DatiGenerali SET StatoBtn3 = 0, StatoBtn4 = 0, "
                                        "StatoBtn8 = 0, LocaleDisegnato = 0"));
        tx.Commit();
    }
    p.DataDatiGenerali().Refresh();

    p.Unita = dialogo.Unita();
    p.OpzioneSfondo = dialogo.OpzioneSfondo();
    p.NomeFileSfondo = dialogo.NomeFileSfondo();
    p.DimensioneDisegnoH = dialogo.AreaDisegnoX();
    p.DimensioneDisegnoV = dialogo.AreaDisegnoY();
    p.PosizioneXNodo = dialogo.StartAreaX() / p.Unita;
    p.PosizioneYNodo = dialogo.StartAreaY() / p.Unita;

    p.IDLineaBordo.clear();
    p.AreaDimensionata = false;
    engine::DrawingEngine& dbc = p.DBC();
    project::InizializzaDBGrafico(dbc, p, p.DataDatiGenerali(), true);
    project::InizializzaDBGrafico(
        dbc, p, p.DataDatiGenerali(), false,
        [this](QString& file, bool v) { return ScegliFileSfondo(file, v); });
    p.PrimoNodoGrigliaX =
        project::PrimoNodoGriglia(p.StartX, p.PosizioneXNodo * p.Unita, p.PassoHGrid * p.Unita);
    p.PrimoNodoGrigliaY =
        project::PrimoNodoGriglia(p.StartY, p.PosizioneYNodo * p.Unita, p.PassoVGrid * p.Unita);
    project::AllineaOrigineGriglia(p);
    {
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
    project::CreaDatabaseGriglia(dbc, p.NomeDBGraficoGRID, p.TipoLineaCorrente);
    graphicdb::DisegnaGriglia(dbc, p.NomeDBGraficoGRID, p.PrimoNodoGrigliaX, p.PrimoNodoGrigliaY,
                              p.StartX, p.StartY, p.DimensioneDisegnoH, p.DimensioneDisegnoV,
                              p.PassoHGrid, p.PassoVGrid, p.Unita);
    ComandiGriglia& griglia = c_.Gruppi().Griglia();
    griglia.AggiornaStatoGriglia();
    griglia.AggiornaStatoOrtho();
    griglia.AggiornaStatoSnap();

    for (db::DataControl* d : {&p.DataDatiZone(), &p.DataDatiCalid(), &p.DataDatiTubazioni()})
        app::IgnoraErrori([d] { d->Refresh(); });
    project::InizializzaDBGraficoCalid(dbc, p, p.DataDatiGenerali());
    for (qint16 i = 2; i <= 4; ++i)
        p.sdOptions()->SetBottoneAbilitato(i, false);
    ScriviSfondo(p.OpzioneSfondo, p.NomeFileSfondo, true);
    p.AggiornaStatoMenu();
    p.mnZoomAdatta_Click();
    p.RidisegnaTutto();
    c_.AzzeraCalcoloTubi();
}

} // namespace canvas
