/*
 * Builds and runs the main multiple-document window. The constructor records itself in a file-wide
 * pointer, wires the project-file commands in comandi_, builds the menus, toolbar and status bar,
 * and then restores the saved geometry. Menu items and toolbar buttons are found again by object
 * name through azione, so the names given here are the keys other code uses. Each activation
 * translates the texts, opens the command-line folder once and refreshes the recent files;
 * showEvent forces the first activation where none arrives. Closing first closes the child windows
 * and stores geometry and settings only when no project remains open.
 */
#include "app/mMain.h"

#include "app/GestioneErrori.h"
#include "app/GestioneLavori.h"
#include "app/Impostazioni.h"
#include "app/InterfacciaProgetto.h"
#include "app/LinguaQt.h"
#include "app/NomiIniziali.h"
#include "app/Recenti.h"
#include "app/RegistroLavori.h"
#include "app/SalvaLavoro.h"
#include "app/TabellaStringhe.h"
#include "app/mAbout.h"
#include "app/mOpzioni.h"
#include "app/modGenerale.h"
#include "platform/MessageService.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QWindow>

namespace app
{
namespace
{

// Returned by FinestraPrincipale. The constructor sets it, and only the destructor of that same
// window clears it.
mMain* principale = nullptr;

// Toolbar buttons in order: key, tooltip key ("" = none), Italian tooltip, icon.
struct Pulsante {
    const char* chiave;
    const char* chiaveTooltip;
    const char* tooltip;
    const char* icona;
};
// The toolbar is built in exactly this order. An entry with a null tooltip becomes a separator,
// and its chiave still names that separator so it can be hidden by name.
const Pulsante pulsanti[] = {
    {"esci", "630", "Esce dal programma", "esci"},
    {"nuovo", "631", "Nuovo progetto", "nuovo"},
    {"apri", "632", "Apri progetto", "apri"},
    {"salva", "633", "Salva progetto", "salva"},
    {"stampa", "634", "Stampa", "stampa"},
    {"separatore2", nullptr, nullptr, nullptr},
    {"Zoom In", "635", "Zoom In", "zoomin"},
    {"Zoom Out", "636", "Zoom Out", "zoomout"},
    {"Zoom Adatta", "637", "Ripristina immagine iniziale", "zoomadatta"},
    {"Zoom Finestra", "638", "Finestra", "zoomfinestra"},
    {"Zoom Precedente", "639", "Zoom Precedente", "zoomprecedente"},
    {"Pan", "1001", "Pan", "pan"},
    {"separatore1", nullptr, nullptr, nullptr},
    {"help", "640", "Help in linea", "help"},
};
// Names switched together by MostraGruppoZoom. "separatore2" is included so the separator in front
// of the zoom buttons disappears with them.
const char* const gruppoZoom[] = {"separatore2",   "Zoom In",         "Zoom Out", "Zoom Adatta",
                                  "Zoom Finestra", "Zoom Precedente", "Pan"};

// Runs f under a wait cursor. The local struct's destructor restores the cursor even when f
// throws, which keeps the override-cursor stack balanced. An empty f only shows the cursor
// briefly.
void conCursoreAttesa(const std::function<void()>& f)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Ripristina {
        ~Ripristina() { QApplication::restoreOverrideCursor(); }
    } ripristina;
    if (f)
        f();
}

} // namespace

mMain* FinestraPrincipale()
{
    return principale;
}

