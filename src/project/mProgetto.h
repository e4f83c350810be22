#pragma once

#include "app/InterfacciaProgetto.h"
#include "project/EstensioneMancante.h"
#include "project/EstensioniProgetto.h"
#include "project/StatoProgetto.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QRadioButton;
class QTableView;
class QTimer;

namespace buttonbar
{
class sdBar;
class sdBarEX;
} // namespace buttonbar
namespace db
{
class DataControl;
}
namespace engine
{
class DrawingEngine;
}
namespace network
{
class TrattiDalNodo;
}

namespace project
{

class GriglieProgetto;
class IndicatoriDisegno;
class PagineProgetto;
class PaginaDatiGenerali;
class ZoneProgetto;

// The values of the grid-and-snap dialog when it closes (metres).
struct ValoriGrigliaSnap {
    bool ChiusoConOK = false;
    double PosXGrid = 0, PosYGrid = 0;
    double PassoHGrid = 0, PassoVGrid = 0;
    double PassoHSnap = 0, PassoVSnap = 0;
};

// The window of one open project, a child of the main window. It owns the
// project's file and graphic-database names, the drawing component, the
// data controls bound to the project database for the window's whole
// life, the pages with their grids and button bars, the menus shown in the
// main window while it is active, and the state fields of StatoProgetto.
//
// Made by the shell's new and open routines: the load runs in the
// constructor; the creator writes the file names, the Tag and the caption,
// calls AssegnaDatabaseName and shows the window. Closing it stores the
// analysed networks and frees its registry entry.
class mProgetto : public QWidget, public app::InterfacciaProgetto, public StatoProgetto
{
    Q_OBJECT
public:
    explicit mProgetto(QWidget* parent = nullptr);
    ~mProgetto() override;

    // Whether e-mail can be sent (1 = available); read by the load and the
    // send command. Replaceable for tests.
    static std::function<int()> DisponibilitaPostaElettronica;

    // --- The shell's interface -------------------------------------------
    QWidget* Finestra() override { return this; }
    QString NomeFileLavoro() const override { return nomeFileLavoro_; }
    void SetNomeFileLavoro(const QString& file) override;
    QString NomeFileLavoroTemp() const override { return nomeFileLavoroTemp_; }
    void SetNomeFileLavoroTemp(const QString& file) override { nomeFileLavoroTemp_ = file; }
    QString NomeDirLavoro() const override { return nomeDirLavoro_; }
    void SetNomeDirLavoro(const QString& cartella) override { nomeDirLavoro_ = cartella; }
    QString Tag() const override { return tag_; }
    void SetTag(const QString& tag) override { tag_ = tag; }

    // Binds the window to its project: true for an existing project folder,
    // false for a project just made from the master database.
    void AssegnaDatabaseName(bool Apri = false) override;
    void PreparaNuovoProgetto(const QString& cartella) override;
    void CambiaLingua() override;
    void ConvertiLavoroPerLingua(int OldOffset, int NewOffset) override;
    void RileggiDpLineareTubi() override;

    // --- Design subsystems ----------------------------------------------------
    // This window's instance of an installed subsystem (RegistroEstensioni.h),
    // or nullptr.
    template <class Interfaccia> Interfaccia* Estensione() const
    {
        return estensioni_ ? estensioni_->Trova<Interfaccia>() : nullptr;
    }
    // The same for a call that needs it: raises EstensioneMancante, naming
    // membro, when nothing is installed.
    template <class Interfaccia> Interfaccia& Sottosistema(const char* membro = "") const
    {
        if (Interfaccia* i = Estensione<Interfaccia>())
            return *i;
        throw EstensioneMancante(Interfaccia::Nome(), QString::fromLatin1(membro));
    }

    // The drawing's mouse events (drawing units; Button 1 left, 2 right),
    // handed to the canvas.
    void DBC_MouseDown(int Button, int Shift, double X, double Y);
    void DBC_MouseUp(int Button, int Shift, double X, double Y);
    void DBC_MouseMove(int Button, int Shift, double X, double Y);

