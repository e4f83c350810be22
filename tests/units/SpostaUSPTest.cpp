/*
 * Drives the rotate and move menu items on a single placed unit through the page. It then checks
 * what lands in the drawing databases: the block's angle, the connection and label points, the
 * label's rotation and the supply pipe's end. SetUp inserts one unit at (300, 400) at angle 0 and
 * draws a supply pipe from its supply connection at (325, 345) up to (325, 100), so each test can
 * see that pipe follow the unit. A move drags a copy in the APP database until a click commits it
 * or a right click drops it. Refused or failed edits must leave Istantanea unchanged.
 */
#include "AerotermiFixture.h"

#include "units/PosizioniUSP.h"
#include "units/SpostaUSP.h"

#include <cmath>

using namespace provausp;

namespace
{

class SpostaUSPTest : public AerotermiFixture
{
protected:
    void SetUp() override
    {
        AerotermiFixture::SetUp();
        Inserisci("KVA 10-2", {{300, 400}});
        ASSERT_EQ(Unita().size(), 1u);
        u = Unita()[0];
        const pipes::NodoTubo a{u.mandata, pipes::DBCalid, pipes::TipoNodo::USP, 0, {}, 0, 0};
        // The pipe's first point is the supply connection, and the tests expect only that point to
        // follow the unit.
        tubo = Tubo("ANDATA", 2, {{325, 345}, {325, 100}}, a, Libero());
    }
    // Block angle, connections, label and its rotation, the supply pipe.
    QString Stato()
    {
        // Joins every watched value into one string, so two snapshots can be compared whole, angle
        // and pipe included.
        return QStringList{CampoCalid(u.usp, "RAD"), Punto(u.usp),   Punto(u.mandata),
                           Punto(u.ritorno),         Punto(u.testo), CampoCalid(u.testo, "VX2"),
                           Segmenti(tubo).join(';')}
            .join(' ');
    }
    struct Unita u;
    QString tubo;
};

} // namespace

TEST_F(SpostaUSPTest, RotationsTurnConnectionsLabelAndPipeEnds)
{
    const QString riga = Righe("DatiUSP");
    Popup(300, 400, "mnRuotaP90"); // 0 -> 90
    EXPECT_EQ(CampoCalid(u.usp, "RAD").toDouble(), 90);
    EXPECT_EQ(Punto(u.usp), "300,400");
    // At 90 degrees the connections sit at (0.55, ±0.25) m: 300 + 55 = 355, and 400 ± 25 gives 425
    // and 375.
    EXPECT_EQ(Punto(u.mandata), "355,425");
    EXPECT_EQ(Punto(u.ritorno), "355,375");
    // The label distance uses the page's own text height with the same H/2 + 0.65 m rule as
    // CalcolaPosizioniUSP, and at 90 degrees it lies left of the unit.
    const double d1 = (p->DimTestoCalid / 2 + 0.65) * U;
    EXPECT_EQ(Punto(u.testo), QString("%1,400").arg(300 - d1));
    EXPECT_EQ(CampoCalid(u.testo, "VX2").toDouble(), 90);
    // The supply pipe ends at the connection's new place; the row of the
    // unit is untouched.
    EXPECT_EQ(Segmenti(tubo), QStringList({"355,425-325,100"}));
    // The main graphic database holds the same redrawn line as the pipe's segments.
    EXPECT_EQ(Linee(p->NomeDBGraficoMAIN, tubo), QStringList({"355,425-325,100"}));
    EXPECT_EQ(Righe("DatiUSP"), riga);

    Popup(300, 400, "mnRuotaP180"); // 90 -> 270
    EXPECT_EQ(CampoCalid(u.usp, "RAD").toDouble(), 270);
    // 90 + 180 = 270 puts the supply at (-0.55, -0.25) m, giving 245,375.
    EXPECT_EQ(Punto(u.mandata), "245,375");
    Popup(300, 400, "mnRuotaM90"); // 270 -> 180
    EXPECT_EQ(CampoCalid(u.usp, "RAD").toDouble(), 180);
    // 270 - 90 = 180 puts the supply at (-0.25, 0.55) m, giving 275,455.
    EXPECT_EQ(Punto(u.mandata), "275,455");
    EXPECT_EQ(Segmenti(tubo), QStringList({"275,455-325,100"}));
    EXPECT_TRUE(Box().Messaggi().isEmpty());
}