mMain::mMain(const QStringList& argomenti, QWidget* parent) : QMainWindow(parent)
{
    principale = this;
    setObjectName("mMain");
    setWindowTitle(Titolo);
    setWindowIcon(QIcon(":/icons/app.svg"));
    platform::ImpostaTitoloApplicazione(Titolo);
    InstallaTestiPulsanti();
    TraduciTestiQt();
    InstallaGestioneEccezioni();
    // The arguments are joined with single spaces into one string. Form_Activate treats the whole
    // string as one folder, so a path passed as several arguments is joined back together.
    lineaComando_ = argomenti.join(' ');
    // Default wiring to this program's own functions; other modules can replace any of these
    // through comandi().
    comandi_.nuovoLavoro = [] { NuovoLavoro2(); };
    comandi_.apriLavoro = [] { app::ApriLavoro2(); };
    comandi_.apriCartella = [](const QString& cartella) { ApriLavoro(cartella); };
    comandi_.cancellaTutto = [](const QString& cartella) { app::CancellaTutto(cartella); };
    comandi_.salvaLavoro = [](bool conNome) { SalvaLavoro(conNome); };
    comandi_.opzioni = [] { MostraOpzioni(nullptr); };

    area_ = new QMdiArea(this);
    area_->setBackground(palette().brush(QPalette::Dark));
    setCentralWidget(area_);
    creaMenu();
    creaBarra();
    creaBarraStato();

    // Runs after the toolbar exists and has its object name, because restoreState matches toolbars
    // by objectName.
    ImpostaDimensioni();
    // F1 anywhere in the main window and its project windows: the help.
    auto* f1 = new QShortcut(QKeySequence::HelpContents, this);
    f1->setObjectName("scHelp");
    connect(f1, &QShortcut::activated, this, &mMain::mnHelpInLinea_Click);
    CreaRegistro();
    RiempiNomiIniziali();
    // No project is open yet, so the zoom group and the print button start hidden and saving is
    // disabled.
    MostraGruppoZoom(false);
    MostraStampa(false);
    azione("salva")->setEnabled(false); // no project yet
}

// The size the user left it at; the first time large enough for a project
// window with its whole page bar (maximised on a screen of 800 x 600).
void mMain::ImpostaDimensioni()
{
    // A centred default is applied first with zero margins, because the frame is unknown before
    // the window is shown. primaCollocazione_ marks it so AdattaCornice can fit it again later.
    const QScreen* schermo = QGuiApplication::primaryScreen();
    if (schermo)
        setGeometry(GeometriaIniziale(schermo->availableGeometry(), QMargins()));
    else
        resize(DimensioniIniziali);
    if (schermo && schermo->size() == QSize(800, 600))
        setWindowState(windowState() | Qt::WindowMaximized);
    primaCollocazione_ = true;
    // The saved values are base64 text in the settings. An empty geometry, or one that fails to
    // restore, leaves the default placement and the flag in place.
    if (!IMPOSTAZIONI.GEOMETRIA.isEmpty() &&
        restoreGeometry(QByteArray::fromBase64(IMPOSTAZIONI.GEOMETRIA.toLatin1())))
        primaCollocazione_ = false;
    if (!IMPOSTAZIONI.STATOFINESTRA.isEmpty())
        restoreState(QByteArray::fromBase64(IMPOSTAZIONI.STATOFINESTRA.toLatin1()));
}

QRect mMain::GeometriaIniziale(const QRect& disponibile, const QMargins& cornice)
{
    // The frame margins are removed first so that the frame fits the area. For example, available
    // 0,0 1920x1040 with no margins gives size 1280x860, and Qt's centre (959,519) puts the
    // top-left at (320,90). A 1024x738 area would cap the size at 1024x738.
    const QRect interno = disponibile.marginsRemoved(cornice);
    QRect r(QPoint(), DimensioniIniziali.boundedTo(interno.size()));
    r.moveCenter(interno.center());
    return r;
}

// The frame is known only once the window is shown (with a window manager,
// once it is framed): a first start's window whose frame overflows the
// screen's available area is fitted again.
void mMain::AdattaCornice()
{
    // Only a first-start placement of a normal window is adjusted. Restored geometries and
    // maximised, full-screen or minimised windows are left alone, and nothing happens before a
    // native window exists.
    if (!primaCollocazione_ || !windowHandle() || isMaximized() || isFullScreen() || isMinimized())
        return;
    const QMargins cornice = windowHandle()->frameMargins();
    const QRect disponibile = screen()->availableGeometry();
    if (!disponibile.contains(frameGeometry()))
        setGeometry(GeometriaIniziale(disponibile, cornice));
    // While the margins are still zero (the window is not framed yet), the flag stays set so a
    // later activation tries again. Once a real frame has been seen, no further fitting happens.
    if (!cornice.isNull())
        primaCollocazione_ = false;
}

mMain::~mMain()
{
    if (principale == this)
        principale = nullptr;
}