    // --- Public members ----------------------------------------------------
    // Network root Pos (0..4) of the network subsystem; no object for any
    // other index.
    void GetTrattiRete(qint16 Pos, std::shared_ptr<network::TrattiDalNodo>& Tratti) const;
    void AggiornaDatiGenerali();
    void Resize_DisegnaZona();
    void Resize_DisegnaTubi();
    void Resize_DisegnaUSP();
    void Resize_CalcolaTubi();
    void resize_DatiZone();
    void Resize_DatiCalid();
    void Resize_DatiTubi();
    void mnZoomIn_Click() override;
    void mnZoomOut_Click() override;
    void mnZoomPrecedente_Click() override;
    void mnZoomAdatta_Click() override;
    void mnZoomFinestra_Click() override;
    void mnPan_Click() override;
    void DisegnaRettangoloGrClick(double X, double Y);
    void RidisegnaTutto();
    // Zones drawn on the canvas (the canvas's zone and rectangle modes).
    bool AgganciaPuntoAlLocale(double& x, double& y);
    bool CreaZonaDaPoligono(double& x, double& y, QString& idGrafico, const QString& Orientamento,
                            const QString& TipoAttacco, int* rifiuto = nullptr);
    void AggiornaStileZone(const QString& stile);
    void EvidenziaZonaSelezionata(const QString& idGrafico, const QString& stile, bool ridisegna);
    void RinumeraZone();
    void RicalcolaRese(bool ChangeTipoCalc = true);
    void CancellaNumerazione(qint16 Quale);
    bool CancellaTrattoDiTubo(const QString& IDGraficoAttacco1, const QString& IDGraficoAttacco2);
    void StampaRelazioni() override;
    qint16 GetOpzioneSfondo() const { return OpzioneSfondo; }
    QString FormattaNomeCalid(const QString& NomeCalid, qint16 TipoAR);
    QString FormattaNomeUSP(const QString& NomeCalid, qint16 TipoAlette);
    // The grid-and-snap dialog's node pick (the dialog closes itself first;
    // it is opened again afterwards) and its OK.
    bool AskGrigliaPoints();
    void SettaggioGrigliaChiuso(const ValoriGrigliaSnap& dialogo);
    bool ControllaPortataPerTubo(double GTubo, bool ShowMessage, bool& Eccessiva);
    double CalcolaContH2O();
    bool DefinisciSottozone(qint32 IDZona, qint32 IDCalid, const QString& IDGraficoZona,
                            qint16 Orientamento);
    QString ControllaTipoAttacco(const QString& IDGrafico);
    QString ComprimiFile();
    bool CalcolaPortataDpUSP(qint32 USPId, double TAmbZona, double& Portata, double& DP,
                             double& Resa, double& ContH2O, double& PortAria);
    QString GetNomeFileSfondo() const { return NomeFileSfondo; }

    // --- Project menu commands that hand over to the main window ------------
    void mnNuovo_Click();
    void mnApri_Click();
    void mnChiudi_Click();
    void mnEsci_Click();
    void mnHelpInLinea_Click();
    void mnWeb_Click();
    void mnInfo_Click();
    void mnSalvaConNome_Click();
    void mnMandaMail_Click();
    void mnOpzioni_Click();

    // --- Pages -------------------------------------------------------------
    // The page bar's click: shows the page of button Indice (0..6).
    void sdOptions_BtnClick(qint16 Indice, const QString& chiave = QString());
    // Menus and page buttons from the project state.
    void AggiornaStatoMenu();
    // Page bar and the four drawing menus locked while a pillar command runs.
    void BloccaComandi();
    void SbloccaComandi();
    // The drawing of a page being shown: background, origin and border.
    void InizializzaDisegnoPagina();
    // The grid, snap and ortho indicators from the window's switches.
    void AggiornaIndicatori();
    // The zoom and pan buttons of the main window's toolbar.
    void MostraPulsantiZoom(bool visibile);
    // Button index of a page and page of a button index (-1 / 0 when none).
    static int IndicePagina(int pagina);
    static int PaginaDiIndice(int indice);