TEST_F(SpostaUSPTest, EightStepsOf45ComeBackToTheStart)
{
    // Starting from 315 makes the first +45 step cross the 360 wrap.
    Popup(300, 400, "mnRuotaM45"); // 0 -> 315
    EXPECT_EQ(CampoCalid(u.usp, "RAD").toDouble(), 315);
    const QString inizio = Stato();
    for (int i = 0; i < 8; ++i)
        Popup(300, 400, "mnRuotaP45");
    // Equal strings mean eight rotations left no rounding in the points, the label or the pipe.
    EXPECT_EQ(Stato(), inizio);
}

TEST_F(SpostaUSPTest, RotatePlus90TurnsTheUnitCounterClockwiseOnTheScreen)
{
    // The supply connection seen from the unit, in screen pixels (y down):
    // its direction turns by +90 degrees counter-clockwise, as the caption says.
    auto direzione = [this] {
        const QStringList m = Punto(u.mandata).split(','), c = Punto(u.usp).split(',');
        const QPointF v =
            Pixel(m[0].toDouble(), m[1].toDouble()) - Pixel(c[0].toDouble(), c[1].toDouble());
        // Screen y grows downwards, so it is negated to measure the direction counter-clockwise in
        // degrees.
        return std::atan2(-v.y(), v.x()) * 180 / M_PI;
    };
    const double prima = direzione();
    Popup(300, 400, "mnRuotaP90");
    double giro = direzione() - prima;
    // A +90 turn that crosses the atan2 cut at 180 degrees reads as -270, and adding 360 brings it
    // back to 90.
    if (giro < -180)
        giro += 360;
    EXPECT_NEAR(giro, 90, 0.5);
    Popup(300, 400, "mnRuotaM45");
    // 90 - 45 = 45.
    EXPECT_EQ(CampoCalid(u.usp, "RAD").toDouble(), 45);
}

TEST_F(SpostaUSPTest, MoveWritesOnlyTheInsertionPointNotTheStoredAngle)
{
    // An angle stored as 360 (the same turn as 0) is left as it stands.
    engine::DrawingEngine& dbc = p->DBC();
    // Writes RAD straight through the engine, bypassing the menu items, and then deselects the
    // database.
    dbc.DbcPrepara(1);
    dbc.DbcSelezionaDatabase(p->NomeDBGraficoCALID);
    // Scans forward from the record found for the key until the ID matches the unit.
    for (dbc.DbcCerca("E" + u.usp); !dbc.DbcFineRecord(); dbc.DbcAvanza(1))
        if (dbc.DbcLeggiCampo("ID").trimmed() == u.usp) {
            dbc.DbcScriviCampo("RAD", "360");
            break;
        }
    dbc.DbcSelezionaDatabase(QString());
    ASSERT_EQ(CampoCalid(u.usp, "RAD"), "360");
    Popup(300, 400, "mnSpostaAerotermo");
    Punta(600, 600);
    EXPECT_EQ(Punto(u.usp), "600,600");
    EXPECT_EQ(CampoCalid(u.usp, "RAD"), "360");
    // 360 is placed like 0: 600 + 25 and 600 - 55.
    EXPECT_EQ(Punto(u.mandata), "625,545");
}

TEST_F(SpostaUSPTest, MoveDragsACopyAndMovesTheUnitWithItsPipe)
{
    Popup(300, 400, "mnSpostaAerotermo");
    // Mode 52 holds from the menu item until the click ends the move.
    EXPECT_EQ(Modo(), 52);
    EXPECT_EQ(Prompt(), Testo(741));
    const QString copia = A().Sposta().IDCopiaUSP();
    ASSERT_FALSE(copia.isEmpty());
    // Exactly one entity of the dragged copy is in the APP database.
    EXPECT_EQ(EntitaDi(p->NomeDBGraficoAPP).filter(copia + "|").size(), 1);
    Muovi(700, 250);
    // Mouse motion moves only the copy's insertion point.
    EXPECT_EQ(Campo(p->NomeDBGraficoAPP, copia, "VX1").toDouble(), 700);
    EXPECT_EQ(Campo(p->NomeDBGraficoAPP, copia, "VY1").toDouble(), 250);
    const QString riga = Righe("DatiUSP");
    Clic(700, 250);
    EXPECT_EQ(Modo(), 0);
    EXPECT_EQ(Prompt(), "");
    // Committing removes the copy and moves the real unit, its connections and the pipe end,
    // without touching the unit's DatiUSP row or showing a message.
    EXPECT_TRUE(EntitaDi(p->NomeDBGraficoAPP).filter(copia + "|").isEmpty());
    EXPECT_EQ(Punto(u.usp), "700,250");
    EXPECT_EQ(Punto(u.mandata), "725,195");
    EXPECT_EQ(Punto(u.ritorno), "675,195");
    EXPECT_EQ(Segmenti(tubo), QStringList({"725,195-325,100"}));
    EXPECT_EQ(Righe("DatiUSP"), riga);
    EXPECT_TRUE(Box().Messaggi().isEmpty());
}

