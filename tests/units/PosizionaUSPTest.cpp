/*
 * Tests placing door units with the unit toolbar's first button. The choice dialog's answers
 * (Rispondi) and the pick points (RispondiPick) are scripted, and the stored units are read back
 * with Unita. The tests cover the stored calculation and drawing layout, and the choice reopening
 * with the last model and material. They also cover the list filtered by supply temperature, the
 * height column, numbering per zone, and refusals. The refusals are points outside any zone, a
 * zone without its row, and a unit that would carry no water. The last tests end the pick and make
 * the record fail, checking that nothing is left drawn.
 */
#include "AerotermiFixture.h"

#include "canvas/Prompt.h"
#include "units/PosizionaUSP.h"

using namespace provausp;

namespace
{

// It adds nothing; every helper comes from AerotermiFixture.
class PosizionaUSPTest : public AerotermiFixture
{
};

} // namespace

TEST_F(PosizionaUSPTest, APlacedUnitIsDrawnCalculatedNumberedAndRecorded)
{
    Inserisci("KVA 08-2", {{300, 400}});
    ASSERT_EQ(Unita().size(), 1u);
    const auto u = Unita()[0];
    // The worked example: 80/20 water, zone at 15.
    EXPECT_EQ(u.portata, 346);
    EXPECT_EQ(u.dp, 1859);
    EXPECT_EQ(u.resa, 8051);
    EXPECT_DOUBLE_EQ(u.contH2O, 1.9);
    EXPECT_DOUBLE_EQ(u.aria, 1900);
    EXPECT_EQ(u.modello, 9);
    EXPECT_EQ(u.nome, "KVA 08-2");
    EXPECT_EQ(u.tipoTubi, 1);
    // The drawn number "1,1S" starts with the zone number 1 followed by the unit's number 1 within
    // that zone.
    EXPECT_EQ(u.numero, 1);
    EXPECT_EQ(u.numeroSuDisegno, "1,1S");
    EXPECT_EQ(u.IDZona, Valore("SELECT ID FROM DatiZone WHERE Zona = 1").toInt());
    EXPECT_EQ(u.zona,
              Valore("SELECT id_grafico FROM DatiZone WHERE Zona = 1").toString().trimmed());

    // Block, connections and label at the layout of angle 0.
    EXPECT_EQ(Punto(u.usp), "300,400");
    EXPECT_EQ(CampoCalid(u.usp, "RAD").toDouble(), 0);
    EXPECT_EQ(CampoCalid(u.usp, "VX2").toDouble(), U);
    // At angle 0 the connections lie 25 to either side and 55 lower in y than the unit's point.
    EXPECT_EQ(Punto(u.mandata), "325,345");
    EXPECT_EQ(CampoCalid(u.mandata, "TEXT"), "USPA");
    EXPECT_EQ(CampoCalid(u.mandata, "ECOLOR"), "6");
    EXPECT_EQ(Punto(u.ritorno), "275,345");
    EXPECT_EQ(CampoCalid(u.ritorno, "TEXT"), "USPR");
    EXPECT_EQ(CampoCalid(u.ritorno, "ECOLOR"), "4");
    // With text 0.2 m high and U at 100 units a metre, the label stands at y 400 + (0.1 + 0.65) ×
    // 100 = 475.
    EXPECT_EQ(Punto(u.testo), QString("300,%1").arg(400 + (p->DimTestoCalid / 2 + 0.65) * U));
    EXPECT_EQ(CampoCalid(u.testo, "TEXT"), "1,1S - (KVA 08-2)");
    // A new label is turned by 0.1; its RAD field holds the text height in drawing units.
    EXPECT_DOUBLE_EQ(CampoCalid(u.testo, "VX2").toDouble(), 0.1);
    EXPECT_DOUBLE_EQ(CampoCalid(u.testo, "RAD").toDouble(), p->DimTestoCalid * U);
    const QString layer = CampoCalid(u.usp, "LAYER");
    // The connections and label share the block's layer.
    for (const QString& id : {u.mandata, u.ritorno, u.testo})
        EXPECT_EQ(CampoCalid(id, "LAYER"), layer);
    EXPECT_TRUE(Box().Messaggi().isEmpty());
    EXPECT_EQ(Prompt(), "");
}

