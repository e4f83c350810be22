// Binding a project window to its project folder.
#include "project/mProgetto.h"

#include "app/DatabaseProgetto.h"
#include "app/GestioneErrori.h"
#include "app/Impostazioni.h"
#include "app/PercorsoPianta.h"
#include "app/TabellaStringhe.h"
#include "app/modGenerale.h"
#include "db/DataControl.h"
#include "engine/DrawingEngine.h"
#include "graphicdb/DatabaseAppoggio.h"
#include "graphicdb/modLGestioneDatabaseGrafico.h"
#include "platform/MessageService.h"
#include "project/DatabaseGraficiProgetto.h"
#include "project/DisegniIlleggibili.h"
#include "project/DisegnoCalidorane.h"
#include "project/DisegnoPrincipale.h"
#include "project/EstensioneCanvas.h"
#include "project/EstensioneRete.h"
#include "project/ModificaProgetto.h"
#include "project/PaginaDatiGenerali.h"
#include "ui/buttonbar/sdBar.h"

#include <QDir>
#include <QRadioButton>

namespace project
{

void mProgetto::AssegnaDatabaseName(bool Apri)
{
    // A change that a crash cut short is finished or undone before anything
    // reads the drawing.
    if (Apri)
        ModificaProgetto::Ripristina(NomeDirLavoro(), NomeFileLavoro());
    // Binding.
    dbDatiLunghezze().SetDatabaseName(NomeFileLavoro());
    for (db::DataControl* dati :
         {dataDatiZone_, dataDatiGenerali_, dataDatiCalid_, dataDatiTubazioni_}) {
        dati->SetDatabaseName(NomeFileLavoro());
        dati->Refresh();
    }
    LiberaDisegniIlleggibili(DBC(), *this);
    NominaDatabaseGrafici(*this, NomeDirLavoro());
    // The scratch and grid databases are made again whenever they are lost;
    // a project made whole before it is put in place has them synced too.
    DBC().DbcImpostaDurevole(NomeDBGraficoAPP, inPreparazione_);
    DBC().DbcImpostaDurevole(NomeDBGraficoGRID, inPreparazione_);

    db::Recordset& rs = DataDatiGenerali().Rs();
    QString illeggibili;
    if (Apri) {
        // An existing project: the stored drawing settings.
        IDLineaBordo = rs["IDLineaBordo"].Testo();
        OpzioneSfondo = rs["OpzioneSfondo"].Intero();
        if (OpzioneSfondo > 1) {
            // Stored relative to the project folder where it lies near it.
            NomeFileSfondo = app::PercorsoAssoluto(
                app::NonNullo(rs["NomeFileSfondo"]).toString().trimmed(), NomeDirLavoro());
        }
        Unita = rs["Unita"].Reale();
        StartX = rs["StartX"].Reale();
        StartY = rs["StartY"].Reale();
        DimensioneDisegnoH = rs["DimensioneDisegnoH"].Reale();
        DimensioneDisegnoV = rs["DimensioneDisegnoV"].Reale();
        AreaDimensionata = rs["AreaDimensionata"].Booleano();
        PassoHGrid = rs["PassoHGrid"].Reale();
        PassoVGrid = rs["PassoVGrid"].Reale();
        PassoHSnap = rs["PassoHSnap"].Reale();
        PassoVSnap = rs["PassoVSnap"].Reale();
        PosizioneXNodo = rs["PosizioneXNodo"].Reale();
        PosizioneYNodo = rs["PosizioneYNodo"].Reale();
        PrimoNodoGrigliaX = rs["PrimoNodoGrigliaX"].Reale();
        PrimoNodoGrigliaY = rs["PrimoNodoGrigliaY"].Reale();
        PrimoNodoSnapX = rs["PrimoNodoSnapX"].Reale();
        PrimoNodoSnapY = rs["PrimoNodoSnapY"].Reale();
        DimTestoCalid = rs["DimTestoCalid"].Reale();
        DimTestoRete = rs["DimTestoRete"].Reale();
        if (!rs["TipoEsecuzione"].IsNull())
            PaginaGenerale().MostraTipoEsecuzione(rs["TipoEsecuzione"].Intero());
        // A damaged drawing is kept as it is, never made again.
        illeggibili = ControllaDisegniLeggibili(DBC(), *this);
        RipristinaDatabaseMancanti();
        if (!rs["OffsetLingua"].IsNull()) {
            const int offset = rs["OffsetLingua"].Intero();
            if (offset != app::IMPOSTAZIONI.LINGUA)
                ConvertiLavoroPerLingua(offset, app::IMPOSTAZIONI.LINGUA);
            else
                UniformaTestiAttacco(offset);
        }
    } else {
        // A new project: the window's defaults into DatiGenerali, then the
        // four graphic databases.
        auto progettista = [](const QString& riga) {
            return riga.trimmed().isEmpty() ? QStringLiteral(" ") : riga.trimmed();
        };
        rs.Edit();
        rs["DimensioneDisegnoH"] = DimensioneDisegnoH;
        rs["DimensioneDisegnoV"] = DimensioneDisegnoV;
        rs["Progettista1"] = progettista(app::IMPOSTAZIONI.PROG1);
        rs["Progettista2"] = progettista(app::IMPOSTAZIONI.PROG2);
        rs["PassoHGrid"] = PassoHGrid;
        rs["PassoVGrid"] = PassoVGrid;
        rs["PosizioneXNodo"] = PosizioneXNodo;
        rs["PosizioneYNodo"] = PosizioneYNodo;
        rs["PassoHSnap"] = PassoHSnap;
        rs["PassoVSnap"] = PassoVSnap;
        rs["DimTestoCalid"] = DimTestoCalid;
        rs["DimTestoRete"] = DimTestoRete;
        // Archive texts are stored in the language the project is made in.
        rs["OffsetLingua"] = app::IMPOSTAZIONI.LINGUA;
        rs.Update();

        OpzioneSfondo = 1;
        NomeFileSfondo.clear();
        IDLineaBordo.clear();
        AreaDimensionata = false;

        ImpostaDisegno(PassoDisegno::DatabasePrincipale);
        graphicdb::CreaDatabaseAppoggio(DBC(), NomeDBGraficoAPP, TipoLineaCorrente);
        CreaDatabaseGriglia(DBC(), NomeDBGraficoGRID, TipoLineaCorrente);
        AllineaOrigineGriglia(*this);
        PrimoNodoGrigliaX = PrimoNodoGriglia(StartX, PosizioneXNodo * Unita, PassoHGrid * Unita);
        PrimoNodoGrigliaY = PrimoNodoGriglia(StartY, PosizioneYNodo * Unita, PassoVGrid * Unita);
        ImpostaDisegno(PassoDisegno::Griglia);
        ImpostaDisegno(PassoDisegno::DatabaseStrisce);

        rs.Edit();
        rs["PrimoNodoGrigliaX"] = PrimoNodoGrigliaX;
        rs["PrimoNodoGrigliaY"] = PrimoNodoGrigliaY;
        rs["PrimoNodoSnapX"] = PrimoNodoSnapX;
        rs["PrimoNodoSnapY"] = PrimoNodoSnapY;
        rs.Update();
        // The general-data page shows the designer lines just written.
        DataDatiGenerali().UpdateControls();
        optStandard()->setChecked(true);
    }

    // Both paths.
    DpLineareTubi = rs["DpLineareTubi"].Reale();
    sdOptions_->SetBottoneAbilitato(0, true);
    sdOptions_->SetBottoneAbilitato(1, rs["StatoBtn2"].Booleano());
    sdOptions_->SetBottoneAbilitato(2, rs["StatoBtn3"].Booleano());
    sdOptions_->SetBottoneAbilitato(3, rs["StatoBtn4"].Booleano());
    sdOptions_->SetBottoneAbilitato(4, rs["StatoBtn8"].Booleano());
    sdOptions_->SetBottoneAbilitato(5, true);
    sdOptions_->SetBottoneAbilitato(6, true);
    StatoGriglia = rs["StatoGriglia"].Booleano();
    StatoSnap = rs["StatoSnap"].Booleano();
    StatoORTHO = rs["StatoORTHO"].Booleano();
    PaginaCorrente = Pagina::DatiGenerali;
    sdOptions_->SetBottonePremuto(0, true);
    sdOptions_BtnClick(0, QString());
    // The stored networks, when the network subsystem is there to hold them.
    try {
        if (auto* rete = Estensione<EstensioneRete>())
            rete->CaricaAnalisiReti();
    } catch (const EstensioneMancante&) {
    }
    IDBloccoCalidorana = rs["IDCalidStriscia"].Testo();
    IDBloccoAttacco = rs["IDBloccoStriscia"].Testo();
    IDBloccoUSP = rs["IDBloccoAeroSoffittoBorean"].Testo();
    IDBloccoPilastro = rs["IDBloccoPilastro"].Testo();
    IDBloccoCentrale = rs["IDBloccoCentrale"].Testo();
    // Told once, here: the pages and redraws leave the drawing out unsaid.
    if (!illeggibili.isEmpty())
        platform::MsgBox(illeggibili, platform::Pulsanti::OK, platform::Icona::Esclamazione,
                         app::CaricaTesto(1350));
}

void mProgetto::PreparaNuovoProgetto(const QString& cartella)
{
    // Bound without a place in the recent list or the registry.
    nomeFileLavoro_ = nomeFileLavoroTemp_ = cartella + app::NomeFileProgetto;
    nomeDirLavoro_ = cartella;
    scaricata_ = true;
    inPreparazione_ = true;
    AssegnaDatabaseName(false);
    DBC().DbcSelezionaDatabase(QString());
    DBC().SalvaTutto();
}

void mProgetto::RipristinaDatabaseMancanti()
{
    // A main database that holds a drawing is never made again empty, even
    // when the stored flag says it was not prepared.
    if (!AreaDimensionata && DBGraficoConEntita(DBC(), NomeDBGraficoMAIN))
        AreaDimensionata = true;
    // A missing main database is reported before anything is made again;
    // the first drawing page prepares it again.
    if (AreaDimensionata && !EsisteDatabaseGrafico(NomeDBGraficoMAIN)) {
        const QString file = NomeDBGraficoMAIN + QStringLiteral(".dbf");
        // The drawing was not found: it is prepared again, empty.
        platform::MsgBox(app::CaricaTesto(819).arg(file), platform::Pulsanti::OK,
                         platform::Icona::Esclamazione);
        AreaDimensionata = false;
        IDLineaBordo.clear();
    }
    // The scratch and grid databases hold nothing that cannot be made again.
    // The scratch database is made anew at every opening: a deleted record
    // keeps its place, and what earlier sessions left would slow every
    // rubber band; this also covers one damaged or perhaps half written by a
    // power cut (an older project's one also lacks its layer "0").
    graphicdb::CreaDatabaseAppoggio(DBC(), NomeDBGraficoAPP, TipoLineaCorrente);
    // The grid database is made again when missing, damaged, perhaps half
    // written, or of an older project that lacks the layer of its lines.
    if (!DatabaseRiutilizzabile(DBC(), NomeDBGraficoGRID, QLatin1String(LayerGriglia))) {
        CreaDatabaseGriglia(DBC(), NomeDBGraficoGRID, TipoLineaCorrente);
        ImpostaDisegno(PassoDisegno::Griglia);
    }
    if (!EsisteDatabaseGrafico(NomeDBGraficoCALID))
        ImpostaDisegno(PassoDisegno::DatabaseStrisce);
    // One left without its blocks and layers (an interrupted new project of
    // an earlier version) gets them, its entities kept.
    else if (!DBC().DbcIlleggibile(NomeDBGraficoCALID) &&
             !DBGraficoCalidImpostato(DBC(), NomeDBGraficoCALID))
        CompletaDBGraficoCalid(DBC(), *this, DataDatiGenerali());
}

void mProgetto::ImpostaDisegno(PassoDisegno passo)
{
    // The main and strip drawing set-ups and the grid lines.
    switch (passo) {
    case PassoDisegno::DatabasePrincipale:
        InizializzaDBGrafico(DBC(), *this, DataDatiGenerali(), true);
        break;
    case PassoDisegno::Griglia:
        graphicdb::DisegnaGriglia(DBC(), NomeDBGraficoGRID, PrimoNodoGrigliaX, PrimoNodoGrigliaY,
                                  StartX, StartY, DimensioneDisegnoH, DimensioneDisegnoV,
                                  PassoHGrid, PassoVGrid, Unita);
        break;
    case PassoDisegno::DatabaseStrisce:
        InizializzaDBGraficoCalid(DBC(), *this, DataDatiGenerali());
        break;
    case PassoDisegno::Pagina:
        InizializzaDBGrafico(DBC(), *this, DataDatiGenerali(), false,
                             [this](QString& file, bool vettoriale) {
                                 return ControllaFileDiSfondo(file, vettoriale);
                             });
        break;
    }
}

bool mProgetto::ControllaFileDiSfondo(QString& NomeFile, bool Vettoriale)
{
    if (app::EsisteFile(NomeFile) || sfondiChiesti_.contains(NomeFile))
        return false;
    const QString mancante = NomeFile;
    sfondiChiesti_.insert(mancante);
    try {
        if (auto* canvas = Estensione<EstensioneCanvas>()) {
            const bool esito = canvas->ScegliFileSfondo(NomeFile, Vettoriale);
            sfondiChiesti_.insert(NomeFile);
            return esito;
        }
    } catch (const EstensioneMancante&) {
    }
    platform::MsgBox(app::TestoErroreStandard(platform::codici::FileNonTrovato) +
                         QStringLiteral(":\n") + QDir::toNativeSeparators(mancante),
                     platform::Pulsanti::OK, platform::Icona::Esclamazione,
                     app::CaricaTesto(Vettoriale ? 382 : 381));
    return true;
}

} // namespace project
