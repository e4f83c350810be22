/*
 * Checks the pillar commands: placing pillars from a queue of scripted picks, moving one and
 * deleting one, all inside an outline that the fixture draws first. Each pick answer is a point
 * with an optional third value; Qt::Key_Escape or -2 in that place ends the command. Centri reads
 * back each pillar's VX1,VY1 and sorts them, so tests compare positions whatever the drawing
 * order.
 */
#include "CanvasFixture.h"

#include "canvas/ComandiPilastri.h"

namespace
{

class Pilastri : public CanvasFixture
{
protected:
    void SetUp() override
    {
        CanvasFixture::SetUp();
        // Pillars are only accepted inside an outline, so every test starts with a 100 by 60 one.
        DisegnaLocale({{0, 0}, {100, 0}, {100, 60}, {0, 60}});
    }
    // "x,y" of each pillar, sorted.
    QStringList Centri()
    {
        QStringList r;
        for (const QString& riga : EntitaMain("3"))
            r << Campo(p->NomeDBGraficoMAIN, Id(riga), "VX1") + "," +
                     Campo(p->NomeDBGraficoMAIN, Id(riga), "VY1");
        // The list is sorted as strings, so the order of creation does not matter.
        r.sort();
        return r;
    }
};

TEST_F(Pilastri, PillarsArePlacedInsideTheOutlineUntilEsc)
{
    // 10.3,20.4 snaps to 10,20. 150,20 lies outside the outline and only beeps. 30,40 is placed.
    // Escape ends the command, so all four answers are used.
    RispondiPick({{10.3, 20.4}, {150, 20}, {30, 40}, {0, 0, Qt::Key_Escape}});
    C().Comando("mnDisegnaPilastri");
    EXPECT_EQ(pickRisposti, 4);
    // Snapped; the point outside the outline placed nothing.
    EXPECT_EQ(Centri(), (QStringList{"10,20", "30,40"}));
    for (const QString& riga : EntitaMain("3")) {
        EXPECT_TRUE(riga.section('|', 2).startsWith("INSERT")) << riga.toStdString();
        // Each pillar stores the drawing units per metre in VX2.
        EXPECT_EQ(Campo(p->NomeDBGraficoMAIN, Id(riga), "VX2").toDouble(), p->Unita);
    }
    EXPECT_GE(testsupport::Messaggi().NumeroBeep(), 1);
    EXPECT_EQ(Prompt(), "");
    EXPECT_EQ(Modo(), 0);
    // mnLocale is enabled once placing has ended.
    EXPECT_TRUE(p->azione("mnLocale")->isEnabled());
}

TEST_F(Pilastri, TheRightButtonEndsThePlacing)
{
    // -2 marks the right button. It ends placing after one pillar and is itself consumed, which
    // leaves the queue empty.
    RispondiPick({{10, 10}, {20, 20, -2}});
    C().Comando("mnDisegnaPilastri");
    EXPECT_EQ(Centri(), QStringList{"10,10"});
    EXPECT_TRUE(risposte.empty());
}

TEST_F(Pilastri, APillarIsMovedOnlyByAnAcceptedPickInsideTheOutline)
{
    RispondiPick({{50, 30}, {0, 0, Qt::Key_Escape}});
    C().Comando("mnDisegnaPilastri");
    const QString id = Id(EntitaMain("3").value(0));
    ASSERT_FALSE(id.isEmpty());

    // Each case is a pick that selects the pillar and a pick for its new place. The pillar keeps
    // its id, so a move changes the record in place. Only the first case and the off-centre pick,
    // which still hits the drawn square at 70,40, move it.
    const struct {
        Risposta presa, nuova;
        const char* atteso;
        const char* caso;
    } casi[] = {
        {{50, 30}, {70, 40}, "70,40", "moved"},
        {{70, 40}, {200, 40}, "70,40", "outside the outline"},
        {{70, 40}, {0, 0, Qt::Key_Escape}, "70,40", "new point abandoned"},
        {{70, 40}, {10, 10, -2}, "70,40", "new point with the right button"},
        {{90, 10}, {10, 10}, "70,40", "no pillar at the first pick"},
        {{70.2, 40.2}, {20, 10}, "20,10", "picked off centre"},
    };
    for (const auto& c : casi) {
        RispondiPick({c.presa, c.nuova});
        C().Comando("mnSpostaPilastro");
        EXPECT_EQ(Centri(), QStringList{c.atteso}) << c.caso;
        EXPECT_EQ(Id(EntitaMain("3").value(0)), id) << c.caso;
        EXPECT_EQ(Prompt(), "") << c.caso;
        // When the command stops after the first pick, its second answer stays queued and would
        // feed the next case.
        risposte.clear();
    }
}

TEST_F(Pilastri, APillarIsFoundOnItsDrawnSquareAtAnyDrawingUnit)
{
    // With 1000 units per metre a pillar is 500 units wide.
    p->Unita = 1000;
    // Snap is off so that 5240 and 2760 are used without rounding.
    p->StatoSnap = false;
    DisegnaLocale({{0, 0}, {10000, 0}, {10000, 6000}, {0, 6000}});
    Vista(-1000, -1000, 12000, 8000);
    RispondiPick({{5000, 3000}, {0, 0, Qt::Key_Escape}});
    C().Comando("mnDisegnaPilastri");
    ASSERT_EQ(EntitaMain("3").size(), 1);
    const QString id = Id(EntitaMain("3")[0]);
    // The square spans 250 each way from 5000,3000. So 5240,2760 is inside, near its corner, while
    // 6000,3000 is 750 past its edge.
    EXPECT_EQ(C().Pilastri().TrovaPilastro(5240, 2760), id) << "a corner of the drawn square";
    EXPECT_EQ(C().Pilastri().TrovaPilastro(6000, 3000), "");
    RispondiPick({{5240, 3000}});
    C().Comando("mnCancellaPilastri");
    EXPECT_TRUE(EntitaMain("3").isEmpty());
}

TEST_F(Pilastri, CancelDeletesOnlyThePickedPillar)
{
    // 10,10 and 11,10 give two pillars one unit apart. Picking 11,10 must remove only the pillar
    // centred there.
    RispondiPick({{10, 10}, {11, 10}, {30, 30}, {0, 0, Qt::Key_Escape}});
    C().Comando("mnDisegnaPilastri");
    ASSERT_EQ(Centri().size(), 3);
    RispondiPick({{11, 10}});
    C().Comando("mnCancellaPilastri");
    EXPECT_EQ(Centri(), (QStringList{"10,10", "30,30"}));
    // Escape deletes nothing.
    RispondiPick({{0, 0, Qt::Key_Escape}});
    C().Comando("mnCancellaPilastri");
    EXPECT_EQ(Centri().size(), 2);
    EXPECT_TRUE(p->azione("mnZone")->isEnabled());
}

} // namespace
