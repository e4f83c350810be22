/*
 * Tests the registry of open project windows and the recent-projects list. It covers index handout
 * and reuse, toolbar routing through each window's tag, lookup by folder or file, closing all
 * windows, and the recent list's order and menu. SetUp resets the global settings and recreates
 * the registry, so every test starts from index 1.
 */
#include "app/RegistroLavori.h"
#include "ProgettoFinto.h"
#include "TestSupport.h"
#include "app/Impostazioni.h"
#include "app/Recenti.h"
#include "app/mMain.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <gtest/gtest.h>

using namespace app;

namespace
{

class RegistroTest : public testing::Test
{
protected:
    void SetUp() override
    {
        IMPOSTAZIONI = Impostazioni{};
        CreaRegistro();
    }
    static QStringList recenti()
    {
        return {IMPOSTAZIONI.RECENTE1, IMPOSTAZIONI.RECENTE2, IMPOSTAZIONI.RECENTE3,
                IMPOSTAZIONI.RECENTE4};
    }
};

} // namespace

TEST_F(RegistroTest, FreedIndexIsReusedLowestFirstAndZeroNeverGiven)
{
    EXPECT_EQ(TrovaIndiceLibero(), 1);
    EXPECT_EQ(TrovaIndiceLibero(), 2);
    EXPECT_EQ(TrovaIndiceLibero(), 3);
    LiberaLavoro(2);
    LiberaLavoro(1);
    EXPECT_EQ(TrovaIndiceLibero(), 1);
    EXPECT_EQ(TrovaIndiceLibero(), 2);
    // 3 is still held, so after 1 and 2 come back the next is 4; five entries span indexes 0 to 4.
    EXPECT_EQ(TrovaIndiceLibero(), 4);
    EXPECT_EQ(StatoLavori.size(), 5u);
}

TEST_F(RegistroTest, ToolbarStillReachesEachWindowThroughItsTag)
{
    mMain m;
    m.show();
    ProgettoFinto* uno = ProgettoFinto::Apri(m, "/lavori/Uno");
    ProgettoFinto* due = ProgettoFinto::Apri(m, "/lavori/Due");
    EXPECT_EQ(uno->indice(), 1);
    EXPECT_EQ(due->indice(), 2);
    // Unloading frees index 1, so the next window reuses it and, being active, receives the
    // toolbar's "Zoom In".
    ScaricaFinestra(uno);
    ProgettoFinto* tre = ProgettoFinto::Apri(m, "/lavori/Tre");
    EXPECT_EQ(tre->indice(), 1);
    m.tlbComandi_ButtonClick("Zoom In");
    EXPECT_EQ(tre->chiamate, QStringList({"in"}));
    // The parent is the QMdiSubWindow Apri made.
    m.areaMdi()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(due->parentWidget()));
    m.tlbComandi_ButtonClick("Pan");
    EXPECT_EQ(due->chiamate, QStringList({"pan"}));
}

TEST_F(RegistroTest, FindsOpenProjectsByFolderAndFile)
{
    const QString cartella = testsupport::CartellaTemporanea() + "/Casa";
    QDir().mkpath(cartella);
    mMain m;
    ProgettoFinto::Apri(m, cartella);
    EXPECT_TRUE(LavoroGiaAperto(cartella));
    EXPECT_TRUE(LavoroGiaAperto(cartella + "/"));
    // Paths are normalised, so "x/../Casa" finds the open folder.
    EXPECT_TRUE(LavoroGiaAperto(testsupport::CartellaTemporanea() + "/x/../Casa"));
    EXPECT_FALSE(LavoroGiaAperto(testsupport::CartellaTemporanea() + "/Altro"));
    // The file lookup ignores case, unlike the recent list below.
    EXPECT_EQ(IndiceLavoro((cartella + "/PrjCalidorane.dat").toUpper()), 1);
    EXPECT_EQ(IndiceLavoro(cartella + "/Altro.dat"), -1);
}

TEST_F(RegistroTest, CloseAllUnloadsEveryWindowAndShowsCommands)
{
    mMain m;
    ProgettoFinto::Apri(m, "/lavori/A");
    ProgettoFinto::Apri(m, "/lavori/B");
    AbilitaComandiLavoro(true);
    EXPECT_TRUE(m.azione("mnSalva")->isVisible());
    EXPECT_TRUE(m.azione("stampa")->isVisible());
    EXPECT_TRUE(CiSonoLavoriAperti());
    ChiudiTuttiLavori();
    EXPECT_FALSE(CiSonoLavoriAperti());
    AbilitaComandiLavoro(false);
    EXPECT_FALSE(m.azione("mnSalvaNome")->isVisible());
    EXPECT_FALSE(m.menu("mnFinestra")->menuAction()->isVisible());
}

TEST_F(RegistroTest, RecentListOrder)
{
    for (const char* c : {"/l/A", "/l/B", "/l/C", "/l/D"})
        AggiungiRecente(QString(c) + "/PrjCalidorane.dat");
    // Only folders are stored, newest first.
    EXPECT_EQ(recenti(), QStringList({"/l/D", "/l/C", "/l/B", "/l/A"}));
    AggiungiRecente("/l/B/PrjCalidorane.dat"); // the third moves to the top
    EXPECT_EQ(recenti(), QStringList({"/l/B", "/l/D", "/l/C", "/l/A"}));
    AggiungiRecente("/l/E/PrjCalidorane.dat"); // the oldest drops out
    EXPECT_EQ(recenti(), QStringList({"/l/E", "/l/B", "/l/D", "/l/C"}));
    // Two folders differing only in case are kept as separate entries; re-adding the one on top
    // changes nothing.
    AggiungiRecente("/l/e/PrjCalidorane.dat"); // another case is another folder
    EXPECT_EQ(recenti(), QStringList({"/l/e", "/l/E", "/l/B", "/l/D"}));
    AggiungiRecente("/l/e/PrjCalidorane.dat");
    EXPECT_EQ(recenti(), QStringList({"/l/e", "/l/E", "/l/B", "/l/D"}));
}

TEST_F(RegistroTest, RecentMenuSkipsGapsAndOpensTheRightFolder)
{
    mMain m;
    m.Form_Activate();
    // With no recent entries only mnRiga1 shows and no recent item.
    EXPECT_TRUE(m.azione("mnRiga1")->isVisible());
    EXPECT_FALSE(m.azione("mnRiga2")->isVisible());
    EXPECT_FALSE(m.azione("mnRecenti0")->isVisible());

    IMPOSTAZIONI.RECENTE2 = "/lavori/Due";
    IMPOSTAZIONI.RECENTE3 = "/lavori/Tre";
    QStringList aperte;
    // Records the folder instead of opening it.
    m.comandi().apriCartella = [&](const QString& c) { aperte << c; };
    m.Form_Activate();
    // Empty RECENTE1 is skipped, so RECENTE2 and RECENTE3 fill items 0 and 1, numbered &1 and &2.
    EXPECT_EQ(m.azione("mnRecenti0")->text(), "&1 /lavori/Due");
    EXPECT_EQ(m.azione("mnRecenti1")->text(), "&2 /lavori/Tre");
    EXPECT_FALSE(m.azione("mnRecenti2")->isVisible());
    EXPECT_TRUE(m.azione("mnRiga2")->isVisible());
    m.azione("mnRecenti1")->trigger();
    EXPECT_EQ(aperte, QStringList({"/lavori/Tre"}));
}
