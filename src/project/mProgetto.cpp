/*
 * Builds and runs a project window. The constructor creates the drawing engine, the data controls
 * for the project tables, the option bar, the page frames and grids, and then the helpers that
 * share this window's state: drawing indicators, zones, grids and pages. Form_Load then sets the
 * drawing defaults. Resizing lays out the bar, the title and the first frame, then the page in
 * view. Closing stores and releases the analysed networks, saves the drawing and gives back the
 * work entry; scaricata_ ensures that closeEvent and the destructor do this once between them. A
 * language change rebuilds bars and menus, re-translates and relays out.
 */
#include "project/mProgetto.h"
#include "app/ComprimiFile.h"
#include "app/MandaMail.h"
#include "project/DialoghiSulloSchermo.h"
#include "project/DisegniIlleggibili.h"
#include "project/EstensioneRete.h"
#include "project/EtichetteCursore.h"
#include "project/GriglieProgetto.h"
#include "project/IndicatoriDisegno.h"
#include "project/LarghezzaBarra.h"
#include "project/ModificaProgetto.h"
#include "project/PaginaDatiGenerali.h"
#include "project/PagineProgetto.h"
#include "project/RidisegnoProgetto.h"
#include "project/ZoneProgetto.h"

#include "app/GestioneErrori.h"
#include "app/Recenti.h"
#include "app/RegistroLavori.h"
#include "app/TabellaStringhe.h"
#include "app/mMain.h"
#include "app/modGenerale.h"
#include "db/DataControl.h"
#include "db/Database.h"
#include "engine/DrawingEngine.h"
#include "engine/VistaDisegno.h"
#include "platform/MessageService.h"
#include "ui/buttonbar/sdBar.h"
#include "ui/buttonbar/sdBarEX.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTimer>

#include <array>

namespace project
{

// A replaceable hook that yields 1 when e-mail is available. Form_Load hides the send-mail item
// unless the hook is set and returns 1.
std::function<int()> mProgetto::DisponibilitaPostaElettronica = [] {
    return app::EMailDisponibile() ? 1 : 0;
};

namespace
{

// The inner join shows a strip row only when its zone row exists, and adds the zone's number, name
// and Fabbisogno to each row.
const char* const recordSourceCalid =
    "SELECT DatiCalidorane.*, DatiZone.Zona, DatiZone.Descrizione, DatiZone.Fabbisogno "
    "FROM DatiZone INNER JOIN DatiCalidorane ON DatiZone.ID = DatiCalidorane.IDZona";

QFrame* NuovaCornice(const QString& nome, QWidget* padre)
{
    auto* f = new QFrame(padre);
    f->setObjectName(nome);
    // Every frame made here starts hidden.
    f->hide();
    return f;
}

QTableView* NuovaGriglia(const QString& nome, QWidget* padre)
{
    auto* g = new QTableView(padre);
    g->setObjectName(nome);
    // The grids select one whole row at a time.
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    return g;
}

} // namespace

mProgetto::mProgetto(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("mProgetto"));
    // Journals of a change cut short are settled by the project database.
    ModificaProgetto::InstallaDecisione();
    InstallaDialoghiSulloSchermo();
    // Controls come before the menus and Form_Load. Form_Load uses dbc_, lblMousePointer_ and the
    // frames, and reads menu actions through azione.
    CreaControlli();
    CreaMenu();
    CreaEstensioni();
    Form_Load();
}

mProgetto::~mProgetto()
{
    // A window destroyed without closing still gives its entry back.
    if (!scaricata_)
        app::IgnoraErrori([this] {
            scaricata_ = true;
            LiberaDisegniIlleggibili(*dbc_, *this);
            app::LiberaLavoro(app::CInt(app::ValoreNumerico(tag_)));
        });
}