TEST_F(PosizionaUSPTest, TheChoiceOpensAgainWithTheModelAndMaterialJustUsed)
{
    // Copper for the first unit; the second keeps the preset model and
    // material; then the choice is closed.
    Rispondi({{"KVA 15-2", 2, true}, {"", 0, true}});
    RispondiPick({{300, 400}, {600, 400}});
    emit p->tlbFunzioniUSP()->BtnClick(0, QString());
    ASSERT_EQ(aperte.size(), 3u);
    // The first opening: the first row, steel, "Insert".
    EXPECT_EQ(aperte[0].modello, aperte[0].modelli.value(0));
    EXPECT_EQ(aperte[0].materiale, 1);
    EXPECT_EQ(aperte[0].ok, Testo(724));
    EXPECT_EQ(aperte[1].modello, "KVA 15-2");
    EXPECT_EQ(aperte[1].materiale, 2);
    const auto u = Unita();
    ASSERT_EQ(u.size(), 2u);
    for (const auto& x : u) {
        EXPECT_EQ(x.nome, "KVA 15-2");
        EXPECT_EQ(x.tipoTubi, 2);
    }
    EXPECT_EQ(u[1].numeroSuDisegno, "1,2S");
}

TEST_F(PosizionaUSPTest, TheListFollowsTheSupplyTemperatureClass)
{
    Rispondi({{"", 0, false}});
    emit p->tlbFunzioniUSP()->BtnClick(0, QString());
    // The general data are set to 100.5 and 20, so the second list comes from the class above 100
    // °C.
    Generali(100.5, 20);
    Rispondi({{"", 0, false}});
    emit p->tlbFunzioniUSP()->BtnClick(0, QString());
    ASSERT_EQ(aperte.size(), 2u);
    // 100 °C and below: classes 2 and 3; above: classes 1 and 3; by name.
    EXPECT_EQ(aperte[0].modelli, QStringList({"KVA 08-2", "KVA 10-2", "KVA 10-3", "KVA 15-2",
                                              "KVA 15-3", "KVA 20-2", "KVA 30-3"}));
    EXPECT_EQ(aperte[1].modelli,
              QStringList({"KVA 10-3", "KVA 15-3", "KVA 20-3", "KVA 25-3", "KVA 30-3"}));
    EXPECT_TRUE(Unita().empty());
}

TEST_F(PosizionaUSPTest, DoorHeightsShowAsTheArchiveGivesThemWithoutTrailingZeros)
{
    QStringList altezze;
    // The shot hook runs on the open dialog and collects every row of the grid column whose header
    // is text 731.
    shot = [&](units::mSceltaUSP& d) {
        const QAbstractItemModel* m = d.Griglia()->model();
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == Testo(731))
                for (int r = 0; r < m->rowCount(); ++r)
                    altezze << m->index(r, c).data().toString();
    };
    Rispondi({{"", 0, false}});
    emit p->tlbFunzioniUSP()->BtnClick(0, QString());
    // The archive's minimum and maximum heights of the listed models, by name,
    // with the Italian decimal comma.
    EXPECT_EQ(altezze, QStringList({"2,2 - 2,8", "2,5 - 3", "2,5 - 3,5", "3 - 4", "3 - 4,5",
                                    "3,5 - 5", "4,5 - 7"}));
}

TEST_F(PosizionaUSPTest, NumbersArePerZoneAndTheHighestFreedOneIsReused)
{
    // Only the first answer names a model; the empty ones keep it. The first three picks fall in
    // zone 1 and (1500, 400) falls in zone 2.
    Rispondi({{"KVA 10-2"}, {""}, {""}, {""}});
    RispondiPick({{100, 400}, {300, 400}, {500, 400}, {1500, 400}});
    emit p->tlbFunzioniUSP()->BtnClick(0, QString());
    auto u = Unita();
    ASSERT_EQ(u.size(), 4u);
    EXPECT_EQ(u[3].numeroSuDisegno, "2,1S"); // zone 2 counts its own

    // Units 1, 2, 3 of zone 1: deleting 2 gives 4 next...
    Box().Prevedi(platform::rSi);
    // This deletes unit 2 of zone 1.
    Popup(300, 400, "mnCancellaAerotermo");
    // The new unit takes 4, not the freed 2.
    Inserisci("KVA 10-2", {{700, 400}});
    u = Unita();
    ASSERT_EQ(u.size(), 4u);
    EXPECT_EQ(u.back().numeroSuDisegno, "1,4S");
    // ... deleting the highest gives its number again.
    Box().Prevedi(platform::rSi);
    Popup(700, 400, "mnCancellaAerotermo");
    // With 4 freed as the zone's highest number, the next unit takes 4 again.
    Inserisci("KVA 10-2", {{700, 400}});
    u = Unita();
    EXPECT_EQ(u.back().numeroSuDisegno, "1,4S");
    QStringList numeri;
    for (const auto& x : u)
        numeri << x.numeroSuDisegno;
    EXPECT_EQ(numeri, QStringList({"1,1S", "1,3S", "2,1S", "1,4S"}));
}

