/*
 * Tests for the building-deletion command. The fixture draws an outline, one zone and pillars,
 * adds a strip line to the CALID graphic database and a pipe line on layer ANDATA of the main one,
 * then inserts the rows that tie them together. Answering Yes must empty every drawing layer,
 * every table and the state flags, and must leave only the area's border. Answering No, or a
 * delete that the database aborts, must leave the snapshot taken by Istantanea unchanged.
 */
#include "CanvasFixture.h"

#include "graphicdb/RecordGrafici.h"
#include "ui/buttonbar/sdBar.h"

namespace
{

// A building with a zone, a pillar, a drawn strip and a pipe.
class CancellaLocale : public CanvasFixture
{
protected:
    void SetUp() override
    {
        CanvasFixture::SetUp();
        DisegnaLocale({{0, 0}, {100, 0}, {100, 60}, {0, 60}});
        ASSERT_TRUE(DisegnaZona(0, 0, 40, 30));
        // Queued before the pillar command: a click at 50,50 for its pick, then Esc to end it.
        RispondiPick({{50, 50}, {0, 0, Qt::Key_Escape}});
        C().Comando("mnDisegnaPilastri");
        engine::DrawingEngine& dbc = p->DBC();
        graphicdb::ApriDatabase(dbc, p->NomeDBGraficoCALID);
        dbc.DbcLayerCorrente("0");
        dbc.DbcAggiungiLinea("", 5, 5, 35, 5);
        graphicdb::ApriDatabase(dbc, p->NomeDBGraficoMAIN);
        dbc.DbcLayerCorrente("ANDATA");
        dbc.DbcAggiungiLinea("", 5, 6, 5, 50);
        // Read straight after the line is added, so the id is the pipe's. It is trimmed so that it
        // matches the ids that EntitaDi reads back trimmed.
        const QString tubo = dbc.DbcIDCorrente().trimmed();
        graphicdb::RilasciaDatabase(dbc);
        db::Database d(FileLavoro());
        d.Execute("INSERT INTO DatiTubi (id_grafico) VALUES (?)", {tubo});
        d.Execute("INSERT INTO DatiTubiCalcolo (id_grafico) VALUES (?)", {tubo});
        // One strip row for each existing DatiCalidorane row, however many the zone drawing left.
        d.Execute("INSERT INTO LunghezzeStriscie (ID_Calidorane) SELECT ID FROM DatiCalidorane");
        d.Execute("INSERT INTO DatiSottozone (IDZona) SELECT ID FROM DatiZone");
    }
    // Row counts of each table as "table:count", followed by the entity lists of both graphic
    // databases, so one comparison covers rows and drawings.
    QStringList Istantanea()
    {
        QStringList r;
        for (const char* t : {"DatiZone", "DatiCalidorane", "LunghezzeStriscie", "DatiSottozone",
                              "DatiTubi", "DatiTubiCalcolo"})
            r << QString("%1:%2").arg(t).arg(Conta(t));
        r << EntitaMain() << EntitaDi(p->NomeDBGraficoCALID);
        return r;
    }
};

TEST_F(CancellaLocale, YesLeavesTheEmptyDrawingAreaAndNoRowOfTheBuilding)
{
    // Layer "3" must be non-empty beforehand, so that an empty layer afterwards proves the
    // deletion.
    ASSERT_FALSE(EntitaMain("3").isEmpty());
    // The border on layer "0" is captured so that its entity count can be compared after it is
    // redrawn.
    const QStringList bordo = EntitaMain("0");
    testsupport::Messaggi().Prevedi(platform::rSi);
    C().Comando("mnCancellaLocale");
    ASSERT_EQ(testsupport::Messaggi().Messaggi().size(), 1);
    // The single question joins two texts with "\r".
    EXPECT_EQ(testsupport::Messaggi().Messaggi()[0].testo, Testo(316) + "\r" + Testo(304));

    for (const char* layer : {"1", "3", "4", "5", "6", "7", "8"})
        EXPECT_TRUE(EntitaMain(layer).isEmpty()) << layer;
    EXPECT_EQ(EntitaMain("0").size(), bordo.size()) << "the area's border is drawn again";
    EXPECT_TRUE(EntitaDi(p->NomeDBGraficoCALID).isEmpty());
    for (const char* t : {"DatiZone", "DatiCalidorane", "LunghezzeStriscie", "DatiSottozone",
                          "DatiTubi", "DatiTubiCalcolo", "DatiUSP"})
        EXPECT_EQ(Conta(t), 0) << t;
    EXPECT_EQ(Valore("SELECT LocaleDisegnato + StatoBtn3 + StatoBtn4 + StatoBtn8 FROM "
                     "DatiGenerali")
                  .toInt(),
              0);
    for (qint16 i = 2; i <= 4; ++i)
        EXPECT_FALSE(p->sdOptions()->BottoneAbilitato(i)) << i;
    EXPECT_TRUE(p->azione("mnDisegnaLocale")->isVisible());
    EXPECT_FALSE(p->azione("mnZone")->isVisible());
    // A new outline can be drawn at once.
    DisegnaLocale({{0, 0}, {50, 0}, {50, 50}});
    // After the deletion, drawing a new outline puts exactly one entity on layer "1".
    EXPECT_EQ(EntitaMain("1").size(), 1);
}

TEST_F(CancellaLocale, NoChangesNothing)
{
    const QStringList prima = Istantanea();
    testsupport::Messaggi().Prevedi(platform::rNo);
    C().Comando("mnCancellaLocale");
    EXPECT_EQ(Istantanea(), prima);
    EXPECT_EQ(Valore("SELECT LocaleDisegnato FROM DatiGenerali").toInt(), 1);
}

} // namespace

namespace
{

TEST_F(CancellaLocale, ARowThatCannotGoLeavesRowsAndDrawingAsTheyWere)
{
    {
        db::Database d(FileLavoro());
        // The trigger aborts every delete on DatiZone, so the deletion fails partway through its
        // steps.
        d.Execute("CREATE TRIGGER guasto BEFORE DELETE ON DatiZone "
                  "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    }
    const QStringList prima = Istantanea();
    // Set beforehand, so the last check shows that the failure restores the flag.
    p->EvidenziaZona = true;
    testsupport::Messaggi().Prevedi(platform::rSi);
    testsupport::Messaggi().Prevedi(platform::rIgnora); // the error box
    // Fired through the window's action rather than C().Comando.
    p->azione("mnCancellaLocale")->trigger();
    ASSERT_EQ(testsupport::Messaggi().Messaggi().size(), 2);
    EXPECT_TRUE(testsupport::Messaggi().Messaggi()[1].testo.contains("disk full"))
        << testsupport::Messaggi().Messaggi()[1].testo.toStdString();
    EXPECT_EQ(Istantanea(), prima);
    EXPECT_EQ(Valore("SELECT LocaleDisegnato FROM DatiGenerali").toInt(), 1);
    EXPECT_TRUE(p->EvidenziaZona) << "given back";
}

} // namespace