void mProgetto::CreaControlli()
{
    // The engine is made first because the canvas view and PreparaComponenteDisegno both depend on
    // it.
    dbc_ = new engine::DrawingEngine(this);

    dbDatiLunghezze_ = new db::DataControl(this);
    dataDatiGenerali_ = new db::DataControl(this);
    dataDatiGenerali_->SetRecordSource(QStringLiteral("DatiGenerali"));
    dataDatiZone_ = new db::DataControl(this);
    dataDatiZone_->SetRecordSource(QStringLiteral("DatiZone"));
    dataDatiCalid_ = new db::DataControl(this);
    dataDatiCalid_->SetRecordSource(QString::fromLatin1(recordSourceCalid));
    dataDatiTubazioni_ = new db::DataControl(this);
    dataDatiTubazioni_->SetRecordSource(QStringLiteral("DatiTubiCalcolo"));

    sdOptions_ = new buttonbar::sdBar(this);
    sdOptions_->setObjectName(QStringLiteral("sdOptions"));
    connect(sdOptions_, &buttonbar::BarraPulsanti::BtnClick, this,
            [this](qint16 indice, const QString& chiave) {
                // Every option-bar click goes through app::ConGestioneErrori, so an exception in
                // sdOptions_BtnClick reaches the application's error handling instead of the event
                // loop.
                app::ConGestioneErrori(QString(), [&] { sdOptions_BtnClick(indice, chiave); });
            });

    lblDatiGenerali_ = new QLabel(this);
    lblDatiGenerali_->setObjectName(QStringLiteral("lblDatiGenerali"));
    QFont titolo = lblDatiGenerali_->font();
    titolo.setBold(true);
    titolo.setPointSizeF(titolo.pointSizeF() * 1.3);
    lblDatiGenerali_->setFont(titolo);
    lblDatiGenerali_->setIndent(8);

    // There is one frame per slot: slot 0 holds page 1, slot 1 the drawing, and slots 2 to 4 the
    // zone, strip and pipe grids.
    for (int i = 0; i < int(frmAzioni_.size()); ++i)
        frmAzioni_[size_t(i)] = NuovaCornice(QStringLiteral("frmAzioni%1").arg(i), this);

    // Page 1: general data.
    paginaDatiGenerali_ = new PaginaDatiGenerali(frmAzioni_[0], *dataDatiGenerali_);

    // The drawing frame: the canvas and the option frames at its right edge.
    vistaDBC_ = dbc_->CreaVista(frmAzioni_[1]);
    vistaDBC_->setObjectName(QStringLiteral("DBC"));
    frmControlli_ = NuovaCornice(QStringLiteral("frmControlli"), frmAzioni_[1]);
    frmOpzioniUSP_ = NuovaCornice(QStringLiteral("frmOpzioniUSP"), frmAzioni_[1]);
    frmOpzioniTubi_ = NuovaCornice(QStringLiteral("frmOpzioniTubi"), frmAzioni_[1]);
    frmOpzioniCalcolo_ = NuovaCornice(QStringLiteral("frmOpzioniCalcolo"), frmAzioni_[1]);
    tlbFunzioniUSP_ = new buttonbar::sdBarEX(frmOpzioniUSP_);
    tlbFunzioniUSP_->setObjectName(QStringLiteral("tlbFunzioniUSP"));
    tlbFunzioniTubi_ = new buttonbar::sdBarEX(frmOpzioniTubi_);
    tlbFunzioniTubi_->setObjectName(QStringLiteral("tlbFunzioniTubi"));
    tlbCalcoli_ = new buttonbar::sdBarEX(frmOpzioniCalcolo_);
    tlbCalcoli_->setObjectName(QStringLiteral("tlbCalcoli"));

    // Pages 3, 4 and 8: the zone, strip and pipe grids.
    grdDatiZone_ = NuovaGriglia(QStringLiteral("grdDatiZone"), frmAzioni_[2]);
    grdDatiCalid_ = NuovaGriglia(QStringLiteral("grdDatiCalid"), frmAzioni_[3]);
    grdDatiTubi_ = NuovaGriglia(QStringLiteral("grdDatiTubi"), frmAzioni_[4]);
    dataDatiZone_->CollegaVista(grdDatiZone_);
    dataDatiCalid_->CollegaVista(grdDatiCalid_);
    dataDatiTubazioni_->CollegaVista(grdDatiTubi_);

    // The pages, their grids, the zones and the drawing indicators.
    indicatori_ = new IndicatoriDisegno(frmControlli_, frmOpzioniTubi_, frmOpzioniUSP_,
                                        tlbFunzioniTubi_, tlbFunzioniUSP_);
    CreaEtichetteCursore(frmControlli_, frmOpzioniTubi_, frmOpzioniUSP_);
    // zone_ is built before griglie_ and pagine_, which take references to it, and griglie_ before
    // pagine_ for the same reason.
    zone_ = std::make_unique<ZoneProgetto>(*this);
    griglie_ = new GriglieProgetto(*this, *zone_);
    pagine_ = std::make_unique<PagineProgetto>(*this, *zone_, *griglie_);

    lblMousePointer_ = new QLabel(this);
    lblMousePointer_->setObjectName(QStringLiteral("lblMousePointer"));
    lblMousePointer_->setCursor(Qt::OpenHandCursor); // the pan cursor
    lblMousePointer_->hide();

    // The timer is a one-shot that fires 10 ms after it is started.
    timerRiapriGriglia_ = new QTimer(this);
    timerRiapriGriglia_->setObjectName(QStringLiteral("timerRiapriGriglia"));
    timerRiapriGriglia_->setSingleShot(true);
    timerRiapriGriglia_->setInterval(10);
    connect(timerRiapriGriglia_, &QTimer::timeout, this, [this] { timerRiapriGriglia_Timer(); });
}

