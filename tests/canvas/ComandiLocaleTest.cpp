/*
 * Drives the outline commands of the canvas through the fixture's simulated clicks, pointer moves
 * and popup choices, then checks the mode, prompt, layer 1 entities and the LocaleDisegnato flag
 * after each step. An outline grows by one LINE side per corner, and every side shares one id.
 * Close turns the sides into a single POLYGON. Cancel, closing the window or changing page remove
 * the sides and the rubber band instead. Each menu choice is set with Scegli before the right
 * click that opens the menu, so Scegli must come before its Destro.
 */
#include "CanvasFixture.h"

namespace
{

using Locale = CanvasFixture;

TEST_F(Locale, ASixSideOutlineIsDrawnSideBySideAndClosedIntoOnePolygon)
{
    // Before any corner the mode is 1. The first corner sets mode 2, which then holds for every
    // later corner, and no side exists until a second corner gives one.
    C().Comando("mnDisegnaLocale");
    EXPECT_EQ(Modo(), 1);
    EXPECT_EQ(Prompt(), Testo(315));

    Punta(0, 0);
    EXPECT_EQ(Modo(), 2);
    EXPECT_EQ(Prompt(), Testo(274));
    EXPECT_TRUE(EntitaMain("1").isEmpty());

    // These are five corners after 0,0. After the k-th of them layer 1 holds exactly k sides, so
    // each corner adds one LINE and none is drawn ahead. One first corner plus five gives
    // NumeroPunti 6.
    const QList<QPointF> angoli = {{60, 0}, {60, 30}, {30, 30}, {30, 60}, {0, 60}};
    int lati = 0;
    for (const QPointF& a : angoli) {
        Punta(a.x(), a.y());
        ++lati;
        const QStringList righe = EntitaMain("1");
        ASSERT_EQ(righe.size(), lati);
        EXPECT_EQ(Modo(), 2);
        EXPECT_EQ(Prompt(), Testo(274));
        for (const QString& r : righe) {
            EXPECT_EQ(Id(r), Id(righe.first())) << "every side carries the outline's id";
            EXPECT_EQ(r.section('|', 2), "LINE");
        }
    }
    EXPECT_EQ(C().Stato().NumeroPunti, 6);

    // Close is chosen before the right click at the last corner. The popup's visible items are
    // recorded comma-joined; here both Close and Cancel are offered, since at least three corners
    // exist.
    Scegli("mnChiudiLocale");
    Destro(0, 60);
    EXPECT_EQ(menuAperti, QStringList{"mnPopUpLocale"});
    EXPECT_EQ(vociVisibili, QStringList{"mnChiudiLocale,mnAnnullaInsLocale"});

    const QStringList righe = EntitaMain("1");
    ASSERT_EQ(righe.size(), 1);
    EXPECT_TRUE(righe[0].section('|', 2).startsWith("POLYGON")) << righe[0].toStdString();
    // The six sides become one polygon whose vertices follow the click order from 0,0. The closing
    // side back to 0,0 adds no seventh vertex.
    EXPECT_EQ(Vertici(p->NomeDBGraficoMAIN, Id(righe[0])),
              (QStringList{"0,0", "60,0", "60,30", "30,30", "30,60", "0,60"}));
    EXPECT_EQ(Modo(), 0);
    EXPECT_EQ(Prompt(), "");
    EXPECT_FALSE(p->PopupAperto);
    // A closed outline sets LocaleDisegnato to 1 and makes the zone and pillar commands visible.
    EXPECT_EQ(Valore("SELECT LocaleDisegnato FROM DatiGenerali").toInt(), 1);
    EXPECT_TRUE(p->azione("mnZone")->isVisible());
    EXPECT_TRUE(p->azione("mnPilastri")->isVisible());
}

TEST_F(Locale, CloseIsOfferedFromTheThirdCornerClickOn)
{
    C().Comando("mnDisegnaLocale");
    // Index i is the number of corners placed before the right click. With none, one or two
    // corners only Cancel is offered; with three, Close is added.
    const QStringList attese = {"mnAnnullaInsLocale", "mnAnnullaInsLocale", "mnAnnullaInsLocale",
                                "mnChiudiLocale,mnAnnullaInsLocale"};
    const QList<QPointF> angoli = {{0, 0}, {40, 0}, {40, 40}};
    for (int i = 0; i < attese.size(); ++i) {
        if (i > 0)
            Punta(angoli[i - 1].x(), angoli[i - 1].y());
        Scegli(""); // dismissed
        Destro(5, 5);
        EXPECT_EQ(vociVisibili.last(), attese[i]) << "after " << i << " corners";
        EXPECT_FALSE(p->PopupAperto) << "a dismissed menu leaves no click to swallow";
        // The mode is 1 only while no corner exists, and the dismissed menu does not change it.
        EXPECT_EQ(Modo(), i == 0 ? 1 : 2);
    }
}

// The closing rule: where the last side ends against the first corner.
TEST_F(Locale, TheLastSideIsSquaredToTheFirstCorner)
{
    // Worked cases, with the first corner at 0,0. If the last side ends at 10,30 and the band is
    // held horizontal at 25,30, closing runs along y 30 to x 0 and adds 0,30. If the band is held
    // vertical at 10,45, closing runs along x 10 down to y 0 and adds 10,0. At 0,30 the last
    // corner already shares the first corner's x, so no vertex is added.
    const struct {
        QPointF ultimo;   // end of the last side (first corner 0,0; then 40,0 and 40,30)
        QPointF cursore;  // where the rubber band is when Close is chosen
        const char* coda; // the polygon's vertices after 0,0 40,0
    } casi[] = {
        {{0, 30}, {0, 30}, "40,30;0,30"},         // on the first corner's x
        {{10, 30}, {25, 30}, "40,30;10,30;0,30"}, // off both, band horizontal
        {{10, 30}, {10, 45}, "40,30;10,30;10,0"}, // off both, band vertical
    };
    for (const auto& caso : casi) {
        // Each case begins on a freshly opened window.
        ApriFinestra(true);
        C().Comando("mnDisegnaLocale");
        for (QPointF a : {QPointF(0, 0), QPointF(40, 0), QPointF(40, 30), caso.ultimo})
            Punta(a.x(), a.y());
        // The band's position when Close is chosen decides the direction of the squaring. So the
        // pointer is moved there first, and the right click is made at the same point.
        Muovi(caso.cursore.x(), caso.cursore.y());
        Scegli("mnChiudiLocale");
        Destro(caso.cursore.x(), caso.cursore.y());
        const QStringList righe = EntitaMain("1");
        ASSERT_EQ(righe.size(), 1);
        // The first two vertices are always 0,0 and 40,0, so only the rest is compared.
        EXPECT_EQ(Vertici(p->NomeDBGraficoMAIN, Id(righe[0])).mid(2).join(';'), caso.coda)
            << caso.coda;
        // Start again from a drawing without an outline.
        C().Comando("mnDisegnaLocale");
        // Pointing the current entity at the closed polygon in mode 2 lets the cancel delete it.
        // The next case then again finds exactly one outline entity.
        C().Stato().IDEntitaCorrente = Id(righe[0]);
        C().ImpostaModo(2);
        C().Comando("mnAnnullaInsLocale");
    }
}

TEST_F(Locale, CancelRemovesEverySideAndTheRubberBandAndLeavesNoOutline)
{
    C().Comando("mnDisegnaLocale");
    Punta(0, 0);
    Punta(50, 0);
    Punta(50, 50);
    // The move adds a rubber band in the application database, on top of the two sides in the main
    // one.
    Muovi(20, 50);
    ASSERT_EQ(EntitaMain("1").size(), 2);
    Scegli("mnAnnullaInsLocale");
    Destro(20, 50);
    EXPECT_TRUE(EntitaMain("1").isEmpty());
    EXPECT_TRUE(EntitaDi(p->NomeDBGraficoAPP).isEmpty());
    EXPECT_EQ(Modo(), 0);
    EXPECT_EQ(Prompt(), "");
    // Cancel resets the flag to 0 and hides the zone command again.
    EXPECT_EQ(Valore("SELECT LocaleDisegnato FROM DatiGenerali").toInt(), 0);
    EXPECT_FALSE(p->azione("mnZone")->isVisible());
}

TEST_F(Locale, CloseWithoutEnoughCornersCancelsTheOutline)
{
    // Three corner clicks, but the pointer never moved between them: no side.
    C().Comando("mnDisegnaLocale");
    Clic(0, 0);
    Clic(30, 0);
    Clic(30, 30);
    // The corner count still reaches 3, the count at which Close is offered.
    ASSERT_EQ(C().Stato().NumeroPunti, 3);
    Scegli("mnChiudiLocale");
    // Close on an outline with no side acts as Cancel: nothing is left, the mode is 0 and the flag
    // is 0.
    Destro(30, 30);
    EXPECT_TRUE(EntitaMain("1").isEmpty());
    EXPECT_EQ(Modo(), 0);
    EXPECT_EQ(Valore("SELECT LocaleDisegnato FROM DatiGenerali").toInt(), 0);
}

TEST_F(Locale, ShowHideTurnsTheOutlineLayerAndTheCheckMarkOver)
{
    // The fixture starts with the outline shown. Each command flips MostraLocale and the
    // mnNascondiLocale check mark together, so two calls bring both back to true.
    EXPECT_TRUE(p->MostraLocale);
    C().Comando("mnNascondiLocale");
    EXPECT_FALSE(p->MostraLocale);
    EXPECT_FALSE(p->azione("mnNascondiLocale")->isChecked());
    C().Comando("mnNascondiLocale");
    EXPECT_TRUE(p->MostraLocale);
    EXPECT_TRUE(p->azione("mnNascondiLocale")->isChecked());
}

TEST_F(Locale, ClosingTheWindowMidOutlineLeavesNoLooseSides)
{
    C().Comando("mnDisegnaLocale");
    Punta(0, 0);
    Punta(50, 0);
    Punta(50, 40);
    ASSERT_EQ(EntitaMain("1").size(), 2);
    // The window closes with two sides drawn. After reopening, neither side is left and the flag
    // is still 0.
    p->close();
    ApriFinestra(true);
    EXPECT_TRUE(EntitaMain("1").isEmpty());
    EXPECT_EQ(Valore("SELECT LocaleDisegnato FROM DatiGenerali").toInt(), 0);
    EXPECT_EQ(Modo(), 0);
}

// The menu offers the outline command again while an outline exists: a
// second outline cancelled leaves the first one, and the project still has it.
TEST_F(Locale, CancellingASecondOutlineKeepsTheFirstOne)
{
    // DisegnaLocale draws and closes a full 80 by 60 outline, which sets the flag.
    DisegnaLocale({{0, 0}, {80, 0}, {80, 60}, {0, 60}});
    ASSERT_EQ(Valore("SELECT LocaleDisegnato FROM DatiGenerali").toInt(), 1);
    ASSERT_TRUE(p->azione("mnZone")->isVisible());
    C().Comando("mnDisegnaLocale");
    Punta(10, 10);
    Punta(30, 10);
    Punta(30, 30);
    Scegli("mnAnnullaInsLocale");
    Destro(30, 30);
    // Only the first outline remains, and the flag is only required to be non-zero.
    EXPECT_EQ(EntitaMain("1").size(), 1);
    EXPECT_NE(Valore("SELECT LocaleDisegnato FROM DatiGenerali").toInt(), 0);
    EXPECT_TRUE(p->azione("mnZone")->isVisible());
}

} // namespace

// A command of one page does not go on, half-drawn, on another page.
TEST_F(Locale, ChangingPageEndsTheOutlineInProgress)
{
    C().Comando("mnDisegnaLocale");
    Punta(0, 0);
    Punta(50, 0);
    Punta(50, 40);
    ASSERT_EQ(EntitaMain("1").size(), 2);
    // sdOptions_BtnClick(0) changes page. This ends the command as Cancel would: mode 0, empty
    // prompt, no sides, no band and flag 0.
    p->sdOptions_BtnClick(0);
    EXPECT_EQ(Modo(), 0);
    EXPECT_EQ(Prompt(), "");
    EXPECT_TRUE(EntitaMain("1").isEmpty());
    EXPECT_TRUE(EntitaDi(p->NomeDBGraficoAPP).isEmpty());
    EXPECT_EQ(Valore("SELECT LocaleDisegnato FROM DatiGenerali").toInt(), 0);
}