    // --- Lifecycle ---------------------------------------------------------
    void Form_Load();
    void Form_Resize();
    void Form_QueryUnload();
    void Form_Unload();

    // --- Controls ------------------------------------------------------------
    engine::DrawingEngine& DBC() { return *dbc_; }
    QWidget* VistaDBC() const { return vistaDBC_; }
    db::DataControl& dbDatiLunghezze() { return *dbDatiLunghezze_; }
    db::DataControl& DataDatiGenerali() { return *dataDatiGenerali_; }
    db::DataControl& DataDatiZone() { return *dataDatiZone_; }
    db::DataControl& DataDatiCalid() { return *dataDatiCalid_; }
    db::DataControl& DataDatiTubazioni() { return *dataDatiTubazioni_; }
    QTableView* grdDatiZone() const { return grdDatiZone_; }
    QTableView* grdDatiCalid() const { return grdDatiCalid_; }
    QTableView* grdDatiTubi() const { return grdDatiTubi_; }
    buttonbar::sdBar* sdOptions() const { return sdOptions_; }
    buttonbar::sdBarEX* tlbCalcoli() const { return tlbCalcoli_; }
    buttonbar::sdBarEX* tlbFunzioniTubi() const { return tlbFunzioniTubi_; }
    buttonbar::sdBarEX* tlbFunzioniUSP() const { return tlbFunzioniUSP_; }
    QFrame* frmAzioni(int indice) const { return frmAzioni_.at(size_t(indice)); }
    int NumeroFrmAzioni() const { return int(frmAzioni_.size()); }
    QFrame* frmControlli() const { return frmControlli_; }
    QFrame* frmOpzioniTubi() const { return frmOpzioniTubi_; }
    QFrame* frmOpzioniUSP() const { return frmOpzioniUSP_; }
    QFrame* frmOpzioniCalcolo() const { return frmOpzioniCalcolo_; }
    QLabel* lblDatiGenerali() const { return lblDatiGenerali_; }
    QLabel* lblMousePointer() const { return lblMousePointer_; }
    QRadioButton* optStandard() const;
    QRadioButton* optSpeciale() const;
    PaginaDatiGenerali& PaginaGenerale() const { return *paginaDatiGenerali_; }
    GriglieProgetto& Griglie() const { return *griglie_; }
    IndicatoriDisegno& Indicatori() const { return *indicatori_; }
    QTimer* timerRiapriGriglia() const { return timerRiapriGriglia_; }