QRadioButton* mProgetto::optStandard() const
{
    return paginaDatiGenerali_->optStandard();
}

QRadioButton* mProgetto::optSpeciale() const
{
    return paginaDatiGenerali_->optSpeciale();
}

void mProgetto::Form_Load()
{
    DimensioneDisegnoH = 100;
    DimensioneDisegnoV = 100;
    StartX = 0;
    StartY = 0;
    TipoLineaCorrente = 0;
    // Maximised inside the main window when it is first shown (showEvent).
    PassoHGrid = 2;
    PassoVGrid = 2;
    PassoHSnap = 1;
    PassoVSnap = 1;
    PosizioneXNodo = 0;
    PosizioneYNodo = 0;
    ModoComando = 0;
    // Runs after CreaControlli, since the engine's cursor is taken from lblMousePointer_.
    PreparaComponenteDisegno();
    TolleranzaAggancio = 0.1;
    Unita = 1;
    // Resets the zone colour cycle for this window.
    CaricaColoriZone();
    // Each page and option frame is painted with the palette's button colour.
    for (QFrame* f : {frmAzioni_[0], frmAzioni_[1], frmAzioni_[2], frmAzioni_[3], frmAzioni_[4],
                      frmControlli_, frmOpzioniTubi_, frmOpzioniUSP_, frmOpzioniCalcolo_}) {
        f->setAutoFillBackground(true);
        QPalette p = f->palette();
        p.setColor(QPalette::Window, p.color(QPalette::Button));
        f->setPalette(p);
    }
    // The network roots are made with the network subsystem's instance.
    PaginaCalcoloAttiva = false;
    IDLineaBordo.clear();
    MostraNumeriAndata = true;
    MostraNumeriRitorno = true;
    MostraNumeriCalid = true;
    MostraLocale = true;
    MostraZone = true;
    MostraSfondo = true;
    // The menu check marks are set to match the display flags just set.
    azione(QStringLiteral("mnNascondiLocale"))->setChecked(MostraLocale);
    azione(QStringLiteral("mnNascondiZone"))->setChecked(MostraZone);
    azione(QStringLiteral("mnMostraSfondo"))->setChecked(MostraSfondo);
    DimTestoCalid = 0.2;
    DimTestoRete = 0.2;
    PanAttivo = false;
    PanInCorso = false;
    // An unset hook counts as no e-mail.
    if (!DisponibilitaPostaElettronica || DisponibilitaPostaElettronica() != 1)
        azione(QStringLiteral("mnMandaMail"))->setVisible(false);
    // Called last; besides the texts, it relays out the window through Form_Resize.
    CambiaLingua();
}

