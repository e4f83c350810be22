/*
 * Tests for the zone command, where a zone is a rectangle drawn from two corners inside a 100x60
 * building outline laid down in SetUp. The tests check the mode and prompt flow, refusal of
 * rectangles that overlap or have no area, numbering and default names after a deletion, the
 * colour cycle, and a corner attracted to an outline vertex. Zones are read back from
 * main-database entities listed under "4", from DatiZone rows, from DatiCalidorane and from layers
 * in the strip database.
 */
#include "CanvasFixture.h"

namespace
{

class Zone : public CanvasFixture
{
protected:
    void SetUp() override
    {
        CanvasFixture::SetUp();
        DisegnaLocale({{0, 0}, {100, 0}, {100, 60}, {0, 60}});
        // The outline must exist first, as the single entity listed under "1".
        ASSERT_EQ(EntitaMain("1").size(), 1);
    }
    QStringList ZoneDisegnate() { return EntitaMain("4"); }
    // The polygon id of the zone numbered n.
    QString IdZona(int n)
    {
        // Maps a zone number to its graphic id through DatiZone.
        return Valore("SELECT id_grafico FROM DatiZone WHERE Zona = ?", {n}).toString();
    }
    QStringList RigheZone()
    {
        QStringList r;
        db::Database d(FileLavoro());
        db::Recordset rs(d, "SELECT Zona, Descrizione, id_grafico FROM DatiZone ORDER BY Zona");
        for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext())
            r << rs["Zona"].Testo() + "|" + rs["Descrizione"].Testo();
        return r;
    }
};

TEST_F(Zone, ThreeZonesOneRefusedForOverlapOneTouching)
{
    // The first zone, step by step.
    C().Comando("mnCreaZona");
    EXPECT_EQ(Modo(), 5);
    EXPECT_EQ(Prompt(), Testo(327));
    Punta(0, 0);
    EXPECT_EQ(Modo(), 6);
    EXPECT_EQ(Prompt(), Testo(277));
    Muovi(40, 30);
    // While the pointer moves, the rubber rectangle is four entities in the scratch database, and
    // they are removed on the click.
    EXPECT_EQ(EntitaDi(p->NomeDBGraficoAPP).size(), 4) << "the rubber rectangle";
    Clic(40, 30);
    EXPECT_EQ(Modo(), 0);
    EXPECT_EQ(Prompt(), "");
    EXPECT_TRUE(EntitaDi(p->NomeDBGraficoAPP).isEmpty());
    ASSERT_EQ(ZoneDisegnate().size(), 1);
    const QString prima = IdZona(1);
    EXPECT_EQ(Id(ZoneDisegnate()[0]), prima);
    // The stored vertices start from the first corner (0,0) and run (0,0), (0,30), (40,30),
    // (40,0).
    EXPECT_EQ(Vertici(p->NomeDBGraficoMAIN, prima), (QStringList{"0,0", "0,30", "40,30", "40,0"}));
    // The first zone takes colour 8, and the next zone in the cycle takes 9.
    EXPECT_EQ(Campo(p->NomeDBGraficoMAIN, prima, "ECOLOR"), "8");
    EXPECT_EQ(RigheZone(), QStringList{"1|Z-1"});
    EXPECT_EQ(Valore("SELECT COUNT(*) FROM DatiCalidorane WHERE id_grafico = ?", {prima}).toInt(),
              1);

    // Over the first one: refused, the mode stays with the first corner.
    C().Comando("mnCreaZona");
    Punta(20, 10);
    // A first corner inside an existing zone is accepted, because the overlap is only tested
    // against the finished rectangle.
    ASSERT_EQ(Modo(), 6) << "the first corner itself is not tested";
    Punta(60, 50);
    EXPECT_EQ(Modo(), 6);
    // The refusal prompt shows the reason, then the request for the second corner again.
    EXPECT_EQ(Prompt(), Testo(996) + " — " + Testo(277)) << "the reason, then what to do";
    EXPECT_EQ(ZoneDisegnate().size(), 1);
    EXPECT_EQ(Conta("DatiZone"), 1);
    EXPECT_GE(testsupport::Messaggi().NumeroBeep(), 1);
    Destro(60, 50);
    EXPECT_EQ(Modo(), 0);
    EXPECT_TRUE(EntitaDi(p->NomeDBGraficoAPP).isEmpty());

    // Touching the first one along x = 40: accepted, the next colour.
    EXPECT_TRUE(DisegnaZona(40, 0, 100, 30));
    ASSERT_EQ(ZoneDisegnate().size(), 2);
    const QString seconda = IdZona(2);
    EXPECT_EQ(Campo(p->NomeDBGraficoMAIN, seconda, "ECOLOR"), "9");
    EXPECT_EQ(RigheZone(), (QStringList{"1|Z-1", "2|Z-2"}));
    // Each zone has its own layer in the strip database.
    engine::DrawingEngine& dbc = p->DBC();
    // Walks the records of section "L" in the strip database, collecting each layer's description.
    // The selection is then reset to "".
    dbc.DbcPrepara(1);
    dbc.DbcSelezionaDatabase(p->NomeDBGraficoCALID);
    QStringList layer;
    for (dbc.DbcCerca("L"); !dbc.DbcFineRecord() && dbc.DbcLeggiCampo("SECTION") == "L";
         dbc.DbcAvanza(1))
        layer << dbc.DbcLeggiCampo("DESCR").trimmed();
    dbc.DbcSelezionaDatabase("");
    EXPECT_TRUE(layer.contains(prima) && layer.contains(seconda)) << layer.join(',').toStdString();
    EXPECT_TRUE(p->azione("mnCancellaZona")->isEnabled());
}

