/*
 * Tests the plant-room commands: placing it, turning it, moving and resizing it by dragging a
 * copy, and deleting it, plus the connection-point calculation on its own. Each test places the
 * room, and most then use Collega to draw one pipe from its connection point, keeping the pipe's
 * id in tubo. After each edit, Attacco reads the pipe's first point back to check that the pipe
 * end followed the room, and Campi reads the room's stored position, scale and turn. Discordanze()
 * is expected to be empty after each change.
 */
#include "TubiFixture.h"

namespace
{

// A plant room placed at (1000, 1000) with a supply-and-return run from
// its connection point to a free point far off.
class ComandiCentrale : public TubiFixture
{
protected:
    // Button 1 starts pipe drawing. The first point sits 110 above the centre of a room placed at
    // (1000, 1000) with scale 100, which is its connection point at turn 0. The run is ended with
    // the context-menu item "mnTerminaIns".
    void Collega()
    {
        // Has an ASSERT, so a caller that goes on after a failure sees tubo unset.
        T().tlbFunzioniTubi_BtnClick(1, QString());
        Punta(1000, 1110);
        Punta(3000, 3000);
        Scegli("mnTerminaIns");
        Destro(3000, 3000);
        ASSERT_EQ(Tubi().size(), 1);
        tubo = Tubi().first();
    }
    // An item of the plant room's context menu, opened on it.
    void Menu(const QString& voce, double x, double y)
    {
        // The item is set before the right click that opens the menu. In the other order, the menu
        // would open with no choice ready.
        Scegli(voce);
        Destro(x, y);
    }
    // The text before the first '-' of the first segment is the pipe's start point "x,y". It is
    // empty when the pipe has no segments.
    QString Attacco() { return Segmenti(tubo).value(0).section('-', 0, 0); }
    QString Campi(const QString& id)
    {
        // Gives "x,y,scaleX,scaleY,turn", for example "1000,1000,100,100,0" right after placing.
        return QStringList({CampoCentrale(id, "VX1"), CampoCentrale(id, "VY1"),
                            CampoCentrale(id, "VX2"), CampoCentrale(id, "VY2"),
                            CampoCentrale(id, "RAD")})
            .join(',');
    }

