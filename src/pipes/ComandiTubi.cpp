/*
 * Implements the project's pipe extension. It owns the shared run state, the pipe run, the
 * plant-room commands and the connection commands, and routes the window's toolbar buttons, menu
 * items and graphic callbacks to them. Modes are registered on the canvas just before a command
 * that enters them. Unknown menu items fall through to ComandiCollegamenti and then to the base
 * EstensioneTubi.
 */
#include "pipes/ComandiTubi.h"

#include "canvas/Canvas.h"
#include "pipes/ArchivioTubi.h"
#include "pipes/ControllaTipoAttacco.h"
#include "project/RegistroEstensioni.h"
#include "project/mProgetto.h"

namespace pipes
{

// Members are built in declaration order, so stato_ and percorso_ exist before percorso_ takes the
// state and collegamenti_ takes percorso_.Nodi().
ComandiTubi::ComandiTubi(project::mProgetto& progetto)
    : progetto_(progetto), percorso_(progetto, stato_), centrale_(progetto),
      collegamenti_(progetto, stato_, percorso_.Nodi())
{
}

ComandiTubi* ComandiTubi::Di(project::mProgetto& progetto)
{
    return dynamic_cast<ComandiTubi*>(progetto.Estensione<project::EstensioneTubi>());
}

void ComandiTubi::RegistraModi()
{
    canvas::Canvas* c = canvas::Canvas::Di(progetto_);
    if (!c)
        return;
    // The canvas's own right click ends or pops up a run; `destro` serves
    // when the canvas ends the command otherwise.
    for (qint16 modo : {22, 23, 25, 26, 28, 29}) {
        // The node modes send the point, as reported, to ClicNodo; right click interrupts the run.
        canvas::PassiModo passi;
        passi.clic = [this](double x, double y) { percorso_.ClicNodo(x, y); };
        passi.clicAgganciato = false;
        passi.destro = [this] { percorso_.Interrompi(); };
        c->RegistraModo(modo, passi);
    }
    // Modes 24, 27 and 30 ignore the pick's coordinates; only the click itself moves the run on.
    for (qint16 modo : {24, 27, 30}) {
        canvas::PassiModo passi;
        passi.clic = [this](double, double) { percorso_.ClicIntermedio(); };
        passi.destro = [this] { percorso_.Interrompi(); };
        c->RegistraModo(modo, passi);
    }
    // Resize takes the reported point for both the click and the movement. The move mode leaves
    // snapping at the canvas defaults, and a right click in either drops the drag copy.
    canvas::PassiModo scala;
    scala.clic = [this](double x, double y) { centrale_.TerminaScalaCentrale(x, y); };
    scala.clicAgganciato = false;
    scala.movimento = [this](double x, double y) { centrale_.ScalaCopiaCentrale(x, y); };
    scala.movimentoAgganciato = false;
    scala.destro = [this] { centrale_.CancellaCopiaCentrale(); };
    c->RegistraModo(31, scala);
    canvas::PassiModo sposta;
    sposta.clic = [this](double x, double y) { centrale_.TerminaSpostaCentrale(x, y); };
    sposta.movimento = [this](double x, double y) { centrale_.MuoviCopiaCentrale(x, y); };
    sposta.destro = [this] { centrale_.CancellaCopiaCentrale(); };
    c->RegistraModo(32, sposta);
}

QString ComandiTubi::CentraleSelezionata() const
{
    canvas::Canvas* c = canvas::Canvas::Di(progetto_);
    // Both selections are read from the canvas state. With no canvas they are empty, which the
    // plant-room commands treat as nothing selected.
    return c ? c->Stato().IDCentraleSelezionata : QString();
}

QString ComandiTubi::TuboSelezionato() const
{
    canvas::Canvas* c = canvas::Canvas::Di(progetto_);
    return c ? c->Stato().IDTuboSelezionato : QString();
}

void ComandiTubi::tlbFunzioniTubi_BtnClick(qint16 Indice, const QString&)
{
    // Button 0 places the plant room and buttons 1 to 3 start the three kinds of run; other
    // indices do nothing.
    switch (Indice) {
    case 0:
        centrale_.PosizionaCentrale();
        break;
    case 1:
        IniziaTuboAndataRitorno();
        break;
    case 2:
        IniziaTuboAndata();
        break;
    case 3:
        IniziaTuboRitorno();
        break;
    default:
        break;
    }
}

void ComandiTubi::IniziaTuboAndataRitorno()
{
    // Each run command registers the modes first, then starts the run in its first mode: 22, 25 or
    // 28.
    RegistraModi();
    percorso_.IniziaTubo(22);
}

void ComandiTubi::IniziaTuboAndata()
{
    RegistraModi();
    percorso_.IniziaTubo(25);
}

void ComandiTubi::IniziaTuboRitorno()
{
    RegistraModi();
    percorso_.IniziaTubo(28);
}

void ComandiTubi::Comando(const QString& voce)
{
    if (voce == QLatin1String("mnTerminaIns"))
        percorso_.mnTerminaIns_Click();
    else if (voce == QLatin1String("mnAnnullaIns"))
        percorso_.mnAnnullaIns_Click();
    else if (voce == QLatin1String("mnRuotaCentrale"))
        centrale_.mnRuotaCentrale_Click(CentraleSelezionata());
    else if (voce == QLatin1String("mnCancellaCentrale"))
        centrale_.mnCancellaCentrale_Click(CentraleSelezionata());
    else if (voce == QLatin1String("mnSpostaCentrale")) {
        // Move and resize enter modes 32 and 31, so those modes are registered first; rotate and
        // delete need no mode.
        RegistraModi();
        centrale_.mnSpostaCentrale_Click(CentraleSelezionata());
    } else if (voce == QLatin1String("mnScalaCentrale")) {
        RegistraModi();
        centrale_.mnScalaCentrale_Click(CentraleSelezionata());
    } else if (!collegamenti_.Comando(voce, TuboSelezionato()))
        project::EstensioneTubi::Comando(voce);
}

QString ComandiTubi::ControllaTipoAttacco(const QString& IDGrafico)
{
    // The code is read from the strip database in the project's working folder.
    return pipes::ControllaTipoAttacco(progetto_.DBC(), progetto_.NomeDirLavoro(), IDGrafico);
}

bool ComandiTubi::AcquisisciNodoTubo(double& X, double& Y)
{
    return percorso_.Nodi().AcquisisciNodoTubo(progetto_.ModoComando, X, Y);
}

bool ComandiTubi::EsisteTuboAlNodo(const QString& ID, const QString& NomeDB)
{
    return pipes::EsisteTuboAlNodo(progetto_, ID, NomeDB);
}

void ComandiTubi::AggiornaTuboAlNodo(const QString& ID, const QString& NomeDB, double VecchioX,
                                     double VecchioY, double NuovoX, double NuovoY)
{
    pipes::AggiornaTuboAlNodo(progetto_, ID, NomeDB, VecchioX, VecchioY, NuovoX, NuovoY);
}

void ComandiTubi::CancellaTubiAlNodo(const QString& ID, const QString& NomeDB)
{
    pipes::CancellaTubiAlNodo(progetto_, ID, NomeDB);
}

void ComandiTubi::CollegamentoMultiploGrClick(double X1, double Y1, double X2, double Y2,
                                              int& Numero)
{
    // The out-parameter receives the count as the multiple connection returns it, including 0 and
    // -1.
    Numero = collegamenti_.Multiplo().CollegamentoMultiploGrClick(X1, Y1, X2, Y2);
}

void ComandiTubi::CancellazioneMultiplaGrClick(double X1, double Y1, double X2, double Y2)
{
    collegamenti_.Cancellazione().CancellazioneMultiplaGrClick(X1, Y1, X2, Y2);
}

void ComandiTubi::CollegaAutoDSerieGrClick(const QString& IDStriscia, int& Numero)
{
    Numero = collegamenti_.Automatico().CollegaAuto(CollegamentoAutomatico::Serie::D, IDStriscia);
}

void ComandiTubi::CollegaAutoBSerieGrClick(const QString& IDStriscia, int& Numero)
{
    Numero = collegamenti_.Automatico().CollegaAuto(CollegamentoAutomatico::Serie::B, IDStriscia);
}

void ComandiTubi::CollegaAutoBAbbinatiGrClick(const QString& IDStriscia, int& Numero)
{
    Numero = collegamenti_.Automatico().CollegaAuto(CollegamentoAutomatico::Serie::BAbbinati,
                                                    IDStriscia);
}

void InstallaTubi()
{
    // Each project window made afterwards gets a new ComandiTubi through this factory.
    project::InstallaEstensione<project::EstensioneTubi>(
        [](project::mProgetto& progetto) { return std::make_unique<ComandiTubi>(progetto); });
}

} // namespace pipes