// Adds a named menu action. A chiave of 0 skips ImpostaChiave, so the text stays as given. The
// slot is called through the member pointer captured by value.
QAction* mMain::voce(QMenu* menu, const char* nome, int chiave, const QString& testo,
                     void (mMain::*azione)(), bool visibile)
{
    QAction* a = menu->addAction(testo);
    a->setObjectName(nome);
    if (chiave)
        ImpostaChiave(a, chiave);
    a->setVisible(visibile);
    if (azione)
        connect(a, &QAction::triggered, this, [this, azione] { (this->*azione)(); });
    return a;
}

void mMain::creaMenu()
{
    // The menu and its menu action share one object name, so both menu() and azione() can find it.
    auto nuovoMenu = [this](const char* nome, int chiave, const QString& testo) {
        QMenu* m = menuBar()->addMenu(testo);
        m->setObjectName(nome);
        m->menuAction()->setObjectName(nome);
        ImpostaChiave(m->menuAction(), chiave);
        return m;
    };
    QMenu* file = nuovoMenu("mnFile", 140, "&File");
    voce(file, "mnNuovo", 141, "&Nuovo...", &mMain::mnNuovo_Click);
    voce(file, "mnApri", 142, "&Apri...", &mMain::ApriLavoro2);
    // Close, Save, Save as, Print and two separators are created hidden (visibile false). They
    // exist here so other code can look them up by name.
    QAction* chiudi = voce(file, "mnChiudi", 143, "&Chiudi", nullptr, false);
    connect(chiudi, &QAction::triggered, this, [this] {
        if (QMdiSubWindow* w = area_->activeSubWindow())
            w->close();
    });
    // addSeparator returns the separator's action. Naming it lets azione() find it and hide it.
    file->addSeparator()->setObjectName("mnRigaCh");
    azione("mnRigaCh")->setVisible(false);
    voce(file, "mnSalva", 144, "&Salva", &mMain::mnSalva_Click, false);
    voce(file, "mnSalvaNome", 145, "Sa&lva con nome...", &mMain::mnSalvaNome_Click, false);
    voce(file, "mnStampa", 146, "Sta&mpa", nullptr, false);
    file->addSeparator()->setObjectName("mnRiga1");
    // Four hidden recent-file slots, mnRecenti0 to mnRecenti3, with no text. i is captured by
    // value so each slot opens its own entry, and ConGestioneErrori keeps errors from leaving the
    // slot.
    for (int i = 0; i < 4; ++i) {
        QAction* recente = voce(file, QStringLiteral("mnRecenti%1").arg(i).toLatin1().constData(),
                                0, QString(), nullptr, false);
        connect(recente, &QAction::triggered, this, [this, i] {
            ConGestioneErrori(QStringLiteral("Apri recente"),
                              [&] { ApriRecente(i, comandi_.apriCartella); });
        });
    }
    file->addSeparator()->setObjectName("mnRiga2");
    azione("mnRiga2")->setVisible(false);
    voce(file, "mnEsci", 147, "&Esci", &mMain::mnEsci_Click);

    QMenu* modifica = nuovoMenu("mnModifica", 148, "&Modifica");
    QAction* opzioni = voce(modifica, "mnOpzioni", 149, "&Opzioni");
    connect(opzioni, &QAction::triggered, this, [this] {
        if (comandi_.opzioni)
            comandi_.opzioni();
    });

    // The Window menu starts hidden. Its list of child windows is rebuilt every time the menu is
    // about to open.
    menuFinestra_ = nuovoMenu("mnFinestra", 150, "Fi&nestra");
    menuFinestra_->menuAction()->setVisible(false);
    voce(menuFinestra_, "mnAffOr", 151, "A&ffianca orizzontalmente", &mMain::mnAffOr_Click);
    voce(menuFinestra_, "mnAffVert", 152, "&Affianca verticalmente", &mMain::mnAffVert_Click);
    voce(menuFinestra_, "mnSovrapponi", 153, "So&vrapponi", &mMain::mnSovrapponi_Click);
    voce(menuFinestra_, "mnDisponiIcone", 154, "&Disponi icone", &mMain::mnDisponiIcone_Click);
    connect(menuFinestra_, &QMenu::aboutToShow, this, &mMain::aggiornaMenuFinestra);

    QMenu* help = nuovoMenu("mnHelp", 155, "&Help");
    voce(help, "mnHelpInLinea", 156, "&Help in linea", &mMain::mnHelpInLinea_Click);
    QAction* web = voce(help, "mnWeb", 157, "Collegamento &Web");
    connect(web, &QAction::triggered, this, [] { ApriPaginaWeb(IndirizzoWeb); });
    help->addSeparator()->setObjectName("mnRiga3");
    QAction* info = voce(help, "mnInfo", 158, "&Informazioni su...");
    // Errors from the About dialog are swallowed. The dialog lives on the stack and is destroyed
    // when exec returns.
    connect(info, &QAction::triggered, this, [this] {
        IgnoraErrori([this] {
            mAbout about(this);
            about.exec();
        });
    });
}