TEST_F(PosizionaUSPTest, PointsOutsideEveryZoneAreRefusedWithTheReasonAndAskedAgain)
{
    // The outline's corner, a zone's side, the common side of the zones:
    // all outside, each told why; the fourth point is inside zone 2.
    for (int i = 0; i < 3; ++i)
        Box().Prevedi(platform::rOK);
    Inserisci("KVA 10-2", {{-100, -100}, {500, 0}, {1000, 400}, {1200, 400}});
    const auto u = Unita();
    ASSERT_EQ(u.size(), 1u);
    EXPECT_EQ(u[0].numeroSuDisegno, "2,1S");
    // All four picks were consumed: the three refused points were asked again.
    EXPECT_EQ(pickRisposti, 4);
    ASSERT_EQ(Box().Messaggi().size(), 3);
    for (const auto& m : Box().Messaggi()) {
        EXPECT_EQ(m.testo, Testo(739));
        EXPECT_EQ(m.titolo, Testo(70));
    }
}

TEST_F(PosizionaUSPTest, AZoneWithoutItsRowIsRefusedAndThePickGoesOn)
{
    // Zone 1's row no longer matches its graphic id, so the point in zone 1 is refused and the
    // pick moves on to zone 2.
    Valore("UPDATE DatiZone SET id_grafico = 'altro' WHERE Zona = 1");
    Box().Prevedi(platform::rOK);
    Inserisci("KVA 10-2", {{300, 400}, {1500, 400}});
    ASSERT_EQ(Box().Messaggi().size(), 1);
    EXPECT_EQ(Box().Messaggi()[0].testo, Testo(739));
    EXPECT_EQ(Box().Messaggi()[0].titolo, Testo(70));
    EXPECT_EQ(Box().Messaggi()[0].icona, platform::Icona::Esclamazione);
    ASSERT_EQ(Unita().size(), 1u);
}

TEST_F(PosizionaUSPTest, AUnitThatWouldCarryNoWaterIsRefused)
{
    struct Caso {
        double temperatura; // of the zone, with 80/20 water
    } casi[] = {{69.99}, {70}, {75}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.temperatura);
        Valore("UPDATE DatiZone SET Temperatura = ?", {c.temperatura});
        const QString prima = Istantanea();
        // Messages from the previous case are cleared so each case counts one refusal.
        Box().Azzera();
        Box().Prevedi(platform::rOK);
        aperte.clear();
        Inserisci("KVA 10-2", {{300, 400}});
        ASSERT_EQ(Box().Messaggi().size(), 1);
        EXPECT_EQ(Box().Messaggi()[0].testo, Testo(738));
        EXPECT_EQ(Istantanea(), prima);
        // The choice opens again after the refusal.
        EXPECT_EQ(aperte.size(), 2u);
    }
}

TEST_F(PosizionaUSPTest, EndingThePickPlacesNothingAndClosesTheChoice)
{
    // -2 and Escape are given as the key of the pick, and each ends it.
    for (int tasto : {-2, int(Qt::Key_Escape)}) {
        aperte.clear();
        Rispondi({{"KVA 10-2"}});
        RispondiPick({{300, 400, tasto}});
        emit p->tlbFunzioniUSP()->BtnClick(0, QString());
        EXPECT_EQ(aperte.size(), 1u);
        EXPECT_EQ(Prompt(), "");
    }
    EXPECT_TRUE(Unita().empty());
    // Ending the pick leaves no pending choice.
    EXPECT_TRUE(scelte.empty());
}

TEST_F(PosizionaUSPTest, AFailedRecordLeavesNoDrawing)
{
    const QString prima = Disegno(p->NomeDBGraficoCALID);
    // A row that cannot be stored: the zone key is required.
    Valore("CREATE TRIGGER rifiuta BEFORE INSERT ON DatiUSP BEGIN SELECT RAISE(ABORT, 'no'); END");
    // Ignore answers the error message; the drawing must then match the copy taken before the
    // trigger.
    Box().Prevedi(platform::rIgnora);
    Inserisci("KVA 10-2", {{300, 400}});
    ASSERT_EQ(Box().Messaggi().size(), 1);
    EXPECT_TRUE(Unita().empty());
    EXPECT_EQ(Disegno(p->NomeDBGraficoCALID), prima);
}

TEST_F(PosizionaUSPTest, OtherButtonsDoNothing)
{
    // Button index 1 has no action.
    emit p->tlbFunzioniUSP()->BtnClick(1, QString());
    EXPECT_TRUE(aperte.empty());
}
