/*
 * Tests of the project window mProgetto: its defaults, working-file names and recent list, menus,
 * the open-project registry, layout on resize, page switching, and zooming driven from the main
 * window. Tests that build mProgetto directly check it before any project is bound. Those that
 * need a bound project open one through the fixture's Apri, or ApriInArea, which places the window
 * in the main window's MDI area. There, main-window command visibility can be checked against how
 * many projects are open.
 */
#include "ProgettoFixture.h"

#include "app/TabellaStringhe.h"
#include "app/mMain.h"
#include "ui/buttonbar/sdBar.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QMenu>

using project::mProgetto;

namespace
{

class FinestraProgetto : public ProgettoFixture
{
};

} // namespace

TEST_F(FinestraProgetto, LoadedWindowHasItsDefaultsBeforeBinding)
{
    // Built without Apri, so no file is bound and every name is empty.
    mProgetto p;
    EXPECT_TRUE(p.NomeFileLavoro().isEmpty());
    EXPECT_TRUE(p.NomeDirLavoro().isEmpty());
    EXPECT_TRUE(p.NomeDBGraficoMAIN.isEmpty());
    EXPECT_TRUE(p.NomeDBGraficoGRID.isEmpty());
    EXPECT_EQ(p.Unita, 1);
    EXPECT_EQ(p.PassoHGrid, 2);
    EXPECT_EQ(p.PassoVGrid, 2);
    EXPECT_EQ(p.PassoHSnap, 1);
    EXPECT_EQ(p.PassoVSnap, 1);
    EXPECT_EQ(p.DimensioneDisegnoH, 100);
    EXPECT_EQ(p.DimensioneDisegnoV, 100);
    EXPECT_EQ(p.DimTestoCalid, 0.2);
    EXPECT_EQ(p.DimTestoRete, 0.2);
    EXPECT_EQ(p.TolleranzaAggancio, 0.1);
    EXPECT_EQ(p.ModoComando, 0);
    EXPECT_EQ(p.PaginaCorrente, 0);
    EXPECT_EQ(p.OpzioneSfondo, 0);
    EXPECT_FALSE(p.AreaDimensionata);
    EXPECT_TRUE(p.MostraLocale && p.MostraZone && p.MostraSfondo);
    EXPECT_TRUE(p.MostraNumeriAndata && p.MostraNumeriRitorno && p.MostraNumeriCalid);
    // The check state of these actions matches the show flags set at load.
    EXPECT_TRUE(p.azione("mnNascondiLocale")->isChecked());
    EXPECT_TRUE(p.azione("mnMostraSfondo")->isChecked());
    // Six zone colours; an index of 0 means the next zone takes the first of them.
    EXPECT_EQ(p.ColoriZone, (std::array<qint32, 6>{8, 9, 10, 11, 12, 13}));
    EXPECT_EQ(p.IndiceColoreZona, 0);
    // Seven page buttons, none pressed while no page is shown.
    EXPECT_EQ(p.sdOptions()->NumBottoni(), 6);
    for (int i = 0; i <= 6; ++i)
        EXPECT_FALSE(p.sdOptions()->Infossato(i));
}

TEST_F(FinestraProgetto, ProjectFileGoesOnTheRecentList)
{
    mProgetto p;
    p.SetNomeFileLavoroTemp(cartella + "altro.dat");
    p.SetNomeDirLavoro(cartella);
    // RECENTE1 stays empty until SetNomeFileLavoro. Setting the temporary name or the folder alone
    // does not touch it.
    EXPECT_TRUE(app::IMPOSTAZIONI.RECENTE1.isEmpty());
    p.SetNomeFileLavoro(FileLavoro());
    EXPECT_EQ(p.NomeFileLavoro(), FileLavoro());
    EXPECT_EQ(p.NomeFileLavoroTemp(), cartella + "altro.dat");
    EXPECT_FALSE(app::IMPOSTAZIONI.RECENTE1.isEmpty());
    // Compared as QDir, not as strings, so two spellings of the same folder still match.
    EXPECT_TRUE(QDir(app::IMPOSTAZIONI.RECENTE1) == QDir(cartella))
        << app::IMPOSTAZIONI.RECENTE1.toStdString();
}