void mMain::creaBarra()
{
    // Not movable. The object name is what saveState and restoreState use to identify this
    // toolbar.
    barra_ = addToolBar(QStringLiteral("tlbComandi"));
    barra_->setObjectName("tlbComandi");
    barra_->setMovable(false);
    barra_->setIconSize(QSize(24, 24));
    for (const auto& p : pulsanti) {
        QAction* a = nullptr;
        if (!p.tooltip) {
            a = barra_->addSeparator();
        } else {
            a = barra_->addAction(QIcon(QStringLiteral(":/icons/%1.svg").arg(p.icona)), p.chiave);
            a->setToolTip(QString::fromUtf8(p.tooltip));
            // Only entries with a tooltip reach this line, and each of them has a non-null key
            // string. An empty key would store no property, leaving the tooltip untranslatable by
            // key.
            if (*p.chiaveTooltip)
                a->setProperty(ProprietaChiaveTooltip, QString(p.chiaveTooltip));
            // Copied into a QString so the lambda owns its own key rather than pointing into the
            // table.
            const QString chiave = p.chiave;
            connect(a, &QAction::triggered, this,
                    [this, chiave] { tlbComandi_ButtonClick(chiave); });
        }
        a->setObjectName(p.chiave);
    }
}

void mMain::creaBarraStato()
{
    prompt_ = new QLabel(this);
    prompt_->setObjectName("stbStato1");
    web_ = new QLabel(QString(IndirizzoWeb).remove("https://").remove('/'), this);
    web_->setObjectName("web");
    web_->setCursor(Qt::PointingHandCursor);
    // Both labels are filtered so that a click on either reaches stbStato_PanelClick; only the web
    // panel acts on it.
    web_->installEventFilter(this);
    prompt_->installEventFilter(this);
    statusBar()->setObjectName("stbStato");
    statusBar()->addWidget(prompt_, 1);
    statusBar()->addPermanentWidget(web_);
}

bool mMain::eventFilter(QObject* oggetto, QEvent* evento)
{
    // A press on the prompt passes an empty key and so does nothing. The event is never consumed;
    // it always goes on to the base class.
    if (evento->type() == QEvent::MouseButtonPress && (oggetto == web_ || oggetto == prompt_))
        stbStato_PanelClick(oggetto == web_ ? QStringLiteral("web") : QString());
    return QMainWindow::eventFilter(oggetto, evento);
}

// A linear, recursive search over every descendant action, including menu items, toolbar buttons
// and separators. The first match is returned, so a name is reliable only while it is unique.
QAction* mMain::azione(const QString& nome) const
{
    for (QAction* a : findChildren<QAction*>())
        if (a->objectName() == nome)
            return a;
    return nullptr;
}

QMenu* mMain::menu(const QString& nome) const
{
    return findChild<QMenu*>(nome);
}

InterfacciaProgetto* mMain::progettoAttivo() const
{
    // The active child's Tag is its registry index.
    QMdiSubWindow* sotto = area_->activeSubWindow();
    // A child that is not a project window gives nullptr. A project is returned through the
    // registry lookup, not as the child widget itself.
    auto* figlio = sotto ? dynamic_cast<InterfacciaProgetto*>(sotto->widget()) : nullptr;
    return figlio ? Lavoro(figlio->Tag().toInt()) : nullptr;
}

