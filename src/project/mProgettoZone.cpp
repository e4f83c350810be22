// The project window's zones and its grid and snap settings.
#include "project/mProgetto.h"

#include "app/TabellaStringhe.h"
#include "app/mMain.h"
#include "app/modGenerale.h"
#include "db/DataControl.h"
#include "engine/DrawingEngine.h"
#include "graphicdb/RecordGrafici.h"
#include "platform/MessageService.h"
#include "project/DatabaseGraficiProgetto.h"
#include "project/EstensioneCanvas.h"
#include "project/ZoneProgetto.h"

#include <QTimer>

namespace project
{

// These zone members forward unchanged to zone_. Out-parameters such as x, y, idGrafico and
// rifiuto come back from it as it sets them.
bool mProgetto::AgganciaPuntoAlLocale(double& x, double& y)
{
    return zone_->AgganciaPuntoAlLocale(x, y);
}

bool mProgetto::CreaZonaDaPoligono(double& x, double& y, QString& idGrafico,
                                   const QString& Orientamento, const QString& TipoAttacco,
                                   int* rifiuto)
{
    return zone_->CreaZonaDaPoligono(x, y, idGrafico, Orientamento, TipoAttacco, rifiuto);
}

void mProgetto::DisegnaRettangoloGrClick(double X, double Y)
{
    zone_->DisegnaRettangoloGrClick(X, Y);
}

void mProgetto::AggiornaStileZone(const QString& stile)
{
    zone_->AggiornaStileZone(stile);
}

void mProgetto::EvidenziaZonaSelezionata(const QString& idGrafico, const QString& stile,
                                         bool ridisegna)
{
    zone_->EvidenziaZonaSelezionata(idGrafico, stile, ridisegna);
}

void mProgetto::RinumeraZone()
{
    zone_->RinumeraZone();
}

// --- Grid and snap ----------------------------------------------------------------

bool mProgetto::AskGrigliaPoints()
{
    // Opens the main graphic database on DBC before the point pick, and writes prompt 554 to the
    // main window when there is one.
    graphicdb::ApriDatabase(DBC(), NomeDBGraficoMAIN);
    if (app::mMain* m = app::FinestraPrincipale())
        m->ScriviPrompt(app::CaricaTesto(554));
    double px = 0, py = 0;
    DBC().DbcChiediPunto(QString(), px, py);
    // Only an exit key equal to 13 counts as a pick. Any other key leaves the stored node position
    // unchanged.
    const bool scelto = DBC().DbcTastoUscita() == 13;
    if (scelto) {
        PosizioneXNodo = px / Unita;
        PosizioneYNodo = py / Unita;
    }
    // The dialog comes back once, whether the pick was taken or not.
    timerRiapriGriglia_->start();
    return scelto;
}

// Reopens the grid dialog through the canvas command mnImpostaGriglia. Stopping the timer
// afterwards makes it fire only once per pick.
void mProgetto::timerRiapriGriglia_Timer()
{
    ComandoSottosistema(Proprietario::Canvas, QStringLiteral("mnImpostaGriglia"));
    timerRiapriGriglia_->stop();
}

// Applies the grid and snap dialog's values and stores them all in the DatiGenerali row. A
// cancelled dialog changes nothing.
void mProgetto::SettaggioGrigliaChiuso(const ValoriGrigliaSnap& dialogo)
{
    if (!dialogo.ChiusoConOK)
        return;
    // A step that is not positive would divide by zero: nothing is changed.
    for (const double passo :
         {dialogo.PassoHGrid, dialogo.PassoVGrid, dialogo.PassoHSnap, dialogo.PassoVSnap})
        if (!(passo > 0)) {
            platform::MsgBox(app::CaricaTesto(820), // steps greater than zero
                             platform::Pulsanti::OK, platform::Icona::Esclamazione);
            return;
        }
    // Snap steps are always taken. The grid is rebuilt and redrawn only when a grid step or the
    // origin differs from the current values.
    PassoHSnap = dialogo.PassoHSnap;
    PassoVSnap = dialogo.PassoVSnap;
    if (dialogo.PassoHGrid != PassoHGrid || dialogo.PassoVGrid != PassoVGrid ||
        dialogo.PosXGrid != PosizioneXNodo || dialogo.PosYGrid != PosizioneYNodo) {
        PassoHGrid = dialogo.PassoHGrid;
        PassoVGrid = dialogo.PassoVGrid;
        PosizioneXNodo = dialogo.PosXGrid;
        PosizioneYNodo = dialogo.PosYGrid;
        // The grid database is rebuilt before the first-node positions are recomputed and the
        // drawing is redone.
        CreaDatabaseGriglia(DBC(), NomeDBGraficoGRID, TipoLineaCorrente);
        PrimoNodoGrigliaX = PrimoNodoGriglia(StartX, PosizioneXNodo * Unita, PassoHGrid * Unita);
        PrimoNodoGrigliaY = PrimoNodoGriglia(StartY, PosizioneYNodo * Unita, PassoVGrid * Unita);
        ImpostaDisegno(PassoDisegno::Griglia);
        RidisegnaTutto();
    }
    // The origin is aligned whether or not the grid was rebuilt.
    AllineaOrigineGriglia(*this);

    // All ten values are written even when unchanged, including the snap first nodes, which this
    // method does not compute.
    db::Recordset& rs = DataDatiGenerali().Rs();
    rs.Edit();
    rs["PassoHGrid"] = PassoHGrid;
    rs["PassoVGrid"] = PassoVGrid;
    rs["PassoHSnap"] = PassoHSnap;
    rs["PassoVSnap"] = PassoVSnap;
    rs["PosizioneXNodo"] = PosizioneXNodo;
    rs["PosizioneYNodo"] = PosizioneYNodo;
    rs["PrimoNodoGrigliaX"] = PrimoNodoGrigliaX;
    rs["PrimoNodoGrigliaY"] = PrimoNodoGrigliaY;
    rs["PrimoNodoSnapX"] = PrimoNodoSnapX;
    rs["PrimoNodoSnapY"] = PrimoNodoSnapY;
    rs.Update();
}

} // namespace project
