// Temporary: screenshots under Xvfb (not committed).
#include "ProgettoFixture.h"

#include "app/GestioneLavori.h"
#include "app/mGestioneProgetti.h"
#include "app/mHelp.h"
#include "app/mMain.h"
#include "app/mOpzioni.h"
#include "app/modGenerale.h"
#include "project/FabbricaProgetto.h"
#include "platform/Sistema.h"

#include <QApplication>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>

namespace
{
// Thin wrapper over platform::Attendi, so the waits below all go through one call.
void attendi(int ms)
{
    platform::Attendi(ms);
}
void schermo(const QString& nome)
{
    // The 400 ms pause gives pending repaints time to land before the shot; grabWindow(0) captures
    // the whole primary screen, not one widget.
    attendi(400);
    QGuiApplication::primaryScreen()->grabWindow(0).save("/tmp/utente/" + nome + ".png");
}
class Schermate : public ProgettoFixture
{
};
} // namespace

TEST_F(Schermate, Tutte)
{
    // The test runs only when SCHERMATE is set, and the same value then sets the interface
    // language, so SCHERMATE=0 still runs.
    if (qgetenv("SCHERMATE").isEmpty())
        GTEST_SKIP();
    project::InstallaFinestraProgetto();
    app::IMPOSTAZIONI.LINGUA = qgetenv("SCHERMATE").toInt();
    app::IMPOSTAZIONI.HELP = QStringLiteral(CV_PROGRAM_DIR) + "/help/";
    app::IMPOSTAZIONI.LAVORI = testsupport::CartellaTemporanea();
    app::IMPOSTAZIONI.MASTER = testsupport::CartellaTemporanea() + "/Master/";
    app::IMPOSTAZIONI.INSTALLAZIONE = QStringLiteral(CV_PROGRAM_DIR) + "/";
    app::IMPOSTAZIONI.ARCHIVIOTH = app::IMPOSTAZIONI.INSTALLAZIONE + "archivi/ArchCalidorane.dat";
    app::IMPOSTAZIONI.ARCHIVIOUT = app::IMPOSTAZIONI.ARCHIVIOTH;
    // The window returned by Apri is released at once; only the effects of opening the fixture
    // project are kept.
    Apri(false).reset();
    app::mMain m;
    m.show();
    // Form_Activate is called again after ApriLavoro so the main window reflects the newly opened
    // project before the next shot.
    m.Form_Activate();
    schermo("main-vuota");
    app::ApriLavoro(cartella);
    m.Form_Activate();
    schermo("main-progetto");
    // Options (from the project) on the paths page.
    {
        app::mOpzioni d(&m);
        d.SetPathProgetto(FileLavoro());
        d.SetProgetto(app::Lavoro(1));
        // Path and project are set before Form_Load, which reads them, and before show.
        d.Form_Load();
        d.show();
        d.tabOpzioni->setCurrentIndex(1);
        attendi(300);
        // grab() renders only the dialog, unlike schermo, which captures the whole screen.
        d.grab().save("/tmp/utente/opzioni-percorsi.png");
        d.tabOpzioni->setCurrentIndex(2);
        attendi(200);
        d.grab().save("/tmp/utente/opzioni-calcolo.png");
        d.tabOpzioni->setCurrentIndex(0);
        attendi(200);
        d.grab().save("/tmp/utente/opzioni-generali.png");
    }
    // The help window is saved both alone and as a full screen, then closed before the
    // project-management dialog is shown.
    app::ApriHelp("Maschera Opzioni");
    attendi(300);
    app::FinestraHelp(false)->grab().save("/tmp/utente/help.png");
    schermo("help-schermo");
    app::ChiudiFinestraHelp();
    {
        app::mGestioneProgetti g(&m);
        g.ImpostaGestione(false, app::IMPOSTAZIONI.LAVORI);
        g.show();
        attendi(300);
        g.grab().save("/tmp/utente/gestione-apri.png");
    }
    m.close();
}