void mMain::mnNuovo_Click()
{
    // An empty command leaves only the wait cursor flashing.
    conCursoreAttesa(comandi_.nuovoLavoro);
}
void mMain::ApriLavoro2()
{
    conCursoreAttesa(comandi_.apriLavoro);
}

void mMain::mnSalva_Click()
{
    conCursoreAttesa([this] {
        if (comandi_.salvaLavoro)
            comandi_.salvaLavoro(false);
    });
}

void mMain::mnSalvaNome_Click()
{
    conCursoreAttesa([this] {
        if (comandi_.salvaLavoro)
            comandi_.salvaLavoro(true);
    });
}

void mMain::CancellaTutto(const QString& cartella)
{
    if (comandi_.cancellaTutto)
        comandi_.cancellaTutto(cartella);
}

void mMain::mnSovrapponi_Click()
{
    Disponi(0);
}
void mMain::mnAffOr_Click()
{
    Disponi(1);
}
void mMain::mnAffVert_Click()
{
    Disponi(2);
}
void mMain::mnDisponiIcone_Click()
{
    Disponi(3);
}
void mMain::mnEsci_Click()
{
    close();
}
void mMain::mnHelpInLinea_Click()
{
    ApriHelp(QStringLiteral("Sommario"));
}

// Code 0 uses Qt's cascade. Code 3 lines up the minimised windows along the bottom edge, left to
// right. Code 1 tiles the other windows in rows, and any remaining code tiles them in columns.
// Example: viewport height 600, three windows, code 1 gives y = 0, 200 and 400, each 200 high.
void mMain::Disponi(int codice)
{
    if (codice == 0) {
        area_->cascadeSubWindows();
        return;
    }
    QList<QMdiSubWindow*> finestre;
    QList<QMdiSubWindow*> icone;
    for (QMdiSubWindow* w : area_->subWindowList())
        (w->isMinimized() ? icone : finestre).append(w);
    const QRect r = area_->viewport()->rect();
    if (codice == 3) {
        int x = 0;
        for (QMdiSubWindow* w : icone) {
            w->move(x, r.height() - w->height());
            x += w->width();
        }
        return;
    }
    const int n = int(finestre.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* w = finestre[i];
        // A maximised child is made normal first, so that it takes the geometry set below as a
        // normal window.
        if (w->isMaximized())
            w->showNormal();
        if (codice == 1) // one above the other, each as wide as the area
            w->setGeometry(0, r.height() * i / n, r.width(), r.height() / n);
        else // side by side, each as high as the area
            w->setGeometry(r.width() * i / n, 0, r.width() / n, r.height());
    }
}

// Deletes the separator and entries added last time and leaves the four fixed arrange items.
// Entries are numbered from 1 with an & mnemonic, and the active child's entry is checked.
void mMain::aggiornaMenuFinestra()
{
    qDeleteAll(finestreElencate_);
    finestreElencate_.clear();
    const auto finestre = area_->subWindowList();
    if (finestre.isEmpty())
        return;
    finestreElencate_.append(menuFinestra_->addSeparator());
    for (int i = 0; i < finestre.size(); ++i) {
        QMdiSubWindow* w = finestre[i];
        QAction* a =
            menuFinestra_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(w->windowTitle()));
        a->setCheckable(true);
        a->setChecked(w == area_->activeSubWindow());
        connect(a, &QAction::triggered, area_, [this, w] { area_->setActiveSubWindow(w); });
        finestreElencate_.append(a);
    }
}

