/*
 * Runs the single help window: a main window around a text browser with back, forward and home
 * actions. It is held in a guarded pointer, created on demand and deleted by ChiudiFinestraHelp.
 * MostraPagina loads a local file with an optional anchor and remembers it as the home page. Local
 * links are followed inside the browser and others go to ApriPaginaWeb. MostraDavanti reparents
 * the window under the active modal dialog, and an event filter on that dialog moves it back to
 * the main window or another dialog when the first one hides.
 */
#include "app/mHelp.h"

#include "app/Impostazioni.h"
#include "app/mMain.h"
#include "app/modGenerale.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <QStyle>
#include <QTextBrowser>
#include <QToolBar>
#include <iterator>

namespace app
{
namespace
{

QPointer<mHelp>& finestra()
{
    // QPointer becomes null when the window is deleted, so FinestraHelp creates a new one
    // afterwards.
    static QPointer<mHelp> f;
    return f;
}

bool paginaLocale(const QUrl& indirizzo)
{
    // Relative links, file links and qrc resource links count as help pages; any other scheme is
    // handed out.
    return indirizzo.isRelative() || indirizzo.isLocalFile() ||
           indirizzo.scheme() == QLatin1String("qrc");
}

} // namespace

mHelp::mHelp(QWidget* parent) : QMainWindow(parent, Qt::Window)
{
    setObjectName("mHelp");
    setWindowIcon(QIcon(":/icons/help.svg"));
    browser_ = new QTextBrowser(this);
    browser_->setObjectName("brwHelp");
    // Clicks are not followed automatically; anchorClicked routes them through ApriCollegamento,
    // which chooses browser or web.
    browser_->setOpenLinks(false);
    setCentralWidget(browser_);

    QToolBar* barra = addToolBar(QStringLiteral("tlbHelp"));
    barra->setObjectName("tlbHelp");
    barra->setMovable(false);
    barra->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    indietro_ = barra->addAction(style()->standardIcon(QStyle::SP_ArrowBack), QString());
    avanti_ = barra->addAction(style()->standardIcon(QStyle::SP_ArrowForward), QString());
    inizio_ = barra->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), QString());
    indietro_->setShortcut(QKeySequence::Back);
    avanti_->setShortcut(QKeySequence::Forward);
    indietro_->setEnabled(false);
    avanti_->setEnabled(false);

    connect(indietro_, &QAction::triggered, browser_, &QTextBrowser::backward);
    connect(avanti_, &QAction::triggered, browser_, &QTextBrowser::forward);
    connect(inizio_, &QAction::triggered, this, [this] {
        if (iniziale_.isValid())
            browser_->setSource(iniziale_);
    });
    // Back and forward enable and disable themselves from the browser's history state.
    connect(browser_, &QTextBrowser::backwardAvailable, indietro_, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, avanti_, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::anchorClicked, this, &mHelp::ApriCollegamento);
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] {
        const QString titolo = browser_->documentTitle();
        // The window title follows the page's document title, falling back to the program title
        // when the page has none.
        setWindowTitle(titolo.isEmpty() ? QString::fromLatin1(mMain::Titolo) : titolo);
    });
    Traduci();
    resize(820, 640);
}

void mHelp::Traduci()
{
    // In the language of the help page shown (one per language group).
    struct Testi {
        const char* file;
        const char* indietro;
        const char* avanti;
        const char* inizio;
    };
    static const Testi testi[] = {{"HelpIT.html", "Indietro", "Avanti", "Inizio"},
                                  {"HelpFR.html", "Précédent", "Suivant", "Accueil"},
                                  {"HelpES.html", "Atrás", "Adelante", "Inicio"},
                                  {"HelpRU.html", "Înapoi", "Înainte", "Acasă"},
                                  {"HelpGB.html", "Back", "Forward", "Home"}};
    const QString file = NomeFileHelp(IMPOSTAZIONI.LINGUA);
    // The last entry is the fallback when the current language's help file matches no row.
    const Testi* t = &testi[std::size(testi) - 1];
    for (const Testi& candidato : testi)
        if (file == QLatin1String(candidato.file))
            t = &candidato;
    indietro_->setText(QString::fromUtf8(t->indietro));
    avanti_->setText(QString::fromUtf8(t->avanti));
    inizio_->setText(QString::fromUtf8(t->inizio));
}

void mHelp::MostraDavanti()
{
    // A modal dialog blocks windows outside it, so the help is parented to the active modal
    // dialog, if any; otherwise it goes to the main window.
    QWidget* modale = QApplication::activeModalWidget();
    Sopra(modale ? modale : FinestraPrincipale());
    show();
    raise();
    activateWindow();
}

void mHelp::Sopra(QWidget* padre)
{
    if (padre == parentWidget())
        return;
    // A new parent hides the window and may move it: kept where it was.
    const bool aperta = !isHidden();
    const QRect geometria = geometry();
    // Geometry is restored only if the native window already existed; a window never shown has no
    // placement to keep.
    const bool collocata = testAttribute(Qt::WA_WState_Created);
    if (QWidget* vecchio = parentWidget())
        vecchio->removeEventFilter(this);
    // setParent hides the widget, and Qt::Window keeps it a top-level window instead of becoming a
    // child widget.
    setParent(padre, windowFlags() | Qt::Window);
    // The main window is not watched, since only a dialog's hiding needs the help moved elsewhere.
    if (padre && padre != FinestraPrincipale())
        padre->installEventFilter(this);
    if (collocata)
        setGeometry(geometria);
    if (aperta)
        show();
}

bool mHelp::eventFilter(QObject* oggetto, QEvent* evento)
{
    // The dialog the help was opened from has closed (its windows with it):
    // the help goes back over the modal dialog below it or the main window.
    if (evento->type() == QEvent::Hide && oggetto == parentWidget()) {
        QWidget* modale = QApplication::activeModalWidget();
        // The hiding dialog may still be the active modal widget, so it is excluded, as are
        // invisible dialogs.
        Sopra(modale && modale != oggetto && modale->isVisible() ? modale : FinestraPrincipale());
    }
    return QMainWindow::eventFilter(oggetto, evento);
}

void mHelp::MostraPagina(const QString& file, const QString& ancora)
{
    Traduci();
    // Stored as an absolute file URL so that relative links resolve and Home returns to the page
    // top without the anchor.
    iniziale_ = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
    QUrl pagina = iniziale_;
    if (!ancora.isEmpty())
        pagina.setFragment(ancora);
    browser_->setSource(pagina);
}

void mHelp::ApriCollegamento(const QUrl& indirizzo)
{
    // The link is resolved against the current page for the browser; the local test uses the link
    // as written.
    const QUrl assoluto = browser_->source().resolved(indirizzo);
    if (paginaLocale(indirizzo))
        browser_->setSource(assoluto);
    else
        ApriPaginaWeb(indirizzo.toString());
}

mHelp* FinestraHelp(bool crea)
{
    // Created only when asked; otherwise null is returned while no window exists.
    if (!finestra() && crea)
        finestra() = new mHelp(FinestraPrincipale());
    return finestra();
}

void ChiudiFinestraHelp()
{
    // When no window exists, data() is null and deleting null does nothing.
    delete finestra().data();
}

} // namespace app