TEST_F(FinestraProgetto, SendByMailIsHiddenUnlessAvailable)
{
    for (const int disponibile : {0, 1, 2}) {
        // DisponibilitaPostaElettronica is a static hook read when the window is built, so it is
        // replaced before each construction; only a result of 1 shows mnMandaMail.
        mProgetto::DisponibilitaPostaElettronica = [disponibile] { return disponibile; };
        mProgetto p;
        EXPECT_EQ(p.azione("mnMandaMail")->isVisible(), disponibile == 1) << disponibile;
    }
}

TEST_F(FinestraProgetto, MenusCarryTheirNamesAndKeys)
{
    mProgetto p;
    QStringList nomi;
    for (QMenu* m : p.MenuBarra())
        nomi << m->objectName();
    EXPECT_EQ(nomi, QStringList({"mnFile", "mnLocale", "mnZone", "mnCollegamenti", "mnZoom",
                                 "mnDisegno", "mnModifica", "mnHelp"}));
    // These three menus stay hidden until a page that uses them is shown.
    for (const char* nascosto : {"mnLocale", "mnZone", "mnCollegamenti"})
        EXPECT_FALSE(p.azione(nascosto)->isVisible()) << nascosto;
    // The msgKey property carries the string-table number used when the action's text is
    // translated.
    EXPECT_EQ(p.azione("mnCancellaTubiAR")->property("msgKey").toInt(), 533);
    EXPECT_EQ(p.menu("mnPilastri")->actions().size(), 3);
    // Translated into the interface language at load.
    EXPECT_EQ(p.menu("mnFile")->title(), app::CaricaTesto(140));
    EXPECT_EQ(p.azione("mnEsci")->text(), app::CaricaTesto(147));
    EXPECT_NE(p.menu("mnPopupAerotermo"), nullptr);
    // The popup menu exists as a named menu but is not placed in the bar.
    EXPECT_FALSE(p.MenuBarra().contains(p.menu("mnPopupAerotermo")));
}

TEST_F(FinestraProgetto, ClosingFreesTheRegistryEntry)
{
    auto p = Apri(false);
    // Tag holds the window's slot index in app::StatoLavori, starting at 1.
    const int indice = p->Tag().toInt();
    ASSERT_GE(indice, 1);
    EXPECT_FALSE(app::StatoLavori[size_t(indice)].Libero);
    EXPECT_TRUE(p->close());
    // Closing frees the slot; with no other project open, CiSonoLavoriAperti turns false.
    EXPECT_TRUE(app::StatoLavori[size_t(indice)].Libero);
    EXPECT_FALSE(app::CiSonoLavoriAperti());
}

TEST_F(FinestraProgetto, ClosingTheLastProjectTurnsTheProjectCommandsOff)
{
    app::mMain m;
    const QString seconda = testsupport::CartellaTemporanea() + "/Seconda/";
    QDir().mkpath(seconda);
    // The second project gets its own folder and master file, so both windows can be open at once.
    app::CreaMaster(seconda + "PrjCalidorane.dat");
    mProgetto* a = ApriInArea(m.areaMdi(), false);
    mProgetto* b = ApriInArea(m.areaMdi(), false, seconda);
    app::AbilitaComandiLavoro(true);
    m.MostraGruppoZoom(true);
    // Closing the MDI subwindow, the project's parent widget, is what closes the project.
    a->parentWidget()->close();
    EXPECT_TRUE(app::CiSonoLavoriAperti());
    EXPECT_TRUE(m.azione("mnChiudi")->isVisible());
    EXPECT_TRUE(m.azione("Zoom In")->isVisible());
    // Only after the last project closes do the close, zoom and print commands hide.
    b->parentWidget()->close();
    EXPECT_FALSE(app::CiSonoLavoriAperti());
    EXPECT_FALSE(m.azione("mnChiudi")->isVisible());
    EXPECT_FALSE(m.azione("Zoom In")->isVisible());
    EXPECT_FALSE(m.azione("stampa")->isVisible());
}