void mProgetto::CaricaColoriZone()
{
    // ZoneProgetto::ColoraZona takes its index modulo the size of this table, and the index
    // restarts at 0 here.
    ColoriZone = {8, 9, 10, 11, 12, 13};
    IndiceColoreZona = 0;
}

void mProgetto::PreparaComponenteDisegno()
{
    dbc_->DbcOpzioneIniziale(1);
    dbc_->DbcParametriIniziali(0.5, 0, 0);
    dbc_->DbcApertura(6);
    // Hands the engine the open-hand cursor of lblMousePointer_.
    dbc_->DbcImpostaCursore(QString(), lblMousePointer_->cursor(), 1);
}

void mProgetto::SetNomeFileLavoro(const QString& file)
{
    nomeFileLavoro_ = file;
    // Setting the file also records it in the recent list and rebuilds that menu.
    app::AggiungiRecente(file);
    app::AggiornaMenuRecenti();
}

// --- Resize and closing -------------------------------------------------------

void mProgetto::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    Form_Resize();
}

void mProgetto::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    // Only the first show sets up the MDI sub-window.
    if (!primaVisualizzazione_)
        return;
    primaVisualizzazione_ = false;
    if (auto* sotto = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        // Closing the sub-window ends the project window too.
        sotto->setAttribute(Qt::WA_DeleteOnClose);
        sotto->showMaximized();
    }
}

void mProgetto::Form_Resize()
{
    const QWidget* cornice = parentWidget() ? parentWidget() : this;
    // A minimised window or frame keeps its last layout.
    if (cornice->isMinimized() || isMinimized())
        return;
    const int larghezzaBarra = LarghezzaBarra(*sdOptions_);
    // The width left beside the bar. With a width of 900 and a bar 120 wide, the pages get 780.
    // The bar takes the full height even when nothing is left for the pages.
    const int W = width() - larghezzaBarra;
    sdOptions_->setGeometry(0, 0, larghezzaBarra, height());
    if (W <= 0)
        return;
    const int altezzaTitolo = lblDatiGenerali_->sizeHint().height() + 8;
    lblDatiGenerali_->setGeometry(larghezzaBarra, 0, W, altezzaTitolo);
    frmAzioni_[0]->setGeometry(larghezzaBarra, altezzaTitolo, W, height() - altezzaTitolo);
    // Counts the layouts that get past the width check.
    ++impaginazioni_;
    switch (PaginaCorrente) {
    case Pagina::DisegnoZone:
        Resize_DisegnaZona();
        break;
    // The zone data and strip pages also lay out the drawing.
    case Pagina::DatiZone:
        resize_DatiZone();
        Resize_DisegnaZona();
        break;
    case Pagina::DatiCalid:
        Resize_DatiCalid();
        Resize_DisegnaZona();
        break;
    case Pagina::DisegnoUSP:
        Resize_DisegnaUSP();
        break;
    case Pagina::DisegnoTubi:
        Resize_DisegnaTubi();
        break;
    case Pagina::CalcoloTubi:
        Resize_DatiTubi();
        Resize_CalcolaTubi();
        break;
    default:
        break;
    }
}

void mProgetto::closeEvent(QCloseEvent* evento)
{
    // Unloading runs only if the destructor has not already released the window; the close itself
    // is always accepted.
    if (!scaricata_) {
        Form_QueryUnload();
        Form_Unload();
    }
    evento->accept();
}

// Stores the analysed networks; the closing is never refused.
void mProgetto::Form_QueryUnload()
{
    ComandoEstensione(QStringLiteral("Scaricamento"),
                      [this] { Sottosistema<EstensioneRete>().SalvaAnalisiReti(); });
}

