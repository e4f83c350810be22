/*
 * Checks that ScambioMenu puts the active project window's menus in the main window's menu bar,
 * and brings the main window's own menus back when no project window is left. Assicura is called
 * on the main window before projects are opened, and the object it returns reports which project's
 * menus are shown. Closing a subwindow only schedules its deletion, so each test flushes deferred
 * deletes before it checks the bar.
 */
#include "ProgettoFixture.h"

#include "app/mMain.h"
#include "project/ScambioMenu.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>

using project::mProgetto;

namespace
{

class ScambioMenuTest : public ProgettoFixture
{
protected:
    // Collects the object names of the bar's top-level actions, in order, so that a whole bar can
    // be compared with one list.
    static QStringList Barra(app::mMain& m)
    {
        QStringList nomi;
        for (QAction* a : m.menuBar()->actions())
            nomi << a->objectName();
        return nomi;
    }
};

// The top-level menus that a project window brings, in the order they must appear in the bar.
const QStringList menuProgetto{"mnFile", "mnLocale",  "mnZone",     "mnCollegamenti",
                               "mnZoom", "mnDisegno", "mnModifica", "mnHelp"};

} // namespace

TEST_F(ScambioMenuTest, ActiveProjectWindowShowsItsMenusInTheMainWindow)
{
    app::mMain m;
    // This is taken before Assicura and before any project opens, so it is the main window's own
    // bar, which must come back once the project is closed.
    const QStringList propri = Barra(m);
    project::ScambioMenu::Assicura(&m);
    mProgetto* p = ApriInArea(m.areaMdi(), false);
    EXPECT_EQ(Barra(m), menuProgetto);
    EXPECT_EQ(m.menuBar()->actions().first(), p->menu("mnFile")->menuAction());
    // The main window still finds its own items by name.
    EXPECT_NE(m.azione("mnChiudi"), p->azione("mnChiudi"));
    EXPECT_NE(m.menu("mnFile"), p->menu("mnFile"));
    p->parentWidget()->close();
    // Flushing deferred deletes lets the swap react to the removal of the project before the bar
    // is compared.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Barra(m), propri);
}

TEST_F(ScambioMenuTest, MenusFollowTheActiveWindow)
{
    app::mMain m;
    project::ScambioMenu::Assicura(&m);
    const QStringList propri = Barra(m);
    const QString seconda = testsupport::CartellaTemporanea() + "/Seconda/";
    QDir().mkpath(seconda);
    app::CreaMaster(seconda + "PrjCalidorane.dat");
    mProgetto* a = ApriInArea(m.areaMdi(), false);
    mProgetto* b = ApriInArea(m.areaMdi(), false, seconda);
    auto* scambio = project::ScambioMenu::Assicura(&m);
    // The window opened last is the active one, so its menus are the ones shown.
    EXPECT_EQ(scambio->ProgettoMostrato(), b);
    EXPECT_EQ(m.menuBar()->actions().first(), b->menu("mnFile")->menuAction());
    m.areaMdi()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(a->parentWidget()));
    EXPECT_EQ(scambio->ProgettoMostrato(), a);
    EXPECT_EQ(m.menuBar()->actions().first(), a->menu("mnFile")->menuAction());
    EXPECT_EQ(m.menuBar()->actions().size(), menuProgetto.size());
    a->parentWidget()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Closing the active window leaves b as the only project, and the bar switches to b's menus
    // rather than back to the main window's.
    EXPECT_EQ(scambio->ProgettoMostrato(), b);
    EXPECT_EQ(Barra(m), menuProgetto);
    b->parentWidget()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(scambio->ProgettoMostrato(), nullptr);
    EXPECT_EQ(Barra(m), propri);
}

TEST_F(ScambioMenuTest, ProjectMenusReachTheWindow)
{
    app::mMain m;
    project::ScambioMenu::Assicura(&m);
    mProgetto* p = ApriInArea(m.areaMdi(), false);
    // Tag holds the registry index that Prepara assigned; it is used below to check that the slot
    // in StatoLavori is freed.
    const int indice = p->Tag().toInt();
    // File > Close from the main window's bar closes the active project.
    p->azione("mnChiudi")->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(app::StatoLavori[size_t(indice)].Libero);
    EXPECT_TRUE(m.areaMdi()->subWindowList().isEmpty());
}