TEST_F(SpostaUSPTest, MoveKeepsTheAngle)
{
    Popup(300, 400, "mnRuotaP45"); // 45
    Popup(300, 400, "mnSpostaAerotermo");
    Punta(600, 600);
    double angolo = 45;
    // Reference positions from the pure function at the new point and the kept 45 degree angle.
    const auto pos = units::CalcolaPosizioniUSP(600, 600, angolo, U, p->DimTestoCalid);
    ASSERT_TRUE(pos);
    EXPECT_EQ(CampoCalid(u.usp, "RAD").toDouble(), 45);
    EXPECT_NEAR(CampoCalid(u.mandata, "VX1").toDouble(), pos->mandata.x(), 1e-6);
    EXPECT_NEAR(CampoCalid(u.mandata, "VY1").toDouble(), pos->mandata.y(), 1e-6);
    EXPECT_NEAR(CampoCalid(u.testo, "VX1").toDouble(), pos->testo.x(), 1e-6);
}

TEST_F(SpostaUSPTest, MoveOutOfTheZoneOrCancelledChangesNothing)
{
    const QString prima = Istantanea();
    // Into the other zone, onto the zones' common side: refused.
    for (const QPointF punto : {QPointF(1500, 400), QPointF(1000, 400)}) {
        Box().Prevedi(platform::rOK);
        Popup(300, 400, "mnSpostaAerotermo");
        Punta(punto.x(), punto.y());
        EXPECT_EQ(Modo(), 0);
        EXPECT_EQ(Istantanea(), prima);
    }
    ASSERT_EQ(Box().Messaggi().size(), 2);
    EXPECT_EQ(Box().Messaggi()[0].testo, Testo(734));
    // The right click drops the copy.
    Popup(300, 400, "mnSpostaAerotermo");
    Muovi(600, 600);
    // A right click after a drag cancels: the copy is removed and nothing else changes.
    Destro(600, 600);
    EXPECT_EQ(Modo(), 0);
    EXPECT_EQ(Prompt(), "");
    EXPECT_TRUE(EntitaDi(p->NomeDBGraficoAPP).filter(A().Sposta().IDCopiaUSP() + "|").isEmpty());
    EXPECT_EQ(Istantanea(), prima);
}

TEST_F(SpostaUSPTest, AFailedMoveLeavesUnitAndPipe)
{
    const QString prima = Istantanea();
    // The pipe's rows refuse the new end after the unit's drawing moved.
    Valore("CREATE TRIGGER rifiuta BEFORE UPDATE ON DatiTubi BEGIN SELECT RAISE(ABORT, 'no'); END");
    Box().Prevedi(platform::rIgnora);
    Popup(300, 400, "mnRuotaP90");
    ASSERT_EQ(Box().Messaggi().size(), 1);
    // After the message is answered with Ignora, the snapshot shows the unit's changes undone too,
    // with the supply still at its 0 degree place.
    EXPECT_EQ(Istantanea(), prima);
    EXPECT_EQ(Punto(u.mandata), "325,345");
}

TEST_F(SpostaUSPTest, NewTextHeightsMoveTheLabelsOnly)
{
    Popup(300, 400, "mnRuotaP90"); // 90: the label left of the unit
    const QString attacchi =
        Punto(u.mandata) + " " + Punto(u.ritorno) + " " + Segmenti(tubo).join(';');
    p->DimTestoCalid = 0.5;
    A().RiposizionaTestiUSP();
    // With a text height of 0.5 m the label moves to 300 - 90 = 210, while the connections and the
    // pipe stay where they were.
    EXPECT_EQ(Punto(u.testo), QString("%1,400").arg(300 - (0.25 + 0.65) * U));
    EXPECT_EQ(Punto(u.mandata) + " " + Punto(u.ritorno) + " " + Segmenti(tubo).join(';'), attacchi);
}
