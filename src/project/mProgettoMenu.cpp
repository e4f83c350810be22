// The menus of the project window: the menu bar shown in the main window
// while the window is active, and the popups the canvas opens.
#include "app/MandaMail.h"
#include "app/SalvaLavoro.h"
#include "app/mOpzioni.h"
#include "project/mProgetto.h"

#include "app/GestioneErrori.h"
#include "app/RegistroLavori.h"
#include "app/TabellaStringhe.h"
#include "app/mAbout.h"
#include "app/mMain.h"
#include "app/modGenerale.h"

#include <QAction>
#include <QMenu>

namespace project
{

namespace
{

// One entry of a menu: an item, a separator (nome empty) or the start
// ('>') and end ('<') of a submenu.
struct Voce {
    // CreaMenu's switch handles '>', '<' and '-' and sends any other value to its default branch,
    // so any other letter also builds an item.
    char tipo; // 'v' item, '-' separator, '>' submenu, '<' end of submenu
    // Becomes the Qt objectName and the key in azioni_ (and in menu_ for submenus). An empty name
    // on a separator keeps it out of azioni_.
    const char* nome;
    // A non-zero key is passed to app::ImpostaChiave for the new action. Zero skips that call.
    int chiave;
    const char* testo;
    // Run on trigger when set. When it is nullptr, the item is routed to the subsystem that owns
    // its menu, or left unconnected if that owner is Finestra.
    void (mProgetto::*gestore)();
};

// One top-level menu. A '>' entry in voci opens a submenu of it, and the next '<' returns to the
// top menu.
struct Menu {
    const char* nome;
    int chiave;
    const char* testo;
    // True menus are appended to menuBarra_. Popups are built and registered the same way but stay
    // out of that list.
    bool barra; // false: a popup of the canvas
    std::initializer_list<Voce> voci;
};

} // namespace

// Builds a menu and registers it, and its action, under nome. Each submenu is created through
// padre->addMenu, so its parent menu owns it. Each top-level menu has no Qt parent and is kept
// alive by menuPropri_.
QMenu* mProgetto::NuovoMenu(const QString& nome, int chiave, const QString& testo, QMenu* padre)
{
    QMenu* m = nullptr;
    if (padre) {
        m = padre->addMenu(testo);
    } else {
        // The unique_ptr deletes a top-level menu when menuPropri_ is destroyed, since no Qt
        // parent would do it.
        menuPropri_.push_back(std::make_unique<QMenu>(testo));
        m = menuPropri_.back().get();
    }
    m->setObjectName(nome);
    // Naming the action as well lets azione(nome) reach the menu's action, which CreaMenu uses to
    // hide mnLocale, mnZone and mnCollegamenti.
    m->menuAction()->setObjectName(nome);
    if (chiave)
        app::ImpostaChiave(m->menuAction(), chiave);
    menu_.insert(nome, m);
    azioni_.insert(nome, m->menuAction());
    return m;
}

// Adds one item to menu and registers its action in azioni_ under nome. What runs on trigger is
// chosen in this order: gestore first, then the owner's subsystem, otherwise nothing.
QAction* mProgetto::NuovaVoce(QMenu* menu, const QString& nome, int chiave, const QString& testo,
                              void (mProgetto::*gestore)(), Proprietario proprietario)
{
    QAction* a = menu->addAction(testo);
    a->setObjectName(nome);
    if (chiave)
        app::ImpostaChiave(a, chiave);
    // A window handler beats the owner. mnOpzioni sits in mnModifica, whose owner is Canvas, yet
    // it runs mnOpzioni_Click and not a canvas command.
    if (gestore)
        connect(a, &QAction::triggered, this, [this, gestore] { (this->*gestore)(); });
    else if (proprietario != Proprietario::Finestra)
        connect(a, &QAction::triggered, this,
                [this, proprietario, nome] { ComandoSottosistema(proprietario, nome); });
    // Registered whether or not it was connected, so every named item can be looked up later.
    azioni_.insert(nome, a);
    return a;
}

// Builds every menu and popup from the static table below, in table order. It then applies the
// initial visibility and checkable state.
void mProgetto::CreaMenu()
{
    using P = mProgetto;
    // Each voci list is flat: submenus are bracketed by '>' and '<' entries rather than nested
    // lists.
    static const Menu menu[] = {
        {"mnFile",
         140,
         "File",
         true,
         {{'v', "mnNuovo", 141, "New", &P::mnNuovo_Click},
          {'v', "mnApri", 142, "Open", &P::mnApri_Click},
          {'v', "mnChiudi", 143, "Close", &P::mnChiudi_Click},
          {'v', "mnSalvaConNome", 145, "Save with name", &P::mnSalvaConNome_Click},
          {'v', "mnStampa", 146, "Print", &P::StampaRelazioni},
          {'v', "mnMandaMail", 708, "Send the project by e-mail", &P::mnMandaMail_Click},
          {'v', "mnEsci", 147, "Exit", &P::mnEsci_Click}}},
        {"mnLocale",
         172,
         "Building",
         true,
         {{'v', "mnDisegnaLocale", 175, "Draw building perimeter", nullptr},
          {'>', "mnPilastri", 177, "Pillars", nullptr},
          {'v', "mnDisegnaPilastri", 178, "Draw pillars", nullptr},
          {'v', "mnCancellaPilastri", 179, "Cancel pillar", nullptr},
          {'v', "mnSpostaPilastro", 180, "Move pillar", nullptr},
          {'<', "", 0, "", nullptr},
          {'>', "mnCancellaTubi", 531, "Cancel pipings", nullptr},
          {'v', "mnCancellaTubiTutti", 532, "All", nullptr},
          {'v', "mnCancellaTubiAR", 533, "Flow-Return", nullptr},
          {'v', "mnCancellaTubiA", 534, "Flow only", nullptr},
          {'v', "mnCancellaTubiR", 535, "Return only and coupled", nullptr},
          {'v', "mnCancellazioneMultipla", 709, "Select piping...", nullptr},
          {'<', "", 0, "", nullptr},
          {'v', "mnCancellaLocale", 176, "Cancel whole project", nullptr}}},
        {"mnZone",
         181,
         "Zone",
         true,
         {{'v', "mnCreaZona", 182, "Create zone", nullptr},
          {'v', "mnCancellaZona", 183, "Cancel zone", nullptr}}},
        {"mnCollegamenti",
         710,
         "&Connections",
         true,
         {{'v', "mnCollegamentoMultiplo", 711, "Multiple connection", nullptr},
          {'-', "", 0, "", nullptr},
          {'v', "mnCollegaAutoDSerie", 712, "Automatic connection D series", nullptr},
          {'v', "mnCollegaAutoBSerie", 713, "Automatic connection B series", nullptr},
          {'v', "mnCollegaAutoBAbbinati", 714, "Automatic connection B coupled", nullptr}}},
        {"mnZoom",
         192,
         "Zoom",
         true,
         {{'v', "mnZoomIn", 193, "Zoom in", &P::mnZoomIn_Click},
          {'v', "mnZoomOut", 194, "Zoom out", &P::mnZoomOut_Click},
          {'v', "mnZoomAdatta", 195, "Adapt dimensions", &P::mnZoomAdatta_Click},
          {'v', "mnZoomFinestra", 196, "Zoom window", &P::mnZoomFinestra_Click},
          {'v', "mnZoomPrecedente", 197, "Previous Zoom", &P::mnZoomPrecedente_Click}}},
        {"mnDisegno",
         184,
         "Drawing",
         true,
         {{'v', "mnDisegnaLinea", 185, "Line", nullptr},
          {'v', "mnDisegnaPolilinea", 186, "Polyline", nullptr},
          {'v', "mnDisegnaRettangolo", 187, "Rectangle", nullptr},
          {'v', "mnInseriscifreccia", 645, "Arrow", nullptr},
          {'>', "mntesto", 188, "Text", nullptr},
          {'v', "mnInserisciTesto", 189, "Insert text", nullptr},
          {'v', "mnCancellaTesto", 190, "Cancel text", nullptr},
          {'v', "mnModificaTesto", 191, "Modify text", nullptr},
          {'v', "mnSpostaTesto", 540, "Move text", nullptr},
          {'<', "", 0, "", nullptr},
          {'-', "", 0, "", nullptr},
          {'v', "mnMisuraDistanza", 541, "Measure the distance", nullptr}}},
        {"mnModifica",
         148,
         "Modify",
         true,
         {{'v', "mnSettaAreaDisegno", 173, "Size drawing area", nullptr},
          {'v', "mnImpostaGriglia", 174, "Set grid and snap", nullptr},
          {'v', "mnDimensioneTestoCalidorana", 536, "Radiant panel text dimension(s)", nullptr},
          {'-', "mnRiga3", 0, "", nullptr},
          {'v', "mnNascondiLocale", 537, "Show / Hide building perimeter", nullptr},
          {'v', "mnNascondiZone", 538, "Show / Hide zones", nullptr},
          {'v', "mnMostraSfondo", 539, "Show / Hide background", nullptr},
          {'v', "mnOpzioni", 149, "Options", &P::mnOpzioni_Click}}},
        {"mnHelp",
         198,
         "Help",
         true,
         {{'v', "mnHelpInLinea", 199, "Help on-line", &P::mnHelpInLinea_Click},
          {'v', "mnWeb", 200, "Connect to Web", &P::mnWeb_Click},
          {'-', "", 0, "", nullptr},
          {'v', "mnInfo", 201, "Info on ...", &P::mnInfo_Click}}},
        {"mnPopUpLocale",
         0,
         "",
         false,
         {{'v', "mnChiudiLocale", 202, "Close perimeter", nullptr},
          {'v', "mnAnnullaInsLocale", 203, "Cancel drawing", nullptr}}},
        {"mnPopUpPolilinea",
         0,
         "",
         false,
         {{'v', "mnTerminaIns", 204, "End input", nullptr},
          {'v', "mnAnnullaIns", 205, "Cancel", nullptr}}},
        {"mnPopupCalidorana",
         0,
         "",
         false,
         {{'v', "mnSpostaCalidorana", 206, "Move", nullptr},
          {'v', "mnModificaCalidorana", 207, "Modify length", nullptr}}},
        {"mnPopupTubazione",
         0,
         "",
         false,
         {{'v', "mnCancellaTubo", 208, "Cancel piping", nullptr}}},
        {"mnPopupCentrale",
         0,
         "",
         false,
         {{'v', "mnSpostaCentrale", 209, "Move", nullptr},
          {'v', "mnScalaCentrale", 210, "Resize", nullptr},
          {'v', "mnRuotaCentrale", 211, "Rotate + 90°", nullptr},
          {'v', "mnCancellaCentrale", 542, "Cancel", nullptr}}},
        {"mnPopupVestizione",
         0,
         "",
         false,
         {{'v', "mnEliminaVestizione", 542, "Cancel", nullptr},
          {'v', "mnCambiaProprieta", 212, "Change properties", nullptr}}},
        {"mnPopupSuddivisioni",
         0,
         "",
         false,
         {{'v', "mnFineDefinizione", 715, "End", nullptr},
          {'v', "mnAnnullaDefinizione", 716, "Cancel", nullptr}}},
        {"mnPopupAerotermo",
         0,
         "",
         false,
         {{'v', "mnSpostaAerotermo", 766, "Move", nullptr},
          {'v', "mnRuotaP90", 767, "&Rotate +90°", nullptr},
          {'v', "mnRuotaP180", 768, "&Rotate +180°", nullptr},
          {'v', "mnRuotaM90", 769, "&Rotate -90°", nullptr},
          {'v', "mnRuotaP45", 770, "&Rotate +45°", nullptr},
          {'v', "mnRuotaM45", 771, "&Rotate -45°", nullptr},
          {'-', "", 0, "", nullptr},
          {'v', "mnCambiaTipoAerotermo", 772, "Change type", nullptr},
          {'v', "mnCancellaAerotermo", 773, "Delete", nullptr}}},
    };

    // Menus and submenus whose items belong to a design subsystem: an item
    // without a handler of the window goes to the owner of its menu.
    using O = Proprietario;
    // Menus not listed here belong to the window (Finestra). Their items do something only if they
    // have a gestore.
    static const std::pair<const char*, O> proprietari[] = {
        {"mnLocale", O::Canvas},
        {"mnPilastri", O::Canvas},
        {"mnCancellaTubi", O::Tubi},
        {"mnZone", O::Canvas},
        {"mnCollegamenti", O::Tubi},
        {"mnDisegno", O::Canvas},
        {"mntesto", O::Canvas},
        {"mnModifica", O::Canvas},
        {"mnPopUpLocale", O::Canvas},
        {"mnPopUpPolilinea", O::Tubi},
        {"mnPopupCalidorana", O::Strisce},
        {"mnPopupTubazione", O::Tubi},
        {"mnPopupCentrale", O::Tubi},
        {"mnPopupVestizione", O::Canvas},
        {"mnPopupSuddivisioni", O::Canvas},
        {"mnPopupAerotermo", O::USP},
    };
    // Linear search by name. For example, mnFile, mnZoom and mnHelp are not found and give
    // Finestra.
    auto proprietarioDi = [](const char* nome) {
        for (const auto& [menu, proprietario] : proprietari)
            if (qstrcmp(menu, nome) == 0)
                return proprietario;
        return O::Finestra;
    };

    for (const Menu& m : menu) {
        // The top-level menu's nome, key and text come from the Menu row, and it has no parent.
        QMenu* principale = NuovoMenu(m.nome, m.chiave, QString::fromUtf8(m.testo), nullptr);
        if (m.barra)
            menuBarra_.append(principale);
        QMenu* corrente = principale;
        // The owner applies to the items that follow until a '>' or '<' changes it.
        O proprietario = proprietarioDi(m.nome);
        for (const Voce& v : m.voci) {
            switch (v.tipo) {
            case '>':
                // Each '>' makes a submenu of principale, not of corrente.
                corrente = NuovoMenu(v.nome, v.chiave, QString::fromUtf8(v.testo), principale);
                // A listed submenu replaces the owner until its '<'. In mnLocale (Canvas),
                // mnCancellaTubi switches its items to Tubi, while mnPilastri keeps Canvas.
                if (proprietarioDi(v.nome) != O::Finestra)
                    proprietario = proprietarioDi(v.nome);
                break;
            case '<':
                corrente = principale;
                // Restores the top menu's owner, so items after a Tubi submenu go back to Canvas.
                proprietario = proprietarioDi(m.nome);
                break;
            case '-': {
                QAction* s = corrente->addSeparator();
                // Only named separators are registered. mnRiga3 in mnModifica can therefore be
                // found through azioni_, while the unnamed separators cannot.
                if (*v.nome) {
                    s->setObjectName(v.nome);
                    azioni_.insert(v.nome, s);
                }
                break;
            }
            default:
                // Items placed after a '>' go into the submenu, and those after '<' go into
                // principale.
                NuovaVoce(corrente, v.nome, v.chiave, QString::fromUtf8(v.testo), v.gestore,
                          proprietario);
            }
        }
    }
    // Hidden at load; the page rules show them.
    for (const char* nome : {"mnLocale", "mnZone", "mnCollegamenti"})
        azione(nome)->setVisible(false);
    // These three show/hide items become checkable, so each carries an on/off state.
    for (const char* nome : {"mnNascondiLocale", "mnNascondiZone", "mnMostraSfondo"})
        azione(nome)->setCheckable(true);
}

// File and Help commands that hand over to the main window.
void mProgetto::mnNuovo_Click()
{
    // The main window may be absent. Then the command does nothing.
    if (app::mMain* m = app::FinestraPrincipale())
        m->mnNuovo_Click();
}
// Opening a project is handed to the main window's ApriLavoro2.
void mProgetto::mnApri_Click()
{
    if (app::mMain* m = app::FinestraPrincipale())
        m->ApriLavoro2();
}
void mProgetto::mnChiudi_Click()
{
    // Closing goes through app::ScaricaFinestra with this window, not through a direct close.
    app::ScaricaFinestra(this);
}
void mProgetto::mnEsci_Click()
{
    if (app::mMain* m = app::FinestraPrincipale())
        m->mnEsci_Click();
}
void mProgetto::mnHelpInLinea_Click()
{
    app::ApriHelp(QStringLiteral("Sommario"));
}
void mProgetto::mnWeb_Click()
{
    app::ApriPaginaWeb(QString::fromLatin1(app::mMain::IndirizzoWeb));
}
// Save-as runs without an error box of its own: the copy reports its failures.
void mProgetto::mnSalvaConNome_Click()
{
    app::SalvaConNomeCartella(*this);
}

// Failing statements are skipped.
void mProgetto::mnMandaMail_Click()
{
    app::IgnoraErrori([this] { app::MandaMail(*this); });
}

void mProgetto::mnOpzioni_Click()
{
    // After the options dialog returns, update() schedules a repaint of the window.
    app::MostraOpzioni(this);
    update();
}

void mProgetto::mnInfo_Click()
{
    // The about box is created and run inside IgnoraErrori, so an error while showing it is
    // swallowed. The repaint after it still runs.
    app::IgnoraErrori([this] {
        app::mAbout about(this);
        about.exec();
    });
    update();
}

} // namespace project