// Keys that need no project are handled first. The remaining keys act only on the active project
// and are ignored when there is none; unknown keys do nothing.
void mMain::tlbComandi_ButtonClick(const QString& chiave)
{
    if (chiave == "esci")
        mnEsci_Click();
    else if (chiave == "nuovo")
        mnNuovo_Click();
    else if (chiave == "apri")
        ApriLavoro2();
    else if (chiave == "salva")
        mnSalva_Click();
    else if (chiave == "help")
        mnHelpInLinea_Click();
    else if (InterfacciaProgetto* p = progettoAttivo()) {
        if (chiave == "stampa")
            p->StampaRelazioni();
        else if (chiave == "Zoom In")
            p->mnZoomIn_Click();
        else if (chiave == "Zoom Out")
            p->mnZoomOut_Click();
        else if (chiave == "Zoom Adatta")
            p->mnZoomAdatta_Click();
        else if (chiave == "Zoom Finestra")
            p->mnZoomFinestra_Click();
        else if (chiave == "Zoom Precedente")
            p->mnZoomPrecedente_Click();
        else if (chiave == "Pan")
            p->mnPan_Click();
    }
}

void mMain::stbStato_PanelClick(const QString& chiave)
{
    if (chiave == "web")
        ApriPaginaWeb(IndirizzoWeb);
}

void mMain::ScriviPrompt(const QString& testo)
{
    prompt_->setText(testo);
}
QString mMain::Prompt() const
{
    return prompt_->text();
}

void mMain::MostraGruppoZoom(bool visibile)
{
    // Names that azione cannot find are skipped.
    for (const char* nome : gruppoZoom)
        if (QAction* a = azione(nome))
            a->setVisible(visibile);
}

void mMain::MostraStampa(bool visibile)
{
    if (QAction* a = azione("stampa"))
        a->setVisible(visibile);
}

// Runs on every WindowActivate, so it must be repeatable. The command-line open happens only once
// because lineaComando_ is cleared before the attempt.
void mMain::Form_Activate()
{
    const QString etichetta = QStringLiteral("Attivazione");
    if (primaAttivazione_) {
        barra_->setStyleSheet(QString()); // toolbars are flat already
        primaAttivazione_ = false;
    }
    // Translated first: a box of the opening below stands over this window.
    ConGestioneErrori(etichetta, [this] { TraduciForm(this); });
    // The web panel's tooltip: the Connect to Web command's text.
    IgnoraErrori([this] { web_->setToolTip(CaricaTesto(157).remove('&')); });
    if (!lineaComando_.isEmpty()) {
        // Quotes become spaces, then the ends are trimmed. For example, "\"/p/a b\"" becomes "/p/a
        // b"; a string of quotes only ends up empty and nothing is opened.
        const QString cartella = QString(lineaComando_).replace('"', ' ').trimmed();
        lineaComando_.clear(); // opened once, even when the open fails
        ConGestioneErrori(etichetta, [&] {
            if (!cartella.isEmpty() && comandi_.apriCartella)
                conCursoreAttesa([&] { comandi_.apriCartella(cartella); });
        });
    }
    // The recent-file entries are refreshed on every activation.
    ConGestioneErrori(etichetta, [] { AggiornaMenuRecenti(); });
}

// Showing the window runs its first activation, also where the desktop
// never activates it (no window manager).
void mMain::showEvent(QShowEvent* evento)
{
    // Deferred with a zero timer so it runs after the show has been handled. The inner check skips
    // the call if a WindowActivate has meanwhile run Form_Activate.
    QMainWindow::showEvent(evento);
    if (primaAttivazione_)
        QTimer::singleShot(0, this, [this] {
            AdattaCornice();
            if (primaAttivazione_)
                Form_Activate();
        });
}

bool mMain::event(QEvent* evento)
{
    // Both steps run on every activation, and the event still reaches the base class.
    if (evento->type() == QEvent::WindowActivate) {
        AdattaCornice();
        Form_Activate();
    }
    return QMainWindow::event(evento);
}

void mMain::closeEvent(QCloseEvent* evento)
{
    // Every child is asked to close. If any project is still open afterwards, closing is cancelled
    // and no settings are written.
    area_->closeAllSubWindows();
    if (CiSonoLavoriAperti()) {
        evento->ignore();
        return;
    }
    // Stored as base64 so that ImpostaDimensioni can restore the geometry and toolbar state at the
    // next start.
    IMPOSTAZIONI.GEOMETRIA = QString::fromLatin1(saveGeometry().toBase64());
    IMPOSTAZIONI.STATOFINESTRA = QString::fromLatin1(saveState().toBase64());
    ScriviINIAllaChiusura();
    evento->accept();
}

} // namespace app
