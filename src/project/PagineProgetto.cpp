/*
 * Switches the project window between its seven pages and keeps the menus and page buttons in step
 * with the page and with how far the project has got. A press on the page bar reaches
 * sdOptions_BtnClick. It checks the general data, stops the canvas command and hides every action
 * frame, then calls the page's set-up, which goes through Inizio (page number, then menus, then
 * drawing) and StileZone. AggiornaStatoMenu reads PaginaCorrente, so the page number must be set
 * before it runs. BloccaComandi and SbloccaComandi form a pair: the first lock records the page
 * buttons' states and the unlock gives them back.
 */
#include "project/PagineProgetto.h"

#include "app/GestioneErrori.h"
#include "app/TabellaStringhe.h"
#include "db/DataControl.h"
#include "graphicdb/Elastici.h"
#include "project/EstensioneCanvas.h"
#include "project/GriglieProgetto.h"
#include "project/PaginaDatiGenerali.h"
#include "project/ZoneProgetto.h"
#include "project/mProgetto.h"
#include "ui/buttonbar/sdBar.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QRadioButton>

namespace project
{

// Maps a Pagina number to the number of its title text for app::CaricaTesto; Nessuna, the unused 5
// and any other value give 0.
int PagineProgetto::TitoloPagina(int pagina)
{
    switch (pagina) {
    case Pagina::DatiGenerali:
        return 335;
    case Pagina::DisegnoZone:
        return 336;
    case Pagina::DatiZone:
        return 337;
    case Pagina::DatiCalid:
        return 338;
    case Pagina::DisegnoUSP:
        return 733;
    case Pagina::DisegnoTubi:
        return 339;
    case Pagina::CalcoloTubi:
        return 340;
    default:
        return 0;
    }
}

// Button indices differ from Pagina numbers: buttons 0..3 are pages 1..4, while buttons 4, 5 and 6
// are DisegnoUSP (6), DisegnoTubi (7) and CalcoloTubi (8).
void PagineProgetto::sdOptions_BtnClick(int Indice)
{
    // Leaving the general data stores them: a temperature that cannot be
    // stored keeps the designer on that page.
    if (Indice >= 1 && Indice <= 6 && p_.PaginaCorrente == Pagina::DatiGenerali &&
        !p_.PaginaGenerale().TemperatureValide()) {
        // Button 0 is pressed again so the bar keeps marking the general data page, which stays in
        // view.
        p_.sdOptions()->SetBottonePremuto(0, true);
        return;
    }
    // A command of the page left behind would go on on the new one, half-drawn.
    if (auto* canvas = p_.Estensione<EstensioneCanvas>())
        app::IgnoraErrori([canvas] { canvas->InterrompiComando(); });
    // Every action frame is hidden first, so an index outside 0..6 leaves none shown; the chosen
    // page shows its own frames again below.
    for (int i = 0; i < p_.NumeroFrmAzioni(); ++i)
        p_.frmAzioni(i)->hide();
    p_.PaginaCalcoloAttiva = false;
    if (Indice < 0 || Indice > 6)
        return;
    // The page shown is the one pressed, also when switched to directly.
    p_.sdOptions()->SetBottonePremuto(qint16(Indice), true);
    // The general data page has no drawing: only action frame 0, no zone highlight and no zoom
    // buttons.
    if (Indice == 0) {
        ImpostaPaginaDatiGenerali();
        p_.frmAzioni(0)->show();
        p_.EvidenziaZona = false;
        p_.MostraPulsantiZoom(false);
        return;
    }
    // From here on the target is a drawing page. The general data are stored on every such switch,
    // even from one drawing page to another, and CancellaCroce runs on the scratch graphic
    // database.
    p_.AggiornaDatiGenerali();
    graphicdb::CancellaCroce(p_.DBC(), p_.NomeDBGraficoAPP, false);

    // The option frame of each drawing page and the grid frame below it.
    QFrame* opzioni[] = {p_.frmControlli(),  p_.frmControlli(),   p_.frmControlli(),
                         p_.frmOpzioniUSP(), p_.frmOpzioniTubi(), p_.frmOpzioniCalcolo()};
    // Extra action frame for indices 1..6, 0 for none: index 2 shows frmAzioni(2), 3 shows
    // frmAzioni(3) and 6 shows frmAzioni(4), while 1, 4 and 5 show only frmAzioni(1).
    const int grigliaDi[] = {0, 2, 3, 0, 0, 4};
    // Indices 1..3 share frmControlli; 4, 5 and 6 each have an option frame of their own.
    QFrame* mostrata = opzioni[Indice - 1];
    switch (Indice) {
    case 1:
        ImpostaPaginaDisegnoZone();
        break;
    case 2:
        ImpostaPaginaDati(Pagina::DatiZone);
        break;
    case 3:
        ImpostaPaginaDati(Pagina::DatiCalid);
        break;
    case 4:
        ImpostaPaginaDisegnoUSP();
        break;
    case 5:
        ImpostaPaginaDisegnoTubi();
        break;
    // Index 6 is set up only after the frames are shown and sized, further down.
    default:
        break;
    }
    // Of the four option frames, exactly the chosen one stays visible.
    for (QFrame* f :
         {p_.frmControlli(), p_.frmOpzioniTubi(), p_.frmOpzioniUSP(), p_.frmOpzioniCalcolo()})
        f->setVisible(f == mostrata);
    p_.frmAzioni(1)->show();
    if (const int g = grigliaDi[Indice - 1])
        p_.frmAzioni(g)->show();
    Impagina(Indice);
    // Only the zone and strip data pages highlight the zone of the grid row selected.
    p_.EvidenziaZona = Indice == 2 || Indice == 3;
    if (Indice == 6) {
        p_.PaginaCalcoloAttiva = true;
        ImpostaPaginaCalcoloTubi();
    }
    // The fit zoom runs once per window, on the first drawing page shown; later switches keep the
    // zoom as it is.
    if (!p_.ZoomAdattaEseguito) {
        p_.mnZoomAdatta_Click();
        p_.ZoomAdattaEseguito = true;
    }
    p_.MostraPulsantiZoom(true);
}

// Sizes the controls of the page of button Indice. The two grid pages also size the zone drawing,
// and 6 (or any index not listed) sizes both the pipe data and the pipe calculation.
void PagineProgetto::Impagina(int Indice)
{
    switch (Indice) {
    case 1:
        p_.Resize_DisegnaZona();
        break;
    case 2:
        p_.resize_DatiZone();
        p_.Resize_DisegnaZona();
        break;
    case 3:
        p_.Resize_DatiCalid();
        p_.Resize_DisegnaZona();
        break;
    case 4:
        p_.Resize_DisegnaUSP();
        break;
    case 5:
        p_.Resize_DisegnaTubi();
        break;
    default:
        p_.Resize_DatiTubi();
        p_.Resize_CalcolaTubi();
        break;
    }
}

// --- Set-up of each page ---------------------------------------------------------

void PagineProgetto::Inizio(int pagina)
{
    p_.PaginaCorrente = qint16(pagina);
    AggiornaStatoMenu();
    // Only drawing pages prepare the drawing.
    if (pagina != Pagina::DatiGenerali)
        p_.InizializzaDisegnoPagina();
}

// Applies the zone style through ZoneProgetto and keeps it in StileZoneCorrente; the zone drawing
// page uses "1" and the other drawing pages "7".
void PagineProgetto::StileZone(const char* stile)
{
    zone_.AggiornaStileZone(QLatin1String(stile));
    p_.StileZoneCorrente = QLatin1String(stile);
}

void PagineProgetto::ImpostaPaginaDatiGenerali()
{
    p_.lblDatiGenerali()->setText(app::CaricaTesto(TitoloPagina(Pagina::DatiGenerali)));
    Inizio(Pagina::DatiGenerali);
}

void PagineProgetto::ImpostaPaginaDisegnoZone()
{
    Inizio(Pagina::DisegnoZone);
    db::Recordset& rs = p_.DataDatiGenerali().Rs();
    // The window's dimensioned area is written into the general data row at once, through Edit and
    // then Update.
    rs.Edit();
    rs["AreaDimensionata"] = p_.AreaDimensionata;
    rs.Update();
    p_.lblDatiGenerali()->setText(app::CaricaTesto(TitoloPagina(Pagina::DisegnoZone)));
    p_.SelezioneAttiva = false;
    StileZone("1");
}

void PagineProgetto::ImpostaPaginaDati(int pagina)
{
    // These are the steps of Inizio, with the grid's rows read again after the drawing is
    // prepared.
    p_.PaginaCorrente = qint16(pagina);
    AggiornaStatoMenu();
    // Reading the rows again shows the grid from its first row.
    db::DataControl& dati = pagina == Pagina::DatiZone ? p_.DataDatiZone() : p_.DataDatiCalid();
    p_.InizializzaDisegnoPagina();
    dati.Refresh();
    p_.lblDatiGenerali()->setText(app::CaricaTesto(TitoloPagina(pagina)));
    StileZone("7");
}

void PagineProgetto::ImpostaPaginaDisegnoUSP()
{
    Inizio(Pagina::DisegnoUSP);
    p_.lblDatiGenerali()->setText(app::CaricaTesto(TitoloPagina(Pagina::DisegnoUSP)));
    StileZone("7");
    // No door unit stays selected from an earlier visit to the page.
    p_.IDUSPSelezionato.clear();
}

void PagineProgetto::ImpostaPaginaDisegnoTubi()
{
    Inizio(Pagina::DisegnoTubi);
    p_.lblDatiGenerali()->setText(app::CaricaTesto(TitoloPagina(Pagina::DisegnoTubi)));
    StileZone("7");
}

void PagineProgetto::ImpostaPaginaCalcoloTubi()
{
    Inizio(Pagina::CalcoloTubi);
    p_.lblDatiGenerali()->setText(app::CaricaTesto(TitoloPagina(Pagina::CalcoloTubi)));
    // The supply network, also when its option was already selected.
    {
        // While blocked, setChecked sends no signal, so Option_Click runs exactly once, explicitly
        // below, whether or not the option changed.
        const QSignalBlocker blocco(griglie_.Opzione(0));
        griglie_.Opzione(0)->setChecked(true);
    }
    griglie_.Option_Click(0);
    StileZone("7");
    // A full redraw closes the set-up, once the network option is in place.
    p_.RidisegnaTutto();
}

// --- Menus and page buttons --------------------------------------------------------

void PagineProgetto::AggiornaStatoMenu()
{
    const int P = p_.PaginaCorrente;
    db::DataControl& generali = p_.DataDatiGenerali();
    bool D = false;
    // D tells whether the outline has been drawn; it is false when the general data are closed,
    // have no row, or hold null.
    if (generali.Aperto() && !generali.Rs().EOF_()) {
        const QVariant v = generali.Rs()["LocaleDisegnato"].Valore();
        D = !v.isNull() && v.toBool();
    }
    // Without an outline the zone-dependent states are left as they are. With one, buttons 2..4
    // (zone data, strip data, USP drawing) and mnCancellaZona need at least one zone row.
    if (D) {
        const bool zone = p_.DataDatiZone().Aperto() && p_.DataDatiZone().Rs().RecordCount() >= 1;
        p_.azione(QStringLiteral("mnCancellaZona"))->setEnabled(zone);
        for (qint16 i = 2; i <= 4; ++i)
            p_.sdOptions()->SetBottoneAbilitato(i, zone);
    }
    auto mostra = [this](const char* nome, bool v) {
        p_.azione(QLatin1String(nome))->setVisible(v);
    };
    mostra("mnLocale", P != Pagina::DatiGenerali);
    mostra("mnSettaAreaDisegno", P == Pagina::DisegnoZone);
    // One outline: it is drawn only while there is none.
    mostra("mnDisegnaLocale", P == Pagina::DisegnoZone && !D);
    mostra("mnCancellaLocale", P == Pagina::DisegnoZone);
    mostra("mnPilastri", P == Pagina::DisegnoZone && D);
    mostra("mnZone", P == Pagina::DisegnoZone && D);
    mostra("mnDisegno", P == Pagina::DisegnoZone);
    mostra("mnZoom", P != Pagina::DatiGenerali);
    // This method only ever shows mnCancellaTubi, on the zone drawing page; on other pages it
    // keeps whatever visibility it had.
    if (P == Pagina::DisegnoZone)
        mostra("mnCancellaTubi", true);
    for (const char* nome : {"mnImpostaGriglia", "mnDimensioneTestoCalidorana", "mnRiga3",
                             "mnNascondiLocale", "mnNascondiZone"})
        mostra(nome, P != Pagina::DatiGenerali);
    // Background items appear only for OpzioneSfondo above 1; RidisegnaTutto lays 2 as a raster
    // and 3 as a reference.
    mostra("mnMostraSfondo", p_.OpzioneSfondo > 1 && P != Pagina::DatiGenerali);
    mostra("mnCollegamenti", P == Pagina::DisegnoTubi);
}

void PagineProgetto::AbilitaMenuComandi(bool abilitati)
{
    for (const char* nome : {"mnModifica", "mnLocale", "mnZone", "mnDisegno"})
        p_.azione(QLatin1String(nome))->setEnabled(abilitati);
}

void PagineProgetto::BloccaComandi()
{
    buttonbar::sdBar* barra = p_.sdOptions();
    // States are recorded only on the first lock; without this, a second BloccaComandi before
    // SbloccaComandi would record every button as disabled.
    if (!bloccati_) {
        abilitatiPrima_.clear();
        // Buttons 0..NumBottoni inclusive are recorded, which gives NumBottoni+1 entries.
        for (qint16 i = 0; i <= barra->NumBottoni(); ++i)
            abilitatiPrima_.push_back(barra->BottoneAbilitato(i));
    }
    bloccati_ = true;
    for (qint16 i = 0; i <= barra->NumBottoni(); ++i)
        barra->SetBottoneAbilitato(i, false);
    AbilitaMenuComandi(false);
}

void PagineProgetto::SbloccaComandi()
{
    // The pages the project had not reached before the lock stay disabled.
    buttonbar::sdBar* barra = p_.sdOptions();
    // Without a lock every button is enabled. With one, each button gets back its recorded state,
    // and any button past the record is enabled. Example: the record {true, true, false} enables
    // buttons 0 and 1, disables 2 and enables 3 onwards.
    for (qint16 i = 0; i <= barra->NumBottoni(); ++i)
        barra->SetBottoneAbilitato(i, !bloccati_ || size_t(i) >= abilitatiPrima_.size() ||
                                          abilitatiPrima_[size_t(i)]);
    bloccati_ = false;
    AbilitaMenuComandi(true);
    // AggiornaStatoMenu then applies the zone rule again, which can disable buttons 2..4 once
    // more.
    AggiornaStatoMenu();
}

} // namespace project