TEST_F(FinestraProgetto, MinimisedOrTooNarrowWindowLaysOutNothing)
{
    auto p = Apri(false);
    p->resize(800, 600);
    p->Form_Resize();
    const QRect titolo = p->lblDatiGenerali()->geometry();
    EXPECT_GT(titolo.width(), 0);
    // ConteggioImpaginazioni counts layout passes. A width below the button bar's size hint, or a
    // minimised window, must leave the count and the label geometry unchanged.
    const int prima = p->ConteggioImpaginazioni();
    p->resize(p->sdOptions()->sizeHint().width() - 1, 600);
    p->Form_Resize();
    EXPECT_EQ(p->ConteggioImpaginazioni(), prima);
    EXPECT_EQ(p->lblDatiGenerali()->geometry(), titolo);
    p->showMinimized();
    p->resize(900, 700);
    p->Form_Resize();
    EXPECT_EQ(p->ConteggioImpaginazioni(), prima);
    p->showNormal();
    p->resize(900, 700);
    p->Form_Resize();
    EXPECT_GT(p->ConteggioImpaginazioni(), prima);
    // In a normal window the title label takes the width the bar leaves free: 900 minus the bar's
    // hinted width.
    EXPECT_EQ(p->lblDatiGenerali()->width(), 900 - p->sdOptions()->sizeHint().width());
}

TEST_F(FinestraProgetto, DrawingPageShowsTheDrawingAndStoresTheAreaFlag)
{
    app::mMain m;
    m.resize(1000, 700);
    m.show();
    mProgetto* p = ApriInArea(m.areaMdi(), false);
    EXPECT_FALSE(m.azione("Zoom In")->isVisible());
    // Button 1 shows the drawing page: its action frame and the controls appear, and the frame of
    // page 0 is hidden.
    p->sdOptions_BtnClick(1);
    EXPECT_EQ(p->PaginaCorrente, project::Pagina::DisegnoZone);
    EXPECT_TRUE(p->frmAzioni(1)->isVisibleTo(p));
    EXPECT_TRUE(p->frmControlli()->isVisibleTo(p));
    EXPECT_FALSE(p->frmAzioni(0)->isVisibleTo(p));
    EXPECT_TRUE(p->VistaDBC()->isVisibleTo(p));
    EXPECT_GT(p->VistaDBC()->width(), 0);
    EXPECT_EQ(p->lblDatiGenerali()->text(), app::CaricaTesto(336));
    // Entering the drawing page writes AreaDimensionata to DatiGenerali and fits the view once.
    EXPECT_TRUE(Generale("AreaDimensionata").toBool());
    EXPECT_TRUE(p->ZoomAdattaEseguito);
    EXPECT_TRUE(m.azione("Zoom In")->isVisible());
    EXPECT_TRUE(p->azione("mnDisegnaLocale")->isVisible());
    EXPECT_FALSE(p->azione("mnZone")->isVisible()); // no outline yet
    // The border of the drawing area is drawn once.
    EXPECT_FALSE(p->IDLineaBordo.isEmpty());
    // Back on page 1 the zoom buttons go.
    p->sdOptions_BtnClick(0);
    EXPECT_FALSE(m.azione("Zoom In")->isVisible());
    EXPECT_FALSE(p->azione("mnLocale")->isVisible());
    // An index outside the bar hides every page.
    p->sdOptions_BtnClick(7);
    for (int i = 0; i < p->NumeroFrmAzioni(); ++i)
        EXPECT_FALSE(p->frmAzioni(i)->isVisibleTo(p));
    // Leaving every page hidden also clears the calculation-page flag.
    EXPECT_FALSE(p->PaginaCalcoloAttiva);
}

TEST_F(FinestraProgetto, MainToolbarZoomsTheActiveProjectDrawing)
{
    app::mMain m;
    m.resize(1000, 700);
    m.show();
    mProgetto* p = ApriInArea(m.areaMdi(), false);
    p->sdOptions_BtnClick(1);
    // The view window before zooming is kept so Zoom Precedente can be checked to restore it
    // exactly.
    const QRectF prima = p->DBC().StatoDellaVista().finestra;
    m.tlbComandi_ButtonClick("Zoom In");
    const QRectF dentro = p->DBC().StatoDellaVista().finestra;
    EXPECT_LT(dentro.width(), prima.width());
    EXPECT_LT(dentro.height(), prima.height());
    m.tlbComandi_ButtonClick("Zoom Precedente");
    EXPECT_EQ(p->DBC().StatoDellaVista().finestra, prima);
    // The Zoom menu of the project window does the same.
    p->azione("mnZoomOut")->trigger();
    EXPECT_GT(p->DBC().StatoDellaVista().finestra.width(), prima.width());
}