    // The menus of the menu bar, in order (shown in the main window while
    // this window is active), and every menu or item by name.
    const QList<QMenu*>& MenuBarra() const { return menuBarra_; }
    QMenu* menu(const QString& nome) const { return menu_.value(nome); }
    QAction* azione(const QString& nome) const { return azioni_.value(nome); }
    // Times the window laid out a page (for the resize rules).
    int ConteggioImpaginazioni() const { return impaginazioni_; }

protected:
    void resizeEvent(QResizeEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    // Who handles a menu or popup item that has no handler of the window.
    enum class Proprietario { Finestra, Canvas, Strisce, Tubi, USP };

    void CreaControlli();
    void CreaMenu();
    QMenu* NuovoMenu(const QString& nome, int chiave, const QString& testo, QMenu* padre);
    QAction* NuovaVoce(QMenu* menu, const QString& nome, int chiave, const QString& testo,
                       void (mProgetto::*gestore)(), Proprietario proprietario);
    // The subsystems' instances for this window, and the wiring of the
    // drawing's mouse events and of the command bars to them.
    void CreaEstensioni();
    // A menu or popup item handed to the subsystem that owns it.
    void ComandoSottosistema(Proprietario proprietario, const QString& voce);
    // An event handled by a subsystem: nothing happens when the subsystem
    // is not installed or lacks the handler. Other failures of a command go
    // to the error box with the label; those of the canvas's mouse events
    // to the box with OK only.
    void ComandoEstensione(const QString& etichetta, const std::function<void()>& passo);
    void EventoMouse(const std::function<void()>& passo);
    void CaricaColoriZone();
    // The drawing component's one-time settings (pick aperture, cursor).
    void PreparaComponenteDisegno();
    // The page bar with its buttons in the current language.
    void CostruisciBarraPagine();
    // An opening in the project's own language: connection texts stored
    // with an earlier wording take the one of their type.
    void UniformaTestiAttacco(int lingua);
    // The command bars of the door-unit, pipe and calculation pages.
    void CostruisciBarreComandi();
    // Lays the page bar, the title and the page frames in the window.
    void DisponiPagine();
    // The drawing set-ups: the main graphic database of a new project, the
    // grid lines, the strip graphic database, and the drawing of a page
    // being shown (background, origin and border).
    enum class PassoDisegno { DatabasePrincipale, Griglia, DatabaseStrisce, Pagina };
    void ImpostaDisegno(PassoDisegno passo);
    // The background-file check of a drawing page's set-up: a missing plan
    // is handed to the canvas, which lets the user locate it, once per
    // plan name in this window; with no canvas the missing file is only
    // reported (once) and the stored name stays.
    bool ControllaFileDiSfondo(QString& NomeFile, bool Vettoriale);
    // An existing project whose graphic databases are missing gets them
    // again (empty), without touching a database that exists.
    void RipristinaDatabaseMancanti();
    // The page title, the bars and the grid captions in the current language.
    void TraduciPagine();
    void timerRiapriGriglia_Timer();

    std::unique_ptr<EstensioniProgetto> estensioni_;
    QString nomeFileLavoro_, nomeFileLavoroTemp_, nomeDirLavoro_, tag_;
    QSet<QString> sfondiChiesti_;
    bool scaricata_ = false;
    bool inPreparazione_ = false; // PreparaNuovoProgetto
    bool primaVisualizzazione_ = true;
    int impaginazioni_ = 0;

    engine::DrawingEngine* dbc_ = nullptr;
    QWidget* vistaDBC_ = nullptr;
    db::DataControl* dbDatiLunghezze_ = nullptr;
    db::DataControl* dataDatiGenerali_ = nullptr;
    db::DataControl* dataDatiZone_ = nullptr;
    db::DataControl* dataDatiCalid_ = nullptr;
    db::DataControl* dataDatiTubazioni_ = nullptr;
    QTableView* grdDatiZone_ = nullptr;
    QTableView* grdDatiCalid_ = nullptr;
    QTableView* grdDatiTubi_ = nullptr;
    buttonbar::sdBar* sdOptions_ = nullptr;
    buttonbar::sdBarEX* tlbCalcoli_ = nullptr;
    buttonbar::sdBarEX* tlbFunzioniTubi_ = nullptr;
    buttonbar::sdBarEX* tlbFunzioniUSP_ = nullptr;
    std::array<QFrame*, 5> frmAzioni_{};
    QFrame* frmControlli_ = nullptr;
    QFrame* frmOpzioniTubi_ = nullptr;
    QFrame* frmOpzioniUSP_ = nullptr;
    QFrame* frmOpzioniCalcolo_ = nullptr;
    QLabel* lblDatiGenerali_ = nullptr;
    QLabel* lblMousePointer_ = nullptr;
    PaginaDatiGenerali* paginaDatiGenerali_ = nullptr;
    GriglieProgetto* griglie_ = nullptr;
    IndicatoriDisegno* indicatori_ = nullptr;
    std::unique_ptr<ZoneProgetto> zone_;
    std::unique_ptr<PagineProgetto> pagine_;
    QTimer* timerRiapriGriglia_ = nullptr;

    // Menus have no parent widget: the main window finds its own menus and
    // items by name, and these carry the same names.
    std::vector<std::unique_ptr<QMenu>> menuPropri_;
    QList<QMenu*> menuBarra_;
    QHash<QString, QMenu*> menu_;
    QHash<QString, QAction*> azioni_;
};

} // namespace project