    QString tubo;
};

TEST_F(ComandiCentrale, PlacedOnceThenMovedWithItsPipe)
{
    PosizionaCentrale(1000, 1000);
    const QString id = Centrale();
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(Campi(id), "1000,1000,100,100,0");
    EXPECT_EQ(Prompt(), "");
    Collega();
    EXPECT_EQ(Attacco(), "1000,1110");

    // Placing again moves the same plant room, and its pipe end follows.
    PosizionaCentrale(400, 200);
    EXPECT_EQ(Centrale(), id);
    EXPECT_EQ(Campi(id), "400,200,100,100,0");
    EXPECT_EQ(Attacco(), "400,310");
    EXPECT_EQ(Discordanze(), "");

    // Esc changes nothing.
    RispondiPick({{0, 0, Qt::Key_Escape}});
    // Button 0 runs with the Escape answer queued above, so the room keeps its last placement.
    T().tlbFunzioniTubi_BtnClick(0, QString());
    EXPECT_EQ(Campi(id), "400,200,100,100,0");
    EXPECT_EQ(Prompt(), "");
}

TEST_F(ComandiCentrale, FourTurnsTakeThePipeEndRoundTheFourSides)
{
    PosizionaCentrale(1000, 1000);
    const QString id = Centrale();
    Collega();
    // Each turn takes 90 off RAD, from 0 to 270, 180, 90 and back to 0. The end lies 110 (1.1 ×
    // 100) from the centre along (−sin, cos) of the turn. At 270 that gives (1000 + 110, 1000).
    const QString attesi[] = {"1110,1000", "1000,890", "890,1000", "1000,1110"};
    const char* rad[] = {"270", "180", "90", "0"};
    for (int i = 0; i < 4; ++i) {
        // A point of the plant room away from its pipe at every turn.
        Menu("mnRuotaCentrale", 1080, 1080);
        EXPECT_EQ(CampoCentrale(id, "RAD"), QLatin1String(rad[i]));
        EXPECT_EQ(Attacco(), attesi[i]);
        EXPECT_EQ(Discordanze(), "");
    }
    EXPECT_FALSE(p->PopupAperto);
}

TEST_F(ComandiCentrale, MovedAndResizedOnTheCanvas)
{
    PosizionaCentrale(1000, 1000);
    const QString id = Centrale();
    Collega();

    // The move drags a copy of the room, whose VX1 follows the cursor. Only the final Punta writes
    // the room itself and removes the copy.
    Menu("mnSpostaCentrale", 1050, 950);
    EXPECT_EQ(Modo(), 32);
    EXPECT_EQ(Prompt(), Testo(311));
    const QString copia = T().Centrale().IDCopiaCentrale();
    ASSERT_FALSE(copia.isEmpty());
    Muovi(1500, 700);
    EXPECT_EQ(Campo(p->NomeDBGraficoAPP, copia, "VX1"), "1500");
    Punta(1500, 700);
    EXPECT_EQ(Modo(), 0);
    EXPECT_EQ(Campi(id), "1500,700,100,100,0");
    EXPECT_EQ(Attacco(), "1500,810");
    EXPECT_EQ(Temporanee(copia), 0);

    // A quarter turn, then a resize: along x the cursor sets the y scale.
    for (int i = 0; i < 3; ++i)
        Menu("mnRuotaCentrale", 1550, 650);
    ASSERT_EQ(CampoCentrale(id, "RAD"), "90");
    // After three turns RAD is 90, so the end is 1500 − 110 = 1390 on the centre's y.
    EXPECT_EQ(Attacco(), "1390,700");
    Menu("mnScalaCentrale", 1550, 650);
    EXPECT_EQ(Modo(), 31);
    EXPECT_EQ(Prompt(), Testo(310));
    const QString copia2 = T().Centrale().IDCopiaCentrale();
    Muovi(1800, 850);
    // The cursor is 300 along x and 150 along y from the centre. At a turn of 90 these set the y
    // scale to 300 and the x scale to 150.
    EXPECT_EQ(Campo(p->NomeDBGraficoAPP, copia2, "VX2"), "150");
    EXPECT_EQ(Campo(p->NomeDBGraficoAPP, copia2, "VY2"), "300");
    Punta(1800, 850);
    EXPECT_EQ(Modo(), 0);
    EXPECT_EQ(Campi(id), "1500,700,150,300,90");
    // At a turn of 90 the end lies 1.1 × the y scale (300) to the left: 1500 − 330 = 1170.
    EXPECT_EQ(Attacco(), "1170,700");
    EXPECT_EQ(Discordanze(), "");
}

TEST_F(ComandiCentrale, ARightClickDropsTheDragCopy)
{
    PosizionaCentrale(1000, 1000);
    const QString id = Centrale();
    Collega();
    for (const char* voce : {"mnSpostaCentrale", "mnScalaCentrale"}) {
        SCOPED_TRACE(voce);
        Menu(QLatin1String(voce), 1050, 950);
        const QString copia = T().Centrale().IDCopiaCentrale();
        Muovi(2000, 2000);
        Destro(2000, 2000);
        EXPECT_EQ(Modo(), 0);
        EXPECT_EQ(Prompt(), "");
        EXPECT_EQ(Temporanee(copia), 0);
        EXPECT_EQ(Campi(id), "1000,1000,100,100,0");
        EXPECT_EQ(Attacco(), "1000,1110");
    }
}

TEST_F(ComandiCentrale, DeletingItAsksFirstWhenAPipeIsAttached)
{
    PosizionaCentrale(1000, 1000);
    const QString id = Centrale();
    Collega();
    {
        db::Database d(FileLavoro());
        // This calculation row shows that deleting the room with its pipe also clears
        // DatiTubiCalcolo.
        d.Execute("INSERT INTO DatiTubiCalcolo (ID_Tratto, id_grafico) VALUES (1, ?)", {tubo});
    }

    Box().Prevedi(platform::rNo);
    Menu("mnCancellaCentrale", 1050, 950);
    ASSERT_EQ(Box().Messaggi().size(), 1);
    EXPECT_EQ(Box().Messaggi()[0].testo, Testo(352) + "\n" + Testo(86));
    EXPECT_EQ(Centrale(), id);
    EXPECT_EQ(Tubi(), QStringList({tubo}));

    // Clears the recorded messages so that the later checks count only new ones.
    Box().Azzera();
    Box().Prevedi(platform::rSi);
    Menu("mnCancellaCentrale", 1050, 950);
    EXPECT_EQ(Centrale(), "");
    EXPECT_TRUE(Tubi().isEmpty());
    EXPECT_EQ(Conta("DatiTubiCalcolo"), 0);
    EXPECT_EQ(Discordanze(), "");
    Box().Azzera();

    // Without a pipe it goes at once; a new one is placed afresh.
    PosizionaCentrale(0, 0);
    const QString nuova = Centrale();
    ASSERT_FALSE(nuova.isEmpty());
    Menu("mnCancellaCentrale", 50, -50);
    // No question is asked, because no pipe is attached to the new room.
    EXPECT_TRUE(Box().Messaggi().isEmpty());
    EXPECT_EQ(Centrale(), "");
}

TEST_F(ComandiCentrale, TurnedByAnOddAngleItsPipeStartsOnItsPointAndOneTurnSetsItStraight)
{
    PosizionaCentrale(1000, 1000);
    const QString id = Centrale();
    {
        engine::DrawingEngine& dbc = p->DBC();
        dbc.DbcPrepara(1);
        dbc.DbcSelezionaDatabase(p->NomeDBGraficoMAIN);
        dbc.DbcCerca("E" + id);
        ASSERT_TRUE(dbc.DbcTrovato());
        dbc.DbcScriviCampo("RAD", "45");
        dbc.DbcSelezionaDatabase(QString());
    }
    // The point 110 cm from the centre, turned 45 degrees to the left.
    const double d = 110 * std::sqrt(0.5);
    T().tlbFunzioniTubi_BtnClick(1, QString());
    // The click is 3 off the turned point and still snaps onto it exactly. There d = 110·√0.5 ≈
    // 77.78.
    Punta(1000 - d + 3, 1000 + d - 3);
    ASSERT_EQ(Modo(), 23);
    EXPECT_NEAR(T().Stato().XInizio, 1000 - d, 1e-6);
    EXPECT_NEAR(T().Stato().YInizio, 1000 + d, 1e-6);
    Punta(3000, 3000);
    Scegli("mnTerminaIns");
    Destro(3000, 3000);
    ASSERT_EQ(Tubi().size(), 1);
    tubo = Tubi().first();

    // From 45, a single turn gives 0 and puts the end back at (1000, 1110).
    Menu("mnRuotaCentrale", 1000, 920);
    EXPECT_EQ(CampoCentrale(id, "RAD"), "0");
    EXPECT_EQ(Attacco(), "1000,1110");
    EXPECT_EQ(Discordanze(), "");
}

TEST_F(ComandiCentrale, TheConnectionPointForAnyTurn)
{
    struct Caso {
        double rad, cx, cy;
    };
    // Centre (10, 10), scale 10 and factor 1.1 put the point 11 from the centre along (−sin, cos).
    // At 90 that is (10 − 11, 10) = (−1, 10).
    const Caso casi[] = {{0, 10, 21}, {90, -1, 10}, {180, 10, -1}, {270, 21, 10}, {45, 10, 10}};
    for (const Caso& c : casi) {
        double x = 0, y = 0;
        pipes::SimboloCentrale::PuntoAttacco(10, 10, 10, 10, c.rad, 0, 1.1, x, y);
        if (c.rad == 45) {
            EXPECT_NEAR(x, 10 - 11 * std::sqrt(0.5), 1e-9);
            EXPECT_NEAR(y, 10 + 11 * std::sqrt(0.5), 1e-9);
        } else {
            EXPECT_DOUBLE_EQ(x, c.cx) << c.rad;
            EXPECT_DOUBLE_EQ(y, c.cy) << c.rad;
        }
    }
}

} // namespace