void mProgetto::Form_Unload()
{
    const QString etichetta = QStringLiteral("Scaricamento");
    // Set first so that the destructor does not repeat the release. Each later step is wrapped on
    // its own, so one failure does not skip the rest.
    scaricata_ = true;
    LiberaDisegniIlleggibili(*dbc_, *this);
    // The drawing is written now, while the folder is still this project's:
    // the window itself goes later, when the folder may hold another one.
    app::ConGestioneErrori(etichetta, [this] { dbc_->SalvaTutto(); });
    ComandoEstensione(etichetta, [this] { Sottosistema<EstensioneRete>().RilasciaReti(); });
    app::ConGestioneErrori(etichetta,
                           [this] { app::LiberaLavoro(app::CInt(app::ValoreNumerico(tag_))); });
    app::ConGestioneErrori(etichetta, [this] {
        // When no other work is open, the work commands and zoom buttons are turned off.
        if (!app::CiSonoLavoriAperti()) {
            app::AbilitaComandiLavoro(false);
            MostraPulsantiZoom(false);
        }
    });
}

// --- Language -------------------------------------------------------------------

void mProgetto::CambiaLingua()
{
    CostruisciBarraPagine();
    CostruisciBarreComandi();
    TraduciPagine();
    AggiornaIndicatori();
    for (QMenu* m : MenuBarra())
        app::TraduciForm(m);
    // Own menus already on the menu bar were translated in the loop above and are skipped here.
    for (const auto& m : menuPropri_)
        if (!MenuBarra().contains(m.get()))
            app::TraduciForm(m.get());
    app::TraduciForm(this);
    for (const auto& m : menuPropri_) {
        // Menus with a nonzero key property are retitled from the string table.
        const int chiave = m->menuAction()->property(app::ProprietaChiave).toInt();
        if (chiave)
            app::IgnoraErrori([&] { m->setTitle(app::CaricaTesto(chiave)); });
    }
    // The page bar's captions may need another width.
    Form_Resize();
    update();
}

void mProgetto::TraduciPagine()
{
    griglie_->Didascalie();
    // The title label changes only when the current page has a nonzero title number.
    if (const int titolo = PagineProgetto::TitoloPagina(PaginaCorrente))
        app::IgnoraErrori([&] { lblDatiGenerali_->setText(app::CaricaTesto(titolo)); });
}

void mProgetto::RileggiDpLineareTubi()
{
    // Read on a connection of its own: what the designer typed on page 1
    // and has not stored stays in the bound boxes.
    db::Database dbLavoro(NomeFileLavoro());
    // The value is read straight from the file, then the bound record is re-read.
    DpLineareTubi =
        dbLavoro.Valore(QStringLiteral("SELECT DpLineareTubi FROM DatiGenerali")).toDouble();
    DataDatiGenerali().Rs().Rileggi();
}

// --- Zoom and pan ---------------------------------------------------------------

void mProgetto::mnZoomIn_Click()
{
    // Each zoom command passes its own mode code to the engine.
    dbc_->DbcZoom(1);
}
void mProgetto::mnZoomOut_Click()
{
    dbc_->DbcZoom(-1);
}
void mProgetto::mnZoomPrecedente_Click()
{
    dbc_->DbcZoom(-2);
}
void mProgetto::mnZoomAdatta_Click()
{
    dbc_->DbcZoom(0);
}
void mProgetto::mnZoomFinestra_Click()
{
    dbc_->DbcZoom(2);
}

void mProgetto::RidisegnaTutto()
{
    QString errore;
    project::RidisegnaTutto(*dbc_, *this, &errore);
    // A plan that cannot be laid is reported once in this window, not at
    // every redraw.
    if (!errore.isEmpty() && !sfondiChiesti_.contains(NomeFileSfondo)) {
        sfondiChiesti_.insert(NomeFileSfondo);
        platform::MsgBox(errore, platform::Pulsanti::OK, platform::Icona::Esclamazione,
                         app::CaricaTesto(OpzioneSfondo == 3 ? 382 : 381));
    }
}

QString mProgetto::ComprimiFile()
{
    return app::ComprimiFile(*this, this);
}

} // namespace project