// Candidate rectangles against one zone from (20, 20) to (60, 40).
TEST_F(Zone, ARectangleIsRefusedWhenItOverlapsAZoneOrHasNoArea)
{
    // A shared side or corner is accepted. Any interior overlap, enclosure, containment or zero
    // width or height is refused.
    ASSERT_TRUE(DisegnaZona(20, 20, 60, 40));
    const struct {
        double x1, y1, x2, y2;
        bool accettata;
        const char* caso;
    } casi[] = {
        {60, 20, 80, 40, true, "shared side"}, {60, 40, 80, 55, true, "shared corner"},
        {10, 10, 30, 30, false, "overlap"},    {10, 10, 70, 50, false, "around the zone"},
        {30, 10, 50, 50, false, "crossing"},   {30, 25, 50, 35, false, "inside"},
        {70, 5, 70, 15, false, "same x"},      {70, 5, 90, 5, false, "same y"},
    };
    for (const auto& c : casi) {
        const int prima = Conta("DatiZone");
        EXPECT_EQ(DisegnaZona(c.x1, c.y1, c.x2, c.y2), c.accettata) << c.caso;
        EXPECT_EQ(Modo(), 0) << c.caso;
        if (c.accettata) {
            // Take it away again for the next case.
            RispondiPick({{(c.x1 + c.x2) / 2, (c.y1 + c.y2) / 2}});
            testsupport::Messaggi().Prevedi(platform::rSi);
            C().Comando("mnCancellaZona");
        }
        EXPECT_EQ(Conta("DatiZone"), prima) << c.caso;
    }
}

TEST_F(Zone, ARightClickAfterTheFirstCornerLeavesNothingBehind)
{
    C().Comando("mnCreaZona");
    Punta(10, 10);
    Muovi(30, 30);
    Destro(30, 30);
    EXPECT_EQ(Modo(), 0);
    EXPECT_EQ(Prompt(), "");
    EXPECT_TRUE(ZoneDisegnate().isEmpty());
    EXPECT_TRUE(EntitaDi(p->NomeDBGraficoAPP).isEmpty());
    EXPECT_EQ(Conta("DatiZone"), 0);
}

TEST_F(Zone, NumbersFollowTheHighestAndDefaultNamesStayUnique)
{
    ASSERT_TRUE(DisegnaZona(0, 0, 20, 20));
    ASSERT_TRUE(DisegnaZona(20, 0, 40, 20));
    ASSERT_TRUE(DisegnaZona(40, 0, 60, 20));
    RispondiPick({{30, 10}});
    testsupport::Messaggi().Prevedi(platform::rSi);
    C().Comando("mnCancellaZona");
    // After deleting zone 2, the numbers close up, so Z-3 becomes number 2. The next default name
    // is Z-4, which skips Z-3 because that name is still in use.
    EXPECT_EQ(RigheZone(), (QStringList{"1|Z-1", "2|Z-3"}));
    ASSERT_TRUE(DisegnaZona(60, 0, 80, 20));
    EXPECT_EQ(RigheZone(), (QStringList{"1|Z-1", "2|Z-3", "3|Z-4"}));
}

TEST_F(Zone, TheColourCycleRunsOnFromTheZonesPresent)
{
    for (int i = 0; i < 7; ++i)
        ASSERT_TRUE(DisegnaZona(i * 10, 0, i * 10 + 10, 10));
    QStringList colori;
    for (int n = 1; n <= 7; ++n)
        colori << Campo(p->NomeDBGraficoMAIN, IdZona(n), "ECOLOR");
    // Six colours, 8 to 13, then the cycle restarts at 8 for the seventh zone.
    EXPECT_EQ(colori.join(','), "8,9,10,11,12,13,8");
    // Reopened: the next zone takes the colour after the seventh.
    ApriFinestra(true);
    ASSERT_TRUE(DisegnaZona(0, 30, 10, 40));
    EXPECT_EQ(Campo(p->NomeDBGraficoMAIN, IdZona(8), "ECOLOR"), "9");
}

TEST_F(Zone, ACornerNearAnOutlineVertexLandsOnIt)
{
    // With snap off, only the outline vertex can move the point: (100.04, 59.96) lands on
    // (100,60).
    p->StatoSnap = false;
    C().Comando("mnCreaZona");
    Punta(100.04, 59.96);
    EXPECT_DOUBLE_EQ(p->Curr_X_Click, 100);
    EXPECT_DOUBLE_EQ(p->Curr_Y_Click, 60);
}

} // namespace
